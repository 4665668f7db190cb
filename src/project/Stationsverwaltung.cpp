/*
 * Adds a station behind the last one, or deletes one and closes the gap by shifting later stations
 * down a slot, in the model tables, the windows and the files on disk. Slots count from 0 while
 * file names and STATION_ sections count from 1, so slot t belongs to number t + 1. An insertion
 * raises the station count only once the new slot has its arrays. A deletion drops the station's
 * wires, windows and files, shifts the later slots in rising order, renumbers the remaining wire
 * keys and empties the last slot. Both set ProjektGeaendert and keep the interface in step through
 * Oberflaeche().
 */
#include "project/Stationsverwaltung.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Pfade.h"
#include "model/WireMaintenance.h"
#include "platform/text/CNumbers.h"
#include "project/Anbindung.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"
#include "project/Projektdatei.h"
#include "project/Projektdateisatz.h"
#include "project/Stationsdatei.h"

namespace projekt {

namespace {

// The clamp keeps loops over the stations inside the fixed tables even when the stored count is
// out of range.
int InUse() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }

std::string Name(const char* vorsatz, const std::string& fest) { return std::string(vorsatz) + fest; }

// The files of station number s (from 1) that move with it, current and backup.
// Only the program files when the scene files wait for the next save.
std::vector<std::string> Stationsdateien(int s, Dateifolge folge) {
  // The order of the names depends on folge alone, so entry i for one station number and entry i
  // for the next are the same kind of file. LoescheStation pairs the two lists by index and relies
  // on this.
  std::vector<std::string> namen;
  if (folge == Dateifolge::NurProgramme) {
    namen.push_back(SpsdateiName(s));
    for (int r = 0; r < MaxRoboter; ++r) namen.push_back(RoboterdateiName(s, r));
    return namen;
  }
  for (const char* v : {"", BackupVorsatz}) {
    namen.push_back(Name(v, StationsdateiName(s)));
    namen.push_back(Name(v, SpsdateiName(s)));
    for (int r = 0; r < MaxRoboter; ++r) namen.push_back(Name(v, RoboterdateiName(s, r)));
  }
  return namen;
}

void Entferne(const std::string& pfad) { LoescheDatei(FindeVorhandenenPfad(pfad)); }

void Verschiebe(const std::string& von, const std::string& nach) {
  // Only the source is looked up on disk; the target name is used as given.
  const std::string quelle = FindeVorhandenenPfad(von);
  if (DateiVorhanden(quelle))
    BenenneDateiUm(quelle, nach);
  else
    Entferne(nach);  // no stale file of a former station stays under the new number
}

// A wire key after station k went: keys of later stations move down one.
Signalkennung NachLoeschung(Signalkennung key, int k) {
  if (key == KeineKennung) return key;
  // With k = 1 a key of station 3 comes back for station 2, and a key of station 0 is unchanged.
  // Keys of station k itself are not handled here: callers drop those wires first.
  const int s = KennungStation(key);
  return s > k ? MitStation(key, s, s - 1) : key;
}

// Every key a station's records hold names the station's own slot.
void SetzeStationInKennungen(int t, int alt) {
  // Runs after the records have moved into slot t, while their keys still name slot alt.
  // MitStation changes only keys of alt, so references to other stations keep their target.
  Stationsdaten& st = Stationstabelle[t];
  auto eigene = [&](Feld<Eigenschaft>& block) {
    for (int i = 0; i < block.Groesse(); ++i) block[i].Kennung = MitStation(block[i].Kennung, alt, t);
  };
  // The count and the array size are kept separately; the smaller one bounds the loop, so a count
  // larger than the array does no harm.
  for (int i = 0; i < std::min(st.Koerperanzahl, st.Koerperliste.Groesse()); ++i)
    eigene(st.Koerperliste[i].Eigenschaften);
  for (int i = 0; i < std::min(st.Komponentenanzahl, st.Komponentenliste.Groesse()); ++i)
    eigene(st.Komponentenliste[i].Eigenschaften);
  for (auto& e : st.Signalliste) e.Kennung = MitStation(e.Kennung, alt, t);
  Roboterbestand& rb = Robotertabelle[t];
  for (Roboterdaten& r : rb.Roboter) {
    if (r.Station == alt) r.Station = t;
    for (auto& key : r.SignaleDigiIn) key = MitStation(key, alt, t);
    for (auto& key : r.SignaleDigiOut) key = MitStation(key, alt, t);
  }
}

void VerschiebeProgrammpuffer(int von, int nach) {
  for (int r = 0; r < MaxRoboter; ++r) {
    // Both locks are held until the whole buffer has moved, so another thread that takes Zugriff
    // never finds lines that do not match the program names and counts.
    RoboterprogrammpufferSatz& a = Roboterprogrammpuffer[ProgrammpufferIndex(von, r)];
    RoboterprogrammpufferSatz& b = Roboterprogrammpuffer[ProgrammpufferIndex(nach, r)];
    std::lock_guard<Sperre> la(a.Zugriff);
    std::lock_guard<Sperre> lb(b.Zugriff);
    b.Zeilen = std::move(a.Zeilen);
    for (int p = 0; p < RoboterProgramme; ++p) {
      b.Programmname[p] = std::move(a.Programmname[p]);
      b.Programmgroesse[p] = std::move(a.Programmgroesse[p]);
      b.Programmdatum[p] = std::move(a.Programmdatum[p]);
      b.Programmzeit[p] = std::move(a.Programmzeit[p]);
      b.Zeilenanzahl[p] = std::move(a.Zeilenanzahl[p]);
      b.Teachpunktanzahl[p] = std::move(a.Teachpunktanzahl[p]);
    }
  }
}

// The same deletion in a project file: the station's section goes, later
// sections move down, wires at the station go and later keys move down.
void LoescheStationInProjektdatei(const std::string& datei, int k) {
  if (!DateiVorhanden(datei)) return;
  Profilaenderung p(datei);
  const std::string stationen = p.Lese("PROJEKT", "Stationen", FehltWert);
  if (IstFehlend(stationen)) return;
  // The file's own count decides, not the one in memory: a station inserted since the last save is
  // missing here, and then k >= c leaves the file as it is. The early returns all come before the
  // first change.
  const int c = std::clamp(text::AtoiC(stationen), 0, MaxStationen);
  if (k >= c) return;
  // With c = 4 and k = 1, STATION_3 is written to STATION_2 and STATION_4 to STATION_3; then
  // STATION_4 is removed and the count becomes 3. The target section is deleted before writing, so
  // a key that only the former station had does not survive in it.
  for (int t = k; t < c - 1; ++t) {
    const std::string ziel = "STATION_" + text::FormatInt(t + 1);
    const auto werte = p.Sektion("STATION_" + text::FormatInt(t + 2));
    p.LoescheSektion(ziel);
    for (const auto& [schluessel, wert] : werte) p.Schreibe(ziel, schluessel, wert);
  }
  p.LoescheSektion("STATION_" + text::FormatInt(c));
  p.Schreibe("PROJEKT", "Stationen", text::FormatInt(c - 1));

  const std::string anzahl = p.Lese("PROJEKT", "Verbindungen", FehltWert);
  if (!IstFehlend(anzahl)) {
    const int w = std::max(0, text::AtoiC(anzahl));
    std::vector<std::string> bleiben;
    // All wires are collected before the WIRE section is deleted below. Missing entries and wires
    // ending at station k are skipped, and the rest are numbered again from 0 without gaps, so the
    // new count matches the entries.
    for (int j = 0; j < w; ++j) {
      const std::string wert = p.Lese("WIRE", "Wire_" + text::FormatInt(j), FehltWert);
      if (IstFehlend(wert)) continue;
      Verbindung v;
      LeseVerbindungstext(wert, v);
      if (KennungStation(v.KennungA) == k || KennungStation(v.KennungB) == k) continue;
      v.KennungA = NachLoeschung(v.KennungA, k);
      v.KennungB = NachLoeschung(v.KennungB, k);
      bleiben.push_back(Verbindungstext(v));
    }
    p.LoescheSektion("WIRE");
    for (std::size_t j = 0; j < bleiben.size(); ++j) p.Schreibe("WIRE", "Wire_" + text::FormatInt(int(j)), bleiben[j]);
    p.Schreibe("PROJEKT", "Verbindungen", text::FormatInt(static_cast<int>(bleiben.size())));
  }
  p.Abschliessen();
}

void LoescheStationInFensterzustand(const std::string& datei, int k) {
  if (!DateiVorhanden(datei)) return;
  Profilaenderung p(datei);
  const char* const sektionen[2][2] = {{"SIMULATION", "Simulation_"}, {"EDITOR", "Editor_"}};
  for (const auto& [sektion, vorsatz] : sektionen) {
    // These keys carry the slot index itself, without the + 1 of the STATION_ sections. Each slot
    // takes the value of the next one; where that has none, the key is deleted, so no position or
    // visibility of the former station stays behind.
    for (int t = k; t < MaxStationen; ++t) {
      for (const char* teil : {"_Visible", "_Pos"}) {
        const std::string ziel = vorsatz + text::FormatInt(t) + teil;
        const std::string wert = p.Lese(sektion, vorsatz + text::FormatInt(t + 1) + teil, FehltWert);
        if (IstFehlend(wert))
          p.LoescheSchluessel(sektion, ziel);
        else
          p.Schreibe(sektion, ziel, wert);
      }
    }
  }
  p.Abschliessen();
}

}  // namespace

