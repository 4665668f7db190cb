/*
 * Opens, finds, titles and closes the station windows: STL editors, scenes and robot program
 * editors. No table of windows is kept here; a lookup walks the template's documents and matches
 * Station and, for robots, Roboter, so a new document must get its numbers before a call that
 * looks it up. STL editors and scenes also have an open flag in Zustandsflags, set on opening and
 * cleared on closing. Editors close through Schliesse, which turns the caller's discard choice
 * into document state; a scene is closed directly.
 */
#include "app/ui/StationWindows.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/SimulationReset.h"
#include "app/Subsysteme.h"
#include "app/ui/Fenstervorlagen.h"
#include "model/Feldtext.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "model/Utilities.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "robotops/RobotService.h"
#include "robotops/Roboterprogrammdatei.h"
#include "robotops/Verbindungswahl.h"
#include "simwindow/SceneWindowService.h"
#include "softplc/SoftPlcServices.h"
#include "softplc/StlTextModell.h"

namespace fs = std::filesystem;

namespace {

// Positions in the application's list of templates, so the templates have to be registered in this
// order.
enum Vorlage { SpsVorlage = 0, SzenenVorlage = 1, RoboterVorlage = 2 };

CDocTemplate* Vorlage(int n) {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetDocTemplate(static_cast<std::size_t>(n)) : nullptr;
}

// A negative roboter matches any robot; with several matches the first in the template's list
// wins.
StationDoc* Finde(int vorlage, int station, int roboter = -1) {
  CDocTemplate* t = Vorlage(vorlage);
  if (t == nullptr) return nullptr;
  for (const auto& d : t->Documents()) {
    auto* doc = dynamic_cast<StationDoc*>(d.get());
    if (doc != nullptr && doc->Station == station && (roboter < 0 || doc->Roboter == roboter)) return doc;
  }
  return nullptr;
}

// Null for a null document and for one without a view, so callers can pass the result of a lookup
// straight in.
CFrameWnd* Rahmen(CDocument* doc) {
  CView* v = doc != nullptr ? doc->GetFirstView() : nullptr;
  return v != nullptr ? v->GetParentFrame() : nullptr;
}

void Zeige(CDocument* doc, ShowMode mode) {
  if (CFrameWnd* f = Rahmen(doc)) f->ShowWindow(mode);
}

// b counts as absent when negative, since robot 0 is a real number: "SPS%d.udf" with 1 gives
// SPS1.udf, "Roboter%d_%d.sdf" with 1 and 0 gives Roboter1_0.sdf. The pattern needs as many %d as
// numbers are passed.
std::string Nummeriert(const char* muster, int a, int b = -1) {
  char puffer[64];
  if (b < 0)
    std::snprintf(puffer, sizeof puffer, muster, a);
  else
    std::snprintf(puffer, sizeof puffer, muster, a, b);
  return puffer;
}

// A missing file is restored from its backup when there is one.
void StelleAusBackupHer(const std::string& datei, const std::string& backup) {
  // Errors land in ec instead of being thrown, so a failed copy does not stop the opening.
  std::error_code ec;
  if (!fs::exists(datei, ec) && fs::exists(backup, ec))
    fs::copy_file(backup, datei, fs::copy_options::overwrite_existing, ec);
}

// Opens the program file as a document of the template. Only an absent file
// gets a new document saved under its name; an existing file that cannot be
// read is reported (once: a document that reads its own format says why
// itself) and left as it is.
StationDoc* OeffneProgrammdatei(CDocTemplate* t, const std::string& datei, const std::string& neuerInhalt,
                                bool meldetSelbst) {
  std::error_code ec;
  if (fs::exists(datei, ec)) {
    auto* doc = static_cast<StationDoc*>(t->OpenDocumentFile(datei));
    if (doc == nullptr && !meldetSelbst)
      ZeigeMeldung("Die Programmdatei\n" + datei + "\nkann nicht geöffnet werden !", Meldungsart::Warnung);
    return doc;
  }
  // An empty path asks the template for a new document; its text has to be in Inhalt before the
  // save writes it out.
  auto* doc = static_cast<StationDoc*>(t->OpenDocumentFile(""));
  if (doc == nullptr) return nullptr;
  doc->Inhalt = neuerInhalt;
  doc->SetPathName(datei);
  if (!doc->OnSaveDocument(datei))
    ZeigeMeldung("Die Programmdatei\n" + datei + "\nkann nicht angelegt werden !", Meldungsart::Warnung);
  return doc;
}

// The editor frame's place as the project's window layout stored it; an
// empty entry keeps where the MDI area puts it.
void RestorePlacement(CDocument* doc, const Fensterlage& lage) {
  CFrameWnd* f = Rahmen(doc);
  if (f == nullptr || lage.length == 0) return;
  const std::int32_t* r = lage.rcNormalPosition;
  f->SetNormalRect(r[0], r[1], r[2], r[3]);
}

void Schliesse(StationDoc* doc, int verwerfen) {
  if (doc == nullptr) return;
  if (doc->IsModified() && verwerfen != 0) {
    // With the modified flag cleared SaveModified has nothing to ask about; Verwerfen records that
    // the changes were dropped.
    doc->SetModifiedFlag(false);
    doc->Verwerfen = 1;
  } else {
    // Takes back a mark left by an earlier close, so that SaveModified asks about changes again.
    doc->Verwerfen = 0;
  }
  if (CFrameWnd* f = Rahmen(doc))
    f->OnClose();
  else
    doc->OnCloseDocument();
}

}  // namespace

