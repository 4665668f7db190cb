/*
 * Serves the lists and buttons of the station dialogs straight from the global tables, without a
 * copy, so insertions and removals take effect at once. A station keeps its special blocks as
 * parallel arrays of type and number, and ErmittleBausteintext turns such a pair into text through
 * the special-block table. Counts read from the tables are clamped to the array sizes before they
 * bound a loop.
 */
#include "plclinks/Stationsdialoge.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "model/Globals.h"

namespace {
int Stationszahl() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }
int Tabellengroesse() { return std::clamp(Anwendungsdaten.Sonderbausteintabelle.Anzahl, 0, MaxSonderbausteintypen); }
}  // namespace

std::string ErmittleBausteintext(int typ, int nummer) {
  const SonderbausteintabelleSatz& t = Anwendungsdaten.Sonderbausteintabelle;
  for (int i = 0; i < Tabellengroesse(); ++i)
    if (t.Typ[i] == typ && t.Nummer[i] == nummer) return t.Name[i] + " (" + t.Kommentar[i] + ")";
  return TextInternerFehler;
}

// No entry is skipped, so an index in this list is the `eintrag` that FuegeSonderbausteinEin
// expects.
std::vector<std::string> Sonderbausteinliste() {
  const SonderbausteintabelleSatz& t = Anwendungsdaten.Sonderbausteintabelle;
  std::vector<std::string> r;
  for (int i = 0; i < Tabellengroesse(); ++i) r.push_back(t.Name[i] + " (" + t.Kommentar[i] + ")");
  return r;
}

std::vector<std::string> BausteineDerStation(int station) {
  std::vector<std::string> r;
  if (!StationGueltig(station)) return r;
  const Stationsdaten& s = Stationstabelle[station];
  const int n = std::clamp(s.Sonderbausteine, 0, MaxSonderbausteine);
  // A block missing from the table still takes a row, showing TextInternerFehler, so rows match
  // the positions used by EntferneSonderbaustein.
  for (int i = 0; i < n; ++i) r.push_back(ErmittleBausteintext(s.SonderbausteinArt[i], s.SonderbausteinNr[i]));
  return r;
}

Einfuegeergebnis FuegeSonderbausteinEin(int station, int eintrag) {
  if (!StationGueltig(station) || eintrag < 0 || eintrag >= Tabellengroesse()) return Einfuegeergebnis::Ungueltig;
  Stationsdaten& s = Stationstabelle[station];
  const SonderbausteintabelleSatz& t = Anwendungsdaten.Sonderbausteintabelle;
  const int n = std::clamp(s.Sonderbausteine, 0, MaxSonderbausteine);
  // The duplicate test comes before the capacity test: a block already present in a full list
  // gives SchonVorhanden, not Voll.
  for (int i = 0; i < n; ++i)
    if (s.SonderbausteinArt[i] == t.Typ[eintrag] && s.SonderbausteinNr[i] == t.Nummer[eintrag])
      return Einfuegeergebnis::SchonVorhanden;
  if (n >= MaxSonderbausteine) return Einfuegeergebnis::Voll;
  s.SonderbausteinArt[n] = t.Typ[eintrag];
  s.SonderbausteinNr[n] = t.Nummer[eintrag];
  s.Sonderbausteine = n + 1;
  return Einfuegeergebnis::Eingefuegt;
}

bool EntferneSonderbaustein(int station, int position) {
  if (!StationGueltig(station)) return false;
  Stationsdaten& s = Stationstabelle[station];
  const int n = std::clamp(s.Sonderbausteine, 0, MaxSonderbausteine);
  if (position < 0 || position >= n) return false;
  // Closes the gap in both arrays together. With 4 blocks and position 1, entries 2 and 3 move to
  // 1 and 2, slot 3 is zeroed and the count becomes 3.
  for (int i = position; i + 1 < n; ++i) {
    s.SonderbausteinArt[i] = s.SonderbausteinArt[i + 1];
    s.SonderbausteinNr[i] = s.SonderbausteinNr[i + 1];
  }
  s.SonderbausteinArt[n - 1] = 0;
  s.SonderbausteinNr[n - 1] = 0;
  s.Sonderbausteine = n - 1;
  return true;
}

int StationMitNamen(const std::string& name) {
  for (int i = 0; i < Stationszahl(); ++i)
    if (Stationstabelle[i].Stationname == name) return i;
  return -1;
}

std::vector<std::string> StationenMitEditor() {
  std::vector<std::string> r;
  for (int i = 0; i < Stationszahl(); ++i)
    if (Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + i] != 0) r.push_back(Stationstabelle[i].Stationname);
  return r;
}

std::vector<std::string> StationenMitSimulation(int ohne) {
  std::vector<std::string> r;
  for (int i = 0; i < Stationszahl(); ++i)
    if (i != ohne && Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + i] != 0)
      r.push_back(Stationstabelle[i].Stationname);
  return r;
}

int BetragAusText(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // The sign is skipped and never applied, which yields the absolute value: " -42abc" gives 42,
  // and a text without leading digits gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  long long wert = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    wert = wert * 10 + (text[i] - '0');
    // Tested after each digit, so wert is at most INT_MAX before the next multiplication and the
    // long long cannot overflow.
    if (wert > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(wert);
}