void GibStationsszeneFrei(int station) {
  if (!StationGueltig(station)) return;
  // The scene is emptied while its arrays still exist; only then are they released.
  LeereStationsszene(station);
  Stationsdaten& st = Stationstabelle[station];
  st.Koerperliste.Freigeben();
  st.Komponentenliste.Freigeben();
  st.Stapelliste.Freigeben();
}

Signalkennung MitStation(Signalkennung kennung, int von, int nach) {
  // KeineKennung is sorted out before its station is asked for. Otherwise kind and index stay and
  // only the station field is replaced.
  if (kennung == KeineKennung || KennungStation(kennung) != von) return kennung;
  return BildeKennung(KennungArt(kennung), nach, KennungIndex(kennung));
}

std::string Umnummeriert(const std::string& text, const char* vorsatz, int nummer) {
  char kopf[32];
  // The prefix serves as the format and takes the number: "S%d: " with 2 gives "S2: ".
  std::snprintf(kopf, sizeof kopf, vorsatz, nummer);
  // The old prefix is everything up to the first ":" and the one character after it.
  const std::size_t doppelpunkt = text.find(':');
  if (doppelpunkt == std::string::npos) return kopf + text;
  // In "S3: Band" the colon is at 2, so the rest starts at 4 with "Band". The min covers a text
  // that ends at its colon: "S3:" has size 3, and substr(3) gives an empty rest instead of
  // throwing.
  return kopf + text.substr(std::min(text.size(), doppelpunkt + 2));
}

