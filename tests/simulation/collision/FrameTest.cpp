// The motion-test entry, the top-component rule, body centres and convexity.

#include <cmath>
#include <string>

#include "Kollisionsszene.h"

namespace kollisionstest {
namespace {

// Pins down what the motion test answers around the actual distance measuring. CheckMotion chooses
// its test from the step and axis vectors, returns the blocking body or -1 and leaves the free
// distance or angle in FreeValue, which is read right after the call. Bodies under one top
// component do not block each other while the filter is on, so the owner walk is checked along
// with it. The scenes live in station 0, and the table-driven tests rerun SetUp to start from an
// empty one.
class Rahmen : public Kollisionsszene {};

struct Bewegungsfall {
  const char* name;
  V3 schritt;
  V3 achse;
  std::uint32_t flagsMover;
  int erwartet;  // blocking body
  float freiwert;
};

// Mover 0 (20 mm cube at the origin), obstacle 1 (20 mm cube 50 mm ahead in +X
// after the gap, i.e. its near face at x = 60).
TEST_F(Rahmen, CheckMotionBranches) {
  // The mover's front face is at x = 10, so the free way is 60 - 10 = 50. A call with both a step
  // and an axis finds nothing, even though that step alone would hit.
  const Bewegungsfall faelle[] = {
      {"linear step", {100, 0, 0}, {0, 0, 0}, 0, 1, 50.0f},
      {"step away from it", {-100, 0, 0}, {0, 0, 0}, 0, -1, Unendlich},
      {"never collides", {100, 0, 0}, {0, 0, 0}, FlagKollidiertNie, -1, Unendlich},
      {"step and axis", {100, 0, 0}, {0, 1, 0}, 0, -1, Unendlich},
      {"axis only, nothing in reach", {0, 0, 0}, {0, 1, 0}, 0, -1, Unendlich},
      {"neither step nor axis", {0, 0, 0}, {0, 0, 0}, 0, -1, Unendlich},
  };
  for (const Bewegungsfall& f : faelle) {
    // An empty scene for the case makes the mover body 0 and the obstacle body 1, which the
    // expected value 1 relies on.
    SetUp();
    const int m = Quader({20, 20, 20}, {0, 0, 0});
    Quader({20, 20, 20}, {70, 0, 0});
    K(m).Flags = f.flagsMover;
    const float s[3] = {f.schritt.x, f.schritt.y, f.schritt.z};
    const float a[3] = {f.achse.x, f.achse.y, f.achse.z};
    EXPECT_EQ(kd.CheckMotion(m, 0, s, a), f.erwartet) << f.name;
    EXPECT_EQ(kd.FreeValue, f.freiwert) << f.name;
  }
}

TEST_F(Rahmen, ZeroStepAndAxisTestsTouchingBodiesWithTheDefaultAngle) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {20, 0, 0});  // touches face to face
  Quader({20, 20, 20}, {21, 40, 0});               // a millimetre apart: not tested
  const float null[3] = {0, 0, 0};
  // The two faces meet at x = 10. With neither vector given the call still reports a body in
  // contact, and answers with 5 degrees instead of a measured angle.
  EXPECT_EQ(kd.CheckMotion(m, 0, null, null), o);
  EXPECT_EQ(kd.FreeValue, 5.0f);
}

TEST_F(Rahmen, NeverCollidingComponentGivesNoBlockAtOnce) {
  const int c = NeueKomponente();
  Stationstabelle[0].Komponentenliste[c].Flags = FlagKollidiertNie;
  Quader({20, 20, 20}, {0, 0, 0});
  Quader({20, 20, 20}, {30, 0, 0});
  const float s[3] = {50, 0, 0}, a[3] = {0, 0, 0};
  // A leftover value of 3 shows whether the early exit really resets FreeValue.
  kd.FreeValue = 3.0f;
  EXPECT_EQ(kd.CheckMotion(KomponentenVerweis(c), 0, s, a), -1);
  EXPECT_EQ(kd.FreeValue, Unendlich);
}

