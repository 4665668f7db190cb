/*
 * Exchanges the stations' process images with locally attached interfaces: EZ-USB boards and
 * modules, CompuLAB and the Bosch module. AktualisiereInterfaces drives a pass: visible monitor
 * bars first, then TauscheInterfaces, which picks an exchange by interface type, then the bars
 * again. The station mode decides which images go out and which are filled from the reply.
 * GeraetFehlt carries the online state from pass to pass, so that a loss is reported once and, for
 * EZ-USB, a search is started while the device is missing. Devices and bars are reached through
 * replaceable pointers that are not owned here.
 */
#include "plclinks/Hardwareaustausch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/Globals.h"
#include "platform/services/Services.h"
#include "platform/usb/EzUsbPort.h"
#include "plclinks/Interfacetypen.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Stationsverdrahtung.h"

namespace {

// Used while no CompuLAB object is set. It answers every exchange with failure, so TauscheCompuLAB
// needs no null test.
class KeinCompuLab : public CompuLabGeraet {
 public:
  bool Tausche(const std::uint8_t*, std::uint8_t*) override { return false; }
};

// Used while no Bosch object is set. Erzeuge fails, so TauscheBoschModul marks the station's
// device as missing and returns.
class KeinBosch : public BoschModul {
 public:
  bool Erzeuge() override { return false; }
  std::int32_t LeseEigenschaft(int) override { return 0; }
  bool SetzeEigenschaft(int, std::int32_t) override { return false; }
  bool Rufe(int) override { return false; }
  bool LeseIndiziert(int, std::int16_t, std::int32_t& w) override {
    w = 0;
    return false;
  }
  bool SetzeIndiziert(int, std::int16_t, std::int32_t) override { return false; }
};

// None of these pointers is owned: whoever sets an object must keep it alive until it is replaced
// or Zuruecksetzen is called. Null selects the fallback.
EzUsbBus* bus = nullptr;
CompuLabGeraet* compulab = nullptr;
BoschModul* bosch = nullptr;
IOMonitorbalken* balken = nullptr;
// Shared by all stations, because there is one Bosch object however many stations use it.
bool boschErzeugt = false;

EzUsbBus& Bus() {
  if (bus != nullptr) return *bus;
  // Built on the first call without a set bus, then kept for the rest of the program.
  static std::unique_ptr<EzUsbBus> system = ErzeugeLibusbBus(EzUsbStandardkennungen());
  return *system;
}
CompuLabGeraet& CompuLab() {
  static KeinCompuLab keiner;
  return compulab != nullptr ? *compulab : keiner;
}
BoschModul& Bosch() {
  static KeinBosch keiner;
  return bosch != nullptr ? *bosch : keiner;
}

int Stationszahl() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }

void SetzePfad(Stationsdaten& s, const std::string& pfad) {
  // Clearing the whole field and copying at most one byte less than its size keeps the path
  // terminated, even when it is cut short.
  std::memset(s.Geraetepfad, 0, sizeof s.Geraetepfad);
  std::strncpy(s.Geraetepfad, pfad.c_str(), sizeof s.Geraetepfad - 1);
}
bool PfadHatEzusb(const Stationsdaten& s) { return std::strstr(s.Geraetepfad, "Ezusb-") != nullptr; }

void Melde(const char* format, int station) {
  char text[160];
  std::snprintf(text, sizeof text, format, station + 1);
  ShowMessageBox(text, Linkmeldungstitel, MB::Ok);
}

