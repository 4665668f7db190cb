#pragma once
// "Bezeichnung ändern": asks for the new label of a group or entry.
#include <QLineEdit>
#include <string>

#include "platform/ui/Dialog.h"

class CBezeichnungAendernDlg : public CDialog {
 public:
  explicit CBezeichnungAendernDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  std::string Bezeichnung;
  QLineEdit* Feld() const { return m_feld; }

 private:
  QLineEdit* m_feld = nullptr;
};
