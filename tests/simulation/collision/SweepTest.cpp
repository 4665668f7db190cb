// The linear test: its box filter, the closed form of free aligned bodies and
// the mesh method's quantisation.

#include <cmath>

#include "Kollisionsszene.h"

namespace kollisionstest {
namespace {

class Sweep : public Kollisionsszene {};

struct Filterfall {
  const char* name;
  V3 lage;              // obstacle position (20 mm cube)
  std::uint32_t flags;  // obstacle flags
  int ignoreFree;
  bool gleicheGruppe;  // obstacle shares the mover's top component
  int filter;
  int erwartet;  // 1 = obstacle blocks, -1 = nothing
  float freiwert;
};

// Mover: 20 mm cube at the origin stepping 30 mm along +X; its swept box
// runs from -40 to 40 in X and -10 to 10 in Y and Z.
TEST_F(Sweep, BoxFilterAndSkips) {
  const Filterfall faelle[] = {
      {"in the way", {45, 0, 0}, 0, 0, false, 0, 1, 25.0f},
      {"touching the swept box", {50, 0, 0}, 0, 0, false, 0, 1, 30.0f},
      {"just beyond the swept box", {50.01f, 0, 0}, 0, 0, false, 0, -1, Unendlich},
      {"beside, boxes touch in Y", {25, 20, 0}, 0, 0, false, 0, -1, Unendlich},
      {"beside, apart in Y", {25, 20.5f, 0}, 0, 0, false, 0, -1, Unendlich},
      {"never collides", {30, 0, 0}, FlagKollidiertNie, 0, false, 0, -1, Unendlich},
      {"free, free ones ignored", {30, 0, 0}, FlagFrei, 1, false, 0, -1, Unendlich},
      {"free, free ones count", {30, 0, 0}, FlagFrei, 0, false, 0, 1, 10.0f},
      {"same group, filter on", {30, 0, 0}, 0, 0, true, 1, -1, Unendlich},
      {"same group, filter off", {30, 0, 0}, 0, 0, true, 0, 1, 10.0f},
  };
  for (const Filterfall& f : faelle) {
    SetUp();
    const int m = Quader({20, 20, 20}, {0, 0, 0});
    const int o = Quader({20, 20, 20}, f.lage);
    K(o).Flags = f.flags;
    kd.IgnoreFreeBodies = f.ignoreFree;
    if (f.gleicheGruppe) {
      const int c = NeueKomponente();
      K(m).Mutter = K(o).Mutter = KomponentenVerweis(c);
    }
    const float s[3] = {30, 0, 0};
    EXPECT_EQ(kd.CheckLinearMotion(m, f.filter, s), f.erwartet == 1 ? o : -1) << f.name;
    EXPECT_EQ(kd.FreeValue, f.freiwert) << f.name;
  }
}

TEST_F(Sweep, NearestOfSeveralWinsInIndexOrder) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  Quader({20, 20, 20}, {80, 0, 0});
  const int nah = Quader({20, 20, 20}, {45, 0, 0});
  Quader({20, 20, 20}, {45, 0, 0});  // as near: the earlier index stays
  const float s[3] = {100, 0, 0};
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), nah);
  EXPECT_EQ(kd.FreeValue, 25.0f);
}

TEST_F(Sweep, DistancesAreTruncatedToWholeUnits) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  Quader({20, 20, 20}, {27.9f, 0, 0});  // 7.9 apart
  const float s[3] = {30, 0, 0};
  kd.CheckLinearMotion(m, 0, s);
  EXPECT_EQ(kd.FreeValue, 7.0f);
}

TEST_F(Sweep, AtMostOneUnitBlocksAtOnce) {
  for (float lage : {20.0f, 20.5f, 21.0f}) {
    SetUp();
    const int m = Quader({20, 20, 20}, {0, 0, 0});
    const int o = Quader({20, 20, 20}, {lage, 0, 0});
    const float s[3] = {30, 0, 0};
    EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), o) << lage;
    EXPECT_EQ(kd.FreeValue, 0.0f) << lage;
  }
}

TEST_F(Sweep, StepAlongADiagonalUsesTheUnitDirection) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({200, 20, 200}, {0, 0, 0});
  Platziere(o, {0, 40, 0});  // its lower face is 20 above the mover's upper face
  const float s[3] = {0, 30, 30};
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), o);
  // 20 up at 45 degrees is 28.28 along the step.
  EXPECT_EQ(kd.FreeValue, 28.0f);
}

