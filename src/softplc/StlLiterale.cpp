/*
 * Checks the spelling of STL literals and turns their digits into numbers, without keeping any
 * state between calls. The checks that take the text by reference work on a copy without line ends
 * and replace the caller's text with a bare or normalized form once everything has passed, so a
 * refused text stays as it was. Time texts normalized this way can go to BerechneZeitwert, digit
 * groups and byte tuples to WerteZifferngruppenAus. The number readers saturate instead of
 * overflowing, so range checks on their results still hold for very long inputs.
 */
#include "softplc/StlLiterale.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "softplc/StlCode.h"

namespace {
constexpr int64_t Saettigung = int64_t{1} << 40;  // far beyond any 32-bit value
constexpr char MillisekundenMarke = '\x01';       // stands for "MS" while checking

bool istZiffer(char c) { return c >= '0' && c <= '9'; }
// Upper case only: "16#ff" is refused by the checks below.
bool istHexZiffer(char c) { return istZiffer(c) || (c >= 'A' && c <= 'F'); }
bool istZeilenende(char c) { return c == '\r' || c == '\n'; }

std::string ohneZeilenende(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (!istZeilenende(c)) s += c;
  return s;
}

// Reads the leading digits and stops at the first other character; no digits give 0. Clamping
// inside the loop keeps the next multiplication by ten within 64 bits.
int64_t ziffernwert(std::string_view ziffern) {
  int64_t wert = 0;
  for (char c : ziffern) {
    if (!istZiffer(c)) break;
    wert = wert * 10 + (c - '0');
    if (wert > Saettigung) wert = Saettigung;
  }
  return wert;
}

// Splits at '_' (empty groups kept so they can be refused).
std::vector<std::string_view> gruppen(std::string_view text, char trenner) {
  std::vector<std::string_view> teile;
  size_t start = 0;
  // Runs one step past the end so the last group is stored too: "A_" gives "A" and an empty group,
  // an empty text gives one empty group.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == trenner) {
      teile.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return teile;
}

// An empty text passes, so callers test for emptiness themselves.
bool nurZeichen(std::string_view text, bool (*erlaubt)(char)) {
  for (char c : text)
    if (!erlaubt(c)) return false;
  return true;
}
bool istBinaer(char c) { return c == '0' || c == '1'; }

// Groups of at most `breite` digits, separated by '_', at most `maxGruppen`.
bool pruefeGruppen(std::string_view text, size_t breite, size_t maxGruppen, bool (*erlaubt)(char)) {
  // Groups may be shorter than the width: with width 4, "1_01" passes and "11111" does not.
  auto teile = gruppen(text, '_');
  if (teile.size() > maxGruppen) return false;
  for (auto teil : teile)
    if (teil.empty() || teil.size() > breite || !nurZeichen(teil, erlaubt)) return false;
  return true;
}

bool beginntMit(std::string_view text, std::string_view anfang) { return text.substr(0, anfang.size()) == anfang; }

// "16#" and one to `hoechstens` hex digits: the digits become the text.
bool hexForm(const std::string& s, size_t hoechstens, std::string& text) {
  std::string_view ziffern = std::string_view(s).substr(3);
  if (ziffern.empty() || ziffern.size() > hoechstens || !nurZeichen(ziffern, istHexZiffer)) return false;
  text = std::string(ziffern);
  return true;
}
}  // namespace

// "4.7" is a byte and bit address, "4.8" is invalid, "4." is a number with a point, and "4" or
// ".5" counts as a plain number.
uint16_t PruefeByteBitAdresse(std::string_view wort) {
  size_t punkt = wort.find('.');
  if (punkt == std::string_view::npos) return WcZahl;
  if (punkt == wort.size() - 1)
    return LiesVorzeichenlos(wort.substr(0, punkt)) <= 65535 ? WcZahlPunkt : WcByteBitUngueltig;
  if (punkt == 0) return WcZahl;
  int64_t byte = LiesVorzeichenlos(wort.substr(0, punkt));
  int64_t bit = LiesVorzeichenlos(wort.substr(punkt + 1));
  return (byte <= 65535 && bit <= 7) ? WcByteBit : WcByteBitUngueltig;
}

