/*
 * Keeps the global wire list and the signal keys that refer to it in step when a signal, a wire, a
 * station's layout or its AS-i node count changes. Two kinds of key matter: signal-list keys are
 * numbered by position, so deleting one renumbers those behind it, while station PLC points are
 * moved only when the layout changes. The walks over Verbindungsliste stay at the same index after
 * a removal, because the next wire has moved into that place. After a list signal is deleted, the
 * registered observer is called last, when the numbering is already consistent.
 */
#include "model/WireMaintenance.h"

#include <utility>

#include "model/Globals.h"
#include "model/Modellschleifen.h"

namespace {

// The static inside the function is built on first use, so an observer can be set at any time,
// even during static initialisation. It starts empty and must be tested before it is called.
std::function<void(int)>& Signalbeobachter() {
  static std::function<void(int)> beobachter;
  return beobachter;
}

// KeineKennung is ruled out first, so kind and station are only taken from a real key.
bool IstStationsIO(Signalkennung k, int station) {
  return k != KeineKennung && KennungArt(k) == SignalartStationsIO && KennungStation(k) == station;
}

bool IstListenkennung(Signalkennung k, int station) {
  return k != KeineKennung && KennungArt(k) == SignalartListe && KennungStation(k) == station;
}

// Removes every wire for which the test holds, keeping the order of the rest.
template <class Test>
int EntferneWo(Test&& test) {
  // The loop header has no increment: with wires A, B, C where A and B match, index 0 is tested
  // three times and C ends up there.
  int entfernt = 0;
  for (int i = 0; i < Verbindungszahl();) {
    if (test(Verbindungsliste[i])) {
      EntferneVerbindung(i);
      ++entfernt;
    } else {
      ++i;
    }
  }
  return entfernt;
}

// Same kind and station, a greater index: one lower.
void SchliesseLuecke(Signalkennung& k, Signalkennung geloescht) {
  // Decrementing the key itself lowers its index by one. With index 4 deleted, 5 becomes 4 and 6
  // becomes 5, while 3 stays; keys of another kind or station are left alone.
  if (k == KeineKennung || KennungArt(k) != KennungArt(geloescht) || KennungStation(k) != KennungStation(geloescht))
    return;
  if (KennungIndex(k) > KennungIndex(geloescht)) --k;
}

// First AS-i index of the station: behind its digital and analog points.
int ASiBasis(int station) { return ErmittleIOAufteilung(station).ASiEin; }

}  // namespace

// Replaces an earlier observer; an empty function turns the notification off.
void SetzeSignalbeobachter(std::function<void(int station)> beobachter) { Signalbeobachter() = std::move(beobachter); }

// Removes the wire first and renumbers afterwards. When no wire holds the key, it returns before
// any index is touched.
void LoescheSignal(Signalkennung k) {
  if (k == KeineKennung) return;
  const int i = SucheVerbindung(k);
  if (i < 0) return;
  EntferneVerbindung(i);
  // Only signal-list keys are numbered by position; a PLC point keeps its place.
  if (KennungArt(k) != SignalartListe) return;
  const int station = KennungStation(k);
  // Both ends of every remaining wire are checked, since either may hold a later signal of the
  // same station.
  for (int j = 0; j < Verbindungszahl(); ++j) {
    SchliesseLuecke(Verbindungsliste[j].KennungA, k);
    SchliesseLuecke(Verbindungsliste[j].KennungB, k);
  }
  // The wire ends need no station record, but the properties and robot tables below do, so an
  // invalid station ends here, without a notification.
  if (!StationGueltig(station)) return;
  FuerJedeEigenschaft(Stationstabelle[station], [&](Eigenschaft& e) { SchliesseLuecke(e.Kennung, k); });
  FuerJedeRoboterkennung(station, [&](Signalkennung& r) { SchliesseLuecke(r, k); });
  // Comes last so that the observer reads wires, properties and robot keys that already agree.
  if (Signalbeobachter()) Signalbeobachter()(station);
}

// Only the first matching wire goes, and its type is not considered.
int LoescheVerbindung(Signalkennung a, Signalkennung b) {
  for (int i = 0; i < Verbindungszahl(); ++i) {
    const Verbindung& v = Verbindungsliste[i];
    if ((v.KennungA == a && v.KennungB == b) || (v.KennungA == b && v.KennungB == a)) {
      EntferneVerbindung(i);
      return 1;
    }
  }
  return 0;
}

