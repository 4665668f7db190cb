// Camera motion, view presets, scene extents and part-mode pose steps.
#include <gmock/gmock.h>

#include <cmath>

#include "model/Globals.h"
#include "simwindow/Navigation.h"
#include "simwindow/Szenenbefehle.h"

namespace {

using testing::FloatNear;

// Length of the line from target to eye. Orbiting and panning must keep it, zooming changes it.
float Abstand(const Kamera& k) {
  float s = 0;
  for (int i = 0; i < 3; ++i) s += (k.Auge[i] - k.Ziel[i]) * (k.Auge[i] - k.Ziel[i]);
  return std::sqrt(s);
}

// Oben keeps the default of Kamera; the tests count on it being 1.
Kamera Blick(float ax, float ay, float az, float zx = 0, float zy = 0, float zz = 0) {
  Kamera k;
  k.Auge[0] = ax;
  k.Auge[1] = ay;
  k.Auge[2] = az;
  k.Ziel[0] = zx;
  k.Ziel[1] = zy;
  k.Ziel[2] = zz;
  return k;
}

// The linear steps differ from one another and from the rotation steps, so a mixed-up setting
// shows in the results. A step takes its size from here and not from the mouse count, which
// supplies threshold and sign.
Mauseinstellungen Einstellungen() {
  Mauseinstellungen e;
  e.LinearX = 5;
  e.LinearY = 7;
  e.LinearZ = 30;
  e.RotationX = 10;
  e.RotationY = 10;
  e.RotationZ = 100;
  return e;
}

struct AzimutFall {
  float vx, vz, erwartet;
};

// The expected angles use the rounded constants 1.57, 3.14, 4.71 and 6.28, so replacing them with
// exact values of pi would fail here. For (-3, 3) the result is 3.14 - 0.7854 = 2.3546. With both
// parts zero the azimuth is defined as 1.57.
TEST(Navigation, AzimuthUsesTheProgramsQuadrantConstants) {
  const float a0 = std::atan(1.0f);
  const AzimutFall faelle[] = {{0, 5, 1.57f},       {0, 0, 1.57f},       {0, -5, 4.71f},
                               {3, 3, a0},          {-3, 3, 3.14f - a0}, {-3, -3, a0 + 3.14f},
                               {3, -3, 6.28f - a0}, {4, 0, 0.0f},        {-4, 0, 3.14f}};
  for (const AzimutFall& f : faelle) EXPECT_FLOAT_EQ(Azimut(f.vx, f.vz), f.erwartet) << f.vx << "," << f.vz;
  // A zero horizontal distance must not reach the division; straight up and down give plus and
  // minus 1.57.
  EXPECT_FLOAT_EQ(Elevation(0, 5, 0), 1.57f);
  EXPECT_FLOAT_EQ(Elevation(0, -5, 0), -1.57f);
  EXPECT_FLOAT_EQ(Elevation(3, 4, 0), std::atan(4.0f / 3.0f));
}

// One reading against the camera (1000, 0, 0) -> origin.
struct Kamerafall {
  const char* name;
  Mauslesung lesung;
  bool orbit, rotation;
  bool bewegt;
};

TEST(Navigation, BewegeKameraActsOnlyBeyondThresholdsAndWithTheLeftButton) {
  const Kamerafall faelle[] = {
      {"orbit dx 3 is below the threshold", {3, 0, 0, true}, true, true, false},
      {"orbit dx 4 turns", {4, 0, 0, true}, true, true, true},
      {"orbit dy -4 tilts", {0, -4, 0, true}, true, true, true},
      {"orbit without the left button stays", {20, 20, 0, false}, true, true, false},
      {"orbit with rotation switched off stays", {20, 20, 0, true}, true, false, false},
      {"pan dx 3 is below the threshold", {3, 0, 0, true}, false, true, false},
      {"pan without the left button stays", {20, 0, 0, false}, false, true, false},
      {"pan dx 4 moves", {4, 0, 0, true}, false, true, true},
  };
  for (const Kamerafall& f : faelle) {
    Kamera k = Blick(1000, 0, 0);
    BewegeKamera(k, f.lesung, f.orbit, f.rotation, Einstellungen());
    // The tolerance lets rounding in the angle calculation pass. Real steps are far larger: a pan
    // moves 10 units, a 10 degree orbit at distance 1000 about 174.
    const bool bewegt = std::fabs(k.Auge[0] - 1000) > 0.01f || std::fabs(k.Auge[1]) > 0.01f ||
                        std::fabs(k.Auge[2]) > 0.01f || std::fabs(k.Ziel[0]) > 0.01f;
    EXPECT_EQ(bewegt, f.bewegt) << f.name;
    // None of these steps crosses a pole, so the up sign must stay.
    EXPECT_EQ(k.Oben, 1.0f) << f.name;
  }
}

TEST(Navigation, OrbitTurnsTheAzimuthByTheRotationStepAroundTheTarget) {
  Kamera k = Blick(1100, 0, 0, 100, 0, 0);
  BewegeKamera(k, {10, 0, 0, true}, true, true, Einstellungen());
  // a = 0 - 2 * 3.14 * 10 / 360, wrapped into 0 .. 6.28.
  const float a = 6.28f - 2.0f * 3.14f * 10.0f / 360.0f;
  EXPECT_THAT(k.Auge[0], FloatNear(100 + 1000 * std::cos(a), 0.01f));
  EXPECT_THAT(k.Auge[2], FloatNear(1000 * std::sin(a), 0.01f));
  EXPECT_THAT(Abstand(k), FloatNear(1000, 0.01f));
  EXPECT_EQ(k.Ziel[0], 100.0f);
}

TEST(Navigation, TiltingOverThePoleTurnsThePictureUpsideDownAndGoesOn) {
  // Elevation atan(1000 / 10) = 1.5608; one step of 10 degrees passes 1.57.
  Kamera k = Blick(10, 1000, 0);
  // Distance before the step, for comparison after the pole is passed.
  const float f = Abstand(k);
  BewegeKamera(k, {0, 5, 0, true}, true, true, Einstellungen());
  // The step leads to 1.5608 + 0.1744 = 1.7352, beyond 1.57, so the up sign has to change along
  // with the side.
  EXPECT_EQ(k.Oben, -1.0f);
  EXPECT_LT(k.Auge[0], 0.0f);  // now on the far side
  EXPECT_GT(k.Auge[1], 0.0f);
  EXPECT_THAT(Abstand(k), FloatNear(f, 0.05f));
  // With up -1 the same drag direction goes on down the far side.
  const float y = k.Auge[1];
  BewegeKamera(k, {0, 5, 0, true}, true, true, Einstellungen());
  EXPECT_EQ(k.Oben, -1.0f);
  // If the up sign were left out of the step, the eye would climb back to the pole and y would
  // grow.
  EXPECT_LT(k.Auge[1], y);
  // The lower pole flips it back.
  Kamera u = Blick(10, -1000, 0);
  BewegeKamera(u, {0, -5, 0, true}, true, true, Einstellungen());
  // Starting from up 1, passing the lower pole gives -1 too.
  EXPECT_EQ(u.Oben, -1.0f);
  EXPECT_LT(u.Auge[0], 0.0f);
  EXPECT_LT(u.Auge[1], 0.0f);
}

struct Zoomfall {
  const char* name;
  float abstand;
  int dz;
  bool orbit;
  float erwartet;
};

// Only the sign of the wheel count matters: -1 makes the same full step as -120. In orbit mode 60
// - 100 = -40 becomes a distance of 40, while 100 - 100 = 0 would leave no view direction and is
// not carried out.
TEST(Navigation, WheelZoomsByTheModesStepAndNeverOntoTheTarget) {
  const Zoomfall faelle[] = {
      {"orbit steps by MausRotationZ", 1000, 120, true, 1100},
      {"orbit steps back", 1000, -120, true, 900},
      {"linear steps by MausLinearZ", 1000, 120, false, 1030},
      {"a step past the target stays on its side", 60, -120, true, 40},
      {"a step onto the target keeps the distance", 100, -1, true, 100},
  };
  for (const Zoomfall& f : faelle) {
    Kamera k = Blick(0, 0, f.abstand);
    // No button is pressed, because the wheel does not depend on one.
    BewegeKamera(k, {0, 0, f.dz, false}, f.orbit, true, Einstellungen());
    EXPECT_THAT(Abstand(k), FloatNear(f.erwartet, 0.05f)) << f.name;
    // Abstand is unsigned and would not notice an eye that had jumped through the target.
    EXPECT_GT(k.Auge[2], 0.0f) << f.name;
  }
  // With rotation switched off the wheel still zooms.
  Kamera k = Blick(0, 0, 1000);
  // The drag counts of 30 are ignored here, while the wheel still adds the orbit step of 100.
  BewegeKamera(k, {30, 30, 120, true}, true, false, Einstellungen());
  EXPECT_THAT(Abstand(k), FloatNear(1100, 0.05f));
}

// A sideways drag shifts eye and target by 2 x 5 = 10. When both counts pass the threshold, the
// horizontal part is dropped and both points rise by 2 x 7 = 14.
TEST(Navigation, PanMovesEyeAndTargetSidewaysOrOnlyVerticallyOnADiagonal) {
  Kamera seitlich = Blick(0, 0, 1000);
  BewegeKamera(seitlich, {10, 0, 0, true}, false, true, Einstellungen());
  EXPECT_THAT(seitlich.Ziel[0], FloatNear(10, 0.001f));  // |2 x MausLinearX|
  EXPECT_THAT(seitlich.Auge[0], FloatNear(10, 0.001f));
  EXPECT_THAT(seitlich.Ziel[1], FloatNear(0, 0.001f));

  Kamera diagonal = Blick(0, 0, 1000);
  BewegeKamera(diagonal, {10, 10, 0, true}, false, true, Einstellungen());
  EXPECT_THAT(diagonal.Ziel[0], FloatNear(0, 0.001f));
  EXPECT_THAT(diagonal.Ziel[2], FloatNear(0, 0.001f));
  EXPECT_THAT(diagonal.Ziel[1], FloatNear(14, 0.001f));  // |2 x MausLinearY|, up for dy > 0
  EXPECT_THAT(diagonal.Auge[1], FloatNear(14, 0.001f));
  EXPECT_THAT(Abstand(diagonal), FloatNear(1000, 0.01f));
}

struct Vorgabefall {
  int befehl;
  float ziel[3], auge[3], oben;
};

// The target lies on the face of the box away from the eye, and the eye stands three spans from
// it: for AnsichtHinten z is -500 + 3 x 1000 = 2500. The top and bottom views shift the eye by 10
// in z, since a view exactly along the up vector has no defined orientation.
TEST(Navigation, PresetsOnAnEmptyStationLookFrom3000Away) {
  const float e[6] = {-500, 500, -500, 500, -500, 500};
  const Vorgabefall faelle[] = {
      {SzenenCmd::AnsichtHinten, {0, 0, -500}, {0, 0, 2500}, 1},
      {SzenenCmd::AnsichtVorne, {0, 0, 500}, {0, 0, -2500}, 1},
      {SzenenCmd::AnsichtLinks, {500, 0, 0}, {-2500, 0, 0}, 1},
      {SzenenCmd::AnsichtRechts, {-500, 0, 0}, {2500, 0, 0}, 1},
      {SzenenCmd::AnsichtOben, {0, -500, 0}, {0, 2500, -10}, 1},
      {SzenenCmd::AnsichtUnten, {0, 500, 0}, {0, -2500, 10}, -1},
  };
  for (const Vorgabefall& f : faelle) {
    // The start values differ from the expected ones, and Oben is reversed below, so a field the
    // preset fails to write is noticed.
    Kamera k = Blick(1, 2, 3, 4, 5, 6);
    k.Oben = -f.oben;
    ASSERT_TRUE(SetzeAnsicht(f.befehl, e, k)) << f.befehl;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(k.Ziel[i], f.ziel[i]) << f.befehl << " target " << i;
      EXPECT_EQ(k.Auge[i], f.auge[i]) << f.befehl << " eye " << i;
    }
    EXPECT_EQ(k.Oben, f.oben) << f.befehl;
  }
  Kamera k = Blick(1, 2, 3);
  // Benutzeransicht is no preset: the call returns false and leaves the camera as it was.
  EXPECT_FALSE(SetzeAnsicht(SzenenCmd::Benutzeransicht, e, k));
  EXPECT_EQ(k.Auge[0], 1.0f);
}

