/*
 * Keeps the links to external robot controllers per station and robot slot, remembers which of
 * them failed, and passes calls from the rest of the program on to a station's panel. A link
 * object is made by the first processing step that needs it, from factories that must be set
 * beforehand. A step returning 0 is stored as a failure, and later steps then leave the robot
 * switched off until the failure is forgotten, the links are reset or the robot's ExternerEditorNr
 * changes. Axis values arriving over a link become a motion order in the robot record.
 */
#include "robotops/RobotService.h"

#include <algorithm>
#include <memory>

#include "model/Globals.h"
#include "platform/services/Services.h"
#include "robotops/RobotDlg.h"
#include "robotops/Roboteraufbau.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Roboterverdrahtung.h"
#include "robotops/Steuerungsemulation.h"

namespace {

CrossFabrik crossFabrik;
MelfaRxMFabrik rxFabrik;
std::unique_ptr<OfficeLiteVerbindung> officeLiteLinks[MaxStationen][MaxRoboter];
std::unique_ptr<RTToolBoxVerbindung> rtToolBoxLinks[MaxStationen][MaxRoboter];
// The kind (ExternerEditorNr + 1) of a robot's link that failed; 0: none.
int linkfehler[MaxStationen][MaxRoboter];

bool Gueltig(int station, int roboter) { return StationGueltig(station) && roboter >= 0 && roboter < MaxRoboter; }

// Clears the failures together with the link objects, so the next step builds a new link from the
// factories then in force.
void BeendeAlleLinks() {
  for (auto& station : officeLiteLinks)
    for (auto& l : station) l.reset();
  for (auto& station : rtToolBoxLinks)
    for (auto& l : station) l.reset();
  for (auto& station : linkfehler)
    for (int& f : station) f = 0;
}

void SetzeLinksZurueck() {
  BeendeAlleLinks();
  crossFabrik = nullptr;
  rxFabrik = nullptr;
}
const bool gemeldet = MeldeRuecksetzer(SetzeLinksZurueck);

// A panel rebuild switched a failed link on again.
int Bleibtaus(Roboterdaten& robot) {
  // The -1 tells a failure already on record from the 0 of a step that has just failed.
  robot.VerbindungAktiv = 0;
  return -1;
}

void FahreAn(Roboterdaten& robot, const float werte[], int anzahl) {
  RobotService::FahreAchswerteAn(robot, werte, anzahl);
}

}  // namespace

namespace RobotService {

// Clamped because callers use the count as a loop bound over the fixed record array.
int Roboteranzahl(int station) {
  return StationGueltig(station) ? std::clamp(Robotertabelle[station].Roboteranzahl, 0, MaxRoboter) : 0;
}

void VerfahreRoboter() {
  const int stationen = std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen);
  // The I/O exchange covers hidden panels too and is finished for all stations before the first
  // panel moves its robot.
  for (int s = 0; s < stationen; ++s)
    for (int r = 0; r < Roboteranzahl(s); ++r) Roboterverdrahtung::TauscheEinAusgaenge(Robotertabelle[s].Roboter[r]);
  for (int s = 0; s < stationen; ++s) {
    CRobotDlg& panel = theRobotDlg(s);
    if (panel.Sichtbar && Roboteranzahl(s) > 0) panel.Verfahre();
  }
}

void SetzeZurueck(int station) {
  if (StationGueltig(station)) theRobotDlg(station).SetzeZurueck();
}

void ZeigeEinAusgaenge(int station) {
  if (!StationGueltig(station)) return;
  CRobotDlg& panel = theRobotDlg(station);
  panel.ZeigeEinAusgaenge();
  if (panel.Werte_geaendert) panel.Werte_geaendert();
}

void AktualisiereRoboterDlg(int station) {
  if (!StationGueltig(station)) return;
  CRobotDlg& panel = theRobotDlg(station);
  // Gezeigt returns a reference, so the old state is copied before the rebuild below can overwrite
  // the record.
  const auto vorher = std::make_unique<Roboterdaten>(panel.Gezeigt());
  Roboterbestand& b = Robotertabelle[station];
  b.Roboteranzahl = Roboteraufbau::ErmittleRoboter(b.Roboter, station, robotops::Umgebung().Szene(station));
  // If the third robot (index 2) was selected and two remain, 2 >= 2 puts the selection back to 0.
  if (b.AusgewaehlterRoboter >= b.Roboteranzahl || b.AusgewaehlterRoboter < 0) b.AusgewaehlterRoboter = 0;
  panel.Titel = b.Roboteranzahl > 0 ? std::string(b.Roboter[0].Name) : std::string("Unknown");
  if (b.Roboteranzahl == 0) panel.Sichtbar = false;
  panel.WaehleRoboter(vorher.get());
}

void SchalteProgrammlauf(int station, int ein) {
  if (StationGueltig(station)) theRobotDlg(station).SchalteProgrammlauf(ein != 0, true);
}

