/*
 * Carries robot I/O bits across the wires of Verbindungsliste. A key is looked up in an index that
 * gives the other end of its wire, and the kind of that partner key decides where the bit lives:
 * in a robot's I/O words, in the station's digital image or in its ASi slave bytes. The index is
 * one static object shared by all calls and is checked against the list before use.
 * TauscheEinAusgaenge fetches it once and uses it for all bits of the robot.
 */
#include "robotops/Roboterverdrahtung.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "model/Signals.h"
#include "robotops/Robotersignale.h"

namespace Roboterverdrahtung {

namespace {

// The wire type is kept with the key because a station I/O key is resolved differently for an ASi
// wire than for a digital one.
struct Partner {
  Signalkennung kennung = KeineKennung;
  std::int32_t typ = 0;
};

// Key -> other end of the first wire that holds it. A fingerprint of the
// ends and types of every wire tells when the list changed.
struct Index {
  std::unordered_map<Signalkennung, Partner> partner;
  std::uint64_t fingerabdruck = 0;
  // -1 differs from the 0 of an empty list, so a fresh or forgotten index is built at its next
  // use.
  int anzahl = -1;
};

// A local static exists from the first call on, whatever the order in which globals are
// initialised.
Index& DerIndex() {
  static Index index;
  return index;
}

// The variable exists to run the registration during static initialisation; its value is not used
// here.
const bool gemeldet = MeldeRuecksetzer(VergissIndex);

// Folds each wire into one 64-bit word and mixes it in by xor and multiply. The order of the wires
// counts too, as it must: the first wire of a key wins, so swapping two wires can change the
// index.
std::uint64_t Fingerabdruck(int n) {
  std::uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < n; ++i) {
    const Verbindung& v = Verbindungsliste[i];
    // KennungA fills the upper half, KennungB the lower, and the two lowest bits of the type go on
    // top. The casts through uint32 keep a negative key from spreading its sign over the other
    // half.
    const std::uint64_t w = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.KennungA)) << 32) ^
                            static_cast<std::uint32_t>(v.KennungB) ^ (static_cast<std::uint64_t>(v.Typ) << 62);
    h = (h ^ w) * 1099511628211ull;
  }
  return h;
}

const Index& AktuellerIndex() {
  Index& x = DerIndex();
  const int n = Verbindungszahl();
  const std::uint64_t f = Fingerabdruck(n);
  if (n == x.anzahl && f == x.fingerabdruck) return x;
  x.partner.clear();
  x.partner.reserve(static_cast<std::size_t>(n) * 2);
  for (int i = 0; i < n; ++i) {
    const Verbindung& v = Verbindungsliste[i];
    // emplace keeps the first wire of a key.
    if (v.KennungA != KeineKennung) x.partner.emplace(v.KennungA, Partner{v.KennungB, v.Typ});
    // Both ends are entered, so a wire from 5 to 9 answers 9 for key 5 and 5 for key 9. A wire
    // with one open end still claims its key, with KeineKennung as partner, and a later wire of
    // that key is ignored.
    if (v.KennungB != KeineKennung) x.partner.emplace(v.KennungB, Partner{v.KennungA, v.Typ});
  }
  x.anzahl = n;
  x.fingerabdruck = f;
  return x;
}

Partner FindePartner(const Index& x, Signalkennung k) {
  if (k == KeineKennung) return {};
  const auto it = x.partner.find(k);
  return it == x.partner.end() ? Partner{} : it->second;
}