// Low byte first, the reverse of the PLC words: 0x3F0F is stored as 0x0F, 0x3F.
void SetzeWort(std::uint8_t* b, std::uint16_t w) {
  b[0] = static_cast<std::uint8_t>(w);
  b[1] = static_cast<std::uint8_t>(w >> 8);
}
std::uint16_t Wort(const std::uint8_t* b) { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }
std::uint32_t BigEndian(const std::uint8_t* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// Goes offline once: the path goes, the tool tips are rebuilt, a message in
// the modes that show one.
void WirdOffline(int station, const char* meldung, bool melden) {
  Stationsdaten& s = Stationstabelle[station];
  // A failed write followed by a failed read calls this twice in one pass; the second call ends
  // here, so one message appears.
  if (s.GeraetFehlt != 0) return;
  SetzePfad(s, KeinGeraetText);
  hardware::Balken().ErzeugeTooltips(station);
  // Set before the message, so that a further call made while the box is open returns at the top.
  s.GeraetFehlt = 1;
  if (melden) Melde(meldung, station);
}

// A type-9 module's analog words: inputs 0-3 from byte 6, outputs 0-1 from byte 14.
void LiesAnalogeingaenge(Stationsdaten& s, const std::uint8_t* r) {
  for (int k = 0; k < 4; ++k) s.WertAE[k] = WandleAnalogEin(Wort(r + 6 + 2 * k));
}
void LiesAnalogausgaenge(Stationsdaten& s, const std::uint8_t* r) {
  for (int k = 0; k < 2; ++k) s.WertAA[k] = WandleAnalogEin(Wort(r + 14 + 2 * k));
}

// Stores a module's reply according to station mode and type. After a failed read the reply is all
// zeros, so the images taken from it go to zero as well.
void SpeichereModulantwort(Stationsdaten& s, const std::uint8_t* r) {
  const int typ = s.Interfacetyp;
  switch (s.Stationsmodus) {
    case ModusHardSPSMitStation:
      if (typ == 9 || typ == 5) {
        // PLC and station are both real here, so the module only listens: bytes 0 and 2 are the
        // inputs, bytes 1 and 3 the outputs.
        s.BildDE[0] = r[0];
        s.BildDE[1] = r[2];
        s.BildDA[0] = r[1];
        s.BildDA[1] = r[3];
      }
      if (typ == 9) {
        LiesAnalogeingaenge(s, r);
        LiesAnalogausgaenge(s, r);
      }
      break;
    case ModusHardSPSMitSimulation:
      if (typ == 9 || typ == 5) {
        // The simulation drives bytes 1 and 3 in FuelleModulblock, so the PLC's outputs come back
        // in bytes 0 and 2.
        s.BildDA[0] = r[0];
        s.BildDA[1] = r[2];
      } else if (typ == 4) {
        s.BildDA[0] = r[0];
      }
      if (typ == 9) LiesAnalogausgaenge(s, r);
      break;
    case ModusSoftSPSMitStation:
      if (typ == 9 || typ == 5) {
        // The mirror case: the outputs went out in bytes 0 and 2, and the station's inputs return
        // in bytes 1 and 3.
        s.BildDE[0] = r[1];
        s.BildDE[1] = r[3];
      } else if (typ == 4) {
        s.BildDE[0] = r[0];
      } else if (typ == 2) {
        s.BildDE[0] = r[1];
      }
      if (typ == 9) LiesAnalogeingaenge(s, r);
      break;
    case ModusSoftSPSMitSimulation:
      // Both sides are simulated, so the reply is not used and the images are joined by the wiring
      // in software.
      UebertrageStationsverdrahtung();
      break;
    default:
      break;
  }
}

// Writes the module block, reads the reply and keeps the online state. Each transfer opens the
// device by the number in the station's path and closes it again when the port leaves its scope.
void TauscheEZUSB(int station) {
  Stationsdaten& s = Stationstabelle[station];
  std::uint8_t block[ModulblockGroesse];
  FuelleModulblock(s, block);
  // While the device is missing, every pass searches again and may give the station a new path.
  // Tool tips are left out here and rebuilt below once the device is back.
  if (s.GeraetFehlt != 0) {
    SucheEZUSBGeraete();
    OrdneInterfacesZu(false);
  }
  const bool platine = s.Interfacetyp == 2;
  const bool melden = s.Stationsmodus == ModusHardSPSMitStation || s.Stationsmodus == ModusHardSPSMitSimulation;
  const int nummer = EzUsbNummer(s.Geraetepfad);
  bool geschrieben = false;
  if (nummer >= 0)
    if (std::unique_ptr<EzUsbPort> p = Bus().Oeffne(nummer))
      geschrieben = p->Lade(EzUsbDownloadAdresse, block, sizeof block);
  if (!geschrieben) WirdOffline(station, platine ? MeldungEZUSBSchreiben : MeldungModulSchreiben, melden);

  std::uint8_t antwort[ModulblockGroesse] = {};
  bool gelesen = false;
  // Taken from the path again, because WirdOffline may have replaced it after a failed write.
  const int nummerLesen = EzUsbNummer(s.Geraetepfad);
  if (nummerLesen >= 0)
    if (std::unique_ptr<EzUsbPort> p = Bus().Oeffne(nummerLesen)) {
      // A reply shorter than its block is a failed read.
      gelesen = p->LeseVendor(EzUsbAustauschAdresse, antwort, sizeof antwort) == ModulblockGroesse;
      // A short reply may have filled part of the block; clearing it keeps half a reply out of the
      // images.
      if (!gelesen) std::memset(antwort, 0, sizeof antwort);
    }
  if (!gelesen) WirdOffline(station, platine ? MeldungEZUSBLesen : MeldungModulLesen, melden);
  // The station counts as online again only after a write and a read have both succeeded in the
  // same pass.
  if (geschrieben && gelesen && s.GeraetFehlt != 0) {
    s.GeraetFehlt = 0;
    hardware::Balken().ErzeugeTooltips(station);
  }
  SpeichereModulantwort(s, antwort);
}

// Sends one output byte and receives one input byte and two analog channels. On failure the reply
// is cleared, so the images read from it fall to zero.
void TauscheCompuLAB(int station) {
  Stationsdaten& s = Stationstabelle[station];
  std::uint8_t anfrage[4] = {6, 0, 0, 0};
  if (s.Stationsmodus == ModusHardSPSMitSimulation) anfrage[1] = s.BildDE[0];
  if (s.Stationsmodus == ModusSoftSPSMitStation) anfrage[1] = s.BildDA[0];
  std::uint8_t r[8] = {};
  if (CompuLab().Tausche(anfrage, r)) {
    s.GeraetFehlt = 0;
  } else {
    std::memset(r, 0, sizeof r);
    // The message belongs to the change from present to missing; later failures stay silent until
    // an exchange succeeds.
    if (s.GeraetFehlt == 0) {
      s.GeraetFehlt = 1;
      if (s.Stationsmodus == ModusHardSPSMitSimulation || s.Stationsmodus == ModusSoftSPSMitStation)
        ShowMessageBox(MeldungCompuLAB, Linkmeldungstitel, MB::Ok);
    }
  }
  switch (s.Stationsmodus) {
    case ModusHardSPSMitSimulation:
      s.BildDA[0] = r[1];
      break;
    case ModusSoftSPSMitStation:
      s.BildDE[0] = r[1];
      // Ten bits a channel: the high eight and two low bits.
      s.WertAE[0] = ((r[4] & 0x03) + r[2] * 4) / 1023.0 * 5.0;
      s.WertAE[1] = (((r[4] >> 4) & 0x03) + r[3] * 4) / 1023.0 * 5.0;
      break;
    case ModusSoftSPSMitSimulation:
      UebertrageStationsverdrahtung();
      break;
    default:
      break;
  }
}

// Creates the module object on first need, follows its connection through property 1, where 0 is
// treated as not connected, and then exchanges one byte each way.
void TauscheBoschModul(int station) {
  Stationsdaten& s = Stationstabelle[station];
  BoschModul& m = Bosch();
  bool initialisieren = false;
  if (!boschErzeugt) {
    if (!m.Erzeuge()) {
      s.GeraetFehlt = 1;
      return;
    }
    boschErzeugt = true;
    if (m.LeseEigenschaft(1) == 0) {
      s.GeraetFehlt = 1;
      return;
    }
    initialisieren = true;
  } else {
    // Reports only the change to missing. A device that was already missing passes on to the
    // silent return further down.
    if (m.LeseEigenschaft(1) == 0 && s.GeraetFehlt == 0) {
      s.GeraetFehlt = 1;
      Melde(MeldungBosch, station);
      return;
    }
    if (m.LeseEigenschaft(1) != 0 && s.GeraetFehlt != 0) {
      s.GeraetFehlt = 0;
      initialisieren = true;
    }
  }
  // The settings are written after creation and again whenever a missing device returns.
  if (initialisieren) {
    m.SetzeEigenschaft(3, 1);
    m.SetzeEigenschaft(6, 1);
    m.SetzeEigenschaft(5, 0);
  }
  if (m.LeseEigenschaft(1) == 0) return;
  std::int32_t aus = 0;
  if (s.Stationsmodus == ModusHardSPSMitSimulation) aus = s.BildDE[0];
  if (s.Stationsmodus == ModusSoftSPSMitStation) aus = s.BildDA[0];
  std::int32_t wert = 0;
  m.Rufe(15);
  if (!m.LeseIndiziert(17, 1, wert)) wert = 0;
  // Both directions are inverted: an output image of 0x05 is written as 0xFA, and a value of 0xFE
  // read back becomes 0x01. The inputs are fetched before the new outputs are written.
  m.SetzeIndiziert(14, 2, (~aus) & 0xFF);
  const std::uint8_t ein = static_cast<std::uint8_t>(~wert & 0xFF);
  if (s.Stationsmodus == ModusHardSPSMitSimulation) s.BildDA[0] = ein;
  if (s.Stationsmodus == ModusSoftSPSMitStation) s.BildDE[0] = ein;
  if (s.Stationsmodus == ModusSoftSPSMitSimulation) UebertrageStationsverdrahtung();
}

}  // namespace

