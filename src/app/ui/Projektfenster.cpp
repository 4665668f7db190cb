/*
 * Carries out what the project commands ask of the main window. Work on editor and scene windows
 * is handed to StationWindows, dialogs come from the Fremddialoge table, where an entry that is
 * not set leaves the request unanswered, and the bars are reached through the main frame. The
 * renumbering calls find a document by its old station number and write the new one into it, so
 * the order of several renumberings matters. FuehreFensterwahlAus stands apart: it compares the
 * windows' state with the dialog's answer and applies the differences.
 */
#include "app/ui/Projektfenster.h"

#include <QDockWidget>

#include "app/SimulationReset.h"
#include "app/Subsysteme.h"
#include "app/ui/Fremddialoge.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/View.h"
#include "project/Stationsfensterwahl.h"
#include "simwindow/SceneWindowService.h"

namespace {

// Checks the table's bounds and nothing else: a slot without a station passes, so its bar can
// still be retitled and hidden.
bool Slot(int station) { return station >= 0 && station < MaxStationen; }

// "Unknown" stands for a slot without a station; a station's bar names it.
QString Balkentitel(const char* vorsatz, const std::string& titel) {
  if (titel == KeinProjektName) return QString::fromStdString(titel);
  return QString::fromUtf8(vorsatz) + QString::fromStdString(titel);
}

}  // namespace

std::optional<std::string> Projektfenster::FrageProjektname() {
  const auto& dialog = Fremddialoge().FrageProjektname;
  return dialog ? dialog(m_frame.Fenster()) : std::nullopt;
}

void Projektfenster::WaehleProjektdatei(projekt::Dateiauswahl& auswahl) {
  if (const auto& dialog = Fremddialoge().WaehleProjektdatei) dialog(auswahl, m_frame.Fenster());
}

bool Projektfenster::ParametriereStation(int station) {
  const auto& dialog = Fremddialoge().ParametriereStation;
  return dialog && dialog(station, m_frame.Fenster());
}

void Projektfenster::SchliesseSimulation(int station) { StationWindows::SchliesseSimulation(station); }

// The meaning turns round on the way: frage true becomes verwerfen 0, which leaves the modified
// flag alone so that the user can be asked; frage false becomes 1 and unsaved changes are dropped.
void Projektfenster::SchliesseSPSEditor(int station, bool frage) {
  StationWindows::SchliesseSPSEditor(station, frage ? 0 : 1);
}

void Projektfenster::SchliesseRoboterEditor(int station, int roboter, bool frage) {
  StationWindows::SchliesseRoboterEditor(station, roboter, frage ? 0 : 1);
}

void Projektfenster::OeffneSimulation(int station, bool minimiert) {
  if (StationWindows::OeffneSimulation(station) && minimiert) StationWindows::MinimiereSimulation(station);
}

void Projektfenster::OeffneSPSEditor(int station, bool minimiert) {
  if (StationWindows::OeffneSPSEditor(station) && minimiert) StationWindows::MinimiereSPSEditor(station);
}

void Projektfenster::ZeigeSimulation(int station) { StationWindows::ZeigeSimulation(station); }

// Opens an editor only when datei is the name the station's program must have: for station 2 that
// is the project prefix followed by SPS3.udf. Another name returns false with nothing opened.
// Restoring from the backup is turned off, so an old BakSPS3.udf does not come back as the new
// program.
bool Projektfenster::NeuesSPSDokument(int station, const std::string& datei) {
  // The editor of a station without a program file makes it and saves it at once.
  return datei == StationWindows::Projektdatei("SPS" + std::to_string(station + 1) + ".udf") &&
         StationWindows::OeffneSPSEditor(station, false);
}

// Renumber in an order that leaves neu free. After station 1 is deleted, 2 to 1 comes before 3 to
// 2; the other way round two documents carry number 2 and the next lookup takes whichever stands
// first in the template's list.
bool Projektfenster::NummeriereSPSEditor(int alt, int neu, const std::string& datei) {
  StationDoc* doc = StationWindows::FindeSPSDokument(alt);
  if (doc == nullptr) return false;
  const bool gesichert = doc->OnSaveDocument(datei);
  // After a failed save the document keeps its old path, though its station number still changes.
  if (gesichert) doc->SetPathName(datei);
  // SetzeSPSEditorTitel looks the document up by its station number, so the new number must be in
  // place first.
  doc->Station = neu;
  StationWindows::SetzeSPSEditorTitel(neu);
  return gesichert;
}

void Projektfenster::NummeriereSimulation(int alt, int neu) {
  StationDoc* doc = StationWindows::FindeSimulationDokument(alt);
  if (doc == nullptr) return;
  doc->Station = neu;
  // The view keeps a station index of its own for drawing, apart from the document's number; both
  // have to change together.
  if (auto* view = dynamic_cast<SzenenAnsicht*>(doc->GetFirstView())) view->SetzeStationsindex(neu);
  StationWindows::SetzeSimulationTitel(neu);
}

