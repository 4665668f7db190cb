/*
 * Builds a station's signal list and keeps the keys in properties, robot tables and wires
 * consistent with it. A rebuild collects property signals, appends robot bits, orders the property
 * part and then renumbers its keys by list position, carrying the wires along. Wires are found by
 * key, with the first wire in the list winning. Inside a wiring step a hash index answers these
 * lookups, as long as a shared change counter shows that no wire end has changed since the index
 * was checked. Marks on wire ends protect those already renumbered and must be clear before a new
 * pass.
 */
#include "model/Signals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "model/Modellschleifen.h"

// The three numbers are filled in this order: station counted from 1, list limit, rejected
// signals.
const char* const MeldungSignallisteVoll =
    "Die Signalliste der Station S%d ist voll: höchstens %d Signale möglich !\n"
    "%d weitere Signale wurden nicht aufgenommen, ihre Verbindungen wurden entfernt.";
const char* const MeldungVerbindungslisteVoll =
    "Die Verdrahtungsliste ist voll: höchstens %d Verbindungen möglich !\nDie Verbindung wird nicht angelegt.";

namespace {
// Change counter for wire ends. Code here that alters, adds or removes wires must raise it,
// otherwise the hash index goes on answering from old ends.
std::uint32_t verbindungsstand = 0;

// Surplus arguments are ignored by snprintf, so a format with fewer than three placeholders may be
// passed with zeros; text beyond the buffer is cut.
std::string Formatiere(const char* format, int a, int b, int c) {
  char puffer[512];
  std::snprintf(puffer, sizeof puffer, format, a, b, c);
  return puffer;
}

// Positions of wire ends: wire index * 2 + (0 end A, 1 end B).
Signalkennung& Ende(int pos) {
  // Reading through this reference counts as a change too, which turns the index off until its
  // next check.
  ++verbindungsstand;  // the caller may change the end
  Verbindung& v = Verbindungsliste[pos / 2];
  return (pos & 1) ? v.KennungB : v.KennungA;
}
std::int32_t& Marke(int pos) {
  Verbindung& v = Verbindungsliste[pos / 2];
  return (pos & 1) ? v.MarkeB : v.MarkeA;
}

// Provisional and list keys of one station map to slots of a direct table;
// nearly every key a rebuild touches is one of them.
struct Schluesselraum {
  int station;
  static constexpr int Groesse = 2 * 4096;
  // Gives the table slot of a key, or -1 for a key of another station, of another kind or with
  // bits above 23 set; callers then use their slower path. Each kind has 4096 slots, so a list key
  // (kind 2) with index 5 lands in 4096 + 5 = 4101.
  int Platz(Signalkennung k) const {
    if (k == KeineKennung || KennungStation(k) != station || (k >> 24) != 0) return -1;
    const int art = KennungArt(k);
    if (art != SignalartEigenschaftVorlaeufig && art != SignalartListe) return -1;
    return (art - 1) * 4096 + KennungIndex(k);
  }
};

// The wire ends of every key in list order (end A before end B). Ends only
// ever drop out (when marked), so it stays valid through a rebuild.
class Endenverzeichnis {
 public:
  Endenverzeichnis(int wires, Schluesselraum raum)
      : raum_(raum), kopf_(Schluesselraum::Groesse, -1), naechstes_(static_cast<std::size_t>(wires) * 2, -1) {
    // Running from the last end to the first and pushing each one at the head of its chain leaves
    // every chain in ascending order. The list of other keys is filled backwards as well and is
    // therefore reversed afterwards.
    for (int pos = wires * 2 - 1; pos >= 0; --pos) {
      const int platz = raum_.Platz(Ende(pos));
      if (platz >= 0) {
        naechstes_[static_cast<std::size_t>(pos)] = kopf_[static_cast<std::size_t>(platz)];
        kopf_[static_cast<std::size_t>(platz)] = pos;
      } else if (Ende(pos) != KeineKennung) {
        sonstige_.push_back(pos);
      }
    }
    std::reverse(sonstige_.begin(), sonstige_.end());
  }
  // First end holding the key whose mark is clear, -1 if none.
  int Erstes(Signalkennung k) const {
    const int platz = raum_.Platz(k);
    if (platz >= 0) {
      // The chains reflect the ends as they were at construction. The key is compared again
      // because an end may have been renumbered since.
      for (int pos = kopf_[static_cast<std::size_t>(platz)]; pos >= 0; pos = naechstes_[static_cast<std::size_t>(pos)])
        if (Marke(pos) == 0 && Ende(pos) == k) return pos;
      return -1;
    }
    for (int pos : sonstige_)
      if (Marke(pos) == 0 && Ende(pos) == k) return pos;
    return -1;
  }