namespace hardware {
void SetzeBus(EzUsbBus* b) { bus = b; }
void SetzeCompuLab(CompuLabGeraet* g) { compulab = g; }
void SetzeBosch(BoschModul* m) {
  bosch = m;
  // A new object has to go through Erzeuge and its settings again.
  boschErzeugt = false;
}
void SetzeBalken(IOMonitorbalken* b) { balken = b; }
IOMonitorbalken& Balken() {
  static IOMonitorbalken keine;
  return balken != nullptr ? *balken : keine;
}
void Zuruecksetzen() {
  bus = nullptr;
  compulab = nullptr;
  bosch = nullptr;
  balken = nullptr;
  boschErzeugt = false;
}
}  // namespace hardware

std::uint16_t WandleAnalogAus(double volt) {
  // Written as a negated comparison so that NaN gives 0 too, along with zero and negative values.
  if (!(volt > 0.0)) return 0;
  // Twelve bits over 0 to 10: 5 gives 2048. 10 would give 4096, one more than twelve bits hold, so
  // the result stops at 4095.
  const double w = 4096.0 * volt / 10.0;
  return static_cast<std::uint16_t>(w >= 4095.0 ? 4095 : w);
}

// The mask drops the upper four bits. 0x0800 gives 5.0, and the largest result is 4095 / 4096 *
// 10, just under 10.
double WandleAnalogEin(std::uint16_t wort) { return (wort & 0x0FFF) / 4096.0 * 10.0; }

