#include <gtest/gtest.h>

#include <filesystem>

// The test programs find the fixtures and the shipped program folder.
TEST(Smoke, FixtureAndDataFoldersExist) {
  EXPECT_TRUE(std::filesystem::is_directory(KORVANTA_FIXTURES));
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(KORVANTA_DATA) / "Projects"));
}
