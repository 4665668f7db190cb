/*
 * Searches and replaces in a program text, renumbers its lines and works out page ranges and
 * captions for printing. SucheText finds one match, FindeErsetzungen repeats it and ErsetzeAlle
 * builds the new text from those positions. NummeriereNeu first collects the old and new number of
 * every line and then lets Sprungziele rewrite the jumps with these lists. The functions keep no
 * state between calls.
 */
#include "robotops/Programmbearbeitung.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"

namespace {

// Folds one code unit to one, so match positions still count in the original text. A character
// outside Windows-1252 is returned as it is and therefore matches only itself.
char16_t Falte(char16_t c) {
  const int b = text::CodePointToCp1252(c);
  if (b < 0) return c;
  return static_cast<char16_t>(text::Cp1252ToCodePoint(text::ToLower1252(static_cast<unsigned char>(b))));
}

bool Nummernzeichen(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; }
bool Wortzeichen(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}
bool Leer(char c) { return c == ' ' || c == '\t'; }

bool GleichOhneFall(std::string_view a, std::string_view b) { return text::ToUpperAscii(a) == text::ToUpperAscii(b); }

// Rewrites the jump targets behind every GOTO and GOSUB of one line text.
std::string Sprungziele(const std::string& s, const std::vector<std::pair<long long, bool>>& alt,
                        const std::vector<long long>& neu) {
  auto neueNummer = [&](std::string_view ziel, std::string& aus) {
    const long long wert = LiesGanzzahl(ziel);
    for (std::size_t k = 0; k < alt.size(); ++k)
      if (alt[k].second && alt[k].first == wert) return aus = std::to_string(neu[k]), true;
    return false;
  };
  std::size_t i = 0;
  while (i < s.size() && Leer(s[i])) ++i;
  std::size_t w = i;
  while (w < s.size() && Wortzeichen(s[w])) ++w;
  if (GleichOhneFall(std::string_view(s).substr(i, w - i), "REM")) return s;

  std::string aus;
  bool imText = false;
  i = 0;
  while (i < s.size()) {
    const char c = s[i];
    // Inside quotes the text is copied unread, so a GOTO, an apostrophe or a semicolon there has
    // no effect. A string left open runs to the end of the line.
    if (imText) {
      aus += c;
      ++i;
      if (c == '"') imText = false;
      continue;
    }
    if (c == '"') {
      imText = true;
      aus += c;
      ++i;
      continue;
    }
    if (c == '\'' || c == ';') {  // comment to the end of the line
      aus.append(s, i, std::string::npos);
      break;
    }
    if (!Wortzeichen(c)) {
      aus += c;
      ++i;
      continue;
    }
    // Taking the longest run of word characters keeps names such as "GOTO1" or "X_GOTO" from
    // counting as a jump.
    std::size_t e = i;
    while (e < s.size() && Wortzeichen(s[e])) ++e;
    const std::string_view wort = std::string_view(s).substr(i, e - i);
    aus.append(wort);
    i = e;
    if (!GleichOhneFall(wort, "GOTO") && !GleichOhneFall(wort, "GOSUB")) continue;
    // A target, or an ON list of targets separated by commas.
    while (true) {
      while (i < s.size() && Leer(s[i])) aus += s[i++];
      std::size_t z = i;
      while (z < s.size() && Nummernzeichen(s[z])) ++z;
      const std::string_view ziel = std::string_view(s).substr(i, z - i);
      // A label, or digits that run into a word as in "10A", is no line number; i stays put and
      // the outer loop copies the text unchanged.
      if (ziel.empty() || (z < s.size() && Wortzeichen(s[z]))) break;
      std::string ersatz;
      aus.append(neueNummer(ziel, ersatz) ? std::string_view(ersatz) : ziel);
      i = z;
      std::size_t k = i;
      while (k < s.size() && Leer(s[k])) ++k;
      // The blanks were only looked past: without a comma i still stands before them and the outer
      // loop copies them.
      if (k >= s.size() || s[k] != ',') break;
      aus.append(s, i, k + 1 - i);
      i = k + 1;
    }
  }
  return aus;
}

}  // namespace

int SucheText(std::u16string_view text, int anfang, int ende, std::u16string_view such) {
  const int n = static_cast<int>(text.size());
  anfang = std::clamp(anfang, 0, n);
  ende = std::clamp(ende, anfang, n);
  const int m = static_cast<int>(such.size());
  // This also ends the loop in FindeErsetzungen, which would not advance with an empty search
  // text.
  if (m == 0) return -1;
  for (int a = anfang; a + m <= ende; ++a) {
    int k = 0;
    while (k < m && Falte(text[a + k]) == Falte(such[k])) ++k;
    if (k == m) return a;
  }
  return -1;
}

