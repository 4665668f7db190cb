/*
 * Checks the arithmetic behind circular arcs: centre and radius from three points, then turning
 * axis and angle from start, end, via point and centre. Expected values come from simple figures
 * or from points generated on a known circle. Axes are judged chiefly by their effect: Ende turns
 * the start with them and the result is compared with the wanted point. The last case chains both
 * steps, feeding the computed centre into the axis calculation. Angles are in radians throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/VectorRoutines.h"
#include "simulation/CircleGeometry.h"

namespace {

constexpr float Pi = 3.14159265f;

TEST(KreisgeometrieTest, DreiPunkteAufEinemKreis) {
  // The angle at b is a right angle, so a to c is a diameter: length 2 gives radius 1 and centre
  // (1, 0, 0).
  const float a[3] = {0, 0, 0}, b[3] = {1, 1, 0}, c[3] = {2, 0, 0};
  float m[3], r = 0;
  ASSERT_EQ(1, BerechneKreismittelpunkt(a, b, c, m, r));
  EXPECT_NEAR(m[0], 1, 1e-6);
  EXPECT_NEAR(m[1], 0, 1e-6);
  EXPECT_NEAR(m[2], 0, 1e-6);
  EXPECT_NEAR(r, 1, 1e-6);
}

TEST(KreisgeometrieTest, SchraegeEbeneInMillimetern) {
  // A circle of radius 250 about (100, 400, -50) in a tilted plane.
  const D3DXVECTOR3 mitte(100, 400, -50), e1(0.6f, 0.8f, 0), e2(0, 0, 1);
  float p[3][3];
  const float winkel[3] = {0.3f, 1.9f, 4.0f};
  for (int i = 0; i < 3; ++i) {
    const D3DXVECTOR3 q = mitte + e1 * (250 * std::cos(winkel[i])) + e2 * (250 * std::sin(winkel[i]));
    p[i][0] = q.x, p[i][1] = q.y, p[i][2] = q.z;
  }
  float m[3], r = 0;
  ASSERT_EQ(1, BerechneKreismittelpunkt(p[0], p[1], p[2], m, r));
  EXPECT_NEAR(m[0], 100, 1e-2);
  EXPECT_NEAR(m[1], 400, 1e-2);
  EXPECT_NEAR(m[2], -50, 1e-2);
  EXPECT_NEAR(r, 250, 1e-2);
}

TEST(KreisgeometrieTest, KollineareOderGleichePunkteLassenDieAusgabe) {
  const float faelle[][3][3] = {
      {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}},
      {{5, 0, 0}, {5, 0, 0}, {7, 2, 0}},
      {{0, 0, 0}, {100, 0, 0}, {-40, 0, 0}},
  };
  for (const auto& f : faelle) {
    // Refilled for each case, so a centre or radius written despite the return value 0 shows up as
    // a changed mark.
    float m[3] = {7, 8, 9}, r = 42;
    EXPECT_EQ(0, BerechneKreismittelpunkt(f[0], f[1], f[2], m, r));
    EXPECT_EQ(m[0], 7);
    EXPECT_EQ(m[1], 8);
    EXPECT_EQ(m[2], 9);
    EXPECT_EQ(r, 42);
  }
}

// Turns the start about the axis by the angle with DreheUmAchse, in the sense
// the axis is given for.
D3DXVECTOR3 Ende(const float a[3], const float m[3], const float achse[3], float winkel) {
  // The turn acts on the offset from the centre, which is added back afterwards; turning a itself
  // would swing it about the origin.
  const D3DXVECTOR3 v(a[0] - m[0], a[1] - m[1], a[2] - m[2]);
  return DreheUmAchse(v, D3DXVECTOR3(achse[0], achse[1], achse[2]), winkel) + D3DXVECTOR3(m[0], m[1], m[2]);
}

// Two arcs join start and ende; zwischen picks the one meant, and winkel is the turn expected
// along it.
struct Bogenfall {
  const char* name;
  float start[3], ende[3], zwischen[3];
  float winkel;
};

TEST(KreisgeometrieTest, DrehachseFuehrtDenStartUeberDenZwischenpunktZumEnde) {
  const float m[3] = {0, 0, 0};
  // In the half circles start and ende are opposite, so their cross product is zero and the via
  // point alone settles the direction.
  const Bogenfall faelle[] = {
      {"kurzer Bogen", {1, 0, 0}, {0, 1, 0}, {0.70710678f, 0.70710678f, 0}, Pi / 2},
      {"langer Bogen", {1, 0, 0}, {0, 1, 0}, {-0.70710678f, -0.70710678f, 0}, 3 * Pi / 2},
      {"Halbkreis", {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, Pi},
      {"Halbkreis andersherum", {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, Pi},
  };
  for (const Bogenfall& f : faelle) {
    SCOPED_TRACE(f.name);
    float achse[3], winkel = 0;
    BerechneDrehachse(f.start, f.ende, f.zwischen, m, achse, winkel);
    EXPECT_NEAR(winkel, f.winkel, 1e-4);
    EXPECT_NEAR(std::sqrt(achse[0] * achse[0] + achse[1] * achse[1] + achse[2] * achse[2]), 1.0, 1e-5);
    const D3DXVECTOR3 e = Ende(f.start, m, achse, winkel);
    EXPECT_NEAR(e.x, f.ende[0], 1e-4);
    EXPECT_NEAR(e.y, f.ende[1], 1e-4);
    EXPECT_NEAR(e.z, f.ende[2], 1e-4);
    // Halfway the arc passes the via point's side: the via point lies on it.
    float bestes = 10;
    // The longest arc, 3 * Pi / 2, gives steps of about 0.012 on radius 1. The nearest sample is
    // then at most about 0.006 from the via point, within the 0.01 allowed below.
    for (int i = 0; i <= 400; ++i) {
      const D3DXVECTOR3 p = Ende(f.start, m, achse, winkel * i / 400);
      const float d = std::hypot(p.x - f.zwischen[0], p.y - f.zwischen[1], p.z - f.zwischen[2]);
      bestes = std::min(bestes, d);
    }
    EXPECT_LT(bestes, 0.01f);
  }
}

TEST(KreisgeometrieTest, KurzerBogenDrehtUmDieNegierteAchseLangerUmAxB) {
  const float m[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
  const float kurz[3] = {0.70710678f, 0.70710678f, 0}, lang[3] = {-0.70710678f, -0.70710678f, 0};
  float achse[3], winkel;
  BerechneDrehachse(a, b, kurz, m, achse, winkel);
  EXPECT_FLOAT_EQ(achse[2], -1.0f);  // -(a x b)
  BerechneDrehachse(a, b, lang, m, achse, winkel);
  EXPECT_FLOAT_EQ(achse[2], 1.0f);  // a x b
}

TEST(KreisgeometrieTest, VollkreisErgibtZweiPi) {
  const float m[3] = {10, 20, 30}, a[3] = {60, 20, 30}, c[3] = {10, 70, 30};
  float achse[3], winkel = 0;
  BerechneDrehachse(a, a, c, m, achse, winkel);
  EXPECT_NEAR(winkel, 2 * Pi, 1e-5);
  // The turn passes through the via point.
  const D3DXVECTOR3 viertel = Ende(a, m, achse, Pi / 2), dreiviertel = Ende(a, m, achse, 3 * Pi / 2);
  // From the centre, a lies at (50, 0, 0) and c at (0, 50, 0). With start equal to end either
  // direction is a valid full turn, so c may come after a quarter or three quarters.
  const bool trifft = std::hypot(viertel.x - c[0], viertel.y - c[1], viertel.z - c[2]) < 1e-3 ||
                      std::hypot(dreiviertel.x - c[0], dreiviertel.y - c[1], dreiviertel.z - c[2]) < 1e-3;
  EXPECT_TRUE(trifft);
}

TEST(KreisgeometrieTest, KreisUndAchseAusDreiPunktenImRaum) {
  // Start, via, end on a circle in a tilted plane, via on the long arc.
  const D3DXVECTOR3 mitte(300, 500, 200), e1(0, 0.6f, 0.8f), e2(1, 0, 0);
  auto punkt = [&](float w, float* p) {
    const D3DXVECTOR3 q = mitte + e1 * (120 * std::cos(w)) + e2 * (120 * std::sin(w));
    p[0] = q.x, p[1] = q.y, p[2] = q.z;
  };
  float a[3], c[3], b[3];
  punkt(0.0f, a);
  punkt(-1.0f, c);  // via point behind the start: long way round
  punkt(1.2f, b);
  float m[3], r;
  ASSERT_EQ(1, BerechneKreismittelpunkt(a, c, b, m, r));
  float achse[3], winkel;
  // The via point comes last here but second in the centre calculation. Swapping b and c would ask
  // for the turn ending at the via point, 2 * Pi - 1 instead of 2 * Pi - 1.2.
  BerechneDrehachse(a, b, c, m, achse, winkel);
  EXPECT_NEAR(winkel, 2 * Pi - 1.2f, 1e-3);
  const D3DXVECTOR3 e = Ende(a, m, achse, winkel);
  EXPECT_NEAR(e.x, b[0], 0.05);
  EXPECT_NEAR(e.y, b[1], 0.05);
  EXPECT_NEAR(e.z, b[2], 0.05);
}

}  // namespace
