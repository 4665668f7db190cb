#pragma once
// The parameter table of a robot without its window: the lines of one
// parameter group with their names in the words of the robot's dialect,
// and the edit of one line's values.

#include <string>
#include <vector>

#include "model/Roboterdaten.h"

namespace parametertabelle {

inline constexpr const char* WerteErforderlich = "%d Werte erforderlich !";
inline constexpr int Gruppenanzahl = 5;
// The row buffers a row is read into when it is edited.
inline constexpr int NamenLaenge = 63;
inline constexpr int WerteLaenge = 127;

// "Bewegungsparameter", "Signalparameter", "Betriebsparameter",
// "Befehlsparameter", "Kommunikationsparameter"; "" for another index.
std::string Gruppenname(int gruppe);

// The name column of the robot's dialect: 1 the MELFA names, 2 the KRL-worded ones.
int Dialektspalte(const Roboterdaten& r);
// The shown name of a stored one and back; "ERROR" when the table has none.
std::string ZuAnzeigename(const std::string& gespeichert, int spalte);
std::string ZuGespeichertemNamen(const std::string& angezeigt, int spalte);

// "#"-separated values as the table shows them: single commas, no final separator.
std::string Einstellungstext(const std::string& werte);

struct Zeile {
  std::string parameter, einstellung, beschreibung;
};
std::vector<Zeile> Zeilen(const Roboterdaten& r, int gruppe);

// Stores the edited values (comma-separated) into the line of the shown
// name when their number is the line's value count; otherwise the count
// the line needs goes to noetig and nothing changes.
bool UebernimmWerte(Roboterdaten& r, const std::string& angezeigt, const std::string& werte, int& noetig);

}  // namespace parametertabelle