std::vector<int> FindeErsetzungen(std::u16string_view text, int anfang, int ende, std::u16string_view such) {
  std::vector<int> treffer;
  // The search resumes behind the match, so "aa" in "aaa" is found once, at 0.
  for (int a = SucheText(text, anfang, ende, such); a >= 0;
       a = SucheText(text, a + static_cast<int>(such.size()), ende, such))
    treffer.push_back(a);
  return treffer;
}

std::u16string ErsetzeAlle(std::u16string_view text, int anfang, int ende, std::u16string_view such,
                           std::u16string_view ersatz) {
  std::u16string aus;
  std::size_t bisher = 0;
  for (const int a : FindeErsetzungen(text, anfang, ende, such)) {
    // Copies the unchanged piece between two matches. For "abcab" with "ab" replaced by "x" the
    // matches are 0 and 3, the piece between them is "c" and the result is "xcx".
    aus.append(text.substr(bisher, a - bisher));
    aus.append(ersatz);
    bisher = a + such.size();
  }
  aus.append(text.substr(bisher));
  return aus;
}

bool IstNummer(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), Nummernzeichen); }

int ErmittleNummernende(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!Nummernzeichen(text[i])) return static_cast<int>(i);
  return -1;
}

long long LiesGanzzahl(std::string_view text) { return text::AtoiC(text); }
Nummerierungseingabe LiesNummerierung(std::string_view startText, std::string_view schrittText, long long& start,
                                      long long& schritt) {
  if (startText.empty() || schrittText.empty()) return Nummerierungseingabe::Abbruch;
  // The value is a long long, so even the lowest int has an absolute value that fits.
  start = std::abs(LiesGanzzahl(startText));
  schritt = std::abs(LiesGanzzahl(schrittText));
  return schritt == 0 ? Nummerierungseingabe::SchrittweiteNull : Nummerierungseingabe::Gueltig;
}

std::vector<std::string> NummeriereNeu(const std::vector<std::string>& zeilen, long long start, long long schritt) {
  std::vector<std::pair<long long, bool>> alt;  // old number, has one
  std::vector<long long> neu;
  std::vector<std::string> rest;
  // All numbers must be known before the first jump is rewritten, since a GOTO may lead to a later
  // line.
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const std::string& z = zeilen[i];
    const int ende = ErmittleNummernende(z);
    const std::size_t laenge = ende < 0 ? z.size() : static_cast<std::size_t>(ende);
    // The flag tells a line without a number from one numbered 0, so "GOTO 0" is not sent to an
    // unnumbered line.
    alt.emplace_back(laenge > 0 ? LiesGanzzahl(std::string_view(z).substr(0, laenge)) : 0, laenge > 0);
    neu.push_back(start + static_cast<long long>(i) * schritt);
    rest.push_back(z.substr(laenge));
  }
  std::vector<std::string> aus;
  for (std::size_t i = 0; i < zeilen.size(); ++i)
    aus.push_back(std::to_string(neu[i]) + Sprungziele(rest[i], alt, neu));
  return aus;
}

int Seitenanzahl(int zeilen, int proSeite) {
  if (proSeite < 1) proSeite = 1;
  // Rounds up: 66 lines at 65 a page give 130 / 65 = 2, while 0 lines give 0, raised to one page.
  return std::max(1, (std::max(zeilen, 0) + proSeite - 1) / proSeite);
}

Seitenbereich BereichDerSeite(int seite, int zeilen, int proSeite) {
  if (proSeite < 1) proSeite = 1;
  Seitenbereich b;
  // Page 2 of 100 lines at 65 a page runs from 65 up to 100. A page behind the last one gets an
  // empty range at the end of the lines.
  b.erste = std::clamp((seite - 1) * proSeite, 0, std::max(zeilen, 0));
  b.ende = std::clamp(seite * proSeite, b.erste, std::max(zeilen, 0));
  return b;
}

std::string Programmkopf(const std::string& robotername, int programm, int seite, int seiten) {
  char puffer[96];
  std::snprintf(puffer, sizeof puffer, ", Programm %d, Seite %d von %d", programm, seite, seiten);
  // The name is joined outside the buffer because its length is open; the words and three int
  // values fit into the 96 bytes.
  return robotername + puffer;
}

std::string Seitenfuss(int seite, int seiten) {
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, "Seite %d von %d", seite, seiten);
  return puffer;
}