bool FuegeStationEin() {
  auto& flags = Anwendungsdaten.Zustandsflags;
  const int n = Anwendungsdaten.Stationsanzahl;
  // The new slot has index n, so n must be below MaxStationen: a full table refuses the insertion.
  if (!Anwendungsdaten.ProjektGeladen() || n < 0 || n >= MaxStationen || flags[Zustand::Laeuft] != 0) return false;
  Projektoberflaeche& ui = Oberflaeche();
  // A slot vacated by a deletion carries nothing of its former station.
  Robotertabelle[n] = Roboterbestand{};
  GibStationsszeneFrei(n);
  VergissStationsstand(n);
  BereiteNeueStationVor(n);
  // After a cancel the slot may already be changed but is not counted, so the next insertion uses
  // and resets it again.
  if (!ui.ParametriereStation(n)) {
    flags[Zustand::ProjektGeaendert] = 1;
    return false;
  }
  const int fehler = LegeSzenenfelderAn(n);
  if (fehler != 0) {
    // Without its arrays the station is not counted.
    MeldeSpeichermangel(fehler == 1 ? "InsertStation:1" : "InsertStation:2");
    flags[Zustand::ProjektGeaendert] = 1;
    return false;
  }
  Stationsdaten& st = Stationstabelle[n];
  // The arrays now exist but none of their entries is in use yet, so all counts start at 0.
  st.Koerperanzahl = 0;
  st.Komponentenanzahl = 0;
  st.Eigenschaftsanzahl = 0;
  st.Bildzaehler = 0;
  st.Messzeitpunkt = 0;
  st.Bildrate = 0.0f;
  // From here on the station counts as in use; every failure that could refuse it has been handled
  // above.
  Anwendungsdaten.Stationsanzahl = n + 1;
  ui.Interfacebalken(n, st.Stationname, true);
  flags[Zustand::SimulationOffen + n] = 0;
  flags[Zustand::EditorOffen + n] = 0;
  Robotertabelle[n].Roboteranzahl = 0;
  if (st.Stationsmodus != ModusNichtVerbunden) {
    // The flag follows the result, so an editor that did not open is not recorded as open.
    if (ui.NeuesSPSDokument(n, Projektpraefix() + SpsdateiName(n + 1))) flags[Zustand::EditorOffen + n] = 1;
  }
  ui.AktualisiereStationen();
  flags[Zustand::ProjektGeaendert] = 1;
  return true;
}

