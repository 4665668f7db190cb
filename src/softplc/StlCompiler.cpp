/*
 * Translates STL source lines into Codezeile values and shows the outcome in the colours of the
 * text. UebersetzeZeile drives one line: zerlege cuts it into the token table, pruefeAnweisung
 * matches the sorted tokens against the statement forms, and the line is then laid out anew or
 * marked red. Token table, count and flags are reset per line, so they describe the last line
 * handled. Translating also registers block headers and jump labels in tabelle_, which is why
 * GeneriereProgrammcode empties that table and works from the top down. Only that method stores
 * code in the blocks; the other loops discard the result and keep the colouring.
 */
#include "softplc/StlCompiler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <vector>

#include "softplc/StlCode.h"
#include "softplc/StlLiterale.h"

namespace {

struct Wort {
  std::string_view Text;
  uint16_t Code;
  int32_t Farbklasse;
};

// A word list with its words grouped by first character.
struct Wortliste {
  std::vector<Wort> Worte;
  // Indices into Worte by first byte, so a search tries only words that can start at the current
  // character. A word must not be empty, because the constructor reads Text[0].
  std::array<std::vector<size_t>, 256> NachZeichen;
  explicit Wortliste(std::vector<Wort> worte) : Worte(std::move(worte)) {
    for (size_t i = 0; i < Worte.size(); ++i) NachZeichen[static_cast<unsigned char>(Worte[i].Text[0])].push_back(i);
  }
};

// Words of the word pass in the order they are tried; among equally long
// words the earlier one wins.
const Wortliste& suchworte() {
  // Built once on first use and kept for the life of the program, so the Wort pointers that
  // findeLaengstes returns stay valid.
  static const Wortliste liste([] {
    std::vector<Wort> w;
    auto nimm = [&](int von, int bis) {
      for (int e = von; e < bis; ++e)
        w.push_back({Befehlstabelle[static_cast<size_t>(e)], WortcodeVonEintrag(e), FarbeNormal});
    };
    // The list order is part of the language: instruction words come before parameter words, and
    // these before operand areas. In "U E 1.0" the words U and E are equally long, so U is taken
    // first.
    nimm(0, StlErstesOperandenwort);
    nimm(StlErstesParameterwort, StlErstesZahlzeichen);
    nimm(StlErstesOperandenwort, StlErstesParameterwort);
    w.push_back({"#def", WcDef, FarbeBausteinwort});
    w.push_back({"*****", WcSterne, FarbeBausteinwort});
    return w;
  }());
  return liste;
}

// Jump words have a list of their own because zerlege searches for them, with the label behind
// them, before the general words.
const Wortliste& sprungworte() {
  static const Wortliste liste([] {
    std::vector<Wort> w;
    for (int e = StlErstesSprungwort; e < StlAnzahlWorte; ++e)
      w.push_back({Befehlstabelle[static_cast<size_t>(e)], WortcodeVonEintrag(e), FarbeNormal});
    return w;
  }());
  return liste;
}

// Longest word of the list that occurs in `text` (first in list order among
// equally long ones) and the place of its first occurrence.
const Wort* findeLaengstes(const Wortliste& liste, const std::string& text, size_t& position, bool ohneSaSe) {
  const Wort* bestes = nullptr;
  size_t bestesIndex = 0;
  for (size_t p = 0; p < text.size(); ++p) {
    for (size_t i : liste.NachZeichen[static_cast<unsigned char>(text[p])]) {
      const Wort& w = liste.Worte[i];
      // A candidate must be longer than the best so far, or equally long with a smaller list
      // index. A later occurrence of the same word has the same index and is skipped, so the first
      // place in the text stands.
      if (bestes && (w.Text.size() < bestes->Text.size() || (w.Text.size() == bestes->Text.size() && i >= bestesIndex)))
        continue;
      // With ohneSaSe the words SA and SE are passed over. They take a timer number without a
      // point, so in "SE1.0" the letters have to be read as S and E.
      if (ohneSaSe && (w.Code == OpSA || w.Code == OpSE)) continue;
      // Near the end of the text compare sees a shorter piece, which is unequal to the word, so a
      // word cannot match past the end.
      if (text.compare(p, w.Text.size(), w.Text) != 0) continue;
      bestes = &w;
      bestesIndex = i;
      position = p;
    }
  }
  return bestes;
}

bool istZiffer(char c) { return c >= '0' && c <= '9'; }
bool istMarkenzeichen(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
// Brackets, comma and the letters A to F count as well as digits, signs and point, so grouped or
// hexadecimal digits stay in one number word.
bool istZahlzeichen(char c) {
  return istZiffer(c) || c == '+' || c == '-' || c == 'e' || c == '_' || c == '(' || c == ')' || c == ',' || c == '.' ||
         (c >= 'A' && c <= 'F');
}

// Overwrites consumed text with blanks instead of erasing it. The columns of the remaining text
// stay the same, so each token position is valid for the original line and can be used for
// sorting.
void leere(std::string& text, size_t start, size_t anzahl) {
  for (size_t i = start; i < text.size() && i - start < anzahl; ++i) text[i] = ' ';
}

std::string ohneLeerzeichen(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t') s += c;
  return s;
}

std::string format(const char* muster, int a, int b) {
  char puffer[512];
  std::snprintf(puffer, sizeof puffer, muster, a, b);
  return puffer;
}

// Instructions that stand alone on the line. O is left out although it may stand alone too,
// because it gets the operand kind ArtLogikOhne instead of 0.
constexpr uint16_t ohneOperand[] = {OpKlammerZu,
                                    OpPlusD,
                                    OpMinusD,
                                    OpMalD,
                                    OpDurchD,
                                    OpGleichD,
                                    OpUngleichD,
                                    OpKleinerGleichD,
                                    OpGroesserGleichD,
                                    OpGroesserD,
                                    OpKleinerD,
                                    OpPlusR,
                                    OpMinusR,
                                    OpMalR,
                                    OpDurchR,
                                    OpGleichR,
                                    OpUngleichR,
                                    OpKleinerGleichR,
                                    OpGroesserGleichR,
                                    OpGroesserR,
                                    OpKleinerR,
                                    OpPlusI,
                                    OpMinusI,
                                    OpMalI,
                                    OpDurchI,
                                    OpGleichI,
                                    OpUngleichI,
                                    OpKleinerGleichI,
                                    OpGroesserGleichI,
                                    OpGroesserI,
                                    OpKleinerI,
                                    OpABS,
                                    OpACOS,
                                    OpASIN,
                                    OpATAN,
                                    OpCOS,
                                    OpEXP,
                                    OpLN,
                                    OpSIN,
                                    OpSQR,
                                    OpSQRT,
                                    OpTAN,
                                    OpBEA,
                                    OpBEB,
                                    OpBE,
                                    OpCLR,
                                    OpMOD,
                                    OpNOT,
                                    OpSET,
                                    OpSAVE,
                                    OpBTD,
                                    OpBTI,
                                    OpDTB,
                                    OpDTR,
                                    OpINVD,
                                    OpINVI,
                                    OpITB,
                                    OpITD,
                                    OpNEGD,
                                    OpNEGI,
                                    OpNEGR,
                                    OpRND,
                                    OpRNDPlus,
                                    OpRNDMinus,
                                    OpTAD,
                                    OpTAW,
                                    OpTRUNC,
                                    OpDEC,
                                    OpENT,
                                    OpINC,
                                    OpLEAVE,
                                    OpPOP,
                                    OpPUSH,
                                    OpTAK,
                                    OpOKlammer,
                                    OpONKlammer,
                                    OpUKlammer,
                                    OpUNKlammer,
                                    OpXKlammer,
                                    OpXNKlammer,
                                    OpOD,
                                    OpOW,
                                    OpUD,
                                    OpUW,
                                    OpXOD,
                                    OpXOW,
                                    OpRLD,
                                    OpRLDA,
                                    OpRRD,
                                    OpRRDA,
                                    OpSLD,
                                    OpSLW,
                                    OpSRD,
                                    OpSRW,
                                    OpSSD,
                                    OpSSI};

bool istOhneOperand(uint16_t code) {
  return std::find(std::begin(ohneOperand), std::end(ohneOperand), code) != std::end(ohneOperand);
}

// Byte areas of the store and their sizes by area word.
int bereichsgroesse(uint16_t bereich) {
  switch (bereich) {
    case BerA:
    case BerAB:
    case BerAW:
    case BerAD:
    case BerE:
    case BerEB:
    case BerEW:
    case BerED:
      return SpsGroesseE;
    case BerM:
    case BerMB:
    case BerMW:
    case BerMD:
      return SpsGroesseM;
    case BerPEB:
    case BerPEW:
    case BerPED:
      return SpsGroessePE;
    case BerPAB:
    case BerPAW:
    case BerPAD:
      return SpsGroessePA;
    default:
      return 0;
  }
}
// Access width in bytes; byte and bit areas fall under the default of 1. Callers subtract it from
// the area size to get the highest start address.
int bereichsbreite(uint16_t bereich) {
  switch (bereich) {
    case BerAW:
    case BerEW:
    case BerMW:
    case BerPEW:
    case BerPAW:
    case BerDBW:
      return 2;
    case BerAD:
    case BerED:
    case BerMD:
    case BerPED:
    case BerPAD:
    case BerDBD:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

// Layout carries more than the layout digits: it is empty when nothing needs rewriting, and after
// a failure it carries the message or the "-" mark. UebersetzeZeile reads it in both cases.
struct StlCompiler::Ergebnis {
  Codezeile Code;
  std::string Layout;
};

// station counts from 0, and messages print station_ + 1. The block table works on the same store
// and text as the compiler, so its line numbers and block indices can be used directly on both.
StlCompiler::StlCompiler(StlTextModell& modell, SpsSpeicher& speicher, int station, StlCompilerUmfeld& umfeld)
    : modell_(modell), speicher_(speicher), station_(station), umfeld_(umfeld), tabelle_(speicher, modell) {}

// Takes the next slot of the fixed token table. When the table is full it sets ueberlauf_ and
// returns null; the whole line is refused later, so a partly filled table is not matched.
Zeilentoken* StlCompiler::neuesToken() {
  if (anzahl_ >= StlMaxTokens) {
    ueberlauf_ = true;
    return nullptr;
  }
  Zeilentoken& t = tokens_[static_cast<size_t>(anzahl_++)];
  t.Wortcode = WcLeer;
  t.Position = -1;
  return &t;
}

std::string StlCompiler::bausteinName(int index) const {
  // An index outside the current blocks is answered with "OB". The count is clamped to the size of
  // the block array before it serves as a limit.
  if (index < 0 || index >= std::clamp(tabelle_.Anzahl(), 0, SpsMaxBausteine)) return "OB";
  return speicher_.Bausteine[index].Typ == SpsTypFC ? "FC" : "OB";
}

// Splits the line into the token table.
void StlCompiler::zerlege(int zeile, const std::string& text) {
  std::string arbeit = text;
  const size_t letzte = arbeit.empty() ? 0 : arbeit.size() - 1;  // the paragraph mark
  // Returns false only when the token table is full. Inside an inner loop or switch the break that
  // follows leaves just that inner level, so the checks of ueberlauf_ further down end the outer
  // loop.
  auto setze = [&](uint16_t code, std::string tokentext, size_t position, int32_t klasse) {
    Zeilentoken* t = neuesToken();
    if (!t) return false;
    t->Text = std::move(tokentext);
    t->Wortcode = code;
    t->Position = static_cast<int32_t>(position);
    t->Farbklasse = klasse;
    return true;
  };

  // Looking up a label registers it in the block table, so it is tried once per line and not again
  // on later passes of the loop.
  bool markeVersucht = false;
  bool gross = false;
  // Each pass takes at most one word from the general list, blanks it and looks again at what is
  // left. The loop ends when no table word remains or the token table is full. The steps inside
  // are ordered so that free text and values are gone before the word search could find letters in
  // them.
  while (!ueberlauf_) {
    // Comment: from "//" to the end of the line, with a tab in front.
    if (size_t p = arbeit.find("//"); p != std::string::npos && p < letzte) {
      // The text comes from the untouched line, so the comment keeps its case. Blanking the rest
      // first means that colons, points and words inside a comment are not seen by the later
      // steps.
      if (!setze(WcKommentar, "\t" + text.substr(p, letzte - p), p, FarbeKommentar)) break;
      kommentar_ = true;
      leere(arbeit, p, letzte - p);
    }
    // Jump-label definition: four letters or digits and a colon.
    if (!markeVersucht) {
      markeVersucht = true;
      if (auto marke = StlMarkeDerZeile(arbeit)) {
        const size_t p = arbeit.find(':');
        const int b = tabelle_.BausteinZuZeile(zeile);
        // Checked before the label is registered, so a line beyond the limit leaves no entry in
        // the block table.
        if (std::string meldung = kapazitaetsfehler(zeile); !meldung.empty()) {
          markeAbgelehnt_ = true;  // no label on a line the block cannot hold
          markenfehler_ = meldung;
        } else {
          switch (tabelle_.LoeseSprungmarkenAuf(zeile, *marke)) {
            case StlMarkenErgebnis::Registriert:
              // The token gets the position of the colon, 4 for "M001:" at the start of the line,
              // while all five characters are blanked. It still sorts before the instruction that
              // follows.
              if (!setze(WcMarke, *marke + ":", p, FarbeNormal)) break;
              leere(arbeit, p - 4, 5);
              break;
            case StlMarkenErgebnis::Voll:
              markeAbgelehnt_ = true;
              markenfehler_ = "In Station Nr. " + std::to_string(station_ + 1) + ", " + bausteinName(b) + " " +
                              std::to_string(speicher_.Bausteine[b].Nummer) + ", Zeile " + std::to_string(zeile) +
                              ": Mehr als 64 Sprungmarken in einem Baustein sind nicht möglich.\n\n"
                              "Programm wird abgebrochen.";
              break;
            case StlMarkenErgebnis::Doppelt:
            case StlMarkenErgebnis::KeinBaustein:
              // Both cases mark the line red without a message, since markenfehler_ stays empty.
              markeAbgelehnt_ = true;
              break;
          }
        }
      }
    }
    if (ueberlauf_) break;
    // Real number with an exponent mark.
    for (std::string_view zeichen : {"e+", "e-", "E+", "E-"}) {
      // Reals are cut out before the word search, which would otherwise take the E of the exponent
      // for the operand area E.
      const size_t q = arbeit.find(zeichen);
      if (q == std::string::npos) continue;
      size_t ende = q + 2;
      while (ende < letzte && istZiffer(arbeit[ende])) ++ende;
      size_t anfang = q;
      while (anfang > 0 && istZiffer(arbeit[anfang - 1])) --anfang;
      // Digits are required on both sides of the mark. In "1.5e+03" the mark is at 3, the digits
      // behind it end at 7, and the search to the left moves over "5", the point and "1" to 0.
      bool gueltig = anfang < q && ende > q + 2;
      if (gueltig && anfang > 0 && arbeit[anfang - 1] == '.') {
        size_t vorPunkt = anfang - 1;
        while (vorPunkt > 0 && istZiffer(arbeit[vorPunkt - 1])) --vorPunkt;
        if (vorPunkt < anfang - 1)
          anfang = vorPunkt;
        else
          gueltig = false;
      }
      // A sign directly in front belongs to the number, so "-1.5e+3" is one token.
      if (gueltig && anfang > 0 && (arbeit[anfang - 1] == '+' || arbeit[anfang - 1] == '-')) --anfang;
      if (gueltig) {
        if (!setze(WcReal, text.substr(anfang, ende - anfang), anfang, FarbeNormal)) break;
        leere(arbeit, anfang, ende - anfang);
      }
      break;  // only the first mark found counts
    }
    if (ueberlauf_) break;
    // Character literal in single quotes; keeps its case.
    if (size_t q = arbeit.find('\''); q != std::string::npos) {
      // Without a closing quote no token is made. A complete literal is blanked, so letters
      // between the quotes are not found as words.
      if (size_t r = arbeit.find('\'', q + 1); r != std::string::npos) {
        if (!setze(WcZahlPunkt, text.substr(q, r - q + 1), q, FarbeNormal)) break;
        leere(arbeit, q, r - q + 1);
      }
    }
    if (!gross) {
      // The table words and the label check need capital letters. Comments, reals and character
      // literals are copied from the original text and are not affected.
      arbeit = StlGross(arbeit);
      gross = true;
    }
    // Values behind literal prefixes; the prefix itself is left to the word pass.
    struct Praefix {
      std::string_view Text;
      uint16_t Code;
      bool (*Pruefe)(std::string&);
    };
    static constexpr Praefix praefixe[] = {{"S5T#", WcS5TWert, PruefeZeitLiteral},
                                           {"B#", WcBWert, PruefeByteLiteral},
                                           {"W#", WcWWert, PruefeWortLiteral},
                                           {"DW#", WcDWWert, PruefeDoppelwortLiteral}};
    for (const auto& praefix : praefixe) {
      // The four prefixes are searched one after the other, and "W#" also occurs within "DW#". The
      // loop below therefore skips a hit with a D in front of it.
      size_t q = arbeit.find(praefix.Text);
      // "W#" inside "DW#" belongs to the double word.
      while (praefix.Code == WcWWert && q != std::string::npos && q > 0 && arbeit[q - 1] == 'D')
        q = arbeit.find(praefix.Text, q + 1);
      if (q == std::string::npos) continue;
      size_t wertAnfang = q + praefix.Text.size();
      std::string wert = ohneLeerzeichen(std::string_view(arbeit).substr(wertAnfang));
      // The prefix stays in the line until the word search removes it, so a later pass can meet it
      // again. By then its value is blanked and only the line end is left, which must not produce
      // a second value token.
      if (wert.find_first_not_of("\r\n") == std::string::npos) continue;
      // The check takes wert by reference, and the token stores the text as the check leaves it.
      // If the check fails, the characters stay in the line for the following steps.
      if (!praefix.Pruefe(wert)) continue;
      // The base mark "16#" or "2#" belongs to the prefix word ("B#16#", "W#2#").
      while (wertAnfang < letzte && (arbeit[wertAnfang] == ' ' || arbeit[wertAnfang] == '\t')) ++wertAnfang;
      // Moves the start of the value past the base mark so that the mark survives for the word
      // search. In "L W#16#00FF" the value starts at column 7, and "W#16#" remains in front of it.
      for (std::string_view basis : {"16#", "2#"})
        if (arbeit.compare(wertAnfang, basis.size(), basis) == 0) {
          wertAnfang += basis.size();
          break;
        }
      if (!setze(praefix.Code, wert, wertAnfang, FarbeNormal)) break;
      // Everything up to the paragraph mark is blanked, because hexadecimal digits such as A or E
      // would otherwise be found as operand areas.
      leere(arbeit, wertAnfang, letzte > wertAnfang ? letzte - wertAnfang : 0);
    }
    if (ueberlauf_) break;
    // Jump word and the label it names.
    size_t p = 0;
    // This must run before the general word search, which would take single letters out of a jump
    // word. The longest word wins, so SPBNB is not cut short to SPB.
    if (const Wort* sprung = findeLaengstes(sprungworte(), arbeit, p, false)) {
      if (!setze(sprung->Code, std::string(sprung->Text), p, FarbeNormal)) break;
      leere(arbeit, p, sprung->Text.size());
      size_t a = p + sprung->Text.size();
      // The label ends in front of the paragraph mark. The maximum keeps the range from becoming
      // negative when the jump word reaches to the end of the line.
      size_t e = std::max(a, letzte);
      while (a < e && (arbeit[a] == ' ' || arbeit[a] == '\t')) ++a;
      while (e > a && (arbeit[e - 1] == ' ' || arbeit[e - 1] == '\t')) --e;
      // Only exactly four letters or digits form a label reference. For "SPA M001" the range is 4
      // to 8. With anything else the reference token is missing, and pruefeAnweisung rejects the
      // jump.
      if (e - a == 4 &&
          std::all_of(arbeit.begin() + static_cast<long>(a), arbeit.begin() + static_cast<long>(e), istMarkenzeichen)) {
        if (!setze(WcMarkenverweis, arbeit.substr(a, 4), a, FarbeNormal)) break;
        leere(arbeit, a, 4);
      }
    }
    // Word: the longest table word anywhere in the line.
    const bool mitPunkt = arbeit.find('.') != std::string::npos;
    // Words need no blanks around them, so "MW10" yields MW and leaves "10" for the number words.
    // The point that rules out SA and SE is looked for after comments, exponent reals and
    // character literals have been blanked.
    const Wort* wort = findeLaengstes(suchworte(), arbeit, p, mitPunkt);
    if (!wort) break;
    if (!setze(wort->Code, std::string(wort->Text), p, wort->Farbklasse)) break;
    leere(arbeit, p, wort->Text.size());
  }

  // Number words out of what is left.
  for (char& c : arbeit)
    if (c == '\t') c = ' ';
  std::string wort;
  size_t anfang = 0;
  bool imWort = false;
  auto beende = [&] {
    // PruefeByteBitAdresse decides the word code, for example for a plain number, a byte.bit
    // address or a number ending in a point. A word without a single number character yields no
    // token.
    if (imWort && !wort.empty()) setze(PruefeByteBitAdresse(wort), wort, anfang, FarbeNormal);
    wort.clear();
    imWort = false;
  };
  for (size_t i = 0; i < arbeit.size() && !ueberlauf_; ++i) {
    const char c = arbeit[i];
    if (c == ' ' || c == '\r' || c == '\n') {
      beende();
      continue;
    }
    if (!imWort) {
      imWort = true;
      anfang = i;
    }
    // Other characters are dropped without ending the word; only a blank or a line end does that.
    if (istZahlzeichen(c)) wort += c;
  }
  // Closes a number word that reaches to the end of the text with no blank or line end behind it.
  if (!ueberlauf_) beende();

  // Tokens are found by kind and length, not by column. For "L MW 10" the order found is MW, L,
  // 10, and sorting restores L, MW, 10. pruefeAnweisung relies on this, also for the label being
  // first and the comment last.
  std::stable_sort(tokens_.begin(), tokens_.begin() + anzahl_,
                   [](const Zeilentoken& a, const Zeilentoken& b) { return a.Position < b.Position; });
}

// The message for a line beyond its block's 4096 instructions, else empty.
std::string StlCompiler::kapazitaetsfehler(int zeile) const {
  const int b = tabelle_.BausteinZuZeile(zeile);
  // The header line has distance 0 and takes up an instruction itself. With 4096 places the line
  // at distance 4095 is the last one accepted. Lines outside a block have no limit here.
  if (b < 0 || zeile - speicher_.Bausteine[b].Startzeile < SpsMaxAnweisungen) return {};
  return "In Station Nr. " + std::to_string(station_ + 1) + ", " + bausteinName(b) + " " +
         std::to_string(speicher_.Bausteine[b].Nummer) + ", Zeile " + std::to_string(zeile) +
         ": Ein Baustein kann höchstens 4096 Anweisungen enthalten.\n\nProgramm wird abgebrochen.";
}

std::optional<Codezeile> StlCompiler::fehlerzeile(int zeile, const std::string& meldung) {
  // Marking the line changes the model. The count taken beforehand lets the table treat this as a
  // change of colour only and not as edited text.
  const uint64_t vorher = modell_.Aenderungen();
  modell_.MarkiereRot(zeile);
  tabelle_.TextUnveraendert(vorher);
  // The message appears only while the run is on; during editing the red line is the only sign.
  // The empty result is returned either way, so callers can return this call directly.
  if (!meldung.empty() && umfeld_.RunAn()) umfeld_.Meldung(meldung);
  return std::nullopt;
}

std::optional<Codezeile> StlCompiler::UebersetzeZeile(int zeile) {
  // The reset comes before the check of the line number, so even a call with an invalid line
  // leaves no tokens of the previous one behind.
  for (int i = 0; i < anzahl_; ++i) {
    Zeilentoken& t = tokens_[static_cast<size_t>(i)];
    t.Text.clear();  // keeps its buffer for the next line
    t.Wortcode = t.Position = t.Farbklasse = 0;
  }
  anzahl_ = 0;
  ueberlauf_ = false;
  kommentar_ = false;
  markeAbgelehnt_ = false;
  markenfehler_.clear();
  if (!modell_.IstZeile(zeile)) return std::nullopt;
  if (modell_.Zeile(zeile).size() > static_cast<size_t>(StlMaxZeilenlaenge)) return fehlerzeile(zeile, "");

  zerlege(zeile, modell_.LiesZeile(zeile, StlMaxZeilenlaenge + 1));
  // A line with too many tokens is refused as a whole, because the tokens collected so far could
  // by chance form a valid statement.
  if (ueberlauf_) return fehlerzeile(zeile, "");
  if (markeAbgelehnt_) return fehlerzeile(zeile, markenfehler_);

  Ergebnis ergebnis;
  if (!pruefeAnweisung(zeile, ergebnis)) {
    // pruefeAnweisung has already answered a jump to a missing label at a run start
    if (ergebnis.Layout == "-") return std::nullopt;
    return fehlerzeile(zeile, ergebnis.Layout);
  }
  // Such a line also skips the capacity check below; GeneriereProgrammcode tests its own index
  // before it stores anything.
  if (ergebnis.Layout.empty()) return ergebnis.Code;  // no token: line stays

  // Every line of a block is one instruction; a block holds at most 4096.
  if (std::string meldung = kapazitaetsfehler(zeile); !meldung.empty()) return fehlerzeile(zeile, meldung);

  // The capacity check above had to wait until pruefeAnweisung was done, since a header line
  // registers its block there and then counts as the first line of it. Rewriting the line is again
  // reported to the table as no change of text.
  const uint64_t vorher = modell_.Aenderungen();
  FaerbeZeile(modell_, zeile, tokens_, anzahl_, ergebnis.Layout);
  tabelle_.TextUnveraendert(vorher);
  return ergebnis.Code;
}

std::string StlCompiler::ParseZeile(int zeile) {
  // This has the same effects as UebersetzeZeile, including colouring and registration; only the
  // form of the result differs.
  auto code = UebersetzeZeile(zeile);
  return code ? StlFormatiereCodezeile(*code) : std::string(StlFehlerzeile);
}

// Matches the sorted tokens against the statement forms. On success fills the
// code and the layout (empty layout: no token, the line is not rewritten). On
// failure the layout holds the message for a run start, or "-" when the line
// must not be marked.
bool StlCompiler::pruefeAnweisung(int zeile, Ergebnis& e) {
  // A leading label and a trailing comment are left out of the count, so the statement forms below
  // see only the n tokens of the instruction itself.
  const int m = (anzahl_ > 0 && tokens_[0].Wortcode == WcMarke) ? 1 : 0;
  const int n = anzahl_ - m - (kommentar_ ? 1 : 0);
  // Returns -1 past the last token, so forms can test any position without checking n. text() has
  // no such limit and may be used only after code() has confirmed the token.
  auto code = [&](int i) -> int32_t { return i < n ? tokens_[static_cast<size_t>(m + i)].Wortcode : -1; };
  auto text = [&](int i) -> const std::string& { return tokens_[static_cast<size_t>(m + i)].Text; };
  auto zahl = [&](int i) { return LiesDezimal(text(i)); };
  // Fills the result and returns true, so a form can return this call directly. The layout digits
  // are handed on to FaerbeZeile. The counterpart fehler returns false, which allows "form ||
  // fehler()".
  auto ok = [&](uint16_t opcode, uint16_t art, uint32_t operand, const char* layout) {
    e.Code = {opcode, art, operand};
    e.Layout = layout;
    return true;
  };
  auto fehler = [&](std::string meldung = {}) {
    e.Layout = std::move(meldung);
    return false;
  };

  if (anzahl_ == 0) return ok(WcLeer, 0, 0, "");
  // A line with only a label or comment is valid and gets the comment opcode. It still occupies a
  // place in its block.
  if (n <= 0) return ok(WcKommentar, 0, 0, "0");
  for (int i = 0; i < n; ++i)
    if (code(i) == WcMarke || code(i) == WcKommentar) return fehler();

  const int32_t s = code(0);

  // Plain values of operand tokens.
  auto nummer = [&](int i, int64_t grenze, int64_t& wert) {  // number word 0..grenze
    if (code(i) != WcZahl) return false;
    wert = zahl(i);
    return wert >= 0 && wert <= grenze;
  };
  // byte.bit word within an area of `groesse` bytes.
  auto byteBit = [&](int i, int groesse, uint32_t& operand) {
    // Byte 3, bit 5 becomes 0x00030020: the byte in the upper half and the mask 1 << 5 below.
    if (code(i) != WcByteBit) return false;
    const std::string& t = text(i);
    const size_t punkt = t.find('.');
    const int64_t byte = LiesVorzeichenlos(t.substr(0, punkt));
    const int64_t bit = LiesVorzeichenlos(t.substr(punkt + 1));
    if (byte >= groesse || bit > 7) return false;
    operand = StlKodiereBit(static_cast<uint32_t>(byte), static_cast<uint32_t>(bit));
    return true;
  };
  auto dbNummer = [&](int i, uint32_t& db) {
    // Character literals share this word code, so a text starting with a quote is excluded before
    // the number is read.
    if (code(i) != WcZahlPunkt || text(i).empty() || text(i)[0] == '\'') return false;
    const int64_t wert = LiesVorzeichenlos(text(i));
    if (wert >= SpsAnzahlDatenbausteine) return false;
    db = static_cast<uint32_t>(wert);
    return true;
  };
  // Bit operands: "A"/"E"/"M" b.k (kinds from the table) or "DB" d. "DBX" b.k.
  auto bitOperand = [&](uint16_t artA, uint16_t artE, uint16_t artM, uint16_t artDBX) {
    uint32_t operand = 0;
    if (n == 3 && (code(1) == BerA || code(1) == BerE || code(1) == BerM) &&
        byteBit(2, bereichsgroesse(static_cast<uint16_t>(code(1))), operand))
      return ok(static_cast<uint16_t>(s), code(1) == BerA ? artA : code(1) == BerE ? artE : artM, operand, "1111");
    uint32_t db = 0;
    if (n == 5 && code(1) == BerDB && dbNummer(2, db) && code(3) == BerDBX &&
        byteBit(4, SpsGroesseDatenbaustein, operand))
      return ok(static_cast<uint16_t>(s), artDBX, operand + (db << 8), "110010");
    return false;
  };
  // T and Z have no operand-area word; behind an instruction they arrive with the codes OpT and
  // OpZ. Number 5 is stored as 0x00050000.
  auto zeitZaehler = [&](int32_t bereich, uint16_t art) {  // "T" n or "Z" n
    int64_t wert = 0;
    const int64_t grenze = (bereich == OpT ? SpsAnzahlTimer : SpsAnzahlZaehler) - 1;
    if (n == 3 && code(1) == bereich && nummer(2, grenze, wert))
      return ok(static_cast<uint16_t>(s), art, StlKodiereAdresse(static_cast<uint32_t>(wert)), "1111");
    return false;
  };
  // Byte, word or double word of an area or a data block ("L" and "T").
  auto bereichsOperand = [&](std::initializer_list<uint16_t> bereiche) {
    int64_t wert = 0;
    if (n == 3 && std::find(bereiche.begin(), bereiche.end(), code(1)) != bereiche.end()) {
      const auto bereich = static_cast<uint16_t>(code(1));
      // The limit keeps the whole access inside the area: with 128 bytes a double word could start
      // at 124 at the latest. The area code itself becomes the operand kind.
      if (nummer(2, bereichsgroesse(bereich) - bereichsbreite(bereich), wert))
        return ok(static_cast<uint16_t>(s), bereich, StlKodiereAdresse(static_cast<uint32_t>(wert)), "1111");
      return false;
    }
    uint32_t db = 0;
    if (n == 5 && code(1) == BerDB && dbNummer(2, db) &&
        (code(3) == BerDBB || code(3) == BerDBW || code(3) == BerDBD)) {
      const auto bereich = static_cast<uint16_t>(code(3));
      // Here the DB number fills the lower half, so byte 4 of DB 10 becomes 0x0004000A, unlike the
      // bit form with its mask.
      if (nummer(4, SpsGroesseDatenbaustein - bereichsbreite(bereich), wert))
        return ok(static_cast<uint16_t>(s), bereich, StlKodiereDbAdresse(db, static_cast<uint32_t>(wert)), "110010");
    }
    return false;
  };

  // Block header.
  if (s == WcSterne) {
    int64_t wert = 0;
    if (n != 4 || (code(1) != BerOB && code(1) != BerFC) || !nummer(2, 65535, wert) || code(3) != WcSterne)
      return fehler();
    const int32_t typ = code(1) == BerOB ? SpsTypOB : SpsTypFC;
    const char* name = typ == SpsTypOB ? "OB" : "FC";
    // This registers the block or moves its entry, so it comes after the form check; a malformed
    // header leaves the table alone.
    switch (tabelle_.SortiereBausteine(zeile, typ, static_cast<int32_t>(wert))) {
      case StlBausteinErgebnis::Registriert:
      case StlBausteinErgebnis::Verschoben:
        return ok(WcSterne, 0, 0, "01111");
      case StlBausteinErgebnis::Doppelt:
        return fehler("In Station Nr. " + std::to_string(station_ + 1) + ", Zeile " + std::to_string(zeile) +
                      ": Der Baustein " + name + " " + std::to_string(wert) +
                      " ist bereits vorhanden.\n\n"
                      "Programm wird abgebrochen.");
      case StlBausteinErgebnis::Voll:
        return fehler("In Station Nr. " + std::to_string(station_ + 1) + ", Zeile " + std::to_string(zeile) +
                      ": Mehr als 64 Bausteine sind nicht möglich.\n\nProgramm wird abgebrochen.");
    }
    return fehler();
  }

  // Jump with its label.
  if (StlIstSprung(static_cast<uint16_t>(s))) {
    if (n != 2 || code(1) != WcMarkenverweis) return fehler();
    // The target comes back as hexadecimal text, and "FFFFFFFF" stands for a label that was not
    // found. Outside a run this is no error: the line is accepted with that value as its operand.
    const std::string ziel = tabelle_.SucheSprungziel(text(1), zeile);
    const int b = tabelle_.BausteinZuZeile(zeile);
    if (ziel == "FFFFFFFF" && b >= 0 && umfeld_.RunAn()) {
      const int32_t typ = speicher_.Bausteine[b].Typ;
      const char* muster = typ == SpsTypOB    ? "In Station Nr. %d, OB %d wurde die Sprungmarke "
                           : typ == SpsTypFC  ? "In Station Nr. %d, FC %d wurde die Sprungmarke "
                           : typ == SpsTypFB  ? "In Station Nr. %d, FB %d wurde die Sprungmarke "
                           : typ == SpsTypSFC ? "In Station Nr. %d, SFC %d wurde die Sprungmarke "
                           : typ == SpsTypSFB ? "In Station Nr. %d, SFB %d wurde die Sprungmarke "
                                              : nullptr;
      if (muster)
        umfeld_.Meldung(format(muster, station_ + 1, speicher_.Bausteine[b].Nummer) + text(1) +
                        " nicht gefunden !\n\nProgramm wird abgebrochen.");
      else
        umfeld_.Meldung("Systeminterner Fehler.\n\nBitte kontaktieren Sie Ihren Software-Provider !");
      // The message has been shown and the run is switched off here. The "-" tells UebersetzeZeile
      // to return no code without marking the line or reporting it again.
      umfeld_.RunAus();
      return fehler("-");
    }
    return ok(static_cast<uint16_t>(s), 0, static_cast<uint32_t>(std::stoul(ziel, nullptr, 16)), "112");
  }

  // "+ n": add a constant.
  if (s == WcZahl && text(0) == "+") {
    if (n != 2 || code(1) != WcZahl) return fehler();
    const int64_t wert = zahl(1);
    if (wert < std::numeric_limits<int32_t>::min() || wert > std::numeric_limits<int32_t>::max()) return fehler();
    // The whole signed 32-bit range is allowed, and negative values are stored in two's
    // complement, -1 as 0xFFFFFFFF.
    return ok(OpKonstanteAddieren, 0, static_cast<uint32_t>(static_cast<int32_t>(wert)), "111");
  }

  // FC 105 parameter lines at their fixed distance below the call.
  static constexpr std::pair<uint16_t, int> parameterzeilen[] = {{ParIN, 1},      {ParHI_LIM, 2},  {ParLO_LIM, 3},
                                                                 {ParBIPOLAR, 4}, {ParRET_VAL, 5}, {ParOUT, 6}};
  for (const auto& [parameter, abstand] : parameterzeilen) {
    if (s != parameter) continue;
    if (zeile < abstand || !ZeileEnthaelt(modell_, "CALLFC105", zeile - abstand)) return fehler();
    if (code(1) != OpParameterZuweisung) return fehler();
    int64_t wert = 0;
    auto adresse = [&](uint16_t bereich, int breite) {
      return n == 4 && code(2) == bereich && nummer(3, SpsGroesseM - breite, wert);
    };
    switch (parameter) {
      case ParIN:
        // Parameter operands hold the plain byte number and are not shifted into the upper half
        // like other addresses. The kinds for MW and MD have the same value, so the opcode tells
        // which width is meant.
        if (adresse(BerMW, 2)) return ok(ParIN, ArtParameterMW, static_cast<uint32_t>(wert), "22102");
        if (n == 4 && code(2) == BerPEW && nummer(3, SpsGroessePE - 2, wert))
          return ok(ParIN, ArtParameterPEW, static_cast<uint32_t>(wert), "22102");
        return fehler();
      case ParHI_LIM:
      case ParLO_LIM:
        if (n == 3 && code(2) == WcReal) {
          auto bits = LiesReal(text(2));
          if (!bits) return fehler();
          return ok(parameter, ArtParameterReal, *bits, "2111");
        }
        if (adresse(BerMD, 4)) return ok(parameter, ArtParameterMD, static_cast<uint32_t>(wert), "21103");
        return fehler();
      case ParBIPOLAR:
        if (n == 3 && (code(2) == ParTRUE || code(2) == ParFALSE))
          return ok(ParBIPOLAR, ArtParameterBool, code(2) == ParTRUE ? 1 : 0, "2113");
        return fehler();
      case ParRET_VAL:
        if (adresse(BerMW, 2)) return ok(ParRET_VAL, ArtParameterMW, static_cast<uint32_t>(wert), "21103");
        return fehler();
      case ParOUT:
        if (adresse(BerMD, 4)) return ok(ParOUT, ArtParameterMD, static_cast<uint32_t>(wert), "22103");
        return fehler();
    }
    return fehler();
  }

  // Only instruction words may open a statement from here on; operand areas, numbers and other
  // parameter words are refused.
  if (s < 256 || s > OpBE) return fehler();
  const auto op = static_cast<uint16_t>(s);

  if (n == 1 && op == OpO) return ok(OpO, ArtLogikOhne, 0, "11");
  if (n == 1 && istOhneOperand(op)) return ok(op, 0, 0, "13");

  switch (op) {
    case OpZuweisung:
    case OpFN:
    case OpFP:
      // The operand kinds are numbered per group of instructions: a data block bit is 3 here, but
      // 4 for U or S. Each group therefore passes its own values.
      return bitOperand(ArtZuweisungA, ArtZuweisungE, ArtZuweisungM, ArtZuweisungDBX) || fehler();
    case OpU:
    case OpUN:
    case OpO:
    case OpON:
    case OpX:
    case OpXN:
    case OpR: {
      if (bitOperand(ArtLogikA, ArtLogikE, ArtLogikM, ArtLogikDBX)) return true;
      if (zeitZaehler(OpT, ArtLogikT) || zeitZaehler(OpZ, ArtLogikZ)) return true;
      // These status bits have no address; the operand kind alone tells them apart and the operand
      // stays 0.
      if (n == 2) {
        switch (code(1)) {
          case BerUO:
            return ok(op, ArtLogikUO, 0, "111");
          case BerBIE:
            return ok(op, ArtLogikBIE, 0, "111");
          case BerOV:
            return ok(op, ArtLogikOV, 0, "111");
          case BerOS:
            return ok(op, ArtLogikOS, 0, "111");
          default:
            break;
        }
      }
      return fehler();
    }
    case OpS:
      return bitOperand(ArtSetzeA, ArtSetzeE, ArtSetzeM, ArtSetzeDBX) || zeitZaehler(OpZ, ArtSetzeZ) || fehler();
    case OpSI:
      // The timer instructions differ in the kind they store, which is the timer type constant.
      return zeitZaehler(OpT, SpsTimerArtSI) || fehler();
    case OpSV:
      return zeitZaehler(OpT, SpsTimerArtSV) || fehler();
    case OpSE:
      return zeitZaehler(OpT, SpsTimerArtSE) || fehler();
    case OpSS:
      return zeitZaehler(OpT, SpsTimerArtSS) || fehler();
    case OpSA:
      return zeitZaehler(OpT, SpsTimerArtSA) || fehler();
    case OpFR:
      return zeitZaehler(OpT, ArtFreigabeT) || zeitZaehler(OpZ, ArtFreigabeZ) || fehler();
    case OpLC:
    case OpZR:
    case OpZV:
      return zeitZaehler(OpZ, 0) || fehler();
    case OpCALL:
    case OpCC:
    case OpUC: {
      int64_t wert = 0;
      // The block number is stored unshifted. Whether such a block exists is not checked here. An
      // SFC is accepted only behind CALL.
      if (n != 3 || !nummer(2, 65535, wert)) return fehler();
      const uint32_t nr = static_cast<uint32_t>(wert);
      if (code(1) == BerOB) return ok(op, ArtAufrufOB, nr, "1111");
      if (code(1) == BerFC) return ok(op, ArtAufrufFC, nr, "1111");
      if (code(1) == BerSFC && op == OpCALL) return ok(op, ArtAufrufSFC, nr, "1111");
      return fehler();
    }
    case OpBLD:
    case OpNOP: {
      int64_t wert = 0;
      // The number must be 0 or 1 but is not kept, so "NOP 0" and "NOP 1" give the same code.
      if (n == 2 && nummer(1, 1, wert)) return ok(op, 0, 0, "112");
      return fehler();
    }
    case OpT:
      if (n == 2 && code(1) == ParSTW) return ok(OpT, 0, 0, "112");
      // Transfer accepts the peripheral areas PAB, PAW and PAD, while the list for L has PEB, PEW
      // and PED in their place.
      return bereichsOperand({BerAB, BerAW, BerAD, BerEB, BerEW, BerED, BerMB, BerMW, BerMD, BerPAB, BerPAW, BerPAD}) ||
             fehler();
    case OpL: {
      if (n == 2) {
        switch (code(1)) {
          case WcZahl: {
            const int64_t wert = zahl(1);
            // A plain constant is limited to 16 bits with sign but stored extended to 32 bits.
            // Larger values need the form with the ParL prefix below.
            if (wert < -32768 || wert > 32767) return fehler();
            return ok(OpL, ArtLadeKonstante, static_cast<uint32_t>(static_cast<int32_t>(wert)), "112");
          }
          case WcReal: {
            auto bits = LiesReal(text(1));
            return bits ? ok(OpL, ArtLadeReal, *bits, "112") : fehler();
          }
          case ParSTW:
            return ok(OpL, ArtLadeSTW, 0, "112");
          case WcZahlPunkt: {
            const std::string& t = text(1);
            // At most four characters between the quotes are allowed, as they go into one 32-bit
            // operand. The quote test also rejects a number ending in a point, which has the same
            // word code.
            if (t.size() < 2 || t.front() != '\'' || t.back() != '\'' || t.size() - 2 > 4) return fehler();
            return ok(OpL, ArtLadeZeichen, WandleZeichenliteral(t), "111");
          }
          default:
            return fehler();
        }
      }
      if (n == 3) {
        switch (code(1)) {
          case ParL: {
            if (code(2) != WcZahl) return fehler();
            const int64_t wert = zahl(2);
            if (wert < std::numeric_limits<int32_t>::min() || wert > std::numeric_limits<int32_t>::max())
              return fehler();
            return ok(OpL, ArtLadeKonstante, static_cast<uint32_t>(static_cast<int32_t>(wert)), "111");
          }
          case ParS5T:
            if (code(2) != WcS5TWert) return fehler();
            return ok(OpL, ArtLadeS5T, static_cast<uint32_t>(BerechneZeitwert(text(2))), "1111");
          case OpZ: {
            int64_t wert = 0;
            if (!nummer(2, SpsAnzahlZaehler - 1, wert)) return fehler();
            return ok(OpL, ArtLadeZaehler, StlKodiereAdresse(static_cast<uint32_t>(wert)), "1111");
          }
          case ParB:
          case ParB16:
          case ParW2:
          case ParW16:
          case ParDW2:
          case ParDW16: {
            // Prefix and value token of the byte, word and double-word constants.
            struct Konstante {
              uint16_t Hex, Andere, Wert, Art;
              StlGruppenart AndereArt;
            };
            // Each row pairs two prefixes with the one value token that zerlege creates for them.
            // The prefix decides the base: ParW16 reads hexadecimal, ParW2 binary, and ParB
            // decimal groups.
            static constexpr Konstante konstanten[] = {{ParB16, ParB, WcBWert, ArtLadeB, StlGruppenart::Dezimal},
                                                       {ParW16, ParW2, WcWWert, ArtLadeW, StlGruppenart::Binaer},
                                                       {ParDW16, ParDW2, WcDWWert, ArtLadeDW, StlGruppenart::Binaer}};
            for (const auto& k : konstanten) {
              if (code(1) != k.Hex && code(1) != k.Andere) continue;
              if (code(2) != k.Wert) return fehler();
              const auto art = code(1) == k.Hex ? StlGruppenart::Hexadezimal : k.AndereArt;
              return ok(OpL, k.Art, WerteZifferngruppenAus(text(2), art), "1111");
            }
            return fehler();
          }
          case ParC: {
            int64_t wert = 0;
            // The limit of 999 keeps the value within three decimal digits for the BCD form.
            if (!nummer(2, 999, wert)) return fehler();
            return ok(OpL, ArtLadeC, WandleInBCD(static_cast<int32_t>(wert)), "1111");
          }
          default:
            break;
        }
      }
      return bereichsOperand({BerAB, BerAW, BerAD, BerEB, BerEW, BerED, BerMB, BerMW, BerMD, BerPEB, BerPEW, BerPED}) ||
             fehler();
    }
    default:
      return fehler();
  }
}

bool StlCompiler::GeneriereProgrammcode() {
  tabelle_.Leere();
  umfeld_.VieleZeilen(true);
  bool erfolg = true;
  int index = 0;
  for (int z = 0; z < modell_.Zeilenanzahl(); ++z) {
    const auto zeile = UebersetzeZeile(z);
    const int anzahl = tabelle_.Anzahl();
    // The header itself is stored at index 0, and each following line of the block takes the next
    // index, empty lines and comments included.
    if (zeile && zeile->Opcode == OpBausteinkopf) index = 0;
    if (!zeile || (anzahl > 0 && index >= SpsMaxAnweisungen)) {
      umfeld_.Meldung(
          format("Der Quelltext der Station Nr. %d enthält noch fehlerhafte Anweisungen !\n\n"
                 "Compilierung in Zeile %d des Programmes abgebrochen.",
                 station_ + 1, z));
      erfolg = false;
      break;
    }
    if (anzahl == 0) continue;  // text above the first header
    // The table was emptied and the lines run from top to bottom, so the newest entry is the block
    // the current line belongs to.
    Baustein& b = speicher_.Bausteine[anzahl - 1];
    b.Opcode[index] = zeile->Opcode;
    b.Operandenart[index] = zeile->Operandenart;
    b.Operand[index] = zeile->Operand;
    // The count is kept up to date with each line. After an abort the blocks therefore hold what
    // was translated before the faulty line.
    b.Anweisungsanzahl = ++index;
  }
  umfeld_.VieleZeilen(false);
  return erfolg;
}

void StlCompiler::ParseGesamtesProgramm() {
  const int n = modell_.Zeilenanzahl();
  const int schritt = n / 10;
  umfeld_.FortschrittStarten("Parsing ...");
  umfeld_.VieleZeilen(true);
  int schwelle = schritt;
  for (int i = 0; i < n; ++i) {
    // The question is asked only after a cancel request, and answering no lets the loop go on.
    // After a yes the remaining lines keep their colours, and the closing calls below still run.
    if (umfeld_.FortschrittAbgebrochen() && umfeld_.FrageJa("Parservorgang wirklich abbrechen ?")) break;
    UebersetzeZeile(i);
    if (i > schwelle) {
      umfeld_.FortschrittSchritt();
      schwelle += schritt;
    }
  }
  umfeld_.VieleZeilen(false);
  umfeld_.FortschrittBeenden();
}

void StlCompiler::ParseBausteinUmZeile(int zeile) {
  if (!modell_.IstZeile(zeile)) return;
  // Any line containing five stars counts as a boundary, whatever else it holds.
  auto hatSterne = [&](int z) { return modell_.LiesZeile(z).find("*****") != std::string::npos; };
  int start = 0;
  for (int z = zeile; z >= 1; --z)
    if (hatSterne(z)) {
      start = z;
      break;
    }
  int ende = modell_.Zeilenanzahl();
  for (int z = zeile; z < modell_.Zeilenanzahl(); ++z)
    if (hatSterne(z)) {
      ende = z;
      break;
    }
  // Both searches begin at the given line. If it has stars itself, they meet there and nothing is
  // parsed.
  if (start >= ende) return;
  umfeld_.VieleZeilen(true);
  // The range includes the header at its start, which registers the block before its lines are
  // translated, and stops in front of the next header.
  for (int z = start; z < ende; ++z) UebersetzeZeile(z);
  umfeld_.VieleZeilen(false);
}