// Builds the block TauscheEZUSB downloads. Images go into the low bytes, analog words into bytes 6
// to 17, bytes 18 and 19 depend on mode and type, and the word at 20 on the type alone. Whatever a
// combination does not set stays 0. The byte places must match those in SpeichereModulantwort.
void FuelleModulblock(const Stationsdaten& s, std::uint8_t b[ModulblockGroesse]) {
  std::memset(b, 0, ModulblockGroesse);
  const int typ = s.Interfacetyp;
  const int modus = s.Stationsmodus;
  if (typ == 9) SetzeWort(b + 20, 0x3F0F);
  if (typ == 5) SetzeWort(b + 20, 0x000F);
  if (typ == 2 || typ == 4) SetzeWort(b + 20, 0x0003);
  if (typ == 9 || typ == 5) {
    switch (modus) {
      case ModusHardSPSMitStation:
        b[18] = 0x0F;
        break;
      case ModusHardSPSMitSimulation:
        b[1] = s.BildDE[0];
        b[3] = s.BildDE[1];
        b[18] = 0x05;
        if (typ == 9) {
          // Four words fill bytes 6 to 13; the two output words of the other mode follow in bytes
          // 14 to 17.
          for (int k = 0; k < 4; ++k) SetzeWort(b + 6 + 2 * k, WandleAnalogAus(s.WertAE[k]));
          b[19] = 0x03;
        }
        break;
      case ModusSoftSPSMitStation:
        b[0] = s.BildDA[0];
        b[2] = s.BildDA[1];
        b[18] = 0x0A;
        if (typ == 9) {
          for (int k = 0; k < 2; ++k) SetzeWort(b + 14 + 2 * k, WandleAnalogAus(s.WertAA[k]));
          b[19] = 0x04;
        }
        break;
      case ModusSoftSPSMitSimulation:
        b[18] = 0x0A;
        if (typ == 9) b[19] = 0x03;
        break;
      default:
        break;
    }
  } else if (typ == 4) {
    if (modus == ModusHardSPSMitSimulation) b[1] = s.BildDE[0];
    if (modus == ModusSoftSPSMitStation) b[1] = s.BildDA[0];
    // The range test relies on the numeric order of the mode constants.
    if (modus >= ModusHardSPSMitSimulation && modus <= ModusSoftSPSMitSimulation) b[18] = 1;
  } else if (typ == 2) {
    if (modus == ModusSoftSPSMitStation) b[0] = s.BildDA[0];
    if (modus == ModusSoftSPSMitStation || modus == ModusSoftSPSMitSimulation) b[18] = 2;
  }
}