// Reads the bit behind a partner as 0 or 1. A partner that is missing, out of range or of another
// kind reads as 0.
int Lies(const Partner& p) {
  if (p.kennung == KeineKennung) return 0;
  const int s = KennungStation(p.kennung);
  const int i = KennungIndex(p.kennung);
  if (KennungArt(p.kennung) == SignalartListe) {
    int gefunden = 0;
    const int w = Robotersignale::LeseRoboterAusgang(p.kennung, gefunden);
    if (gefunden) return w;
    // A list signal that is no robot output takes its general wiring value, reduced to 0 or 1.
    const int v = LeseVerbindungswert(p.kennung, gefunden);
    return gefunden && v ? 1 : 0;
  }
  if (KennungArt(p.kennung) != SignalartStationsIO || !StationGueltig(s)) return 0;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  const Stationsdaten& st = Stationstabelle[s];
  if (p.typ == VerbindungstypASi) {
    // Four outputs per slave, kept in the high nibble: m = 6 is slave index 1, bit 6. The low
    // nibble holds the inputs that Schreibe sets.
    const int m = i - a.ASiAus;
    if (m < 0 || i >= a.Ende || m / 4 >= MaxASiSlaves) return 0;
    return (st.ASiSlaves[m / 4] >> (m % 4 + 4)) & 1;
  }
  // A robot input takes what the station puts out, hence the offset into the output range: m = 11
  // is bit 3 of BildDA[1].
  const int m = i - a.DigitalAus;
  if (m < 0 || i >= a.AnalogEin) return 0;
  return (st.BildDA[m / 8] >> (m % 8)) & 1;
}

// Counterpart of Lies: a robot output lands in the station's inputs or in a robot's input. Targets
// out of range are ignored.
void Schreibe(Signalkennung eigene, const Partner& p, int wert) {
  if (p.kennung == KeineKennung) return;
  const int s = KennungStation(p.kennung);
  const int i = KennungIndex(p.kennung);
  if (KennungArt(p.kennung) == SignalartListe) {
    int gefunden = 0;
    Robotersignale::SetzeRoboterEingang(p.kennung, wert, gefunden);
    // When no robot has the partner as an input, the own key is tried as one; if that fails too,
    // the value is dropped.
    if (!gefunden) Robotersignale::SetzeRoboterEingang(eigene, wert, gefunden);
    return;
  }
  if (KennungArt(p.kennung) != SignalartStationsIO || !StationGueltig(s)) return;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  Stationsdaten& st = Stationstabelle[s];
  auto setze = [wert](std::uint8_t& byte, int bit) {
    const auto maske = static_cast<std::uint8_t>(1u << bit);
    byte = wert ? static_cast<std::uint8_t>(byte | maske) : static_cast<std::uint8_t>(byte & ~maske);
  };
  if (p.typ == VerbindungstypASi) {
    const int m = i - a.ASiEin;
    if (m < 0 || i >= a.ASiAus || m / 4 >= MaxASiSlaves) return;
    setze(st.ASiSlaves[m / 4], m % 4);
    return;
  }
  if (i < a.DigitalEin || i >= a.DigitalAus) return;
  setze(st.BildDE[i / 8], i % 8);
}

const Signaleintrag* Signal(Signalkennung k) {
  const int s = KennungStation(k);
  if (!StationGueltig(s)) return nullptr;
  const Stationsdaten& st = Stationstabelle[s];
  const int n = std::clamp(st.Signalanzahl, 0, MaxSignale);
  const int i = KennungIndex(k);
  // The index within the key is a shortcut and counts only if the entry there really holds the
  // key; otherwise the list is searched.
  if (i < n && st.Signalliste[i].Kennung == k) return &st.Signalliste[i];
  for (int j = 0; j < n; ++j)
    if (st.Signalliste[j].Kennung == k) return &st.Signalliste[j];
  return nullptr;
}

}  // namespace

void VergissIndex() { DerIndex() = Index{}; }

Signalkennung ErmittleVerbindungspartner(Signalkennung kennung) {
  return FindePartner(AktuellerIndex(), kennung).kennung;
}

int LeseVerdrahtetenWert(Signalkennung kennung) { return Lies(FindePartner(AktuellerIndex(), kennung)); }

void SchreibeVerdrahtetenWert(Signalkennung kennung, int wert) {
  Schreibe(kennung, FindePartner(AktuellerIndex(), kennung), wert);
}

