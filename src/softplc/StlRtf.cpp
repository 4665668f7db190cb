/*
 * Turns a StlTextModell into one rich-text document and reads such a document, or one from another
 * editor, back into it. Writing goes line by line through the model's colour runs. Reading walks
 * the bytes once with a stack of group settings and appends characters with their colour class to
 * the last line of a StlRtfLesung. LiesProgrammRtf has to fill that StlRtfLesung before
 * UebernimmLesung puts it into the model. Colours are recognised by their RGB values and not by
 * their place in the table, so foreign tables may have another order.
 */
#include "softplc/StlRtf.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/text/Windows1252.h"
#include "softplc/StlCode.h"
#include "softplc/StlSyntax.h"

// Each line begins in the default colour, because lauf switches back with \cf1 behind a coloured
// run. For "ABCDE" with the run {1, 2, FarbeKommentar} the pieces are "A", then "BC" between two
// switches, then "DE".
std::string SchreibeProgrammRtf(const StlTextModell& modell) {
  std::string rtf(StlRtfKopf);
  rtf += '\n';
  const int n = modell.Zeilenanzahl();
  for (int z = 0; z < n; ++z) {
    // The line feed ends the word \par, so that text beginning with a letter is not read as part
    // of it; the reader drops the raw line feed.
    if (z > 0) rtf += "\\par\n";
    const std::string& text = modell.Zeile(z);
    const int laenge = static_cast<int>(text.size());
    int pos = 0;
    auto lauf = [&](int bis, int32_t klasse) {
      if (bis <= pos) return;
      const std::string stueck =
          StlRtfText(std::string_view(text).substr(static_cast<size_t>(pos), static_cast<size_t>(bis - pos)));
      if (klasse != FarbeNormal) {
        // The blank ends the control word and is not part of the text.
        rtf += "\\cf";
        // The class number itself is the \cf index, so the classes have to match the order of the
        // colour table in StlRtfKopf and stay a single digit.
        rtf += static_cast<char>('0' + klasse);
        rtf += ' ';
        rtf += stueck;
        rtf += "\\cf1 ";
      } else {
        rtf += stueck;
      }
      pos = bis;
    };
    for (const StlFarbabschnitt& f : modell.Farben(z)) {
      // Runs may reach outside the text: one with Start -2 and Laenge 5 is cut to 0..3 on a longer
      // line.
      const int start = std::clamp(f.Start, 0, laenge);
      const int ende = std::clamp(f.Start + f.Laenge, start, laenge);
      // Runs have to come in ascending order; one that begins inside text already written is left
      // out whole, since writing it would repeat characters.
      if (start < pos) continue;
      lauf(start, FarbeNormal);
      const int32_t klasse =
          (f.Farbklasse >= FarbeRot && f.Farbklasse <= FarbeBausteinwort) ? f.Farbklasse : FarbeNormal;
      lauf(ende, klasse);
    }
    lauf(laenge, FarbeNormal);
  }
  rtf += "}\n";
  return rtf;
}

