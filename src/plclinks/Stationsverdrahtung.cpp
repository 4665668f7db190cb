/*
 * Moves values along the wires that join two station PLC points. Each signal key is split into a
 * station and a point index, and the station's StationsIOAufteilung tells which of six consecutive
 * ranges the index lies in. The transfer pass uses this to find the output end of a wire, reads it
 * from that station's output data and writes it into the input data of the station at the other
 * end. Keys that do not decode count as neither output nor input, so reads give zero and writes do
 * nothing.
 */
#include "plclinks/Stationsverdrahtung.h"

#include "model/Globals.h"

namespace {

// The station and layout of a station PLC point, false for any other key.
bool Zerlege(Signalkennung k, int& station, int& index, StationsIOAufteilung& a) {
  if (k < 0 || (k & 0xF00000) != 0x400000) return false;
  station = KennungStation(k);
  // The layout is worked out only for a station that passed both checks, and the index is then
  // held against that layout's end.
  if (station >= Anwendungsdaten.Stationsanzahl || !StationGueltig(station)) return false;
  index = KennungIndex(k);
  a = ErmittleIOAufteilung(station);
  return index < a.Ende;
}

enum class Punktart { Keiner, DigitalEin, DigitalAus, AnalogEin, AnalogAus, ASiEin, ASiAus };

// The ranges follow one another in the order of these tests, so comparing with the start of the
// next range is enough. An empty range is passed over because its start equals the next one's.
Punktart Einordne(Signalkennung k) {
  int s = 0, i = 0;
  StationsIOAufteilung a;
  if (!Zerlege(k, s, i, a)) return Punktart::Keiner;
  if (i < a.DigitalAus) return Punktart::DigitalEin;
  if (i < a.AnalogEin) return Punktart::DigitalAus;
  if (i < a.AnalogAus) return Punktart::AnalogEin;
  if (i < a.ASiEin) return Punktart::AnalogAus;
  return i < a.ASiAus ? Punktart::ASiEin : Punktart::ASiAus;
}

}  // namespace

bool IstDigitalAusgang(Signalkennung k) {
  const Punktart p = Einordne(k);
  return p == Punktart::DigitalAus || p == Punktart::ASiAus;
}
bool IstAnalogAusgang(Signalkennung k) { return Einordne(k) == Punktart::AnalogAus; }
bool IstDigitalEingang(Signalkennung k) {
  const Punktart p = Einordne(k);
  return p == Punktart::DigitalEin || p == Punktart::ASiEin;
}
bool IstAnalogEingang(Signalkennung k) { return Einordne(k) == Punktart::AnalogEin; }

bool LeseAusgangsbit(Signalkennung k) {
  int s = 0, i = 0;
  StationsIOAufteilung a;
  if (!Zerlege(k, s, i, a)) return false;
  const Stationsdaten& st = Stationstabelle[s];
  // The byte comes from the offset within the outputs but the bit from i itself, which agree only
  // while DigitalAus is a multiple of 8. With DigitalAus at 16, point 27 is byte 1, bit 3.
  if (i >= a.DigitalAus && i < a.AnalogEin) return (st.BildDA[(i - a.DigitalAus) / 8] >> (i & 7) & 1) != 0;
  // Four output points share the high nibble of one ASiSlaves byte: offset 6 is element 1, bit 6.
  if (i >= a.ASiAus && i < a.Ende) return (st.ASiSlaves[(i - a.ASiAus) / 4] >> ((i - a.ASiAus) % 4 + 4) & 1) != 0;
  return false;
}

float LeseAusgangswert(Signalkennung k) {
  int s = 0, i = 0;
  StationsIOAufteilung a;
  if (!Zerlege(k, s, i, a) || i < a.AnalogAus || i >= a.ASiEin) return 0.0f;
  return static_cast<float>(Stationstabelle[s].WertAA[i - a.AnalogAus]);
}

void SetzeEingangsbit(Signalkennung k, bool ein) {
  int s = 0, i = 0;
  StationsIOAufteilung a;
  if (!Zerlege(k, s, i, a)) return;
  Stationsdaten& st = Stationstabelle[s];
  std::uint8_t* byte = nullptr;
  int bit = 0;
  if (i >= a.DigitalEin && i < a.DigitalAus) {
    // DigitalEin is not subtracted, so this relies on the digital inputs starting at index 0.
    byte = &st.BildDE[i / 8];
    bit = i & 7;
  } else if (i >= a.ASiEin && i < a.ASiAus) {
    byte = &st.ASiSlaves[(i - a.ASiEin) / 4];
    // Inputs use the low nibble, which leaves the slave's outputs in bits 4 to 7 untouched.
    bit = (i - a.ASiEin) % 4;
  } else {
    return;
  }
  if (ein)
    *byte = static_cast<std::uint8_t>(*byte | 1u << bit);
  else
    *byte = static_cast<std::uint8_t>(*byte & ~(1u << bit));
}

void SetzeAnalogEingang(Signalkennung k, float wert) {
  int s = 0, i = 0;
  StationsIOAufteilung a;
  if (!Zerlege(k, s, i, a) || i < a.AnalogEin || i >= a.AnalogAus) return;
  Stationstabelle[s].WertAE[i - a.AnalogEin] = static_cast<double>(wert);
}

void UebertrageStationsverdrahtung() {
  const int n =
      Anwendungsdaten.Verbindungsanzahl < MaxVerbindungen ? Anwendungsdaten.Verbindungsanzahl : MaxVerbindungen;
  for (int w = 0; w < n; ++w) {
    const Signalkennung ka = Verbindungsliste[w].KennungA, kb = Verbindungsliste[w].KennungB;
    if (KennungArt(ka) != SignalartStationsIO || KennungArt(kb) != SignalartStationsIO || ka < 0 || kb < 0) continue;
    // A wire has no fixed direction, so either end may be the output. Two outputs, two inputs or a
    // digital and an analog end transfer nothing. The pass reads outputs and writes inputs only,
    // so wire order matters just where several wires feed one input: the last one wins.
    if (IstDigitalAusgang(ka)) {
      if (IstDigitalEingang(kb)) SetzeEingangsbit(kb, LeseAusgangsbit(ka));
    } else if (IstDigitalAusgang(kb)) {
      if (IstDigitalEingang(ka)) SetzeEingangsbit(ka, LeseAusgangsbit(kb));
    } else if (IstAnalogAusgang(ka)) {
      if (IstAnalogEingang(kb)) SetzeAnalogEingang(kb, LeseAusgangswert(ka));
    } else if (IstAnalogAusgang(kb)) {
      if (IstAnalogEingang(ka)) SetzeAnalogEingang(ka, LeseAusgangswert(kb));
    }
  }
}
