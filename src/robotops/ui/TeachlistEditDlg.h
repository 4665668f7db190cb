#pragma once
// "Edit ...": name, description and the values of one teach point, offered
// by the teach list's coordinate system.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "platform/ui/Dialog.h"

class CTeachlistEditDlg : public CDialog {
 public:
  explicit CTeachlistEditDlg(QWidget* parent = nullptr);
  ~CTeachlistEditDlg() override;
  bool OnInitDialog() override;
  void OnOK() override;

  int m_koordinatensystem = 0;
  int m_achsen = 0;
  // UTF-8 texts; values of fields the system does not offer are not read.
  std::string m_name, m_beschreibung, m_werte[8];

  QLineEdit* Name() const { return m_name_; }
  QLineEdit* Beschreibung() const { return m_beschreibung_; }
  QLineEdit* Wert(int i) const { return m_wert[i]; }
  QLabel* Wertname(int i) const { return m_titel[i]; }
  QLabel* Einheit(int i) const { return m_einheit[i]; }
  QPushButton* OK() const { return m_ok; }
  QPushButton* Abbrechen() const { return m_abbrechen; }

 private:
  void Baue();
  QLineEdit* m_name_ = nullptr;
  QLineEdit* m_beschreibung_ = nullptr;
  QLineEdit* m_wert[8] = {};
  QLabel* m_titel[8] = {};
  QLabel* m_einheit[8] = {};
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
};
