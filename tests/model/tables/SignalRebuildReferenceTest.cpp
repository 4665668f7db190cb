// The signal-list rebuild against a step-by-step rebuild that swaps key by
// key with the single operations, on many small random stations.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ModellFixture.h"
#include "model/WireMaintenance.h"

namespace {

constexpr int S = 1;

// Works in two phases: entries with Richtung 0 are rotated to the end, then each direction block
// is sorted by the partner key of its wires.
void OrdneNachRichtungSchrittweise(int station) {
  Stationsdaten& st = Stationstabelle[station];
  const int n = st.Signalanzahl;
  auto& e = st.Signalliste;
  for (int i = 0; i < n;) {
    if (e[i].Richtung == 1) {
      ++i;
      continue;
    }
    // When only outputs follow an output, one last rotation is made and the phase ends; without
    // this stop i would never advance and the loop would not end. Directions 0 1 0 become 1 0 0
    // after the first rotation, then the last two entries change places once more.
    bool alleAusgaenge = true;
    for (int j = i + 1; j < n; ++j)
      if (e[j].Richtung != 0) alleAusgaenge = false;
    std::rotate(e + i, e + i + 1, e + n);
    if (alleAusgaenge) break;
  }
  // An exchange sort inside the block. An entry without a partner is never swapped and keeps its
  // place, while wired entries around it move.
  for (int richtung : {1, 0}) {
    int i = 0;
    while (i < n && e[i].Richtung != richtung) ++i;
    for (; i < n && e[i].Richtung == richtung; ++i)
      for (int j = i + 1; j < n; ++j) {
        const Signalkennung u = ErmittlePartner(e[i].Kennung), v = ErmittlePartner(e[j].Kennung);
        if (u != -1 && v != -1 && e[j].Richtung == richtung && u > v) std::swap(e[i], e[j]);
      }
  }
}

// Produces the expected state: list the properties, append the robot bits, order the property
// part, then move the keys to their places pair by pair. An ordnung of 0 sorts by symbol, any
// other value by direction.
void BaueSchrittweise(int s, int ordnung) {
  Stationsdaten& st = Stationstabelle[s];
  int n = 0, c = 0;
  auto Eintrag = [&](Eigenschaft& e) {
    if (!IstSPSSignal(e)) return;
    // A provisional key of kind 1 cannot collide with the list keys of kind 2 while the final
    // places are still unknown.
    if (e.Kennung == -1) e.Kennung = BildeKennung(1, s, c++);
    Signaleintrag& x = st.Signalliste[n++];
    x.Kennung = e.Kennung;
    KopiereText(x.Symbol, e.BMK);
    KopiereText(x.Bezeichnung, e.Bezeichnung);
    KopiereText(x.Kommentar, e.Kommentar);
    x.Richtung = e.Kategorie == KategorieSensor ? 0 : 1;
    x.Digital = e.Kategorie == KategorieSensor ? (e.Signalausgabe == 3 ? 0 : 1) : (e.Ausloesung == 12 ? 0 : 1);
  };
  for (int i = 0; i < st.Koerperanzahl; ++i)
    for (int j = 0; j < st.Koerperliste[i].Eigenschaftsanzahl; ++j) Eintrag(st.Koerperliste[i].Eigenschaften[j]);
  for (int i = 0; i < st.Komponentenanzahl; ++i)
    for (int j = 0; j < st.Komponentenliste[i].Eigenschaftsanzahl; ++j)
      Eintrag(st.Komponentenliste[i].Eigenschaften[j]);
  // NummeriereVerbindungUm skips marked wire ends, so a mark left from before would hold its wire
  // back.
  for (int i = 0; i < Anwendungsdaten.Verbindungsanzahl; ++i)
    Verbindungsliste[i].MarkeA = Verbindungsliste[i].MarkeB = 0;
  const int p = n;
  for (int ri = 0; ri < Robotertabelle[s].Roboteranzahl; ++ri) {
    Roboterdaten& r = Robotertabelle[s].Roboter[ri];
    for (int seite = 0; seite < 2; ++seite) {
      const int gruppen = seite == 0 ? r.AnzahlDigiIn : r.AnzahlDigiOut;
      // Type 0 gives 8 bits per group, type 1 gives 16.
      const int bits = 8 << (seite == 0 ? r.TypDigiIn : r.TypDigiOut);
      for (int g = 0; g < gruppen; ++g)
        for (int l = 0; l < bits; ++l) {
          const Signalkennung k = BildeKennung(2, s, n);
          Signaleintrag& x = st.Signalliste[n++];
          x.Kennung = k;
          char symbol[24];
          std::snprintf(symbol, sizeof symbol, seite == 0 ? "DE%03d" : "DA%03d",
                        (seite == 0 ? r.AdrDigiIn[g] : r.AdrDigiOut[g]) + l);
          KopiereText(x.Symbol, symbol);
          KopiereText(x.Bezeichnung, r.Name);
          KopiereText(x.Kommentar, r.Name);
          x.Richtung = seite == 0 ? 1 : 0;
          x.Digital = 1;
          // The old key must be read before it is overwritten. If all keys shift up by one, old 3
          // becomes 4 and then old 4 becomes 5; the mark on the first wire end stops it from being
          // moved a second time.
          Signalkennung& alt = (seite == 0 ? r.SignaleDigiIn : r.SignaleDigiOut)[g * bits + l];
          if (alt != -1 && alt != k) NummeriereVerbindungUm(alt, k);
          alt = k;
        }
    }
  }
  // Shortens the list for the ordering, so the robot entries from p on keep the places that their
  // keys already name.
  st.Signalanzahl = p;
  if (ordnung == 0)
    SortiereSignalliste(s);
  else
    OrdneNachRichtungSchrittweise(s);
  // After step i, place i holds key i, and later steps leave it alone. List, property and wire
  // ends are swapped together, or a signal would lose its wire. Keys 1, 0 are already 0, 1 after
  // the first step.
  for (int i = 0; i < p; ++i) {
    const Signalkennung t = BildeKennung(2, s, i);
    const Signalkennung k = st.Signalliste[i].Kennung;
    if (k != t) {
      TauscheSignale(s, k, t);
      TauscheEigenschaftsSignale(s, k, t);
      TauscheVerbindungsEnden(k, t);
    }
  }
  st.Signalanzahl = n;
  // Cleared only now, so the marks of renumbered robot wires still stand during the swaps.
  for (int i = 0; i < Anwendungsdaten.Verbindungsanzahl; ++i)
    Verbindungsliste[i].MarkeA = Verbindungsliste[i].MarkeB = 0;
}

struct Zustand {
  std::vector<Signaleintrag> liste;
  std::vector<Signalkennung> eigenschaften;
  std::vector<std::pair<Signalkennung, Signalkennung>> wires;
  std::vector<Signalkennung> roboter;
};

// Copies the state out, because the second run works on the same global tables. The robot key
// arrays are taken at full length, so slots beyond the groups in use are compared too.
Zustand Lies(int s) {
  Zustand z;
  const Stationsdaten& st = Stationstabelle[s];
  z.liste.assign(st.Signalliste, st.Signalliste + st.Signalanzahl);
  for (int i = 0; i < st.Koerperanzahl; ++i)
    for (int j = 0; j < st.Koerperliste[i].Eigenschaftsanzahl; ++j)
      z.eigenschaften.push_back(st.Koerperliste[i].Eigenschaften[j].Kennung);
  for (int i = 0; i < st.Komponentenanzahl; ++i)
    for (int j = 0; j < st.Komponentenliste[i].Eigenschaftsanzahl; ++j)
      z.eigenschaften.push_back(st.Komponentenliste[i].Eigenschaften[j].Kennung);
  for (int i = 0; i < Anwendungsdaten.Verbindungsanzahl; ++i)
    z.wires.push_back({Verbindungsliste[i].KennungA, Verbindungsliste[i].KennungB});
  for (int ri = 0; ri < Robotertabelle[s].Roboteranzahl; ++ri) {
    const Roboterdaten& r = Robotertabelle[s].Roboter[ri];
    z.roboter.insert(z.roboter.end(), r.SignaleDigiIn, r.SignaleDigiIn + MaxRoboterIOBits);
    z.roboter.insert(z.roboter.end(), r.SignaleDigiOut, r.SignaleDigiOut + MaxRoboterIOBits);
  }
  return z;
}

class Neuaufbau : public ModellTest {
 protected:
  // The fixed seed makes a failing case repeatable with the same standard library. ResetGlobals
  // does not restart it, so a case depends on all draws before it.
  std::mt19937 zufall{12345};
  // Yields 0 to n - 1, so n must be at least 1.
  int Wuerfel(int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); }

