/*
 * Checks number formatting and parsing in two ways: against fixed expected results, and against
 * the C library at run time, with snprintf as the measure for fixed-decimal output and strtod for
 * parsed doubles. Tables drive the parameterised suites; a row holds the text, the expected result
 * and, for the strto-like calls, how many characters were read. Generated inputs come from integer
 * sequences with fixed seeds, so a failing value turns up again on the next run. One test switches
 * the process-wide locale to decimal commas and sets "C" again at its end, because the comparisons
 * with the C library expect a decimal point.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/text/CNumbers.h"

using namespace text;

namespace {

TEST(FormatC, CommonFormats) {
  EXPECT_EQ(FormatC("%d", -42), "-42");
  EXPECT_EQ(FormatC("%.2f", 1.5), "1.50");
  EXPECT_EQ(FormatC("%f", 0.25), "0.250000");
  // %g keeps six significant digits, so 1234567 is rounded to 1.23457 and the exponent form takes
  // over; 0.5 below stays plain and gets no trailing zeros.
  EXPECT_EQ(FormatC("%g", 1234567.0), "1.23457e+06");
  EXPECT_EQ(FormatC("%g", 0.5), "0.5");
  EXPECT_EQ(FormatC("S%d", 3), "S3");
  EXPECT_EQ(FormatC("DE%03d", 7), "DE007");
  EXPECT_EQ(FormatInt(-12345678901LL), "-12345678901");
  EXPECT_EQ(FormatFixed(2.345, 1), "2.3");
  EXPECT_EQ(FormatG(100.0), "100");
}

// The result is 1002 characters long. The "|5" at the very end shows that nothing was cut off on
// the way, as it would be with a smaller fixed buffer.
TEST(FormatC, LongOutputIsComplete) {
  const std::string big(1000, 'x');
  EXPECT_EQ(FormatC("%s|%d", big.c_str(), 5), big + "|5");
}

TEST(FormatC, IntoFixedFieldTruncatesAndTerminates) {
  char field[6];
  // Filling the field with 'z' makes a missing terminator visible: without the null byte the
  // string comparison below could not match.
  std::memset(field, 'z', sizeof field);
  // The return value is the length of the full text, as with snprintf, not what fitted: "1234.500"
  // has 8 characters, while the 6-byte field holds "1234." and the null byte.
  EXPECT_EQ(FormatCInto(field, sizeof field, "%.3f", 1234.5), 8);
  EXPECT_STREQ(field, "1234.");
}

// The appending forms must give printf's digits exactly: halfway cases, the
// extremes, negative zero, the non-finite values and a sweep of the floats a
// record line widens to double.
TEST(AppendNumbers, SameDigitsAsPrintf) {
  // The reference result. 512 bytes are enough for the longest value below: -1e300 with six
  // decimals needs a sign, 301 digits, the point and 6 decimals, 309 characters in all.
  auto printfFixed = [](double v, int d) {
    char b[512];
    std::snprintf(b, sizeof b, "%.*f", d, v);
    return std::string(b);
  };
  // Decimal halves are mostly not halves in binary. -1.005 is stored slightly nearer to zero and
  // prints as -1.00 with two decimals, whereas 0.125 is stored exactly, is a real tie and goes to
  // the even digit, 0.12.
  const double cases[] = {0.0,           -0.0,
                          0.005,         0.015,
                          0.125,         0.375,
                          2.345,         -2.345,
                          1.5,           -1.005,
                          1e-300,        1e21,
                          1e300,         -1e300,
                          123456789.125, 4095.995,
                          0.0049999999,  HUGE_VAL,
                          -HUGE_VAL,     std::nan(""),
                          -std::nan(""), static_cast<double>(3.4028235e38f)};
  for (double v : cases)
    for (int d : {0, 1, 2, 6}) {
      // The string starts non-empty, so a form that overwrites instead of appending fails.
      std::string s = "x";
      AppendFixed(s, v, d);
      EXPECT_EQ(s, "x" + printfFixed(v, d)) << v << " " << d;
    }
  std::uint32_t bits = 0x12345678u;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    // The 32 bits are read as a signed number and divided by a power of two from 2^0 to 2^30,
    // which gives both signs and sizes from about 2^31 down to small fractions. The remainder by
    // 31 keeps the shift inside the 32-bit range.
    const float f = static_cast<float>(static_cast<std::int32_t>(bits)) / static_cast<float>(1u << (bits % 31));
    std::string s;
    AppendFixed(s, static_cast<double>(f), 2);
    // ASSERT ends the test at the first mismatch; EXPECT could report thousands of them from this
    // loop.
    ASSERT_EQ(s, printfFixed(static_cast<double>(f), 2)) << f;
  }
  // Floats at every precision the exact integer path takes, and just past it.
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    float f = 0.0f;
    const std::uint32_t roh = bits * 2654435761u;
    // Here the bits are the float itself rather than a number to convert, so tiny, huge and
    // subnormal values occur too. memcpy reinterprets them without breaking the aliasing rules.
    std::memcpy(&f, &roh, sizeof f);
    // A bit pattern with all exponent bits set is an infinity or a NaN; those are covered by the
    // fixed cases above.
    if (!std::isfinite(f)) continue;
    const int d = static_cast<int>(bits % 14);
    std::string s;
    AppendFixed(s, static_cast<double>(f), d);
    ASSERT_EQ(s, printfFixed(static_cast<double>(f), d)) << f << " " << d;
  }
  // Ties of the scaled value round to even, as printf does; 2^52 / 100 is
  // where the integer path ends.
  for (const double v : {0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 0.625, -0.375, 45035996273704.96, 45035996273705.0,
                         4503599627370496.0, 16777216.0, 16777217.0, 1e-45, -1e-45})
    for (int d : {0, 1, 2, 3}) {
      std::string s;
      AppendFixed(s, v, d);
      EXPECT_EQ(s, printfFixed(v, d)) << v << " " << d;
    }
  // LLONG_MIN has no positive counterpart in long long, so code that negates first and then takes
  // digits would overflow on it.
  for (long long v : {0LL, -1LL, 7LL, LLONG_MAX, LLONG_MIN, static_cast<long long>(INT_MIN)}) {
    std::string s = "#";
    AppendInt(s, v);
    EXPECT_EQ(s, "#" + FormatC("%lld", v));
  }
  EXPECT_EQ(FormatFixed(1.5, -1), "1.500000");  // a negative precision means the default, as in printf
}

// Switches to a comma-decimal locale; builds one with localedef into a
// temporary folder when none is installed. Null when that is impossible.
const char* UseCommaLocale() {
  // setlocale returns null and leaves the locale as it was when a name is not installed, so the
  // names can simply be tried in turn.
  for (const char* n : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (const char* set = std::setlocale(LC_ALL, n)) return set;
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char dir[] = "/tmp/korvanta-locale-XXXXXX";
  if (mkdtemp(dir) == nullptr) return nullptr;
  const std::string cmd = std::string("localedef -i de_DE -f UTF-8 ") + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return nullptr;
  // LOCPATH tells the C library where to look for compiled locales, so it must be set before the
  // setlocale call that is to find the new one.
  setenv("LOCPATH", dir, 1);
  const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
  std::filesystem::remove_all(dir);  // the loaded locale stays mapped
  return set;
}

// A comma-decimal locale must not leak into the formats or the parsers.
TEST(FormatC, IgnoresTheUserLocale) {
  if (UseCommaLocale() == nullptr) GTEST_SKIP() << "no comma-decimal locale available";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale is really in force
  EXPECT_EQ(FormatC("%.2f", 1.5), "1.50");
  EXPECT_EQ(FormatFixed(-1.5, 2), "-1.50");
  std::string zeile;
  // Both numbers go into one string without a separator; the minus sign in the expected text
  // belongs to the second one.
  AppendFixed(zeile, 2.25, 2);
  AppendInt(zeile, -1234567);
  EXPECT_EQ(zeile, "2.25-1234567");
  EXPECT_EQ(FormatG(0.25), "0.25");
  char field[8];
  FormatCInto(field, sizeof field, "%.1f", 2.5);
  EXPECT_STREQ(field, "2.5");
  EXPECT_DOUBLE_EQ(AtofC("2.75"), 2.75);
  // The comma ends the number even though the active locale would accept it: 2 is read and ",75"
  // is left.
  EXPECT_DOUBLE_EQ(AtofC("2,75"), 2.0);
  double d = 0;
  EXPECT_TRUE(ParseDouble("3.5", d));
  EXPECT_EQ(d, 3.5);
  // The locale belongs to the whole process. Left in force, it would make snprintf and strtod in
  // other tests use commas. The checks above are EXPECTs, which carry on after a failure, so this
  // line is still reached.
  std::setlocale(LC_ALL, "C");
}

struct AtoiCase {
  const char* text;
  std::int32_t expected;
};

class Atoi : public ::testing::TestWithParam<AtoiCase> {};

// Reading stops at the first character that does not fit, nothing readable gives 0, and a value
// beyond 32 bits is clamped to the nearer limit.
TEST_P(Atoi, WindowsSemantics) { EXPECT_EQ(AtoiC(GetParam().text), GetParam().expected); }

// "0x1F" gives 0 because the decimal reading stops at the x, and "- 3" gives 0 because a digit
// must follow the sign directly. 2147483648 is one above the maximum and is clamped, while
// -2147483648 is still in range.
INSTANTIATE_TEST_SUITE_P(Table, Atoi,
                         ::testing::Values(AtoiCase{"42", 42}, AtoiCase{"  17", 17}, AtoiCase{"\t-5xyz", -5},
                                           AtoiCase{"+8", 8}, AtoiCase{"12abc", 12}, AtoiCase{"abc", 0},
                                           AtoiCase{"", 0}, AtoiCase{"-", 0}, AtoiCase{"- 3", 0}, AtoiCase{"3.9", 3},
                                           AtoiCase{"0x1F", 0}, AtoiCase{"007", 7}, AtoiCase{"2147483647", INT32_MAX},
                                           AtoiCase{"2147483648", INT32_MAX}, AtoiCase{"-2147483648", INT32_MIN},
                                           AtoiCase{"-99999999999999999999", INT32_MIN},
                                           AtoiCase{"99999999999999999999999", INT32_MAX}));

// consumed counts from the start of the text, including leading blanks, sign and prefix, and is 0
// when no number was found.
struct StrtolCase {
  const char* text;
  int base;
  std::int32_t expected;
  std::size_t consumed;
};

class Strtol : public ::testing::TestWithParam<StrtolCase> {};

TEST_P(Strtol, ValueAndEnd) {
  // 99 matches no expected count, so a call that fails to write the count is noticed even where 0
  // is expected.
  std::size_t used = 99;
  EXPECT_EQ(StrtolC(GetParam().text, GetParam().base, &used), GetParam().expected);
  EXPECT_EQ(used, GetParam().consumed);
}

// Base 0 takes the base from the prefix: "0x1F" is hexadecimal, "017" octal (15) and "17" decimal.
// "zz" in base 36 is 35 * 36 + 35 = 1295. Base 1 is invalid and reads nothing. A clamped value
// still consumes its digits, 10 characters for "0xFFFFFFFF".
INSTANTIATE_TEST_SUITE_P(Table, Strtol,
                         ::testing::Values(StrtolCase{"0x1F", 16, 31, 4}, StrtolCase{"1f", 16, 31, 2},
                                           StrtolCase{"0x1F", 0, 31, 4}, StrtolCase{"017", 0, 15, 3},
                                           StrtolCase{"17", 0, 17, 2}, StrtolCase{"  -101", 2, -5, 6},
                                           StrtolCase{"0xg", 16, 0, 1},  // "0" read, the x is not a prefix
                                           StrtolCase{"zz", 36, 1295, 2}, StrtolCase{"", 10, 0, 0},
                                           StrtolCase{"12", 1, 0, 0}, StrtolCase{"0xFFFFFFFF", 16, INT32_MAX, 10}));

TEST(Strtoul, WindowsSemantics) {
  EXPECT_EQ(StrtoulC("0xFFFFFFFF", 16), 0xFFFFFFFFU);
  EXPECT_EQ(StrtoulC("4294967296"), 0xFFFFFFFFU);
  // A minus sign is accepted and the value is negated modulo 2^32, so -1 becomes 0xFFFFFFFF;
  // 4294967296 above reaches the same number by clamping.
  EXPECT_EQ(StrtoulC("-1"), 0xFFFFFFFFU);
  EXPECT_EQ(StrtoulC("  255 rest"), 255U);
  EXPECT_EQ(StrtoulC("x"), 0U);
}

struct AtofCase {
  const char* text;
  double expected;
  std::size_t consumed;
};

class Atof : public ::testing::TestWithParam<AtofCase> {};

TEST_P(Atof, WindowsSemantics) {
  EXPECT_DOUBLE_EQ(AtofC(GetParam().text), GetParam().expected);
  std::size_t used = 99;
  EXPECT_DOUBLE_EQ(StrtodC(GetParam().text, &used), GetParam().expected);
  EXPECT_EQ(used, GetParam().consumed);
}

// In "  -2.25e2mm" the two blanks and the seven characters of "-2.25e2" make 9. "1,5" ends before
// the comma.
INSTANTIATE_TEST_SUITE_P(Table, Atof,
                         ::testing::Values(AtofCase{"1.5", 1.5, 3}, AtofCase{"  -2.25e2mm", -225.0, 9},
                                           AtofCase{"1,5", 1.0, 1}, AtofCase{".5", 0.5, 2}, AtofCase{"abc", 0.0, 0},
                                           AtofCase{"", 0.0, 0}, AtofCase{"+3", 3.0, 2},
                                           AtofCase{"20000.0#", 20000.0, 7}));

// Whatever path reads a number, it must give strtod's bits and end.
TEST(Atof, SameBitsAndEndAsStrtod) {
  auto pruefe = [](const std::string& t) {
    char* ende = nullptr;
    const double erwartet = std::strtod(t.c_str(), &ende);
    std::size_t used = 99;
    const double v = StrtodC(t, &used);
    // Comparing bytes tells -0.0 from 0.0 and lets a NaN match itself; == would do neither. A
    // failed ASSERT leaves just this lambda, so the loops go on with the next text.
    ASSERT_EQ(std::memcmp(&v, &erwartet, sizeof v), 0) << t;
    ASSERT_EQ(used, static_cast<std::size_t>(ende - t.c_str())) << t;
  };
  // Several texts break off inside a number: "1.5e" has no exponent digits and ends after "1.5",
  // "00x1" is no hexadecimal prefix and ends after "00", and "." holds no number at all.
  for (const char* t : {"0",
                        "-0",
                        "-0.00",
                        "+0.0",
                        "5.",
                        ".",
                        "-.",
                        "-.5",
                        "0x1A",
                        "0X1p3",
                        "00x1",
                        "0.x",
                        "1e5",
                        "1.5E-3",
                        "1.5e",
                        "2.5f",
                        "inf",
                        "-nan",
                        "999999999999999",
                        "9999999999999999",
                        "0.000000000000001",
                        "123456789012345.6",
                        "0.1",
                        "0.3",
                        "4503599627370497",
                        " \t\n-12.75#",
                        "1.5.5",
                        "--1",
                        "+-1"})
    pruefe(t);
  std::uint32_t bits = 0x9E3779B9u;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    std::string t = (bits & 1) ? "-" : "";
    // Zero to eleven digits on either side of the point. Without a point the two groups join into
    // up to 22 digits, more than a double can hold exactly.
    const int vorne = static_cast<int>(bits >> 8) % 12;
    const int hinten = static_cast<int>(bits >> 16) % 12;
    // The digits come from their own sequence, so their number does not affect the next round.
    // They use the bits from 16 upwards, as the low bits of such a sequence repeat after a short
    // period.
    std::uint32_t z = bits;
    for (int k = 0; k < vorne; ++k) {
      z = z * 1103515245u + 12345u;
      t += static_cast<char>('0' + (z >> 16) % 10);
    }
    if (bits & 2) t += '.';
    for (int k = 0; k < hinten; ++k) {
      z = z * 1103515245u + 12345u;
      t += static_cast<char>('0' + (z >> 16) % 10);
    }
    if (bits & 4) t += '#';
    pruefe(t);
  }
}

TEST(Atof, LongTextIsRead) {
  const std::string s = std::string(100, ' ') + "12.5" + std::string(100, 'x');
  EXPECT_DOUBLE_EQ(AtofC(s), 12.5);
}

TEST(Atof, StopsAtTheViewsEnd) {
  // The view covers "123" while more digits follow in memory; a parser that looks for a null byte
  // instead of the view's length would read 123456.
  const std::string_view v("123456", 3);
  EXPECT_DOUBLE_EQ(AtofC(v), 123.0);
  EXPECT_EQ(AtoiC(v), 123);
}

struct StrictIntCase {
  const char* text;
  int base;
  bool ok;
  int value;
};

class StrictInt : public ::testing::TestWithParam<StrictIntCase> {};

TEST_P(StrictInt, ReportsFailure) {
  // -777 stands for untouched: on failure the caller's variable must keep its old value.
  int v = -777;
  EXPECT_EQ(ParseInt(GetParam().text, v, GetParam().base), GetParam().ok);
  EXPECT_EQ(v, GetParam().ok ? GetParam().value : -777);
}

// Blanks around the number are allowed, anything else beside it is refused. Too large a value is
// an error here, where AtoiC clamps.
INSTANTIATE_TEST_SUITE_P(Table, StrictInt,
                         ::testing::Values(StrictIntCase{"42", 10, true, 42}, StrictIntCase{" -42 ", 10, true, -42},
                                           StrictIntCase{"42x", 10, false, 0}, StrictIntCase{"", 10, false, 0},
                                           StrictIntCase{"  ", 10, false, 0}, StrictIntCase{"4 2", 10, false, 0},
                                           StrictIntCase{"2147483647", 10, true, INT_MAX},
                                           StrictIntCase{"2147483648", 10, false, 0},
                                           StrictIntCase{"-2147483648", 10, true, INT_MIN},
                                           StrictIntCase{"0x10", 16, true, 16}, StrictIntCase{"ff", 16, true, 255},
                                           StrictIntCase{"1.0", 10, false, 0}, StrictIntCase{"+", 10, false, 0}));

TEST(StrictInt64, Range) {
  long long v = 0;
  EXPECT_TRUE(ParseInt64("-9223372036854775808", v));
  EXPECT_EQ(v, LLONG_MIN);
  EXPECT_FALSE(ParseInt64("9223372036854775808", v));
  EXPECT_FALSE(ParseInt64("99999999999999999999999", v));
}

struct StrictDoubleCase {
  const char* text;
  bool ok;
  double value;
};

class StrictDouble : public ::testing::TestWithParam<StrictDoubleCase> {};

TEST_P(StrictDouble, ReportsFailure) {
  double v = -777;
  EXPECT_EQ(ParseDouble(GetParam().text, v), GetParam().ok);
  EXPECT_DOUBLE_EQ(v, GetParam().ok ? GetParam().value : -777);
}

// Overflow and underflow differ: "1e999" is refused, while "1e-400" is accepted as 0. The words
// nan and inf are refused as well.
INSTANTIATE_TEST_SUITE_P(Table, StrictDouble,
                         ::testing::Values(StrictDoubleCase{"1.5", true, 1.5}, StrictDoubleCase{" -1e3 ", true, -1000},
                                           StrictDoubleCase{"1,5", false, 0}, StrictDoubleCase{"", false, 0},
                                           StrictDoubleCase{"1.5mm", false, 0}, StrictDoubleCase{"nan", false, 0},
                                           StrictDoubleCase{"inf", false, 0}, StrictDoubleCase{"1e999", false, 0},
                                           StrictDoubleCase{"1e-400", true, 0.0}));

TEST(StrictFloat, Range) {
  float f = 0;
  EXPECT_TRUE(ParseFloat("20000.0", f));
  EXPECT_EQ(f, 20000.0f);
  // 1e39 fits a double but lies above the largest float, about 3.4e38; the failed call leaves the
  // 20000 from before in f.
  EXPECT_FALSE(ParseFloat("1e39", f));
  EXPECT_EQ(f, 20000.0f);
}

}  // namespace
