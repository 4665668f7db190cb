/*
 * Gives the simulation access to signals through their wiring. A caller names its own end of a
 * connection; FindePartner returns the other end, and its kind decides where the value lives: in
 * the robot signal hooks and the connection list, or in the process image of a station. Station
 * addresses are resolved with ErmittleIOAufteilung, whose boundaries divide one running index into
 * areas. Unwired signals and indices outside the expected area read as 0 and are not written.
 */
#include "simulation/Schritthilfen.h"
#include "simulation/Stationssimulation.h"

using namespace schritt;

RoboterSignale schritt::roboterSignale;

void SetzeRoboterSignale(RoboterSignale signale) { roboterSignale = std::move(signale); }

// ---- wired signal access ---------------------------------------------------------

namespace {
// The default value stands for no connection, so callers need to test only Kennung.
struct Partner {
  Signalkennung Kennung = KeineKennung;
  int Typ = 0;
};
Partner FindePartner(Signalkennung k) {
  if (k == KeineKennung) return {};
  const int i = SucheVerbindung(k);
  if (i < 0) return {};
  const Verbindung& v = Verbindungsliste[i];
  // A wire has no direction here: asked with either end, the search yields the opposite one.
  if (v.KennungA == k) return {v.KennungB, v.Typ};
  return {v.KennungA, v.Typ};
}
}  // namespace

int LeseDigitalAusgang(Signalkennung k) {
  const Partner p = FindePartner(k);
  if (p.Kennung == KeineKennung) return 0;
  const int s = KennungStation(p.Kennung);
  const int i = KennungIndex(p.Kennung);
  if (KennungArt(p.Kennung) == SignalartListe) {
    int gefunden = 0;
    // The robot hook is asked first, and the value stored with the connection is used only if the
    // hook is absent or does not know the signal.
    if (roboterSignale.LeseAusgang) {
      const int w = roboterSignale.LeseAusgang(s, p.Kennung, gefunden);
      if (gefunden) return w ? 1 : 0;
    }
    const int w = LeseVerbindungswert(p.Kennung, gefunden);
    return gefunden && w ? 1 : 0;
  }
  if (KennungArt(p.Kennung) != SignalartStationsIO || !StationGueltig(s)) return 0;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  const Stationsdaten& st = Stationstabelle[s];
  if (p.Typ == VerbindungstypNormal) {
    // The area ends where the analogue inputs begin; the check must come before the subtraction
    // that forms the bit number.
    if (i < a.DigitalAus || i >= a.AnalogEin) return 0;
    const int n = i - a.DigitalAus;
    // Eight outputs share a byte: output 11 is bit 3 of byte 1.
    return (st.BildDA[n / 8] >> (n % 8)) & 1;
  }
  if (p.Typ == VerbindungstypASi) {
    if (i < a.ASiAus || i >= a.Ende) return 0;
    const int m = i - a.ASiAus;
    if (m / 4 >= MaxASiSlaves) return 0;
    // A slave's byte keeps its four outputs in the upper half. Output 6 belongs to slave 1 and is
    // bit 4 + 2 = 6.
    return (st.ASiSlaves[m / 4] >> (4 + m % 4)) & 1;
  }
  return 0;
}

void SchreibeDigitalEingang(Signalkennung k, int wert) {
  const Partner p = FindePartner(k);
  if (p.Kennung == KeineKennung) return;
  const int s = KennungStation(p.Kennung);
  const int i = KennungIndex(p.Kennung);
  if (KennungArt(p.Kennung) == SignalartListe) {
    int gefunden = 0;
    // Unlike reading, writing serves both places, the hook and the stored connection value.
    if (roboterSignale.SetzeEingang) roboterSignale.SetzeEingang(s, p.Kennung, wert ? 1 : 0, gefunden);
    SetzeVerbindungswert(p.Kennung, wert ? 1 : 0, gefunden);
    return;
  }
  if (KennungArt(p.Kennung) != SignalartStationsIO || !StationGueltig(s)) return;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  Stationsdaten& st = Stationstabelle[s];
  if (p.Typ == VerbindungstypNormal) {
    if (i < a.DigitalEin || i >= a.DigitalAus) return;
    // Setting or clearing through a mask leaves the other seven inputs of the byte unchanged.
    const auto bit = static_cast<std::uint8_t>(1u << (i % 8));
    if (wert)
      st.BildDE[i / 8] |= bit;
    else
      st.BildDE[i / 8] &= static_cast<std::uint8_t>(~bit);
  } else if (p.Typ == VerbindungstypASi) {
    if (i < a.ASiEin || i >= a.ASiAus) return;
    const int m = i - a.ASiEin;
    if (m / 4 >= MaxASiSlaves) return;
    // Inputs use the lower half of the slave's byte, so input 6 is bit 2 of slave 1 and the
    // outputs above it stay intact.
    const auto bit = static_cast<std::uint8_t>(1u << (m % 4));
    if (wert)
      st.ASiSlaves[m / 4] |= bit;
    else
      st.ASiSlaves[m / 4] &= static_cast<std::uint8_t>(~bit);
  }
}

// Analogue values exist only for station inputs; a partner of another kind is ignored. There is no
// scaling, the value is stored as passed.
void SchreibeAnalogEingang(Signalkennung k, float wert) {
  const Partner p = FindePartner(k);
  if (p.Kennung == KeineKennung || KennungArt(p.Kennung) != SignalartStationsIO) return;
  const int s = KennungStation(p.Kennung);
  if (!StationGueltig(s)) return;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  const int i = KennungIndex(p.Kennung);
  // The slot number is the distance from AnalogEin, so an index outside the area would miss the
  // array.
  if (i < a.AnalogEin || i >= a.AnalogAus) return;
  Stationstabelle[s].WertAE[i - a.AnalogEin] = static_cast<double>(wert);
}