bool PruefeZeitLiteral(std::string& text) {
  std::string s = ohneZeilenende(text);
  // A marker byte already in the input would otherwise be read as milliseconds.
  if (s.find(MillisekundenMarke) != std::string::npos) return false;
  for (size_t p = s.find("MS"); p != std::string::npos; p = s.find("MS", p + 1)) s.replace(p, 2, 1, MillisekundenMarke);

  // Index 0 hours, 1 minutes, 2 seconds, 3 milliseconds.
  std::string ziffern[4];
  bool gesehen[4] = {false, false, false, false};
  int aktuell = -1;
  // Scanning backwards meets a unit before its digits, so they can be filed under it directly.
  // Units may come in any order: "30M1H" ends up as "1H_30M".
  for (size_t i = s.size(); i-- > 0;) {
    char c = s[i];
    int einheit = c == 'H' ? 0 : c == 'M' ? 1 : c == 'S' ? 2 : c == MillisekundenMarke ? 3 : -1;
    if (einheit >= 0) {
      if (aktuell >= 0 && ziffern[aktuell].empty()) return false;  // unit without digits
      if (gesehen[einheit]) return false;                          // unit twice
      gesehen[einheit] = true;
      aktuell = einheit;
    } else if (istZiffer(c)) {
      if (aktuell < 0) return false;  // digits behind the last unit
      ziffern[aktuell].insert(ziffern[aktuell].begin(), c);
    } else if (c != '_') {
      return false;
    }
  }
  // The loop checks a unit's digits when it meets the next unit, so the leftmost unit is still
  // unchecked here. This also refuses an empty text.
  if (aktuell < 0 || ziffern[aktuell].empty()) return false;
  static constexpr int64_t grenzen[4] = {24, 59, 59, 999};
  static constexpr const char* einheiten[4] = {"H", "M", "S", "MS"};
  std::string normal;
  for (int e = 0; e < 4; ++e) {
    if (!gesehen[e]) continue;
    // Limits are inclusive and nothing is carried over: "90M" is refused, "1H_30M" passes.
    if (ziffernwert(ziffern[e]) > grenzen[e]) return false;
    if (!normal.empty()) normal += '_';
    normal += ziffern[e];
    normal += einheiten[e];
  }
  text = normal;
  return true;
}

int32_t BerechneZeitwert(std::string_view normalisiert) {
  int64_t summe = 0;
  int64_t zahl = 0;
  for (size_t i = 0; i < normalisiert.size(); ++i) {
    char c = normalisiert[i];
    if (istZiffer(c)) {
      zahl = std::min<int64_t>(zahl * 10 + (c - '0'), Saettigung);
    } else if (c == 'H') {
      summe += zahl * 3600000, zahl = 0;
    } else if (c == 'M' && i + 1 < normalisiert.size() && normalisiert[i + 1] == 'S') {
      summe += zahl, zahl = 0, ++i;
    } else if (c == 'M') {
      summe += zahl * 60000, zahl = 0;
    } else if (c == 'S') {
      summe += zahl * 1000, zahl = 0;
    }
    // separators do not end a part's number
  }
  // Checked texts reach at most 89999999 ms; the clamp matters for larger, unchecked numbers.
  return static_cast<int32_t>(std::min<int64_t>(summe, std::numeric_limits<int32_t>::max()));
}

bool PruefeByteLiteral(std::string& text) {
  std::string s = ohneZeilenende(text);
  if (beginntMit(s, "16#")) return hexForm(s, 2, text);
  if (!beginntMit(s, "(")) return false;
  // A tuple of two or four numbers below 256, closed by ")" and nothing behind it.
  size_t zu = s.find(')');
  // The first closing bracket must also be the last character.
  if (zu == std::string::npos || zu != s.size() - 1) return false;
  auto zahlen = gruppen(std::string_view(s).substr(1, zu - 1), ',');
  if (zahlen.size() != 2 && zahlen.size() != 4) return false;
  std::string normal = "(";
  for (size_t i = 0; i < zahlen.size(); ++i) {
    if (zahlen[i].empty() || !nurZeichen(zahlen[i], istZiffer) || ziffernwert(zahlen[i]) >= 256) return false;
    if (i > 0) normal += ',';
    normal += zahlen[i];
  }
  text = normal + ")";
  return true;
}

bool PruefeWortLiteral(std::string& text) {
  std::string s = ohneZeilenende(text);
  if (beginntMit(s, "16#")) return hexForm(s, 4, text);
  if (beginntMit(s, "2#")) {
    std::string_view rest = std::string_view(s).substr(2);
    if (!pruefeGruppen(rest, 4, 4, istBinaer)) return false;
    text = std::string(rest);
    return true;
  }
  return false;
}

// The prefix is dropped, so "16#10" and "2#10" both become "10" and the caller has to remember the
// base. Unlike the word form, hex digits may be grouped here, and more than four need the
// separator.
bool PruefeDoppelwortLiteral(std::string& text) {
  std::string s = ohneZeilenende(text);
  std::string_view rest;
  if (beginntMit(s, "16#")) {
    rest = std::string_view(s).substr(3);
    if (!pruefeGruppen(rest, 4, 2, istHexZiffer)) return false;
  } else if (beginntMit(s, "2#")) {
    rest = std::string_view(s).substr(2);
    if (!pruefeGruppen(rest, 4, 8, istBinaer)) return false;
  } else {
    return false;
  }
  text = std::string(rest);
  return true;
}