// The wire is removed by its pair of keys. If that removes nothing, the walk falls through to the
// increment, so it still ends.
void LoescheASiVerbindungen(int station) {
  for (int i = 0; i < Verbindungszahl();) {
    const Verbindung& v = Verbindungsliste[i];
    if (v.Typ == VerbindungstypASi && (IstStationsIO(v.KennungA, station) || IstStationsIO(v.KennungB, station)) &&
        LoescheVerbindung(v.KennungA, v.KennungB))
      continue;
    ++i;
  }
}

// The type is not tested, so AS-i wires of the station go as well.
int LoescheStationsVerbindungen(int station) {
  return EntferneWo(
      [&](const Verbindung& v) { return IstStationsIO(v.KennungA, station) || IstStationsIO(v.KennungB, station); });
}

// Unlike LoescheSignal this neither closes gaps in the numbering nor calls the observer.
int LoescheBetriebsmittelVerbindungen(int station) {
  return EntferneWo([&](const Verbindung& v) {
    return IstListenkennung(v.KennungA, station) || IstListenkennung(v.KennungB, station);
  });
}

int LoescheRoboterVerbindungen(int station) { return LoescheBetriebsmittelVerbindungen(station); }

// Counts ends, not wires: three wires, one of them with both ends on the station and two with one
// end, give 4.
int ZaehleStationsVerbindungen(int station) {
  int n = 0;
  for (int i = 0; i < Verbindungszahl(); ++i) {
    n += IstStationsIO(Verbindungsliste[i].KennungA, station) ? 1 : 0;
    n += IstStationsIO(Verbindungsliste[i].KennungB, station) ? 1 : 0;
  }
  return n;
}

int UebernehmeVerbindungen(int station, int o, int n) {
  const InterfacetabelleSatz& t = Anwendungsdaten.Interfacetabelle;
  if (!StationGueltig(station) || o < 0 || o >= MaxInterfacetypen || n < 0 || n >= MaxInterfacetypen) return 0;
  // Running upper bounds of the four old blocks, with 8 points per digital count and one per
  // analog count. Counts 2, 1, 2, 1 give 16, 24, 26, 27. The next line does the same for the new
  // type.
  const int oD = 8 * t.DigitalEin[o], oA = oD + 8 * t.DigitalAus[o], oQ = oA + t.AnalogEin[o], oS = oQ + t.AnalogAus[o];
  const int nD = 8 * t.DigitalEin[n], nA = nD + 8 * t.DigitalAus[n], nQ = nA + t.AnalogEin[n], nS = nQ + t.AnalogAus[n];
  // New index of an old index, -1 when the new layout has no place for it.
  auto Neu = [&](int alt) {
    // With old bounds 16, 24, 26, 27 and new bounds 8, 24, 26, 27, index 5 stays 5, 12 has no
    // place and gives -1, and 17 is the second digital output and becomes 9.
    if (alt < oD) return alt < nD ? alt : -1;
    if (alt < oA) return alt - oD < nA - nD ? nD + (alt - oD) : -1;
    if (alt < oQ) return alt - oA < nQ - nA ? nA + (alt - oA) : -1;
    if (alt < oS) return alt - oQ < nS - nQ ? nQ + (alt - oQ) : -1;
    // Points behind the analog block move as a whole and are never dropped here.
    return nS + (alt - oS);
  };
  int behalten = 0;
  for (int i = 0; i < Verbindungszahl();) {
    Verbindung& v = Verbindungsliste[i];
    const bool a = IstStationsIO(v.KennungA, station), b = IstStationsIO(v.KennungB, station);
    if (!a && !b) {
      ++i;
      continue;
    }
    // A wire between two points of the station moves with both its ends.
    const int neuA = a ? Neu(KennungIndex(v.KennungA)) : 0;
    // An end outside the station counts as 0, so it cannot cause the removal below.
    const int neuB = b ? Neu(KennungIndex(v.KennungB)) : 0;
    // Both ends are judged before either is written; one end without a place costs the whole wire.
    if (neuA < 0 || neuB < 0) {
      EntferneVerbindung(i);
      continue;
    }
    if (a) {
      v.KennungA = BildeKennung(SignalartStationsIO, station, neuA);
      ++behalten;
    }
    if (b) {
      v.KennungB = BildeKennung(SignalartStationsIO, station, neuB);
      ++behalten;
    }
    ++i;
  }
  return behalten;
}

