// The convex distance: its stop rules and contact refinement, and an exact
// box-box referee on thousands of random rotated pairs.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "Kollisionsszene.h"

namespace kollisionstest {
namespace {

// Measures the free distance between two convex bodies with GjkLinearDistance and holds it against
// known gaps, contact rules and an independent calculation. SetUp switches the detector to the
// convex way, so CheckLinearMotion is tested with it too. A call leaves its closest vector, stop
// reason and iteration count in kd, and the tests read them before the next call replaces them.
// The last part takes the corners that the mesh builder made, computes the box distance in double
// precision by trying the feature pairs, and compares it with the vector's length over thousands
// of random poses.
class Gjk : public Kollisionsszene {
 protected:
  void SetUp() override {
    Kollisionsszene::SetUp();
    GJK(true);
  }
};

TEST_F(Gjk, BoxesFiftyApartAlongTheStep) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {70, 0, 0});
  const float s[3] = {10, 0, 0};
  EXPECT_NEAR(kd.GjkLinearDistance(m, o, s), 50.0f, 1e-3f);
  EXPECT_EQ(kd.MeshLinearDistance(m, o, s), 50.0f);
  // The direct calls above measure 50 although the step is just 10. Here the swept mover ends at x
  // = 20 and the obstacle begins at 60, so the box filter drops it before a distance is taken.
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), -1);  // outside the swept box
  const float weit[3] = {60, 0, 0};
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, weit), o);
  EXPECT_EQ(kd.FreeValue, 50.0f);
}

TEST_F(Gjk, DistanceIsProjectedOnTheStep) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {70, 0, 0});
  // 45 degrees to the gap: |u . v| = 50 / sqrt 2.
  const float s[3] = {10, 10, 0};
  EXPECT_NEAR(kd.GjkLinearDistance(m, o, s), 35.355f, 1e-2f);
}

TEST_F(Gjk, BodyBehindTheMoverNeverBlocks) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {-40, 0, 0});
  const float s[3] = {10, 0, 0};
  EXPECT_EQ(kd.GjkLinearDistance(m, o, s), Unendlich);
  Platziere(o, {-20, 0, 0});  // touching, still behind
  EXPECT_EQ(kd.GjkLinearDistance(m, o, s), Unendlich);
}

TEST_F(Gjk, TouchingContactsByShape) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  // A solid box touching in front blocks.
  const int vorne = Quader({20, 20, 20}, {20, 0, 0});
  const float s[3] = {10, 0, 0};
  EXPECT_EQ(kd.GjkLinearDistance(m, vorne, s), 0.0f);
  // A flat plate touching beside the mover, lying in a plane that contains
  // the step through its own centre, does not block.
  const int platte = Quader({40, 0, 40}, {10, 10, 0});
  EXPECT_EQ(kd.GjkLinearDistance(m, platte, s), Unendlich);
  // The same plate standing across the step blocks.
  const int quer = Quader({0, 40, 40}, {10, 0, 0});
  EXPECT_EQ(kd.GjkLinearDistance(m, quer, s), 0.0f);
}

// A cube resting on a long slab, its centre ahead of the cube: only a step
// that goes into the slab is held. Sliding along the face, leaving it or
// both at once is free.
struct Beruehrfall {
  const char* name;
  V3 schritt;
  bool blockiert;
};
class Beruehrung : public Gjk, public ::testing::WithParamInterface<Beruehrfall> {};

