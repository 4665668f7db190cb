// The customize dialog's settings: shown texts, limits and taking them back.
#include <gmock/gmock.h>

#include "ShellTestSupport.h"
#include "app/Customize.h"
#include "app/SimulationReset.h"

namespace {

// The mouse values have fractions and the simulation speed lies between two slider steps, so that
// truncation and rounding to tens become visible.
struct Anpassen : testing::Test {
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.MausLinearX = 2.7f;
    Anwendungsdaten.MausRotationZ = -3.9f;
    Anwendungsdaten.ExecVelocity = 55;
    Anwendungsdaten.LeadVelocity = 100;
    Anwendungsdaten.Framerate = 25;
    Anwendungsdaten.Lichtquelle = 2;
    Anwendungsdaten.LogPixelX = 96;
  }
};

TEST_F(Anpassen, OpensWithTruncatedNumbersSliderStepsAndTexts) {
  // Numbers are cut toward zero, so 2.7 shows "2" and -3.9 shows "-3", not "-4". The slider has
  // steps of ten, giving 5 for 55, while the percent text still shows the exact 55.
  Anpassung a = LeseAnpassung();
  EXPECT_EQ(a.mausLinear[0], "2");
  EXPECT_EQ(a.mausRotation[2], "-3");
  EXPECT_EQ(a.simulationsschieber, 5);
  EXPECT_EQ(a.fuehrungsschieber, 10);
  EXPECT_EQ(a.simulationsprozent, "55.00 %");
  EXPECT_EQ(a.framerate, "25");
  EXPECT_EQ(a.lichtquelle, "Night");
  EXPECT_EQ(a.logPixel, "96.0");
  EXPECT_EQ(Schiebertext(7), "70.00 %");
}

// Reading and storing is not a lossless round trip: 55 becomes slider step 5 and comes back as 50,
// and 2.7 comes back as 2.
TEST_F(Anpassen, OkWithoutEditingStoresWholeStepsAndSpeedsInTens) {
  UebernehmeAnpassung(LeseAnpassung());
  EXPECT_FLOAT_EQ(Anwendungsdaten.MausLinearX, 2.0f);
  EXPECT_FLOAT_EQ(Anwendungsdaten.ExecVelocity, 50.0f);
  EXPECT_FLOAT_EQ(Anwendungsdaten.LeadVelocity, 100.0f);
  EXPECT_EQ(Anwendungsdaten.Lichtquelle, 2);
}

struct Ratenfall {
  const char* text;
  int gespeichert;
};
class Framerate : public Anpassen, public testing::WithParamInterface<Ratenfall> {};

TEST_P(Framerate, Stored) {
  Anpassung a = LeseAnpassung();
  a.framerate = GetParam().text;
  UebernehmeAnpassung(a);
  EXPECT_EQ(Anwendungsdaten.Framerate, GetParam().gespeichert);
}

// A negative rate loses its sign; zero and text that is no number become 30. The smallest int has
// no positive counterpart, so it ends at the largest int.
INSTANTIATE_TEST_SUITE_P(Faelle, Framerate,
                         testing::Values(Ratenfall{"-25", 25}, Ratenfall{"0", 30}, Ratenfall{"abc", 30},
                                         Ratenfall{"60", 60}, Ratenfall{"-2147483648", 2147483647}));

TEST_F(Anpassen, UnknownLightTextKeepsTheLight) {
  Anpassung a = LeseAnpassung();
  a.lichtquelle = "Dämmerung";
  UebernehmeAnpassung(a);
  EXPECT_EQ(Anwendungsdaten.Lichtquelle, 2);
  a.lichtquelle = "Smooth";
  UebernehmeAnpassung(a);
  EXPECT_EQ(Anwendungsdaten.Lichtquelle, 1);
}

TEST_F(Anpassen, CancelChangesNothingOkGivesSpeedsButKeepsAPause) {
  Anwendungsdaten.Projektname = "Demo";
  Anwendungsdaten.Stationsanzahl = 1;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
  TestAnsicht ansicht(0);
  // Pausing sends speed 0 to the view, which started at -1, so the checks below can tell a frozen
  // view from one that was never addressed.
  SchaltePause();
  NachAnpassen(false);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Pause], 1);
  EXPECT_FLOAT_EQ(ansicht.linear, 0.0f);
  NachAnpassen(true);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  EXPECT_FLOAT_EQ(ansicht.linear, 0.0f);  // still frozen
  SchaltePause();
  NachAnpassen(true);
  // Once the pause is lifted, 55 percent arrives as 55 linear and a fifth of that, 11, for
  // rotation; the lead speed of 100 arrives as 1.
  EXPECT_FLOAT_EQ(ansicht.linear, 55.0f);
  EXPECT_FLOAT_EQ(ansicht.rotation, 11.0f);
  EXPECT_FLOAT_EQ(ansicht.fuehrung, 1.0f);
}

}  // namespace
