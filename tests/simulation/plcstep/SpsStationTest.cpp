// End to end: a conveyor, a light barrier and a pusher, their STL program
// compiled by our compiler and run by our run driver on a driven clock, the
// scene stepped three frames per PLC tick.

#include "../step/Szene.h"
#include "SpsCompilerUmfeld.h"
#include "SpsLaufUhr.h"
#include "StlTestUmgebung.h"
#include "softplc/SpsUmgebung.h"
#include "softplc/StlCompiler.h"

namespace {

// Belt A 0.0 runs while the barrier E 0.0 is free; the pusher A 0.1 pushes
// while it is covered; Z 1 counts the parts, MW 10 shows it.
const char* const programmtext =
    "***** OB 1 *****\r\n"
    "UN E 0.0\r\n"
    "= A 0.0\r\n"
    "U E 0.0\r\n"
    "= A 0.1\r\n"
    "U E 0.0\r\n"
    "ZV Z 1\r\n"
    "L Z 1\r\n"
    "T MW 10\r\n"
    "BE\r\n";

class SpsStation : public Szene {
 protected:
  Spsprogrammlauf sps;

  void SetUp() override {
    Szene::SetUp();
    St().AdrDigiIn[0] = 0, St().AdrDigiIn[1] = 1;
    St().AdrDigiOut[0] = 0, St().AdrDigiOut[1] = 1;
    Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  }
  void starte() { sps.Starte(programmtext); }
};

TEST_F(SpsStation, TeilWirdGefoerdertErkanntAbgeschobenUndGezaehlt) {
  const int band = Quader(0, 10, 0, 1000, 20, 100);
  Eigenschaft& antrieb = Mit(band, KategorieAktor, ArtFuehrenPlusX0, AusloesungAusgangSPS);
  Verdrahte(antrieb, Ausgang(0, 0));
  // Light barrier beside the belt at x = 140, looking across it along -Z,
  // low enough to let the pusher pass over it.
  const int schranke = Quader(140, 25, 80, 10, 10, 10);
  K(schranke).Drehung[1] = 90.0f;
  sim->Beziehungen.TransformiereKoerperInWelt(schranke);
  Einheitsvektoren w;
  ASSERT_TRUE(sim->Beziehungen.ErmittleEinheitsvektor(schranke, 1, w));
  if (w.X.z > 0.0f) {
    K(schranke).Drehung[1] = -90.0f;
    sim->Beziehungen.TransformiereKoerperInWelt(schranke);
  }
  Eigenschaft& sensor = Mit(schranke, KategorieSensor, 16, SignalausgabeEingangSPS);
  sensor.NegGrenze = 200.0f;
  Verdrahte(sensor, Eingang(0, 0));
  const int schieber = Quader(180, 50, 110, 160, 30, 20);
  Eigenschaft& achse = Mit(schieber, KategorieTranslation, 32, AusloesungAusgangSPS);
  achse.NegGrenze = -200.0f;
  achse.NegGrenzeGesetzt = 1;
  achse.Rueckstellung = 2;
  achse.Geschwindigkeit = 5.0f;
  Verdrahte(achse, Ausgang(0, 1));
  const int teil = Quader(-300, 40, 0, 40, 40, 40, FlagFrei);

  starte();
  bool gesehen = false;
  for (int t = 1; t <= 150; ++t) {
    sps.uhr.bis(100 * t);
    ASSERT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
    Bilder(3);
    gesehen = gesehen || EingangGesetzt(0, 0);
  }
  EXPECT_TRUE(gesehen);
  EXPECT_LT(MaxZ(teil), -50.0f);  // pushed off the far edge of the belt
  EXPECT_LT(MinY(teil), 0.0f);    // and fell
  EXPECT_EQ(SpsLiesWort(sps.sp->Daten.M, SpsGroesseM, 10), 1);
  EXPECT_FALSE(EingangGesetzt(0, 0));
  EXPECT_NEAR(K(schieber).Versatz[2], 0.0f, 1e-3f);  // back home
}

}  // namespace