void Projektfenster::NummeriereRoboterEditoren(int alt, int neu) {
  for (int r = 0; r < MaxRoboter; ++r)
    if (StationDoc* doc = StationWindows::FindeRoboterDokument(alt, r)) doc->Station = neu;
  if (Slot(neu)) Roboter().AktualisiereRoboterDlg(neu);
}

void Projektfenster::Interfacebalken(int station, const std::string& titel, bool sichtbar) {
  QDockWidget* bar = Slot(station) ? m_frame.Interfacebalken(station) : nullptr;
  if (bar == nullptr) return;
  bar->setWindowTitle(Balkentitel("SPS-Interface von ", titel));
  // Showing the bar reads the station's data anew.
  if (sichtbar && StationGueltig(station)) Links().LeseStationsdaten(station);
  bar->setVisible(sichtbar);
}

void Projektfenster::Roboterbalken(int station, const std::string& titel, bool sichtbar) {
  QDockWidget* bar = Slot(station) ? m_frame.Roboterbalken(station) : nullptr;
  if (bar == nullptr) return;
  bar->setWindowTitle(Balkentitel("Roboter-Interface von ", titel));
  if (sichtbar && StationGueltig(station)) Roboter().AktualisiereRoboterDlg(station);
  bar->setVisible(sichtbar);
}

void Projektfenster::VerbergeKatalogUndStruktur() {
  for (QDockWidget* bar : {m_frame.Katalogbalken(), m_frame.Strukturbalken()})
    if (bar != nullptr) bar->hide();
}

void Projektfenster::AktualisiereStationen() {
  Katalog().AktualisiereStationen();
  Szenenfenster().AktualisiereStationen();
}

void Projektfenster::NachProjektwechsel() {
  AktualisiereStationen();
  if (QDockWidget* werkzeuge = m_frame.Werkzeugbalken()) werkzeuge->hide();
  m_frame.SetzeMenuTexte();
}

void Projektfenster::SetzeTitel(const std::string& titel) {
  if (m_frame.Fenster() != nullptr) m_frame.Fenster()->setWindowTitle(QString::fromStdString(titel));
}

void Projektfenster::StoppeLinks(int standardschnittstelle) {
  (void)standardschnittstelle;  // the link service stops the kind chosen in the tool bar
  Links().OnAnhalten();
}

// The leading :: picks the free function. Without it the name would find this method again and the
// call would never end.
void Projektfenster::SetzeSimulationZurueck(bool neuAufbauen) { ::SetzeSimulationZurueck(neuAufbauen ? 1 : 0); }

void FuehreFensterwahlAus(CMainFrame& frame) {
  const int n = Stationszahl();
  auto& flags = Anwendungsdaten.Zustandsflags;
  bool steuerung[MaxStationen] = {};
  bool roboter[MaxStationen] = {};
  for (int i = 0; i < n; ++i) {
    steuerung[i] = frame.Interfacebalken(i)->isVisible();
    roboter[i] = frame.Roboterbalken(i)->isVisible();
  }
  projekt::Stationsfensterwahl wahl;
  wahl.FuelleAusZustand(steuerung, roboter);
  const auto& dialog = Fremddialoge().WaehleStationsfenster;
  // Cancelling returns before a window or bar has been touched, so the project is not marked as
  // changed either.
  if (!dialog || !dialog(wahl, frame.Fenster())) return;
  for (int i = 0; i < n; ++i) {
    if (steuerung[i] != (wahl.SteuerungOffen[i] != 0))
      frame.Interfacebalken(i)->setVisible(wahl.SteuerungOffen[i] != 0);
    if (roboter[i] != (wahl.RoboterOffen[i] != 0)) frame.Roboterbalken(i)->setVisible(wahl.RoboterOffen[i] != 0);
    const bool offen = flags[Zustand::SimulationOffen + i] != 0;
    if (offen != (wahl.SimulationOffen[i] != 0)) {
      if (offen)
        StationWindows::SchliesseSimulation(i);
      else
        StationWindows::OeffneSimulation(i);
      Szenenfenster().AktualisiereStationen();
      Links().LeseStationsdaten(i);
      if (!offen) ::SetzeSimulationZurueck(1);
    }
    // Opening an editor here skips the backup restore: a station whose program file is missing
    // starts with an empty one.
    const bool editor = flags[Zustand::EditorOffen + i] != 0;
    if (editor != (wahl.EditorOffen[i] != 0)) {
      if (editor)
        // Through the document's own close: unsaved changes are asked for.
        StationWindows::SchliesseSPSEditor(i, 0);
      else
        StationWindows::OeffneSPSEditor(i, false);
    }
  }
  // The chosen station's windows that stay open come to the front: a window
  // that is open but minimised or covered is found this way.
  if (const int gewaehlt = wahl.GewaehlteStation(); gewaehlt >= 0 && gewaehlt < n)
    StationWindows::HoleNachVorn(gewaehlt);
  Katalog().AktualisiereStationen();
  Szenenfenster().AktualisiereStationen();
  // Set after every OK, even when the answer matched the windows' state.
  flags[Zustand::ProjektGeaendert] = 1;
}
