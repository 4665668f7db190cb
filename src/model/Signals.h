#pragma once
// Signal keys, the per-station signal list and the one global wiring list.
//
// A key (Signalkennung) packs kind << 20 | station << 12 | index:
//   kind 2  an entry of the station's signal list (index = its position):
//           PLC-facing property signals first, then the robots' I/O bits;
//   kind 4  a station PLC point: digital input bits, digital output bits,
//           analog inputs, analog outputs, AS-i input bits, AS-i output bits;
//   kind 1  a provisional key a new property holds during a list rebuild.
// Keys change whenever the list is rebuilt; nothing may keep one across it.

#include <cstdint>

#include "model/Kapazitaeten.h"

inline constexpr int SignalartEigenschaftVorlaeufig = 1;
inline constexpr int SignalartListe = 2;
inline constexpr int SignalartStationsIO = 4;

inline constexpr Signalkennung BildeKennung(int art, int station, int index) {
  return static_cast<Signalkennung>((static_cast<std::uint32_t>(art & 15) << 20) |
                                    (static_cast<std::uint32_t>(station & 255) << 12) |
                                    static_cast<std::uint32_t>(index & 4095));
}
inline constexpr int KennungArt(Signalkennung k) { return (k >> 20) & 15; }
inline constexpr int KennungStation(Signalkennung k) { return (k >> 12) & 255; }
inline constexpr int KennungIndex(Signalkennung k) { return k & 4095; }
// Largest key a property may hold (24 bits).
inline constexpr Signalkennung MaxKennung = (1 << 24) - 1;

inline constexpr int SignalsymbolLaenge = 17;
inline constexpr int SignaltextLaenge = 65;

// One entry of a station's signal list; texts in Windows-1252 bytes.
struct Signaleintrag {
  Signalkennung Kennung = KeineKennung;
  char Symbol[SignalsymbolLaenge] = {};  // equipment code ("BMK")
  char Bezeichnung[SignaltextLaenge] = {};
  char Kommentar[SignaltextLaenge] = {};
  std::int32_t Richtung = 0;  // 1 = an input of whatever carries it, 0 = an output
  std::int32_t Digital = 0;   // 1 = one bit, 0 = analog value
};

// One wire between two keys.
struct Verbindung {
  Signalkennung KennungA = KeineKennung;
  Signalkennung KennungB = KeineKennung;
  std::int32_t Typ = 0;     // 1 = has an AS-i end, 0 = digital or analog
  std::int32_t MarkeA = 0;  // end renumbered during the current rebuild
  std::int32_t MarkeB = 0;
  std::int32_t Wert = 0;  // last value carried where no process image does
};
inline constexpr std::int32_t VerbindungstypNormal = 0;
inline constexpr std::int32_t VerbindungstypASi = 1;

// ---- signal list ----------------------------------------------------------------
// Rebuilds the station's signal list and renumbers every holder of a key
// (list, properties, wire ends, robot key tables). Order flag 0 sorts by
// symbol, anything else orders by direction and wired partner. Returns the
// number of entries; stops at MaxSignale with a message to the user.
int ErzeugeSignalliste(int station, int ordnung);
void SortiereSignalliste(int station);
void OrdneSignallisteNachRichtung(int station);
void TauscheSignale(int station, Signalkennung a, Signalkennung b);
void TauscheEigenschaftsSignale(int station, Signalkennung a, Signalkennung b);
void TauscheVerbindungsEnden(Signalkennung a, Signalkennung b);
void NummeriereVerbindungUm(Signalkennung alt, Signalkennung neu);

// ---- wire lookups -----------------------------------------------------------------
// The other end of the first wire holding the key, -1 if none.
Signalkennung ErmittlePartner(Signalkennung k);
std::int32_t LeseVerbindungswert(Signalkennung k, int& gefunden);
void SetzeVerbindungswert(Signalkennung k, std::int32_t wert, int& gefunden);
// Index of the first wire holding the key at either end, -1 if none.
int SucheVerbindung(Signalkennung k);
// While one lives, SucheVerbindung (and every lookup through it) answers
// from an index of the wiring, brought up to date when the first is made
// (and by Erneuere) if the wires differ from those it was built from; a
// wire changed through the functions here sends it back to the walk over
// the wires until then. For the simulation step, which reads the wiring
// many times a frame and changes it seldom.
class Verdrahtungsschritt {
 public:
  Verdrahtungsschritt();
  ~Verdrahtungsschritt();
  Verdrahtungsschritt(const Verdrahtungsschritt&) = delete;
  Verdrahtungsschritt& operator=(const Verdrahtungsschritt&) = delete;
  void Erneuere();
};
// Value of the analog PLC output wired to the key, 0.0 when there is none.
float LeseAnalogAusgang(Signalkennung k);

// Appends a wire; refuses (with a German message, result false) once the
// list holds MaxVerbindungen wires.
bool FuegeVerbindungHinzu(const Verbindung& v);
// Removes wire i and moves the later ones down by one.
void EntferneVerbindung(int i);

// Station I/O layout of a key of kind 4.
struct StationsIOAufteilung {
  int DigitalEin = 0;  // first index of each block
  int DigitalAus = 0;
  int AnalogEin = 0;
  int AnalogAus = 0;
  int ASiEin = 0;
  int ASiAus = 0;
  int Ende = 0;  // one past the last index
};
StationsIOAufteilung ErmittleIOAufteilung(int station);

// Message texts shown at the capacities.
extern const char* const MeldungSignallisteVoll;
extern const char* const MeldungVerbindungslisteVoll;