 private:
  Schluesselraum raum_;
  std::vector<int> kopf_;
  std::vector<int> naechstes_;
  std::vector<int> sonstige_;
};

// Closes the gaps in place and keeps the order of the remaining wires, which matters because the
// first wire holding a key wins. The flags must cover every current wire. Wire numbers taken
// before this call no longer apply.
void EntferneMarkierteVerbindungen(const std::vector<char>& weg) {
  ++verbindungsstand;
  const int n = Verbindungszahl();
  int ziel = 0;
  for (int i = 0; i < n; ++i) {
    if (weg[static_cast<std::size_t>(i)]) continue;
    if (ziel != i) Verbindungsliste[ziel] = Verbindungsliste[i];
    ++ziel;
  }
  for (int i = ziel; i < n; ++i) Verbindungsliste[i] = Verbindung();
  Anwendungsdaten.Verbindungsanzahl = ziel;
}

// Partner of each entry, looked up once per ordering instead of per compare.
std::vector<Signalkennung> PartnerDerEintraege(const Stationsdaten& st, int station, int anzahl) {
  const Schluesselraum raum{station};
  std::vector<Signalkennung> partner(Schluesselraum::Groesse, KeineKennung);
  // Seen keys are tracked apart from the partners, because a first wire whose other end is empty
  // must still win over later wires, as it does in ErmittlePartner.
  std::vector<char> gesehen(Schluesselraum::Groesse, 0);
  const int n = Verbindungszahl();
  for (int i = 0; i < n; ++i) {
    const Verbindung& v = Verbindungsliste[i];
    const int pa = raum.Platz(v.KennungA);
    if (pa >= 0 && !gesehen[static_cast<std::size_t>(pa)]) {
      gesehen[static_cast<std::size_t>(pa)] = 1;
      partner[static_cast<std::size_t>(pa)] = v.KennungB;
    }
    const int pb = raum.Platz(v.KennungB);
    if (pb >= 0 && !gesehen[static_cast<std::size_t>(pb)]) {
      gesehen[static_cast<std::size_t>(pb)] = 1;
      partner[static_cast<std::size_t>(pb)] = v.KennungA;
    }
  }
  std::vector<Signalkennung> ergebnis(static_cast<std::size_t>(anzahl), KeineKennung);
  for (int i = 0; i < anzahl; ++i) {
    const Signalkennung k = st.Signalliste[i].Kennung;
    const int platz = raum.Platz(k);
    ergebnis[static_cast<std::size_t>(i)] = platz >= 0 ? partner[static_cast<std::size_t>(platz)] : ErmittlePartner(k);
  }
  return ergebnis;
}

// Sorts the wired entries of one direction block by partner key, leaving the
// unwired ones where they stand (partners are distinct, one wire per key).
void OrdneBlockNachPartner(Stationsdaten& st, const std::vector<Signalkennung>& partner, int von, int bis) {
  std::vector<int> stellen;
  for (int i = von; i < bis; ++i)
    if (partner[static_cast<std::size_t>(i)] != KeineKennung) stellen.push_back(i);
  // With partners 30, 10 and 20 at places 0, 2 and 3, folge becomes 2, 3, 0: place 0 receives
  // entry 2, place 2 entry 3 and place 3 entry 0. The entries are copied out first, since writing
  // directly would overwrite ones still to be moved.
  std::vector<int> folge = stellen;
  std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) {
    return partner[static_cast<std::size_t>(a)] < partner[static_cast<std::size_t>(b)];
  });
  std::vector<Signaleintrag> kopie;
  kopie.reserve(folge.size());
  for (int i : folge) kopie.push_back(st.Signalliste[i]);
  for (std::size_t i = 0; i < stellen.size(); ++i) st.Signalliste[stellen[i]] = kopie[i];
}