TEST(Navigation, PresetsUseTheXAndYSpansOfTheScene) {
  const float e[6] = {-300, 2000, 0, 500, -500, 1000};  // dx 2300, dy 500
  Kamera k;
  ASSERT_TRUE(SetzeAnsicht(SzenenCmd::AnsichtVorne, e, k));
  // The middle of the x range: (-300 + 2000) / 2 = 850.
  EXPECT_EQ(k.Ziel[0], 850.0f);
  EXPECT_EQ(k.Ziel[1], 250.0f);
  // The front view takes its distance from the x span: 1000 - 6900 = -5900.
  EXPECT_EQ(k.Auge[2], 1000.0f - 3 * 2300.0f);
  ASSERT_TRUE(SetzeAnsicht(SzenenCmd::AnsichtOben, e, k));
  // The top view uses the y span of 500, so the eye is at 1500.
  EXPECT_EQ(k.Auge[1], 0.0f + 3 * 500.0f);
  EXPECT_EQ(k.Auge[2], 250.0f - 10.0f);
}

// Resets the globals before allocating, so every test starts with one station holding no bodies or
// components.
struct Ausdehnung : testing::Test {
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  }
};

TEST_F(Ausdehnung, EmptyStationKeepsTheDefaultCube) {
  float e[6];
  ErmittleSzenenausdehnung(0, e);
  EXPECT_THAT(e, testing::ElementsAre(-500, 500, -500, 500, -500, 500));
  // An invalid station index yields the default cube as well.
  ErmittleSzenenausdehnung(-1, e);
  EXPECT_THAT(e, testing::ElementsAre(-500, 500, -500, 500, -500, 500));
}

