/*
 * Runs the project dialogs as local objects that work on a copy of the caller's choice, so the
 * caller's object changes only when a result is copied back.
 */
#include "project/ui/Projektdialoge.h"

#include "project/ui/DialogOeffnenDlg.h"
#include "project/ui/FilePickCtrl.h"
#include "project/ui/NewProjectDlg.h"

std::optional<std::string> FrageProjektnameImDialog(QWidget* parent) {
  CNewProjectDlg dlg(parent);
  if (dlg.DoModal() != IDOK) return std::nullopt;
  return dlg.Projektname;
}

void WaehleProjektdateiImDialog(projekt::Dateiauswahl& auswahl, QWidget* parent) {
  CFilePickCtrl dlg(parent);
  dlg.Auswahl = auswahl;
  dlg.PickFile(auswahl.Caption());
  // Copied back without asking how PickFile ended: the outcome is whatever the choice now holds.
  auswahl = dlg.Auswahl;
  // The preview belonged to the window that is gone.
  auswahl.ZeigeVorschau = nullptr;
  auswahl.LeereVorschau = nullptr;
}

bool WaehleStationsfensterImDialog(projekt::Stationsfensterwahl& wahl, QWidget* parent) {
  CDialogOeffnenDlg dlg(parent);
  dlg.Wahl = wahl;
  if (dlg.DoModal() != IDOK) return false;
  wahl = dlg.Wahl;
  return true;
}
