#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "platform/ini/Profile.h"
#include "platform/ini/ProfileFile.h"

namespace {

// The committed fixture: CRLF, Windows-1252 umlauts, a duplicate key and a
// duplicate section, comments, quotes and blanks.
class ProfileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    file = folder / "Beispiel.ini";
    std::filesystem::copy_file(std::string(KORVANTA_FIXTURES) + "/ini/Beispiel.ini", file);
  }
  TempFolder folder;
  std::filesystem::path file;
};

struct LookupCase {
  const char* section;
  const char* key;
  const char* expected;  // with the default "DEF"
};

class ProfileLookup : public ProfileRead, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ProfileLookup, FindsTheValue) {
  const LookupCase c = GetParam();
  EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "DEF", 256, file), c.expected)
      << "[" << c.section << "] " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileLookup,
    ::testing::Values(LookupCase{"PROJEKT", "Name", "F\xF6rderband"},   // 1252 byte kept; first of two "name" keys
                      LookupCase{"projekt", "NAME", "F\xF6rderband"},   // case-insensitive section and key
                      LookupCase{"Projekt", "Stationen", "3"},          // blanks around key and value
                      LookupCase{" PROJEKT ", " Stationen ", "3"},      // blanks around the asked names
                      LookupCase{"PROJEKT", "Pfad", "Projekte\\Band"},  // double quotes removed
                      LookupCase{"PROJEKT", "Titel", "Anlage 1"},       // single quotes removed
                      LookupCase{"PROJEKT", "Halb", "\"offen"},         // an unmatched quote stays
                      LookupCase{"PROJEKT", "Doppelt", "\"x\""},        // only one pair goes
                      LookupCase{"PROJEKT", "Leer", ""},                // present but empty: not the default
                      LookupCase{"PROJEKT", "OhneGleich", "DEF"},       // a line without '=' holds no key
                      LookupCase{"PROJEKT", "; Kommentar", "DEF"},      // comments hold no key
                      LookupCase{"PROJEKT", "Extra", "DEF"},            // the second [projekt] is never read
                      LookupCase{"PROJEKT", "Gro\xDF", "\xC4\xD6\xDC"},
                      LookupCase{"PROJEKT", "GRO\xDF", "\xC4\xD6\xDC"},
                      LookupCase{"Simulation", "Framerate", "30"},  // "[ Simulation ]"
                      LookupCase{"SIMULATION", "geschwindigkeit", "1.5"},
                      LookupCase{"", "Vorspann", "DEF"},  // lines before the first section
                      LookupCase{"Fehlt", "Name", "DEF"}, LookupCase{"PROJEKT", "Fehlt", "DEF"}));

TEST_F(ProfileRead, AbsentFileGivesTheDefault) {
  EXPECT_EQ(GetPrivateProfileString("A", "B", "nichts", 64, folder / "fehlt.ini"), "nichts");
  EXPECT_EQ(GetPrivateProfileInt("A", "B", 17, folder / "fehlt.ini"), 17);
  EXPECT_TRUE(GetPrivateProfileSectionNames(folder / "fehlt.ini").empty());
}

TEST_F(ProfileRead, DefaultLosesTrailingBlanksAndNullIsEmpty) {
  EXPECT_EQ(GetPrivateProfileString("X", "Y", "  a b  ", 64, file), "  a b");
  EXPECT_EQ(GetPrivateProfileString("X", "Y", nullptr, 64, file), "");
  EXPECT_EQ(GetPrivateProfileString(nullptr, "Y", "d", 64, file), "d");
}

struct TruncCase {
  std::uint32_t size;
  const char* expected;
};

class ProfileTruncation : public ProfileRead, public ::testing::WithParamInterface<TruncCase> {};

TEST_P(ProfileTruncation, CutsAtSizeMinusOne) {
  const TruncCase c = GetParam();
  EXPECT_EQ(GetPrivateProfileString("PROJEKT", "Name", "", c.size, file), c.expected);

  std::vector<char> buf(c.size + 4, '#');
  const std::uint32_t n = GetPrivateProfileString("PROJEKT", "Name", "", buf.data(), c.size, file);
  EXPECT_EQ(n, std::strlen(c.expected));
  if (c.size > 0) {
    EXPECT_STREQ(buf.data(), c.expected);
  }
  EXPECT_EQ(buf[c.size], '#') << "wrote past the buffer";
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileTruncation,
                         ::testing::Values(TruncCase{0, ""}, TruncCase{1, ""}, TruncCase{2, "F"},
                                           TruncCase{5, "F\xF6rd"}, TruncCase{10, "F\xF6rderban"},
                                           TruncCase{11, "F\xF6rderband"}, TruncCase{64, "F\xF6rderband"}));

TEST_F(ProfileRead, DefaultIsCutToo) {
  char buf[4];
  EXPECT_EQ(GetPrivateProfileString("X", "Y", "abcdef", buf, sizeof buf, file), 3u);
  EXPECT_STREQ(buf, "abc");
}