void TrageEin(Signaleintrag& e, Signalkennung k, const char* symbol, const char* bezeichnung, const char* kommentar,
              int richtung, int digital) {
  e.Kennung = k;
  KopiereText(e.Symbol, symbol);
  KopiereText(e.Bezeichnung, bezeichnung);
  KopiereText(e.Kommentar, kommentar);
  e.Richtung = richtung;
  e.Digital = digital;
}

// Sequence of swaps (a <-> b) of key values, composed as one mapping.
class Tauschfolge {
 public:
  explicit Tauschfolge(Schluesselraum raum) : raum_(raum) {}
  // bild_ leads from an original key to its present one, urbild_ back again. Both originals are
  // read before anything is written, since the writes change what the lookups return. After the
  // swaps (1, 2) and (2, 3), key 1 maps to 3, key 2 to 1 and key 3 to 2.
  void Tausche(Signalkennung a, Signalkennung b) {
    const Signalkennung ua = Urbild(a), ub = Urbild(b);
    Setze(bild_, bildDirekt_, ua, b);
    Setze(bild_, bildDirekt_, ub, a);
    Setze(urbild_, urbildDirekt_, b, ua);
    Setze(urbild_, urbildDirekt_, a, ub);
  }
  Signalkennung Bild(Signalkennung k) const { return Lies(bild_, bildDirekt_, k); }

 private:
  using Karte = std::unordered_map<Signalkennung, Signalkennung>;
  using Direkt = std::vector<Signalkennung>;
  Signalkennung Urbild(Signalkennung k) const { return Lies(urbild_, urbildDirekt_, k); }
  Signalkennung Lies(const Karte& karte, const Direkt& direkt, Signalkennung k) const {
    const int platz = raum_.Platz(k);
    if (platz >= 0) {
      // A key that no swap has touched maps to itself, so the direct table is allocated only with
      // the first write.
      if (direkt.empty()) return k;
      const Signalkennung v = direkt[static_cast<std::size_t>(platz)];
      return v == Unbelegt ? k : v;
    }
    auto it = karte.find(k);
    return it == karte.end() ? k : it->second;
  }
  void Setze(Karte& karte, Direkt& direkt, Signalkennung k, Signalkennung v) {
    const int platz = raum_.Platz(k);
    if (platz >= 0) {
      if (direkt.empty()) direkt.assign(Schluesselraum::Groesse, Unbelegt);
      direkt[static_cast<std::size_t>(platz)] = v;
      return;
    }
    karte[k] = v;
  }
  // -1 is a key value too (it never enters a swap); mark free slots apart.
  static constexpr Signalkennung Unbelegt = static_cast<Signalkennung>(0x80000000u);
  Schluesselraum raum_;
  Karte bild_, urbild_;
  Direkt bildDirekt_, urbildDirekt_;
};

}  // namespace

// Lays the station's I/O points out in one continuous index range, each block starting where the
// previous one ends. Two digital bytes each way, four analog inputs, two analog outputs and one
// active ASi slave give the starts 0, 16, 32, 36, 38 and 42 and the end 46. Counts are clamped, so
// a bad value cannot shift a block beyond its limits; an invalid station returns the default
// layout.
StationsIOAufteilung ErmittleIOAufteilung(int station) {
  StationsIOAufteilung a;
  if (!StationGueltig(station)) return a;
  const Stationsdaten& s = Stationstabelle[station];
  const int de = std::clamp(s.AnzahlDE, 0, MaxDigitalBytes), da = std::clamp(s.AnzahlDA, 0, MaxDigitalBytes);
  const int ae = std::clamp(s.AnzahlAE, 0, MaxAnalogKanaele), aa = std::clamp(s.AnzahlAA, 0, MaxAnalogKanaele);
  const int asi = s.ASI_Enabled ? std::clamp(s.ASI_Knoten, 0, MaxASiSlaves) : 0;
  a.DigitalEin = 0;
  a.DigitalAus = 8 * de;
  a.AnalogEin = a.DigitalAus + 8 * da;
  a.AnalogAus = a.AnalogEin + ae;
  a.ASiEin = a.AnalogAus + aa;
  a.ASiAus = a.ASiEin + 4 * asi;
  a.Ende = a.ASiAus + 4 * asi;
  return a;
}

