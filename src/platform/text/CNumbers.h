#pragma once
// Numbers in the C locale, whatever locale the user runs: the file formats
// and the German texts of the program write "1.50", never "1,50".
//
// Formatting takes printf formats ("%d", "%.2f", "%g" ...). The lenient
// parsers behave as the Windows C library's atoi/atof/strtol: leading white
// space and a sign are accepted, reading stops at the first character that
// does not fit, no number gives 0, and integers saturate at the 32-bit range
// (a Windows long is 32 bits). The Parse* helpers are strict: the whole text
// (blanks around it allowed) must be one number in range, else they return
// false and leave the output alone.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatC(const char* format, va_list args);

// snprintf into a fixed field in the C locale: never writes more than size
// bytes, always terminates (size > 0); returns the full length it wanted.
int FormatCInto(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Appends "%lld" / "%.*f" (decimals 0..60) to out: std::to_chars, exact and
// the same digits as printf, without a locale switch or a string per number.
void AppendInt(std::string& out, long long value);
void AppendFixed(std::string& out, double value, int decimals);

// The same into a buffer of at least IntRoom / FixedRoom bytes (decimals
// 0..60); the end of what was written is returned. No terminating zero.
inline constexpr int IntRoom = 24;
inline constexpr int FixedRoom = 400;
char* FormatIntTo(char* out, long long value);
char* FormatFixedTo(char* out, double value, int decimals);

// Short forms of the common formats.
std::string FormatInt(long long value);               // "%lld"
std::string FormatFixed(double value, int decimals);  // "%.*f"
std::string FormatG(double value);                    // "%g"

// Lenient, Windows semantics.
std::int32_t AtoiC(std::string_view s);
double AtofC(std::string_view s);
// base 0 (prefix decides: 0x hex, 0 octal) or 2..36; consumed gets the count
// of characters read, 0 when there was no number.
std::int32_t StrtolC(std::string_view s, int base = 10, std::size_t* consumed = nullptr);
// As strtoul: a leading '-' negates modulo 2^32, overflow gives 0xFFFFFFFF.
std::uint32_t StrtoulC(std::string_view s, int base = 10, std::size_t* consumed = nullptr);
double StrtodC(std::string_view s, std::size_t* consumed = nullptr);

// The plain decimal ("-12.50", leading blanks and a sign allowed, at most 15
// digits, no exponent, not hex) at the start of s, with the characters it
// took; false for anything else. Where it is true, value is what AtofC gives.
// Inline, with the one below: a station file holds a million of them.
inline bool ScanPlainDecimal(std::string_view s, double& value, std::size_t& consumed);
// The same for a plain whole number of at most 18 digits; where it is true,
// value is what StrtolC would give before its cut to 32 bits.
inline bool ScanPlainInt(std::string_view s, long long& value, std::size_t& consumed);

// Strict.
bool ParseInt(std::string_view s, int& out, int base = 10);
bool ParseInt64(std::string_view s, long long& out, int base = 10);
bool ParseDouble(std::string_view s, double& out);  // finite values only
bool ParseFloat(std::string_view s, float& out);    // finite and within float range

namespace detail {

// Powers of ten that a double holds exactly.
inline constexpr double Zehnerpotenz[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Leading blanks (as isspace in the C locale) and a sign; true for a minus.
inline bool LiesVorzeichen(const char*& p, const char* e) {
  while (p < e && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  const bool negativ = p < e && *p == '-';
  if (p < e && (*p == '-' || *p == '+')) ++p;
  return negativ;
}

// The digit run at p (before e) appended to mantisse; the number of digits.
// More than 19 digits wrap around, which the callers refuse anyway.
inline std::ptrdiff_t LiesZiffern(const char*& p, const char* e, std::uint64_t& mantisse) {
  const char* const start = p;
  while (p < e && static_cast<unsigned char>(*p - '0') < 10)
    mantisse = mantisse * 10 + static_cast<unsigned>(*p++ - '0');
  return p - start;
}

}  // namespace detail

inline bool ScanPlainInt(std::string_view s, long long& value, std::size_t& consumed) {
  const char* p = s.data();
  const char* const e = p + s.size();
  const bool negativ = detail::LiesVorzeichen(p, e);
  std::uint64_t mantisse = 0;
  const std::ptrdiff_t ziffern = detail::LiesZiffern(p, e, mantisse);
  if (ziffern == 0 || ziffern > 18) return false;
  value = negativ ? -static_cast<long long>(mantisse) : static_cast<long long>(mantisse);
  consumed = static_cast<std::size_t>(p - s.data());
  return true;
}

// Up to 15 digits make an exact integer, and one division by an exact power
// of ten gives the correctly rounded double strtod gives. Exponents, hex,
// inf, nan and long digit runs are strtod's.
inline bool ScanPlainDecimal(std::string_view s, double& value, std::size_t& consumed) {
  const char* p = s.data();
  const char* const e = p + s.size();
  const bool negativ = detail::LiesVorzeichen(p, e);
  std::uint64_t mantisse = 0;
  const std::ptrdiff_t ganz = detail::LiesZiffern(p, e, mantisse);
  std::ptrdiff_t nachkomma = 0;
  if (p < e && *p == '.') {
    ++p;
    nachkomma = detail::LiesZiffern(p, e, mantisse);
  }
  const std::ptrdiff_t ziffern = ganz + nachkomma;
  if (ziffern == 0 || ziffern > 15) return false;
  if (p < e) {
    const char c = *p;
    // "0x" starts a hex number, "e" an exponent.
    if (c == 'e' || c == 'E' || ((c == 'x' || c == 'X') && ganz == 1 && nachkomma == 0 && p[-1] == '0')) return false;
  }
  // Below 10^15 the integer converts as a signed one, which is quicker.
  const auto m = static_cast<double>(static_cast<std::int64_t>(mantisse));
  const double q = nachkomma == 0 ? m : m / detail::Zehnerpotenz[nachkomma];
  value = negativ ? -q : q;
  consumed = static_cast<std::size_t>(p - s.data());
  return true;
}

}  // namespace text