TEST_P(Beruehrung, NurEinSchrittHineinWirdGehalten) {
  const int m = Quader({20, 20, 20}, {0, 10, 0});
  // The slab's centre lies far ahead in X and Z, so a step along +X points towards it although it
  // just slides. A contact judged by the direction to the centre would block that step; the
  // touching face has to decide.
  const int o = Quader({400, 20, 400}, {150, -10, 150});  // its top face at y = 0
  const V3 s = GetParam().schritt;
  const float d[3] = {s.x, s.y, s.z};
  EXPECT_EQ(kd.GjkLinearDistance(m, o, d), GetParam().blockiert ? 0.0f : Unendlich) << GetParam().name;
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, d), GetParam().blockiert ? o : -1) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(
    Schritte, Beruehrung,
    ::testing::Values(Beruehrfall{"entlang", {10, 0, 0}, false}, Beruehrfall{"schraeg entlang", {7, 0, 7}, false},
                      Beruehrfall{"hinauf", {0, 10, 0}, false}, Beruehrfall{"hinauf und entlang", {7, 7, 0}, false},
                      Beruehrfall{"hinein", {0, -10, 0}, true}, Beruehrfall{"schraeg hinein", {7, -7, 0}, true},
                      Beruehrfall{"kaum hinein", {10, -0.01f, 0}, true}),
    [](const auto& info) {
      // GoogleTest accepts letters, digits and underscores in a generated test name, so the spaces
      // of the case names are replaced.
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

// A box touching the cube's side across its whole face: leaving along the
// face is free, turned 30 degrees about Y it still holds a step into it.
TEST_F(Gjk, SeitlicheBeruehrungAuchGedreht) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {0, 0, 20});
  const float entlang[3] = {10, 0, 0}, hinein[3] = {0, 0, 10};
  EXPECT_EQ(kd.GjkLinearDistance(m, o, entlang), Unendlich);
  EXPECT_EQ(kd.GjkLinearDistance(m, o, hinein), 0.0f);
  // The other box turned: only its edge touches the cube's face.
  Platziere(o, {0, 0, 10 + 10 * (std::cos(0.5236f) + std::sin(0.5236f))}, {0, 30, 0});
  // 0.5236 is 30 degrees in radians. The turned box reaches 10 * (0.866 + 0.5) = 13.66 along Z, so
  // a centre at 23.66 puts its edge on the cube's face at z = 10.
  EXPECT_EQ(kd.GjkLinearDistance(m, o, hinein), 0.0f);
  EXPECT_EQ(kd.GjkLinearDistance(m, o, entlang), Unendlich);
}

// Each stop rule of the iteration, the scene that ends on it, the
// iterations it takes and the distance it leaves. Mover: a 20 mm cube at the
// origin stepping along +X.
TEST_F(Gjk, StopRules) {
  using E = CCollisionDetection::GjkEnde;
  enum Andere { Wuerfel, Gedreht, Zylinder, ZylinderOhneRadius };
  struct Fall {
    const char* name;
    Andere andere;
    V3 lage;
    V3 schritt;
    float epsilon;
    int grenze;
    E ende;
    int iterationen;
    // A negative value means that the distance is not checked, as at the cap, where the iteration
    // has not settled. The stop reason and the count still are.
    float abstand;  // Unendlich: nothing found
  };
  // The same turned box ends after 3 iterations with epsilon 1e-5 and after 2 with 0.1, at the
  // same distance. A zero step ends before the first iteration, so its count stays 0.
  const Fall faelle[] = {
      {"zero step", Wuerfel, {70, 0, 0}, {0, 0, 0}, 1e-5f, 64, E::Entartet, 0, Unendlich},
      {"support point not finite", ZylinderOhneRadius, {70, 0, 0}, {1, 0, 0}, 1e-5f, 64, E::Nichtendlich, 1, Unendlich},
      {"faces apart: the next point adds nothing", Wuerfel, {70, 0, 0}, {1, 0, 0}, 1e-5f, 64, E::KeinAbstieg, 2, 50.0f},
      {"turned box apart", Gedreht, {70, 5, 3}, {1, 0, 0}, 1e-5f, 64, E::KeinAbstieg, 3, 44.3749f},
      {"round body: progress below the epsilon",
       Zylinder,
       {60, 0, 0},
       {1, 0, 0},
       1e-5f,
       64,
       E::KleinerFortschritt,
       5,
       40.0004f},
      {"coarse epsilon stops early", Gedreht, {70, 5, 3}, {1, 0, 0}, 0.1f, 64, E::KleinerFortschritt, 2, 44.3749f},
      {"overlap: four points enclose the origin", Gedreht, {5, 3, 2}, {1, 0, 0}, 1e-5f, 64, E::Umschlossen, 4, 0.0f},
      {"touching faces: zero vector", Wuerfel, {20, 0, 0}, {1, 0, 0}, 1e-5f, 64, E::Nullabstand, 1, 0.0f},
      {"the cap", Zylinder, {60, 0, 0}, {1, 0, 0}, 1e-5f, 2, E::Obergrenze, 2, -1.0f},
  };
  for (const Fall& f : faelle) {
    SetUp();
    GJK(true);
    kd.ConvexEpsilon = f.epsilon;
    kd.GjkIterationLimit = f.grenze;
    const int m = Quader({20, 20, 20}, {0, 0, 0});
    int o = -1;
    switch (f.andere) {
      case Wuerfel:
        o = Quader({20, 20, 20}, f.lage);
        break;
      case Gedreht:
        o = Quader({20, 20, 20}, f.lage, {10, 20, 30});
        break;
      case Zylinder:
      case ZylinderOhneRadius:
        o = Koerper(kZylinder, {10, 30, 0, 360}, f.lage);
        // The radius is spoiled after the body was built. The support point of a cylinder is
        // worked out from the parameters, not from the corners, so the NaN reaches the iteration.
        if (f.andere == ZylinderOhneRadius) K(o).Parameter[0] = std::nanf("");
        break;
    }
    const float s[3] = {f.schritt.x, f.schritt.y, f.schritt.z};
    const float d = kd.GjkLinearDistance(m, o, s);
    EXPECT_EQ(kd.GjkStopp, f.ende) << f.name;
    EXPECT_EQ(kd.GjkIterations, f.iterationen) << f.name;
    if (f.abstand == Unendlich) {
      EXPECT_EQ(d, Unendlich) << f.name;
    } else if (f.abstand >= 0.0f) {
      EXPECT_NEAR(d, f.abstand, 1e-3f) << f.name;
    }
  }
}