// Rebuilds the list and returns its length, 0 for an invalid station. Old keys are kept until the
// new order is known, because they are the only link from a signal to its wire. Ordnung 0 sorts by
// symbol, any other value by direction and partner.
int ErzeugeSignalliste(int station, int ordnung) {
  if (!StationGueltig(station)) return 0;
  Stationsdaten& st = Stationstabelle[station];
  int n = 0;
  int c = 0;
  int abgewiesen = 0;
  std::vector<Signalkennung> abgewieseneKennungen;

  // Property signals, bodies first, each in array order.
  FuerJedeEigenschaft(st, [&](Eigenschaft& e) {
    if (e.Kennung != KeineKennung && (e.Kennung < 0 || e.Kennung > MaxKennung))
      ZeigeMeldung("Fehler in Global", Meldungsart::Ok, "Developper");
    if (!IstSPSSignal(e)) return;
    if (n >= MaxSignale) {
      // No room: the signal loses its key and its wire, which would
      // otherwise end at whichever signal takes its old number.
      ++abgewiesen;
      if (e.Kennung != KeineKennung) abgewieseneKennungen.push_back(e.Kennung);
      e.Kennung = KeineKennung;
      return;
    }
    // A new signal gets a provisional key, so that it can take part in the renumbering like the
    // others.
    if (e.Kennung == KeineKennung) e.Kennung = BildeKennung(SignalartEigenschaftVorlaeufig, station, c++);
    // Richtung is 1 for signals the model receives, such as actuator properties and robot inputs,
    // and 0 for those it sends. Digital is 0 only for the two analog PLC kinds.
    TrageEin(st.Signalliste[n], e.Kennung, e.BMK, e.Bezeichnung, e.Kommentar, e.Kategorie == KategorieSensor ? 0 : 1,
             e.Kategorie == KategorieSensor ? (e.Signalausgabe == SignalausgabeAnalogerEingangSPS ? 0 : 1)
                                            : (e.Ausloesung == AusloesungAnalogerAusgangSPS ? 0 : 1));
    ++n;
  });

  const int wires = Verbindungszahl();
  for (int i = 0; i < wires; ++i) {
    Verbindungsliste[i].MarkeA = 0;
    Verbindungsliste[i].MarkeB = 0;
  }
  // The directory has to be built before any end is renumbered, because it finds ends by their old
  // keys.
  Endenverzeichnis enden(wires, Schluesselraum{station});
  std::vector<char> weg(static_cast<std::size_t>(wires), 0);
  // Only flags the wire. Removing it here would shift the wire positions that the directory and
  // the later loops rely on.
  auto Verwerfe = [&](Signalkennung alt) {
    const int pos = enden.Erstes(alt);
    if (pos < 0) return;
    Marke(pos) = 1;
    weg[static_cast<std::size_t>(pos / 2)] = 1;
  };
  for (Signalkennung alt : abgewieseneKennungen) Verwerfe(alt);

  // Entries below p are property signals and get reordered; robot bits from p on already have
  // their final place and key.
  const int p = n;

  // Robot-controller I/O behind the property signals.
  auto Roboterbits = [&](Roboterdaten& r, bool eingang) {
    const int gruppen = eingang ? r.AnzahlDigiIn : r.AnzahlDigiOut;
    const int bits = BitsProGruppe(eingang ? r.TypDigiIn : r.TypDigiOut);
    const int zahl = eingang ? EingangsKennungszahl(r) : AusgangsKennungszahl(r);
    Signalkennung* tabelle = eingang ? r.SignaleDigiIn : r.SignaleDigiOut;
    const std::int32_t* adressen = eingang ? r.AdrDigiIn : r.AdrDigiOut;
    for (int g = 0; g < gruppen && g < MaxRoboterIOGruppen; ++g) {
      for (int l = 0; l < bits; ++l) {
        // With 8 bits per group, bit 3 of group 1 uses table place 11; a group address of 5 gives
        // that bit the symbol number 008.
        const int stelle = g * bits + l;
        if (stelle >= zahl) return;
        Signalkennung& alt = tabelle[stelle];
        // The loop goes on when the list is full, so that every remaining robot bit loses its old
        // key and its wire.
        if (n >= MaxSignale) {
          ++abgewiesen;
          if (alt != KeineKennung) Verwerfe(alt);
          alt = KeineKennung;
          continue;
        }
        const Signalkennung k = BildeKennung(SignalartListe, station, n);
        char symbol[SignalsymbolLaenge];
        std::snprintf(symbol, sizeof symbol, eingang ? "DE%03d" : "DA%03d", adressen[g] + l);
        TrageEin(st.Signalliste[n], k, symbol, r.Name, r.Name, eingang ? 1 : 0, 1);
        if (alt != KeineKennung && alt != k) {
          const int pos = enden.Erstes(alt);
          if (pos >= 0) {
            // The mark shields the new key from the final mapping. With p = 8, a robot bit may
            // receive index 10 while a property signal still holds 10 from the last build; only
            // the property's unmarked end may then be moved.
            Ende(pos) = k;
            Marke(pos) = 1;
          }
        }
        alt = k;
        ++n;
      }
    }
  };
  for (int i = 0; i < Roboterzahl(station); ++i) {
    Roboterdaten& r = Robotertabelle[station].Roboter[i];
    Roboterbits(r, true);
    Roboterbits(r, false);
  }

  // The sort routines work on Signalanzahl entries, so lowering it to p for now keeps the robot
  // bits out of the ordering.
  st.Signalanzahl = p;
  if (ordnung == 0)
    SortiereSignalliste(station);
  else
    OrdneSignallisteNachRichtung(station);

  // Give property signal i the key (2, station, i) in the list, in its
  // property and in its wire: the swaps of all positions composed into one
  // mapping, then applied once to every holder. Wire ends renumbered for
  // robots above are marked and keep their new keys.
  Tauschfolge tausch(Schluesselraum{station});
  for (int i = 0; i < p; ++i) {
    const Signalkennung t = BildeKennung(SignalartListe, station, i);
    // The stored key is an old one, so it goes through the swaps made so far. If the sorted
    // entries hold indices 1 and 0, the first step swaps 1 with 0; the second then finds its key
    // already mapped to 1 and does nothing. This relies on the keys being distinct.
    const Signalkennung k = tausch.Bild(st.Signalliste[i].Kennung);
    if (k != t) tausch.Tausche(k, t);
  }
  for (int i = 0; i < p; ++i) st.Signalliste[i].Kennung = BildeKennung(SignalartListe, station, i);
  // Covers all properties holding a key, not just those listed, since a swap can also displace a
  // key held elsewhere.
  FuerJedeEigenschaft(st, [&](Eigenschaft& e) {
    if (e.Kennung != KeineKennung) e.Kennung = tausch.Bild(e.Kennung);
  });
  for (int pos = 0; pos < wires * 2; ++pos)
    if (Marke(pos) == 0) Ende(pos) = tausch.Bild(Ende(pos));

  st.Signalanzahl = n;
  // Removal waits until the last use of wire positions, as it renumbers the wires behind each gap.
  if (std::find(weg.begin(), weg.end(), 1) != weg.end()) EntferneMarkierteVerbindungen(weg);
  // Leftover marks would make later swaps and renumberings skip these ends.
  for (int i = 0; i < Verbindungszahl(); ++i) {
    Verbindungsliste[i].MarkeA = 0;
    Verbindungsliste[i].MarkeB = 0;
  }
  if (abgewiesen > 0)
    ZeigeMeldung(Formatiere(MeldungSignallisteVoll, station + 1, MaxSignale, abgewiesen), Meldungsart::Ok);
  return n;
}