bool LoescheStation(int k, Dateifolge folge) {
  const int c = InUse();
  // InUse() has already clamped c, so the raw count is tested separately: a count above
  // MaxStationen is refused instead of being cut down.
  if (k < 0 || k >= c || Anwendungsdaten.Stationsanzahl > MaxStationen) return false;
  Projektoberflaeche& ui = Oberflaeche();
  auto& flags = Anwendungsdaten.Zustandsflags;
  const std::string x = Projektpraefix();

  // Every wire that ends at the station goes.
  LoescheRoboterVerbindungen(k);
  LoescheBetriebsmittelVerbindungen(k);
  LoescheStationsVerbindungen(k);

  // Windows are closed while slot k still holds its own data; after the shift the same index means
  // the next station.
  if (flags[Zustand::EditorOffen + k] != 0) ui.SchliesseSPSEditor(k, false);
  flags[Zustand::EditorOffen + k] = 0;
  if (flags[Zustand::SimulationOffen + k] != 0) ui.SchliesseSimulation(k);
  flags[Zustand::SimulationOffen + k] = 0;
  for (int r = 0; r < Robotertabelle[k].Roboteranzahl && r < MaxRoboter; ++r) {
    ui.SchliesseRoboterEditor(k, r, false);
    LoescheParameterListen(Robotertabelle[k].Roboter[r]);
  }
  GibStationsszeneFrei(k);
  VergissStationsstand(k);
  // The project file and the window state follow at once, with their backups,
  // so that a project closed without saving opens as it is now.
  if (folge == Dateifolge::Sofort) {
    LoescheStationInProjektdatei(FindeVorhandenenPfad(x + Projektdateiendung), k);
    LoescheStationInProjektdatei(FindeVorhandenenPfad(x + ProjektBackupName), k);
    LoescheStationInFensterzustand(FindeVorhandenenPfad(x + WindowStateName), k);
    LoescheStationInFensterzustand(FindeVorhandenenPfad(x + BackupVorsatz + WindowStateName), k);
  } else {
    // With NurProgramme the list below has no scene files, so the deleted station's own one is
    // removed here.
    Entferne(x + StationsdateiName(k + 1));
  }
  for (const std::string& datei : Stationsdateien(k + 1, folge)) Entferne(x + datei);

  // Rising order matters: slot t has been emptied or moved away before t + 1 comes into it. With c
  // = 4 and k = 1, slot 2 goes to 1 and 3 to 2, and files numbered 3 and 4 become 2 and 3. For the
  // last station the loop does not run.
  for (int t = k; t <= c - 2; ++t) {
    Stationstabelle[t] = std::move(Stationstabelle[t + 1]);
    // A file kept unread moves with its station; one that waits for the save does not.
    VerschiebeStationsstand(t + 1, t);
    if (folge != Dateifolge::Sofort) VergissStationsstand(t);
    Robotertabelle[t] = std::move(Robotertabelle[t + 1]);
    VerschiebeProgrammpuffer(t + 1, t);
    SpsSpeicherTabelle[t] = std::move(SpsSpeicherTabelle[t + 1]);
    Anwendungsdaten.Simulationsfensterlage[t] = Anwendungsdaten.Simulationsfensterlage[t + 1];
    Anwendungsdaten.Editorfensterlage[t] = Anwendungsdaten.Editorfensterlage[t + 1];
    Stationsdaten& st = Stationstabelle[t];
    st.Stationname = Umnummeriert(st.Stationname, "S%d: ", t + 1);
    st.Interfacetext = Umnummeriert(st.Interfacetext, "I %d: ", t + 1);
    st.Stationsnummer = t;
    SetzeStationInKennungen(t, t + 1);

    // Both states are noted before the flags of t + 1 are cleared, as they decide below which
    // windows get a new number. The next round fills t + 1 again, so only the vacated last slot
    // stays cleared.
    const bool editor = flags[Zustand::EditorOffen + t + 1] != 0;
    const bool szene = flags[Zustand::SimulationOffen + t + 1] != 0;
    flags[Zustand::EditorOffen + t] = editor ? 1 : 0;
    flags[Zustand::SimulationOffen + t] = szene ? 1 : 0;
    flags[Zustand::EditorOffen + t + 1] = 0;
    flags[Zustand::SimulationOffen + t + 1] = 0;

    const std::vector<std::string> neu = Stationsdateien(t + 1, folge), alt = Stationsdateien(t + 2, folge);
    for (std::size_t i = 0; i < neu.size(); ++i) {
      // The open editor may hold changes its file has not: its text is what counts.
      if (editor && neu[i] == SpsdateiName(t + 1) && ui.NummeriereSPSEditor(t + 1, t, x + neu[i])) {
        Entferne(x + alt[i]);
        continue;
      }
      Verschiebe(x + alt[i], x + neu[i]);
    }
    if (szene) ui.NummeriereSimulation(t + 1, t);
    ui.NummeriereRoboterEditoren(t + 1, t);
    ui.Interfacebalken(t, st.Stationname, true);
  }
  for (int i = 0; i < Anwendungsdaten.Verbindungsanzahl && i < MaxVerbindungen; ++i) {
    // Wires of station k are already gone, so only keys of later stations change.
    Verbindungsliste[i].KennungA = NachLoeschung(Verbindungsliste[i].KennungA, k);
    Verbindungsliste[i].KennungB = NachLoeschung(Verbindungsliste[i].KennungB, k);
  }
  // The vacated last slot holds nothing of the moved station.
  Stationstabelle[c - 1] = Stationsdaten();
  VergissStationsstand(c - 1);
  Robotertabelle[c - 1] = Roboterbestand{};
  ui.Interfacebalken(c - 1, KeinProjektName, false);
  ui.Roboterbalken(c - 1, KeinProjektName, false);
  // The count drops only after the shift, which used the old count c for its bounds.
  Anwendungsdaten.Stationsanzahl = c - 1;
  ui.AktualisiereStationen();
  flags[Zustand::ProjektGeaendert] = 1;
  return true;
}

}  // namespace projekt