void TauscheEinAusgaenge(Roboterdaten& r) {
  const Index& x = AktuellerIndex();
  const int ein = std::clamp(r.AnzahlDigiIn, 0, MaxRoboterIOGruppen);
  const int bitsEin = BitsProGruppe(r.TypDigiIn);
  for (int g = 0; g < ein; ++g)
    for (int k = 0; k < bitsEin && g * bitsEin + k < MaxRoboterIOBits; ++k) {
      const Partner p = FindePartner(x, r.SignaleDigiIn[g * bitsEin + k]);
      if (p.kennung == KeineKennung) {
        // An unwired input is driven to 0, so that removing a wire does not leave its last value
        // standing.
        r.DigiIn[g] &= ~(1u << k);
        continue;
      }
      if (Lies(p))
        r.DigiIn[g] |= 1u << k;
      else
        r.DigiIn[g] &= ~(1u << k);
    }
  const int aus = std::clamp(r.AnzahlDigiOut, 0, MaxRoboterIOGruppen);
  const int bitsAus = BitsProGruppe(r.TypDigiOut);
  for (int g = 0; g < aus; ++g)
    for (int k = 0; k < bitsAus && g * bitsAus + k < MaxRoboterIOBits; ++k) {
      const Signalkennung eigene = r.SignaleDigiOut[g * bitsAus + k];
      Schreibe(eigene, FindePartner(x, eigene), static_cast<int>((r.DigiOut[g] >> k) & 1u));
    }
}

// Tests the I/O ranges in ascending order, so each branch relies on the ones before it for its
// lower bound. A new range has to be put in at its place in the layout.
std::string ErmittleVerbindungstext(Signalkennung partner) {
  if (partner == KeineKennung) return "nicht verbunden";
  const int s = KennungStation(partner);
  if (!StationGueltig(s)) return "nicht verbunden";
  const Stationsdaten& st = Stationstabelle[s];
  const int i = KennungIndex(partner);
  char text[160];
  if (KennungArt(partner) == SignalartListe) {
    // A signal missing from the list gives empty names; the station name is still shown.
    const Signaleintrag* e = Signal(partner);
    return std::string("verb. mit (") + (e ? e->Symbol : "") + ") von (" + (e ? e->Bezeichnung : "") + ") von (" +
           st.Stationname;
  }
  if (KennungArt(partner) != SignalartStationsIO) return "nicht verbunden";
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  const std::string schnittstelle = ") von (" + st.Interfacetext;
  if (i < a.DigitalAus) {
    std::snprintf(text, sizeof text, "verb. mit E%d.%d:", st.AdrDigiIn[i / 8], i % 8);
  } else if (i < a.AnalogEin) {
    const int m = i - a.DigitalAus;
    std::snprintf(text, sizeof text, "verb. mit A%d.%d:", st.AdrDigiOut[m / 8], m % 8);
  } else if (i < a.AnalogAus) {
    std::snprintf(text, sizeof text, "verb. mit AE%d:", st.AdrAnaIn[i - a.AnalogEin]);
  } else if (i < a.ASiEin) {
    std::snprintf(text, sizeof text, "verb. mit AA%d:", st.AdrAnaOut[i - a.AnalogAus]);
  } else if (i < a.Ende) {
    const bool eingang = i < a.ASiAus;
    const int m = i - (eingang ? a.ASiEin : a.ASiAus);
    // Four bits per slave, slaves counted from 1: m = 5 belongs to slave 2 and is shown as bit 5.
    const int slave = m / 4 + 1;
    // Two slaves share a peripheral byte: odd ones the low, even ones the high nibble.
    const int bit = m % 4 + (slave % 2 == 0 ? 4 : 0);
    std::snprintf(text, sizeof text, eingang ? "verb. mit PEB%d.%d" : "verb. mit PAB%d.%d",
                  st.ASI_Adresse + slave - (eingang ? 2 : 1), bit);
  } else {
    return "nicht verbunden";
  }
  return text + schnittstelle;
}

}  // namespace Roboterverdrahtung
