/*
 * Converts numbers to and from text without regard to the user's locale. Integer parsing goes
 * through ScanInt, whose IntScan holds sign, magnitude and overflow separately, so that each
 * caller can saturate, wrap or refuse. Floating-point parsing goes through ScanDouble, which tries
 * the inline plain-decimal reader before strtod_l. The printf-style functions switch the thread's
 * locale while they run; FormatIntTo and FormatFixedTo write digits straight into the caller's
 * buffer, and the latter turns to printf only as a last resort.
 */
#include "platform/text/CNumbers.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace text {

namespace {

locale_t CLocale() {
  // Created on the first call and kept for the life of the process, so it is never freed.
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches this thread to the C locale for the lifetime of the object.
class CLocaleScope {
 public:
  // uselocale affects the calling thread alone and returns the locale it had, which the destructor
  // puts back; scopes may therefore nest.
  CLocaleScope() : m_old(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(m_old); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t m_old;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Above every permitted base, so the test against the base also ends the digit run at a
  // character that is no digit.
  return 99;
}

struct IntScan {
  bool any = false;  // at least one digit
  bool negative = false;
  bool overflow = false;  // magnitude above 2^64-1
  unsigned long long magnitude = 0;
  std::size_t end = 0;  // characters consumed (0 without digits)
};

// Without a digit, or with a base outside 0 and 2..36, any stays false and end stays 0, even if
// blanks or a sign were read.
IntScan ScanInt(std::string_view s, int base) {
  IntScan r;
  if (base != 0 && (base < 2 || base > 36)) return r;
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    r.negative = s[i] == '-';
    ++i;
  }
  // The prefix counts only with a hex digit behind it. Otherwise "0xg" reads as the number 0 with
  // one character consumed, and the x is left over.
  const bool hexPrefix = i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && i + 2 < s.size() &&
                         DigitValue(s[i + 2]) < 16;
  if (base == 0) {
    if (hexPrefix) {
      base = 16;
      i += 2;
    } else if (i < s.size() && s[i] == '0') {
      // The zero is not skipped here: it is read as a digit below, so that a lone "0" is a number.
      base = 8;
    } else {
      base = 10;
    }
  } else if (base == 16 && hexPrefix) {
    i += 2;
  }
  const unsigned long long limit = ULLONG_MAX / static_cast<unsigned>(base);
  while (i < s.size()) {
    const int d = DigitValue(s[i]);
    if (d >= base) break;
    r.any = true;
    // Checked before multiplying, as the product would wrap silently. In base 10 the limit is
    // 1844674407370955161; at that magnitude a further digit 5 still fits and a 6 overflows.
    // Digits after an overflow are still consumed, so end covers the whole run, but the magnitude
    // means nothing then and callers must look at overflow first.
    if (r.magnitude > limit || r.magnitude * static_cast<unsigned>(base) > ULLONG_MAX - static_cast<unsigned>(d))
      r.overflow = true;
    else
      r.magnitude = r.magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    ++i;
  }
  if (r.any) r.end = i;
  return r;
}

std::int32_t Saturate32(const IntScan& r) {
  if (!r.any) return 0;
  if (r.negative) {
    // A magnitude of exactly 2147483648 passes and is negated as a long long, which gives
    // INT32_MIN without overflow.
    if (r.overflow || r.magnitude > 2147483648ULL) return INT32_MIN;
    return static_cast<std::int32_t>(-static_cast<long long>(r.magnitude));
  }
  if (r.overflow || r.magnitude > 2147483647ULL) return INT32_MAX;
  return static_cast<std::int32_t>(r.magnitude);
}

bool OnlySpaceFrom(std::string_view s, std::size_t i) {
  for (; i < s.size(); ++i)
    if (!IsSpace(s[i])) return false;
  return true;
}

// Indexed by twice the value: the two characters for 42 start at 84. Values below 10 carry their
// leading zero.
constexpr char Ziffernpaare[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t Zehner64[17] = {1,
                                        10,
                                        100,
                                        1000,
                                        10000,
                                        100000,
                                        1000000,
                                        10000000,
                                        100000000,
                                        1000000000,
                                        10000000000,
                                        100000000000,
                                        1000000000000,
                                        10000000000000,
                                        100000000000000,
                                        1000000000000000,
                                        10000000000000000};

// strtod needs a terminated copy; short texts stay on the stack.
double ScanDouble(std::string_view s, std::size_t* consumed, bool* range) {
  double schnell = 0.0;
  std::size_t gelesen = 0;
  if (ScanPlainDecimal(s, schnell, gelesen)) {
    if (range) *range = false;
    if (consumed) *consumed = gelesen;
    return schnell;
  }
  char small[64];
  std::vector<char> big;
  char* p = small;
  // A text of 64 characters would leave no room for the terminating zero, so 63 is the longest
  // that uses the stack.
  if (s.size() >= sizeof small) {
    big.assign(s.begin(), s.end());
    big.push_back('\0');
    p = big.data();
  } else {
    s.copy(small, s.size());
    small[s.size()] = '\0';
  }
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
  // be taken for this number's.
  errno = 0;
  const double v = strtod_l(p, &end, CLocale());
  if (range) *range = errno == ERANGE;
  if (consumed) *consumed = static_cast<std::size_t>(end - p);
  return v;
}

}  // namespace

std::string VFormatC(const char* format, va_list args) {
  CLocaleScope scope;
  va_list copy;
  // The first vsnprintf uses up its argument list; the copy keeps args usable for the second pass
  // when the text does not fit.
  va_copy(copy, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  // n leaves out the terminating zero, which vsnprintf also writes, so the string is one byte
  // longer until the resize.
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = VFormatC(format, args);
  va_end(args);
  return s;
}

int FormatCInto(char* buffer, std::size_t size, const char* format, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  if (n < 0 && size > 0) buffer[0] = '\0';
  return n;
}

char* FormatIntTo(char* out, long long value) { return std::to_chars(out, out + IntRoom, value).ptr; }

namespace {

// The scaled integer with its point before the last `decimals` digits,
// written from the last digit, two at a time. A constant divisor (the files'
// two decimals) is a multiplication, a variable one a division.
template <class Teiler>
char* SchreibeFestkomma(char* out, std::uint64_t ganz, bool negativ, int decimals, Teiler teiler) {
  // For 1250 with two decimals vorne is 12 and hinten 50. The end is fixed first, at two digits, a
  // point and two decimals, and the characters "12.50" are then filled in backwards.
  std::uint64_t vorne = ganz / teiler;
  std::uint64_t hinten = ganz % teiler;
  // Starting at one digit keeps the zero before the point: 5 with two decimals becomes "0.05".
  int stellen = 1;
  while (stellen < 16 && vorne >= Zehner64[stellen]) ++stellen;
  char* p = out;
  if (negativ) *p++ = '-';
  char* const ende = p + stellen + (decimals > 0 ? decimals + 1 : 0);
  char* q = ende;
  int d = decimals;
  for (; d >= 2; d -= 2) {
    q -= 2;
    std::memcpy(q, Ziffernpaare + 2 * (hinten % 100), 2);
    hinten /= 100;
  }
  if (d == 1) *--q = static_cast<char>('0' + hinten);
  if (decimals > 0) *--q = '.';
  for (; vorne >= 100; vorne /= 100) {
    q -= 2;
    std::memcpy(q, Ziffernpaare + 2 * (vorne % 100), 2);
  }
  if (vorne >= 10) {
    q -= 2;
    std::memcpy(q, Ziffernpaare + 2 * vorne, 2);
  } else {
    *--q = static_cast<char>('0' + vorne);
  }
  return ende;
}

}  // namespace

char* FormatFixedTo(char* out, double value, int decimals) {
  // A float (what the files hold) times a power of ten up to 10^12 needs at
  // most 24 + 28 bits, so the product is exact; rounding that integer to
  // nearest, ties to even, gives printf's digits without its machinery.
  if (decimals >= 0 && decimals <= 12 && static_cast<double>(static_cast<float>(value)) == value) {
    const double skaliert = std::fabs(value) * detail::Zehnerpotenz[decimals];
    // Below 2^52 adding and taking away 2^52 rounds to an integer, ties to even.
    constexpr double zwei52 = 4503599627370496.0;
    if (skaliert < zwei52) {
      // 0.125 with two decimals scales to 12.5, and adding 2^52 rounds that to 12, giving "0.12".
      // This relies on the default rounding mode and on the compiler not simplifying the sum away.
      const auto ganz = static_cast<std::uint64_t>(static_cast<std::int64_t>((skaliert + zwei52) - zwei52));
      // Taken from the sign bit, not from a comparison with zero, so negative zero and small
      // negatives rounded to zero keep their minus, as in printf.
      const bool negativ = std::signbit(value);
      if (decimals == 2) return SchreibeFestkomma(out, ganz, negativ, 2, std::integral_constant<std::uint64_t, 100>());
      return SchreibeFestkomma(out, ganz, negativ, decimals, Zehner64[decimals]);
    }
  }
  // 309 integer digits, the sign, the point and 60 decimals fit.
  const auto r = std::to_chars(out, out + FixedRoom, value, std::chars_format::fixed, decimals);
  if (r.ec == std::errc()) return r.ptr;
  const int n = FormatCInto(out, FixedRoom, "%.*f", decimals, value);
  // FormatCInto returns the length it wanted, which may exceed the buffer; the cap keeps the
  // returned end on the terminating zero.
  return out + (n < 0 ? 0 : std::min(n, FixedRoom - 1));
}

void AppendInt(std::string& out, long long value) {
  char b[IntRoom];
  out.append(b, FormatIntTo(b, value));
}

void AppendFixed(std::string& out, double value, int decimals) {
  // Beyond 60 decimals FixedRoom may not suffice, so FormatC sizes its own string. printf treats a
  // negative precision as if none were given.
  if (decimals < 0 || decimals > 60) {
    out += FormatC("%.*f", decimals, value);
    return;
  }
  char b[FixedRoom];
  out.append(b, FormatFixedTo(b, value, decimals));
}

std::string FormatInt(long long value) {
  std::string s;
  AppendInt(s, value);
  return s;
}

std::string FormatFixed(double value, int decimals) {
  std::string s;
  AppendFixed(s, value, decimals);
  return s;
}
std::string FormatG(double value) { return FormatC("%g", value); }

std::int32_t AtoiC(std::string_view s) { return Saturate32(ScanInt(s, 10)); }

std::int32_t StrtolC(std::string_view s, int base, std::size_t* consumed) {
  const IntScan r = ScanInt(s, base);
  if (consumed) *consumed = r.end;
  return Saturate32(r);
}

std::uint32_t StrtoulC(std::string_view s, int base, std::size_t* consumed) {
  const IntScan r = ScanInt(s, base);
  if (consumed) *consumed = r.end;
  if (!r.any) return 0;
  if (r.overflow || r.magnitude > 0xFFFFFFFFULL) return 0xFFFFFFFFU;
  const auto v = static_cast<std::uint32_t>(r.magnitude);
  // "-1" gives 0xFFFFFFFF. The overflow test comes first, so a magnitude beyond 32 bits gives the
  // same value whatever its sign.
  return r.negative ? static_cast<std::uint32_t>(0U - v) : v;
}

double StrtodC(std::string_view s, std::size_t* consumed) { return ScanDouble(s, consumed, nullptr); }

double AtofC(std::string_view s) { return ScanDouble(s, nullptr, nullptr); }

bool ParseInt64(std::string_view s, long long& out, int base) {
  const IntScan r = ScanInt(s, base);
  if (!r.any || r.overflow || !OnlySpaceFrom(s, r.end)) return false;
  if (r.negative) {
    if (r.magnitude > 9223372036854775808ULL) return false;
    // The magnitude of LLONG_MIN does not fit a positive long long, so it cannot be converted and
    // then negated like the rest.
    out = r.magnitude == 9223372036854775808ULL ? LLONG_MIN : -static_cast<long long>(r.magnitude);
  } else {
    if (r.magnitude > static_cast<unsigned long long>(LLONG_MAX)) return false;
    out = static_cast<long long>(r.magnitude);
  }
  return true;
}

bool ParseInt(std::string_view s, int& out, int base) {
  long long v = 0;
  if (!ParseInt64(s, v, base) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseDouble(std::string_view s, double& out) {
  std::size_t used = 0;
  bool range = false;
  const double v = ScanDouble(s, &used, &range);
  // strtod also accepts "inf" and "nan", which isfinite refuses; OnlySpaceFrom refuses a trailing
  // unit as in "1.5 kg".
  if (used == 0 || !OnlySpaceFrom(s, used) || !std::isfinite(v)) return false;
  if (range && std::fabs(v) > 1.0) return false;  // overflow; underflow is fine
  out = v;
  return true;
}

bool ParseFloat(std::string_view s, float& out) {
  double v = 0;
  // The range is checked before the cast, because converting a double beyond the float range is
  // undefined.
  if (!ParseDouble(s, v) || std::fabs(v) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace text