  Eigenschaft ZufallsEigenschaft() {
    // Duplicates, an empty symbol, both letter cases and a byte above 127 put the ordering to the
    // test. The literal is split after \xC4 because the escape would otherwise swallow the digit
    // 1.
    static const char* symbole[] = {"B1",
                                    "b1",
                                    "Y2",
                                    "",
                                    "A7",
                                    "Y2",
                                    "\xC4"
                                    "1",
                                    "M3"};
    Eigenschaft e;
    e.Kategorie = static_cast<std::int16_t>(Wuerfel(5));
    e.Ausloesung = static_cast<std::int16_t>(std::vector<int>{1, 2, 3, 12, 6, 7}[static_cast<std::size_t>(Wuerfel(6))]);
    if (e.Kategorie == KategorieSensor) e.Signalausgabe = static_cast<std::int16_t>(1 + Wuerfel(8));
    KopiereText(e.BMK, symbole[Wuerfel(8)]);
    return e;
  }

  void ZufallsStation() {
    Station(S, 4, 4, 2, 2);
    // At least one body is needed, since ZufallsAenderung draws an index below Koerperanzahl.
    const int koerper = 1 + Wuerfel(6);
    for (int i = 0; i < koerper; ++i) {
      std::vector<Eigenschaft> es;
      for (int j = Wuerfel(5); j > 0; --j) es.push_back(ZufallsEigenschaft());
      Koerper(S, es);
    }
    for (int i = Wuerfel(3); i > 0; --i) {
      std::vector<Eigenschaft> es;
      for (int j = Wuerfel(4); j > 0; --j) es.push_back(ZufallsEigenschaft());
      Komponente(S, es);
    }
    for (int i = Wuerfel(3); i > 0; --i) {
      Roboterdaten& r = Roboter(S, i == 1 ? "R1" : "R2");
      r.AnzahlDigiIn = Wuerfel(3);
      r.AnzahlDigiOut = Wuerfel(3);
      r.TypDigiIn = Wuerfel(2);
      r.TypDigiOut = Wuerfel(2);
      // All 12 addresses are filled whatever the group count, so a group added later has one too.
      for (int g = 0; g < 12; ++g) {
        r.AdrDigiIn[g] = 8 * Wuerfel(8);
        r.AdrDigiOut[g] = 8 * Wuerfel(8);
      }
    }
  }