TEST_F(Rahmen, TopComponentFollowsNestedOwners) {
  const int oben = NeueKomponente();
  // mitte hangs below oben, so body a has to climb two steps and body b one to reach the same top.
  const int mitte = NeueKomponente(KomponentenVerweis(oben));
  const int allein = NeueKomponente();
  const int a = Quader({10, 10, 10}, {0, 0, 0});
  const int b = Quader({10, 10, 10}, {30, 0, 0});
  const int c = Quader({10, 10, 10}, {60, 0, 0});
  const int d = Quader({10, 10, 10}, {90, 0, 0});
  K(a).Mutter = KomponentenVerweis(mitte);
  K(b).Mutter = KomponentenVerweis(oben);
  K(c).Mutter = KomponentenVerweis(allein);
  EXPECT_EQ(kd.TopComponent(KeinVerweis), KeinVerweis);
  EXPECT_EQ(kd.TopComponent(a), KomponentenVerweis(oben));
  EXPECT_EQ(kd.TopComponent(b), KomponentenVerweis(oben));
  EXPECT_EQ(kd.TopComponent(KomponentenVerweis(mitte)), KomponentenVerweis(oben));
  EXPECT_EQ(kd.TopComponent(KomponentenVerweis(oben)), KomponentenVerweis(oben));
  EXPECT_EQ(kd.TopComponent(d), d);
  EXPECT_TRUE(kd.MayCollide(a, a));
  EXPECT_FALSE(kd.MayCollide(a, b));
  EXPECT_TRUE(kd.MayCollide(a, c));
  EXPECT_TRUE(kd.MayCollide(c, d));
}

TEST_F(Rahmen, OwnerLoopEndsTheWalk) {
  const int x = NeueKomponente();
  const int y = NeueKomponente(KomponentenVerweis(x));
  // Closes the ring: y was made under x, and now x lies under y. The walk has no top to find and
  // must still end; on which of the two is left open.
  Stationstabelle[0].Komponentenliste[x].Mutter = KomponentenVerweis(y);
  const int a = Quader({10, 10, 10}, {0, 0, 0});
  K(a).Mutter = KomponentenVerweis(x);
  const Elementverweis t = kd.TopComponent(a);
  EXPECT_TRUE(t == KomponentenVerweis(x) || t == KomponentenVerweis(y));
}

TEST_F(Rahmen, FilterKeepsOneComponentTreeFromBlockingItself) {
  const int oben = NeueKomponente();
  const int innen = NeueKomponente(KomponentenVerweis(oben));
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {40, 0, 0});
  K(m).Mutter = KomponentenVerweis(innen);
  K(o).Mutter = KomponentenVerweis(oben);
  const float s[3] = {50, 0, 0}, a[3] = {0, 0, 0};
  EXPECT_EQ(kd.CheckMotion(m, 1, s, a), -1);
  EXPECT_EQ(kd.FreeValue, Unendlich);
  // Without the filter the owners do not matter: the gap is 40 - 10 - 10 = 20.
  EXPECT_EQ(kd.CheckMotion(m, 0, s, a), o);
  EXPECT_EQ(kd.FreeValue, 20.0f);
  const float achse[3] = {0, 1, 0}, null[3] = {0, 0, 0};
  // A turn of 1 reaches just a little beyond the mover, so the obstacle is brought up to touch it
  // at x = 10. From 20 away both calls would give -1 and the filter would not show.
  Platziere(o, {20, 0, 0});
  EXPECT_EQ(kd.CheckMotion(m, 1, null, achse), -1);
  EXPECT_EQ(kd.CheckMotion(m, 0, null, achse), o);
}

struct Konvexfall {
  std::uint32_t form;
  // The list refers to values that live as long as the table it is written in, so a case copied
  // out must not outlive that table.
  std::initializer_list<float> parameter;
  bool konvex;
};

TEST_F(Rahmen, ConvexityByShape) {
  // kZylinder needs the full sweep, in either direction: 0 to 360 and 360 to 0 pass, 359 already
  // fails. kKegelstumpf counts as not convex even with 360.
  const Konvexfall faelle[] = {
      {kQuader, {10, 10, 10}, true},
      {kPyramide, {10, 10, 10}, true},
      {kPrismaDrei, {10, 10, 60, 10}, true},
      {kPrismaVier, {20, 10, 60, 60, 10}, true},
      {kZylinder, {10, 20, 0, 360}, true},
      {kZylinder, {10, 20, 360, 0}, true},
      {kZylinder, {10, 20, 0, 359}, false},
      {kKegel, {10, 20, 0, 360}, true},
      {kKegel, {10, 20, 10, 300}, false},
      {kKugel, {10, 0, 360, 0, 360}, true},
      {kKugel, {10, 0, 360, 0, 180}, false},
      {kTorus, {20, 5, 0, 360, 0, 360}, false},
      {kPlatte, {10, 10, 10}, true},
      {kZylZyl, {20, 10, 30, 0, 360, 0, 0}, false},
      {kUProfil, {100, 40, 30, 5, 5, 5}, false},
      {kKegelstumpf, {20, 10, 30, 0, 360}, false},
      {kPyramidenstumpf, {20, 20, 10, 10, 10}, true},
  };
  for (const Konvexfall& f : faelle) {
    SetUp();
    const int i = Koerper(f.form, f.parameter, {0, 0, 0});
    EXPECT_EQ(kd.IsConvexShape(i), f.konvex) << "shape " << std::hex << f.form << " " << K(i).Parameter[2];
  }
  SetUp();
  const int mesh = Quader({10, 10, 10}, {0, 0, 0});
  // The corners still describe a box; the changed form word alone turns the answer to false.
  K(mesh).Form = FormWort(5, 0);
  EXPECT_FALSE(kd.IsConvexShape(mesh));
}