// Orders by symbol with pairwise exchanges. Entries without a symbol are never compared and keep
// their place: "C", "", "A" becomes "A", "", "C". Because of them the comparison is no proper
// ordering for std::sort.
void SortiereSignalliste(int station) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  const int n = std::clamp(st.Signalanzahl, 0, MaxSignale);
  auto groesser = [](const char* a, const char* b) {
    return std::strcmp(a, b) > 0;  // glibc compares as unsigned bytes
  };
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      Signaleintrag& a = st.Signalliste[i];
      Signaleintrag& b = st.Signalliste[j];
      if (a.Symbol[0] != '\0' && b.Symbol[0] != '\0' && groesser(a.Symbol, b.Symbol)) std::swap(a, b);
    }
  }
}

void OrdneSignallisteNachRichtung(int station) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  const int n = std::clamp(st.Signalanzahl, 0, MaxSignale);

  // Inputs first: every output met is moved behind the rest until only
  // outputs remain; this is the rotation order of the moves, done in one pass.
  std::vector<int> vorne;
  std::deque<int> rest;
  int eingaenge = 0;
  for (int i = 0; i < n; ++i) {
    rest.push_back(i);
    if (st.Signalliste[i].Richtung == 1) ++eingaenge;
  }
  // For O1 I1 O2 I2 the inputs leave as I1 I2, while O1 and O2 go to the back in turn. The next
  // output is moved once more before the loop ends, giving I1 I2 O2 O1. With outputs only, the
  // list therefore still rotates by one.
  while (!rest.empty()) {
    const int kopf = rest.front();
    rest.pop_front();
    if (st.Signalliste[kopf].Richtung == 1) {
      vorne.push_back(kopf);
      --eingaenge;
      continue;
    }
    rest.push_back(kopf);
    if (eingaenge == 0) break;
  }
  std::vector<Signaleintrag> neu;
  neu.reserve(static_cast<std::size_t>(n));
  for (int i : vorne) neu.push_back(st.Signalliste[i]);
  for (int i : rest) neu.push_back(st.Signalliste[i]);
  for (int i = 0; i < n; ++i) st.Signalliste[i] = neu[static_cast<std::size_t>(i)];

  // Partners are stored by list position, so they are looked up after the entries have moved.
  // Sorting the first block leaves the positions of the second untouched, and one lookup serves
  // both.
  const std::vector<Signalkennung> partner = PartnerDerEintraege(st, station, n);
  int grenze = 0;
  while (grenze < n && st.Signalliste[grenze].Richtung == 1) ++grenze;
  OrdneBlockNachPartner(st, partner, 0, grenze);
  int ende = grenze;
  while (ende < n && st.Signalliste[ende].Richtung == 0) ++ende;
  OrdneBlockNachPartner(st, partner, grenze, ende);
}