TEST_F(Gjk, EnclosedOriginStopsTheIteration) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {5, 3, 2}, {10, 20, 30});
  const float s[3] = {10, 0, 0};
  EXPECT_EQ(kd.GjkLinearDistance(m, o, s), 0.0f);
  EXPECT_LE(kd.GjkIterations, CCollisionDetection::GjkIterationCap);
  EXPECT_LT(std::sqrt(Dot(kd.GjkVector, kd.GjkVector)), 1.0f);
}

TEST_F(Gjk, DegenerateInputFindsNothing) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {50, 0, 0});
  const float null[3] = {0, 0, 0};
  EXPECT_EQ(kd.GjkLinearDistance(m, o, null), Unendlich);
  const float s[3] = {10, 0, 0};
  K(o).Render.Welteckpunkte[3].x = std::nanf("");
  EXPECT_EQ(kd.GjkLinearDistance(m, o, s), Unendlich);
  K(o).Render.Welteckpunkte[3].x = INFINITY;
  EXPECT_EQ(kd.GjkLinearDistance(m, o, s), Unendlich);
  EXPECT_LE(kd.GjkIterations, CCollisionDetection::GjkIterationCap);
}

TEST_F(Gjk, ValidSubsetRuleOnASegment) {
  D3DXVECTOR3 v(1, 1, 1);
  kd.AddSupportPoint({10, -5, 0});
  ASSERT_TRUE(kd.ClosestPoint(v));
  kd.AddSupportPoint({10, 5, 0});
  ASSERT_TRUE(kd.ClosestPoint(v));
  EXPECT_NEAR(v.x, 10.0f, 1e-5f);
  EXPECT_NEAR(v.y, 0.0f, 1e-5f);
  // Bit 0 stands for the first point and bit 1 for the second. The origin projects to (10, 0, 0),
  // between the two, so the closest point needs both, mask 3, and neither end alone will do.
  EXPECT_TRUE(kd.IsValidSubset(3));
  EXPECT_FALSE(kd.IsValidSubset(1));
  EXPECT_FALSE(kd.IsValidSubset(2));
}