namespace StationWindows {

std::string Projektdatei(const std::string& name) {
  // Every file of a project is <folder><name> and its fixed name, no separator between.
  return projekt::Projektpraefix() + name;
}

StationDoc* FindeSPSDokument(int station) { return Finde(SpsVorlage, station); }

StationDoc* FindeSimulationDokument(int station) { return Finde(SzenenVorlage, station); }

StationDoc* FindeRoboterDokument(int station, int roboter) { return Finde(RoboterVorlage, station, roboter); }

SzenenAnsicht* FindeSimulationView(int station) {
  // The open flag is checked as well as the document: a scene still being opened already has a
  // document but is not found yet.
  if (!StationGueltig(station) || Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + station] == 0)
    return nullptr;
  StationDoc* doc = FindeSimulationDokument(station);
  return doc != nullptr ? dynamic_cast<SzenenAnsicht*>(doc->GetFirstView()) : nullptr;
}

bool OeffneSPSEditor(int s, bool mitBackup) {
  CDocTemplate* t = Vorlage(SpsVorlage);
  if (!StationGueltig(s) || t == nullptr) return false;
  // A station has one editor: an open one is brought up again.
  if (StationDoc* offen = FindeSPSDokument(s)) {
    Zeige(offen, ShowMode::Normal);
    return true;
  }
  // Files count from 1, stations from 0: station 0 has SPS1.udf and the backup BakSPS1.udf.
  const std::string datei = Projektdatei(Nummeriert("SPS%d.udf", s + 1));
  if (mitBackup) StelleAusBackupHer(datei, Projektdatei(Nummeriert("BakSPS%d.udf", s + 1)));
  // The STL editor's own document reads the compound file and reports its faults.
  StationDoc* doc = OeffneProgrammdatei(t, datei, "", static_cast<bool>(Vorlagen().SpsEditor.Dokument));
  if (doc == nullptr) return false;
  // Must come before SetzeSPSEditorTitel, which finds the document by this number.
  doc->Station = s;
  RestorePlacement(doc, Anwendungsdaten.Editorfensterlage[s]);
  Zeige(doc, ShowMode::Normal);
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + s] = 1;
  SetzeSPSEditorTitel(s);
  // The program is compiled once as a whole so its lines come up coloured
  // and its blocks and labels are known to the station's store.
  StlTextModell programm(doc->Inhalt);
  ParseGesamtesProgramm(s, programm);
  doc->Inhalt = programm.Text();
  doc->UpdateAllViews();
  // Writing the parsed text back is no change by the user, so closing an untouched editor asks
  // nothing.
  doc->SetModifiedFlag(false);
  return true;
}

void SchliesseSPSEditor(int s, int verwerfen) {
  if (!StationGueltig(s)) return;
  Schliesse(FindeSPSDokument(s), verwerfen);
  // The user may have cancelled the closing; the flag is cleared only when the document is really
  // gone.
  if (FindeSPSDokument(s) == nullptr) Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + s] = 0;
}

void MinimiereSPSEditor(int s) { Zeige(FindeSPSDokument(s), ShowMode::Minimized); }

void SetzeSPSEditorTitel(int s) {
  if (CFrameWnd* f = Rahmen(FindeSPSDokument(s)))
    f->SetWindowText(Anwendungsdaten.Projektname + " - SPS-Editor von " + Stationstabelle[s].Stationname);
}

bool OeffneSimulation(int s) {
  CDocTemplate* t = Vorlage(SzenenVorlage);
  if (!StationGueltig(s) || t == nullptr) return false;
  auto* doc = static_cast<StationDoc*>(t->OpenDocumentFile(""));
  if (doc == nullptr) return false;
  doc->Station = s;
  auto* view = dynamic_cast<SzenenAnsicht*>(doc->GetFirstView());
  // A scene that is not ready is not kept: its document is closed again before the open flag would
  // be set.
  if (view == nullptr || !view->Szenenbereit()) {
    doc->OnCloseDocument();
    return false;
  }
  if (auto* rahmen = dynamic_cast<StationFrame*>(Rahmen(doc))) rahmen->InitialisiereAnsicht(s);
  if (CFrameWnd* f = Rahmen(doc))
    f->SetWindowText(Anwendungsdaten.Projektname + " - Simulation von " + Stationstabelle[s].Stationname);
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + s] = 1;
  Roboter().AktualisiereRoboterDlg(s);
  SetzeSimulationZurueck(1);
  return true;
}

