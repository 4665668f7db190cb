#include "robotops/RobotService.h"

#include <algorithm>
#include <memory>

#include "model/Globals.h"
#include "robotops/RobotDlg.h"
#include "robotops/Roboteraufbau.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Roboterverdrahtung.h"

namespace RobotService {

int Roboteranzahl(int station) {
  return StationGueltig(station) ? std::clamp(Robotertabelle[station].Roboteranzahl, 0, MaxRoboter) : 0;
}

void VerfahreRoboter() {
  const int stationen = std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen);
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
  const auto vorher = std::make_unique<Roboterdaten>(panel.Gezeigt());
  Roboterbestand& b = Robotertabelle[station];
  b.Roboteranzahl = Roboteraufbau::ErmittleRoboter(b.Roboter, station, robotops::Umgebung().Szene(station));
  if (b.AusgewaehlterRoboter >= b.Roboteranzahl || b.AusgewaehlterRoboter < 0) b.AusgewaehlterRoboter = 0;
  panel.Titel = b.Roboteranzahl > 0 ? std::string(b.Roboter[0].Name) : std::string("Unknown");
  if (b.Roboteranzahl == 0) panel.Sichtbar = false;
  panel.WaehleRoboter(vorher.get());
}

void SchalteProgrammlauf(int station, int ein) {
  if (StationGueltig(station)) theRobotDlg(station).SchalteProgrammlauf(ein != 0, true);
}

void Programmtakt(int station) {
  // Every robot: the run core also sees a run switched off.
  for (int r = 0; r < Roboteranzahl(station); ++r) robotops::Umgebung().Programmschritt(station, r);
}

int BearbeiteOfficeLite(int, int) { return 0; }

int BearbeiteRTToolBox(int, int, int) { return 0; }

bool BeendeOfficeLite(int, int) { return false; }

bool BeendeRTToolBox(int, int) { return false; }

}  // namespace RobotService
