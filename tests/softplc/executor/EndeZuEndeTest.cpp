// A compiled program on a station with 2 input and 2 output bytes, driven
// tick by tick through the run driver: latch, on-delay timer, counter, jump.

#include "SpsCompilerUmfeld.h"
#include "SpsLaufUhr.h"
#include "StlTestUmgebung.h"
#include "softplc/StlCompiler.h"

namespace {

// The order of the statements decides the outcome: R M 0.0 follows S M 0.0, and R Z 1 follows ZV Z
// 1, so resetting wins when both inputs are on. Modell repeats this order, and a change here needs
// the same change there.
const char* const programmtext =
    "***** OB 1 *****\r\n"
    "// Selbsthaltung: E 0.0 setzt, E 0.1 setzt zurueck\r\n"
    "U E 0.0\r\n"
    "S M 0.0\r\n"
    "U E 0.1\r\n"
    "R M 0.0\r\n"
    "U M 0.0\r\n"
    "= A 0.0\r\n"
    "// Einschaltverzoegerung 300 ms\r\n"
    "U E 0.2\r\n"
    "L S5T#300MS\r\n"
    "SE T 1\r\n"
    "U T 1\r\n"
    "= A 0.1\r\n"
    "// Zaehler: Flanken an E 0.3, E 0.4 setzt zurueck\r\n"
    "U E 0.3\r\n"
    "ZV Z 1\r\n"
    "U E 0.4\r\n"
    "R Z 1\r\n"
    "L Z 1\r\n"
    "T AB 1\r\n"
    "// Sprung: A 0.2 = nicht E 1.0\r\n"
    "U E 1.0\r\n"
    "SPB M001\r\n"
    "SET\r\n"
    "= A 0.2\r\n"
    "SPA M002\r\n"
    "M001: CLR\r\n"
    "= A 0.2\r\n"
    "M002: NOP 0\r\n"
    "BE\r\n";

// The inputs of tick t: E 0 bits 0..4 and E 1 bit 0.
uint8_t e0(int t) {
  // At tick 35 setting and resetting coincide, which tests that the reset wins.
  const bool setzen = t == 2 || t == 20 || t == 35;
  const bool ruecksetzen = t == 10 || t == 30 || t == 35;
  // Three on-times for the 300 ms delay at 100 ms per tick: ticks 5 to 11 are long enough, 15 and
  // 16 end before the delay is over, and 25 to 39 are long again.
  const bool zeit = (t >= 5 && t < 12) || (t >= 15 && t < 17) || (t >= 25 && t < 40);
  // Two ticks off, two ticks on. The rising edges fall on ticks 2, 6, 10 and so on up to 26, so
  // the count is 7 when tick 28 clears it.
  const bool zaehlen = t < 30 && (t / 2) % 2 == 1;
  const bool zaehlerNull = t == 28;
  return static_cast<uint8_t>(setzen | ruecksetzen << 1 | zeit << 2 | zaehlen << 3 | zaehlerNull << 4);
}
uint8_t e1(int t) { return (t >= 8 && t < 18) || t == 44 ? 1 : 0; }

// What the program should give, worked out independently of the executor.
struct Modell {
  bool merker = false;
  int rest = 0;
  // gelistet says that the timer takes part in the count-down, abgelaufen is its output, and
  // flanke is the input of the previous cycle.
  bool gelistet = false, laeuft = false, abgelaufen = false, flanke = false;
  int zaehler = 0;
  bool zaehlflanke = false;

  void takt() {  // count-down before the cycle
    if (!gelistet) return;
    // Loaded with 300, the rest goes to 200 and 100, and the third call lands in the else branch
    // and turns the output on. A rest of exactly 100 therefore already counts as run out.
    if (rest > 100) {
      rest -= 100;
    } else {
      rest = 0;
      abgelaufen = true;
      laeuft = false;
      gelistet = false;
    }
  }
  std::pair<uint8_t, uint8_t> zyklus(uint8_t a, uint8_t b) {
    if (a & 1) merker = true;
    if (a & 2) merker = false;
    const bool ein = (a & 4) != 0;
    if (ein) {
      // Only the rising edge loads the time. Without this test an input that stays on would
      // restart the delay in every cycle and it would never run out.
      if (!flanke) {
        laeuft = true;
        abgelaufen = false;
        rest = 300;
        gelistet = true;
      }
      flanke = true;
    } else {
      // gelistet is left as it is, so the next takt() may set abgelaufen once more. The zyklus()
      // of the same tick clears it again before the output is formed.
      laeuft = false;
      abgelaufen = false;
      rest = 0;
      flanke = false;
    }
    const bool zaehlein = (a & 8) != 0;
    // The count stops at 999. The clear below comes after it, so an edge in the same cycle is
    // lost.
    if (zaehlein && !zaehlflanke && zaehler < 999) ++zaehler;
    zaehlflanke = zaehlein;
    if (a & 16) zaehler = 0;
    const bool sprungbit = !(b & 1);
    return {static_cast<uint8_t>(merker | abgelaufen << 1 | sprungbit << 2), static_cast<uint8_t>(zaehler)};
  }
};

class EndeZuEnde : public StlTest {
 protected:
  GetriebeneUhr uhr;
  StlTextModell text;
  CompilerUmfeld compilerUmfeld;
  std::unique_ptr<StlCompiler> compiler;
  TestUmfeld umfeld;
  // Declared last and so destroyed first: the driver goes before the umfeld and the compiler it
  // was set up with, and the compiler before its text.
  std::unique_ptr<SpsLauf> lauf;

