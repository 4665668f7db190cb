// The turning test: tangent rays from the facing corners, the angle rule and
// the pivot conventions.

#include <cmath>

#include "Kollisionsszene.h"

namespace kollisionstest {
namespace {

class Drehung : public Kollisionsszene {
 protected:
  // A small pyramid whose apex points to +Z at (100, 0, 1), turning about the
  // world Y axis; a wall whose near face is the plane z = 11.
  void Pyramidenfall() {
    mover = Koerper(kPyramide, {2, 2, 2}, {100, 0, 0}, {90, 0, 0});
    wand = Quader({20, 20, 20}, {100, 0, 21});
    const Koerperdaten& k = K(mover);
    // Whichever way the rotation turns the apex, face it to the wall.
    if (k.Render.Welteckpunkte[4].z < 0.0f) Platziere(mover, {100, 0, 0}, {-90, 0, 0});
    K(mover).Drehpunkt[0] = -100.0f;
  }
  int mover = -1, wand = -1;
};

TEST_F(Drehung, TangentHitBecomesAnAngleThroughItsRadius) {
  Pyramidenfall();
  ASSERT_NEAR(K(mover).Render.Welteckpunkte[4].z, 1.0f, 1e-4f);
  // The box filter grows the mover's box by the axis' length.
  const float kurz[3] = {0, 1, 0};
  EXPECT_EQ(kd.CheckCircularMotion(mover, 0, kurz), -1);
  const float a[3] = {0, 15, 0};
  // About 10 along the tangent of a point 100 from the axis: 5.729... truncated.
  EXPECT_EQ(kd.MeshCircularDistance(mover, wand, a), 5.7f);
  EXPECT_EQ(kd.CheckCircularMotion(mover, 0, a), wand);
  EXPECT_EQ(kd.FreeValue, 5.7f);
}

TEST_F(Drehung, BodyOutOfReachOfEveryTangentLimitsTheTurnToFiveDegrees) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {0, 20.5f, 0});  // above, inside the grown box
  const float a[3] = {0, 1, 0};
  EXPECT_EQ(kd.CheckCircularMotion(m, 0, a), o);
  EXPECT_EQ(kd.FreeValue, 5.0f);
}

TEST_F(Drehung, NothingInTheGrownBox) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  Quader({20, 20, 20}, {0, 21.5f, 0});
  const float a[3] = {0, 1, 0};
  EXPECT_EQ(kd.CheckCircularMotion(m, 0, a), -1);
  EXPECT_EQ(kd.FreeValue, Unendlich);
}

TEST_F(Drehung, ContactTurnsNoFurther) {
  Pyramidenfall();
  // A hit of at most 0.001 degrees: no turn at all.
  Platziere(wand, {100, 0, 11.0005f});
  const float a[3] = {0, 1, 0};
  EXPECT_EQ(kd.MeshCircularDistance(mover, wand, a), 0.0f);
  // 0.05 along the tangent at radius 100 is 0.0286 degrees: truncated to 0.0 too.
  Platziere(wand, {100, 0, 11.05f});
  EXPECT_EQ(kd.MeshCircularDistance(mover, wand, a), 0.0f);
  // 2 along it: 1.1459 degrees, truncated to one decimal.
  Platziere(wand, {100, 0, 13.0f});
  EXPECT_EQ(kd.MeshCircularDistance(mover, wand, a), 1.1f);
}

TEST_F(Drehung, PivotOffsetInBodyAxesOrInWorldAxes) {
  // A cube turned about Z by 30 degrees; the axis is meant to pass through the origin.
  const int m = Quader({2, 2, 2}, {100, 0, 0}, {0, 0, 30});
  const int o = Quader({20, 20, 20}, {100, 0, 21});
  const Axes achsen = Weltachsen(K(m));
  const V3 welt(-100, 0, 0);
  const float a[3] = {0, 1, 0};
  kd.PivotInBodyAxes = 0;
  std::copy(&welt.x, &welt.x + 3, K(m).Drehpunkt);
  const float inWelt = kd.MeshCircularDistance(m, o, a);
  kd.PivotInBodyAxes = 1;
  K(m).Drehpunkt[0] = Dot(welt, achsen.a[0]);
  K(m).Drehpunkt[1] = Dot(welt, achsen.a[1]);
  K(m).Drehpunkt[2] = Dot(welt, achsen.a[2]);
  EXPECT_EQ(kd.MeshCircularDistance(m, o, a), inWelt);
  std::copy(&welt.x, &welt.x + 3, K(m).Drehpunkt);
  EXPECT_NE(kd.MeshCircularDistance(m, o, a), inWelt);
  EXPECT_GT(inWelt, 5.0f);
  EXPECT_LT(inWelt, 6.0f);
}

TEST_F(Drehung, CornersOnTheAxisAreSkipped) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {0, 0, 25});
  K(m).Drehpunkt[0] = 10.0f;  // the axis runs through the corners at x = z = 10
  K(m).Drehpunkt[2] = 10.0f;
  const float a[3] = {0, 1, 0};
  const float frei = kd.MeshCircularDistance(m, o, a);
  EXPECT_TRUE(std::isfinite(frei));
  EXPECT_GE(frei, 0.0f);
  EXPECT_LE(frei, 5.0f);
}

TEST_F(Drehung, FilterAndSkipsAsInTheLinearTest) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {0, 20.5f, 0});
  const float a[3] = {0, 1, 0};
  K(o).Flags = FlagKollidiertNie;
  EXPECT_EQ(kd.CheckCircularMotion(m, 0, a), -1);
  K(o).Flags = FlagFrei;
  kd.IgnoreFreeBodies = 1;
  EXPECT_EQ(kd.CheckCircularMotion(m, 0, a), -1);
  kd.IgnoreFreeBodies = 0;
  EXPECT_EQ(kd.CheckCircularMotion(m, 0, a), o);
}

// A long arm turning a few degrees sweeps far more than the angle's number
// at its tip: the box filter reaches as far as the arc of its farthest corner.
struct Armfall {
  float grad;  // the turn about world Y
  int wand;    // 0 none, 1 the wall beyond +Z, -1 the one beyond -Z
};
class LangerArm : public Drehung, public ::testing::WithParamInterface<Armfall> {};

TEST_P(LangerArm, DerBogenDerSpitzeReichtBisZurWand) {
  // 300 long from the axis at x = 0; each wall 6 off a side face at the tip.
  const int arm = Quader({300, 40, 40}, {150, 0, 0});
  K(arm).Drehpunkt[0] = -150.0f;
  const int plus = Quader({20, 60, 20}, {290, 0, 36});
  const int minus = Quader({20, 60, 20}, {290, 0, -36});
  const float a[3] = {0, GetParam().grad, 0};
  const int b = kd.CheckCircularMotion(arm, 0, a);
  const int erwartet = GetParam().wand == 0 ? -1 : GetParam().wand > 0 ? plus : minus;
  EXPECT_EQ(b, erwartet);
  if (erwartet >= 0) {
    // 6 off the tip at radius 300: about 1.1 degrees, well short of the turn.
    EXPECT_GE(kd.FreeValue, 0.9f);
    EXPECT_LE(kd.FreeValue, 1.2f);
  }
}
INSTANTIATE_TEST_SUITE_P(Winkel, LangerArm, ::testing::Values(Armfall{1.0f, 0}, Armfall{3.0f, 1}, Armfall{-3.0f, -1}));

}  // namespace
}  // namespace kollisionstest