// Here m is the old and n the new node count. The AS-i points form two blocks of 4 per node, one
// behind the other, so a changed count also shifts the second block.
int PasseASiVerbindungenAn(int station, int m, int n) {
  if (!StationGueltig(station) || m == n) return 0;
  const int basis = ASiBasis(station);
  enum class Folge { Unberuehrt, Bleibt, Verschoben, Entfaellt };
  // What a node-count change does to an AS-i point of the station at index t.
  auto Beurteile = [&](int t, int& verschiebung) {
    verschiebung = 0;
    if (m > n) {
      // From 3 nodes to 2, offsets 0 to 7 stay, 8 to 11 are dropped, 12 to 19 move down by 4 and
      // the rest is dropped. Each test relies on the ones before it having failed.
      if (t < basis + 4 * n) return Folge::Bleibt;
      if (t < basis + 4 * m) return Folge::Entfaellt;
      if (t < basis + 4 * m + 4 * n) {
        verschiebung = 4 * (n - m);
        return Folge::Verschoben;
      }
      return Folge::Entfaellt;
    }
    // From 2 nodes to 3, offsets 0 to 7 stay and 8 to 15 move up by 4 to make room for the new
    // node.
    if (t < basis + 4 * m) return Folge::Bleibt;
    if (t < basis + 8 * m) {
      verschiebung = 4 * (n - m);
      return Folge::Verschoben;
    }
    return Folge::Unberuehrt;
  };
  int behalten = 0;
  for (int i = 0; i < Verbindungszahl();) {
    Verbindung& v = Verbindungsliste[i];
    if (v.Typ != VerbindungstypASi) {
      ++i;
      continue;
    }
    // Judge the AS-i end(s) of the station, whichever end of the wire they are.
    const bool a = IstStationsIO(v.KennungA, station) && KennungIndex(v.KennungA) >= basis;
    const bool b = IstStationsIO(v.KennungB, station) && KennungIndex(v.KennungB) >= basis;
    if (!a && !b) {
      ++i;
      continue;
    }
    int dA = 0, dB = 0;
    const Folge fA = a ? Beurteile(KennungIndex(v.KennungA), dA) : Folge::Unberuehrt;
    const Folge fB = b ? Beurteile(KennungIndex(v.KennungB), dB) : Folge::Unberuehrt;
    if (fA == Folge::Entfaellt || fB == Folge::Entfaellt) {
      if (LoescheVerbindung(v.KennungA, v.KennungB)) continue;
      ++i;
      continue;
    }
    // An end that was not judged has a shift of 0 and so keeps its key.
    v.KennungA += dA;
    v.KennungB += dB;
    // Counts a wire once even when both ends belong to the station, unlike UebernehmeVerbindungen,
    // which counts ends.
    if (fA != Folge::Unberuehrt || fB != Folge::Unberuehrt) ++behalten;
    ++i;
  }
  return behalten;
}

// One AS-i end is enough. The end's station must have AS-i enabled, and its index must lie at or
// behind the AS-i base.
int IstASiPaar(Signalkennung a, Signalkennung b) {
  auto ASiEnde = [](Signalkennung k) {
    if (k == KeineKennung || KennungArt(k) != SignalartStationsIO) return false;
    const int s = KennungStation(k);
    if (!StationGueltig(s) || !Stationstabelle[s].ASI_Enabled) return false;
    return KennungIndex(k) >= ASiBasis(s);
  };
  return (ASiEnde(a) || ASiEnde(b)) ? 1 : 0;
}

void LoeseQuelleSenke(Eigenschaft& p) {
  if (p.Kategorie != KategorieQuelleSenke) return;
  // Read before anything is cleared, as it is the only way to the other element.
  const Stationselementverweis partner = Partnerverweis(p);
  if (partner != KeinVerweis) {
    const int s = StationAusVerweis(partner);
    const Elementverweis e = ElementAusVerweis(partner);
    // Generic because components and bodies are different record types; a missing partner element
    // is skipped. Only source/sink properties whose Art differs from that of p lose their link.
    auto Loese = [&](auto* element) {
      if (element == nullptr) return;
      const int ne = Eigenschaftszahl(*element);
      for (int j = 0; j < ne; ++j) {
        Eigenschaft& q = element->Eigenschaften[j];
        if (q.Kategorie == KategorieQuelleSenke && q.Art != p.Art) Partnerverweis(q) = KeinVerweis;
      }
    };
    if (IstKomponente(e))
      Loese(Komponente(s, KomponentenIndex(e)));
    else
      Loese(Koerper(s, e));
  }
  // Done even when the partner element was not found, so p never keeps a dead link.
  Partnerverweis(p) = KeinVerweis;
}