  void starte(const char* quelle) {
    text.SetzeText(quelle);
    compiler = std::make_unique<StlCompiler>(text, *sp, 0, compilerUmfeld);
    // The driver asks for the compilation through this callback, so it has to be in place before
    // starte() is called.
    umfeld.kompilieren = [this] { return compiler->GeneriereProgrammcode(); };
    lauf = std::make_unique<SpsLauf>(0, *sp, umfeld);
    lauf->starte();
  }
};

TEST_F(EndeZuEnde, FuenfzigTakteMitWechselndenEingaengen) {
  starte(programmtext);
  Modell m;
  int timerEin = -1;
  for (int t = 0; t < 50; ++t) {
    eingang(0, e0(t));
    eingang(1, e1(t));
    // The inputs are set before the clock moves, so the cycle at 100 * (t + 1) ms sees those of
    // tick t. The model then follows the same sequence, count-down first and cycle second.
    uhr.bis(100 * (t + 1));
    ASSERT_TRUE(meldungen().empty()) << meldungen()[0];
    m.takt();
    const auto [a0, a1] = m.zyklus(e0(t), e1(t));
    ASSERT_EQ(ausgang(0), a0) << "Takt " << t;
    ASSERT_EQ(ausgang(1), a1) << "Takt " << t;
    if (timerEin < 0 && (ausgang(0) & 2)) timerEin = t;
  }
  // Hand-checked points: the timer's input came on at tick 5 and its output
  // three count-downs later; the counter was cleared at tick 28.
  EXPECT_EQ(timerEin, 8);
  EXPECT_EQ(sp->Bausteine[0].Markenanzahl, 2);
  EXPECT_TRUE(laeuft());
}

TEST_F(EndeZuEnde, UnbekannteSprungmarkeBeimStart) {
  starte("***** OB 1 *****\r\nU E 0.0\r\nSPB XXXX\r\nBE\r\n");
  uhr.bis(100);
  EXPECT_FALSE(laeuft());
  // Only the first and the last message are fixed. What may come between them is left open.
  ASSERT_GE(meldungen().size(), 2u);
  EXPECT_EQ(meldungen().front(),
            "In Station Nr. 1, OB 1 wurde die Sprungmarke XXXX nicht gefunden !\n\nProgramm wird abgebrochen.");
  EXPECT_EQ(meldungen().back(), "Konnte Programmcode nicht generieren !");
  EXPECT_EQ(umfeld.statustexte.size(), 1u);  // no cycle ran
}

TEST_F(EndeZuEnde, OhneOb1Strukturfehler) {
  starte("***** FC 1 *****\r\nBE\r\n");
  uhr.bis(100);
  EXPECT_FALSE(laeuft());
  EXPECT_EQ(meldungen(), (std::vector<std::string>{"Fehler in der Programmstruktur von Station Nr. 1!"}));
}

TEST_F(EndeZuEnde, FehlenderBausteinUndKlammerfehlerAusUebersetztemText) {
  // The missing block does not stop the cycle, so the bracket error further down is still reached
  // and comes second. The last ')' has no open bracket left to close.
  starte("***** OB 1 *****\r\nCALL FC 9\r\nU(\r\nU E 0.0\r\n)\r\n)\r\n");
  uhr.bis(100);
  EXPECT_FALSE(laeuft());
  EXPECT_EQ(meldungen(),
            (std::vector<std::string>{"Fehler bei CALL FC 9 !\n\nBaustein FC 9 konnte nicht gefunden werden !",
                                      "Keine Verzweigung zum Schliessen in der Station Nr. 1 (zuviele ')' !\n\n"
                                      "Programm wird abgebrochen."}));
}

TEST_F(EndeZuEnde, Fc105AusUebersetztemText) {
  Stationstabelle[0].Sonderbausteine = 1;
  Stationstabelle[0].SonderbausteinArt[0] = SpsTypFC;
  Stationstabelle[0].SonderbausteinNr[0] = 105;
  Stationstabelle[0].AnzahlAE = 1;
  // PEW128 in the program is this first analog input. Its value of 5.0 is half of AnalogMax 10.0,
  // so half the range arrives at IN and OUT becomes 20 + 0.5 * (100 - 20) = 60.
  Stationstabelle[0].AdrAnaIn[0] = 128;
  Stationstabelle[0].AnalogMax = 10.0;
  Stationstabelle[0].WertAE[0] = 5.0;
  starte(
      "***** OB 1 *****\r\n"
      "CALL FC 105\r\n"
      "IN := PEW128\r\n"
      "HI_LIM := 1.000000e+002\r\n"
      "LO_LIM := 2.000000e+001\r\n"
      "BIPOLAR := FALSE\r\n"
      "RET_VAL := MW 20\r\n"
      "OUT := MD 24\r\n"
      "BE\r\n");
  uhr.bis(100);
  EXPECT_TRUE(meldungen().empty()) << (meldungen().empty() ? "" : meldungen()[0]);
  EXPECT_EQ(std::bit_cast<float>(SpsLiesDoppelwort(sp->Daten.M, SpsGroesseM, 24)), 60.0f);
  EXPECT_EQ(SpsLiesWort(sp->Daten.M, SpsGroesseM, 20), 0x8080);
}

}  // namespace