struct IntCase {
  const char* key;
  int expected;  // default 99
};

class ProfileInt : public ProfileRead, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileInt, ReadsLeadingInteger) {
  EXPECT_EQ(GetPrivateProfileInt("PROJEKT", GetParam().key, 99, file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileInt,
                         ::testing::Values(IntCase{"Stationen", 3}, IntCase{"Zahl", 12}, IntCase{"Negativ", -7},
                                           IntCase{"Name", 0},      // no number
                                           IntCase{"Leer", 99},     // empty value
                                           IntCase{"Fehlt", 99}));  // absent

TEST_F(ProfileRead, SectionAndKeyLists) {
  EXPECT_EQ(GetPrivateProfileSectionNames(file), (std::vector<std::string>{"PROJEKT", "Simulation", "projekt"}));
  EXPECT_EQ(GetPrivateProfileKeys("simulation", file), (std::vector<std::string>{"Framerate", "Geschwindigkeit"}));
  const auto entries = GetPrivateProfileSection("Simulation", file);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].first, "Geschwindigkeit");
  EXPECT_EQ(entries[1].second, "1.5");
  EXPECT_TRUE(GetPrivateProfileKeys("Fehlt", file).empty());
  EXPECT_TRUE(ProfileHasSection("PROJEKT", file));
  EXPECT_FALSE(ProfileHasSection("Fehlt", file));
  EXPECT_TRUE(ProfileHasKey("PROJEKT", "Leer", file));
  EXPECT_FALSE(ProfileHasKey("PROJEKT", "OhneGleich", file));
}

TEST_F(ProfileRead, BufferListsAreDoubleZeroTerminated) {
  char buf[64];
  std::memset(buf, '#', sizeof buf);
  const std::uint32_t n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, file);
  const char expected[] = "PROJEKT\0Simulation\0projekt\0";  // and the literal's own zero
  ASSERT_EQ(n, sizeof expected - 1);
  EXPECT_EQ(std::memcmp(buf, expected, sizeof expected), 0);

  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(GetPrivateProfileString("Simulation", nullptr, "", buf, sizeof buf, file), 26u);
  EXPECT_EQ(std::memcmp(buf, "Framerate\0Geschwindigkeit\0\0", 27), 0);
}

struct ListCutCase {
  std::uint32_t size;
  std::uint32_t returned;
  std::string bytes;  // the whole buffer content that matters
};

class ProfileListCut : public ProfileRead, public ::testing::WithParamInterface<ListCutCase> {};

TEST_P(ProfileListCut, CutsLikeWindows) {
  const ListCutCase c = GetParam();
  std::vector<char> buf(c.size + 4, '#');
  EXPECT_EQ(GetPrivateProfileString("Simulation", nullptr, "", buf.data(), c.size, file), c.returned);
  EXPECT_EQ(std::string(buf.data(), c.bytes.size()), c.bytes);
  EXPECT_EQ(buf[c.size], '#');
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileListCut,
                         ::testing::Values(ListCutCase{1, 0, std::string("\0", 1)},
                                           ListCutCase{2, 0, std::string("\0\0", 2)},
                                           ListCutCase{6, 4, std::string("Fram\0\0", 6)},
                                           ListCutCase{11, 9, std::string("Framerate\0\0", 11)},
                                           ListCutCase{12, 10, std::string("Framerate\0\0\0", 12)},
                                           ListCutCase{14, 12, std::string("Framerate\0Ge\0\0", 14)},
                                           // one byte short of the list, the list exactly, one byte more
                                           ListCutCase{26, 24, std::string("Framerate\0Geschwindigkei\0\0", 26)},
                                           ListCutCase{27, 26, std::string("Framerate\0Geschwindigkeit\0\0", 27)},
                                           ListCutCase{28, 26, std::string("Framerate\0Geschwindigkeit\0\0", 27)}));

// The section list in a buffer of exactly its size comes whole.
TEST_F(ProfileRead, SectionListThatExactlyFitsComesWhole) {
  const char expected[] = "PROJEKT\0Simulation\0projekt\0";  // and the literal's own zero
  std::vector<char> buf(sizeof expected + 2, '#');
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf.data(), sizeof expected, file), sizeof expected - 1);
  EXPECT_EQ(std::memcmp(buf.data(), expected, sizeof expected), 0);
  EXPECT_EQ(buf[sizeof expected], '#');
}

TEST_F(ProfileRead, LfFileReadsAsCrLf) {
  const auto lf = folder / "lf.ini";
  WriteBytes(lf, "[A]\nx = 1\ny=\"2\"\n[B]\nz=3");  // no final line break
  EXPECT_EQ(GetPrivateProfileString("A", "x", "", 16, lf), "1");
  EXPECT_EQ(GetPrivateProfileString("a", "Y", "", 16, lf), "2");
  EXPECT_EQ(GetPrivateProfileInt("B", "z", 0, lf), 3);
}

}  // namespace

