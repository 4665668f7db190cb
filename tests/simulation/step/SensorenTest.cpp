// Sensor kinds: analog values, digital sensors, switch and push button.

#include "Szene.h"

namespace {

// ---- sensor kinds with analog values ----------------------------------------------------------
struct Sensorfall {
  const char* name;
  std::int16_t art;
  float reichweite;
  float abstand;  // gap to the target along X, < 0: none
  // Index of the target's material; -1 stands for a target without one.
  int material;
  float leuchte;
  float erwartet;  // on the analog output; the inverted one reads 10 - this
};
class AnalogSensoren : public Szene, public ::testing::WithParamInterface<Sensorfall> {};

TEST_P(AnalogSensoren, WertUndInvertierterWert) {
  const Sensorfall& f = GetParam();
  const int k = Quader(0, 50, 0, 10, 10, 10);
  if (f.abstand >= 0.0f) {
    // The target is 20 wide, so its centre lies 10 beyond the gap: for a gap of 50 it sits at 60
    // and its near face at 50.
    const int z = Quader(f.abstand + 10, 50, 0, 20, 20, 20);
    K(z).Material = f.material;
    K(z).Leuchtstaerke = f.leuchte;
  }
  // Both properties look at the same target; output mode 3 gives the plain value, mode 7 the
  // inverted one. A distance of 50 with a reach of 100 gives 50 / 100 * 10 = 5.0 on both channels;
  // with nothing in reach the first reads 10 and the second 0.
  Eigenschaft& a = Mit(k, KategorieSensor, f.art, 3);
  a.NegGrenze = f.reichweite;
  Verdrahte(a, AnalogEin(0));
  Eigenschaft& b = Mit(k, KategorieSensor, f.art, 7);
  b.NegGrenze = f.reichweite;
  Verdrahte(b, AnalogEin(1));
  Bilder(1);
  EXPECT_NEAR(St().WertAE[0], f.erwartet, 1e-4);
  EXPECT_NEAR(St().WertAE[1], 10.0 - f.erwartet, 1e-4);
}

// Distances are from the sensor's centre to the target's near face.
INSTANTIATE_TEST_SUITE_P(Arten, AnalogSensoren,
                         ::testing::Values(Sensorfall{"Entfernung50", 2, 100, 50, 3, 0, 5.0f},
                                           Sensorfall{"EntfernungNichts", 2, 100, -1, 3, 0, 10.0f},
                                           Sensorfall{"EntfernungAusserReichweite", 2, 100, 150, 3, 0, 10.0f},
                                           Sensorfall{"InduktivStahl", 1024, 100, 20, 0, 0, 0.0f},
                                           Sensorfall{"InduktivAluminium", 1024, 100, 20, 1, 0, 3.5f},
                                           Sensorfall{"InduktivMessing", 1024, 100, 20, 2, 0, 2.9f},
                                           Sensorfall{"InduktivHolz", 1024, 100, 20, 5, 0, 10.0f},
                                           Sensorfall{"InduktivOhneMaterial", 1024, 100, 20, -1, 0, 10.0f},
                                           Sensorfall{"HelligkeitDimmer", 8192, 100, 20, 3, 1.0f, 5.0f},
                                           Sensorfall{"HelligkeitLampeBegrenzt", 8192, 100, 20, 3, 4.0f, 10.0f}),
                         [](const ::testing::TestParamInfo<Sensorfall>& i) { return std::string(i.param.name); });

TEST_F(Szene, HelligkeitOhneZielBehaeltDenLetztenWert) {
  const int k = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& a = Mit(k, KategorieSensor, 8192, 3);
  a.NegGrenze = 100.0f;
  Verdrahte(a, AnalogEin(0));
  // Neither 0 nor the full 10, so a write in a frame without a target would show.
  St().WertAE[0] = 3.25;
  Bilder(1);
  EXPECT_EQ(St().WertAE[0], 3.25);
}

TEST_F(Szene, WiegenMisstWasAufDerWaageLiegt) {
  const int waage = Quader(0, 0, 0, 200, 10, 200);
  Eigenschaft& w = Mit(waage, KategorieSensor, 512, 3);
  // The range is 5 kg: 2.0 / 5 * 10 gives 4.0, and the inverted channel reads 10 - 4.0 = 6.0.
  w.NegGrenze = 5.0f;
  Verdrahte(w, AnalogEin(0));
  Eigenschaft& wi = Mit(waage, KategorieSensor, 512, 7);
  wi.NegGrenze = 5.0f;
  Verdrahte(wi, AnalogEin(1));
  // 100 x 100 x 25.3164 mm of steel: 2.0 kg.
  const int teil = Quader(0, 5 + 12.6582f, 0, 100, 25.3164f, 100, FlagFrei);
  Bilder(2);
  // The part starts with its underside on the scale's top at y = 5. The readings mean something
  // only once the part has the scale as its base, so this is checked first.
  ASSERT_EQ(K(teil).Basis, waage);
  EXPECT_NEAR(St().WertAE[0], 4.0, 1e-3);
  EXPECT_NEAR(St().WertAE[1], 6.0, 1e-3);
}

TEST_F(Szene, WeggeberZeigtDieStellungDerAchse) {
  const int k = Quader(0, 500, 0, 10, 10, 10);
  Eigenschaft& a = Mit(k, KategorieTranslation, 1, 6);
  a.PosGrenze = 300.0f;
  a.PosGrenzeGesetzt = 1;
  a.Geschwindigkeit = 10.0f;
  // This second axis supplies the negative end of the travel and makes no move: after 20 frames of
  // 10 the offset is the first axis's 200 alone.
  Eigenschaft& b = Mit(k, KategorieTranslation, 2, 0);
  b.NegGrenze = -100.0f;
  b.NegGrenzeGesetzt = 1;
  Eigenschaft& s = Mit(k, KategorieSensor, 2048, 3);
  Verdrahte(s, AnalogEin(0));
  Bilder(20);
  EXPECT_FLOAT_EQ(K(k).Versatz[0], 200.0f);
  // 200 / (300 + 100) * 10 = 5.0: the offset is set against the whole travel but counted from the
  // rest position. Counted from the negative end it would be 7.5.
  EXPECT_NEAR(St().WertAE[0], 5.0, 1e-4);
}

TEST_F(Szene, DigitaleSensorenUndSystemausgang) {
  const int k = Quader(0, 50, 0, 10, 10, 10);
  // The near face is at x = 30, inside the reach of 50 that the three sensors share.
  const int z = Quader(40, 50, 0, 20, 20, 20);
  K(z).Material = 1;
  K(z).Farbe = static_cast<std::int32_t>(0xFFFFFFFFu);
  Eigenschaft& ind = Mit(k, KategorieSensor, 8, 1);
  ind.NegGrenze = 50.0f;
  Verdrahte(ind, Eingang(1, 0));
  Eigenschaft& opt = Mit(k, KategorieSensor, 32, 2);
  opt.NegGrenze = 50.0f;
  Verdrahte(opt, Eingang(1, 1));
  Eigenschaft& sys = Mit(k, KategorieSensor, 16, 4);  // "Eingang System": not written
  sys.NegGrenze = 50.0f;
  Verdrahte(sys, Eingang(1, 2));
  // Bits 0 and 1 start at the opposite of what is expected. 0x06 is binary 110: mode 1 sets bit 0
  // for the target seen, mode 2 clears bit 1, and bit 2 keeps its preset 1, which leaves 101 =
  // 0x05.
  St().BildDE[1] = 0x06;
  Bilder(1);
  EXPECT_EQ(St().BildDE[1], 0x05);
}

TEST_F(Szene, SchalterSchaltetJeKlickEinmal) {
  const int k = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& s = Mit(k, KategorieSensor, 256, 1);
  // The positive limit is the stroke: the body's Y offset is 3 while the switch is on and 0 when
  // it is off.
  s.PosGrenze = 3.0f;
  s.PosGrenzeGesetzt = 1;
  Verdrahte(s, Eingang(0, 7));
  sim->Klickelement = k;
  Bilder(5);  // held down over several frames
  EXPECT_TRUE(EingangGesetzt(0, 7));
  EXPECT_FLOAT_EQ(K(k).Versatz[1], 3.0f);
  // Frames without a click leave the switch on but end the first click; without them the next
  // press would count as the same one still held down.
  sim->Klickelement = -1;
  Bilder(3);
  EXPECT_TRUE(EingangGesetzt(0, 7));
  sim->Klickelement = k;
  Bilder(2);
  EXPECT_FALSE(EingangGesetzt(0, 7));
  EXPECT_FLOAT_EQ(K(k).Versatz[1], 0.0f);
}

TEST_F(Szene, TasterNurSolangeGedrueckt) {
  const int k = Quader(0, 50, 0, 10, 10, 10);
  Eigenschaft& s = Mit(k, KategorieSensor, 4, 1);
  s.PosGrenze = 3.0f;
  s.PosGrenzeGesetzt = 1;
  Verdrahte(s, Eingang(0, 6));
  sim->Klickelement = k;
  Bilder(2);
  EXPECT_TRUE(EingangGesetzt(0, 6));
  sim->Klickelement = -1;
  // The space key alone must keep the button down, so the click is taken away before the next
  // frame runs.
  sim->Leertaste = 1;
  Bilder(2);
  EXPECT_TRUE(EingangGesetzt(0, 6));
  sim->Leertaste = 0;
  // Unlike the switch, the button falls back in the first frame with neither click nor key, and
  // its stroke goes back with it.
  Bilder(1);
  EXPECT_FALSE(EingangGesetzt(0, 6));
  EXPECT_FLOAT_EQ(K(k).Versatz[1], 0.0f);
}

}  // namespace
