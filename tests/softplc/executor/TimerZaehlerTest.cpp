// Timers and counters over driven ticks: each tick counts the running timers
// down by 100 ms and then runs one cycle.

#include "StlTestUmgebung.h"

namespace {

// OB 1: start timer 1 of the given kind with E 0.0 and time t, A 0.0 = its output.
std::vector<Anw> zeitprogramm(uint16_t op, uint32_t ms) {
  return {U(E(0, 0)), LS5T(ms), Zeit(op, 1), U(T(1)), Zuw(A(0, 0))};
}

// Runs one tick per entry of 'eingaenge' (E 0.0) and returns A 0.0 of each tick.
std::string laufe(StlTest& t, const std::string& eingaenge) {
  std::string aus;
  for (char c : eingaenge) {
    t.eingang(0, c == '1' ? 1 : 0);
    EXPECT_TRUE(t.takt());
    aus += (t.ausgang(0) & 1) ? '1' : '0';
  }
  return aus;
}

struct ZeitFall {
  const char* name;
  uint16_t op;
  uint32_t ms;
  const char* eingaenge;
  const char* ausgaenge;
};

class Zeitglieder : public StlTest, public ::testing::WithParamInterface<ZeitFall> {};

TEST_P(Zeitglieder, AusgangJeTakt) {
  const ZeitFall& f = GetParam();
  ob1(zeitprogramm(f.op, f.ms));
  EXPECT_EQ(laufe(*this, f.eingaenge), f.ausgaenge) << f.name;
}

const ZeitFall zeitFaelle[] = {
    // SE 300 ms: three count-downs after the start, then 1 while the input stays
    {"SE gehalten", OpSE, 300, "1111110", "0001110"},
    {"SE faellt vorher ab", OpSE, 300, "1101111", "0000001"},
    // SI: 1 from the edge until the time runs out or the input drops
    {"SI laeuft ab", OpSI, 300, "111111", "111000"},
    {"SI endet mit dem Eingang einen Takt spaeter", OpSI, 500, "110000", "111000"},
    // SV: full time from the edge, whatever the input does
    {"SV verlaengert", OpSV, 300, "100000", "111000"},
    {"SV nachgetriggert", OpSV, 300, "101000", "111110"},
    // SS: 1 after the time, kept after the input drops
    {"SS speichernd", OpSS, 200, "110000", "001111"},
    // SA: 1 from the edge, still 1 for the time after the falling edge
    {"SA ausschaltverzoegert", OpSA, 300, "1100000", "1111100"},
    {"SA wieder ein waehrend der Verzoegerung", OpSA, 300, "11011111100000", "11111111111100"},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, Zeitglieder, ::testing::ValuesIn(zeitFaelle));

TEST_F(StlTest, SeZweiSekundenLaeuftNachZwanzigTaktenAb) {
  ob1(zeitprogramm(OpSE, 2000));
  eingang(0, 1);
  ASSERT_TRUE(zyklus());  // start: value 2000
  EXPECT_EQ(sp->Timerwert[1], 2000);
  for (int k = 1; k <= 19; ++k) {
    ASSERT_TRUE(takt());
    EXPECT_EQ(ausgang(0), 0) << k;
  }
  EXPECT_EQ(sp->Timerwert[1], 100);
  ASSERT_TRUE(takt());
  EXPECT_EQ(sp->Timerwert[1], 0);
  EXPECT_EQ(sp->Timerstatus[1] & (SpsTimerAbgelaufen | SpsTimerLaeuft), SpsTimerAbgelaufen);
  EXPECT_EQ(ausgang(0), 1);
  ASSERT_TRUE(takt());
  EXPECT_EQ(ausgang(0), 1);
  EXPECT_EQ(sp->Laufzeit.LaufendeTimerAnzahl, 0);
  EXPECT_FALSE(ex->timerLaufen());
}

TEST_F(StlTest, SvNachgetriggertZaehltNurEinmalJeTakt) {
  ob1(zeitprogramm(OpSV, 1000));
  EXPECT_EQ(laufe(*this, "1010"), "1111");
  EXPECT_EQ(sp->Laufzeit.LaufendeTimerAnzahl, 1);
  // Restarted at tick 2 with 1000, counted down once since.
  EXPECT_EQ(sp->Timerwert[1], 900);
}

TEST_F(StlTest, DreiTimerLaufenImSelbenTaktAbUndEinVierterZaehltWeiter) {
  ob1({Op(OpSET), LS5T(300), Zeit(OpSE, 1), Zeit(OpSE, 2), Zeit(OpSE, 3), LS5T(1000), Zeit(OpSE, 4)});
  ASSERT_TRUE(zyklus());
  ASSERT_EQ(sp->Laufzeit.LaufendeTimerAnzahl, 4);
  ex->ZaehleTimerAb();
  ex->ZaehleTimerAb();
  EXPECT_EQ(sp->Timerwert[4], 800);
  ex->ZaehleTimerAb();
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(sp->Timerwert[t], 0) << t;
    EXPECT_EQ(sp->Timerstatus[t] & (SpsTimerAbgelaufen | SpsTimerLaeuft), SpsTimerAbgelaufen) << t;
  }
  EXPECT_EQ(sp->Timerwert[4], 700);
  ASSERT_EQ(sp->Laufzeit.LaufendeTimerAnzahl, 1);
  EXPECT_EQ(sp->Laufzeit.LaufendeTimer[0], 4);
}

