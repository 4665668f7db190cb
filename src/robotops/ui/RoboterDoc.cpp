/*
 * Loads and saves a robot's program text, held in Inhalt, and releases the bound robot on closing.
 */
#include "robotops/ui/RoboterDoc.h"

#include "model/Globals.h"
#include "model/Meldung.h"
#include "robotops/RobotDlg.h"
#include "robotops/Roboterprogrammdatei.h"

bool CRoboterDoc::OnOpenDocument(const std::string& path) {
  std::string text;
  if (!LeseRoboterprogrammdatei(path, text)) {
    ZeigeMeldung("Die Programmdatei\n" + path + "\nkann nicht gelesen werden !", Meldungsart::Warnung);
    return false;
  }
  Inhalt = text;
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

bool CRoboterDoc::OnSaveDocument(const std::string& path) {
  // A failed write leaves the modified flag as it was.
  if (!SchreibeRoboterprogrammdatei(path, Inhalt)) return false;
  SetModifiedFlag(false);
  return true;
}

void CRoboterDoc::GibRoboterFrei() {
  // Releasing sets both numbers to -1, so a second call, such as the one from OnCloseDocument,
  // does nothing.
  if (Station < 0 || Roboter < 0) return;
  if (StationGueltig(Station) && Roboter < MaxRoboter) {
    CRobotDlg& panel = theRobotDlg(Station);
    panel.EditorOffen[Roboter] = 0;
    // Bild describes only the robot shown, so another robot's boxes stay untouched.
    if (panel.AktuellerRoboter() == Roboter) {
      panel.Bild.editor.gesetzt = false;
      panel.Bild.ausfuehren = {false, false};
      if (panel.Neu_aufgebaut) panel.Neu_aufgebaut();
    }
    Robotertabelle[Station].Roboter[Roboter].Programmlauf = 0;
  }
  Station = -1;
  Roboter = -1;
}

void CRoboterDoc::OnCloseDocument() {
  GibRoboterFrei();
  StationDoc::OnCloseDocument();
}