// Exchanges two keys in the list only; properties and wires have their own counterparts. If a is
// not listed nothing happens, but if only b is missing, a is still renamed.
void TauscheSignale(int station, Signalkennung a, Signalkennung b) {
  if (!StationGueltig(station)) return;
  Stationsdaten& st = Stationstabelle[station];
  const int n = std::clamp(st.Signalanzahl, 0, MaxSignale);
  int ia = -1, ib = -1;
  for (int i = 0; i < n && (ia < 0 || ib < 0); ++i) {
    if (ia < 0 && st.Signalliste[i].Kennung == a)
      ia = i;
    else if (ib < 0 && st.Signalliste[i].Kennung == b)
      ib = i;
  }
  if (ia < 0) return;
  st.Signalliste[ia].Kennung = b;
  if (ib >= 0) st.Signalliste[ib].Kennung = a;
}

// Both holders are found before either is changed, so a freshly written key cannot be matched
// again. Unlike in the list, each one found is renamed even if the other is absent.
void TauscheEigenschaftsSignale(int station, Signalkennung a, Signalkennung b) {
  if (!StationGueltig(station)) return;
  Eigenschaft* ea = nullptr;
  Eigenschaft* eb = nullptr;
  FuerJedeEigenschaft(Stationstabelle[station], [&](Eigenschaft& e) {
    if (ea == nullptr && e.Kennung == a)
      ea = &e;
    else if (eb == nullptr && e.Kennung == b)
      eb = &e;
  });
  if (ea) ea->Kennung = b;
  if (eb) eb->Kennung = a;
}