TEST_F(Gjk, AllVerticesBeyondPlaneRoundsToTwoDecimals) {
  const V3 n(0, 1, 0), p(0, 0, 0);
  const V3 flach[3] = {{1, 0.004f, 0}, {2, -0.004f, 0}, {3, 0, 5}};
  // The offsets 0.004 and -0.004 round to 0.00, so the three points count as lying in the plane
  // and pass for a reference point on either side.
  EXPECT_TRUE(CCollisionDetection::AllVerticesBeyondPlane(n, p, {0, 5, 0}, flach, 3));
  EXPECT_TRUE(CCollisionDetection::AllVerticesBeyondPlane(n, p, {0, -5, 0}, flach, 3));
  const V3 schief[2] = {{1, -1, 0}, {2, 0.01f, 0}};
  // 0.01 survives the rounding and lies on the reference point's side, so the whole set fails.
  // With a count of 0 nothing can fail.
  EXPECT_FALSE(CCollisionDetection::AllVerticesBeyondPlane(n, p, {0, 5, 0}, schief, 2));
  EXPECT_TRUE(CCollisionDetection::AllVerticesBeyondPlane(n, p, {0, 5, 0}, schief, 0));
}

TEST_F(Gjk, AnalyticSupportOfCylinderAndCone) {
  const int z = Koerper(kZylinder, {10, 40, 0, 360}, {100, 0, 0});
  const V3 p = kd.SupportPoint(z, {1, 1, 0});
  EXPECT_NEAR(p.x, 110.0f, 1e-3f);
  EXPECT_NEAR(p.y, 20.0f, 1e-3f);
  const int k = Koerper(kKegel, {10, 40, 0, 360}, {0, 0, 0});
  const V3 spitze = kd.SupportPoint(k, {0, 1, 0});
  EXPECT_NEAR(spitze.y, 20.0f, 1e-3f);
  // Across the axis the base rim at x = 10 beats the apex at x = 0, so the answer drops to the
  // base at y = -20.
  const V3 rand = kd.SupportPoint(k, {1, 0, 0});
  EXPECT_NEAR(rand.x, 10.0f, 1e-3f);
  EXPECT_NEAR(rand.y, -20.0f, 1e-3f);
  // Cylinder against a box along its radius: the exact gap.
  const int q = Quader({20, 20, 20}, {140, 0, 0});
  const float s[3] = {1, 0, 0};
  EXPECT_NEAR(kd.GjkLinearDistance(z, q, s), 20.0f, 1e-3f);
}