namespace {

// Groups whose content is no program text.
constexpr std::array<std::string_view, 30> uebergangeneZiele = {"fonttbl",
                                                                "stylesheet",
                                                                "info",
                                                                "pict",
                                                                "object",
                                                                "objdata",
                                                                "header",
                                                                "headerl",
                                                                "headerr",
                                                                "headerf",
                                                                "footer",
                                                                "footerl",
                                                                "footerr",
                                                                "footerf",
                                                                "footnote",
                                                                "fldinst",
                                                                "themedata",
                                                                "colorschememapping",
                                                                "latentstyles",
                                                                "datastore",
                                                                "xmlnstbl",
                                                                "listtable",
                                                                "listoverridetable",
                                                                "rsidtbl",
                                                                "generator",
                                                                "filetbl",
                                                                "revtbl",
                                                                "pgdsctbl",
                                                                "annotation",
                                                                "xe"};

// Known words that change nothing the program text keeps.
constexpr std::array<std::string_view, 40> bekannteWorte = {
    "rtf",    "ansi",     "ansicpg",  "deff", "deftab",      "deflang", "deflangfe", "f",         "fs",     "b",
    "i",      "ul",       "ulnone",   "pard", "plain",       "li",      "ri",        "fi",        "tx",     "lang",
    "uc",     "viewkind", "sa",       "sb",   "sl",          "slmult",  "cb",        "highlight", "froman", "fmodern",
    "fswiss", "fnil",     "fcharset", "fprq", "nowidctlpar", "ltrpar",  "ltrch",     "rtlch",     "ql",     "qj"};

// Settings that a group copies from the one around it and that end with its closing brace; a
// skipped group therefore skips the groups nested in it too.
struct Gruppe {
  int32_t Farbklasse = FarbeNormal;
  bool Uebergehen = false;
  bool Farbtabelle = false;
  int Ersatzzeichen = 1;  // \ucN: characters that stand in for a \u character
};

// Only exact values match: (255,0,0) is FarbeRot, while a darker red such as (200,0,0) is read as
// FarbeNormal.
int32_t KlasseVonFarbe(int rot, int gruen, int blau) {
  if (rot == 255 && gruen == 0 && blau == 0) return FarbeRot;
  if (rot == 0 && gruen == 0 && blau == 255) return FarbeBausteinwort;
  // The editor's green, also the character format's older shade.
  if ((rot == 10 && gruen == 150 && blau == 30) || (rot == 0 && gruen == 170 && blau == 0)) return FarbeKommentar;
  return FarbeNormal;
}

bool IstBuchstabe(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IstZiffer(char c) { return c >= '0' && c <= '9'; }

int HexWert(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pass over the text: lies takes braces and plain characters, steuerung what follows a
// backslash. Both hand text to zeichen, which drops it in skipped groups. The rich text and the
// result are only referenced and have to outlive the object.
class Leser {
 public:
  Leser(std::string_view rtf, StlRtfLesung& lesung) : rtf_(rtf), aus_(lesung) {}

  void lies() {
    aus_.Zeilen.assign(1, {});
    // This bottom entry belongs to no group, so stapel_ still has a last element once the
    // outermost group is closed. Two entries therefore mean that just the outermost group is open.
    stapel_.push_back({});
    size_t i = 0;
    while (i < rtf_.size()) {
      const char c = rtf_[i];
      if (c == '{') {
        // Groups beyond maxTiefe are counted and not stored, which bounds the stack while closing
        // braces still find their partner.
        if (stapel_.size() < maxTiefe)
          stapel_.push_back(stapel_.back());
        else
          ++ueberTief_;
        gruppenAnfang_ = true;
        ++i;
        continue;
      }
      if (c == '}') {
        ++i;
        if (ueberTief_ > 0) {
          --ueberTief_;
        } else if (stapel_.size() > 2) {
          stapel_.pop_back();
        } else {
          // The outermost group is closed: the document ends here.
          stapel_.pop_back();
          // Blanks, line ends and NUL bytes behind the document are accepted; anything else sets
          // Unausgeglichen and is not taken over as text.
          for (; i < rtf_.size(); ++i)
            if (rtf_[i] != '\r' && rtf_[i] != '\n' && rtf_[i] != ' ' && rtf_[i] != '\0') aus_.Unausgeglichen = true;
          schliesseZeile();
          return;
        }
        gruppenAnfang_ = false;
        continue;
      }
      if (c == '\\') {
        i = steuerung(i + 1);
        gruppenAnfang_ = false;
        continue;
      }
      gruppenAnfang_ = false;
      ++i;
      if (c == '\r' || c == '\n') continue;
      if (gruppe().Farbtabelle) {
        if (c == ';') farbeEintragen();
        continue;
      }
      if (c == '\t' || static_cast<unsigned char>(c) >= 0x20) zeichen(static_cast<unsigned char>(c));
    }
    // Groups still open at the end.
    aus_.Unausgeglichen = true;
    schliesseZeile();
  }

 private:
  static constexpr size_t maxTiefe = 256;

  Gruppe& gruppe() { return stapel_.back(); }

  // Takes the index behind the backslash and returns the index of the first byte not consumed. A
  // symbol is dealt with here; a word is cut out with its number and passed to wortAusfuehren.
  size_t steuerung(size_t i) {
    if (i >= rtf_.size()) return i;
    const char c = rtf_[i];
    if (!IstBuchstabe(c)) {
      ++i;
      switch (c) {
        case '\\':
        case '{':
        case '}':
          zeichen(static_cast<unsigned char>(c));
          break;
        case '\'': {
          const int hoch = i < rtf_.size() ? HexWert(rtf_[i]) : -1;
          const int tief = i + 1 < rtf_.size() ? HexWert(rtf_[i + 1]) : -1;
          // Without two hex digits nothing more is consumed, so what follows the apostrophe is
          // read as ordinary text.
          if (hoch >= 0 && tief >= 0) {
            i += 2;
            if (!gruppe().Farbtabelle) zeichen(static_cast<unsigned char>(hoch * 16 + tief));
          }
          break;
        }
        case '*':
          // At the start of a group \* announces a destination that readers may skip. The group's
          // text is dropped even when the word behind the mark is a known one.
          if (gruppenAnfangsZiel()) gruppe().Uebergehen = true;
          break;
        case '~':
          zeichen(0xA0);
          break;
        case '_':
          zeichen('-');
          break;
        case '\r':
        case '\n':
          // A backslash before a raw line end counts as \par. With CR LF the CR makes the new line
          // and lies then skips the LF.
          absatz();
          break;
        case '\t':
          zeichen('\t');
          break;
        default:
          break;  // \- and the other symbols leave no text
      }
      return i;
    }
    const size_t wortAnfang = i;
    while (i < rtf_.size() && IstBuchstabe(rtf_[i]) && i - wortAnfang < 32) ++i;
    const std::string_view wort = rtf_.substr(wortAnfang, i - wortAnfang);
    bool hatZahl = false;
    bool negativ = false;
    int64_t zahl = 0;
    // A hyphen belongs to the word only if a digit follows; in \par-x it is text.
    if (i < rtf_.size() && rtf_[i] == '-' && i + 1 < rtf_.size() && IstZiffer(rtf_[i + 1])) {
      negativ = true;
      ++i;
    }
    const size_t zahlAnfang = i;
    while (i < rtf_.size() && IstZiffer(rtf_[i])) {
      // Digits past the tenth are consumed but not counted in, so zahl cannot overflow.
      if (i - zahlAnfang < 10) zahl = zahl * 10 + (rtf_[i] - '0');
      hatZahl = true;
      ++i;
    }
    if (negativ) zahl = -zahl;
    // One blank ends the word and is swallowed; a second one is text.
    if (i < rtf_.size() && rtf_[i] == ' ') ++i;
    const bool amGruppenanfang = gruppenAnfang_;
    wortAusfuehren(wort, hatZahl, zahl, amGruppenanfang, i);
    return i;
  }

  bool gruppenAnfangsZiel() const { return gruppenAnfang_; }

  void wortAusfuehren(std::string_view wort, bool hatZahl, int64_t zahl, bool amGruppenanfang, size_t& i) {
    Gruppe& g = gruppe();
    if (wort == "par" || wort == "line") return absatz();
    if (wort == "tab") return zeichen('\t');
    if (wort == "cf") {
      // \cf without a number means entry 0; a number the table does not hold gives the default
      // class.
      const int64_t n = hatZahl ? zahl : 0;
      g.Farbklasse =
          (n >= 0 && n < static_cast<int64_t>(farben_.size())) ? farben_[static_cast<size_t>(n)] : FarbeNormal;
      return;
    }
    if (wort == "colortbl") {
      g.Farbtabelle = true;
      // The entries belong to the reader and not to the group, so they outlive the table's closing
      // brace; a second table replaces the first.
      farben_.clear();
      rot_ = gruen_ = blau_ = 0;
      return;
    }
    if (g.Farbtabelle) {
      const int wert = static_cast<int>(std::clamp<int64_t>(zahl, 0, 255));
      if (wort == "red")
        rot_ = wert;
      else if (wort == "green")
        gruen_ = wert;
      else if (wort == "blue")
        blau_ = wert;
      return;
    }
    if (wort == "u" && hatZahl) {
      // A signed 16-bit value; negative numbers stand for the upper half.
      int64_t cp = zahl < 0 ? zahl + 65536 : zahl;
      const int byte = (cp >= 0 && cp <= 0x10FFFF) ? text::CodePointToCp1252(static_cast<char32_t>(cp)) : -1;
      zeichen(byte >= 0 ? static_cast<unsigned char>(byte) : '?');
      uebergeheErsatz(i, g.Ersatzzeichen);
      return;
    }
    if (wort == "uc") {
      g.Ersatzzeichen = static_cast<int>(std::clamp<int64_t>(zahl, 0, 16));
      return;
    }
    if (wort == "bin") {
      // Raw data may contain braces and backslashes and is passed over unread; a length past the
      // end stops at the end of the text.
      const auto n = static_cast<size_t>(std::clamp<int64_t>(zahl, 0, static_cast<int64_t>(rtf_.size())));
      i = std::min(rtf_.size(), i + n);
      return;
    }
    if (wort == "lquote" || wort == "rquote") return zeichen(wort == "lquote" ? 0x91 : 0x92);
    if (wort == "ldblquote" || wort == "rdblquote") return zeichen(wort == "ldblquote" ? 0x93 : 0x94);
    if (wort == "bullet") return zeichen(0x95);
    if (wort == "endash") return zeichen(0x96);
    if (wort == "emdash") return zeichen(0x97);
    // These words open a destination only as the first word of a group; elsewhere they go on to
    // the check below.
    if (amGruppenanfang &&
        std::find(uebergangeneZiele.begin(), uebergangeneZiele.end(), wort) != uebergangeneZiele.end()) {
      g.Uebergehen = true;
      return;
    }
    // An unknown word is counted for the caller and has no other effect; inside skipped groups it
    // is not counted.
    if (!g.Uebergehen && std::find(bekannteWorte.begin(), bekannteWorte.end(), wort) == bekannteWorte.end())
      ++aus_.UnbekannteSteuerworte;
  }

  // Skips the stand-in characters behind a \u character: plain bytes and
  // \'xx count one each.
  void uebergeheErsatz(size_t& i, int anzahl) {
    for (int k = 0; k < anzahl && i < rtf_.size(); ++k) {
      if (rtf_[i] == '\\' && i + 3 < rtf_.size() && rtf_[i + 1] == '\'') {
        i += 4;
      } else if (rtf_[i] == '{' || rtf_[i] == '}' || rtf_[i] == '\\') {
        return;
      } else {
        ++i;
      }
    }
    i = std::min(i, rtf_.size());
  }

  // A semicolon without values before it enters black and so FarbeNormal, which covers tables
  // whose entry 0 is empty.
  void farbeEintragen() {
    farben_.push_back(KlasseVonFarbe(rot_, gruen_, blau_));
    rot_ = gruen_ = blau_ = 0;
  }

  // A line holds no line break: only \par and \line end one, so escaped
  // CR and LF (and every other control byte but the tab) are passed over
  // like raw ones.
  void zeichen(unsigned char c) {
    const Gruppe& g = stapel_.back();
    if (g.Uebergehen || g.Farbtabelle) return;
    if (c < 0x20 && c != '\t') return;
    StlRtfZeile& z = aus_.Zeilen.back();
    const int pos = static_cast<int>(z.Text.size());
    z.Text += static_cast<char>(c);
    // A character of the same class lengthens the last run. Three red characters and a default one
    // give {0, 3, FarbeRot} and {3, 1, FarbeNormal}, so the runs cover the line without gaps.
    if (!z.Farben.empty() && z.Farben.back().Farbklasse == g.Farbklasse &&
        z.Farben.back().Start + z.Farben.back().Laenge == pos)
      ++z.Farben.back().Laenge;
    else
      z.Farben.push_back({pos, 1, g.Farbklasse});
  }

  void absatz() {
    // Paragraph ends inside skipped groups, such as a footnote, must not add lines to the program.
    if (stapel_.back().Uebergehen || stapel_.back().Farbtabelle) return;
    schliesseZeile();
    aus_.Zeilen.emplace_back();
  }

  // A line all in the default colour keeps no runs.
  void schliesseZeile() {
    // Has to run for the last line too, which no \par ends; lies therefore calls it on both ways
    // out.
    auto& f = aus_.Zeilen.back().Farben;
    if (std::all_of(f.begin(), f.end(), [](const StlFarbabschnitt& a) { return a.Farbklasse == FarbeNormal; }))
      f.clear();
  }

  std::string_view rtf_;
  StlRtfLesung& aus_;
  std::vector<Gruppe> stapel_;
  size_t ueberTief_ = 0;
  // True only directly behind an opening brace; decides whether a word or \* can mark a
  // destination.
  bool gruppenAnfang_ = false;
  std::vector<int32_t> farben_;
  int rot_ = 0, gruen_ = 0, blau_ = 0;
};

}  // namespace

// The check for "{\rtf" also assures Leser that the first byte opens the outermost group. On false
// the result holds one empty line. Unbalanced groups further on still give true and show in
// lesung.Unausgeglichen.
bool LiesProgrammRtf(std::string_view rtf, StlRtfLesung& lesung) {
  lesung = {};
  // A byte-order mark or blanks before the first group are tolerated.
  size_t anfang = 0;
  if (rtf.substr(0, 3) == "\xEF\xBB\xBF") anfang = 3;
  while (anfang < rtf.size() && (rtf[anfang] == ' ' || rtf[anfang] == '\r' || rtf[anfang] == '\n')) ++anfang;
  rtf.remove_prefix(anfang);
  if (rtf.substr(0, 5) != "{\\rtf") {
    lesung.Zeilen.assign(1, {});
    return false;
  }
  Leser(rtf, lesung).lies();
  return true;
}

void UebernimmLesung(const StlRtfLesung& lesung, StlTextModell& modell) {
  std::string text;
  for (size_t z = 0; z < lesung.Zeilen.size(); ++z) {
    if (z > 0) text += "\r\n";
    text += lesung.Zeilen[z].Text;
  }
  // The texts go in first because SetzeText discards colours. The line numbers still fit
  // afterwards, since zeichen lets no line break into a line and SetzeText therefore splits at the
  // same places.
  modell.SetzeText(text);
  for (size_t z = 0; z < lesung.Zeilen.size(); ++z) {
    const StlRtfZeile& zeile = lesung.Zeilen[z];
    if (zeile.Farben.empty()) continue;
    const int nr = static_cast<int>(z);
    // A line that is red from end to end is the error format; MarkiereRot also sets the Rot flag,
    // which ErsetzeZeile would clear.
    if (zeile.Farben.size() == 1 && zeile.Farben[0].Farbklasse == FarbeRot &&
        zeile.Farben[0].Laenge == static_cast<int>(zeile.Text.size()))
      modell.MarkiereRot(nr);
    else
      modell.ErsetzeZeile(nr, zeile.Text, zeile.Farben, "");
  }
}
