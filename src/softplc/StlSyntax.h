#pragma once
// Token table of one line and its rewrite in canonical form: the tab layout,
// the colour classes and the RTF fragment the editor streams in.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "softplc/StlTextModell.h"

struct Zeilentoken {
  std::string Text;  // as written back into the line
  int32_t Wortcode = 0;
  int32_t Position = 0;  // index in the line where it was found
  int32_t Farbklasse = 0;
};

inline constexpr int StlMaxTokens = 32;
using Tokentabelle = std::array<Zeilentoken, StlMaxTokens>;

// Fixed head of every line fragment: Courier New, colours red, black, green, blue.
extern const std::string_view StlRtfKopf;

// Text escaped for RTF: "\", "{", "}" and bytes outside printable ASCII as \'xx;
// tabs stay as they are.
std::string StlRtfText(std::string_view text);

struct StlZeilenbild {
  std::string Text;
  std::vector<StlFarbabschnitt> Farben;
  std::string Rtf;
};

// The canonical line of `anzahl` tokens with the given layout digits: digit 0
// is the tabs in front of the statement word (token 1 behind a label, else
// token 0), digit k the tabs behind the k-th token from the statement word on.
StlZeilenbild BaueZeilenbild(const Tokentabelle& tokens, int anzahl, std::string_view layout);

// Replaces the line in the model by its canonical form.
void FaerbeZeile(StlTextModell& modell, int zeile, const Tokentabelle& tokens, int anzahl, std::string_view layout);

// Copy of `text` with `anzahl` characters from `start` on turned into blanks
// (clipped to the text).
std::string LeereBereich(std::string_view text, size_t start, size_t anzahl);

// True when the line, read with the 256-character limit, without blanks and
// tabs and upper-cased, contains `suchtext`.
bool ZeileEnthaelt(const StlTextModell& modell, std::string_view suchtext, int zeile);

// Upper case of the ASCII letters; other bytes stay.
std::string StlGross(std::string_view text);