TEST_F(Sweep, ConvexPairsUseTheConvexDistanceOnlyWhileAllowed) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Koerper(kPyramide, {20, 20, 20}, {47.5f, 0, 0});
  const float s[3] = {40, 0, 0};
  GJK(true);
  kd.GjkIterations = 0;
  EXPECT_EQ(kd.MeshLinearDistance(m, o, s), 27.0f);
  EXPECT_GT(kd.GjkIterations, 0);
  GJK(false);
  kd.GjkIterations = 0;
  const float mesh = kd.MeshLinearDistance(m, o, s);
  EXPECT_EQ(kd.GjkIterations, 0);
  EXPECT_EQ(mesh, 27.0f);
  // A tube is not convex: the mesh method answers even while allowed.
  GJK(true);
  const int r = Koerper(kZylZyl, {10, 5, 20, 0, 360, 0, 0}, {47.5f, 30, 0});
  kd.GjkIterations = 0;
  const float s2[3] = {0, 40, 0};
  const int m2 = Quader({20, 20, 20}, {47.5f, -10, 0});
  (void)r;
  kd.MeshLinearDistance(m2, r, s2);
  EXPECT_EQ(kd.GjkIterations, 0);
}

TEST_F(Sweep, EdgeOnlyHitsNeedTheExtraPointOrAFan) {
  // Obstacle turned by 45 degrees about Y: its nearest edge faces the mover.
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {50, 0, 0}, {0, 45, 0});
  const float s[3] = {60, 0, 0};
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), o);
  // The edge lies at 50 - 14.14: 25.86 ahead of the mover's face.
  EXPECT_EQ(kd.FreeValue, 25.0f);
}

// Two free boxes of one size, both aligned with the step.
TEST_F(Sweep, ClosedFormForFreeAlignedBodiesOfOneSize) {
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {100, 0, 0});
  K(m).Flags = K(o).Flags = FlagFrei;
  const float s[3] = {10, 0, 0};
  // Outside the swept box: nothing.
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), -1);
  const float weit[3] = {90, 0, 0};
  // The gap is 80, more than... the step reaches it; reported as the blocker
  // with the gap even when that exceeds the step.
  const float s2[3] = {85, 0, 0};
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s2), o);
  EXPECT_EQ(kd.FreeValue, 80.0f);
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, weit), o);
  EXPECT_EQ(kd.FreeValue, 80.0f);
  // Overlapping already: 0, not a step into each other.
  Platziere(o, {15, 0, 0});
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), o);
  EXPECT_EQ(kd.FreeValue, 0.0f);
  // Behind the mover: not in the way.
  Platziere(o, {-30, 0, 0});
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), -1);
  // Side by side, faces touching along the step: not in the way.
  Platziere(o, {5, 20, 0});
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), -1);
}

TEST_F(Sweep, ClosedFormNeedsBothFreeAlignedAndOfOneSize) {
  // Unequal sizes: the mesh method, which finds the true gap of 30.
  const int m = Quader({20, 20, 20}, {0, 0, 0});
  const int o = Quader({20, 30, 20}, {50, 0, 0});
  K(m).Flags = K(o).Flags = FlagFrei;
  const float s[3] = {40, 0, 0};
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), o);
  EXPECT_EQ(kd.FreeValue, 30.0f);
  // A free mover in a fixed component is not free at its top.
  SetUp();
  const int m2 = Quader({20, 20, 20}, {0, 0, 0});
  const int o2 = Quader({20, 20, 20}, {50, 0, 0});
  K(m2).Flags = K(o2).Flags = FlagFrei;
  K(o2).Mutter = KomponentenVerweis(NeueKomponente());
  EXPECT_EQ(kd.CheckLinearMotion(m2, 0, s), o2);
  EXPECT_EQ(kd.FreeValue, 30.0f);
}

TEST_F(Sweep, ZeroExtentAxisExcludesNothing) {
  // A flat plate without thickness in Y stepping in X still meets a body
  // far above it in its swept box (and finds it not in the way).
  const int m = Quader({20, 0, 20}, {0, 0, 0});
  const int o = Quader({20, 20, 20}, {25, 500, 0});
  const float s[3] = {30, 0, 0};
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), -1);
  EXPECT_EQ(kd.FreeValue, Unendlich);
  Platziere(o, {45, 0, 0});
  EXPECT_EQ(kd.CheckLinearMotion(m, 0, s), o);
  EXPECT_EQ(kd.FreeValue, 25.0f);
}

}  // namespace
}  // namespace kollisionstest
