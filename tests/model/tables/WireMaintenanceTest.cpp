/*
 * Exercises the operations that keep the global wire list consistent when signals, wires,
 * interface types or AS-i node counts change, and the one that unlinks source and sink partners. A
 * test builds stations, bodies and wires with the fixture's helpers, runs an operation and then
 * reads the list, its counter and the affected keys. Deleting closes up the list and keeps its
 * order, so expected positions shift. The last argument of Verbinde ends up in Wert and serves as
 * a tag that shows which wire now stands at a position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ModellFixture.h"
#include "model/WireMaintenance.h"

namespace {

// Adds a signal observer to the model fixture, so tests can check which stations were reported as
// changed. The observer captures this and must not be called once the fixture object is gone.
class Wartung : public ModellTest {
 protected:
  void SetUp() override {
    ModellTest::SetUp();
    SetzeSignalbeobachter([this](int station) { beobachtet.push_back(station); });
  }
  void TearDown() override { ModellTest::TearDown(); }
  // Reported station numbers in call order. It starts empty because each test gets its own fixture
  // object.
  std::vector<int> beobachtet;
};

TEST_F(Wartung, SignalOhneVerbindungAendertNichts) {
  Station(1);
  const int k = Koerper(1, {Aktor("A", L(1, 3)), Aktor("B", L(1, 5))});
  Verbinde(L(1, 5), IO(1, 0));
  // No wire ends at this key, so the call has no effect: the higher key 5 is not moved down and
  // the observer stays silent. Closing the gap depends on a wire having been found.
  LoescheSignal(L(1, 3));
  EXPECT_EQ(EigenschaftVon(1, k, 1).Kennung, L(1, 5));
  EXPECT_EQ(Verbindungsliste[0].KennungA, L(1, 5));
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
  EXPECT_TRUE(beobachtet.empty());
  LoescheSignal(KeineKennung);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
}

// Deleting a wired signal removes its wire and lowers the higher keys of the same station by one:
// 5 becomes 4, 7 becomes 6, while 2 stays. The same shift must reach wires, properties and robot
// tables, or they would point at different signals afterwards.
TEST_F(Wartung, GeloeschtesSignalSchliesstDieLueckeInVerbindungenEigenschaftenUndRoboterschluesseln) {
  Station(1);
  Station(2);
  const int k = Koerper(1, {Aktor("A", L(1, 3)), Aktor("B", L(1, 5)), Aktor("C", L(1, 2)), Aktor("D", L(1, 7))});
  const int k2 = Koerper(2, {Aktor("X", L(2, 5))});
  // Held as a reference, so the checks after the deletion see the shifted keys in the real robot
  // record.
  Roboterdaten& r = Roboter(1, "R");
  r.AnzahlDigiIn = 2;  // two groups of 8 bits, keys 10..25
  for (int i = 0; i < 16; ++i) r.SignaleDigiIn[i] = L(1, 10 + i);
  r.SignaleDigiIn[16] = L(1, 40);  // beyond the table in use: untouched
  Verbinde(IO(1, 0), L(1, 3), 0, 1);
  Verbinde(L(1, 5), IO(1, 1), 0, 2);
  Verbinde(IO(1, 2), L(1, 7), 0, 3);
  Verbinde(L(2, 5), IO(2, 9), 0, 4);
  Verbinde(L(1, 2), IO(1, 4), 0, 5);

  LoescheSignal(L(1, 3));

  // The first wire is gone and the other four move up one place in their old order, so the wire
  // tagged 2 now stands at index 0.
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 4);
  EXPECT_EQ(Verbindungsliste[0].KennungA, L(1, 4));
  EXPECT_EQ(Verbindungsliste[0].Wert, 2);
  EXPECT_EQ(Verbindungsliste[1].KennungB, L(1, 6));
  EXPECT_EQ(Verbindungsliste[2].KennungA, L(2, 5));   // another station keeps its key
  EXPECT_EQ(Verbindungsliste[3].KennungA, L(1, 2));   // below the gap
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(1, 1));  // PLC points keep their place
  EXPECT_EQ(EigenschaftVon(1, k, 1).Kennung, L(1, 4));
  EXPECT_EQ(EigenschaftVon(1, k, 2).Kennung, L(1, 2));
  EXPECT_EQ(EigenschaftVon(1, k, 3).Kennung, L(1, 6));
  EXPECT_EQ(EigenschaftVon(2, k2, 0).Kennung, L(2, 5));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r.SignaleDigiIn[i], L(1, 9 + i)) << i;
  EXPECT_EQ(r.SignaleDigiIn[16], L(1, 40));
  // One report for station 1, although several wires, properties and robot keys of that station
  // were changed.
  EXPECT_EQ(beobachtet, std::vector<int>{1});
}

TEST_F(Wartung, GeloeschterSPSPunktVerschiebtKeineAnderenPunkte) {
  Station(0);
  Verbinde(L(0, 0), IO(0, 3));
  Verbinde(L(0, 1), IO(0, 5));
  // Here the deleted key is the PLC end. The wire disappears, but point 5 keeps its number, and
  // the signal at the other end of the remaining wire is not renumbered either.
  LoescheSignal(IO(0, 3));
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(0, 5));
  EXPECT_EQ(Verbindungsliste[0].KennungA, L(0, 1));
}

TEST_F(Wartung, VerbindungWirdInBeideRichtungenGefunden) {
  Verbinde(L(0, 1), IO(0, 1));
  Verbinde(L(0, 2), IO(0, 2));
  EXPECT_EQ(LoescheVerbindung(IO(0, 2), L(0, 2)), 1);
  // Both keys must belong to the same wire. L(0, 1) is still wired, but to a different point, so
  // nothing is removed and the result is 0.
  EXPECT_EQ(LoescheVerbindung(L(0, 1), IO(0, 2)), 0);
  EXPECT_EQ(LoescheVerbindung(L(0, 1), IO(0, 1)), 1);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 0);
  EXPECT_EQ(LoescheVerbindung(L(0, 1), IO(0, 1)), 0);
}

TEST_F(Wartung, StationsverbindungenZaehlenUndLoeschen) {
  Verbinde(L(0, 1), IO(0, 1), 0, 10);
  Verbinde(IO(0, 2), IO(0, 20), 0, 20);  // counts twice
  Verbinde(L(1, 0), IO(1, 0), 1, 30);
  Verbinde(IO(1, 1), L(0, 3), 0, 40);
  Verbinde(L(0, 4), L(1, 4), 0, 50);
  // Counts wire ends at PLC points of the station, not wires: one from the first wire and two from
  // the second give 3. The wire tagged 50 joins two L keys and counts for neither station.
  EXPECT_EQ(ZaehleStationsVerbindungen(0), 3);
  EXPECT_EQ(ZaehleStationsVerbindungen(1), 2);
  EXPECT_EQ(ZaehleStationsVerbindungen(2), 0);
  // Deletion returns wires, so the wire with both ends on station 0 counts once here and the
  // result is 2, not 3.
  EXPECT_EQ(LoescheStationsVerbindungen(0), 2);
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
  // Later wires keep their type and value.
  EXPECT_EQ(Verbindungsliste[0].Typ, 1);
  EXPECT_EQ(Verbindungsliste[0].Wert, 30);
  EXPECT_EQ(Verbindungsliste[1].Wert, 40);
  EXPECT_EQ(LoescheStationsVerbindungen(3), 0);
}

TEST_F(Wartung, BetriebsmittelverbindungenEinerStation) {
  Verbinde(L(0, 1), IO(0, 1), 0, 1);
  Verbinde(IO(1, 2), L(1, 7), 0, 2);
  Verbinde(IO(0, 2), IO(1, 3), 0, 3);
  Verbinde(L(1, 4), L(0, 4), 0, 4);
  // An L key of station 1 at either end decides, which removes the wires tagged 2 and 4. The wire
  // tagged 3 touches station 1 just through a PLC point and stays.
  EXPECT_EQ(LoescheBetriebsmittelVerbindungen(1), 2);
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 2);
  EXPECT_EQ(Verbindungsliste[0].Wert, 1);
  EXPECT_EQ(Verbindungsliste[1].Wert, 3);
  EXPECT_EQ(LoescheRoboterVerbindungen(0), 1);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
}

TEST_F(Wartung, ASiVerbindungenEinerStation) {
  Stationsdaten& s = Station(0, 1, 1);
  s.ASI_Enabled = 1;
  s.ASI_Knoten = 2;
  Verbinde(L(0, 0), IO(0, 16), 1, 1);
  Verbinde(L(0, 1), IO(0, 1), 0, 2);
  Verbinde(IO(0, 20), L(0, 2), 1, 3);
  Verbinde(L(1, 0), IO(1, 16), 1, 4);
  // One input and one output byte take up indices 0 to 15, so AS-i points start at 16. The wires
  // tagged 1 and 3 go, one with its AS-i point at end B and one at end A; the digital wire and
  // station 1 are left alone.
  LoescheASiVerbindungen(0);
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 2);
  EXPECT_EQ(Verbindungsliste[0].Wert, 2);
  EXPECT_EQ(Verbindungsliste[1].Wert, 4);
}

TEST_F(Wartung, InterfacetypwechselVerlegtDieVerbindungen) {
  // Type 5: 2 input and 2 output bytes; type 2: 1 and 1; no analog I/O.
  Station(0, 1, 1);
  Verbinde(L(0, 0), IO(0, 12), 0, 1);  // input bit 12: no room
  Verbinde(L(0, 1), IO(0, 3), 0, 2);   // input bit 3: stays
  Verbinde(IO(0, 17), L(0, 2), 0, 3);  // output offset 1: index 9
  Verbinde(L(0, 3), IO(0, 25), 0, 4);  // output offset 9: no room
  Verbinde(L(1, 0), IO(1, 12), 0, 5);  // another station
  EXPECT_EQ(ZaehleStationsVerbindungen(0), 4);
  // The station already has the sizes of the new type 2, and the old layout is given by type
  // number 5. Old outputs start at 16 and new ones at 8, so 17 is output offset 1 and becomes 9.
  // Offset 9 exceeds the eight new outputs, so that wire is removed.
  EXPECT_EQ(UebernehmeVerbindungen(0, 5, 2), 2);
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(0, 3));
  EXPECT_EQ(Verbindungsliste[1].KennungA, IO(0, 9));
  EXPECT_EQ(Verbindungsliste[1].Wert, 3);
  EXPECT_EQ(Verbindungsliste[2].KennungB, IO(1, 12));
}

// Each section starts where the previous one ends. The old layout has outputs at 16, AI at 32, AO
// at 36 and AS-i at 38; the new one has them at 32, 64, 68 and 70. A point keeps its offset within
// its section, so old AO 1 moves from 37 to 69.
TEST_F(Wartung, InterfacetypwechselMitAnalogenUndASiPunkten) {
  // Type 9: 2/2 bytes, 4 AI, 2 AO; type 1: 4/4 bytes, 4 AI, 2 AO.
  Stationsdaten& s = Station(0, 4, 4, 4, 2);
  s.ASI_Enabled = 1;
  s.ASI_Knoten = 1;
  Verbinde(L(0, 0), IO(0, 32 + 1), 0, 1);  // old AI 1 (16 + 16 + 1)
  Verbinde(L(0, 1), IO(0, 36 + 1), 0, 2);  // old AO 1
  Verbinde(L(0, 2), IO(0, 38 + 2), 1, 3);  // old AS-i point 2
  Verbinde(IO(0, 0), IO(0, 20), 0, 4);     // both ends on the station: input 0, output 4
  // The result counts carried-over ends: four wires give 5 because the last one has both ends on
  // this station.
  EXPECT_EQ(UebernehmeVerbindungen(0, 9, 1), 5);
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(0, 64 + 1));
  EXPECT_EQ(Verbindungsliste[1].KennungB, IO(0, 68 + 1));
  EXPECT_EQ(Verbindungsliste[2].KennungB, IO(0, 70 + 2));
  EXPECT_EQ(Verbindungsliste[3].KennungA, IO(0, 0));
  EXPECT_EQ(Verbindungsliste[3].KennungB, IO(0, 32 + 4));
  // An unknown new type or a negative station yields 0.
  EXPECT_EQ(UebernehmeVerbindungen(0, 1, 99), 0);
  EXPECT_EQ(UebernehmeVerbindungen(-1, 1, 2), 0);
}

// Gives station 0 four AS-i nodes behind 16 digital points and no analog ones. A node has four
// inputs and four outputs, and the inputs of all nodes come before the outputs. Four nodes
// therefore occupy offsets 0 to 15 for inputs and 16 to 31 for outputs.
class ASiKnoten : public Wartung {
 protected:
  // Index of the first AS-i point of station 0; the tests add AS-i offsets to it.
  int basis = 0;
  void SetUp() override {
    Wartung::SetUp();
    Stationsdaten& s = Station(0, 1, 1, 0, 0);
    s.ASI_Enabled = 1;
    s.ASI_Knoten = 4;
    basis = 16;
  }
};

TEST_F(ASiKnoten, VonVierAufZweiKnoten) {
  Verbinde(L(0, 0), IO(0, basis + 5), 1, 1);   // input that stays
  Verbinde(L(0, 1), IO(0, basis + 9), 1, 2);   // input that goes
  Verbinde(IO(0, basis + 17), L(0, 2), 1, 3);  // output that moves down, AS-i end is end A
  Verbinde(L(0, 3), IO(0, basis + 25), 1, 4);  // output that goes
  Verbinde(L(0, 4), IO(0, 3), 0, 5);           // not an AS-i wire
  Stationstabelle[0].ASI_Knoten = 2;
  // Two nodes leave eight inputs and eight outputs, with outputs now starting at offset 8. Output
  // 17 was number 1 of its section and becomes 9; input 9 and output 25 no longer fit. The result
  // counts the two adapted AS-i wires, not the digital wire that also remains.
  EXPECT_EQ(PasseASiVerbindungenAn(0, 4, 2), 2);
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(0, basis + 5));
  EXPECT_EQ(Verbindungsliste[1].KennungA, IO(0, basis + 9));
  EXPECT_EQ(Verbindungsliste[1].KennungB, L(0, 2));
  EXPECT_EQ(Verbindungsliste[2].Wert, 5);
}

TEST_F(ASiKnoten, VonZweiAufVierKnoten) {
  Stationstabelle[0].ASI_Knoten = 2;
  Verbinde(L(0, 0), IO(0, basis + 3), 1, 1);   // input: kept
  Verbinde(IO(0, basis + 9), L(0, 1), 1, 2);   // output: moves up by 8
  Verbinde(L(0, 2), IO(0, basis + 20), 1, 3);  // beyond: untouched, not counted
  // Two old nodes end at offset 15, so offset 20 belongs to neither section and is skipped. Output
  // 9 is number 1 of its section and moves to 16 + 1 = 17.
  EXPECT_EQ(PasseASiVerbindungenAn(0, 2, 4), 2);
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(0, basis + 3));
  EXPECT_EQ(Verbindungsliste[1].KennungA, IO(0, basis + 17));
  EXPECT_EQ(Verbindungsliste[2].KennungB, IO(0, basis + 20));
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
}

TEST_F(ASiKnoten, DieASiSeiteEinerVerbindungWirdBeurteilt) {
  // AS-i output at end A, a digital point of the same station at end B.
  Verbinde(IO(0, basis + 18), IO(0, 2), 1, 1);
  // AS-i input at end B of another station: station 0's digital end is no AS-i point.
  Stationsdaten& s1 = Station(1, 1, 1);
  s1.ASI_Enabled = 1;
  s1.ASI_Knoten = 4;
  Verbinde(IO(0, 3), IO(1, 16 + 12), 1, 2);
  // Output 18 becomes 8 + 2 = 10, while the digital end at point 2 stays. The second wire has
  // offset 12 on station 1, which would not fit two nodes, but that station is not the one being
  // changed.
  EXPECT_EQ(PasseASiVerbindungenAn(0, 4, 2), 1);
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, 2);
  EXPECT_EQ(Verbindungsliste[0].KennungA, IO(0, basis + 10));
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(0, 2));
  EXPECT_EQ(Verbindungsliste[1].KennungB, IO(1, 28));
}

TEST_F(ASiKnoten, GleicheKnotenzahlAendertNichts) {
  Verbinde(L(0, 0), IO(0, basis + 20), 1, 1);
  // With equal node counts the result is 0 even though an AS-i wire exists, so 0 does not mean
  // that the station has none.
  EXPECT_EQ(PasseASiVerbindungenAn(0, 4, 4), 0);
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(0, basis + 20));
  EXPECT_EQ(PasseASiVerbindungenAn(-3, 4, 2), 0);
}

struct ASiPaarFall {
  Signalkennung a, b;
  int erwartet;
};

// One end within the AS-i range of its station is enough, whichever end it is. For station 0 the
// range is 16 to 47, so the rows test both borders and index 15 just below. Index 16 on station 2
// does not count because AS-i is off there.
TEST_F(ASiKnoten, ASiPaare) {
  Station(2, 1, 1);  // AS-i off
  const ASiPaarFall faelle[] = {
      {IO(0, basis), L(0, 0), 1},      {L(0, 0), IO(0, basis + 31), 1}, {IO(0, basis - 1), L(0, 0), 0},
      {IO(2, 16), L(2, 0), 0},         {L(0, 1), L(0, 2), 0},           {KeineKennung, KeineKennung, 0},
      {IO(0, 2), IO(0, basis + 4), 1},
  };
  for (const auto& f : faelle) EXPECT_EQ(IstASiPaar(f.a, f.b), f.erwartet) << std::hex << f.a << " " << f.b;
}

TEST_F(Wartung, QuelleUndSenkeWerdenBeidseitigGeloest) {
  Station(0);
  Station(3);
  Eigenschaft quelle;
  quelle.Kategorie = KategorieQuelleSenke;
  quelle.Art = ArtQuelle;
  // Copied from the source so that both share the category; the kind alone tells source from sink.
  Eigenschaft senke = quelle;
  senke.Art = ArtSenke;
  Eigenschaft andereQuelle = quelle;
  const int kq = Koerper(0, {quelle});
  const int ks = Komponente(3, {senke, andereQuelle});
  // A reference combines station and element. A component goes through KomponentenVerweis first,
  // while a body index is used directly, as in the reference back to kq.
  Partnerverweis(EigenschaftVon(0, kq)) = BildeStationselementverweis(3, KomponentenVerweis(ks));
  Komponentendaten& komp = Stationstabelle[3].Komponentenliste[ks];
  Partnerverweis(komp.Eigenschaften[0]) = BildeStationselementverweis(0, kq);
  Partnerverweis(komp.Eigenschaften[1]) = 1234;
  // Called on one side, it must clear both: its own reference and that of the opposite kind in the
  // partner element. A one-sided reference would otherwise remain.
  LoeseQuelleSenke(EigenschaftVon(0, kq));
  EXPECT_EQ(Partnerverweis(EigenschaftVon(0, kq)), KeinVerweis);
  EXPECT_EQ(Partnerverweis(komp.Eigenschaften[0]), KeinVerweis);
  EXPECT_EQ(Partnerverweis(komp.Eigenschaften[1]), 1234);  // same kind: left alone
}

TEST_F(Wartung, LoesenLaesstAndereKategorienUndFehlendePartnerUnberuehrt) {
  Eigenschaft achse;
  achse.Kategorie = KategorieTranslation;
  achse.NegGrenzeGesetzt = 1;
  LoeseQuelleSenke(achse);
  EXPECT_EQ(achse.NegGrenzeGesetzt, 1);
  Eigenschaft quelle;
  quelle.Kategorie = KategorieQuelleSenke;
  quelle.Art = ArtQuelle;
  Partnerverweis(quelle) = BildeStationselementverweis(9, 77);  // station without elements
  // The partner cannot be found, yet the property's own reference is still cleared, so a dangling
  // reference can be removed this way.
  LoeseQuelleSenke(quelle);
  EXPECT_EQ(Partnerverweis(quelle), KeinVerweis);
}

}  // namespace
