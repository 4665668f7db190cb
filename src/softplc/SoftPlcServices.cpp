/*
 * Connects the STL compiler to the running program and gives bounded access to the peripheral
 * bytes of a station's store. Parsing and code generation each build a short-lived environment and
 * compiler over the station's entry in SpsSpeicherTabelle, so results last in the store and the
 * text model, not in the compiler. Station numbers are checked before they index that table.
 */
#include "softplc/SoftPlcServices.h"

#include <algorithm>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/services/Services.h"

bool StlProgrammUmfeld::RunAn() const { return Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0; }

void StlProgrammUmfeld::RunAus() { Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0; }

void StlProgrammUmfeld::Meldung(const std::string& text) { ZeigeMeldung(text, Meldungsart::Ok); }

bool StlProgrammUmfeld::FrageJa(const std::string& text) { return FrageJaNein(text); }

void StlProgrammUmfeld::FortschrittStarten(const std::string& titel) {
  prozent_ = 0;
  services::Progress().Begin(titel);
}

bool StlProgrammUmfeld::FortschrittAbgebrochen() { return services::Progress().IsCancelled(); }

void StlProgrammUmfeld::FortschrittSchritt() {
  // Steps count in tens and stop at 100, so an eleventh step leaves the bar full.
  prozent_ = std::min(prozent_ + 10, 100);
  services::Progress().Update(prozent_, "");
}

void StlProgrammUmfeld::FortschrittBeenden() { services::Progress().End(); }

void StlProgrammUmfeld::VieleZeilen(bool beginnt) {
  // Calling an empty std::function would throw, and the hook is unset in the environments built
  // below.
  if (BeiVielenZeilen) BeiVielenZeilen(beginnt);
}

void ParseGesamtesProgramm(int station, StlTextModell& modell) {
  if (!StationGueltig(station)) return;
  StlProgrammUmfeld umfeld;
  StlCompiler compiler(modell, SpsSpeicherTabelle[station], station, umfeld);
  compiler.ParseGesamtesProgramm();
}

bool GeneriereProgrammcode(int station, StlTextModell& modell) {
  if (!StationGueltig(station)) return false;
  StlProgrammUmfeld umfeld;
  StlCompiler compiler(modell, SpsSpeicherTabelle[station], station, umfeld);
  return compiler.GeneriereProgrammcode();
}

void LeereAlleBausteintabellen() {
  // Resetting the count is enough: the entries stay in memory, but the block table code reads no
  // further than the count.
  for (auto& speicher : SpsSpeicherTabelle) speicher.Laufzeit.Bausteinanzahl = 0;
}

namespace {
// The part of [adresse, adresse + anzahl) that lies inside an area of `groesse` bytes.
bool imBereich(int adresse, int anzahl, int groesse, int& von, int& bis) {
  if (anzahl <= 0) return false;
  von = std::max(adresse, 0);
  // The sum is formed in 64 bits because an address near the int limit plus the count would
  // overflow.
  bis = static_cast<int>(std::min<int64_t>(int64_t{adresse} + anzahl, groesse));
  return von < bis;
}
}  // namespace

int SchreibePeripherieEingaenge(int station, int adresse, const uint8_t* bytes, int anzahl) {
  int von = 0, bis = 0;
  if (!StationGueltig(station) || !bytes || !imBereich(adresse, anzahl, SpsGroessePE, von, bis)) return 0;
  // The source is shifted by the bytes cut off in front. With adresse -2 and anzahl 5, bytes[2] to
  // bytes[4] go to PE[0] to PE[2] and the result is 3.
  std::copy(bytes + (von - adresse), bytes + (bis - adresse), SpsSpeicherTabelle[station].Daten.PE + von);
  return bis - von;
}

int LiesPeripherieAusgaenge(int station, int adresse, uint8_t* bytes, int anzahl) {
  if (!bytes || anzahl <= 0) return 0;
  // Clearing first means that bytes outside the area, and the whole buffer for an invalid station,
  // read as 0.
  std::fill(bytes, bytes + anzahl, uint8_t{0});
  int von = 0, bis = 0;
  if (!StationGueltig(station) || !imBereich(adresse, anzahl, SpsGroessePA, von, bis)) return 0;
  std::copy(SpsSpeicherTabelle[station].Daten.PA + von, SpsSpeicherTabelle[station].Daten.PA + bis,
            bytes + (von - adresse));
  return bis - von;
}
