#pragma once
// The model side of "Station parametrieren ...": a working copy of every
// interface type's addresses, presets and mode, so switching types in the
// dialog loses nothing; only Uebernehme writes the station.

#include <cstdint>
#include <string>

#include "model/Kapazitaeten.h"

inline constexpr const char* MeldungAdresseVergeben = "Adresse bereits vergeben !";
inline constexpr const char* StationsparameterTitel = "Simulation Korvanta 2.0";

struct Typsatz {
  std::int32_t VorbelDE[MaxDigitalBytes] = {};
  std::int32_t AdrDE[MaxDigitalBytes] = {};
  std::int32_t VorbelDA[MaxDigitalBytes] = {};
  std::int32_t AdrDA[MaxDigitalBytes] = {};
  double VorbelAE[MaxAnalogKanaele] = {};
  std::int32_t AdrAE[MaxAnalogKanaele] = {};
  double VorbelAA[MaxAnalogKanaele] = {};
  std::int32_t AdrAA[MaxAnalogKanaele] = {};
  std::int32_t Modus = 0;
};

enum class Ioart { DE, DA, AE, AA };

struct Stationsparameter {
  int Station = 0;
  Typsatz Satz[MaxInterfacetypen];
  bool ASiEin = false;
  std::int32_t ASiAdresse = 0;
  std::int32_t ASiKnoten = 0;

  // Builds the working copy from the station record and the interface table.
  void Lade(int station);
  // The entry's address in type t's copy; writes it unless another entry of
  // that kind below the station's saved count has it (false then).
  bool SetzeAdresse(int typ, Ioart art, int eintrag, std::int32_t adresse);
  std::int32_t& Adresse(int typ, Ioart art, int eintrag);
  // A digital preset read as hex ("0x..") or decimal, 0 outside 0..255.
  void SetzeDigitalVorbelegung(int typ, Ioart art, int eintrag, const std::string& text);
  // False (nothing stored) outside the type's analog range.
  bool SetzeAnalogVorbelegung(int typ, Ioart art, int eintrag, double wert);
  // Writes name, interface, link, mode, presets, addresses and AS-i of type t
  // into the station, with the wiring question on an interface change.
  void Uebernehme(int typ, const std::string& name, const std::string& link);
};

// "S%d: " / "I %d: " for the station number.
std::string Namenspraefix(int station);
std::string Interfacepraefix(int station);
// A text with as many leading characters dropped as the prefix has.
std::string OhnePraefix(const std::string& text, const std::string& praefix);
// The other station already named so (or using that link), -1 when none;
// "PLCSim ©", "SoftSPS" and "Default" may be shared.
int StationMitGleichemNamen(int station, const std::string& name);
int StationMitGleicherSchnittstelle(int station, const std::string& link);
// The row of the interface table with that name, -1 when none.
int InterfaceMitNamen(const std::string& name);
// Nodes held to 0..16, the AS-i address to 0..768.
std::int32_t BegrenzeASiKnoten(std::int32_t n);
std::int32_t BegrenzeASiAdresse(std::int32_t n);
