// The run driver on a driven clock: run start and end, clock memory MB 100,
// timer count-down, pause, structure and compile faults, re-entrant ticks.

#include "SpsLaufUhr.h"
#include "StlTestUmgebung.h"

namespace {

class Lauf : public StlTest {
 protected:
  GetriebeneUhr uhr;
  TestUmfeld umfeld;
  std::unique_ptr<SpsLauf> lauf;

  void SetUp() override {
    StlTest::SetUp();
    lauf = std::make_unique<SpsLauf>(0, *sp, umfeld);
    lauf->starte();
  }
  void bis(long long ms) { uhr.bis(ms); }
  int periode(int timer) const { return uhr.timer.Period(lauf.get(), timer); }
};

TEST_F(Lauf, StartMachtDenEditorSchreibbarUndStartetDenZyklustimer) {
  EXPECT_FALSE(umfeld.nurLesen);
  ASSERT_EQ(uhr.timer.Count(), 1u);
  EXPECT_EQ(periode(SpsLauf::TimerZyklus), 100);
  EXPECT_FALSE(lauf->laufInitialisiert());
}

TEST_F(Lauf, ErsterTaktInitialisiertUndFuehrtDenErstenZyklusAus) {
  ob1({L(5), Tber(BerAB, 0)});
  umfeld.geaendert = true;
  bis(100);
  EXPECT_TRUE(lauf->laufInitialisiert());
  EXPECT_TRUE(umfeld.nurLesen);
  EXPECT_FALSE(umfeld.parseKnopf);
  EXPECT_FALSE(umfeld.warteCursor);
  EXPECT_EQ(umfeld.statustexte,
            (std::vector<std::string>{"Initialisiere SPS, bitte warten ...", "Programm wird ausgeführt ..."}));
  EXPECT_EQ(ausgang(0), 5);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(periode(6 + k), 500 << k) << k;
  EXPECT_TRUE(meldungen().empty());
}

TEST_F(Lauf, EndeDesLaufsStelltDenEditorWiederHer) {
  ob1({Op(OpBE)});
  umfeld.geaendert = true;
  bis(300);
  umfeld.geaendert = false;  // the run does not change it; the end gives back the start state
  umfeld.ersteZeile = 99;
  setzeLaeuft(false);
  bis(400);
  EXPECT_FALSE(lauf->laufInitialisiert());
  EXPECT_FALSE(umfeld.nurLesen);
  EXPECT_TRUE(umfeld.parseKnopf);
  EXPECT_TRUE(umfeld.geaendert);
  EXPECT_EQ(umfeld.ersteZeile, 7);
  EXPECT_EQ(umfeld.auswahlAnfang, 11);
  EXPECT_EQ(umfeld.auswahlEnde, 13);
  EXPECT_EQ(umfeld.debugGeloescht, 1);
  EXPECT_EQ(umfeld.statustexte.back(), "Keine Meldungen");
  ASSERT_EQ(uhr.timer.Count(), 1u);  // clock timers stopped, the 100 ms timer stays
  EXPECT_EQ(periode(SpsLauf::TimerZyklus), 100);
  bis(1000);
  EXPECT_EQ(umfeld.debugGeloescht, 1);  // nothing more while idle
}

TEST_F(Lauf, OhneOb1StrukturfehlerMitDerStationsnummerAb1) {
  lauf.reset();
  Anwendungsdaten.Stationsanzahl = 4;
  lauf = std::make_unique<SpsLauf>(2, *sp, umfeld);
  lauf->starte();
  programm({{SpsTypFC, 1, {}}});
  bis(100);
  EXPECT_FALSE(laeuft());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0], "Fehler in der Programmstruktur von Station Nr. 3!");
  EXPECT_EQ(umfeld.roboterHalt, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(umfeld.statustexte.size(), 1u);  // no cycle ran
  bis(200);                                  // the next tick ends the run
  EXPECT_FALSE(lauf->laufInitialisiert());
  EXPECT_FALSE(umfeld.nurLesen);
  EXPECT_EQ(umfeld.statustexte.back(), "Keine Meldungen");
}

TEST_F(Lauf, UebersetzungsfehlerHaeltDenLaufAn) {
  ob1({Op(OpBE)});
  umfeld.kompilieren = [] { return false; };
  bis(100);
  EXPECT_FALSE(laeuft());
  ASSERT_EQ(meldungen().size(), 1u);
  EXPECT_EQ(meldungen()[0], "Konnte Programmcode nicht generieren !");
  EXPECT_EQ(umfeld.roboterHalt, (std::vector<int>{0}));
  EXPECT_EQ(uhr.timer.Count(), 1u);  // clock timers never started
}

TEST_F(Lauf, NeuerLaufUebersetztErneut) {
  ob1({Op(OpBE)});
  int uebersetzt = 0;
  umfeld.kompilieren = [&] {
    ++uebersetzt;
    return true;
  };
  bis(500);
  EXPECT_EQ(uebersetzt, 1);
  setzeLaeuft(false);
  bis(600);
  setzeLaeuft(true);
  bis(700);
  EXPECT_EQ(uebersetzt, 2);
}

