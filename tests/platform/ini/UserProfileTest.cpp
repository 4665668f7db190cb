/*
 * Checks the static UserProfile, where the key names the ini file and the folder comes from an
 * override or, without one, from XDG_CONFIG_HOME and HOME. The table test clears the override and
 * steers the two variables. The fixture tests point the override into a temporary folder, so that
 * writes land there and can be compared byte for byte. Key and override outlive a test, which is
 * why the fixture sets both before each one and clears the override afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "../TempFolder.h"
#include "platform/ini/UserProfile.h"

namespace {

// Sets an environment variable for the test's lifetime.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : m_name(name) {
    // The old value is copied before setenv runs, since the pointer from getenv may no longer be
    // valid after a change to the environment.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* m_name;
  // Empty means the variable was unset before, which differs from being set to "": the destructor
  // then unsets it again.
  std::optional<std::string> m_old;
};

class UserProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserProfile::SetKey("Pelmarok");
    // "cfg" is not created here, so the first write has to make it.
    UserProfile::SetFolderOverride(folder / "cfg");
  }
  void TearDown() override { UserProfile::SetFolderOverride({}); }
  TempFolder folder;
};

struct FolderCase {
  const char* xdg;  // nullptr: unset
  const char* home;
  const char* expected;
};

class UserProfileFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserProfileFolder, FollowsXdg) {
  UserProfile::SetFolderOverride({});
  EnvVar xdg("XDG_CONFIG_HOME", GetParam().xdg);
  EnvVar home("HOME", GetParam().home);
  EXPECT_EQ(UserProfile::Folder(), std::filesystem::path(GetParam().expected));
  UserProfile::SetKey("Pelmarok");
  EXPECT_EQ(UserProfile::FilePath(), std::filesystem::path(GetParam().expected) / "Pelmarok.ini");
}

// Only an absolute XDG_CONFIG_HOME counts. Unset, empty and relative values all fall back to
// .config below HOME.
INSTANTIATE_TEST_SUITE_P(Table, UserProfileFolder,
                         ::testing::Values(FolderCase{"/x/conf", "/home/u", "/x/conf/Korvanta"},
                                           FolderCase{nullptr, "/home/u", "/home/u/.config/Korvanta"},
                                           FolderCase{"", "/home/u", "/home/u/.config/Korvanta"},
                                           FolderCase{"relativ", "/home/u", "/home/u/.config/Korvanta"}));

TEST_F(UserProfileTest, WriteCreatesFolderAndReadsBack) {
  EXPECT_FALSE(std::filesystem::exists(folder / "cfg"));
  EXPECT_EQ(UserProfile::GetProfileString("Recent File List", "File1", "keine"), "keine");
  EXPECT_TRUE(UserProfile::WriteProfileString("Recent File List", "File1", "/home/u/Projekte/F\u00F6rderband.prj"));
  EXPECT_TRUE(UserProfile::WriteProfileInt("Bar-Katalog", "sizeHorzCX", 240));
  EXPECT_EQ(ReadBytes(folder / "cfg" / "Pelmarok.ini"),
            "[Recent File List]\r\nFile1=/home/u/Projekte/F\u00F6rderband.prj\r\n"
            "[Bar-Katalog]\r\nsizeHorzCX=240\r\n");
  EXPECT_EQ(UserProfile::GetProfileString("recent file list", "file1"), "/home/u/Projekte/F\u00F6rderband.prj");
  EXPECT_EQ(UserProfile::GetProfileInt("Bar-Katalog", "sizeHorzCX", 0), 240);
  EXPECT_EQ(UserProfile::GetProfileInt("Bar-Katalog", "sizeVertCY", -1), -1);
  // A null value removes the key, so the next read returns its default "weg".
  EXPECT_TRUE(UserProfile::WriteProfileString("Recent File List", "File1", nullptr));
  EXPECT_EQ(UserProfile::GetProfileString("Recent File List", "File1", "weg"), "weg");
}

TEST_F(UserProfileTest, KeyNamesTheFile) {
  UserProfile::SetKey("Anderer");
  EXPECT_TRUE(UserProfile::WriteProfileInt("S", "k", 1));
  EXPECT_TRUE(std::filesystem::exists(folder / "cfg" / "Anderer.ini"));
  UserProfile::SetKey("Pelmarok");
  // Pelmarok.ini was never written in this folder: the default 0 comes back, not the 1 stored
  // under the other key.
  EXPECT_EQ(UserProfile::GetProfileInt("S", "k", 0), 0);
}

TEST_F(UserProfileTest, BinaryRoundTrip) {
  const std::vector<unsigned char> data = {0x00, 0x7F, 0x80, 0xFF, 0x12};
  EXPECT_TRUE(UserProfile::WriteProfileBinary("Bars", "State", data));
  EXPECT_EQ(UserProfile::GetProfileString("Bars", "State"), "007F80FF12");
  std::vector<unsigned char> back;
  EXPECT_TRUE(UserProfile::GetProfileBinary("Bars", "State", back));
  EXPECT_EQ(back, data);

  EXPECT_TRUE(UserProfile::WriteProfileBinary("Bars", "Leer", {}));
  // Filled beforehand to show that an empty value is a success that clears the target, unlike a
  // refused read.
  back = {1};
  EXPECT_TRUE(UserProfile::GetProfileBinary("Bars", "Leer", back));
  EXPECT_TRUE(back.empty());
}

TEST_F(UserProfileTest, BadBinaryIsRefused) {
  std::vector<unsigned char> back = {9};
  EXPECT_FALSE(UserProfile::GetProfileBinary("Bars", "Fehlt", back));
  EXPECT_TRUE(UserProfile::WriteProfileString("Bars", "Ungerade", "ABC"));
  EXPECT_FALSE(UserProfile::GetProfileBinary("Bars", "Ungerade", back));
  EXPECT_TRUE(UserProfile::WriteProfileString("Bars", "Kein", "0G"));
  EXPECT_FALSE(UserProfile::GetProfileBinary("Bars", "Kein", back));
  // A missing key, an odd number of digits and a non-hex digit each leave the target as it was.
  EXPECT_EQ(back, std::vector<unsigned char>{9});
}

TEST_F(UserProfileTest, UnwritableFolderFails) {
  WriteBytes(folder / "datei", "x");
  UserProfile::SetFolderOverride(folder / "datei" / "cfg");  // below a plain file
  EXPECT_FALSE(UserProfile::WriteProfileInt("S", "k", 1));
}

}  // namespace