void SchliesseSimulation(int s) {
  if (!StationGueltig(s)) return;
  StationDoc* doc = FindeSimulationDokument(s);
  if (doc != nullptr) {
    // HebeErzeugerAuf has to run while the scene's document still exists. The open flag below is
    // cleared even if no document was found.
    HebeErzeugerAuf(s);
    doc->OnCloseDocument();
  }
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + s] = 0;
}

void ZeigeSimulation(int s) { Zeige(FindeSimulationDokument(s), ShowMode::Maximized); }

void MinimiereSimulation(int s) { Zeige(FindeSimulationDokument(s), ShowMode::Minimized); }

// The scene is activated last, so it ends up in front when both windows are open. Robot editors
// are left where they are.
void HoleNachVorn(int s) {
  for (StationDoc* doc : {FindeSPSDokument(s), FindeSimulationDokument(s)}) {
    auto* f = dynamic_cast<CMDIChildWnd*>(Rahmen(doc));
    if (f == nullptr) continue;
    f->ShowWindow(ShowMode::Normal);
    f->MDIActivate();
  }
}

void SetzeSimulationTitel(int s) {
  StationDoc* doc = FindeSimulationDokument(s);
  auto* view = doc != nullptr ? dynamic_cast<SzenenAnsicht*>(doc->GetFirstView()) : nullptr;
  if (view != nullptr && view->Szenenbereit())
    Rahmen(doc)->SetWindowText(Anwendungsdaten.Projektname + " - Simulation von " + Stationstabelle[s].Stationname);
}

bool OeffneRoboterEditor(int s, int r) {
  CDocTemplate* t = Vorlage(RoboterVorlage);
  if (!StationGueltig(s) || r < 0 || r >= MaxRoboter || t == nullptr) return false;
  Roboterdaten& robot = Robotertabelle[s].Roboter[r];
  // The station is numbered from 1 but the robot from 0: station 0, robot 0 has Roboter1_0.sdf.
  const std::string datei = Projektdatei(Nummeriert("Roboter%d_%d.sdf", s + 1, r));
  StelleAusBackupHer(datei, Projektdatei(Nummeriert("BakRoboter%d_%d.sdf", s + 1, r)));
  // A new file: every program its default line, every name PRG1 .. PRG8.
  Programmtexte namen;
  // Program numbers start at 1, the array at 0.
  for (int k = 1; k <= RoboterProgramme; ++k) namen[static_cast<std::size_t>(k - 1)] = Programmname(k);
  const std::string inhalt = FuegeProgrammtextZusammen({}, namen, Feldtext(robot.Name));
  StationDoc* doc = OeffneProgrammdatei(t, datei, inhalt, static_cast<bool>(Vorlagen().RoboterEditor.Dokument));
  if (doc == nullptr) return false;
  doc->Station = s;
  doc->Roboter = r;
  Zeige(doc, ShowMode::Normal);
  if (CFrameWnd* f = Rahmen(doc))
    f->SetWindowText(Anwendungsdaten.Projektname + " - Roboter-Editor von " + Feldtext(robot.Name));
  if (auto* view = dynamic_cast<RoboterVerbindungsansicht*>(doc->GetFirstView())) {
    // The search for ports and network computers runs only for a robot whose external editor is
    // active; otherwise the lists go in as they stand.
    if (robot.ExternerEditorAktiv != 0) {
      ErmittleComPorts();
      ErmittleNetzwerkRechner();
    }
    view->ZeigeVerbindungswahl(BaueVerbindungswahl(robot, ComPortliste(), Rechnerliste()));
  }
  doc->SetModifiedFlag(false);
  return true;
}

void SchliesseRoboterEditor(int s, int r, int verwerfen) {
  if (!StationGueltig(s) || r < 0 || r >= MaxRoboter) return;
  Roboterdaten& robot = Robotertabelle[s].Roboter[r];
  RobotService::TrenneEditorlink(s, r);
  StationDoc* doc = FindeRoboterDokument(s, r);
  // The choice has to be read before Schliesse, as the combo boxes can go with the window. It is
  // taken over even if the user then cancels the closing.
  if (auto* view = doc != nullptr ? dynamic_cast<RoboterVerbindungsansicht*>(doc->GetFirstView()) : nullptr) {
    std::string verbindung, port;
    if (view->LiesVerbindungswahl(verbindung, port)) UebernimmVerbindungswahl(robot, verbindung, port, ComPortliste());
  }
  Schliesse(doc, verwerfen);
}

}  // namespace StationWindows
