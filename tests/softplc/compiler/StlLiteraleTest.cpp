/*
 * Tests the functions that recognise and evaluate STL literals, without a compiler around them.
 * The Pruefe functions decide whether a text is valid and rewrite it in place to a normal form;
 * others turn such a form into a number, such as milliseconds, a BCD value or a bit pattern. The
 * tables put valid forms next to neighbours that just fail, which fixes the limits.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "softplc/StlCode.h"
#include "softplc/StlLiterale.h"

namespace {

struct WortFall {
  const char* Wort;
  uint16_t Code;
};

TEST(StlLiterale, NumberWordsAreClassifiedByTheirPoint) {
  // With digits after the point, the byte may reach 65535 and the bit 7; one beyond either gives
  // the invalid code. A point at the end has a code of its own, a point at the start leaves a
  // plain number, and "1A.2" passes because only the leading digits are read.
  const WortFall faelle[] = {
      {"10", WcZahl},
      {"-5", WcZahl},
      {"+", WcZahl},
      {"4.0", WcByteBit},
      {"65535.7", WcByteBit},
      {"0.0", WcByteBit},
      {"65536.0", WcByteBitUngueltig},
      {"1.8", WcByteBitUngueltig},
      {"-1.0", WcByteBitUngueltig},
      {"1.-1", WcByteBitUngueltig},
      {"12.", WcZahlPunkt},
      {"65535.", WcZahlPunkt},
      {"65536.", WcByteBitUngueltig},
      {".5", WcZahl},
      {"1A.2", WcByteBit},
  };
  for (const auto& f : faelle) EXPECT_EQ(PruefeByteBitAdresse(f.Wort), f.Code) << f.Wort;
}

struct LiteralFall {
  const char* Text;
  bool Gueltig;
  const char* Normal;
};

// Taking the table by reference lets the compiler deduce N, so no length has to be passed.
template <size_t N>
void pruefeLiterale(bool (*pruefe)(std::string&), const LiteralFall (&faelle)[N]) {
  for (const auto& f : faelle) {
    // A fresh copy for each case, because the check changes the string it is given.
    std::string text = f.Text;
    EXPECT_EQ(pruefe(text), f.Gueltig) << f.Text;
    // The text is compared only for valid literals; what a refused one leaves in the string is not
    // fixed here.
    if (f.Gueltig) {
      EXPECT_EQ(text, f.Normal) << f.Text;
    }
  }
}

TEST(StlLiterale, DurationsAreCheckedAndNormalised) {
  // Units must come in the order H, M, S, MS, at most once each and with a number in front.
  // Missing underscores are added and a trailing CR is dropped. The limits show in the pairs 24H
  // and 25H, while 60M, 60S and 1000MS are already too large.
  const LiteralFall faelle[] = {
      {"1H30M", true, "1H_30M"},
      {"500MS", true, "500MS"},
      {"10S", true, "10S"},
      {"2M5S100MS", true, "2M_5S_100MS"},
      {"1H_2M_3S_4MS", true, "1H_2M_3S_4MS"},
      {"24H", true, "24H"},
      {"10S\r", true, "10S"},
      {"25H", false, ""},
      {"60S", false, ""},
      {"60M", false, ""},
      {"1000MS", false, ""},
      {"10", false, ""},
      {"1H1H", false, ""},
      {"1D", false, ""},
      {"H", false, ""},
      {"", false, ""},
      {"S10", false, ""},
      {"1HM", false, ""},
      {"1\x01", false, ""},
  };
  pruefeLiterale(PruefeZeitLiteral, faelle);
}

TEST(StlLiterale, DurationValueInMilliseconds) {
  // 1 * 3600000 + 30 * 60000 = 5400000.
  EXPECT_EQ(BerechneZeitwert("1H_30M"), 5400000);
  EXPECT_EQ(BerechneZeitwert("500MS"), 500);
  EXPECT_EQ(BerechneZeitwert("2M_5S_100MS"), 2 * 60000 + 5000 + 100);
  // The units at their upper limits: 86400000 + 3540000 + 59000 + 999.
  EXPECT_EQ(BerechneZeitwert("24H_59M_59S_999MS"), 89999999);
}

TEST(StlLiterale, ByteLiterals) {
  // Hex takes one or two digits and loses its "16#". The bracket form takes two or four decimal
  // bytes up to 255 and keeps its brackets, which the evaluation below expects.
  const LiteralFall faelle[] = {
      {"16#1A", true, "1A"},
      {"16#F", true, "F"},
      {"(1,2)", true, "(1,2)"},
      {"(1,2,3,4)", true, "(1,2,3,4)"},
      {"(255,0)", true, "(255,0)"},
      {"16#1AB", false, ""},
      {"16#", false, ""},
      {"16#G1", false, ""},
      {"(1,2,3)", false, ""},
      {"(256,1)", false, ""},
      {"(1,256)", false, ""},
      {"(1,2", false, ""},
      {"(1)", false, ""},
      {"(1,2)X", false, ""},
      {"(,2)", false, ""},
      {"1A", false, ""},
      {"", false, ""},
      {"(1,2,3,4,5,6)", false, ""},
  };
  pruefeLiterale(PruefeByteLiteral, faelle);
}

TEST(StlLiterale, WordLiterals) {
  // Hex takes up to four digits without an underscore. Binary takes up to four groups of at most
  // four digits, so five digits in a row are refused although the value would fit.
  const LiteralFall faelle[] = {
      {"16#FFFF", true, "FFFF"},
      {"16#0", true, "0"},
      {"2#0001_0000", true, "0001_0000"},
      {"2#1_1", true, "1_1"},
      {"2#1111_0000_1010_0101", true, "1111_0000_1010_0101"},
      {"16#F_FF", false, ""},
      {"16#12345", false, ""},
      {"2#10101", false, ""},
      {"2#1_1_1_1_1", false, ""},
      {"2#12", false, ""},
      {"2#", false, ""},
      {"2#1__1", false, ""},
      {"FFFF", false, ""},
      {"16#1234_5678", false, ""},
  };
  pruefeLiterale(PruefeWortLiteral, faelle);
}

TEST(StlLiterale, DoubleWordLiterals) {
  // Here hex may have two groups of up to four digits. Eight digits in a row are refused, because
  // the underscore is required, and binary may reach eight groups.
  const LiteralFall faelle[] = {
      {"16#0001_0000", true, "0001_0000"},
      {"16#FFFF_FFFF", true, "FFFF_FFFF"},
      {"16#12", true, "12"},
      {"2#1_0_1_0_1_0_1_0", true, "1_0_1_0_1_0_1_0"},
      {"16#12345678", false, ""},
      {"16#1_2_3", false, ""},
      {"16#1__2", false, ""},
      {"2#1_1_1_1_1_1_1_1_1", false, ""},
      {"2#11111", false, ""},
      {"12", false, ""},
  };
  pruefeLiterale(PruefeDoppelwortLiteral, faelle);
}

TEST(StlLiterale, DigitGroupsWeighByTheirType) {
  // The kind fixes the weight of a group: 4 bits for binary, 16 for hexadecimal and 8 for decimal.
  // So "1_1" is 16 + 1 in binary, "0001_0000" is 65536 in hexadecimal, and "(1,2)" is 256 + 2.
  EXPECT_EQ(WerteZifferngruppenAus("1111_0000", StlGruppenart::Binaer), 240u);
  EXPECT_EQ(WerteZifferngruppenAus("1_1", StlGruppenart::Binaer), 17u);
  EXPECT_EQ(WerteZifferngruppenAus("0001_0000", StlGruppenart::Binaer), 16u);
  EXPECT_EQ(WerteZifferngruppenAus("1A", StlGruppenart::Hexadezimal), 26u);
  EXPECT_EQ(WerteZifferngruppenAus("0001_0000", StlGruppenart::Hexadezimal), 65536u);
  EXPECT_EQ(WerteZifferngruppenAus("FFFF_FFFF", StlGruppenart::Hexadezimal), 4294967295u);
  EXPECT_EQ(WerteZifferngruppenAus("(1,2)", StlGruppenart::Dezimal), 258u);
  EXPECT_EQ(WerteZifferngruppenAus("(1,2,3,4)", StlGruppenart::Dezimal), 0x01020304u);
}

TEST(StlLiterale, CounterValuesBecomeBcd) {
  // A decimal digit takes four bits, so 123 becomes 0x123, which is 291 as a plain number.
  EXPECT_EQ(WandleInBCD(123), 0x123u);
  EXPECT_EQ(WandleInBCD(0), 0u);
  EXPECT_EQ(WandleInBCD(999), 0x999u);
  EXPECT_EQ(WandleInBCD(7), 0x7u);
}

TEST(StlLiterale, CharacterLiteralsLastCharacterLowest) {
  // Each further character shifts the earlier ones up by 8 bits: 0x41 for A, then 0x42 for B.
  EXPECT_EQ(WandleZeichenliteral("'AB'"), 0x4142u);
  EXPECT_EQ(WandleZeichenliteral("'A'"), 0x41u);
  EXPECT_EQ(WandleZeichenliteral("''"), 0u);
  EXPECT_EQ(WandleZeichenliteral("'ABCD'"), 0x41424344u);
  // A signed char would extend 0xC4 with ones and spoil the bits above it.
  EXPECT_EQ(WandleZeichenliteral("'A\xC4'"), 0x41C4u);  // second character as unsigned byte
}

TEST(StlLiterale, DecimalReadingFollowsTheLeadingDigits) {
  EXPECT_EQ(LiesDezimal("10"), 10);
  EXPECT_EQ(LiesDezimal("-5"), -5);
  EXPECT_EQ(LiesDezimal("+7"), 7);
  // Reading stops at the first character that is not a digit, and without a leading digit the
  // result is 0.
  EXPECT_EQ(LiesDezimal("1A"), 1);
  EXPECT_EQ(LiesDezimal("A1"), 0);
  EXPECT_EQ(LiesDezimal(""), 0);
  EXPECT_GT(LiesDezimal("99999999999999999999999"), int64_t{1} << 32);  // saturates, no overflow
  // A negative number comes out above 65535, so it fails an upper limit without a separate test
  // for the sign.
  EXPECT_GT(LiesVorzeichenlos("-1"), 65535);
}

TEST(StlLiterale, RealsBecomeSinglePrecisionPatterns) {
  // Compares bit patterns rather than floating-point values, so the result must match to the last
  // bit.
  EXPECT_EQ(LiesReal("1.5e+000"), std::bit_cast<uint32_t>(1.5f));
  EXPECT_EQ(LiesReal("2.000000e+001"), std::bit_cast<uint32_t>(20.0f));
  EXPECT_EQ(LiesReal("-2.5E-1"), std::bit_cast<uint32_t>(-0.25f));
  EXPECT_EQ(LiesReal("+3e+0"), std::bit_cast<uint32_t>(3.0f));
  EXPECT_EQ(LiesReal("0.0e+000"), 0u);
  // The plain pattern of negative zero would be 0x80000000.
  EXPECT_EQ(LiesReal("-0.0e+000"), 0u);  // negative zero loads 0
  EXPECT_EQ(LiesReal("1.0e-100"), 0u);   // underflows to zero
  EXPECT_EQ(LiesReal("0.1e+0"), std::bit_cast<uint32_t>(0.1f));
  // 1e100 would fit a double but not single precision, so there is no value.
  EXPECT_FALSE(LiesReal("1.0e+100").has_value());
  EXPECT_FALSE(LiesReal("1.0e+999").has_value());
  EXPECT_FALSE(LiesReal("e+5").has_value());
  // Characters left over after the number make the whole literal invalid.
  EXPECT_FALSE(LiesReal("1.5x").has_value());
}

}  // namespace