// Every group fills a fixed place: decimal "(1,2)" gives 1 * 256 + 2 = 258, hexadecimal "1_00FF"
// gives 65536 + 255 = 65791. Brackets are skipped.
uint32_t WerteZifferngruppenAus(std::string_view text, StlGruppenart art) {
  std::vector<std::string> teile(1);
  for (char c : text) {
    if (c == ',' || c == '_')
      teile.emplace_back();
    else if (istHexZiffer(c))
      teile.back() += c;
  }
  // Eight binary groups of four digits already fill 32 bits.
  if (teile.size() > 8) teile.erase(teile.begin(), teile.end() - 8);
  const uint32_t basis = art == StlGruppenart::Binaer ? 2 : art == StlGruppenart::Hexadezimal ? 16 : 10;
  const uint32_t gewicht = art == StlGruppenart::Binaer ? 16 : art == StlGruppenart::Hexadezimal ? 65536 : 256;
  uint32_t summe = 0;
  for (const auto& teil : teile) {
    uint32_t wert = 0;
    for (char c : teil) wert = wert * basis + static_cast<uint32_t>(istZiffer(c) ? c - '0' : c - 'A' + 10);
    summe = summe * gewicht + wert;  // unsigned, wraps like the 32-bit sum
  }
  return summe;
}

uint32_t WandleInBCD(int32_t zahl) {
  uint32_t n = static_cast<uint32_t>(zahl);
  // 345 becomes 5 + 4 * 16 + 3 * 256 = 837, which is hex 345. Digits above the hundreds are not
  // split, so the result is BCD for 0 to 999.
  return (n % 10) + ((n % 100) / 10) * 16 + (n / 100) * 256;
}

uint32_t WandleZeichenliteral(std::string_view literal) {
  if (literal.size() >= 2 && literal.front() == '\'' && literal.back() == '\'')
    literal = literal.substr(1, literal.size() - 2);
  uint32_t wert = 0;
  // The first character ends up highest: 'AB' gives 65 * 256 + 66 = 16706. Beyond four characters
  // the earlier ones are shifted out.
  for (unsigned char c : literal) wert = (wert << 8) | c;
  return wert;
}

int64_t LiesDezimal(std::string_view text) {
  bool negativ = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negativ = text[0] == '-';
    text.remove_prefix(1);
  }
  int64_t wert = ziffernwert(text);
  return negativ ? -wert : wert;
}

int64_t LiesVorzeichenlos(std::string_view text) {
  // A minus sign yields the saturation value, so a negative number fails the callers' upper
  // limits.
  if (!text.empty() && text[0] == '-') return Saettigung;
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  return ziffernwert(text);
}

// Returns the bit pattern of the float, not its numeric value.
std::optional<uint32_t> LiesReal(std::string_view text) {
  bool negativ = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negativ = text[0] == '-';
    text.remove_prefix(1);
  }
  // Requiring a digit keeps out "inf", "nan" and a second sign, which from_chars could accept.
  if (text.empty() || !istZiffer(text[0])) return std::nullopt;
  const char* ende = text.data() + text.size();
  double weit = 0;
  // The double result tells overflow from underflow when the float parse below reports out of
  // range: 1E39 is refused, 1E-50 becomes zero.
  auto [p, fehler] = std::from_chars(text.data(), ende, weit, std::chars_format::general);
  if (p != ende) return std::nullopt;
  if (fehler == std::errc::result_out_of_range) {
    // huge or tiny: only a value that underflows to zero is usable
    if (text.find("E-") == std::string_view::npos && text.find("e-") == std::string_view::npos) return std::nullopt;
    return 0u;
  }
  if (fehler != std::errc{}) return std::nullopt;
  float wert = 0;
  // Parsing the text again instead of narrowing the double avoids rounding twice.
  auto [q, fehler2] = std::from_chars(text.data(), ende, wert, std::chars_format::general);
  if (q != ende) return std::nullopt;
  if (fehler2 == std::errc::result_out_of_range) {
    if (std::fabs(weit) >= 1.0) return std::nullopt;  // overflow
    return 0u;                                        // underflow to zero
  }
  if (fehler2 != std::errc{} || !std::isfinite(wert)) return std::nullopt;
  // Comes before the sign is applied, so "-0.0" gives 0 and not the pattern with the sign bit set.
  if (wert == 0.0f) return 0u;
  if (negativ) wert = -wert;
  return std::bit_cast<uint32_t>(wert);
}