// The cube only grows: body 0 pushes x to 1200 and y to -700, the component pushes z to 800. The
// member's 9000 must not appear. A component counts even when it has an owner itself.
TEST_F(Ausdehnung, FreeBodiesAndEveryComponentWidenIt) {
  Stationsdaten& st = Stationstabelle[0];
  st.Koerperanzahl = 2;
  st.Koerperliste[0].Position[0] = 1200;
  st.Koerperliste[0].Position[1] = -700;
  // A member body counts through its component only.
  st.Koerperliste[1].Mutter = KomponentenBit | 0;
  st.Koerperliste[1].Position[2] = 9000;
  st.Komponentenanzahl = 1;
  st.Komponentenliste[0].Position[2] = 800;
  st.Komponentenliste[0].Mutter = KomponentenBit | 0;
  float e[6];
  ErmittleSzenenausdehnung(0, e);
  EXPECT_THAT(e, testing::ElementsAre(-500, 1200, -700, 500, -500, 800));
}

TEST_F(Ausdehnung, StationCameraRoundTripsAndUserViewIsSeparate) {
  Kamera k = Blick(1, 2, 3, 4, 5, 6);
  k.Oben = -1;
  SpeichereStationskamera(0, k);
  EXPECT_EQ(Stationstabelle[0].ViewportZ, 3.0f);
  EXPECT_EQ(Stationstabelle[0].LookAtX, 4.0f);
  EXPECT_EQ(Stationstabelle[0].Sign, -1.0f);
  EXPECT_EQ(Stationskamera(0).Ziel[2], 6.0f);
  // Saving the station camera must leave the user view's own fields at zero.
  EXPECT_EQ(Benutzerkamera(0).Auge[0], 0.0f);
  SpeichereBenutzerkamera(0, k);
  EXPECT_EQ(Stationstabelle[0].UserLookAtY, 5.0f);
  EXPECT_EQ(Benutzerkamera(0).Oben, -1.0f);
}

