#pragma once
// The choice of the station-windows dialog ("Öffne Dialog ..."): per station
// whether its I/O monitor bar, its robot panel, its STL editor and its scene
// window are to be open, with the boxes enabled by the chosen station's PLC
// mode. The window shows the state and calls the methods; tests do the same.

#include <string>
#include <vector>

#include "model/Kapazitaeten.h"

namespace projekt {

class Stationsfensterwahl {
 public:
  enum Kasten { Steuerung = 0, Roboter = 1, Editor = 2, Simulation = 3 };
  struct Kastenzustand {
    bool Aktiv = true;
    bool Haken = false;
  };

  int SteuerungOffen[MaxStationen] = {};
  int RoboterOffen[MaxStationen] = {};
  int EditorOffen[MaxStationen] = {};
  int SimulationOffen[MaxStationen] = {};

  // Fills the four flags from the windows' state: the bars' visibility as
  // given, editor and scene from the state flags.
  void FuelleAusZustand(const bool interfaceSichtbar[MaxStationen], const bool roboterSichtbar[MaxStationen]);

  // The dialog opens on station 1 (the combo keeps its names sorted).
  void Oeffne();
  // The station names for the combo, in sorted order.
  std::vector<std::string> Eintraege() const;
  const std::string& Combotext() const { return combotext_; }
  // The first station in use whose name is the text, -1 when none.
  int GewaehlteStation() const;
  // Choosing a combo entry by its text.
  void WaehleStation(const std::string& name);
  // A click on a box (ignored while it is disabled or no station is chosen).
  void Klicke(Kasten k);
  const Kastenzustand& Zustand(Kasten k) const { return kaesten_[k]; }

 private:
  int* Flags(Kasten k);
  void Aktiviere(int station);

  std::string combotext_;
  Kastenzustand kaesten_[4];
};

}  // namespace projekt
