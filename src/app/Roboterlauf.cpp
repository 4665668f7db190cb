/*
 * Drives the program runs of the robots from a table of run cores indexed by station and robot.
 * Schritt creates a core when it first finds the robot's run on, loads the programs at each change
 * from off to on, steps the core and copies its status text to the panel if that robot is shown
 * there. A core stays in the table after its run ends, so Status can still read its text, until
 * the registered resetter empties the table and drops the program source.
 */
#include "app/Roboterlauf.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "model/Globals.h"
#include "robotlang/Programmlauf.h"
#include "robotops/RobotDlg.h"

namespace {

struct Lauf {
  CProgrammlauf kern;
  bool lief = false;  // the run was on at the last tick
};

std::unique_ptr<Lauf> laeufe[MaxStationen][MaxRoboter];
roboterlauf::Programmquelle quelle;

void Leere() {
  for (auto& station : laeufe)
    for (auto& l : station) l.reset();
  quelle = nullptr;
}
const bool gemeldet = MeldeRuecksetzer(Leere);

// The panel takes the run back: "Ausführen" cleared, the run off for the station.
void SchalteAus(int station) {
  CRobotDlg& panel = theRobotDlg(station);
  panel.SchalteProgrammlauf(false, false);
  panel.Bild.ausfuehren.gesetzt = false;
  if (panel.Neu_aufgebaut) panel.Neu_aufgebaut();
}

}  // namespace

namespace roboterlauf {

Programmquelle SetzeProgrammquelle(Programmquelle neu) {
  Programmquelle alt = std::move(quelle);
  quelle = std::move(neu);
  return alt;
}

std::vector<std::string> ProgrammAusPuffer(int station, int roboter, int programm) {
  std::vector<std::string> zeilen;
  if (!StationGueltig(station) || roboter < 0 || roboter >= MaxRoboter || programm < 0 || programm >= RoboterProgramme)
    return zeilen;
  const RoboterprogrammpufferSatz& p = Roboterprogrammpuffer[ProgrammpufferIndex(station, roboter)];
  std::lock_guard<Sperre> halte(p.Zugriff);
  if (!p.Zeilen.Vorhanden()) return zeilen;
  // Trailing empty lines are dropped but those in between stay, so "A", "", "B", "" yields three
  // lines.
  int ende = ZeilenProProgramm;
  while (ende > 0 && p.Zeilen[programm * ZeilenProProgramm + ende - 1].empty()) --ende;
  for (int i = 0; i < ende; ++i) zeilen.push_back(p.Zeilen[programm * ZeilenProProgramm + i]);
  return zeilen;
}

void Schritt(int station, int roboter) {
  if (!StationGueltig(station) || roboter < 0 || roboter >= MaxRoboter) return;
  Roboterdaten& d = Robotertabelle[station].Roboter[roboter];
  std::unique_ptr<Lauf>& platz = laeufe[station][roboter];
  if (!platz) {
    if (!d.Programmlauf) return;
    platz = std::make_unique<Lauf>();
    // The station is captured by value because the callback outlives this call.
    platz->kern.SchalteAus = [station] { SchalteAus(station); };
  }
  Lauf& l = *platz;
  if (l.kern.Roboter() != &d) l.kern.SetzeRoboter(&d, roboter);
  CRobotDlg& panel = theRobotDlg(station);
  l.kern.Angezeigt = panel.AktuellerRoboter() == roboter;
  // Loading happens at the switch-on and before Takt; a change in the source during a run is
  // picked up at the next switch-on.
  if (d.Programmlauf && !l.lief)
    for (int p = 0; p < RoboterProgramme; ++p)
      l.kern.SetzeProgramm(p, quelle ? quelle(station, roboter, p) : ProgrammAusPuffer(station, roboter, p));
  l.lief = d.Programmlauf != 0;
  l.kern.Takt();
  // The comparison keeps Werte_geaendert from firing on ticks that leave the text unchanged.
  if (l.kern.Angezeigt && !l.kern.Statustext().empty() && panel.Bild.zeilenstatus != l.kern.Statustext()) {
    panel.Bild.zeilenstatus = l.kern.Statustext();
    if (panel.Werte_geaendert) panel.Werte_geaendert();
  }
}

std::string Status(int station, int roboter) {
  if (!StationGueltig(station) || roboter < 0 || roboter >= MaxRoboter || !laeufe[station][roboter]) return {};
  return laeufe[station][roboter]->kern.Statustext();
}

}  // namespace roboterlauf
