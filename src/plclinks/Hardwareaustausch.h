#pragma once
// The hardware I/O exchange: once per tick while an I/O monitor bar is
// visible, every station exchanges its image with its device by interface
// type and mode: EZ-USB boards and modules through the USB layer, the
// CompuLAB box and the Bosch module through their own layers (not present on
// this system, so their stations show Offline); stations without a device
// and every device station in "Soft-SPS mit Simulation" run the inter-station
// wiring pass.

#include <cstdint>

#include "model/Kapazitaeten.h"

class EzUsbBus;
struct Stationsdaten;

inline constexpr const char* KeinGeraetText = "no device available";
inline constexpr const char* MeldungModulSchreiben = "Schreibfehler beim Interface Nr. %d (Quendralmodul)";
inline constexpr const char* MeldungModulLesen = "Lesefehler beim Interface Nr. %d (Quendralmodul)";
inline constexpr const char* MeldungEZUSBSchreiben = "Schreibfehler beim Interface Nr. %d (EZUSB)";
inline constexpr const char* MeldungEZUSBLesen = "Lesefehler beim Interface Nr. %d (EZUSB)";
inline constexpr const char* MeldungCompuLAB = "Schreib-/Lese- Fehler beim CompuLAB !";
inline constexpr const char* MeldungBosch =
    "Schreib-/Lese- Fehler beim Interface Nr. %d \n(Bosch Best.: 1 827 003 621)";

inline constexpr int ModulblockGroesse = 22;
inline constexpr std::uint16_t EzUsbDownloadAdresse = 0x0200;
inline constexpr std::uint16_t EzUsbAustauschAdresse = 0x0218;
inline constexpr std::uint16_t EzUsbSuchAdresse = 0x0230;
inline constexpr int EzUsbSuchantwort = 16;

// The CompuLAB box: one request of 4 bytes, a reply of 8; false when the
// device could not be opened or the call failed.
class CompuLabGeraet {
 public:
  virtual ~CompuLabGeraet() = default;
  virtual bool Tausche(const std::uint8_t anfrage[4], std::uint8_t antwort[8]) = 0;
};

// The Bosch module's server by its dispatch members.
class BoschModul {
 public:
  virtual ~BoschModul() = default;
  // Creates and starts the server; false when it is not there.
  virtual bool Erzeuge() = 0;
  virtual std::int32_t LeseEigenschaft(int nummer) = 0;
  virtual bool SetzeEigenschaft(int nummer, std::int32_t wert) = 0;
  virtual bool Rufe(int nummer) = 0;
  virtual bool LeseIndiziert(int nummer, std::int16_t index, std::int32_t& wert) = 0;
  virtual bool SetzeIndiziert(int nummer, std::int16_t index, std::int32_t wert) = 0;
};

// What the exchange asks of the I/O monitor bars (installed by the windows;
// by default no bar exists).
class IOMonitorbalken {
 public:
  virtual ~IOMonitorbalken() = default;
  virtual bool Sichtbar(int station) { return false; }
  virtual void SchreibeStationsdaten(int station) {}
  virtual void LeseStationsdaten(int station) {}
  virtual void AktualisiereAnzeige(int station) {}
  virtual void ErzeugeTooltips(int station) {}
};

namespace hardware {
// Install (nullptr: the system's: libusb, no CompuLAB, no Bosch server, no bars).
void SetzeBus(EzUsbBus* bus);
void SetzeCompuLab(CompuLabGeraet* g);
void SetzeBosch(BoschModul* m);
void SetzeBalken(IOMonitorbalken* b);
IOMonitorbalken& Balken();
void Zuruecksetzen();
}  // namespace hardware

// 12 bits over 0 ... 10 V: 10 V gives 4095; negative and NaN give 0.
std::uint16_t WandleAnalogAus(double volt);
double WandleAnalogEin(std::uint16_t wort);

// The 22-byte block of an EZ-USB module for the station's type and mode.
void FuelleModulblock(const Stationsdaten& s, std::uint8_t block[ModulblockGroesse]);

void SucheEZUSBGeraete();
void OrdneInterfacesZu(bool tooltips);
// One pass over all stations by their interface type.
void TauscheInterfaces();
// The tick: every visible bar writes back, one exchange, every visible bar re-reads.
void AktualisiereInterfaces();
