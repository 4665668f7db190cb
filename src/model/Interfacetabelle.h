#pragma once
// The table of I/O interface types, kept column by column as the
// application state record holds it; the row index is the Interfacetyp.
// Texts are UTF-8.

#include <cstdint>
#include <string>

#include "model/Kapazitaeten.h"

// Stationsmodus
inline constexpr std::int32_t ModusHardSPSMitStation = 0;
inline constexpr std::int32_t ModusHardSPSMitSimulation = 1;
inline constexpr std::int32_t ModusSoftSPSMitStation = 2;
inline constexpr std::int32_t ModusSoftSPSMitSimulation = 3;
inline constexpr std::int32_t ModusNichtVerbunden = 4;

struct InterfacetabelleSatz {
  std::int32_t Typ[MaxInterfacetypen] = {};
  std::int32_t Verfuegbar[MaxInterfacetypen] = {};
  std::string Name[MaxInterfacetypen];
  std::string IOText[MaxInterfacetypen];
  std::int32_t DigitalEin[MaxInterfacetypen] = {};  // input bytes
  std::int32_t DigitalAus[MaxInterfacetypen] = {};  // output bytes
  std::int32_t AnalogEin[MaxInterfacetypen] = {};
  std::int32_t AnalogAus[MaxInterfacetypen] = {};
  std::int32_t Standardmodus[MaxInterfacetypen] = {};
  std::uint8_t ErlaubteModi[MaxInterfacetypen] = {};  // bit m allows mode m
  double AnalogMax[MaxInterfacetypen] = {};
  double AnalogMin[MaxInterfacetypen] = {};
};

// Fills the 13 rows; returns their number.
int FuelleInterfacetabelle(InterfacetabelleSatz& tabelle);
// Text of a Stationsmodus 0..4, empty for other values.
const char* Stationsmodustext(std::int32_t modus);
// True when the interface type allows the mode.
bool ModusErlaubt(const InterfacetabelleSatz& tabelle, int typ, std::int32_t modus);
