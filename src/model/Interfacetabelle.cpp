/*
 * Supplies the fixed properties of the interface types and answers questions about station modes.
 * FuelleInterfacetabelle copies the constant rows into a table of parallel arrays, and
 * ModusErlaubt reads the mode masks from such a table, so filling comes first.
 */
#include "model/Interfacetabelle.h"

namespace {

struct Zeile {
  const char* name;
  const char* ioText;
  // Digital channels are counted in groups of eight, analog ones singly: 32DI / 32DO / 4AI / 2AO
  // is stored as 4, 4, 4, 2.
  int de, da, ae, aa, modus;
  // One bit per mode number: 12 allows modes 2 and 3, 14 allows 1 to 3, and 0 allows none.
  std::uint8_t erlaubt;
  double max, min;
};

// Indexed by the stored type number; not in name order.
constexpr Zeile Zeilen[AnzahlInterfacetypen] = {
    {"kein Interface", "keine Ein-/Ausgänge", 0, 0, 0, 0, 4, 0, 0.0, 0.0},
    {"Tirrabel V2.0", "32DI / 32DO / 4AI / 2AO", 4, 4, 4, 2, 3, 8, 10.0, 0.0},
    {"EZUSB V1.0", "8DI / 8DO", 1, 1, 0, 0, 2, 4, 0.0, 0.0},
    {"CompuLAB V1.0", "8DI / 8DO / 2AI", 1, 1, 2, 0, 3, 12, 5.0, 0.0},
    {"Yarvemot V1.0", "8DI / 8DO", 1, 1, 0, 0, 3, 12, 0.0, 0.0},
    {"Fennowar V1.0", "16DI / 16DO", 2, 2, 0, 0, 3, 14, 0.0, 0.0},
    {"Fennowar V3.0", "48DI / 48DO", 6, 6, 0, 0, 3, 8, 0.0, 0.0},
    {"Bosch Best.-Nr.: 1 827 003 621", "8DI / 8DO", 1, 1, 0, 0, 3, 12, 0.0, 0.0},
    {"Tirrabel V3.0", "48DI / 48DO / 4AI / 2AO", 6, 6, 4, 2, 3, 8, 10.0, 0.0},
    {"Tirrabel V1.0", "16DI / 16DO / 4AE / 2AA", 2, 2, 4, 2, 3, 14, 10.0, 0.0},
    {"Fennowar V2.0", "32DI / 32DO", 4, 4, 0, 0, 3, 8, 0.0, 0.0},
    {"Fennowar V4.0", "96DI / 96DO", 12, 12, 0, 0, 3, 8, 0.0, 0.0},
    {"Tirrabel V4.0", "96DI / 96DO / 8AI / 4AO", 12, 12, 8, 4, 3, 8, 10.0, 0.0},
};

}  // namespace

int FuelleInterfacetabelle(InterfacetabelleSatz& t) {
  for (int i = 0; i < AnzahlInterfacetypen; ++i) {
    const Zeile& z = Zeilen[i];
    // The type number equals the row's position, so reordering the rows would change what stored
    // type numbers mean.
    t.Typ[i] = i;
    t.Verfuegbar[i] = 1;
    t.Name[i] = z.name;
    t.IOText[i] = z.ioText;
    t.DigitalEin[i] = z.de;
    t.DigitalAus[i] = z.da;
    t.AnalogEin[i] = z.ae;
    t.AnalogAus[i] = z.aa;
    t.Standardmodus[i] = z.modus;
    t.ErlaubteModi[i] = z.erlaubt;
    t.AnalogMax[i] = z.max;
    t.AnalogMin[i] = z.min;
  }
  return AnzahlInterfacetypen;
}

const char* Stationsmodustext(std::int32_t modus) {
  switch (modus) {
    case ModusHardSPSMitStation:
      return "Hard-SPS mit Station";
    case ModusHardSPSMitSimulation:
      return "Hard-SPS mit Simulation";
    case ModusSoftSPSMitStation:
      return "Soft-SPS mit Station";
    case ModusSoftSPSMitSimulation:
      return "Soft-SPS mit Simulation";
    case ModusNichtVerbunden:
      return "nicht verbunden";
    default:
      // An unknown mode yields an empty text and not a null pointer, so the result can be used as
      // a string directly.
      return "";
  }
}

bool ModusErlaubt(const InterfacetabelleSatz& t, int typ, std::int32_t modus) {
  // The mask has eight bits, hence modes 0 to 7; the check also keeps the shift below from getting
  // a negative count.
  if (typ < 0 || typ >= MaxInterfacetypen || modus < 0 || modus > 7) return false;
  // For mask 12, mode 2 tests 12 & 4 and is allowed, while mode 1 tests 12 & 2 and is refused.
  return (t.ErlaubteModi[typ] & (1u << modus)) != 0;
}