// ---- the exact referee ----------------------------------------------------------
using D3 = std::array<double, 3>;
// The referee calculates in double, so that its own rounding stays far below the 1e-3 allowed
// between the two methods.
D3 Sub(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
D3 Add(const D3& a, const D3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
D3 Mul(const D3& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
double Dt(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
D3 Cr(const D3& a, const D3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A solid box from the builder's eight corners (bit 0 y, bit 1 x, bit 2 z).
struct Box {
  D3 ecke[8];
  D3 mitte, achse[3];
  double halb[3];
};

Box BoxAus(const Koerperdaten& k) {
  Box b;
  for (int i = 0; i < 8; ++i) {
    const V3& e = k.Render.Welteckpunkte[i];
    b.ecke[i] = {e.x, e.y, e.z};
  }
  b.mitte = Mul(Add(b.ecke[0], b.ecke[7]), 0.5);
  // Corner 0 has the three bits clear. Corners 2, 1 and 4 differ from it in x, y and z, so the
  // three edges come out in that order.
  const int bit[3] = {2, 1, 4};
  for (int a = 0; a < 3; ++a) {
    const D3 kante = Sub(b.ecke[bit[a]], b.ecke[0]);
    const double l = std::sqrt(Dt(kante, kante));
    b.halb[a] = l / 2.0;
    b.achse[a] = l > 0.0 ? Mul(kante, 1.0 / l) : D3{0, 0, 0};
  }
  return b;
}

double PunktBox(const D3& p, const Box& b) {
  const D3 d = Sub(p, b.mitte);
  double s = 0.0;
  for (int a = 0; a < 3; ++a) {
    const double x = Dt(d, b.achse[a]);
    // Just the part beyond the half size counts. With half sizes of 10, a point at (13, 14, 0)
    // from the centre is 3 and 4 outside and so 5 away; a point inside gives 0.
    const double ueber = std::fabs(x) - b.halb[a];
    if (ueber > 0.0) s += ueber * ueber;
  }
  return std::sqrt(s);
}

// Closest distance of two segments.
double SegmentSegment(const D3& p1, const D3& q1, const D3& p2, const D3& q2) {
  const D3 d1 = Sub(q1, p1), d2 = Sub(q2, p2), r = Sub(p1, p2);
  const double a = Dt(d1, d1), e = Dt(d2, d2), f = Dt(d2, r);
  double s, t;
  const double c = Dt(d1, r), b = Dt(d1, d2), den = a * e - b * b;
  // Parallel segments make den nearly zero; s then starts at 0, and t and the clamping below do
  // the rest. The divisions by e and a need segments that have a length.
  s = den > 1e-18 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
  t = (b * s + f) / e;
  if (t < 0.0) {
    t = 0.0;
    s = std::clamp(-c / a, 0.0, 1.0);
  } else if (t > 1.0) {
    t = 1.0;
    s = std::clamp((b - c) / a, 0.0, 1.0);
  }
  const D3 x = Sub(Add(p1, Mul(d1, s)), Add(p2, Mul(d2, t)));
  return std::sqrt(Dt(x, x));
}

double Referee(const Box& a, const Box& b) {
  double best = 1e300;
  // The closest points of two separate boxes can be found as a corner against a box or an edge
  // against an edge, so 16 corner checks and 12 * 12 edge pairs cover it.
  for (int i = 0; i < 8; ++i) {
    best = std::min(best, PunktBox(a.ecke[i], b));
    best = std::min(best, PunktBox(b.ecke[i], a));
  }
  for (int i = 0; i < 8; ++i)
    for (int bi : {1, 2, 4}) {
      // Starts an edge at the corner with the bit clear, so the 12 edges are visited once.
      if (i & bi) continue;
      for (int j = 0; j < 8; ++j)
        for (int bj : {1, 2, 4}) {
          if (j & bj) continue;
          best = std::min(best, SegmentSegment(a.ecke[i], a.ecke[i | bi], b.ecke[j], b.ecke[j | bj]));
        }
    }
  return best;
}

// Separating-axis test: the referee holds only for separated pairs.
bool Ueberlappen(const Box& a, const Box& b) {
  D3 achsen[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) achsen[n++] = a.achse[i];
  for (int i = 0; i < 3; ++i) achsen[n++] = b.achse[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) achsen[n++] = Cr(a.achse[i], b.achse[j]);
  const D3 t = Sub(b.mitte, a.mitte);
  for (const D3& l : achsen) {
    // Parallel edges have a cross product near zero, which gives no direction; the face axes cover
    // that case.
    if (Dt(l, l) < 1e-12) continue;
    double ra = 0.0, rb = 0.0;
    for (int i = 0; i < 3; ++i) {
      ra += a.halb[i] * std::fabs(Dt(a.achse[i], l));
      rb += b.halb[i] * std::fabs(Dt(b.achse[i], l));
    }
    // l is not normalised, but both sides grow with its length. Boxes that just touch on an axis
    // are not separated by it.
    if (std::fabs(Dt(t, l)) > ra + rb) return false;
  }
  return true;
}

struct Zufallspaar {
  std::mt19937 rng{20261227u};
  float Gleich(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  V3 Groesse() { return {Gleich(5, 100), Gleich(5, 100), Gleich(5, 100)}; }
  V3 Drehung() { return {Gleich(0, 360), Gleich(0, 360), Gleich(0, 360)}; }
  V3 Richtung() {
    V3 d;
    // Drawing again outside the unit ball keeps the directions even; a cube would favour its
    // diagonals. The lower limit avoids normalising a very short vector.
    do d = {Gleich(-1, 1), Gleich(-1, 1), Gleich(-1, 1)};
    while (Dot(d, d) < 0.01f || Dot(d, d) > 1.0f);
    return Unit(d);
  }
};

TEST_F(Gjk, RandomRotatedBoxPairsAgainstTheExactReferee) {
  Zufallspaar z;
  const int m = Quader({10, 10, 10}, {0, 0, 0});
  const int o = Quader({10, 10, 10}, {50, 0, 0});
  int getrennt = 0, blockiert = 0, fehler = 0;
  double groesster = 0.0;
  for (int runde = 0; runde < 6000; ++runde) {
    const V3 ga = z.Groesse(), gb = z.Groesse();
    // The box parameters are stored in the order x, z, y.
    K(m).Parameter[0] = ga.x;
    K(m).Parameter[1] = ga.z;
    K(m).Parameter[2] = ga.y;
    K(o).Parameter[0] = gb.x;
    K(o).Parameter[1] = gb.z;
    K(o).Parameter[2] = gb.y;
    K(m).Position[0] = z.Gleich(-100, 100);
    K(m).Position[1] = z.Gleich(-100, 100);
    K(m).Position[2] = z.Gleich(-100, 100);
    const V3 dm = z.Drehung(), dob = z.Drehung();
    std::copy(&dm.x, &dm.x + 3, K(m).Drehung);
    std::copy(&dob.x, &dob.x + 3, K(o).Drehung);
    const float ra = 0.5f * std::sqrt(Dot(ga, ga)), rb = 0.5f * std::sqrt(Dot(gb, gb));
    // ra and rb are the radii of the balls around the boxes. Above a factor of 1 the pair is
    // surely apart; smaller factors bring in contacts and overlaps.
    const float abstand = z.Gleich(0.2f, 1.1f) * (ra + rb);
    const V3 lage = V3(K(m).Position[0], K(m).Position[1], K(m).Position[2]) + abstand * z.Richtung();
    std::copy(&lage.x, &lage.x + 3, K(o).Position);
    // Position, size and turn were written directly, so the world corners must be built again
    // before BoxAus and the iteration read them.
    ASSERT_EQ(CreatePartMesh(0, m), S_OK);
    ASSERT_EQ(CreatePartMesh(0, o), S_OK);
    const Box a = BoxAus(K(m)), b = BoxAus(K(o));
    const V3 zum = kd.BodyCentre(o) - kd.BodyCentre(m);
    const float s[3] = {zum.x, zum.y, zum.z};
    const float r = kd.GjkLinearDistance(m, o, s);
    if (Ueberlappen(a, b)) {
      ++blockiert;
      EXPECT_LE(r, 1.0f) << "overlapping pair " << runde;
      continue;
    }
    const double ref = Referee(a, b);
    if (ref < 0.5) {
      ++blockiert;
      EXPECT_LE(r, 1.0f) << "touching pair " << runde << " referee " << ref;
      continue;
    }
    ++getrennt;
    // r is projected on the step and may be shorter than the gap, so the length of the vector
    // itself is compared.
    const double gjk = std::sqrt(static_cast<double>(Dot(kd.GjkVector, kd.GjkVector)));
    const double e = std::fabs(gjk - ref);
    groesster = std::max(groesster, e);
    if (e > 1e-3) ++fehler;
    EXPECT_LE(e, 1e-3) << "pair " << runde << " gjk " << gjk << " referee " << ref;
    if (fehler > 10) break;
  }
  std::printf("GJK against the referee: %d separated pairs, largest error %.3g; %d touching or overlapping\n", getrennt,
              groesster, blockiert);
  // Guards against a run whose draws hardly produce one of the two kinds.
  EXPECT_GT(getrennt, 2000);
  EXPECT_GT(blockiert, 500);
}

}  // namespace
}  // namespace kollisionstest
