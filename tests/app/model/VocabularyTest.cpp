/*
 * Checks the material table after a reset and a refill, entry by entry: the name at each fixed
 * index and the colour taken apart into its four bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"

namespace {

class Vokabular : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
  }
};

struct MaterialFall {
  int index;
  const char* name;
  int r, g, b;
};

TEST_F(Vokabular, MaterialtabelleHaeltSechsOpakeMaterialienInIhrerReihenfolge) {
  const MaterialFall faelle[] = {
      {0, "Stahl", 255, 255, 255},   {1, "Aluminium", 192, 192, 192}, {2, "Messing", 255, 128, 64},
      {3, "Kunststoff", 0, 0, 0},    {4, "Plexiglas", 128, 128, 128}, {5, "Holz", 112, 64, 22},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Materialtabelle[f.index].Name, f.name);
    const std::uint32_t farbe = Materialtabelle[f.index].Farbe;
    // The colour is packed as alpha, red, green, blue from the top byte down, so Messing (255,
    // 128, 64) is 0xFFFF8040.
    EXPECT_EQ(farbe >> 24, 255u);
    EXPECT_EQ((farbe >> 16) & 0xFF, static_cast<std::uint32_t>(f.r));
    EXPECT_EQ((farbe >> 8) & 0xFF, static_cast<std::uint32_t>(f.g));
    EXPECT_EQ(farbe & 0xFF, static_cast<std::uint32_t>(f.b));
  }
}

}  // namespace
