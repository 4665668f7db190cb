#pragma once
// The window chooser ("Dialoge wählen ..."): per station in use whether its
// I/O monitor bar, its robot panel, its STL editor and its scene window are
// to be shown. Keeps the scenes running through timer 5.
#include <QCheckBox>
#include <vector>

#include "platform/ui/Dialog.h"

struct Fensterwahl {
  bool interfacebalken = false;
  bool roboterbalken = false;
  bool editor = false;
  bool simulation = false;
};

class CFensterWahlDlg : public CDialog {
 public:
  CFensterWahlDlg(std::vector<Fensterwahl> wahl, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;
  const std::vector<Fensterwahl>& Wahl() const { return m_wahl; }
  // Check boxes per station: bar, panel, editor, scene.
  std::vector<std::vector<QCheckBox*>> kaestchen;

 private:
  std::vector<Fensterwahl> m_wahl;
};

class CMainFrame;
// The command: asks and then opens and closes the stations' windows.
void FuehreFensterwahlAus(CMainFrame& frame);
