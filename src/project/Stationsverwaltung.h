#pragma once
// Inserting a station behind the last one and deleting a station with every
// later station moving down one number: records, robots, wires, signal keys,
// windows, and the project's files on disk, so that the project on disk and
// in memory agree even when it is closed without saving.

#include <string>

#include "model/Kapazitaeten.h"

namespace projekt {

// "Station einfügen ...": prepares slot n = station count, lets the user
// parametrise it and, after OK, counts it, opens its STL editor (unless its
// mode is "nicht verbunden") and allocates its scene arrays. The project is
// modified afterwards, also after cancel. False when nothing was added.
bool FuegeStationEin();

// What of the project on disk follows a deletion at once.
enum class Dateifolge {
  // The project file, window state, scene, program and robot files and their
  // backups: a project closed without saving opens as it is in memory.
  Sofort,
  // Only the program and robot files move; the deleted station's scene file
  // goes, the later scene files and the project file wait for the next save.
  NurProgramme,
};

// Deletes station k of the open project. False for a station not in use.
bool LoescheStation(int k, Dateifolge folge = Dateifolge::Sofort);

// Lets go of a station's body, component and pile arrays; counts 0.
void GibStationsszeneFrei(int station);

// The key with its station field moved from one station to another; keys of
// other stations and -1 stay.
Signalkennung MitStation(Signalkennung kennung, int von, int nach);

// "S3: Band" renumbered to 2 gives "S2: Band"; likewise "I %d: ".
std::string Umnummeriert(const std::string& text, const char* vorsatz, int nummer);

}  // namespace projekt
