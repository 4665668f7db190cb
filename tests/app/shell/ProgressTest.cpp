// Percent texts and the cancel flag of the progress dialog.
#include <gmock/gmock.h>

#include "app/Progress.h"

namespace {

TEST(Fortschritt, TenStepsShowHundredTheEleventhStartsOver) {
  Fortschritt f;
  // Step returns the position before the move, so the ten calls give 0 to 90 while the text
  // already shows the new position.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(f.Step(), (i - 1) * 10);
  EXPECT_EQ(f.Prozenttext(), "100%");
  f.Step();
  EXPECT_EQ(f.Prozenttext(), "10%");
}

struct Fall {
  int pos, lower, upper, prozent;
};
class Prozente : public testing::TestWithParam<Fall> {};
TEST_P(Prozente, Computed) {
  const Fall& c = GetParam();
  EXPECT_EQ(Fortschritt::Prozent(c.pos, c.lower, c.upper), c.prozent);
}
// Fractions are dropped, so 3 of 7 gives 42. Exactly 100 stays 100, but 110 wraps to 10, and a
// range of no width gives 0 instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(Faelle, Prozente,
                         testing::Values(Fall{0, 0, 100, 0}, Fall{55, 0, 100, 55}, Fall{100, 0, 100, 100},
                                         Fall{110, 0, 100, 10}, Fall{5, 0, 10, 50}, Fall{3, 0, 7, 42},
                                         Fall{50, 50, 50, 0}));

// The request is a flag, not a counter, and asking for it clears it.
TEST(Fortschritt, CancelTwiceBeforeOnePollReportsOnce) {
  Fortschritt f;
  f.Abbrechen();
  f.Abbrechen();
  EXPECT_TRUE(f.IsCancelled());
  EXPECT_FALSE(f.IsCancelled());
}

}  // namespace
