/*
 * Checks the free vector routines with hand-worked values: turning about an axis, signed angles,
 * projection, the intersection of line and plane, and the angles between two frames. DreheUmAchse
 * is tested first and then serves as the tool for the frame tests, which build a turned frame with
 * it and turn it back by the angles found. If it fails, the frame tests say little.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/VectorRoutines.h"

namespace {

void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z, float tol = 1e-6f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// Fixes the direction of rotation: a positive angle about Z takes X to -Y, the reverse of the
// right-hand rule. Swapping the sign here would mirror the turns of all callers.
TEST(Vektorroutinen, DreheUmAchse) {
  struct Fall {
    D3DXVECTOR3 v, k;
    float winkel;
    D3DXVECTOR3 erwartet;
  };
  const float h = D3DX_PI / 2;
  const Fall faelle[] = {
      {{1, 0, 0}, {0, 0, 1}, h, {0, -1, 0}},        {{1, 0, 0}, {0, 0, 1}, -h, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, h, {0, 0, -1}},        {{0, 0, 1}, {0, 1, 0}, h, {-1, 0, 0}},
      {{3, 4, 5}, {0, 0, 1}, 0, {3, 4, 5}},         {{0, 0, 7}, {0, 0, 1}, 1.3f, {0, 0, 7}},  // along the axis
      {{1, 2, 3}, {0, 1, 0}, D3DX_PI, {-1, 2, -3}},
  };
  for (const Fall& f : faelle)
    ExpectNear(DreheUmAchse(f.v, f.k, f.winkel), f.erwartet.x, f.erwartet.y, f.erwartet.z, 1e-6f);
  const float v[3] = {1, 0, 0}, k[3] = {0, 0, 1};
  float r[3];
  DreheUmAchse(v, k, h, r);
  EXPECT_NEAR(r[1], -1, 1e-6f);
}

// The third argument decides the sign. The cross product of x and y is z, so the angle is positive
// against z and negative against -z.
TEST(Vektorroutinen, BerechneWinkel) {
  const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  EXPECT_NEAR(BerechneWinkel(x, y, z), D3DX_PI / 2, 1e-6f);
  EXPECT_NEAR(BerechneWinkel(x, y, -z), -D3DX_PI / 2, 1e-6f);
  EXPECT_NEAR(BerechneWinkel(x, y, x), D3DX_PI / 2, 1e-6f);     // not exactly -1: stays positive
  EXPECT_EQ(BerechneWinkel(x, x, z), 0.0f);                     // zero cross product
  // The dot product is 2, outside the range of acos, and has to be limited to 1 first.
  EXPECT_EQ(BerechneWinkel(D3DXVECTOR3(2, 0, 0), x, z), 0.0f);  // clamped, not NaN
  EXPECT_NEAR(BerechneWinkel(x, -x, z), D3DX_PI, 1e-6f);
}

TEST(Vektorroutinen, ProjektionUndSchnitt) {
  D3DXVECTOR3 p = ProjiziereAufEbene({1, 2, 3}, {0, 0, 2});
  // The normal need not have unit length: 3 - 2 * 6 / 4 = 0, where 6 is the dot product and 4 the
  // squared length.
  ExpectNear(p, 1, 2, 0);
  D3DXVECTOR3 s = SchneideGeradeEbene({0, 0, 1}, {1, 1, 0}, {0, 0, 1}, {0, 0, 5});
  ExpectNear(s, 1, 1, 5);
  s = SchneideGeradeEbene({0, 0, 2}, {1, 1, 0}, {0, 0, 1}, {0, 0, 5});
  ExpectNear(s, 1, 1, 5);
  // The line runs parallel to the plane, so there is no hit and the result is not finite. Callers
  // have to test for that themselves.
  D3DXVECTOR3 parallel = SchneideGeradeEbene({1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 0, 5});
  EXPECT_FALSE(std::isfinite(parallel.x) && std::isfinite(parallel.y) && std::isfinite(parallel.z));
}

// Equal frames leave the output as it was, shown by the 99s, so a caller must set the angles to
// zero beforehand, as ExpectTurnsOnto does.
TEST(Vektorroutinen, RelativeDrehungGleicherRahmenSchreibtNichts) {
  const D3DXVECTOR3 r[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float w[3] = {99, 99, 99};
  BerechneRelativeDrehung(r, r, w);
  EXPECT_EQ(w[0], 99);
  EXPECT_EQ(w[1], 99);
  EXPECT_EQ(w[2], 99);
}

// Turning frame a by the found angles (about b3, then b2, then b1) must give b.
void ExpectTurnsOnto(const D3DXVECTOR3 a[3], const D3DXVECTOR3 b[3]) {
  float w[3] = {0, 0, 0};
  BerechneRelativeDrehung(a, b, w);
  D3DXVECTOR3 t[3] = {a[0], a[1], a[2]};
  // The order matters, as turns about different axes do not commute. The minus undoes the turn: if
  // a is b turned by 0.3 about b[2], then w[2] = 0.3 brings it back.
  for (int k : {2, 1, 0})
    for (D3DXVECTOR3& v : t) v = DreheUmAchse(v, b[k], -w[k]);
  // The tolerance lies below the smallest turn tested, 0.0005, so an angle wrongly left at zero is
  // noticed.
  for (int m = 0; m < 3; ++m) ExpectNear(t[m], b[m].x, b[m].y, b[m].z, 1e-4f);
}

TEST(Vektorroutinen, RelativeDrehungDrehtRahmenAufRahmen) {
  const D3DXVECTOR3 welt[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Listed as Z, Y, X, so "Achse 0" in a failure trace means Z.
  const D3DXVECTOR3 achsen[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  // Small turns too: a pair a few hundredths of a degree apart is not aligned.
  const float winkel[] = {0.3f, -0.7f, 1.2f, 2.5f, 0.0005f, -0.004f, 0.06f, 3.1f};
  for (int achse = 0; achse < 3; ++achse) {
    for (float wi : winkel) {
      SCOPED_TRACE(testing::Message() << "Achse " << achse << " Winkel " << wi);
      D3DXVECTOR3 a[3];
      for (int m = 0; m < 3; ++m) a[m] = DreheUmAchse(welt[m], achsen[achse], wi);
      ExpectTurnsOnto(a, welt);
    }
  }
  // Two turns in a row about different axes.
  D3DXVECTOR3 a[3];
  for (int m = 0; m < 3; ++m) a[m] = DreheUmAchse(DreheUmAchse(welt[m], {0, 0, 1}, 0.4f), {0, 1, 0}, 0.9f);
  ExpectTurnsOnto(a, welt);
  // Turns about X and Y, about Y alone near a quarter turn, and tiny ones in a row.
  const D3DXVECTOR3 paare[][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}}};
  // The middle pair turns twice about Y, 0.8 + 0.77 = 1.57, just short of a quarter turn. There
  // the turns about X and Z nearly coincide and the split into three angles is at its most
  // delicate.
  const float paarwinkel[][2] = {{0.17f, 0.35f}, {0.8f, 0.77f}, {0.002f, -0.003f}};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    for (int m = 0; m < 3; ++m)
      a[m] = DreheUmAchse(DreheUmAchse(welt[m], paare[p][0], paarwinkel[p][0]), paare[p][1], paarwinkel[p][1]);
    ExpectTurnsOnto(a, welt);
  }
}

}  // namespace
