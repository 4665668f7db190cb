/*
 * Holds four open flags per station and shows those of one station as check boxes.
 * FuelleAusZustand fills the arrays first, then Oeffne shows station 0 and WaehleStation another
 * one. Klicke writes a changed tick back into the arrays, while the application's own flags are
 * only read here. The shown station is known by its name in combotext_.
 */
#include "project/Stationsfensterwahl.h"

#include <algorithm>

#include "model/Globals.h"

namespace projekt {

namespace {
// Clamped so that loops over the station tables stay in bounds: a count of -1 gives 0.
int InUse() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }
}  // namespace

void Stationsfensterwahl::FuelleAusZustand(const bool interfaceSichtbar[MaxStationen],
                                           const bool roboterSichtbar[MaxStationen]) {
  const auto& flags = Anwendungsdaten.Zustandsflags;
  for (int i = 0; i < InUse(); ++i) {
    SteuerungOffen[i] = interfaceSichtbar[i] ? 1 : 0;
    RoboterOffen[i] = roboterSichtbar[i] ? 1 : 0;
    // Each window kind has a run of flags indexed by station, so station 2 is at EditorOffen + 2.
    EditorOffen[i] = flags[::Zustand::EditorOffen + i] != 0 ? 1 : 0;
    SimulationOffen[i] = flags[::Zustand::SimulationOffen + i] != 0 ? 1 : 0;
  }
}

int* Stationsfensterwahl::Flags(Kasten k) {
  switch (k) {
    case Steuerung:
      return SteuerungOffen;
    case Roboter:
      return RoboterOffen;
    case Editor:
      return EditorOffen;
    default:
      return SimulationOffen;
  }
}

std::vector<std::string> Stationsfensterwahl::Eintraege() const {
  std::vector<std::string> namen;
  for (int i = 0; i < InUse(); ++i) namen.push_back(Stationstabelle[i].Stationname);
  // Sorting means a list position is no station index, so the choice is resolved by name.
  std::stable_sort(namen.begin(), namen.end());
  return namen;
}

// With duplicate names the lowest index wins; -1 when no station in use matches.
int Stationsfensterwahl::GewaehlteStation() const {
  for (int i = 0; i < InUse(); ++i)
    if (Stationstabelle[i].Stationname == combotext_) return i;
  return -1;
}

// Sets only whether the two boxes can be clicked, by mode: 1 simulation, 2 editor, 3 both, 4
// neither. Ticks stay as they are.
void Stationsfensterwahl::Aktiviere(int s) {
  switch (Stationstabelle[s].Stationsmodus) {
    case 1:
      kaesten_[Simulation].Aktiv = true;
      kaesten_[Editor].Aktiv = false;
      break;
    case 2:
      kaesten_[Simulation].Aktiv = false;
      kaesten_[Editor].Aktiv = true;
      break;
    case 3:
      kaesten_[Simulation].Aktiv = true;
      kaesten_[Editor].Aktiv = true;
      break;
    case 4:
      kaesten_[Simulation].Aktiv = false;
      kaesten_[Editor].Aktiv = false;
      break;
    default:  // mode 0 leaves both boxes as they were
      break;
  }
}

void Stationsfensterwahl::Oeffne() {
  for (auto& k : kaesten_) k = Kastenzustand{};
  combotext_.clear();
  if (InUse() == 0) return;
  combotext_ = Stationstabelle[0].Stationname;
  kaesten_[Steuerung].Haken = SteuerungOffen[0] != 0;
  kaesten_[Roboter].Haken = RoboterOffen[0] != 0;
  kaesten_[Editor].Haken = EditorOffen[0] != 0;
  kaesten_[Simulation].Haken = SimulationOffen[0] != 0;
  Aktiviere(0);
  // Without robots the box is unticked and locked, but RoboterOffen keeps its value.
  if (Robotertabelle[0].Roboteranzahl == 0) kaesten_[Roboter] = {false, false};
  // Has to follow Aktiviere, which in mode 2 or 3 would enable the editor box again.
  if (Anwendungsdaten.Standardschnittstelle() != 0) kaesten_[Editor].Aktiv = false;
}

void Stationsfensterwahl::WaehleStation(const std::string& name) {
  combotext_ = name;
  const int s = GewaehlteStation();
  // An unknown name is still stored, the boxes keep their former state, and Klicke then does
  // nothing.
  if (s < 0) return;
  kaesten_[Steuerung].Haken = SteuerungOffen[s] != 0;
  if (Robotertabelle[s].Roboteranzahl > 0)
    kaesten_[Roboter] = {true, RoboterOffen[s] != 0};
  else
    kaesten_[Roboter] = {false, false};
  kaesten_[Editor].Haken = EditorOffen[s] != 0;
  kaesten_[Simulation].Haken = SimulationOffen[s] != 0;
  Aktiviere(s);
}

void Stationsfensterwahl::Klicke(Kasten k) {
  const int s = GewaehlteStation();
  // Without a chosen station no station's flags change.
  if (s < 0 || !kaesten_[k].Aktiv) return;
  kaesten_[k].Haken = !kaesten_[k].Haken;
  Flags(k)[s] = kaesten_[k].Haken ? 1 : 0;
}

}  // namespace projekt