// Richtung is the factor handed to BewegePose. Bits is the returned mask with one bit per changed
// pose field, from 1 for X to 32 for C.
struct Posefall {
  const char* name;
  Mauslesung lesung;
  bool orbit;
  float richtung;
  float vorher[6];
  float nachher[6];
  int bits;
};

// A count of 2 already acts here, unlike the camera, which needs 4. Angles wrap with their sign
// kept: 355 + 10 = 365 becomes 5, and -365 becomes -5. The wheel needs no button and takes C from
// 50 to -50.
TEST(Navigation, PartModeStepsThePoseFields) {
  const Posefall faelle[] = {
      {"orbit dx turns A modulo 360", {2, 0, 0, true}, true, 1, {0, 0, 0, 355, 0, 0}, {0, 0, 0, 5, 0, 0}, 8},
      {"negative keeps its sign", {-2, 0, 0, true}, true, 1, {0, 0, 0, -355, 0, 0}, {0, 0, 0, -5, 0, 0}, 8},
      {"orbit dy turns B", {0, 2, 0, true}, true, 1, {0, 0, 0, 0, 20, 0}, {0, 0, 0, 0, 30, 0}, 16},
      {"wheel turns C without a button", {0, 0, -120, false}, true, 1, {0, 0, 0, 0, 0, 50}, {0, 0, 0, 0, 0, -50}, 32},
      {"a count of 1 is ignored", {1, 1, 1, true}, true, 1, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 0},
      {"no button no turn", {5, 5, 0, false}, true, 1, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 0},
      {"linear dx moves X with the direction",
       {3, 0, 0, true},
       false,
       -1,
       {100, 0, 0, 0, 0, 0},
       {95, 0, 0, 0, 0, 0},
       1},
      {"linear dy moves Y against it", {0, 3, 0, true}, false, -1, {0, 100, 0, 0, 0, 0}, {0, 93, 0, 0, 0, 0}, 2},
      {"wheel moves Z", {0, 0, 120, false}, false, 1, {0, 0, 100, 0, 0, 0}, {0, 0, 130, 0, 0, 0}, 4},
  };
  for (const Posefall& f : faelle) {
    float pose[6];
    // BewegePose changes the array in place, so each row works on a copy.
    std::copy(f.vorher, f.vorher + 6, pose);
    EXPECT_EQ(BewegePose(pose, f.lesung, f.orbit, f.richtung, Einstellungen()), f.bits) << f.name;
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(pose[i], f.nachher[i]) << f.name << " " << i;
  }
}

TEST(Navigation, PartDirectionFactorAndFieldText) {
  // The factor is -1 here, with the eye to the positive x side and in front in z; without the x
  // offset, or with z negative, it is 1.
  EXPECT_EQ(RichtungsfaktorTeil(Blick(100, 0, 1000, 0, 0, 0)), -1.0f);
  EXPECT_EQ(RichtungsfaktorTeil(Blick(0, 0, 1000, 0, 0, 0)), 1.0f);
  EXPECT_EQ(RichtungsfaktorTeil(Blick(100, 0, -1000, 0, 0, 0)), 1.0f);
  EXPECT_EQ(Feldtext(12.345f), "12.35");
  EXPECT_EQ(Feldtext(-0.5f), "-0.50");
}

}  // namespace
