// The arc rule of the solids of revolution and the angle rule of the bored bodies.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene3d/MeshBuilder.h"

namespace {

// Feeds angle pairs through the two sector rules and compares the ordered limits, the segment
// count and the full-turn flag with worked rows. Bogenregel gets the period and the segment count
// of a full turn from the row and leaves negative angles as they are; NormiereWinkelbereich gets
// just the two angles and first brings both into 0 to 360. So -90 to 270 is a full circle under
// the first rule and an empty sector under the second.
struct BogenFall {
  float von, bis;
  float periode;
  int vollSegmente;
  bool gueltig;
  float erwVon, erwBis;
  int segmente;
  bool voll;
};

class BogenregelTest : public ::testing::TestWithParam<BogenFall> {};

TEST_P(BogenregelTest, ReducesOrdersAndCounts) {
  const BogenFall& f = GetParam();
  const Winkelbereich w = Bogenregel(f.von, f.bis, f.periode, f.vollSegmente);
  // For a refused pair the test stops after this flag, so the zeros in the invalid rows are not
  // expected limits.
  ASSERT_EQ(w.Gueltig, f.gueltig);
  if (!f.gueltig) return;
  EXPECT_FLOAT_EQ(w.Von, f.erwVon);
  EXPECT_FLOAT_EQ(w.Bis, f.erwBis);
  EXPECT_EQ(w.Segmente, f.segmente);
  EXPECT_EQ(w.Voll, f.voll);
  // Compared bit for bit in single precision: double, times pi, then over 360. Another order of
  // the same arithmetic can change the last bit.
  EXPECT_EQ(w.A, (f.erwVon + f.erwVon) * 3.1415927f / 360.0f);
  EXPECT_EQ(w.B, (f.erwBis + f.erwBis) * 3.1415927f / 360.0f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The count is the span's share of 40, cut down: 400 to 450 becomes 40 to 90, and 50 / 360 x 40 =
// 5.55 gives 5. With period 180 a part span still counts against 40, while the full span takes the
// row's 20. Hence 0 to 90 of 180 has 20 segments too, yet is not full: Voll cannot be inferred
// from the count.
INSTANTIATE_TEST_SUITE_P(
    Faelle, BogenregelTest,
    ::testing::Values(BogenFall{0, 360, 360, 40, true, 0, 360, 40, true},    // full
                      BogenFall{400, 450, 360, 40, true, 40, 90, 5, false},  // both reduced
                      BogenFall{0, 90, 360, 40, true, 0, 90, 10, false},
                      BogenFall{90, 0, 360, 40, true, 0, 90, 10, false},       // swapped
                      BogenFall{-90, 270, 360, 40, true, -90, 270, 40, true},  // negative angles stay
                      BogenFall{0, 359, 360, 40, true, 0, 359, 39, false},
                      BogenFall{30, 120, 360, 40, true, 30, 120, 10, false},
                      BogenFall{0, 720, 360, 40, true, 0, 360, 40, true},  // 720 reduces to 360, not 0
                      BogenFall{360, 0, 360, 40, true, 0, 360, 40, true},
                      BogenFall{0, 17, 360, 40, true, 0, 17, 1, false},  // one segment: no usable ring
                      BogenFall{10, 10, 360, 40, true, 10, 10, 0, false},
                      BogenFall{-400, 0, 360, 40, true, -400, 0, 44, false},  // more than 40 segments
                      BogenFall{0, 180, 180, 20, true, 0, 180, 20, true},     // sphere latitudes: full
                      BogenFall{0, 360, 180, 20, true, 0, 180, 20, true},     // 360 reduces to 180
                      BogenFall{0, 90, 180, 20, true, 0, 90, 20, false},      // 90 / 180 x 40
                      BogenFall{0, 100, 180, 20, true, 0, 100, 22, false},
                      BogenFall{kNaN, 90, 360, 40, false, 0, 0, 0, false},
                      BogenFall{0, kInf, 360, 40, false, 0, 0, 0, false},
                      BogenFall{0, 1e30f, 360, 40, false, 0, 0, 0, false},    // subtraction cannot reduce it
                      BogenFall{-1e9f, 0, 360, 40, false, 0, 0, 0, false}));  // far too many segments

struct NormFall {
  float von, bis;
  bool gueltig;
  float erwVon, erwBis;
  int segmente;
  bool voll;
};

class NormierungTest : public ::testing::TestWithParam<NormFall> {};

TEST_P(NormierungTest, BringsAnglesIntoRangeFirst) {
  const NormFall& f = GetParam();
  const Winkelbereich w = NormiereWinkelbereich(f.von, f.bis);
  ASSERT_EQ(w.Gueltig, f.gueltig);
  if (!f.gueltig) return;
  EXPECT_FLOAT_EQ(w.Von, f.erwVon);
  EXPECT_FLOAT_EQ(w.Bis, f.erwBis);
  EXPECT_EQ(w.Segmente, f.segmente);
  EXPECT_EQ(w.Voll, f.voll);
}

// Both angles are reduced singly and then ordered, so a sector across zero turns into its
// complement: 350 to 20 becomes 20 to 350, and 330 / 360 x 40 = 36.67 gives 36 segments.
INSTANTIATE_TEST_SUITE_P(
    Faelle, NormierungTest,
    ::testing::Values(NormFall{0, 360, true, 0, 360, 40, true}, NormFall{30, 120, true, 30, 120, 10, false},
                      NormFall{350, 20, true, 20, 350, 36, false},  // swapped
                      NormFall{-30, 60, true, 60, 330, 30, false},  // -30 is 330, then swapped
                      NormFall{360, 0, true, 0, 360, 40, true},
                      NormFall{10, 370, true, 10, 10, 0, false},     // empty sector
                      NormFall{-90, 270, true, 270, 270, 0, false},  // empty as well
                      NormFall{0, 359, true, 0, 359, 39, false}, NormFall{-720, 90, true, 0, 90, 10, false},
                      NormFall{kNaN, 90, false, 0, 0, 0, false}, NormFall{-kInf, 90, false, 0, 0, 0, false},
                      NormFall{-1e30f, 90, false, 0, 0, 0, false}));

TEST(WinkelInBogenmass, DoublesThenScalesInSinglePrecision) {
  EXPECT_EQ(WinkelInBogenmass(90.0f), (90.0f + 90.0f) * 3.1415927f / 360.0f);
  EXPECT_FLOAT_EQ(WinkelInBogenmass(180.0f), 3.1415927f);
  EXPECT_EQ(WinkelInBogenmass(0.0f), 0.0f);
}

}  // namespace