void TauscheVerbindungsEnden(Signalkennung a, Signalkennung b) {
  // Ends renumbered for robots during a rebuild are marked and stay put.
  int pa = -1, pb = -1;
  for (int pos = 0; pos < Verbindungszahl() * 2 && (pa < 0 || pb < 0); ++pos) {
    if (Marke(pos)) continue;
    if (pa < 0 && Ende(pos) == a)
      pa = pos;
    else if (pb < 0 && Ende(pos) == b)
      pb = pos;
  }
  if (pa >= 0) Ende(pa) = b;
  if (pb >= 0) Ende(pb) = a;
}

// Moves the first unmarked end holding alt and marks it. After 5 to 6, a following 6 to 7 thus
// leaves that end at 6 and looks for the one that held 6 before.
void NummeriereVerbindungUm(Signalkennung alt, Signalkennung neu) {
  for (int pos = 0; pos < Verbindungszahl() * 2; ++pos) {
    if (Marke(pos) == 0 && Ende(pos) == alt) {
      Ende(pos) = neu;
      Marke(pos) = 1;
      return;
    }
  }
}

namespace {
// The first wire holding each key. A key appears once per wire end, so the
// lookups of a step cost the same however many wires there are.
class Verbindungsindex {
 public:
  void Pruefe() {
    // The comparison with the stored ends also catches changes written straight into
    // Verbindungsliste, which do not raise the counter. If nothing differs, the existing table is
    // kept.
    const int n = Verbindungszahl();
    bool gleich = enden_.size() == static_cast<std::size_t>(2 * n);
    for (int i = 0; gleich && i < n; ++i)
      gleich = enden_[2 * i] == Verbindungsliste[i].KennungA && enden_[2 * i + 1] == Verbindungsliste[i].KennungB;
    if (!gleich) Baue(n);
    stand_ = verbindungsstand;
  }
  // Whether the index answers: inside a step and no wire changed here since.
  bool Gilt() const { return schritte_ > 0 && stand_ == verbindungsstand; }
  int Suche(Signalkennung k) const {
    // Probes onward from the hash place until the key or a free place turns up; a free place holds
    // -1, which doubles as the result for not found.
    for (std::size_t p = Streuung(k) & maske_;; p = (p + 1) & maske_) {
      const Platz& platz = plaetze_[p];
      if (platz.Verbindung < 0 || platz.Kennung == k) return platz.Verbindung;
    }
  }
  int schritte_ = 0;

 private:
  struct Platz {
    Signalkennung Kennung = KeineKennung;
    int Verbindung = -1;  // -1: a free place
  };
  static std::size_t Streuung(Signalkennung k) {
    const std::uint32_t h = static_cast<std::uint32_t>(k) * 0x9E3779B1u;
    // The shift brings high bits down into the part the mask keeps.
    return h ^ (h >> 15);
  }
  void Baue(int n) {
    enden_.resize(static_cast<std::size_t>(2 * n));
    // At least four places per wire for at most two keys keeps half the table free, so a probe
    // meets a free place. Five wires need 20 and get 32; a power of two is required for the mask.
    std::size_t groesse = 16;
    while (groesse < static_cast<std::size_t>(4 * n)) groesse *= 2;
    plaetze_.assign(groesse, Platz{});
    maske_ = groesse - 1;
    // Entering the wires in ascending order makes the lowest wire number win, as in the plain
    // scan.
    for (int i = 0; i < n; ++i) {
      enden_[2 * i] = Verbindungsliste[i].KennungA;
      enden_[2 * i + 1] = Verbindungsliste[i].KennungB;
      Trage(Verbindungsliste[i].KennungA, i);
      Trage(Verbindungsliste[i].KennungB, i);
    }
  }
  void Trage(Signalkennung k, int verbindung) {
    std::size_t p = Streuung(k) & maske_;
    while (plaetze_[p].Verbindung >= 0) {
      if (plaetze_[p].Kennung == k) return;  // an earlier wire holds it
      p = (p + 1) & maske_;
    }
    plaetze_[p] = {k, verbindung};
  }
  std::vector<Signalkennung> enden_;  // the ends the index was built from
  std::vector<Platz> plaetze_;
  std::size_t maske_ = 0;
  std::uint32_t stand_ = 0;
};
Verbindungsindex verbindungsindex;

}  // namespace

