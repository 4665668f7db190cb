#pragma once
// "Neuer Gruppenname": asks for the group an entry moves into.
#include <QLineEdit>
#include <string>

#include "platform/ui/Dialog.h"

class CGruppennameAendernDlg : public CDialog {
 public:
  explicit CGruppennameAendernDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  std::string Gruppenname;
  QLineEdit* Feld() const { return m_feld; }

 private:
  QLineEdit* m_feld = nullptr;
};