int BearbeiteOfficeLite(int station, int roboter) {
  if (!Gueltig(station, roboter)) return 0;
  if (Linkfehler(station, roboter)) return Bleibtaus(Robotertabelle[station].Roboter[roboter]);
  auto& link = officeLiteLinks[station][roboter];
  if (!link) link = std::make_unique<OfficeLiteVerbindung>(crossFabrik, FahreAn);
  CRobotDlg& panel = theRobotDlg(station);
  const int ergebnis =
      link->Schritt(Robotertabelle[station].Roboter[roboter], services::Clock().NowMs(), panel.Neuaufbau != 0);
  if (ergebnis == 0) MerkeLinkfehler(station, roboter);
  // The link text tells that the control is there.
  if (ergebnis == 1 && panel.Neuaufbau == 0 && panel.Bild.verbindungstext != "OfficeLite (c)") {
    // Comparing with the old text first limits the callback to one per change instead of one per
    // step.
    panel.Bild.verbindungstext = "OfficeLite (c)";
    if (panel.Neu_aufgebaut) panel.Neu_aufgebaut();
  }
  return ergebnis;
}

int BearbeiteRTToolBox(int station, int roboter, int) {
  if (!Gueltig(station, roboter)) return 0;
  if (Linkfehler(station, roboter)) return Bleibtaus(Robotertabelle[station].Roboter[roboter]);
  auto& link = rtToolBoxLinks[station][roboter];
  if (!link) link = std::make_unique<RTToolBoxVerbindung>(rxFabrik, FahreAn);
  const int ergebnis =
      link->Schritt(Robotertabelle[station].Roboter[roboter], theRobotDlg(station), services::Clock().NowMs());
  if (ergebnis == 0) MerkeLinkfehler(station, roboter);
  return ergebnis;
}

// Also false when no link was ever made; the link object itself stays and is reused by the next
// step.
bool BeendeOfficeLite(int station, int roboter) {
  return Gueltig(station, roboter) && officeLiteLinks[station][roboter] && officeLiteLinks[station][roboter]->Beende();
}

bool BeendeRTToolBox(int station, int roboter) {
  return Gueltig(station, roboter) && rtToolBoxLinks[station][roboter] && rtToolBoxLinks[station][roboter]->Beende();
}

void SetzeLinksteuerelemente(CrossFabrik cross, MelfaRxMFabrik rx) {
  BeendeAlleLinks();
  crossFabrik = std::move(cross);
  rxFabrik = std::move(rx);
}

// The pointer is borrowed and dangles once the links are reset or new factories are set.
RTToolBoxVerbindung* RTToolBoxLink(int station, int roboter) {
  return Gueltig(station, roboter) ? rtToolBoxLinks[station][roboter].get() : nullptr;
}

void MerkeLinkfehler(int station, int roboter) {
  if (Gueltig(station, roboter))
    linkfehler[station][roboter] = Robotertabelle[station].Roboter[roboter].ExternerEditorNr + 1;
}

// A failure counts only for the editor it happened with: editor 0 is stored as 1, and after a
// switch to editor 1 the comparison is with 2, so the new link may try.
bool Linkfehler(int station, int roboter) {
  return Gueltig(station, roboter) && linkfehler[station][roboter] != 0 &&
         linkfehler[station][roboter] == Robotertabelle[station].Roboter[roboter].ExternerEditorNr + 1;
}

void VergissLinkfehler(int station, int roboter) {
  if (Gueltig(station, roboter)) linkfehler[station][roboter] = 0;
}

bool StarteEmulationslink(Roboterdaten& robot, bool leerlauf) {
  if (Linkfehler(robot.Station, robot.Roboterindex)) {
    robot.VerbindungAktiv = 0;
    return false;
  }
  if (StarteSteuerungsemulation(robot, leerlauf)) return true;
  MerkeLinkfehler(robot.Station, robot.Roboterindex);
  return false;
}

void TrenneEditorlink(int station, int roboter) {
  if (!Gueltig(station, roboter)) return;
  Roboterdaten& robot = Robotertabelle[station].Roboter[roboter];
  // Read before the emulation is ended, since that call gets the record by reference and may
  // change these flags.
  const bool emulation = robot.ExternerEditorAktiv != 0 && robot.ExternerEditorNr == 0;
  const bool verbunden = emulation || robot.VerbindungAktiv != 0;
  if (robot.ExternerEditorAktiv != 0) BeendeSteuerungsemulation(robot);
  CRobotDlg& panel = theRobotDlg(station);
  if (!verbunden || panel.AktuellerRoboter() != roboter || panel.Bild.verbindungstext == "nicht verbunden") return;
  panel.Bild.verbindungstext = "nicht verbunden";
  if (panel.Neu_aufgebaut) panel.Neu_aufgebaut();
}

void FahreAchswerteAn(Roboterdaten& robot, const float werte[], int anzahl) {
  // New values are dropped while an order is pending; only -1 means the robot is free.
  if (robot.Fahrauftrag != -1 || !StationGueltig(robot.Station)) return;
  CRobotDlg& panel = theRobotDlg(robot.Station);
  const int n = std::clamp(anzahl, 0, MaxAchsen);
  for (int i = 0; i < MaxAchsen; ++i) {
    const float* w = panel.Gelenkwert(robot, i);
    robot.Startwerte[i] = w ? *w : 0.0f;
    // Axes without a supplied value keep their start as target: with anzahl 6, index 6 and above
    // stand still.
    robot.Zielwerte[i] = i < n ? werte[i] : robot.Startwerte[i];
  }
  robot.Bewegungsart = 1;
  robot.Fahrauftrag = 1;
}

}  // namespace RobotService
