/*
 * Saves and restores the layout of a project's windows as two files, a binary one for the bars and
 * an INI text for the station windows. Saving copies the old bar file to its backup and writes the
 * new one, then builds the window text in a temporary file and swaps it in. Loading fetches a
 * missing file from its backup before reading it, and takes the bars before the windows. Flags and
 * placements go straight to and from the global Anwendungsdaten, while the bar state passes
 * through the Leistendienst, which may be absent.
 */
#include "project/Fensterzustand.h"

#include <algorithm>
#include <cstdint>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"
#include "model/Pfade.h"
#include "platform/text/CNumbers.h"
#include "project/Anbindung.h"
#include "project/Dateizugriff.h"
#include "project/IniSatzformat.h"
#include "project/Profilzugriff.h"

namespace projekt {

namespace {

constexpr std::uint32_t LeistenVersion = 1;

// CRC-32 in its reflected form, bit by bit without a table: it starts with all ones and ends with
// the complement, so empty data gives 0.
std::uint32_t Crc32(const std::string& daten) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : daten) {
    crc ^= c;
    // The bracket is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Appends the low byte first whatever the machine's byte order: 1 becomes the bytes 1, 0, 0, 0.
void Wort(std::string& s, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((w >> (8 * i)) & 0xFF);
}

// Reverse of Wort. The caller makes sure that four bytes stand at that position; the cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended.
std::uint32_t LiesWort(const std::string& s, std::size_t at) {
  std::uint32_t w = 0;
  for (int i = 0; i < 4; ++i) w |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return w;
}

// Takes a missing current file from its backup.
void AusBackup(const std::string& datei, const std::string& backup) {
  // Only a missing file is replaced; a damaged one stays where it is.
  if (!DateiVorhanden(FindeVorhandenenPfad(datei))) {
    const std::string b = FindeVorhandenenPfad(backup);
    if (DateiVorhanden(b)) KopiereDatei(b, datei);
  }
}

// Reads a bar layout file and applies it; false when it is missing or damaged.
bool WendeLeistendateiAn(const std::string& datei) {
  std::string inhalt, dock;
  if (!LeseDatei(FindeVorhandenenPfad(datei), inhalt)) return false;
  if (!LeseLeistendatei(inhalt, dock)) return false;
  Leistendienst* leisten = Anbindung().Leisten;
  // Without a bar service a readable file counts as applied, so the caller does not go on to the
  // default file.
  if (!leisten) return true;
  leisten->LadeLeistengroessen(LeistenSektion);
  return leisten->WendeDockzustandAn(dock);
}

}  // namespace

// The header takes 16 bytes: mark, version, length and checksum of four bytes each. A dock state
// of 10 bytes gives a file of 26.
std::string BaueLeistendatei(const std::string& dock) {
  std::string s = "KVBS";
  Wort(s, LeistenVersion);
  Wort(s, static_cast<std::uint32_t>(dock.size()));
  Wort(s, Crc32(dock));
  return s + dock;
}

bool LeseLeistendatei(const std::string& inhalt, std::string& dock) {
  // The size test comes first because the words up to byte 15 are read below without a further
  // check.
  if (inhalt.size() < 16 || inhalt.compare(0, 4, "KVBS") != 0) return false;
  if (LiesWort(inhalt, 4) != LeistenVersion) return false;
  const std::uint32_t laenge = LiesWort(inhalt, 8);
  // Exact match: a cut file fails here, and so does one with bytes after the dock state.
  if (inhalt.size() - 16 != laenge) return false;
  std::string daten = inhalt.substr(16);
  if (Crc32(daten) != LiesWort(inhalt, 12)) return false;
  // Set only after the tests, so a refused file leaves the caller's text alone.
  dock = std::move(daten);
  return true;
}

// The order of the fields is the file format and must match LeseLage. Length 44, flags 0 and
// showCmd 1 begin the text as 44#0#1#.
std::string Lagetext(const Fensterlage& l) {
  Satzzeile z;
  const std::int32_t werte[FensterlageWerte] = {l.length,
                                                l.flags,
                                                l.showCmd,
                                                l.ptMinPosition[0],
                                                l.ptMinPosition[1],
                                                l.ptMaxPosition[0],
                                                l.ptMaxPosition[1],
                                                l.rcNormalPosition[0],
                                                l.rcNormalPosition[1],
                                                l.rcNormalPosition[2],
                                                l.rcNormalPosition[3]};
  for (std::int32_t w : werte) z.Ganzzahl(w);
  return z.Wert();
}

void LeseLage(const std::string& text, Fensterlage& l) {
  Satzleser s(text);
  std::int32_t* felder[FensterlageWerte] = {&l.length,
                                            &l.flags,
                                            &l.showCmd,
                                            &l.ptMinPosition[0],
                                            &l.ptMinPosition[1],
                                            &l.ptMaxPosition[0],
                                            &l.ptMaxPosition[1],
                                            &l.rcNormalPosition[0],
                                            &l.rcNormalPosition[1],
                                            &l.rcNormalPosition[2],
                                            &l.rcNormalPosition[3]};
  for (std::int32_t* f : felder) *f = s.Ganzzahl();
}

bool SpeicherFensterzustand() {
  if (!Anwendungsdaten.ProjektGeladen()) return false;
  const std::string praefix = Projektpraefix();
  bool ok = true;

  if (Leistendienst* leisten = Anbindung().Leisten) {
    leisten->SpeicherLeistengroessen(LeistenSektion);
    const std::string bar = FindeVorhandenenPfad(praefix + BarStateName);
    if (DateiVorhanden(bar)) KopiereDatei(bar, praefix + BackupVorsatz + BarStateName);
    // A bar layout that cannot be written costs only the bars' arrangement:
    // it is skipped without a word and the window state still follows.
    if (!SchreibeDateiSicher(bar, BaueLeistendatei(leisten->Dockzustand()))) ok = false;
  }

  const std::string win = FindeVorhandenenPfad(praefix + WindowStateName);
  const std::string tmp = TemporaererName(win);
  {
    Profilschreiber w(tmp);
    const int n = Stationszahl();
    const auto& flags = Anwendungsdaten.Zustandsflags;
    for (int i = 0; i < n; ++i) {
      const std::string nr = text::FormatInt(i);
      w.Schreibe("SIMULATION", "Simulation_" + nr + "_Visible", flags[Zustand::SimulationOffen + i] ? "Yes" : "No");
      w.Schreibe("SIMULATION", "Simulation_" + nr + "_Pos", Lagetext(Anwendungsdaten.Simulationsfensterlage[i]));
      w.Schreibe("EDITOR", "Editor_" + nr + "_Visible", flags[Zustand::EditorOffen + i] ? "Yes" : "No");
      w.Schreibe("EDITOR", "Editor_" + nr + "_Pos", Lagetext(Anwendungsdaten.Editorfensterlage[i]));
    }
    if (!w.Abschliessen()) {
      LoescheDatei(tmp);
      MeldeFehler(SchreibfehlerText(win));
      return false;
    }
  }
  // A project without stations has an empty window state file.
  if (!DateiVorhanden(tmp) && !SchreibeDateiSicher(tmp, "")) {
    MeldeFehler(SchreibfehlerText(win));
    return false;
  }
  if (!ErsetzeMitBackup(tmp, win, praefix + BackupVorsatz + WindowStateName)) {
    MeldeFehler(SchreibfehlerText(win));
    return false;
  }
  // False here means that the window state was saved but the bar file was not.
  return ok;
}

void LadeFensterzustand() {
  if (!Anwendungsdaten.ProjektGeladen()) return;
  const std::string praefix = Projektpraefix();
  AusBackup(praefix + BarStateName, praefix + BackupVorsatz + BarStateName);
  if (!WendeLeistendateiAn(praefix + BarStateName))
    WendeLeistendateiAn(Verbinde(Anwendungsdaten.Programmordner, DefaultStateName));

  AusBackup(praefix + WindowStateName, praefix + BackupVorsatz + WindowStateName);
  const std::string win = FindeVorhandenenPfad(praefix + WindowStateName);
  if (!DateiVorhanden(win)) return;
  // Flags of indexes beyond the stations in use are not taken over.
  const int n = Stationszahl();
  auto& flags = Anwendungsdaten.Zustandsflags;
  for (int i = 0; i < n; ++i) {
    const std::string nr = text::FormatInt(i);
    const std::string sim = LeseProfil(win, "SIMULATION", "Simulation_" + nr + "_Visible", FehltWert);
    // The Visible entry decides: without it neither the flag nor the placement of this window is
    // touched.
    if (!IstFehlend(sim)) {
      flags[Zustand::SimulationOffen + i] = sim == "Yes" ? 1 : 0;
      LeseLage(LeseProfil(win, "SIMULATION", "Simulation_" + nr + "_Pos", "0#0#0#0#0#0#0#0#0#0#0#"),
               Anwendungsdaten.Simulationsfensterlage[i]);
    }
    const std::string ed = LeseProfil(win, "EDITOR", "Editor_" + nr + "_Visible", FehltWert);
    if (!IstFehlend(ed)) {
      flags[Zustand::EditorOffen + i] = ed == "Yes" ? 1 : 0;
      LeseLage(LeseProfil(win, "EDITOR", "Editor_" + nr + "_Pos", "0#0#0#0#0#0#0#0#0#0#0#"),
               Anwendungsdaten.Editorfensterlage[i]);
    }
    // The first gap ends the reading. With five stations in use and entries for 0 and 1 only,
    // stations 2 to 4 keep what they had.
    if (IstFehlend(sim) || IstFehlend(ed)) break;
  }
}

}  // namespace projekt
