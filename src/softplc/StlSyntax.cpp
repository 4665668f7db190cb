/*
 * Builds the canonical form of a tokenised line and hands it to the model. BaueZeilenbild joins
 * token texts and layout tabs once and derives from them the plain text, its colour runs and an
 * RTF fragment that is a complete small document; FaerbeZeile stores all three together.
 * StlRtfText and StlRtfKopf also serve the writing of the whole program, so changing them affects
 * both outputs.
 */
#include "softplc/StlSyntax.h"

#include "softplc/StlCode.h"

// The outermost group stays open here, and the user of the head appends the closing brace. Table
// entries count from 0, so \cf0 is red and \cf1 black.
const std::string_view StlRtfKopf =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman Courier New;}}\n"
    "{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue0;\\red10\\green150\\blue30;\\red0\\green0\\blue255;}";

std::string StlRtfText(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string aus;
  aus.reserve(text.size());
  // Read as unsigned, because a negative char would make c >> 4 a wrong index into hex. Byte 0xE4
  // becomes \'e4.
  for (unsigned char c : text) {
    if (c == '\\' || c == '{' || c == '}') {
      aus += '\\';
      aus += static_cast<char>(c);
    } else if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
      aus += static_cast<char>(c);
    } else {
      aus += "\\'";
      aus += hex[c >> 4];
      aus += hex[c & 0xF];
    }
  }
  return aus;
}

namespace {
// A colour switch is a control word; a digit or blank right behind it would be
// read as part of it, so those get the delimiting blank.
void haengeSchalterAn(std::string& rtf, int farbe, std::string_view folgt) {
  // A red "10" has to become "\cf0 10", since "\cf010" would name colour 10.
  rtf += "\\cf";
  rtf += static_cast<char>('0' + farbe);
  if (!folgt.empty() && ((folgt[0] >= '0' && folgt[0] <= '9') || folgt[0] == ' ')) rtf += ' ';
}
}  // namespace

StlZeilenbild BaueZeilenbild(const Tokentabelle& tokens, int anzahl, std::string_view layout) {
  StlZeilenbild bild;
  if (anzahl < 0) anzahl = 0;
  if (anzahl > StlMaxTokens) anzahl = StlMaxTokens;
  // Behind a label the layout starts at token 1. Tokens "M1:", "U", "E1.0" with layout "121" give
  // "M1:", one tab, "U", two tabs, "E1.0", one tab.
  const int m = (anzahl > 0 && tokens[0].Wortcode == WcMarke) ? 1 : 0;
  auto tabs = [&](size_t ziffer) {
    // A layout shorter than the line leaves the remaining tokens without tabs.
    if (ziffer >= layout.size() || layout[ziffer] < '0' || layout[ziffer] > '9') return std::string();
    return std::string(static_cast<size_t>(layout[ziffer] - '0'), '\t');
  };
  // Each token's text with the tabs of the layout in front and behind.
  std::vector<std::string> stuecke(static_cast<size_t>(anzahl));
  for (int t = 0; t < anzahl; ++t) {
    auto& stueck = stuecke[static_cast<size_t>(t)];
    if (t == m) stueck += tabs(0);
    stueck += tokens[static_cast<size_t>(t)].Text;
    if (t >= m) stueck += tabs(static_cast<size_t>(t - m + 1));
  }
  std::string rumpf;
  for (int t = 0; t < anzahl; ++t) {
    const auto& stueck = stuecke[static_cast<size_t>(t)];
    int klasse = tokens[static_cast<size_t>(t)].Farbklasse;
    if (klasse < FarbeRot || klasse > FarbeBausteinwort) klasse = FarbeNormal;
    // Start is the text length before the token is appended, and the tabs belong to the token's
    // run, so the runs lie end to end.
    bild.Farben.push_back({static_cast<int>(bild.Text.size()), static_cast<int>(stueck.size()), klasse});
    bild.Text += stueck;
    std::string text = StlRtfText(stueck);
    if (klasse == FarbeNormal) {
      rumpf += text;
      continue;
    }
    haengeSchalterAn(rumpf, klasse, text);
    rumpf += text;
    haengeSchalterAn(rumpf, FarbeNormal, t + 1 < anzahl ? std::string_view(stuecke[static_cast<size_t>(t + 1)]) : "");
  }
  bild.Rtf = std::string(StlRtfKopf) + rumpf + "}";
  return bild;
}

void FaerbeZeile(StlTextModell& modell, int zeile, const Tokentabelle& tokens, int anzahl, std::string_view layout) {
  if (!modell.IstZeile(zeile)) return;
  StlZeilenbild bild = BaueZeilenbild(tokens, anzahl, layout);
  modell.ErsetzeZeile(zeile, std::move(bild.Text), std::move(bild.Farben), std::move(bild.Rtf));
}

std::string LeereBereich(std::string_view text, size_t start, size_t anzahl) {
  std::string kopie(text);
  // Comparing the distance from start avoids the sum start + anzahl, which could wrap for a very
  // large anzahl. The length stays, so positions in the text remain valid.
  for (size_t i = start; i < kopie.size() && i - start < anzahl; ++i) kopie[i] = ' ';
  return kopie;
}

std::string StlGross(std::string_view text) {
  std::string gross(text);
  for (char& c : gross)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return gross;
}

// Only the line is normalised: suchtext has to be upper-case and free of blanks and tabs already.
// An empty one is found in any existing line.
bool ZeileEnthaelt(const StlTextModell& modell, std::string_view suchtext, int zeile) {
  if (!modell.IstZeile(zeile)) return false;
  std::string text = modell.LiesZeile(zeile);
  std::string dicht;
  for (char c : text)
    if (c != ' ' && c != '\t') dicht += c;
  return StlGross(dicht).find(suchtext) != std::string::npos;
}