// MB 100 bit k is the clock divided by 500 * 2^k ms, counted from the run start.
TEST_F(Lauf, TaktmerkerFolgtDerUhrGenau) {
  ob1({Lber(BerMB, SpsTaktmerkerByte), Tber(BerAB, 1)});
  bis(100);  // run start at t = 100
  EXPECT_EQ(ausgang(1), 0);
  EXPECT_EQ(sp->Daten.M[SpsTaktmerkerByte], 0);
  const long long start = 100;
  for (long long t = start + 250; t <= start + 130000; t += 500) {
    bis(t);
    const long long seit = t - start;
    uint8_t erwartet = 0;
    for (int k = 0; k < 8; ++k)
      if ((seit / (500LL << k)) % 2) erwartet = static_cast<uint8_t>(erwartet | (1u << k));
    ASSERT_EQ(sp->Daten.M[SpsTaktmerkerByte], erwartet) << "t = " << seit;
  }
}

TEST_F(Lauf, TaktmerkerNachHalberUndGanzerSekunde) {
  ob1({Op(OpBE)});
  bis(100);
  bis(100 + 500);
  EXPECT_EQ(sp->Daten.M[SpsTaktmerkerByte] & 0x03, 0x01);
  bis(100 + 1000);
  EXPECT_EQ(sp->Daten.M[SpsTaktmerkerByte] & 0x03, 0x02);
}

TEST_F(Lauf, NeuerLaufBeginntMitMb100Null) {
  ob1({Op(OpBE)});
  bis(100 + 1500);
  EXPECT_NE(sp->Daten.M[SpsTaktmerkerByte], 0);
  setzeLaeuft(false);
  bis(1700);
  setzeLaeuft(true);
  bis(1800);
  EXPECT_EQ(sp->Daten.M[SpsTaktmerkerByte], 0);
}

TEST_F(Lauf, TimerZaehlenJeTaktUmHundertVorDemZyklus) {
  // SE T 1 .. T 3 with 300 ms and T 4 with 1 s from the first cycle on.
  ob1({Op(OpSET), LS5T(300), Zeit(OpSE, 1), Zeit(OpSE, 2), Zeit(OpSE, 3), LS5T(1000), Zeit(OpSE, 4), U(T(1)), U(T(2)),
       U(T(3)), Zuw(A(0, 0)), U(T(4)), Zuw(A(0, 1))});
  bis(100);
  bis(300);
  EXPECT_EQ(ausgang(0), 0);
  EXPECT_EQ(sp->Timerwert[4], 800);
  bis(400);  // all three expire in this tick, T 4 is counted down in it too
  EXPECT_EQ(ausgang(0), 1);
  EXPECT_EQ(sp->Timerwert[4], 700);
  bis(1100);
  EXPECT_EQ(ausgang(0) & 2, 2);
}

TEST_F(Lauf, PauseFriertTaktmerkerUndTimerEin) {
  ob1({Op(OpSET), LS5T(5000), Zeit(OpSV, 1), U(T(1)), Zuw(A(0, 0))});
  bis(100 + 1200);
  const uint8_t mb100 = sp->Daten.M[SpsTaktmerkerByte];
  const uint16_t wert = sp->Timerwert[1];
  EXPECT_EQ(wert, 3800);
  setzePause(true);
  bis(100 + 9000);
  EXPECT_EQ(sp->Daten.M[SpsTaktmerkerByte], mb100);
  EXPECT_EQ(sp->Timerwert[1], wert);
  EXPECT_EQ(ausgang(0), 1);
  setzePause(false);
  bis(100 + 9100);
  EXPECT_EQ(sp->Timerwert[1], wert - 100);
}

TEST_F(Lauf, TaktWaehrendEinesLaufendenZyklusStartetKeinenZweiten) {
  // Each cycle counts MB 0 up once and then loops 200 times, letting messages
  // through; the pump delivers the next 100 ms tick in the middle of it.
  ob1({Lber(BerMB, 0),
       L(1),
       Op(OpPlusI),
       Tber(BerMB, 0),
       L(200),
       Tber(BerMD, 10),
       Lber(BerMD, 10),
       {SprLOOP, 0, 10},
       Op(OpBE),
       Tber(BerMD, 10),
       Sprung(SprSPA, 7)});
  lauf->executor().setzeZeitscheibe(std::chrono::nanoseconds(0), 50);
  int zwischentakte = 0;
  pumpeHook = [&] {
    if (zwischentakte < 3) {
      ++zwischentakte;
      lauf->OnTimer(SpsLauf::TimerZyklus);
    }
  };
  bis(100);
  EXPECT_EQ(sp->Daten.M[0], 1);
  EXPECT_EQ(zwischentakte, 3);
  EXPECT_TRUE(lauf->executor().zyklusFertig());
}

TEST_F(Lauf, EditorWirdWaehrendDesZyklusGeschlossen) {
  ob1({Op(OpSET), Sprung(SprSPA, 1)});
  lauf->executor().setzeZeitscheibe(std::chrono::nanoseconds(0), 1);
  pumpeHook = [&] { lauf.reset(); };
  bis(100);
  EXPECT_EQ(lauf, nullptr);
  EXPECT_EQ(uhr.timer.Count(), 0u);  // its timers went with it
  bis(500);
}

TEST_F(Lauf, StopWaehrendEinesEndlosenZyklus) {
  ob1({Op(OpSET), Sprung(SprSPA, 1)});
  lauf->executor().setzeZeitscheibe(std::chrono::nanoseconds(0), 1000);
  int n = 0;
  pumpeHook = [&] {
    if (++n == 5) setzeLaeuft(false);  // the stop command
  };
  bis(100);
  EXPECT_EQ(n, 5);
  bis(200);
  EXPECT_FALSE(lauf->laufInitialisiert());
  EXPECT_EQ(umfeld.statustexte.back(), "Keine Meldungen");
}

}  // namespace
