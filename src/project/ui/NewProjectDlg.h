#pragma once
// "Projektname ...": the name of a new project, checked at every keystroke.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "platform/ui/Dialog.h"
#include "project/Projektname.h"

class CNewProjectDlg : public CDialog {
 public:
  explicit CNewProjectDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  // The dialog's result after OK (UTF-8).
  std::string Projektname;
  QLineEdit* Namensfeld() const { return m_name; }
  QPushButton* OkKnopf() const { return m_ok; }
  QPushButton* AbbrechenKnopf() const { return m_abbrechen; }

 private:
  void OnChangeName();

  projekt::Namensfeld m_pruefung;
  QLineEdit* m_name = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_abbrechen = nullptr;
};