// Rebuilds the device list by trying every number. Entries are packed while names keep the bus
// number: if only devices 0 and 2 answer, entries 0 and 1 are named with 0 and 2. The list arrays
// need room for EzUsbMaxGeraete entries.
void SucheEZUSBGeraete() {
  Anwendungsdaten.Geraeteanzahl = 0;
  for (int n = 0; n < EzUsbMaxGeraete; ++n) {
    std::unique_ptr<EzUsbPort> p = Bus().Oeffne(n);
    if (p == nullptr) continue;
    std::uint8_t r[EzUsbSuchantwort] = {};
    // A device with a matching id that does not return the full search reply is left out of the
    // list.
    if (p->LeseVendor(EzUsbSuchAdresse, r, sizeof r) != EzUsbSuchantwort) continue;
    const int i = Anwendungsdaten.Geraeteanzahl++;
    Anwendungsdaten.GeraeteTyp[i] = static_cast<std::int32_t>(BigEndian(r + 8));
    Anwendungsdaten.GeraeteSeriennummer[i] = static_cast<std::int32_t>(BigEndian(r + 12));
    Anwendungsdaten.GeraetePfad[i] = EzUsbName(n);
    Anwendungsdaten.GeraetZugeordnet[i] = 0;
  }
}

// Assigns the found devices to stations in two rounds, first by serial number and type, then by
// type alone for what is left over.
void OrdneInterfacesZu(bool tooltips) {
  AnwendungsdatenSatz& a = Anwendungsdaten;
  const int n = Stationszahl();
  const int geraete = std::clamp(a.Geraeteanzahl, 0, MaxGefundeneGeraete);
  int treffer = 0;
  for (int g = 0; g < geraete; ++g) {
    a.GeraetZugeordnet[g] = 0;
    for (int s = 0; s < n; ++s) {
      Stationsdaten& st = Stationstabelle[s];
      if (st.InterfaceGUID == a.GeraeteSeriennummer[g] && st.Interfacetyp == a.GeraeteTyp[g]) {
        SetzePfad(st, a.GeraetePfad[g]);
        a.GeraetZugeordnet[g] = 1;
        ++treffer;
        // A device goes to the first station that matches, so of two stations with equal type and
        // serial number the lower one gets it.
        break;
      }
    }
  }
  // The second round is worth running only while both a station and a device are left.
  if (treffer < n && treffer < geraete) {
    for (int g = 0; g < geraete; ++g) {
      if (a.GeraetZugeordnet[g] != 0) continue;
      for (int s = 0; s < n; ++s) {
        Stationsdaten& st = Stationstabelle[s];
        // A station that already holds an Ezusb path is passed over, so the first round's matches
        // are not overwritten.
        if (st.Interfacetyp == a.GeraeteTyp[g] && !PfadHatEzusb(st)) {
          SetzePfad(st, a.GeraetePfad[g]);
          // The station takes over the serial number, so the next search finds the same device in
          // the first round.
          st.InterfaceGUID = a.GeraeteSeriennummer[g];
          a.GeraetZugeordnet[g] = 1;
          ++treffer;
          break;
        }
      }
    }
  }
  if (treffer < n)
    for (int s = 0; s < n; ++s)
      if (!PfadHatEzusb(Stationstabelle[s])) SetzePfad(Stationstabelle[s], KeinGeraetText);
  if (tooltips)
    for (int s = 0; s < n; ++s) hardware::Balken().ErzeugeTooltips(s);
}