void ExpectNear(const V3& a, const V3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Rahmen, BodyCentres) {
  // A pyramid's centre is its box centre, not the mean of its corners.
  const int p = Koerper(kPyramide, {40, 40, 60}, {100, 50, 0});
  ExpectNear(kd.BodyCentre(p), {100, 50, 0});
  const int q = Quader({20, 30, 40}, {10, 20, 30}, {30, 40, 50});
  ExpectNear(kd.BodyCentre(q), {10, 20, 30});
  // A quarter sweep still has its centre on the axis at the body's position, not in the middle of
  // the remaining wedge.
  const int z = Koerper(kZylinder, {10, 50, 0, 90}, {0, 100, 0}, {90, 0, 0});
  ExpectNear(kd.BodyCentre(z), {0, 100, 0});
  const int r = Koerper(kZylZyl, {20, 10, 30, 0, 360, 0, 0}, {-40, 0, 5});
  ExpectNear(kd.BodyCentre(r), {-40, 0, 5});
  const int u = Koerper(kUProfil, {100, 40, 30, 5, 5, 5}, {0, 0, 200});
  ExpectNear(kd.BodyCentre(u), {0, 0, 200});
  const int w = Koerper(kWProfil, {100, 40, 30, 5, 5}, {7, 8, 9}, {0, 30, 0});
  ExpectNear(kd.BodyCentre(w), {7, 8, 9});
  const int h = Koerper(kHProfil, {100, 40, 30, 5, 5, 5}, {1, 2, 3});
  ExpectNear(kd.BodyCentre(h), {1, 2, 3});
  const int qq = Koerper(kQuaQua, {40, 40, 20, 20, 30, 0, 0}, {0, -30, 0});
  ExpectNear(kd.BodyCentre(qq), {0, -30, 0});
  const int kugel = Koerper(kKugel, {25, 0, 360, 0, 180}, {3, 4, 5});
  ExpectNear(kd.BodyCentre(kugel), {3, 4, 5});
}

TEST_F(Rahmen, TorusCentreIsItsTrueCentre) {
  const int t = Koerper(kTorus, {40, 8, 0, 360, 0, 360}, {100, 20, -50}, {20, 30, 40});
  ExpectNear(kd.BodyCentre(t), {100, 20, -50});
  // A quarter torus keeps its centre on the ring's axis.
  const int v = Koerper(kTorus, {40, 8, 0, 90, 0, 360}, {0, 0, 0});
  ExpectNear(kd.BodyCentre(v), {0, 0, 0});
}

TEST_F(Rahmen, EmptyCornerListFallsBackToTheBoxCentre) {
  const int q = Quader({20, 20, 20}, {0, 0, 0});
  Koerperdaten& k = K(q);
  // Count and list are both cleared, so no corner is left to work from and the box decides: (10 +
  // 30) / 2 = 20, (20 + 60) / 2 = 40, (30 + 50) / 2 = 40.
  k.Render.Welteckpunktanzahl = 0;
  k.Render.Welteckpunkte.Freigeben();
  const float box[6] = {10, 20, 30, 30, 60, 50};
  std::copy(box, box + 6, k.Weltbox);
  ExpectNear(kd.BodyCentre(q), {20, 40, 40});
  // Unordered corners of the world box are taken as its extremes.
  const float umgekehrt[6] = {30, 60, 50, 10, 20, 30};
  std::copy(umgekehrt, umgekehrt + 6, k.Weltbox);
  ExpectNear(kd.BodyCentre(q), {20, 40, 40});
}

}  // namespace
}  // namespace kollisionstest
