#pragma once
// "Symbol für Gruppe wählen ...": the 33 named symbols in an icon list,
// sorted by name; OK takes the index of the last selected name.
#include <QListWidget>

#include "platform/ui/Dialog.h"

class CSymbolWaehlenDlg : public CDialog {
 public:
  explicit CSymbolWaehlenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  int Symbol = 0;
  QListWidget* Liste() const { return m_liste; }

 private:
  QListWidget* m_liste = nullptr;
};
