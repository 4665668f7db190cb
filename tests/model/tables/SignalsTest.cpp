/*
 * Checks how a station's signal list is built, ordered and limited, and how wires are looked up
 * and renumbered by key. Where wires have to follow their signals, a test builds a station, wires
 * its keys and builds again, then compares properties, robot tables and wires. The rule behind
 * this is that a list key names its entry's place, so a reordering must carry the new key into the
 * property or robot table and into the wires. Other tests fill the list or the wiring by hand to
 * try a single operation without a build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModellFixture.h"

namespace {

using Signale = ModellTest;

struct KennungsFall {
  int art, station, index;
  Signalkennung kennung;
};

// A key holds the index in its low 12 bits, the station in the next 8 and the kind above them: 2,
// 1, 3 gives 0x200000 + 0x1000 + 3 = 0x201003. The rows with 4095 and 255 fill a field completely
// to show that it does not spill into the next one.
TEST_F(Signale, KennungenWerdenGepacktUndZerlegt) {
  const KennungsFall faelle[] = {
      {1, 0, 0, 0x100000},    {2, 1, 3, 0x201003},   {4, 15, 4095, 0x40FFFF},
      {2, 15, 511, 0x20F1FF}, {4, 255, 0, 0x4FF000}, {0, 0, 1, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.kennung);
    EXPECT_EQ(BildeKennung(f.art, f.station, f.index), f.kennung);
    EXPECT_EQ(KennungArt(f.kennung), f.art);
    EXPECT_EQ(KennungStation(f.kennung), f.station);
    EXPECT_EQ(KennungIndex(f.kennung), f.index);
  }
  EXPECT_EQ(MaxKennung, 0xFFFFFF);
}

TEST_F(Signale, StationsIOReihenfolgeDerIndizes) {
  Stationsdaten& s = Station(0, 2, 1, 3, 2);
  s.ASI_Enabled = 1;
  s.ASI_Knoten = 4;
  // Digital sizes count bytes and analog sizes count channels: 2 bytes give 16 bits, 1 byte ends
  // at 24, 3 analog inputs end at 27 and 2 outputs at 29. The 4 AS-i nodes add 4 points each in
  // both directions, so the blocks end at 45 and 61.
  StationsIOAufteilung a = ErmittleIOAufteilung(0);
  EXPECT_EQ(a.DigitalEin, 0);
  EXPECT_EQ(a.DigitalAus, 16);
  EXPECT_EQ(a.AnalogEin, 24);
  EXPECT_EQ(a.AnalogAus, 27);
  EXPECT_EQ(a.ASiEin, 29);
  EXPECT_EQ(a.ASiAus, 45);
  EXPECT_EQ(a.Ende, 61);
  // Switched off, AS-i takes no points even though the node count is still 4, so both blocks
  // shrink to nothing at 29.
  s.ASI_Enabled = 0;
  a = ErmittleIOAufteilung(0);
  EXPECT_EQ(a.ASiAus, 29);
  EXPECT_EQ(a.Ende, 29);
  // 16 slaves use all 16 slave bytes, a 17th never counts.
  s.ASI_Enabled = 1;
  s.ASI_Knoten = 17;
  a = ErmittleIOAufteilung(0);
  // Uncapped, 17 nodes with 8 points each would give 136 instead of 128.
  EXPECT_EQ(a.Ende - a.ASiEin, 8 * MaxASiSlaves);
}

TEST_F(Signale, LeereStationErgibtLeereListe) {
  Station(0);
  // A wire between two I/O points carries no list key, so a build without signals must leave both
  // ends alone.
  Verbinde(IO(0, 1), IO(0, 17));
  EXPECT_EQ(ErzeugeSignalliste(0, -1), 0);
  EXPECT_EQ(Stationstabelle[0].Signalanzahl, 0);
  EXPECT_EQ(Verbindungsliste[0].KennungA, IO(0, 1));
  EXPECT_EQ(Verbindungsliste[0].KennungB, IO(0, 17));
  EXPECT_TRUE(Meldungen().empty());
}

TEST_F(Signale, NeueEigenschaftenErhaltenSchlüsselIhrerListenstelle) {
  Station(2);
  const int k = Koerper(2, {Aktor("Y1"), Sensor("B1")});
  EXPECT_EQ(ErzeugeSignalliste(2, -1), 2);
  const Stationsdaten& s = Stationstabelle[2];
  // Inputs (the actuator) ahead of outputs (the sensor).
  EXPECT_EQ(s.Signalliste[0].Kennung, L(2, 0));
  EXPECT_STREQ(s.Signalliste[0].Symbol, "Y1");
  EXPECT_STREQ(s.Signalliste[0].Bezeichnung, "Lampe Y1");
  EXPECT_STREQ(s.Signalliste[0].Kommentar, "Kommentar");
  EXPECT_EQ(s.Signalliste[0].Richtung, 1);
  EXPECT_EQ(s.Signalliste[0].Digital, 1);
  EXPECT_EQ(s.Signalliste[1].Kennung, L(2, 1));
  EXPECT_STREQ(s.Signalliste[1].Symbol, "B1");
  EXPECT_EQ(s.Signalliste[1].Richtung, 0);
  // The keys written back into the properties must name the same places as the list entries.
  EXPECT_EQ(EigenschaftVon(2, k, 0).Kennung, L(2, 0));
  EXPECT_EQ(EigenschaftVon(2, k, 1).Kennung, L(2, 1));
}

TEST_F(Signale, ZweiNeueSensorenErhaltenErstVorlaeufigeSchluessel) {
  Station(1);
  Koerper(1, {Sensor("B2"), Sensor("B1")});
  // Order by symbol: the provisional keys 0 and 1 are handed out in walk
  // order, then B1 takes place 0.
  EXPECT_EQ(ErzeugeSignalliste(1, 0), 2);
  EXPECT_EQ(EigenschaftVon(1, 0, 0).Kennung, L(1, 1));
  EXPECT_EQ(EigenschaftVon(1, 0, 1).Kennung, L(1, 0));
  EXPECT_STREQ(Stationstabelle[1].Signalliste[0].Symbol, "B1");
  // No provisional key may outlast the build; here it would mean that a property was missed when
  // the final keys were handed out.
  for (int i = 0; i < 2; ++i) EXPECT_NE(KennungArt(EigenschaftVon(1, 0, i).Kennung), SignalartEigenschaftVorlaeufig);
}

// The fields richtung and digital are compared only if gelistet is true.
struct SignalartFall {
  Eigenschaft e;
  bool gelistet;
  int richtung;
  int digital;
};

// Whether a value counts depends on the category: 3 is not listed in category 0, yet in category 3
// it is listed with Digital 0. Categories 0 to 2 give direction 1 and category 3 gives direction
// 0. The rows of categories 4 and 5 are left out although their value 1 is listed elsewhere.
TEST_F(Signale, NurSPSSignaleWerdenGelistet) {
  auto mit = [](Eigenschaft e, std::int16_t kategorie, std::int16_t wert) {
    e.Kategorie = kategorie;
    e.Ausloesung = wert;
    return e;
  };
  const Eigenschaft basis = Aktor("X");
  const SignalartFall faelle[] = {
      {mit(basis, 0, 1), true, 1, 1},  {mit(basis, 1, 2), true, 1, 1},   {mit(basis, 2, 12), true, 1, 0},
      {mit(basis, 0, 3), false, 0, 0}, {mit(basis, 2, 13), false, 0, 0}, {mit(basis, 2, 10), false, 0, 0},
      {mit(basis, 3, 1), true, 0, 1},  {mit(basis, 3, 2), true, 0, 1},   {mit(basis, 3, 3), true, 0, 0},
      {mit(basis, 3, 7), false, 0, 0}, {mit(basis, 3, 4), false, 0, 0},  {mit(basis, 4, 1), false, 0, 0},
      {mit(basis, 5, 1), false, 0, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << "Kategorie " << f.e.Kategorie << " Wert " << f.e.Ausloesung);
    // Each row needs an empty model, or the signals of earlier rows would add to the count.
    ResetGlobals();
    Station(0);
    Koerper(0, {f.e});
    ASSERT_EQ(ErzeugeSignalliste(0, -1), f.gelistet ? 1 : 0);
    if (!f.gelistet) {
      // A property left out of the list must not have been given a key on the way.
      EXPECT_EQ(EigenschaftVon(0, 0).Kennung, KeineKennung);
      continue;
    }
    EXPECT_EQ(Stationstabelle[0].Signalliste[0].Richtung, f.richtung);
    EXPECT_EQ(Stationstabelle[0].Signalliste[0].Digital, f.digital);
  }
}

TEST_F(Signale, KoerperVorKomponentenUndLangeTexteGekuerzt) {
  Station(0);
  // Created before the body on purpose: the list order comes from walking bodies first, not from
  // the order of creation.
  Komponente(0, {Aktor("K")});
  Eigenschaft lang = Aktor("B");
  // A symbol of 16 characters must arrive in the list whole, which the comparison with all of bmk
  // shows.
  const std::string bmk(16, 'M');
  KopiereText(lang.BMK, bmk.c_str());
  Koerper(0, {lang});
  ASSERT_EQ(ErzeugeSignalliste(0, -1), 2);
  EXPECT_STREQ(Stationstabelle[0].Signalliste[0].Symbol, bmk.c_str());
  EXPECT_STREQ(Stationstabelle[0].Signalliste[1].Symbol, "K");
  EXPECT_EQ(Stationstabelle[0].Komponentenliste[0].Eigenschaften[0].Kennung, L(0, 1));
}

// The property takes place 0, the word of inputs 1 to 16 and the byte of outputs 17 to 24, 25
// entries in all. Symbols count from the group's address while keys count list places, so input
// bit 0 is DE008 with key index 1.
TEST_F(Signale, RoboterEinUndAusgaengeFolgenDenEigenschaften) {
  Station(3);
  Koerper(3, {Aktor("Y1")});
  Roboterdaten& r = Roboter(3, "RV-2AJ");
  r.TypDigiIn = 1;  // word
  r.AnzahlDigiIn = 1;
  r.AdrDigiIn[0] = 8;
  r.TypDigiOut = 0;  // byte
  r.AnzahlDigiOut = 1;
  r.AdrDigiOut[0] = 0;
  ASSERT_EQ(ErzeugeSignalliste(3, -1), 1 + 16 + 8);
  const Stationsdaten& s = Stationstabelle[3];
  for (int l = 0; l < 16; ++l) {
    const Signaleintrag& e = s.Signalliste[1 + l];
    char symbol[24];
    std::snprintf(symbol, sizeof symbol, "DE%03d", 8 + l);
    EXPECT_STREQ(e.Symbol, symbol);
    EXPECT_EQ(e.Kennung, L(3, 1 + l));
    EXPECT_EQ(r.SignaleDigiIn[l], L(3, 1 + l));
    EXPECT_EQ(e.Richtung, 1);
    EXPECT_EQ(e.Digital, 1);
    EXPECT_STREQ(e.Bezeichnung, "RV-2AJ");
    EXPECT_STREQ(e.Kommentar, "RV-2AJ");
  }
  EXPECT_STREQ(s.Signalliste[17].Symbol, "DA000");
  EXPECT_STREQ(s.Signalliste[24].Symbol, "DA007");
  EXPECT_EQ(s.Signalliste[24].Richtung, 0);
  EXPECT_EQ(r.SignaleDigiOut[7], L(3, 24));
  // A byte group fills slots 0 to 7, and the slot behind it stays without a key.
  EXPECT_EQ(r.SignaleDigiOut[8], KeineKennung);
}

// Keys move up one by one here, which is the risky direction: input bit 2 goes from 3 places in to
// key 3, the old key of bit 3. If its wire were renumbered again when bit 3 moves to 4, it would
// end up on the wrong signal.
TEST_F(Signale, RoboterschluesselNehmenIhreVerbindungenMit) {
  Station(0);
  Roboterdaten& r = Roboter(0, "R");
  r.AnzahlDigiIn = 1;
  r.AnzahlDigiOut = 1;
  ASSERT_EQ(ErzeugeSignalliste(0, -1), 16);
  // Inputs DE000.. at 0..7, outputs at 8..15; wire input bit 2 and output bit 5.
  Verbinde(L(0, 2), IO(0, 16 + 2));
  Verbinde(IO(0, 5), L(0, 8 + 5));
  // A new property signal pushes every robot key up by one.
  Koerper(0, {Aktor("Y1")});
  ASSERT_EQ(ErzeugeSignalliste(0, -1), 17);
  EXPECT_EQ(r.SignaleDigiIn[2], L(0, 3));
  EXPECT_EQ(r.SignaleDigiOut[5], L(0, 14));
  EXPECT_EQ(ErmittlePartner(IO(0, 18)), L(0, 3));
  EXPECT_EQ(ErmittlePartner(IO(0, 5)), L(0, 14));
  // Robot renumbering marks are run-time state and cleared afterwards.
  EXPECT_EQ(Verbindungsliste[0].MarkeA, 0);
  EXPECT_EQ(Verbindungsliste[1].MarkeB, 0);
}

// Key 8 has two claims during the build: robot bit 7 moves from 7 to 8, while the property leaves
// 8 for 0. Three wires show that the ends are told apart by their signal and not just by the
// number they hold at that moment.
TEST_F(Signale, EigenschaftsschluesselDerAufRoboterplaetzeFaellt) {
  // Before: robot inputs at 0..7 (one wired), then a property at 8 (wired).
  Station(0);
  Roboterdaten& r = Roboter(0, "R");
  r.AnzahlDigiIn = 1;
  for (int l = 0; l < 8; ++l) r.SignaleDigiIn[l] = L(0, l);
  // The last robot bit moves onto the property's old key 8 while the
  // property's wire still holds 8: each wire must stay with its own signal.
  Verbinde(L(0, 7), IO(0, 7));
  Verbinde(L(0, 0), IO(0, 0));
  const int k = Koerper(0, {Aktor("Y1", L(0, 8))});
  Verbinde(IO(0, 20), L(0, 8));
  ASSERT_EQ(ErzeugeSignalliste(0, -1), 9);
  // Now the property is signal 0 and the robot bits 1..8.
  EXPECT_EQ(EigenschaftVon(0, k).Kennung, L(0, 0));
  EXPECT_EQ(r.SignaleDigiIn[0], L(0, 1));
  EXPECT_EQ(r.SignaleDigiIn[7], L(0, 8));
  EXPECT_EQ(ErmittlePartner(IO(0, 20)), L(0, 0));
  EXPECT_EQ(ErmittlePartner(IO(0, 0)), L(0, 1));
  EXPECT_EQ(ErmittlePartner(IO(0, 7)), L(0, 8));
}

// By symbol the keys are A1 0, A2 1, S1 2 and S3 3, with wires to points 29, 27, 28 and 30. By
// direction the actuators come first and then the sensors, each block by rising point. A1 and A2
// therefore trade keys, and their wires have to follow.
TEST_F(Signale, NachSymbolUndDannNachRichtungBleibtDieVerdrahtung) {
  Station(1);
  const int k = Koerper(1, {Sensor("S3"), Aktor("A1"), Sensor("S1"), Aktor("A2")});
  ASSERT_EQ(ErzeugeSignalliste(1, 0), 4);
  std::vector<Signalkennung> partnerVorher;
  for (int i = 0; i < 4; ++i) {
    Verbinde(EigenschaftVon(1, k, i).Kennung, IO(1, 30 - i));
  }
  // Partners are noted per property, since the keys are about to change while the properties stay
  // where they are.
  for (int i = 0; i < 4; ++i) partnerVorher.push_back(ErmittlePartner(EigenschaftVon(1, k, i).Kennung));
  ASSERT_EQ(ErzeugeSignalliste(1, -1), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Signalkennung neu = EigenschaftVon(1, k, i).Kennung;
    EXPECT_EQ(KennungArt(neu), SignalartListe);
    EXPECT_EQ(ErmittlePartner(neu), partnerVorher[static_cast<std::size_t>(i)]);
    // The list entry at the key's index is this property's.
    EXPECT_STREQ(Stationstabelle[1].Signalliste[KennungIndex(neu)].Symbol, EigenschaftVon(1, k, i).BMK);
  }
  // Wired inputs in partner order, then wired outputs in partner order.
  const Stationsdaten& s = Stationstabelle[1];
  EXPECT_STREQ(s.Signalliste[0].Symbol, "A2");  // partner IO 27
  EXPECT_STREQ(s.Signalliste[1].Symbol, "A1");  // partner IO 29
  EXPECT_STREQ(s.Signalliste[2].Symbol, "S1");  // partner IO 28
  EXPECT_STREQ(s.Signalliste[3].Symbol, "S3");  // partner IO 30
}

// Two sensors and two actuators rewired crosswise: each block follows its
// partners, not the symbols, and the wiring stays with its properties.
TEST_F(Signale, UeberKreuzVerdrahteteBloeckeFolgenIhrenPartnern) {
  Station(1);
  const int k = Koerper(1, {Sensor("S1"), Sensor("S2"), Aktor("A1"), Aktor("A2")});
  ASSERT_EQ(ErzeugeSignalliste(1, 0), 4);
  // The first build gives A1, A2, S1, S2 the keys 0 to 3. Their points are 27, 25, 30 and 28, so
  // both blocks turn round and each pair trades keys in the second build.
  const int partner[] = {30, 28, 27, 25};  // S1 on the higher point, A1 on the higher point
  for (int i = 0; i < 4; ++i) Verbinde(EigenschaftVon(1, k, i).Kennung, IO(1, partner[i]));
  ASSERT_EQ(ErzeugeSignalliste(1, -1), 4);
  const Stationsdaten& s = Stationstabelle[1];
  const char* erwartet[] = {"A2", "A1", "S2", "S1"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(s.Signalliste[i].Symbol, erwartet[i]) << i;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Signalkennung neu = EigenschaftVon(1, k, i).Kennung;
    EXPECT_EQ(ErmittlePartner(neu), IO(1, partner[i]));
    EXPECT_STREQ(s.Signalliste[KennungIndex(neu)].Symbol, EigenschaftVon(1, k, i).BMK);
  }
}

// The four filled entries are sorted among places 0, 2, 3 and 4, while the empty ones stay at 1
// and 5. Bytes compare as unsigned values: A is 0x41, B1 comes before b1, and \xC4 goes last,
// where a signed comparison would put it first.
TEST_F(Signale, SortierungNachSymbolInBytefolgeMitLeerenAufIhremPlatz) {
  Station(0);
  Stationsdaten& s = Stationstabelle[0];
  const char* symbole[] = {"b1", "", "B1", "\xC4", "A", ""};  // "Ä" as Windows-1252
  s.Signalanzahl = 6;
  for (int i = 0; i < 6; ++i) {
    KopiereText(s.Signalliste[i].Symbol, symbole[i]);
    s.Signalliste[i].Kennung = L(0, i);
  }
  SortiereSignalliste(0);
  const char* erwartet[] = {"A", "", "B1", "b1", "\xC4", ""};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(s.Signalliste[i].Symbol, erwartet[i]) << i;
  EXPECT_EQ(s.Signalliste[1].Kennung, L(0, 1));
  EXPECT_EQ(s.Signalliste[5].Kennung, L(0, 5));
}

TEST_F(Signale, RichtungsordnungSchiebtAusgaengeNachHinten) {
  Station(0);
  Stationsdaten& s = Stationstabelle[0];
  // a(0) x(1) b(0) c(0): the last output met rotates once more before the phase stops.
  const char* symbole[] = {"a", "x", "b", "c"};
  const int richtung[] = {0, 1, 0, 0};
  s.Signalanzahl = 4;
  for (int i = 0; i < 4; ++i) {
    KopiereText(s.Signalliste[i].Symbol, symbole[i]);
    s.Signalliste[i].Richtung = richtung[i];
    s.Signalliste[i].Kennung = L(0, i);
  }
  // The first rotation gives x b c a. Then b has only outputs behind it, so one more rotation
  // gives x c a b and the phase ends. Nothing is wired, so no sorting by partner follows.
  OrdneSignallisteNachRichtung(0);
  const char* erwartet[] = {"x", "c", "a", "b"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(s.Signalliste[i].Symbol, erwartet[i]) << i;
}

TEST_F(Signale, RichtungsordnungLaesstUnverdrahteteAufIhremPlatz) {
  Station(0);
  Stationsdaten& s = Stationstabelle[0];
  s.Signalanzahl = 4;
  for (int i = 0; i < 4; ++i) {
    s.Signalliste[i].Richtung = 1;
    s.Signalliste[i].Kennung = L(0, i);
    KopiereText(s.Signalliste[i].Symbol, std::to_string(i).c_str());
  }
  Verbinde(L(0, 0), IO(0, 9));
  Verbinde(IO(0, 3), L(0, 2));
  Verbinde(L(0, 3), IO(0, 1));
  // The partner points of 0, 2 and 3 are 9, 3 and 1, and entry 1 has none. Comparing place 0 with
  // those behind it brings 2 and then 3 to the front, giving 3 1 0 2. Place 1 is skipped, and the
  // last two swap because 9 is above 3.
  OrdneSignallisteNachRichtung(0);
  const char* erwartet[] = {"3", "1", "2", "0"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(s.Signalliste[i].Symbol, erwartet[i]) << i;
}

TEST_F(Signale, UngueltigerSchluesselWirdGemeldetUndDerAufbauLaeuftWeiter) {
  Station(0);
  // This key lies above MaxKennung, 0xFFFFFF. It costs one message, not the build, and the
  // property still gets a regular key for its place.
  const int k = Koerper(0, {Aktor("Y1", 0x7000000), Aktor("Y2")});
  EXPECT_EQ(ErzeugeSignalliste(0, -1), 2);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0].text, "Fehler in Global");
  EXPECT_EQ(Meldungen()[0].caption, "Developper");
  EXPECT_EQ(Meldungen()[0].Buttons(), MB::Ok);
  EXPECT_EQ(EigenschaftVon(0, k, 0).Kennung, L(0, 0));
  EXPECT_EQ(EigenschaftVon(0, k, 1).Kennung, L(0, 1));
}

TEST_F(Signale, ListeStopptBei512MitMeldung) {
  Station(0);
  // 520 property signals on 33 bodies; the 8 beyond the list lose key and wire.
  int erzeugt = 0;
  while (erzeugt < 520) {
    std::vector<Eigenschaft> es;
    for (int j = 0; j < MaxEigenschaften && erzeugt < 520; ++j, ++erzeugt) {
      char bmk[24];
      std::snprintf(bmk, sizeof bmk, "Y%03d", erzeugt);
      // The keys are preset so that properties beyond the limit can be wired before the build.
      es.push_back(Aktor(bmk, L(0, erzeugt)));
    }
    Koerper(0, es);
  }
  Verbinde(L(0, 3), IO(0, 3));
  Verbinde(L(0, 515), IO(0, 5));
  Roboterdaten& r = Roboter(0, "R");
  r.AnzahlDigiIn = 1;
  // The 520 properties and 8 robot bits make 528 signals, 16 more than the list holds. The robot
  // bits come last and are all among those dropped.
  EXPECT_EQ(ErzeugeSignalliste(0, -1), MaxSignale);
  EXPECT_EQ(Stationstabelle[0].Signalanzahl, MaxSignale);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0].caption, "Simulation Korvanta");
  EXPECT_EQ(Meldungen()[0].text,
            "Die Signalliste der Station S1 ist voll: höchstens 512 Signale möglich !\n"
            "16 weitere Signale wurden nicht aufgenommen, ihre Verbindungen wurden entfernt.");
  EXPECT_EQ(EigenschaftVon(0, 32, 0).Kennung, KeineKennung);  // property 512
  EXPECT_EQ(r.SignaleDigiIn[0], KeineKennung);
  // Only the wire of signal 515 is removed; signal 3 lies inside the list and keeps its own.
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
  EXPECT_EQ(ErmittlePartner(IO(0, 3)), L(0, 3));
}

// Key IO(0, 4) sits on two wires, so the answer depends on the search order. An unset key must
// give KeineKennung.
TEST_F(Signale, PartnerUndWerteDerVerbindungen) {
  Verbinde(L(0, 1), IO(0, 4), 0, 11);
  Verbinde(IO(0, 4), L(0, 2), 0, 22);
  Verbinde(L(1, 0), L(0, 7), 0, 33);
  EXPECT_EQ(ErmittlePartner(IO(0, 4)), L(0, 1));  // first wire, end A before end B
  EXPECT_EQ(ErmittlePartner(L(0, 7)), L(1, 0));
  EXPECT_EQ(ErmittlePartner(KeineKennung), KeineKennung);
  EXPECT_EQ(ErmittlePartner(L(5, 5)), KeineKennung);
  int gefunden = -1;
  EXPECT_EQ(LeseVerbindungswert(L(0, 2), gefunden), 22);
  EXPECT_EQ(gefunden, 1);
  // A value of 0 could also be a real wire value, so gefunden tells the two apart and is set back
  // to 0 on a miss.
  EXPECT_EQ(LeseVerbindungswert(L(9, 9), gefunden), 0);
  EXPECT_EQ(gefunden, 0);
  SetzeVerbindungswert(L(0, 7), 44, gefunden);
  EXPECT_EQ(gefunden, 1);
  EXPECT_EQ(Verbindungsliste[2].Wert, 44);
  SetzeVerbindungswert(L(9, 9), 55, gefunden);
  EXPECT_EQ(gefunden, 0);
  // Writing to an unknown key must not create a wire.
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 3);
}

TEST_F(Signale, AnalogausgangUeberDieVerdrahtung) {
  Stationsdaten& s = Station(1, 2, 1, 2, 3);
  s.WertAA[1] = 7.25;
  // Analog outputs of station 1 start behind 16 + 8 digital bits and 2 analog inputs.
  Verbinde(L(0, 0), IO(1, 27));
  Verbinde(L(0, 1), IO(1, 3));   // a digital point
  Verbinde(L(0, 2), L(0, 9));    // a list signal
  Verbinde(L(0, 3), IO(1, 29));  // behind the analog outputs
  // The station comes from the partner's key, not from the signal's own: a signal of station 0
  // reads station 1. Point 27 minus the block start 26 is channel 1. The other four signals end
  // outside the block, on a list key or on no wire, and read 0.
  EXPECT_FLOAT_EQ(LeseAnalogAusgang(L(0, 0)), 7.25f);
  EXPECT_FLOAT_EQ(LeseAnalogAusgang(L(0, 1)), 0.0f);
  EXPECT_FLOAT_EQ(LeseAnalogAusgang(L(0, 2)), 0.0f);
  EXPECT_FLOAT_EQ(LeseAnalogAusgang(L(0, 3)), 0.0f);
  EXPECT_FLOAT_EQ(LeseAnalogAusgang(L(0, 4)), 0.0f);
}

// Every analog output reads its own slot, the last one too; the slot behind
// the block (an AS-i point) reads 0 although the record holds a value there.
TEST_F(Signale, JederAnalogausgangLiestSeinenPlatzBisZumLetzten) {
  Stationsdaten& s = Station(1, 2, 1, 2, 3);
  // Every channel is filled, also those beyond the 3 in use, so a read past the end would show 4.5
  // instead of 0.
  for (int i = 0; i < MaxAnalogKanaele; ++i) s.WertAA[i] = 1.5 + i;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Verbinde(L(0, i), IO(1, 26 + i));
    EXPECT_FLOAT_EQ(LeseAnalogAusgang(L(0, i)), static_cast<float>(1.5 + i));
  }
  Verbinde(L(0, 3), IO(1, 29));
  EXPECT_FLOAT_EQ(LeseAnalogAusgang(L(0, 3)), 0.0f);
  Verbinde(L(0, 4), IO(1, 25));  // the last analog input
  EXPECT_FLOAT_EQ(LeseAnalogAusgang(L(0, 4)), 0.0f);
}

TEST_F(Signale, VerdrahtungslisteStopptBei8192MitMeldung) {
  // The index wraps at 4096 because a key has 12 bits for it, so each wire is entered twice;
  // duplicates are accepted. The last free slot is filled without a message, and only the wire
  // after it is refused.
  for (int i = 0; i < MaxVerbindungen; ++i) Verbinde(L(0, i % 4096), IO(1, i % 4096));
  Verbindung v;
  v.KennungA = L(2, 0);
  v.KennungB = IO(2, 0);
  EXPECT_FALSE(FuegeVerbindungHinzu(v));
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, MaxVerbindungen);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(
      Meldungen()[0].text,
      "Die Verdrahtungsliste ist voll: höchstens 8192 Verbindungen möglich !\nDie Verbindung wird nicht angelegt.");
  EXPECT_EQ(Meldungen()[0].caption, "Simulation Korvanta");
}

// The operations work on separate stores: swapping keys in the list leaves properties and wires as
// they were. A rebuild therefore has to apply all of them to keep a signal together.
TEST_F(Signale, TauschOperationen) {
  Station(0);
  const int k = Koerper(0, {Aktor("A", L(0, 1)), Aktor("B", L(0, 2))});
  Stationsdaten& s = Stationstabelle[0];
  s.Signalanzahl = 2;
  s.Signalliste[0].Kennung = L(0, 1);
  s.Signalliste[1].Kennung = L(0, 2);
  Verbinde(L(0, 1), IO(0, 0));
  Verbinde(IO(0, 1), L(0, 2));
  TauscheSignale(0, L(0, 1), L(0, 2));
  EXPECT_EQ(s.Signalliste[0].Kennung, L(0, 2));
  EXPECT_EQ(s.Signalliste[1].Kennung, L(0, 1));
  TauscheSignale(0, L(0, 9), L(0, 1));  // a absent: nothing
  EXPECT_EQ(s.Signalliste[1].Kennung, L(0, 1));
  // No property holds L(0, 7), so the swap simply replaces the key of the first one.
  TauscheEigenschaftsSignale(0, L(0, 1), L(0, 7));
  EXPECT_EQ(EigenschaftVon(0, k, 0).Kennung, L(0, 7));
  EXPECT_EQ(EigenschaftVon(0, k, 1).Kennung, L(0, 2));
  // The ends are swapped across different wires and on either side: end A of the first wire and
  // end B of the second.
  TauscheVerbindungsEnden(L(0, 1), L(0, 2));
  EXPECT_EQ(Verbindungsliste[0].KennungA, L(0, 2));
  EXPECT_EQ(Verbindungsliste[1].KennungB, L(0, 1));
  NummeriereVerbindungUm(L(0, 2), L(0, 5));
  EXPECT_EQ(Verbindungsliste[0].KennungA, L(0, 5));
  EXPECT_EQ(Verbindungsliste[0].MarkeA, 1);
  NummeriereVerbindungUm(L(0, 5), L(0, 6));  // marked: stays
  EXPECT_EQ(Verbindungsliste[0].KennungA, L(0, 5));
}

// Inside a simulation step the lookups answer from an index of the wiring;
// every answer must be the walk's, whatever changed the wires and when.
TEST_F(Signale, ImSchrittAntwortetDerIndexWieDieSuche) {
  Verbinde(L(0, 1), IO(0, 4), 0, 11);
  Verbinde(IO(0, 4), L(0, 2), 0, 22);
  Verbinde(L(1, 0), L(0, 7), 0, 33);
  Verbinde(L(0, 3), L(0, 3), 0, 44);  // both ends one key
  const Signalkennung schluessel[] = {L(0, 1), IO(0, 4), L(0, 2), L(1, 0), L(0, 7), L(0, 3), L(5, 5), KeineKennung};
  // The plain search runs first, outside a step, and its results are the measure for the index.
  // Verdrahtungsschritt then opens the step for the rest of the lambda. The keys include doubled,
  // missing and unset ones.
  auto vergleiche = [&](const char* wann) {
    SCOPED_TRACE(wann);
    std::vector<int> ohne;
    for (Signalkennung k : schluessel) ohne.push_back(SucheVerbindung(k));
    Verdrahtungsschritt schritt;
    for (std::size_t i = 0; i < ohne.size(); ++i) EXPECT_EQ(SucheVerbindung(schluessel[i]), ohne[i]) << i;
  };
  vergleiche("aufgebaut");
  {
    Verdrahtungsschritt schritt;
    EXPECT_EQ(ErmittlePartner(IO(0, 4)), L(0, 1));
    EXPECT_EQ(ErmittlePartner(L(0, 3)), L(0, 3));
    // A wire added, removed or renumbered during the step is seen at once.
    Verbinde(L(5, 5), IO(0, 9), 0, 55);
    EXPECT_EQ(ErmittlePartner(L(5, 5)), IO(0, 9));
    // Later wires move down by one, so both the first match for IO(0, 4) and the positions of the
    // wires behind it change.
    EntferneVerbindung(0);
    EXPECT_EQ(ErmittlePartner(IO(0, 4)), L(0, 2));
    NummeriereVerbindungUm(L(0, 2), L(0, 6));
    EXPECT_EQ(ErmittlePartner(IO(0, 4)), L(0, 6));
    {
      Verdrahtungsschritt innen;  // a nested step keeps the index
      EXPECT_EQ(SucheVerbindung(L(0, 7)), 1);
    }
    // Leaving the inner step must not end the outer one.
    EXPECT_EQ(SucheVerbindung(L(1, 0)), 1);
    int gefunden = 0;
    SetzeVerbindungswert(L(0, 7), 77, gefunden);
    EXPECT_EQ(Verbindungsliste[1].Wert, 77);
  }
  vergleiche("im Schritt geaendert");
  // Wires written straight into the list between steps (as a load does).
  Verbindungsliste[1].KennungB = L(2, 2);
  Verbindungsliste[0].KennungA = L(1, 0);
  vergleiche("direkt geschrieben");
  // The old entries still lie in the array behind the count, and neither way of searching may find
  // them.
  Anwendungsdaten.Verbindungsanzahl = 1;
  vergleiche("gekuerzt");
  Anwendungsdaten.Verbindungsanzahl = 0;
  vergleiche("leer");
}

}  // namespace