  // Wires the listed signals to distinct PLC points, and some to each other.
  void ZufallsVerdrahtung() {
    const Stationsdaten& st = Stationstabelle[S];
    std::vector<Signalkennung> frei;
    for (int i = 0; i < st.Signalanzahl; ++i) frei.push_back(st.Signalliste[i].Kennung);
    std::shuffle(frei.begin(), frei.end(), zufall);
    std::vector<int> punkte(80);
    for (int i = 0; i < 80; ++i) punkte[static_cast<std::size_t>(i)] = i;
    std::shuffle(punkte.begin(), punkte.end(), zufall);
    std::size_t q = 0;
    // This wire belongs to another station, and rebuilding S must leave it as it is.
    Verbinde(L(2, 0), IO(2, 0));
    // Two signals must be left because the last case takes a second one. As q only moves forward,
    // a PLC point gets at most one wire.
    while (frei.size() >= 2 && q < punkte.size()) {
      const Signalkennung k = frei.back();
      frei.pop_back();
      switch (Wuerfel(4)) {
        case 0:
          break;  // unwired
        case 1:
          Verbinde(k, IO(S, punkte[q++]));
          break;
        case 2:
          Verbinde(IO(S, punkte[q++]), k);
          break;
        default: {
          const Signalkennung b = frei.back();
          frei.pop_back();
          Verbinde(k, b);
        }
      }
    }
  }