// Steps may nest; only the outermost one checks the index, and the index stops answering when that
// one ends.
Verdrahtungsschritt::Verdrahtungsschritt() {
  if (verbindungsindex.schritte_++ == 0) verbindungsindex.Pruefe();
}
Verdrahtungsschritt::~Verdrahtungsschritt() { --verbindungsindex.schritte_; }
// Call this after changing wires within a step, so that the following lookups use the index again.
void Verdrahtungsschritt::Erneuere() { verbindungsindex.Pruefe(); }

// Both ways return the lowest wire number holding the key, or -1, so callers see no difference
// between inside and outside a step.
int SucheVerbindung(Signalkennung k) {
  if (verbindungsindex.Gilt()) return verbindungsindex.Suche(k);
  const int n = Verbindungszahl();
  for (int i = 0; i < n; ++i)
    if (Verbindungsliste[i].KennungA == k || Verbindungsliste[i].KennungB == k) return i;
  return -1;
}

// KeineKennung comes back both for a key without a wire and for a wire whose other end is empty.
Signalkennung ErmittlePartner(Signalkennung k) {
  const int i = SucheVerbindung(k);
  if (i < 0) return KeineKennung;
  const Verbindung& v = Verbindungsliste[i];
  return v.KennungA == k ? v.KennungB : v.KennungA;
}

std::int32_t LeseVerbindungswert(Signalkennung k, int& gefunden) {
  const int i = SucheVerbindung(k);
  // The flag tells a wire carrying 0 from no wire at all.
  gefunden = i >= 0 ? 1 : 0;
  return i >= 0 ? Verbindungsliste[i].Wert : 0;
}

void SetzeVerbindungswert(Signalkennung k, std::int32_t wert, int& gefunden) {
  const int i = SucheVerbindung(k);
  gefunden = i >= 0 ? 1 : 0;
  // The change counter stays as it is, because the index stores ends and not values.
  if (i >= 0) Verbindungsliste[i].Wert = wert;
}

float LeseAnalogAusgang(Signalkennung k) {
  const Signalkennung partner = ErmittlePartner(k);
  if (partner == KeineKennung || KennungArt(partner) != SignalartStationsIO) return 0.0f;
  const int s = KennungStation(partner);
  if (!StationGueltig(s)) return 0.0f;
  const StationsIOAufteilung a = ErmittleIOAufteilung(s);
  // A wire from an analog trigger to a point that is no analog output reads 0.
  const int i = KennungIndex(partner) - a.AnalogAus;
  // The difference of the two block starts is the number of analog outputs. If AnalogAus is 36 and
  // ASiEin 38, index 37 reads output 1 and index 38 gives 0.
  if (i < 0 || i >= a.ASiEin - a.AnalogAus) return 0.0f;
  return static_cast<float>(Stationstabelle[s].WertAA[i]);
}

bool FuegeVerbindungHinzu(const Verbindung& v) {
  const int n = Verbindungszahl();
  if (n >= MaxVerbindungen) {
    ZeigeMeldung(Formatiere(MeldungVerbindungslisteVoll, MaxVerbindungen, 0, 0), Meldungsart::Ok);
    return false;
  }
  Verbindungsliste[n] = v;
  Anwendungsdaten.Verbindungsanzahl = n + 1;
  ++verbindungsstand;
  return true;
}

void EntferneVerbindung(int i) {
  const int n = Verbindungszahl();
  if (i < 0 || i >= n) return;
  // Moving the later wires up keeps their order, but lowers each of their numbers by one; an index
  // outside the list changes nothing.
  for (int j = i; j + 1 < n; ++j) Verbindungsliste[j] = Verbindungsliste[j + 1];
  Verbindungsliste[n - 1] = Verbindung();
  Anwendungsdaten.Verbindungsanzahl = n - 1;
  ++verbindungsstand;
}