TEST_F(StlTest, ZeitenUeber65SekundenBleibenVollErhalten) {
  ob1(zeitprogramm(OpSE, 120000));  // S5T#2M
  eingang(0, 1);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ex->restzeit(1), 120000u);
  EXPECT_EQ(sp->Timerwert[1], 65535);  // saturated, not wrapped
  for (int k = 1; k < 1200; ++k) ASSERT_TRUE(takt());
  EXPECT_EQ(ausgang(0), 0);
  EXPECT_EQ(sp->Timerwert[1], 100);
  ASSERT_TRUE(takt());
  EXPECT_EQ(ausgang(0), 1);
}

TEST_F(StlTest, GroessteS5tZeitWirdAngenommenGroessereNurMitDemUnterenWort) {
  ob1({Op(OpSET), Lbits(StlMaxZeitwert), Zeit(OpSE, 1), Lbits(StlMaxZeitwert + 1), Zeit(OpSE, 2), L(-1),
       Zeit(OpSE, 3)});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(ex->restzeit(1), StlMaxZeitwert);
  EXPECT_EQ(ex->restzeit(2), (StlMaxZeitwert + 1) & 0xFFFFu);
  EXPECT_EQ(ex->restzeit(3), 0xFFFFu);
}

TEST_F(StlTest, FrMachtDenTimerAusgang0BisZumNeustart) {
  // FR acts whatever VKE is, so it is jumped over unless E 0.1 is on.
  ob1({U(E(0, 0)),
       LS5T(300),
       Zeit(OpSE, 1),
       U(E(0, 1)),
       Sprung(SprSPBN, 7),
       {OpFR, ArtFreigabeT, StlKodiereAdresse(1)},
       U(T(1)),
       Zuw(A(0, 0))});
  eingang(0, 1);
  ASSERT_TRUE(zyklus());
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(takt());
  EXPECT_EQ(ausgang(0), 1);
  eingang(0, 3);  // FR
  ASSERT_TRUE(takt());
  EXPECT_EQ(ausgang(0), 0);
  EXPECT_EQ(sp->Timerstatus[1], 0);
  // The cleared edge memory lets the held input start the timer again.
  eingang(0, 1);
  EXPECT_EQ(laufe(*this, "11111"), "00011");
}

TEST_F(StlTest, TimerabfrageZeigtDenWert) {
  ob1({Op(OpSET), LS5T(700), Zeit(OpSV, 9), U(T(9))});
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.AnzeigeZeitZaehlerwert, 700);
  EXPECT_EQ(sp->Daten.AnzeigeZeitZaehlerGueltig, 1);
}

TEST_F(StlTest, StartbefehlSetztStaNachDemTimerstatus) {
  // A second SE on an expired SE timer sees it expired: STA 1; SI on the same sees it not running: STA 0.
  ob1({Op(OpSET), LS5T(100), Zeit(OpSE, 1)});
  ASSERT_TRUE(zyklus());
  ASSERT_TRUE(takt());
  ASSERT_EQ(sp->Timerstatus[1] & SpsTimerAbgelaufen, SpsTimerAbgelaufen);
  EXPECT_EQ(sp->Daten.Statuswort & SpsStwSTA, SpsStwSTA);
  ob1({Op(OpSET), Zeit(OpSI, 1)});
  neuerLauf = false;
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Daten.Statuswort & SpsStwSTA, 0);
}

