/*
 * Finds, opens and closes the program editors by station and robot number and keeps the operating
 * panel in step with them. The windows come from the callbacks in Editorfenster(); while these are
 * unset, finding gives null and opening fails. Robotereditorumgebung offers the same operations as
 * methods and adds access to the editor's connection choice.
 */
#include "robotops/ui/RoboterEditor.h"

#include <algorithm>
#include <cstring>

#include "model/Feldtext.h"
#include "model/Globals.h"
#include "model/Utilities.h"
#include "robotops/RobotDlg.h"
#include "robotops/RobotService.h"
#include "robotops/Verbindungswahl.h"
#include "robotops/ui/RoboterDoc.h"
#include "robotops/ui/RoboterFrm.h"
#include "robotops/ui/RoboterView.h"

namespace {

bool Gueltig(int s, int r) { return StationGueltig(s) && r >= 0 && r < MaxRoboter; }

bool MitEmulation(const Roboterdaten& r) { return r.ExternerEditorAktiv != 0 && r.ExternerEditorNr == 0; }

}  // namespace

Robotereditorfenster& Editorfenster() {
  static Robotereditorfenster fenster;
  return fenster;
}

RoboterView* FindeRoboterView(int s, int r) {
  if (!Gueltig(s, r) || !Editorfenster().Finde) return nullptr;
  CDocument* doc = Editorfenster().Finde(s, r);
  // A document without a view, or with a view of another type, also counts as not found.
  return doc != nullptr ? dynamic_cast<RoboterView*>(doc->GetFirstView()) : nullptr;
}

CRoboterFrm* FindeRoboterRahmen(int s, int r) {
  RoboterView* v = FindeRoboterView(s, r);
  return v != nullptr ? v->Rahmen() : nullptr;
}

bool OeffneRoboterEditor(int s, int r) {
  if (!Gueltig(s, r)) return false;
  // An editor that is already open counts as success and is not set up again.
  if (FindeRoboterView(s, r) != nullptr) return true;
  if (!Editorfenster().Oeffne || !Editorfenster().Oeffne(s, r)) return false;
  RoboterView* v = FindeRoboterView(s, r);
  if (v == nullptr) return false;
  Roboterdaten& robot = Robotertabelle[s].Roboter[r];
  CRoboterDoc* doc = v->Dokument();
  if (doc != nullptr) doc->Robotername = Feldtext(robot.Name);
  // A new file got its text after the view was made.
  v->LadeDokument();
  CRobotDlg& panel = theRobotDlg(s);
  panel.EditorOffen[r] = 1;
  v->SetzeRoboter(&robot);
  // With the emulation, its link is started; any other external editor only clears
  // VerbindungAktiv; without an external editor the programs are translated here.
  if (MitEmulation(robot)) {
    // A port in use is reported here once; the panel's rebuilds do not try it again.
    if (RobotService::StarteEmulationslink(robot, false)) panel.Bild.verbindungstext = "Melfa IV (c) über Ethernet";
  } else if (robot.ExternerEditorAktiv != 0) {
    robot.VerbindungAktiv = 0;
  } else {
    // The variables exist and the programs are tried once.
    v->ErstelleMetacode();
  }
  // The rebuild comes last, so the panel sees the flags and texts set above.
  if (panel.Neu_aufgebaut) panel.Neu_aufgebaut();
  return true;
}

void SchliesseRoboterEditor(int s, int r, int verwerfen) {
  if (!Gueltig(s, r)) return;
  CRobotDlg& panel = theRobotDlg(s);
  RobotService::TrenneEditorlink(s, r);
  if (Editorfenster().Schliesse) Editorfenster().Schliesse(s, r, verwerfen);
  panel.EditorOffen[r] = 0;
  if (panel.Neu_aufgebaut) panel.Neu_aufgebaut();
}

// The leading :: picks the free function; without it the method would call itself endlessly.
void Robotereditorumgebung::OeffneRoboterEditor(int s, int r) { ::OeffneRoboterEditor(s, r); }

void Robotereditorumgebung::SchliesseRoboterEditor(int s, int r) { ::SchliesseRoboterEditor(s, r, 0); }

bool Robotereditorumgebung::LiesEditorleiste(int s, int r, std::string& verbindung, std::string& port) {
  RoboterView* v = FindeRoboterView(s, r);
  return v != nullptr && v->LiesVerbindungswahl(verbindung, port);
}

void Robotereditorumgebung::FuelleEditorleiste(int s, int r) {
  RoboterView* v = FindeRoboterView(s, r);
  if (v == nullptr) return;
  const Roboterdaten& robot = Robotertabelle[s].Roboter[r];
  // Ports and computers are searched anew only for an external editor; otherwise the lists are
  // used as they are.
  if (robot.ExternerEditorAktiv != 0) {
    ErmittleComPorts();
    ErmittleNetzwerkRechner();
  }
  v->ZeigeVerbindungswahl(BaueVerbindungswahl(robot, ComPortliste(), Rechnerliste()));
}

void Robotereditorumgebung::SetzeProgrammlaufmarke(int s, int r, int marke) {
  // Without an open editor window the mark is dropped.
  if (CRoboterFrm* f = FindeRoboterRahmen(s, r)) f->Programmlaufmarke = marke;
}

Robotereditorumgebung& Robotereditoren() {
  static Robotereditorumgebung umgebung;
  return umgebung;
}
