#pragma once
// Appending the stations of another project on disk to the open project's
// files: station files, STL programs, station sections, window-state
// entries, wires (station fields moved behind the open stations), textures
// and mesh models. Everything of the other project is read and checked
// first; only a merge that fits is written, and the project file, which
// makes the new stations count, is put in place last.

#include <string>
#include <utility>
#include <vector>

#include "model/Signals.h"

namespace projekt {

struct Zusammenfuehrung {
  struct Station {
    std::vector<std::pair<std::string, std::string>> Schluessel;  // in the order they are written
    std::string Fenster[4];  // Simulation_Visible, Simulation_Pos, Editor_Visible, Editor_Pos
  };
  std::string Andere;  // prefix <folder2><name2>
  int N = 0;           // stations of the open project
  int V = 0;           // its wires
  std::vector<Station> Stationen;
  std::vector<Verbindung> Verbindungen;  // as the other project holds them
  std::string Grund;                     // why a merge is refused, for the user
};

// Reads and checks the other project against N stations and V wires: its
// counts, the required keys of every station section (a valid interface
// type), its window-state entries, and room for N + m stations and V + w
// wires. False with Grund set when it does not fit.
bool PruefeZusammenfuehrung(const std::string& andere, int n, int v, Zusammenfuehrung& plan);
// The same with N and V read from the open project's saved project file.
bool PruefeZusammenfuehrungMitDateien(const std::string& andere, const std::string& praefix, Zusammenfuehrung& plan);
// Writes a checked merge into the files of prefix praefix; false when the
// project file could not be written (the open project's files stay as they were).
bool FuehreZusammen(const Zusammenfuehrung& plan, const std::string& praefix);

// A wire key with N added to its station field; -1 stays.
Signalkennung VerschobeneKennung(Signalkennung kennung, int n);

}  // namespace projekt
