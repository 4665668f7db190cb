/*
 * Tests the orbiting preview camera as plain arithmetic on its eye, target and up sign, without a
 * window or global state. Each movement call gets the mouse offsets, the wheel direction and the
 * button state and changes the camera in place, so later steps in a test build on earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "catalog/Vorschaukamera.h"

namespace {

// The expected angles use 1.57, 3.14, 4.71 and 6.28; the comparison is tight enough that an exact
// pi would fail. With x at 0 there is no quotient to take the arc tangent of, so those directions
// have fixed results, including 1.57 when z is 0 as well.
TEST(VorschaukameraTest, AzimutMitDenFestenKonstanten) {
  struct Fall {
    float x, z, phi;
  } const faelle[] = {
      {0, 1, 1.57f},
      {0, 0, 1.57f},
      {0, -1, 4.71f},
      {1, 1, std::atan(1.0f)},
      {-1, 1, 3.14f - std::atan(1.0f)},
      {-1, -1, std::atan(1.0f) + 3.14f},
      {1, -1, 6.28f - std::atan(1.0f)},
      {1, 0, 0.0f},
      {-1, 0, 3.14f},
  };
  for (const Fall& f : faelle) EXPECT_FLOAT_EQ(Kameraazimut(f.x, f.z), f.phi) << f.x << " " << f.z;
}

// The distance between eye and target: zooming changes it, turning should keep it.
float Abstand(const Vorschaukamera& k) {
  return std::hypot(k.Auge[0] - k.Ziel[0], k.Auge[1] - k.Ziel[1], k.Auge[2] - k.Ziel[2]);
}

// The wheel moves the eye by the given step: 100 plus 50 is 150. A step of 400 inwards overshoots
// the target, and the distance becomes the absolute value, 250. A further step of 250 would give
// 0, where no viewing direction is left, so it is ignored.
TEST(VorschaukameraTest, RadZoomtOhneTasteUndNieDurchDasZiel) {
  Vorschaukamera k;
  k.Ziel[0] = k.Ziel[1] = k.Ziel[2] = 0.0f;
  k.Auge[0] = 100.0f;
  k.Auge[1] = 0.0f;
  k.Auge[2] = 0.0f;
  BewegeKamera(k, {0, 0, 1, false}, 5, 5, 50);
  EXPECT_NEAR(Abstand(k), 150.0f, 1e-3f);
  BewegeKamera(k, {0, 0, -1, false}, 5, 5, 400);
  EXPECT_NEAR(Abstand(k), 250.0f, 1e-3f);  // |150 - 400|
  // A step that would land on the target keeps the distance.
  BewegeKamera(k, {0, 0, -1, false}, 5, 5, 250);
  EXPECT_NEAR(Abstand(k), 250.0f, 1e-3f);
}

TEST(VorschaukameraTest, DrehungErstUeberDreiEinheitenUndNurMitTaste) {
  Vorschaukamera k;
  // A copy of the starting position, since the calls below change the camera itself.
  const Vorschaukamera vorher = k;
  BewegeKamera(k, {3, -3, 0, true}, 10, 10, 50);
  for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(k.Auge[a], vorher.Auge[a]);
  BewegeKamera(k, {20, 20, 0, false}, 10, 10, 50);
  for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(k.Auge[a], vorher.Auge[a]);
  // Four units exceed the threshold of three. The movement is purely horizontal, so the eye's
  // height must stay the same.
  BewegeKamera(k, {4, 0, 0, true}, 10, 10, 50);
  EXPECT_NE(k.Auge[0], vorher.Auge[0]);
  EXPECT_NEAR(Abstand(k), Abstand(vorher), 0.5f);
  EXPECT_FLOAT_EQ(k.Auge[1], vorher.Auge[1]);
}

// Starting at 1.5 rad, the step leads to about 1.674 rad. The cosine is negative there, which puts
// the eye at about -10 in x, and the up sign flips so that the picture does not turn over. The
// second step must not flip it back.
TEST(VorschaukameraTest, UeberDenPolKipptDieKameraUndDasObenZeichen) {
  Vorschaukamera k;
  k.Ziel[0] = k.Ziel[1] = k.Ziel[2] = 0.0f;
  // Elevation 1.5 rad, azimuth 0.
  k.Auge[0] = 100.0f * std::cos(1.5f);
  k.Auge[1] = 100.0f * std::sin(1.5f);
  k.Auge[2] = 0.0f;
  BewegeKamera(k, {0, 10, 0, true}, 10, 10, 50);  // +0.174 rad passes 1.57
  EXPECT_FLOAT_EQ(k.Oben, -1.0f);
  EXPECT_LT(k.Auge[0], 0.0f);  // the other side of the pole
  EXPECT_GT(k.Auge[1], 0.0f);
  // With the up sign inverted the same mouse direction goes back down the far side.
  BewegeKamera(k, {0, 10, 0, true}, 10, 10, 50);
  EXPECT_FLOAT_EQ(k.Oben, -1.0f);
  EXPECT_LT(k.Auge[0], 0.0f);
}

}  // namespace