// Runs one exchange per station, chosen by its interface type. A missing device ends only its own
// station's exchange, and the loop goes on.
void TauscheInterfaces() {
  for (int i = 0; i < Stationszahl(); ++i) {
    Stationsdaten& s = Stationstabelle[i];
    switch (AustauschFuer(s.Interfacetyp)) {
      case Hardwareaustausch::Keiner:
        s.GeraetFehlt = 0;
        break;
      case Hardwareaustausch::NurVerdrahtung:
        // No device is addressed for these types; the flag is set on every pass and the images
        // come from the wiring.
        s.GeraetFehlt = 1;
        UebertrageStationsverdrahtung();
        break;
      case Hardwareaustausch::EZUSBPlatine:
      case Hardwareaustausch::EZUSBModul8:
      case Hardwareaustausch::EZUSBModul16:
      case Hardwareaustausch::EZUSBModul16Analog:
        TauscheEZUSB(i);
        break;
      case Hardwareaustausch::CompuLAB:
        TauscheCompuLAB(i);
        break;
      case Hardwareaustausch::Bosch:
        TauscheBoschModul(i);
        break;
      case Hardwareaustausch::OhneAustausch:
        break;
    }
  }
}

// The bars' SchreibeStationsdaten comes before the exchange and LeseStationsdaten after it, so the
// display is refreshed once the devices have answered.
void AktualisiereInterfaces() {
  IOMonitorbalken& b = hardware::Balken();
  const int n = Stationszahl();
  bool sichtbar = false;
  for (int i = 0; i < n; ++i)
    if (b.Sichtbar(i)) {
      b.SchreibeStationsdaten(i);
      sichtbar = true;
    }
  // No visible bar: no device is touched.
  if (!sichtbar) return;
  // One visible bar is enough to exchange all stations, including those whose own bar is hidden.
  TauscheInterfaces();
  for (int i = 0; i < n; ++i)
    if (b.Sichtbar(i)) {
      b.LeseStationsdaten(i);
      b.AktualisiereAnzeige(i);
    }
}