namespace {

// A NUL inside a value ends it: what is read is what any writer can save, so
// load, save and load again give the same text.
TEST(ProfileNul, EndsTheValueSoASaveReadsBackAsItself) {
  struct Fall {
    std::string zeile;
    std::string erwartet;
  };
  const Fall faelle[] = {
      {std::string("Pfad=/a\0b", 9), "/a"},        {std::string("Pfad=/a\0", 8), "/a"},
      {std::string("Pfad=\0/a", 8), ""},           {std::string("Pfad=  x \0 y", 12), "x"},
      {std::string("Pfad=\"a b\"\0c", 12), "a b"},
  };
  TempFolder folder;
  const std::filesystem::path file = folder / "Nul.ini";
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.erwartet);
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << "[A]\r\n" << f.zeile << "\r\nNach=1\r\n";
    }
    ForgetProfile(file);
    const std::string erst = GetPrivateProfileString("A", "Pfad", "DEF", 256, file);
    EXPECT_EQ(erst, f.erwartet);
    char puffer[256];
    EXPECT_EQ(GetPrivateProfileString("A", "Pfad", "DEF", puffer, sizeof puffer, file), f.erwartet.size());
    EXPECT_EQ(std::string(puffer), f.erwartet);
    ASSERT_TRUE(WritePrivateProfileString("A", "Pfad", erst.c_str(), file));
    ForgetProfile(file);
    EXPECT_EQ(GetPrivateProfileString("A", "Pfad", "DEF", 256, file), erst);
    EXPECT_EQ(GetPrivateProfileString("A", "Nach", "DEF", 256, file), "1");
  }
}

// A value cut at the caller's size never ends in a blank the next read would
// trim: cut, written back and read again, it is the same text.
TEST(ProfileCut, CutValueReadsBackAsItself) {
  struct Fall {
    std::size_t blankAn;  // where a blank stands in a 300-byte value
    std::size_t laenge;   // the length read with 256
  };
  const Fall faelle[] = {{254, 254}, {10, 255}, {255, 255}, {253, 255}};
  TempFolder folder;
  const std::filesystem::path file = folder / "Lang.ini";
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.blankAn);
    std::string wert(300, 'x');
    wert[f.blankAn] = ' ';
    ASSERT_TRUE(WritePrivateProfileString("A", "Wert", wert.c_str(), file));
    const std::string erst = GetPrivateProfileString("A", "Wert", "", 256, file);
    EXPECT_EQ(erst.size(), f.laenge);
    EXPECT_EQ(erst, wert.substr(0, f.laenge));
    char puffer[256];
    EXPECT_EQ(GetPrivateProfileString("A", "Wert", "", puffer, sizeof puffer, file), f.laenge);
    ASSERT_TRUE(WritePrivateProfileString("A", "Wert", erst.c_str(), file));
    EXPECT_EQ(GetPrivateProfileString("A", "Wert", "", 256, file), erst);
  }
  // Two blanks before the cut go together; an uncut value keeps its inner blanks.
  std::string wert(300, 'y');
  wert[253] = wert[254] = ' ';
  ASSERT_TRUE(WritePrivateProfileString("A", "Wert", wert.c_str(), file));
  EXPECT_EQ(GetPrivateProfileString("A", "Wert", "", 256, file), wert.substr(0, 253));
  ASSERT_TRUE(WritePrivateProfileString("A", "Kurz", "a  b", file));
  EXPECT_EQ(GetPrivateProfileString("A", "Kurz", "", 256, file), "a  b");
}

// Only a value longer than the room is cut: one that just fits keeps the
// blanks at its end, as its quotes gave them.
TEST(ProfileCut, AValueThatJustFitsKeepsItsBlanks) {
  struct Fall {
    const char* wert;
    std::size_t grenze;
    const char* ergebnis;
  };
  const Fall faelle[] = {{"abc  ", 5, "abc  "}, {"abc  ", 6, "abc  "}, {"abc  x", 5, "abc"},
                         {"abc  ", 4, "abc"},   {"  ", 2, "  "},       {"  x", 2, ""}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.wert) + "/" + std::to_string(f.grenze));
    EXPECT_EQ(ini::CutProfileValue(f.wert, f.grenze), f.ergebnis);
  }
  TempFolder folder;
  const std::filesystem::path file = folder / "Zitat.ini";
  ASSERT_TRUE(WritePrivateProfileString("A", "Wert", "\"abc  \"", file));
  EXPECT_EQ(GetPrivateProfileString("A", "Wert", "", 6, file), "abc  ");
  char puffer[6];
  EXPECT_EQ(GetPrivateProfileString("A", "Wert", "", puffer, sizeof puffer, file), 5u);
  EXPECT_STREQ(puffer, "abc  ");
}

}  // namespace
