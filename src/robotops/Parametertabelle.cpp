/*
 * Turns stored parameter lines into table rows and writes an edited row back. Zeilen walks one
 * group and splits each line with the readers of Parameterzeile; UebernimmWerte goes the other
 * way, from the shown name to the stored name to the line. Both take the name column from
 * Dialektspalte, so a row has to be edited under the dialect it was built with.
 */
#include "robotops/Parametertabelle.h"

#include <algorithm>
#include <array>

#include "robotops/Parameterzeile.h"

namespace parametertabelle {

namespace {

constexpr std::array<const char*, 7> Namen = {"MEJAR", "MEPAR", "MEXTL", "MEXTL1", "MEXTL2", "MEXTL3", "MEXTL4"};
constexpr const char* KrlPraefix = "KUKA_";

// A column other than 2 gives the stored name itself: row 2 is "MEXTL" in column 1 and
// "KUKA_MEXTL" in column 2.
std::string Spalte(int zeile, int spalte) {
  return spalte == 2 ? std::string(KrlPraefix) + Namen[zeile] : std::string(Namen[zeile]);
}

}  // namespace

std::string Gruppenname(int gruppe) {
  static const char* const namen[Gruppenanzahl] = {"Bewegungsparameter", "Signalparameter", "Betriebsparameter",
                                                   "Befehlsparameter", "Kommunikationsparameter"};
  return gruppe >= 0 && gruppe < Gruppenanzahl ? namen[gruppe] : "";
}

int Dialektspalte(const Roboterdaten& r) {
  if (r.ExternerEditorAktiv == 0) return r.InternerEditorNr == 1 ? 2 : 1;
  // KRL program files and the OfficeLite link speak KRL; the rest MELFA.
  return r.ExternerEditorNr == 2 || r.ExternerEditorNr == 3 ? 2 : 1;
}

std::string ZuAnzeigename(const std::string& gespeichert, int spalte) {
  for (std::size_t z = 0; z < Namen.size(); ++z)
    if (gespeichert == Namen[z]) return Spalte(static_cast<int>(z), spalte);
  return "ERROR";
}

std::string ZuGespeichertemNamen(const std::string& angezeigt, int spalte) {
  for (std::size_t z = 0; z < Namen.size(); ++z)
    if (angezeigt == Spalte(static_cast<int>(z), spalte)) return Namen[z];
  return "ERROR";
}

std::string Einstellungstext(const std::string& werte) {
  std::string t = werte;
  std::replace(t.begin(), t.end(), '#', ',');
  // "1#2#3#" has become "1,2,3," here, and the last comma only closed the third value.
  if (!t.empty()) t.pop_back();
  return t;
}

std::vector<Zeile> Zeilen(const Roboterdaten& r, int gruppe) {
  std::vector<Zeile> zeilen;
  const Parametergruppe* g = Parameterliste(r, gruppe);
  if (g == nullptr) return zeilen;
  const int spalte = Dialektspalte(r);
  for (int i = 0; i < std::clamp(g->Anzahl, 0, g->Zeilen.Groesse()); ++i) {
    const std::string_view z = Parametertext(g->Zeilen[i]);
    zeilen.push_back(
        {ZuAnzeigename(LeseParameterName(z), spalte), Einstellungstext(LeseParameterWerte(z)), LeseParameterText(z)});
  }
  return zeilen;
}

bool UebernimmWerte(Roboterdaten& r, const std::string& angezeigt, const std::string& werte, int& noetig) {
  const std::string name = ZuGespeichertemNamen(angezeigt.substr(0, NamenLaenge), Dialektspalte(r));
  noetig = LeseParameterAnzahl(LeseParameter(r, name));
  std::string neu = werte;
  const auto kommas = std::count(neu.begin(), neu.end(), ',');
  std::replace(neu.begin(), neu.end(), ',', '#');
  neu += '#';
  // Two commas mean three values, and an empty text still counts as one. The check has to come
  // before the write, because SchreibeParameter keeps the old count and a different number of
  // values would move the description to another field.
  if (kommas + 1 != noetig) return false;
  SchreibeParameter(r, name, neu);
  return true;
}

}  // namespace parametertabelle
