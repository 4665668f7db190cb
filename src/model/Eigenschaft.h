#pragma once
// One property of a body or component: what makes it move, act, sense, or
// create and remove workpieces. Text fields hold Windows-1252 bytes, always
// zero-terminated within their size.

#include <cstdint>

#include "model/Kapazitaeten.h"

inline constexpr int BezeichnungLaenge = 65;  // 64 characters + terminator
inline constexpr int KommentarLaenge = 65;
inline constexpr int BMKLaenge = 17;  // 16 characters + terminator

// EigenschaftsKategorie
enum EigenschaftsKategorie : std::int16_t {
  KategorieTranslation = 0,
  KategorieRotation = 1,
  KategorieAktor = 2,
  KategorieSensor = 3,
  KategorieQuelleSenke = 4,
  KategorieSonstige = 5,
};

// Ausloesung (categories 0..2) values that come from the PLC.
inline constexpr std::int16_t AusloesungAusgangSPS = 1;
inline constexpr std::int16_t AusloesungInvertierterAusgangSPS = 2;
inline constexpr std::int16_t AusloesungAnalogerAusgangSPS = 12;
// Signalausgabe (category 3) values that go to the PLC.
inline constexpr std::int16_t SignalausgabeEingangSPS = 1;
inline constexpr std::int16_t SignalausgabeInvertierterEingangSPS = 2;
inline constexpr std::int16_t SignalausgabeAnalogerEingangSPS = 3;

// Kinds of category 4 (the position in the kind list plus one).
inline constexpr std::int16_t ArtQuelle = 1;
inline constexpr std::int16_t ArtSenke = 2;
// Actuator kinds other code tests by value.
inline constexpr std::int16_t ArtFuehrenPlusX0 = 0x0010;
inline constexpr std::int16_t ArtFuehrenMinusX0 = 0x0020;
inline constexpr std::int16_t ArtRFIDMedium = 0x1000;

// A new record is a fresh slot of a property block: zero except the two
// run-time references, and no signal key yet.
struct Eigenschaft {
  Signalkennung Kennung = KeineKennung;
  char Bezeichnung[BezeichnungLaenge] = {};
  char Kommentar[KommentarLaenge] = {};
  char BMK[BMKLaenge] = {};
  std::int16_t Kategorie = 0;  // EigenschaftsKategorie
  std::int16_t Art = 0;        // EigenschaftsArt: one bit of the category's kinds
  // Trigger for categories 0..2, sensor output for category 3: one field.
  union {
    std::int16_t Ausloesung = 0;
    std::int16_t Signalausgabe;
  };
  std::int16_t Rueckstellung = 0;  // reset mode, or the sensor's range index
  float NegGrenze = 0.0f;
  float PosGrenze = 0.0f;
  float Geschwindigkeit = 0.0f;
  float Schritt = 0.0f;
  // Axes: 1 when the negative limit is set. Sources and sinks: the partner
  // (Stationselementverweis), -1 = not linked.
  std::int32_t NegGrenzeGesetzt = -1;
  // Axes: 1 when the positive limit is set. Sources and sinks: the current part.
  std::int32_t PosGrenzeGesetzt = 0;
  std::int32_t Laufverweis = -1;  // run-time reference of the simulation step
  std::int32_t Takten = 0;        // 1 = indexing on, -1 = off
  std::int32_t Laufzustand = 0;   // run-time latch at a limit
  std::int32_t Taktzahl = 0;      // run-time step count, 1 after load and reset
};

// True for a property that gets an entry in its station's signal list.
inline bool IstSPSSignal(const Eigenschaft& e) {
  if (e.Kategorie >= KategorieTranslation && e.Kategorie <= KategorieAktor)
    return e.Ausloesung == AusloesungAusgangSPS || e.Ausloesung == AusloesungInvertierterAusgangSPS ||
           e.Ausloesung == AusloesungAnalogerAusgangSPS;
  if (e.Kategorie == KategorieSensor)
    return e.Signalausgabe == SignalausgabeEingangSPS || e.Signalausgabe == SignalausgabeInvertierterEingangSPS ||
           e.Signalausgabe == SignalausgabeAnalogerEingangSPS;
  return false;
}

// Partner of a source or sink (same field as NegGrenzeGesetzt).
inline Stationselementverweis& Partnerverweis(Eigenschaft& e) { return e.NegGrenzeGesetzt; }
inline Stationselementverweis Partnerverweis(const Eigenschaft& e) { return e.NegGrenzeGesetzt; }
