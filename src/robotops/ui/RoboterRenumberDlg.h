/*
 * Declares the dialog whose two public strings are both the input shown on opening and the result
 * after OK; the edit pointers stay null until OnInitDialog has run.
 */
#pragma once
// "Renumber": first line number and step of a renumbering, as texts.
#include <QLineEdit>
#include <string>

#include "platform/ui/Dialog.h"

class CRoboterRenumberDlg : public CDialog {
 public:
  static constexpr int Schrittfeld = 1418;
  static constexpr int Startfeld = 1420;

  explicit CRoboterRenumberDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  std::string Start = "100";
  std::string Schrittweite = "10";
  QLineEdit* Startzeile() const { return m_start; }
  QLineEdit* Schritt() const { return m_schritt; }

 private:
  QLineEdit* m_start = nullptr;
  QLineEdit* m_schritt = nullptr;
};
