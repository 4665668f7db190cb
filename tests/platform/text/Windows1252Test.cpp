/*
 * Checks conversion between Windows-1252 and UTF-8, the UTF-8 validity test and case handling in
 * both encodings. Mapped characters are converted in both directions from one table, and a further
 * test sends the 256 byte values to UTF-8 and back to show that none is lost. The way from UTF-8
 * is lossy: characters without a 1252 byte and malformed input become question marks. Comparisons
 * that ignore case fold just the letters known to 1252, on UTF-8 text too.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Windows1252.h"

using namespace text;

namespace {

struct CpCase {
  unsigned char byte;
  const char* utf8;
};

class Cp1252Bytes : public ::testing::TestWithParam<CpCase> {};

TEST_P(Cp1252Bytes, ConvertsBothWays) {
  const CpCase c = GetParam();
  const std::string byte(1, static_cast<char>(c.byte));
  EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8);
  EXPECT_EQ(Utf8ToCp1252(c.utf8), byte);
}

// From 0xA0 upwards the byte equals the code point, 0xE4 being U+00E4. Between 0x80 and 0x9F it
// does not, 0x80 being U+20AC, so those rows need a real mapping table.
INSTANTIATE_TEST_SUITE_P(Table, Cp1252Bytes,
                         ::testing::Values(CpCase{'A', "A"}, CpCase{0x80, "\u20AC"}, CpCase{0x82, "\u201A"},
                                           CpCase{0x84, "\u201E"}, CpCase{0x8A, "\u0160"}, CpCase{0x93, "\u201C"},
                                           CpCase{0x96, "\u2013"}, CpCase{0x99, "\u2122"}, CpCase{0x9F, "\u0178"},
                                           CpCase{0xA0, "\u00A0"}, CpCase{0xA9, "\u00A9"}, CpCase{0xB0, "\u00B0"},
                                           CpCase{0xC4, "\u00C4"}, CpCase{0xD6, "\u00D6"}, CpCase{0xDC, "\u00DC"},
                                           CpCase{0xDF, "\u00DF"}, CpCase{0xE4, "\u00E4"}, CpCase{0xF6, "\u00F6"},
                                           CpCase{0xFC, "\u00FC"}, CpCase{0xFF, "\u00FF"},
                                           // undefined in 1252: carried as the C1 control of that value
                                           CpCase{0x81, "\xC2\x81"}, CpCase{0x8D, "\xC2\x8D"}, CpCase{0x8F, "\xC2\x8F"},
                                           CpCase{0x90, "\xC2\x90"}, CpCase{0x9D, "\xC2\x9D"}));

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  // The counter is an int because an unsigned char would wrap to 0 before reaching 256. The first
  // byte is a null, so the conversions must go by the string's length and not stop at a
  // terminator.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, GermanWord) {
  EXPECT_EQ(Utf8ToCp1252("Förderband"), "F\xF6rderband");
  EXPECT_EQ(Cp1252ToUtf8("F\xF6rderband"), "Förderband");
  // The literal is split because a hex escape swallows the hex digits that follow it: "\xDF"
  // directly before "e" would be read as one escape, and likewise before "b" and "C".
  EXPECT_EQ(Utf8ToCp1252("Größe über 5 °C"),
            "Gr\xF6\xDF"
            "e \xFC"
            "ber 5 \xB0"
            "C");
}

struct Unmappable {
  const char* utf8;
  const char* expected;
};

class Utf8Unmappable : public ::testing::TestWithParam<Unmappable> {};

TEST_P(Utf8Unmappable, BecomesQuestionMarks) { EXPECT_EQ(Utf8ToCp1252(GetParam().utf8), GetParam().expected); }

// A well-formed character gives one question mark however many bytes it has, so the 4-byte one
// yields a single mark. Malformed input gives one per byte: the three bytes of the surrogate yield
// three.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Unmappable,
                         ::testing::Values(Unmappable{"a\u0100b", "a?b"},      // Latin Extended-A not in 1252
                                           Unmappable{"\u4E2D\u6587", "??"},   // CJK
                                           Unmappable{"x\U0001F600y", "x?y"},  // 4-byte sequence
                                           Unmappable{"\u0080", "?"},          // C1 control 1252 uses for the euro
                                           Unmappable{"a\xC3", "a?"},          // truncated sequence
                                           Unmappable{"\xC0\xAF", "??"},       // overlong
                                           Unmappable{"\xED\xA0\x80", "???"},  // surrogate
                                           Unmappable{"\xFF"
                                                      "A",
                                                      "?A"},           // never a lead byte
                                           Unmappable{"\x80", "?"}));  // stray continuation

TEST(Cp1252, ValidUtf8Check) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("Förderband \u20AC"));
  EXPECT_FALSE(IsValidUtf8("F\xF6rderband"));
  // The first two bytes of the three-byte euro sign.
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));
}

TEST(Cp1252, CaseFolding) {
  // Upper and lower case are not a fixed distance apart: 0xF6 goes to 0xD6, but 0x9A to 0x8A and
  // 0xFF to 0x9F. Subtracting 0x20 from 0xFF would give 0xDF, the sharp s.
  EXPECT_EQ(ToUpper1252("f\xF6rderband \x9A\xFF"), "F\xD6RDERBAND \x8A\x9F");
  EXPECT_EQ(ToUpper1252(0xF7), 0xF7);  // division sign has no case
  EXPECT_EQ(ToUpper1252(0xDF), 0xDF);  // sharp s stays
  EXPECT_EQ(ToLower1252(0xD6), 0xF6);
  EXPECT_EQ(ToLower1252(0xD7), 0xD7);  // multiplication sign
  // The ASCII form leaves 0xF6 as it is, unlike ToUpper1252.
  EXPECT_EQ(ToUpperAscii("f\xF6rder"), "F\xF6RDER");
  EXPECT_TRUE(EqualsNoCase1252("STATION_1", "station_1"));
  EXPECT_TRUE(EqualsNoCase1252("F\xD6RDER", "f\xF6rder"));
  EXPECT_FALSE(EqualsNoCase1252("abc", "abcd"));
  EXPECT_LT(CompareNoCase1252("abc", "ABD"), 0);
  // When one text is the start of the other, the longer one counts as greater.
  EXPECT_GT(CompareNoCase1252("abcd", "ABC"), 0);
  EXPECT_EQ(CompareNoCase1252("", ""), 0);
}

}  // namespace

namespace {

struct NoCaseCase {
  const char* a;
  const char* b;
  bool equal;
};

class Utf8NoCase : public ::testing::TestWithParam<NoCaseCase> {};

TEST_P(Utf8NoCase, Compares) {
  EXPECT_EQ(text::EqualsNoCaseUtf8(GetParam().a, GetParam().b), GetParam().equal);
  // The swapped call shows that the result does not depend on the order of the arguments.
  EXPECT_EQ(text::EqualsNoCaseUtf8(GetParam().b, GetParam().a), GetParam().equal);
}

// The sharp s is not expanded to "SS", so lengths are never evened out. U+0101 and U+0100 are a
// case pair, yet count as different.
INSTANTIATE_TEST_SUITE_P(Table, Utf8NoCase,
                         ::testing::Values(NoCaseCase{"Band.BMP", "band.bmp", true},
                                           NoCaseCase{"F\u00F6rder.x", "F\u00D6RDER.X", true},
                                           NoCaseCase{"\u0161", "\u0160", true}, NoCaseCase{"\u00FF", "\u0178", true},
                                           NoCaseCase{"\u00DF", "SS", false},
                                           NoCaseCase{"\u0101", "\u0100", false},  // outside 1252
                                           NoCaseCase{"\u4E2D", "\u4E2D", true}, NoCaseCase{"ab", "abc", false},
                                           NoCaseCase{"a\xFF", "A\xFF", true},  // malformed bytes compare as bytes
                                           NoCaseCase{"a\xFF", "A\xFE", false}, NoCaseCase{"", "", true}));

}  // namespace