// ---- Counters ----------------------------------------------------------------

std::vector<Anw> zaehlprogramm() {
  return {U(E(0, 0)), Zaehl(OpZV, 1), U(E(0, 1)), Zaehl(OpZR, 1), U(Z(1)), Zuw(A(0, 0))};
}

// ZV and ZR of one counter keep an edge memory each, so an up/down counter
// held at its up input counts once.
TEST_F(StlTest, ZvZaehltFlankenNichtZyklen) {
  ob1(zaehlprogramm());
  for (int k = 0; k < 10; ++k) {
    eingang(0, 1);
    ASSERT_TRUE(zyklus());
  }
  EXPECT_EQ(sp->Zaehlerwert[1], 1);
  for (int k = 0; k < 10; ++k) {
    eingang(0, 0);
    ASSERT_TRUE(zyklus());
    eingang(0, 1);
    ASSERT_TRUE(zyklus());
  }
  EXPECT_EQ(sp->Zaehlerwert[1], 11);
  EXPECT_EQ(ausgang(0), 1);
}

TEST_F(StlTest, ZvBleibtBei999UndZrBei0) {
  ob1(zaehlprogramm());
  ASSERT_TRUE(zyklus());
  sp->Zaehlerwert[1] = 998;
  for (int k = 0; k < 3; ++k) {
    eingang(0, 1);
    ASSERT_TRUE(zyklus());
    eingang(0, 0);
    ASSERT_TRUE(zyklus());
  }
  EXPECT_EQ(sp->Zaehlerwert[1], 999);
  sp->Zaehlerwert[1] = 1;
  for (int k = 0; k < 3; ++k) {
    eingang(0, 2);
    ASSERT_TRUE(zyklus());
    eingang(0, 0);
    ASSERT_TRUE(zyklus());
  }
  EXPECT_EQ(sp->Zaehlerwert[1], 0);
  EXPECT_EQ(ausgang(0), 0);
}

TEST_F(StlTest, LcGibtBcd) {
  ob1({L(77), Zaehl(OpLC, 1)});
  ASSERT_TRUE(zyklusMit([&] { sp->Zaehlerwert[1] = 123; }));
  EXPECT_EQ(sp->Daten.Akku1 & 0xFFFF, 0x0123);
  EXPECT_EQ(sp->Daten.Akku2, 77);
  EXPECT_EQ(sp->Daten.AnzeigeZeitZaehlerwert, 123);
}

TEST_F(StlTest, LcUeber999SetztOvUndOs) {
  ob1({L(77), Zaehl(OpLC, 1)});
  ASSERT_TRUE(zyklusMit([&] { sp->Zaehlerwert[1] = 1000; }));
  EXPECT_EQ(sp->Daten.Akku1, 77);
  EXPECT_EQ(sp->Daten.Statuswort & (SpsStwOV | SpsStwOS), SpsStwOV | SpsStwOS);
}

TEST_F(StlTest, SetzenEinesZaehlersLaedtAkku1OhneGrenze) {
  ob1({U(E(0, 0)), L(5000), S(Z(2)), L(12), {OpFR, ArtFreigabeZ, StlKodiereAdresse(2)}});
  eingang(0, 1);
  ASSERT_TRUE(zyklus());
  EXPECT_EQ(sp->Zaehlerwert[2], 5000);
  EXPECT_EQ(sp->Zaehlerstatus[2], 0);
  EXPECT_EQ(sp->Daten.AnzeigeZeitZaehlerwert, 5000);
}

TEST_F(StlTest, TimerUndZaehlerNummernAusserhalbHaltenDasProgrammAn) {
  for (const Anw& a : {Zeit(OpSE, 256), Zaehl(OpZV, 300), U(T(256)), S(Z(256))}) {
    ob1({Op(OpSET), a});
    EXPECT_FALSE(zyklus());
    EXPECT_FALSE(laeuft());
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(
        meldungen()[0],
        "Unzulässiger Operand in Zeile 2 der Station Nr. 1 (außerhalb des Speichers) !\n\nProgramm wird abgebrochen.");
    vergissMeldungen();
    setzeLaeuft(true);
  }
}

}  // namespace