  // New signals early and late, removed signals, changed robot I/O.
  void ZufallsAenderung() {
    Stationsdaten& st = Stationstabelle[S];
    for (int i = Wuerfel(3); i > 0; --i) {
      Koerperdaten& k = st.Koerperliste[Wuerfel(st.Koerperanzahl)];
      Eigenschaft e = ZufallsEigenschaft();
      e.Kategorie = KategorieAktor;
      e.Ausloesung = 1;
      FuegeEigenschaftHinzu(k, e);
    }
    for (int i = Wuerfel(3); i > 0; --i) {
      Koerperdaten& k = st.Koerperliste[Wuerfel(st.Koerperanzahl)];
      if (k.Eigenschaftsanzahl == 0) continue;
      Eigenschaft& e = k.Eigenschaften[Wuerfel(k.Eigenschaftsanzahl)];
      if (e.Kennung != -1) LoescheSignal(e.Kennung);
      e.Kennung = -1;
      e.Kategorie = KategorieTranslation;
      e.Ausloesung = 6;
    }
    if (Robotertabelle[S].Roboteranzahl > 0) {
      Roboterdaten& r = Robotertabelle[S].Roboter[0];
      // The extra group pushes this robot's outputs and the next robot's bits onto new keys.
      r.AnzahlDigiIn = std::min(r.AnzahlDigiIn + 1, 3);
    }
  }
};

// A first build makes the keys to be wired, then the model is changed. Both rebuilds start from
// the same saved state, so any difference comes from the rebuild itself.
TEST_F(Neuaufbau, GleichtDemSchrittweisenTauschen) {
  for (int fall = 0; fall < 80; ++fall) {
    SCOPED_TRACE(fall);
    ResetGlobals();
    ZufallsStation();
    ErzeugeSignalliste(S, -1);
    ZufallsVerdrahtung();
    ZufallsAenderung();
    const int ordnung = Wuerfel(2) == 0 ? 0 : -1;

    const Stationsdaten vorher = Stationstabelle[S];
    const std::vector<Verbindung> wiresVorher(Verbindungsliste, Verbindungsliste + Anwendungsdaten.Verbindungsanzahl);
    const Roboterbestand roboterVorher = Robotertabelle[S];

    BaueSchrittweise(S, ordnung);
    const Zustand erwartet = Lies(S);

    // Puts back what the stepwise rebuild changed. The wire count needs no restoring, as that
    // rebuild only rewrites keys and marks.
    Stationstabelle[S] = vorher;
    std::copy(wiresVorher.begin(), wiresVorher.end(), Verbindungsliste);
    Robotertabelle[S] = roboterVorher;
    ErzeugeSignalliste(S, ordnung);
    const Zustand ist = Lies(S);

    ASSERT_EQ(ist.liste.size(), erwartet.liste.size());
    for (std::size_t i = 0; i < ist.liste.size(); ++i) {
      EXPECT_EQ(ist.liste[i].Kennung, erwartet.liste[i].Kennung) << i;
      EXPECT_STREQ(ist.liste[i].Symbol, erwartet.liste[i].Symbol) << i;
      EXPECT_EQ(ist.liste[i].Richtung, erwartet.liste[i].Richtung) << i;
      EXPECT_EQ(ist.liste[i].Digital, erwartet.liste[i].Digital) << i;
    }
    EXPECT_EQ(ist.eigenschaften, erwartet.eigenschaften);
    EXPECT_EQ(ist.wires, erwartet.wires);
    EXPECT_EQ(ist.roboter, erwartet.roboter);
    // Every property signal's key is its place in the list.
    for (std::size_t i = 0; i < ist.liste.size(); ++i) EXPECT_EQ(ist.liste[i].Kennung, L(S, static_cast<int>(i)));
    if (HasFailure()) break;
  }
  // The recorder is a fixture member and is not emptied by ResetGlobals, so this covers all 80
  // cases.
  EXPECT_TRUE(Meldungen().empty());
}

}  // namespace
