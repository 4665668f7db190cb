/*
 * Turns the text lines of a robot program into instruction records for the engine. A line is cut
 * into tokens; the second token selects a statement handler, an assignment or a label, and the
 * handler fills the record with items that name entries declared in the engine's stores, so
 * literals and expressions live there and not in the record. A program is read twice: first for
 * its line numbers and labels, so that jumps can point forwards, then line by line. Opening lines
 * of blocks put the address of their record on a stack and later lines append their own index to
 * it, so records must stay in place during a run. A refusal returns false and leaves its message
 * in one shared text.
 */
#include "robotlang/RoboterTranslator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "model/Utilities.h"
#include "platform/text/CNumbers.h"
#include "platform/text/Windows1252.h"

namespace {

// Sets of accepted value types, one bit for each type number. The ranges take a plain type
// together with its indexed neighbour, so the range 3 to 4 admits an integer variable as well as
// an element of an integer array.
constexpr std::int32_t MaskeN = TypBereich(3, 6) | TypBereich(11, 14);
constexpr std::int32_t MaskeS = TypBereich(15, 16);
constexpr std::int32_t MaskeI = TypBereich(3, 4);
constexpr std::int32_t MaskeR = TypBereich(11, 12);
constexpr std::int32_t MaskeD = TypBereich(13, 14);
constexpr std::int32_t MaskeF = TypBereich(11, 14);
// Positions have two type numbers, 1 and 17, and UebersetzePosition accepts both, so a position
// argument must admit both bits.
constexpr std::int32_t MaskeP = TypBit(1) | TypBit(17);

// Signature of a callable function. Built-in functions have a fixed row in the table below; for a
// function defined by the program UebersetzeFunktion fills such a row from the stored definition,
// so both kinds go through the same argument check.
struct Funktionszeile {
  int Argumente;  // -1: one more than the commas (MAX, MIN)
  std::int32_t Masken[8];
  // Type number the call has as an operand. It is checked against the types the surrounding
  // expression accepts, and it decides which operators may follow: a result of type 3 may be
  // followed by MOD, one of type 11 may not.
  int Ergebnis;
};

// By FunctionWords index.
const Funktionszeile Funktionen[57] = {
    {1, {MaskeN}, 11},                                                         // ABS
    {1, {MaskeN}, 3},                                                          // CINT
    {1, {MaskeN}, 11},                                                         // DEG
    {1, {MaskeN}, 11},                                                         // EXP
    {1, {MaskeN}, 3},                                                          // FIX
    {1, {MaskeN}, 3},                                                          // INT
    {1, {MaskeS}, 3},                                                          // LEN
    {1, {MaskeN}, 11},                                                         // LN
    {1, {MaskeN}, 11},                                                         // LOG
    {-1, {MaskeN}, 11},                                                        // MAX
    {-1, {MaskeN}, 11},                                                        // MIN
    {1, {MaskeN}, 11},                                                         // RAD
    {1, {MaskeN}, 3},                                                          // SGN
    {1, {MaskeN}, 11},                                                         // SQR
    {2, {MaskeS, MaskeS}, 3},                                                  // STRPOS
    {1, {MaskeN}, 11},                                                         // RND
    {1, {MaskeS}, 3},                                                          // ASC
    {1, {MaskeS}, 3},                                                          // CVI
    {1, {MaskeS}, 11},                                                         // CVS
    {1, {MaskeS}, 13},                                                         // CVD
    {1, {MaskeS}, 11},                                                         // VAL
    {1, {MaskeN}, 11},                                                         // ATN
    {2, {MaskeN, MaskeN}, 11},                                                 // ATN2
    {1, {MaskeN}, 11},                                                         // COS
    {1, {MaskeN}, 11},                                                         // SIN
    {1, {MaskeN}, 11},                                                         // TAN
    {1, {MaskeI}, 15},                                                         // BIN$
    {1, {MaskeI}, 15},                                                         // CHR$
    {1, {MaskeN}, 15},                                                         // HEX$
    {2, {MaskeS, MaskeI}, 15},                                                 // LEFT$
    {3, {MaskeS, MaskeI, MaskeI}, 15},                                         // MID$
    {1, {MaskeS}, 15},                                                         // MIRROR$
    {1, {MaskeI}, 15},                                                         // MKI$
    {1, {MaskeR}, 15},                                                         // MKS$
    {1, {MaskeD}, 15},                                                         // MKD$
    {2, {MaskeS, MaskeI}, 15},                                                 // RIGHT$
    {1, {MaskeI}, 15},                                                         // STR$
    {3, {MaskeS, MaskeI, MaskeI}, 3},                                          // CKSUM
    {2, {MaskeP, MaskeP}, 11},                                                 // DIST
    {3, {MaskeP, MaskeP, MaskeP}, 1},                                          // FRAM
    {2, {MaskeP, MaskeI}, 15},                                                 // RDFL1
    {2, {MaskeP, MaskeS}, 1},                                                  // SETFL1
    {2, {MaskeP, MaskeI}, 3},                                                  // RDFL2
    {3, {MaskeP, MaskeI, MaskeI}, 1},                                          // SETFL2
    {1, {MaskeP}, 1},                                                          // ALIGN
    {1, {MaskeP}, 1},                                                          // INV
    {1, {MaskeP}, 2},                                                          // PTOJ
    {1, {TypBit(0) | TypBit(2) | TypBit(3)}, 1},                               // JTOP
    {3, {MaskeP, MaskeP, MaskeP}, 3},                                          // ZONE
    {4, {MaskeP, MaskeP, MaskeP, MaskeN}, 3},                                  // ZONE2
    {1, {MaskeP}, 3},                                                          // POSCQ
    {4, {MaskeP, MaskeP, MaskeI, MaskeI}, 1},                                  // POSMID
    {7, {MaskeP, MaskeP, MaskeP, MaskeF, MaskeF, MaskeF, MaskeP}, 3},          // CALARC
    {8, {MaskeN, MaskeN, MaskeN, MaskeN, MaskeN, MaskeN, MaskeN, MaskeN}, 2},  // SETJNT
    {6, {MaskeN, MaskeN, MaskeN, MaskeN, MaskeN, MaskeN}, 1},                  // SETPOS
    {1, {TypBereich(3, 5)}, 7},                                                // M_INB
    {1, {TypBereich(3, 5)}, 9},                                                // M_INW
};

// A system variable the translator accepts, with all it must know without asking the engine.
struct Systemvariable {
  const char* Name;
  int Typ;
  // Types the right side of an assignment to this variable may have. With 0 no type fits, so the
  // variable can be read in expressions while an assignment to it ends in a type error.
  std::int32_t Maske;
  // Subscripts a use of the variable must carry; LeseIndexliste refuses any other number.
  int Dimensionen;
  bool KomponenteGanz;  // with a component the whole word is asked of the engine
};

// Real system variables also take integers: M_OVRD = 50 passes because the literal 50 has type 3.
// Double values, type 13, are not in the set.
constexpr std::int32_t MaskeReal = TypBereich(11, 12) | TypBereich(3, 4);
const Systemvariable Systemvariablen[] = {
    {"P_CURR", 1, MaskeP, 0, true},
    {"P_TOOL", 1, MaskeP, 0, true},
    {"P_BASE", 1, MaskeP, 0, true},
    {"P_NTOOL", 1, MaskeP, 0, true},
    {"P_NBASE", 1, MaskeP, 0, true},
    {"P_ZERO", 1, MaskeP, 0, true},
    {"J_CURR", 2, TypBit(2) | TypBit(18), 0, true},
    {"J_ORIGIN", 2, TypBit(2) | TypBit(18), 0, true},
    {"M_OPOVRD", 11, MaskeReal, 0, false},
    {"M_OVRD", 11, MaskeReal, 0, false},
    {"M_JOVRD", 11, MaskeReal, 0, false},
    {"M_NOVRD", 11, MaskeReal, 0, false},
    {"M_NJOVRD", 11, MaskeReal, 0, false},
    {"M_SPD", 11, MaskeReal, 0, false},
    {"M_NSPD", 11, MaskeReal, 0, false},
    {"M_RSPD", 11, MaskeReal, 0, false},
    {"M_IN", 6, TypBereich(5, 6), 1, false},
    {"M_OUT", 6, TypBereich(5, 6), 1, false},
    {"M_OUTB", 8, TypBereich(7, 8) | TypBereich(3, 4), 1, false},
    {"M_OUTW", 10, TypBereich(9, 10) | TypBereich(3, 4), 1, false},
    {"M_SVO", 6, 0, 1, false},
    {"M_HNDCQ", 6, 0, 1, false},
    {"C_PRG", 16, 0, 1, false},
    {"C_MECHA", 16, 0, 1, false},
    {"M_BRKCQ", 6, TypBereich(5, 6), 1, false},  // one bit per program, as the stores hold it
    {"M_ON", 5, 0, 0, false},
    {"M_OFF", 5, 0, 0, false},
    {"M_BTIME", 3, 0, 0, false},
    {"M_MODE", 3, 0, 0, false},
    {"M_PI", 11, 0, 0, false},
    {"M_EXP", 11, 0, 0, false},
    {"M_G", 11, 0, 0, false},
    {"C_MAKER", 15, 0, 0, false},
    {"C_USER", 15, 0, 0, false},
    {"C_DATE", 15, 0, 0, false},
    {"C_TIME", 15, 0, 0, false},
};

// Null means that the dialect has the word but the table above has no row for it. The caller then
// refuses the name, so such a word does not end up as a user variable.
const Systemvariable* Unterstuetzt(std::string_view name) {
  for (const Systemvariable& s : Systemvariablen)
    if (name == s.Name) return &s;
  return nullptr;
}

// Strips blanks alone. Tabs have to be turned into blanks beforehand, as both callers that read
// program lines do.
void Trimme(std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  // A text of nothing but blanks has no first character; substr with npos as its start would
  // throw.
  if (a == std::string::npos) {
    s.clear();
    return;
  }
  const std::size_t b = s.find_last_not_of(' ');
  s = s.substr(a, b - a + 1);
}

// A text of blanks alone becomes empty, which ends the word loop of ZerlegeZeile.
void TrimmeLinks(std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  s.erase(0, a == std::string::npos ? s.size() : a);
}

bool IstZiffer(char c) { return c >= '0' && c <= '9'; }
bool IstGross(char c) { return c >= 'A' && c <= 'Z'; }

// True for an empty text as well, so the number tests below check for emptiness themselves. The
// characters are compared with the set one by one; their order plays no part.
bool NurZeichen(std::string_view t, std::string_view erlaubt) {
  for (char c : t)
    if (erlaubt.find(c) == std::string_view::npos) return false;
  return true;
}

void EntferneAlle(std::string& s, std::string_view wort) {
  // An empty word is found at every position and erasing it changes nothing, so the loop below
  // would not end.
  if (wort.empty()) return;
  for (std::size_t p = s.find(wort); p != std::string::npos; p = s.find(wort, p)) s.erase(p, wort.size());
}

// Converting a double outside the float range is undefined in C++, so larger values are held at
// the limit: 1E39 becomes 3.4028234e38, and the same with a minus sign. Not-a-number becomes 0.
float AlsFloat(double d) {
  if (std::isnan(d)) return 0.0f;
  if (d > 3.4028234e38) return 3.4028234e38f;
  if (d < -3.4028234e38) return -3.4028234e38f;
  return static_cast<float>(d);
}

int Skalarcode(int typ) { return SkalarerTyp(typ, true); }

// Reads a fixed-size text field of a record up to its terminator, or all n characters when it
// holds none.
std::string Feldtext(const char* p, std::size_t n) { return std::string(p, strnlen(p, n)); }

}  // namespace

// Gives the address of the member that holds a value of this type, as the initial value for
// DeklariereVariable. It points into this object, so the object must outlive the call, and Text
// must not change in between. Integers and bits share one member; types not listed here get the
// float array used for positions and joint values.
const void* Konstantenwert::Zeiger(int typ) const {
  switch (typ) {
    case Werttyp::Ganzzahl:
    case Werttyp::Bit:
      return &Ganzzahl;
    case Werttyp::Real:
      return &Real;
    case Werttyp::Doppelreal:
      return &Doppelreal;
    case Werttyp::Text:
      return Text.c_str();
    default:
      return Werte;
  }
}

CRoboterTranslator::CRoboterTranslator(Dialekt dialekt) : woerter_(KeywordsVon(dialekt)) {}

// Returns false in each case, so that a caller can store the message and leave in one statement. A
// later refusal on the way out replaces the text of an earlier one.
bool CRoboterTranslator::Verweigere(std::string meldung) {
  fehlertext_ = std::move(meldung);
  return false;
}

// ---- program and line pass ----------------------------------------------------

Zeilenzerlegung CRoboterTranslator::ZerlegeZeile(std::string zeile) const {
  Zeilenzerlegung z;
  const Wortliste& sep = woerter_[SeparatorWords];
  const Wortliste& ops = woerter_[OperatorWords];
  // Text beyond the limit is dropped without a message. UebersetzeProgramm cuts its lines at the
  // same length, so both passes see the same text.
  if (zeile.size() > static_cast<std::size_t>(MaxZeilenlaenge)) zeile.resize(MaxZeilenlaenge);
  const char tab = sep[Wort::Tabulator][0];
  std::replace(zeile.begin(), zeile.end(), tab, ' ');
  Trimme(zeile);

  // The comment is cut off before the capitals and before the quotes are counted. That way it
  // keeps its own spelling, and a single quote inside it is not taken for an unfinished string.
  const std::size_t k = zeile.find(sep[Wort::Kommentarzeichen]);
  if (k != std::string::npos) {
    z.Kommentar = zeile.substr(k + 1);
    zeile.resize(k);
    Trimme(zeile);
    // A comment needs a line number in front of it, so a line that starts with the mark is
    // refused.
    if (zeile.empty()) {
      z.Fehler = "Zeilennummer erforderlich !";
      return z;
    }
    // A number with nothing but a comment behind it counts as an empty line and its number does
    // not reach the record. A jump to it still finds it, because UebersetzeProgramm takes the
    // numbers from the raw text.
    if (IstGanzzahl(zeile)) zeile.clear();
  }
  if (zeile.empty()) {
    z.Leer = true;
    return z;
  }

  // Keywords and names are compared in capitals, while the characters of a string must keep their
  // case. The line is therefore raised up to and including the first quote, and the text behind
  // that quote is left as written.
  const std::size_t q1 = zeile.find('"');
  if (q1 == std::string::npos) {
    zeile = text::ToUpperAscii(zeile);
  } else {
    const std::size_t q2 = zeile.find('"', q1 + 1);
    if (q2 == std::string::npos) {
      z.Fehler = "Anführungszeichen fehlt !";
      return z;
    }
    zeile = text::ToUpperAscii(zeile.substr(0, q1 + 1)) + zeile.substr(q1 + 1);
  }

  const std::string_view blank = sep[Wort::Leerzeichen];
  std::string rest = zeile;
  // Set once the token limit is reached. The words still waiting are then missing from the tokens
  // and from the source text alike.
  bool voll = false;
  while (!rest.empty() && !voll) {
    std::string wort;
    const std::size_t b = rest.find(blank);
    if (b == std::string::npos) {
      wort = rest;
      rest.clear();
    } else {
      wort = rest.substr(0, b);
      rest.erase(0, b + blank.size());
      // In this dialect several blanks in a row count as one. In the others each extra blank
      // yields an empty word, which lengthens the source text by one blank and gives no token.
      if (woerter_.Sprache == Dialekt::Melfa) TrimmeLinks(rest);
    }
    // The source text is put together again from the words, each followed by a blank, so it shows
    // the line without tabs, without the comment and with its capitals.
    z.Quelltext += wort;
    z.Quelltext += ' ';
    if (wort.empty()) continue;

    // Where the operators stand in the word.
    std::string kopie = wort;
    // Position and length of each operator found. The search runs operator by operator and not
    // from left to right, so the list has to be sorted before the word is cut.
    std::vector<std::pair<std::size_t, std::size_t>> fund;
    for (int e = 0; e < ops.AktiveLaenge && fund.size() < static_cast<std::size_t>(MaxToken); ++e) {
      const std::string_view op = ops[e];
      // Operators spelled as words may be part of a name, so they count only when no digit or
      // capital letter touches them. (M1)AND(M2) is split at AND, while M1ANDM2 stays one token.
      const bool wortop = e == Wort::MOD || (e >= Wort::NOT && e <= Wort::XOR);
      std::size_t s = 0;
      while (fund.size() < static_cast<std::size_t>(MaxToken)) {
        const std::size_t p = kopie.find(op, s);
        if (p == std::string::npos) break;
        if (wortop) {
          const bool vorher = p > 0 && (IstZiffer(kopie[p - 1]) || IstGross(kopie[p - 1]));
          const std::size_t e2 = p + op.size();
          const bool nachher = e2 < kopie.size() && (IstZiffer(kopie[e2]) || IstGross(kopie[e2]));
          if (vorher || nachher) {
            s = p + op.size() - 1;
            continue;
          }
        }
        fund.emplace_back(p, op.size());
        // The search goes on from s, which has not moved. Without the blank it would find the same
        // operator again and again until the list is full.
        kopie[p] = ' ';
      }
    }
    std::sort(fund.begin(), fund.end());

    std::vector<std::string> teile;
    // A word that is itself one operator is passed on whole.
    if (fund.empty() || wort.size() == fund[0].second) {
      teile.push_back(wort);
    } else {
      // Text in front of the first operator, between two operators and behind the last one become
      // tokens of their own. Where two operators touch there is no text between them and no empty
      // token is made.
      if (fund[0].first > 0) teile.push_back(wort.substr(0, fund[0].first));
      for (std::size_t i = 0; i < fund.size(); ++i) {
        const std::size_t ende = fund[i].first + fund[i].second;
        teile.push_back(wort.substr(fund[i].first, fund[i].second));
        if (i + 1 < fund.size() && fund[i + 1].first > ende)
          teile.push_back(wort.substr(ende, fund[i + 1].first - ende));
      }
      const std::size_t ende = fund.back().first + fund.back().second;
      if (ende < wort.size()) teile.push_back(wort.substr(ende));
    }
    for (std::string& t : teile) {
      if (z.Token.size() >= static_cast<std::size_t>(MaxToken)) {
        voll = true;
        break;
      }
      z.Token.push_back(std::move(t));
    }
  }

  // Handlers count on token 0 being the line number and token 1 the command, so a line without a
  // number is refused here.
  if (z.Token.empty() || !IstGanzzahl(z.Token[0])) {
    z.Fehler = "Zeilennummer erforderlich !";
    return z;
  }
  // Relational pairs written apart become one token.
  for (std::size_t i = 0; i + 1 < z.Token.size(); ++i) {
    const std::string& a = z.Token[i];
    const std::string& b = z.Token[i + 1];
    if ((a == "=" && (b == ">" || b == "<")) || ((a == ">" || a == "<") && b == "=")) {
      z.Token[i] += b;
      z.Token.erase(z.Token.begin() + static_cast<long>(i) + 1);
    }
  }
  return z;
}

// Tells how a keyword at the start of a statement is treated. The group numbers are those of the
// table list in UebersetzeZeileSelbst, and the indices marked Handler must each have a case in
// RufeHandler: one missing there would be accepted with no items.
CRoboterTranslator::Aktion CRoboterTranslator::AktionVon(int gruppe, int index) const {
  auto in = [index](std::initializer_list<int> l) { return std::find(l.begin(), l.end(), index) != l.end(); };
  switch (gruppe) {
    case 1:
      if (in({0, 1, 2, 5, 7, 8, 14})) return Aktion::Handler;
      // Words that belong behind another command, such as a THEN without its IF. A line that
      // begins with one of them is refused.
      if (in({12, 13})) return Aktion::Vorangestellt;
      return Aktion::OhneHandler;
    case 2:
      if (in({1, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 16, 17, 18, 19, 20, 21, 30, 31, 34, 39, 41, 42, 43, 44, 45}))
        return Aktion::Handler;
      // Complete as they stand: the opcode says all, and the remaining tokens of the line are not
      // looked at.
      if (in({0, 33, 36})) return Aktion::Sofort;
      if (in({2, 11, 28, 29, 37, 38, 40})) return Aktion::Vorangestellt;
      return Aktion::OhneHandler;
    case 3:
      if (in({0, 1, 2, 3, 12, 13, 14, 15})) return Aktion::Handler;
      if (index >= 4 && index <= 11) return Aktion::Vorangestellt;
      return Aktion::OhneHandler;
    default:
      return Aktion::OhneHandler;
  }
}

bool CRoboterTranslator::UebersetzeZeile(const std::string& zeile, Anweisung& a) {
  // Cleared first, so that a message from an earlier line is not reported for this one.
  fehlertext_.clear();
  // Refusals without a message of their own are shown as a faulty statement.
  if (UebersetzeZeileSelbst(zeile, a)) return true;
  if (fehlertext_.empty()) fehlertext_ = "Anweisung fehlerhaft !";
  return false;
}

// Decides by token 1 what the line is, in this order: keyword, assignment, label mark, keyword
// without a handler. The record is emptied first, so items and opcode bits of an earlier use do
// not remain.
bool CRoboterTranslator::UebersetzeZeileSelbst(const std::string& zeile, Anweisung& a) {
  LeereAnweisung(a);
  Zeilenzerlegung z = ZerlegeZeile(zeile);
  // Stored before the error test, so that even a refused line keeps its comment in the record.
  SetzeAnweisungstext(a.Kommentar, z.Kommentar);
  if (!z.Fehler.empty()) return Verweigere(z.Fehler);
  if (z.Leer) return true;
  SetzeAnweisungstext(a.Quelltext, z.Quelltext);
  Tokenliste& t = z.Token;
  const int n = static_cast<int>(t.size());
  a.Zeilennummer = text::StrtolC(t[0], 10);
  // A line number alone is a valid line that does nothing.
  if (n == 1) return true;

  // The place in this list plus one is the group number in the opcode and in AktionVon and
  // RufeHandler, so the order is fixed. The first table that holds the word wins.
  static const Worttabelle anweisungstabellen[] = {MotionWords, StatementWords, DeclarationWords, MultitaskWords,
                                                   StringSearchWords};
  bool schluesselwort = false;
  for (int g = 0; g < 5 && !schluesselwort; ++g) {
    const int i = woerter_[anweisungstabellen[g]].Suche(t[1]);
    if (i < 0) continue;
    schluesselwort = true;
    a.Opcode = Opcode::Aus(g + 1, i);
    switch (AktionVon(g + 1, i)) {
      case Aktion::Handler:
        return RufeHandler(g + 1, i, a, t, n);
      case Aktion::Sofort:
        return true;
      case Aktion::Vorangestellt:
        return Verweigere("Vorangestellte Befehl (Bezeichner) fehlt !");
      case Aktion::OhneHandler:
        // ENDSWITCH closes a SWITCH as END SWITCH does.
        if (g + 1 == 2 && i == 46) {
          // The same opcode that END SELECT gets in UebersetzeEND, so one case in the engine
          // closes the level for both spellings.
          a.Opcode = Opcode::Aus(2, 32, 1);
          return SchliesseSelect(t);
        }
        // A keyword without a handler is not settled yet: the word is first tried as the target of
        // an assignment and as a label mark. If neither fits, it is accepted further down with its
        // opcode alone.
        break;
    }
  }

  int index = 1, typ = -1, dim = 0;
  std::int32_t maske = 0;
  // Set by the lookup when a declaration failed, for a name that is too long or a full store. It
  // must be empty before the call, or an old text would be taken for this line's.
  namensfehler_.clear();
  // Called with implizit set: the first assignment to a name declares it.
  if (UebersetzeSystemvariable(t, n, index, typ, dim, maske, true)) {
    std::string& ziel = t[1];
    // The engine holds the variable without its type suffix, so the suffix is taken off the token
    // before the assignment looks the name up again: MX% = 5 goes on as MX = 5.
    ziel.erase(std::remove_if(ziel.begin(), ziel.end(), [](char c) { return c == '!' || c == '#' || c == '%'; }),
               ziel.end());
    a.Opcode = Opcode::Zuweisung;
    return UebersetzeZuweisung(a, t, n);
  }
  if (!namensfehler_.empty()) return Verweigere(namensfehler_);
  // A label line has nothing to run. Its name was collected in the first pass of
  // UebersetzeProgramm.
  if (t[1] == woerter_[SeparatorWords][Wort::Markenzeichen]) {
    a.Opcode = Opcode::KeineOperation;
    return true;
  }
  if (schluesselwort) return true;
  return Verweigere("Kein gültiger Befehl (Bezeichner): " + t[1]);
}

// Returns -1 when the program was translated, the index of the first refused line, or the number
// of lines when a block is still open at the end; a program with too many lines returns 0. The
// message is in fehlertext_.
int CRoboterTranslator::UebersetzeProgramm(const std::vector<std::string>& zeilen,
                                           std::vector<Anweisung>& anweisungen) {
  zeilennummern_.clear();
  marken_.clear();
  zeilenindex_.clear();
  fehlertext_.clear();
  // The stacks may still hold addresses of records from a run that stopped in the middle of a
  // block.
  for (Blockstapel* s : {&ifStapel_, &forStapel_, &whileStapel_, &repeatStapel_, &loopStapel_}) s->Oben = -1;
  selectStapel_.Oben = -1;
  const int n = static_cast<int>(zeilen.size());
  if (n > MaxProgrammzeilenProProgramm) {
    fehlertext_ = text::FormatC("Programm enthält mehr als %d Zeilen !", MaxProgrammzeilenProProgramm);
    return 0;
  }
  // Enlarged here, before the first line is translated, because the block stacks keep addresses of
  // records and a later resize could move them. The vector is not made smaller: records behind the
  // last line keep what they held.
  if (static_cast<int>(anweisungen.size()) < n) anweisungen.resize(static_cast<std::size_t>(n));

  const char tab = woerter_[SeparatorWords][Wort::Tabulator][0];
  const std::string_view stern = woerter_[SeparatorWords][Wort::Markenzeichen];
  for (const std::string& roh : zeilen) {
    std::string zeile = roh.substr(0, MaxZeilenlaenge);
    std::replace(zeile.begin(), zeile.end(), tab, ' ');
    Trimme(zeile);
    zeilennummern_.push_back(zeile.substr(0, zeile.find(' ')));
    // On a repeated number the first line stays in the map. The second pass then refuses the
    // repetition.
    zeilenindex_.emplace(zeilennummern_.back(), static_cast<int>(zeilennummern_.size()) - 1);
    // A label line: its number, the label mark and one name.
    const Zeilenzerlegung z = ZerlegeZeile(zeile);
    const bool marke = z.Fehler.empty() && !z.Leer && z.Token.size() == 3 && z.Token[1] == stern;
    // Each line gets an entry, empty where it has no label, so that the place in this list equals
    // the line index.
    marken_.push_back(marke ? z.Token[2] : std::string());
  }

  std::unordered_map<std::int32_t, int> vergeben;
  for (int i = 0; i < n; ++i) {
    Anweisung& a = anweisungen[static_cast<std::size_t>(i)];
    if (!UebersetzeZeile(zeilen[static_cast<std::size_t>(i)].substr(0, MaxZeilenlaenge), a)) return i;
    // Compares the numbers as values, so 010 and 10 count as a repetition here. Records with the
    // number -1 are left out of the check.
    if (a.Zeilennummer != -1 && !vergeben.emplace(a.Zeilennummer, i).second) {
      fehlertext_ = text::FormatC("Zeilennummer %d schon vorhanden !", a.Zeilennummer);
      return i;
    }
  }

  // Opening lines that were not closed are still on their stacks now. When several kinds are open,
  // the first in this list gives the message.
  const std::pair<const Blockstapel*, const char*> bloecke[] = {{&ifStapel_, "Fehler in IF THEN Anweisung !"},
                                                                {&forStapel_, "Fehler in FOR NEXT Anweisung !"},
                                                                {&whileStapel_, "Fehler in WHILE Anweisung !"},
                                                                {&repeatStapel_, "Fehler in REPEAT Anweisung !"},
                                                                {&loopStapel_, "Fehler in LOOP Anweisung !"}};
  for (const auto& [stapel, meldung] : bloecke)
    if (stapel->Oben >= 0) {
      fehlertext_ = meldung;
      return n;
    }
  if (selectStapel_.Oben >= 0) {
    fehlertext_ = "Fehler in SELECT Anweisung !";
    return n;
  }
  return -1;
}

// ---- names -------------------------------------------------------------------

int CRoboterTranslator::SucheZeilennummer(std::string_view text) const {
  // Empty lines stand in the index under the empty text, so an empty search would find one of
  // them.
  if (text.empty()) return -1;
  const auto it = zeilenindex_.find(std::string(text));
  return it == zeilenindex_.end() ? -1 : it->second;
}

int CRoboterTranslator::SucheMarke(std::string_view text) const {
  // Lines without a label hold an empty text in the list, which an empty search must not match.
  if (text.empty()) return -1;
  // Both sides are compared in capitals, and the first line with the label wins when a name occurs
  // twice.
  const std::string gesucht = text::ToUpperAscii(text);
  for (std::size_t i = 0; i < marken_.size(); ++i)
    if (!marken_[i].empty() && text::ToUpperAscii(marken_[i]) == gesucht) return static_cast<int>(i);
  return -1;
}

// Tests a type number against a set of accepted types. Numbers outside 0 to 18 do not fit any set.
bool CRoboterTranslator::PasstTyp(std::int32_t maske, int typ) const {
  if (typ < 0 || typ > 18) return false;
  if (maske & TypBit(typ)) return true;
  if (woerter_.Sprache == Dialekt::Melfa) {
    // In this dialect an integer, plain or indexed, is also taken where a byte of the same form is
    // accepted.
    if (typ == 3 && (maske & TypBit(7))) return true;
    if (typ == 4 && (maske & TypBit(8))) return true;
  }
  return false;
}

// Resolves the token at index in three steps: as a system variable from the table, as an entry
// visible in the engine, and, with implizit set, as a new variable declared from its spelling. The
// index is not advanced; that is up to the caller. maske receives the types the variable accepts
// in an assignment. On failure typ is -1, and namensfehler_ is filled when a declaration was tried
// and refused.
bool CRoboterTranslator::UebersetzeSystemvariable(Tokenliste& t, int n, int& index, int& typ, int& dimensionen,
                                                  std::int32_t& maske, bool implizit) {
  maske = 0;
  dimensionen = 0;
  if (index < 0 || index >= n || index >= static_cast<int>(t.size())) {
    typ = -1;
    return false;
  }
  // A copy, because the token itself may be overwritten further down.
  const std::string wort = t[static_cast<std::size_t>(index)];
  const bool melfa = woerter_.Sprache == Dialekt::Melfa;
  // One dialect addresses components with a dot. For P_CURR.X the table is searched for P_CURR,
  // and because that row asks for it, the whole word then goes to the engine, which is asked for
  // P_CURR.X as an entry.
  const std::size_t punkt = melfa ? wort.find('.') : std::string::npos;
  const std::string name = wort.substr(0, punkt);
  const bool komponente = punkt != std::string::npos;

  const int sv = woerter_[SystemVariableWords].Suche(name);
  bool ganzesWort = false;
  if (sv >= 0) {
    const Systemvariable* s = Unterstuetzt(woerter_[SystemVariableWords][sv]);
    if (s == nullptr) {
      typ = -1;
      return false;
    }
    if (komponente && s->KomponenteGanz) {
      ganzesWort = true;
    } else {
      typ = s->Typ;
      // In the other dialects these two are constants: with an empty set of types an assignment to
      // them is refused, while reading them is not affected.
      const bool ohneBits = !melfa && (name == "J_ORIGIN" || name == "P_ZERO");
      maske |= ohneBits ? 0 : s->Maske;
      dimensionen = s->Dimensionen;
      t[static_cast<std::size_t>(index)] = s->Name;
      return true;
    }
  }
  if (!ganzesWort) {
    // Parameter names are reserved. They are refused here, before they could be looked up or
    // declared as variables.
    for (Worttabelle p : {MovementParameterWords, IoParameterWords, OperationParameterWords, CommandParameterWords,
                          SerialParameterWords})
      if (woerter_[p].Suche(name) >= 0) {
        typ = -1;
        return false;
      }
  }
  if (engine_ && engine_->SucheVariable(wort, typ, dimensionen, maske)) return true;

  auto nicht = [&]() {
    typ = -1;
    dimensionen = -1;
    maske = 0;
    return false;
  };
  if (!implizit || engine_ == nullptr) return nicht();
  // A new name is declared where it can be given a value: as the last token, in front of =, or in
  // a parameter list in front of a comma or a closing parenthesis. Any other position leaves it
  // unknown, so a mistyped command does not become a variable.
  const bool letztes = index == n - 1;
  const std::string naechstes = letztes ? std::string() : t[static_cast<std::size_t>(index) + 1];
  if (!letztes && naechstes != "=" && naechstes != "," && naechstes != ")") return nicht();
  if (wort.empty()) return nicht();

  // The first letter gives the kind of a new variable and, for numbers, the last character the
  // precision. MA% becomes an integer, MA# a double, and MA! as well as plain MA a real.
  const char endung = wort.back();
  const bool mitEndung = endung == '!' || endung == '#' || endung == '%';
  const std::string ohne = mitEndung ? wort.substr(0, wort.size() - 1) : wort;
  Konstantenwert wert;
  std::int32_t neueMaske = 0;
  switch (wort[0]) {
    case 'M':
      if (endung == '#') {
        typ = Werttyp::Doppelreal;
        neueMaske = TypBereich(11, 14);
      } else if (endung == '%') {
        typ = Werttyp::Ganzzahl;
        neueMaske = TypBereich(3, 6);
      } else if (endung == '!') {
        typ = Werttyp::Real;
        // One dialect lets a number variable take every numeric type from 3 to 14. In the others
        // the suffix ! limits it to real and double values, while a name without a suffix also
        // takes integers and bits.
        neueMaske = melfa ? TypBereich(3, 14) : TypBereich(11, 14);
      } else {
        typ = Werttyp::Real;
        neueMaske = melfa ? TypBereich(3, 14) : (TypBereich(3, 6) | TypBereich(11, 14));
      }
      break;
    case 'P':
      typ = Werttyp::Position;
      neueMaske = MaskeP;
      break;
    case 'J':
      typ = Werttyp::Gelenk;
      neueMaske = TypBit(2) | TypBit(18);
      break;
    case 'C':
      typ = Werttyp::Text;
      neueMaske = MaskeS;
      // New strings start with this text, the same that DEF and the text arrays of DIM use.
      wert.Text = "????????";
      break;
    default:
      return nicht();
  }
  // A variable already known without the suffix is used as it was declared: after MA was created
  // as a real, MA% means that same real and no integer is added.
  if (mitEndung && !ohne.empty()) {
    int bekannt = -1, d = 0;
    std::int32_t m = 0;
    if (engine_->SucheVariable(ohne, bekannt, d, m)) {
      typ = bekannt;
      dimensionen = d;
      maske = m;
      return true;
    }
  }
  const int neuerTyp = typ;
  // The name is stored without its suffix. The result is the name of the entry, and empty when the
  // engine refused it.
  if (ohne.empty() || engine_->DeklariereVariable(ohne, neuerTyp, wert.Zeiger(neuerTyp)).empty()) {
    // The message is kept apart from fehlertext_ because a false result alone means no more than
    // "not a variable", and callers go on to try other readings. They report this text when it is
    // set.
    namensfehler_ = ohne.empty() ? std::string() : engine_->Fehlertext();
    return nicht();
  }
  typ = neuerTyp;
  maske = neueMaske;
  dimensionen = 0;
  return true;
}

// Looks for a taught point first, then for position and joint variables, so a taught point hides a
// variable of the same name. Nothing is declared here. On false typ may hold the type of a
// variable that is no position.
bool CRoboterTranslator::UebersetzePosition(std::string_view name, int& typ) {
  if (engine_ && engine_->SucheEintrag(Werttyp::Gelenkwerte, name) >= 0) {
    typ = Werttyp::Gelenkwerte;
    return true;
  }
  Tokenliste t{std::string(name)};
  int index = 0, dim = 0;
  std::int32_t maske = 0;
  if (!UebersetzeSystemvariable(t, 1, index, typ, dim, maske, false)) return false;
  return typ == 1 || typ == 17 || typ == 2 || typ == 18;
}

// Builds the expression text of a call: the function's name followed by the entry name of each
// argument. An empty result means that the word is no function or that an argument was refused.
// Some errors come back as the message itself, and UebersetzeAusdruck recognises them by their
// exact wording, so both places must agree. index and typ change on success alone.
std::string CRoboterTranslator::UebersetzeFunktion(Tokenliste& t, int n, int& index, int& typ) {
  if (index < 0 || index >= n) return std::string();
  const int f = woerter_[FunctionWords].Suche(t[static_cast<std::size_t>(index)]);
  Funktionszeile eigene{};
  if (f < 0) {
    // A function the program defined with DEF FN: its parameters give the argument types.
    const std::string& name = t[static_cast<std::size_t>(index)];
    // The definition is the text UebersetzeDEFFN stored: body entry, number of parameters, result
    // type, then the parameter names, separated by blanks.
    const char* def =
        engine_ ? static_cast<const char*>(engine_->ErmittleVariablenwert(name, "", Werttyp::Funktion)) : nullptr;
    if (def == nullptr) return std::string();
    std::vector<std::string> teile;
    for (std::size_t p = 0, q; p < std::strlen(def); p = q + 1) {
      q = std::string_view(def).find(' ', p);
      if (q == std::string_view::npos) q = std::strlen(def);
      if (q > p) teile.emplace_back(def + p, q - p);
    }
    // Body, count and result type are the least a definition holds; the second test then asks for
    // as many names as the count claims.
    if (teile.size() < 3) return std::string();
    const int anzahl = static_cast<int>(text::StrtolC(teile[1], 10));
    if (anzahl < 1 || anzahl > 8 || static_cast<int>(teile.size()) < 3 + anzahl) return std::string();
    eigene.Argumente = anzahl;
    eigene.Ergebnis = static_cast<int>(text::StrtolC(teile[2], 10));
    for (int k = 0; k < anzahl; ++k) {
      int pt = -1, d = 0;
      std::int32_t m = 0;
      // The types a parameter accepts as a variable are those its argument may have. A parameter
      // not visible in the current program accepts any type.
      eigene.Masken[k] = engine_->SucheVariable(teile[static_cast<std::size_t>(3 + k)], pt, d, m) ? m : JederTyp;
    }
  }
  const Funktionszeile& zeile = f < 0 ? eigene : Funktionen[f];
  const std::string fehler = "Fehler in Funktionsaufruf !";
  if (index + 1 >= n || t[static_cast<std::size_t>(index) + 1] != "(") return fehler;

  std::vector<Tokenliste> argumente(1);
  int tiefe = 1;
  int i = index + 2;
  // Gathers the tokens of the arguments up to the parenthesis that closes the call, where the
  // depth falls from 1 to 0. A line that ends before it is an error, and so is an empty argument.
  for (;; ++i) {
    if (i >= n) return fehler;
    const std::string& tok = t[static_cast<std::size_t>(i)];
    if (tok == "(") ++tiefe;
    if (tok == ")") --tiefe;
    if (tok == "," || (tok == ")" && tiefe == 0)) {
      if (argumente.back().empty()) return fehler;
      if (tok == ")") break;
      argumente.emplace_back();
      continue;
    }
    argumente.back().push_back(tok);
  }
  // MAX and MIN take as many arguments as are given; the others must match their row.
  const int verlangt = zeile.Argumente < 0 ? static_cast<int>(argumente.size()) : zeile.Argumente;
  if (static_cast<int>(argumente.size()) != verlangt) return fehler;

  std::string text = (f < 0 ? t[static_cast<std::size_t>(index)] : std::string(woerter_[FunctionWords][f])) + " ";
  // Each argument is translated in a scratch record, because the expression translator writes to
  // the current item and the caller's record must stay untouched.
  auto probe = std::make_unique<Anweisung>();
  for (int k = 0; k < verlangt; ++k) {
    Tokenliste& arg = argumente[static_cast<std::size_t>(k)];
    LeereAnweisung(*probe);
    int j = 0, klammern = 0;
    // A copy for each argument, since the expression translator changes it. MAX and MIN have one
    // set that serves all their arguments.
    std::int32_t maske = zeile.Masken[zeile.Argumente < 0 ? 0 : k];
    if (!UebersetzeAusdruck(*probe, arg, static_cast<int>(arg.size()), j, maske, "", 1, klammern)) return std::string();
    if (klammern > 0) return ") fehlt !";
    if (klammern < 0) return "( fehlt !";
    if (j != static_cast<int>(arg.size())) return fehler;
    // The item text ends with a blank, which separates the arguments in the finished text.
    text += Feldtext(probe->Itemtext[0], ItemTextLaenge);
  }
  index = i + 1;
  typ = zeile.Ergebnis;
  return text;
}

// Item 0 becomes the target with its subscripts, item 1 the expression, and item 2, where given,
// the pulse time of an output.
bool CRoboterTranslator::UebersetzeZuweisung(Anweisung& a, Tokenliste& t, int n) {
  if (n < 3) return Verweigere("Parameter fehlt !");
  a.Itemanzahl = 0;
  int pos = 1, typ = -1, dim = 0;
  std::int32_t maske = 0;
  // The target must exist by now, as nothing is declared here; callers run the lookup with
  // implizit set beforehand. maske then holds the types the target accepts and limits the right
  // side.
  if (!UebersetzeSystemvariable(t, n, pos, typ, dim, maske, false)) return Verweigere("Anweisung fehlerhaft !");
  const std::string ziel = t[static_cast<std::size_t>(pos)];
  ++pos;
  std::string indextext;
  if (IstIndizierterTyp(typ) && !LeseIndextext(t, n, pos, dim, indextext)) return false;
  FuegeItemAn(a, typ, ziel, indextext);

  if (pos >= n || t[static_cast<std::size_t>(pos)] != woerter_[OperatorWords][Wort::Gleich])
    return Verweigere("Anweisung fehlerhaft !");
  ++pos;
  int tiefe = 0;
  if (!UebersetzeAusdruck(a, t, n, pos, maske, "", 1, tiefe)) return false;
  // The expression translator fills the text of the item and no more. Its kind, its empty index
  // text and the item count are completed here.
  a.Itemart[a.Itemanzahl] = Werttyp::Ausdruck;
  a.Indextext[a.Itemanzahl][0] = '\0';
  ++a.Itemanzahl;
  if (tiefe > 0) return Verweigere(") fehlt !");
  if (tiefe < 0) return Verweigere("( fehlt !");
  if (pos == n) return true;

  // The expression stops at DLY, so that word and its one operand are all that may be left over.
  if (n - pos != 2 || t[static_cast<std::size_t>(pos)] != woerter_[StatementWords][Wort::DLY])
    return Verweigere("Anweisung fehlerhaft !");
  const Wortliste& sv = woerter_[SystemVariableWords];
  if (ziel != sv[Wort::M_OUT] && ziel != sv[Wort::M_OUTB] && ziel != sv[Wort::M_OUTW])
    return Verweigere("Angehängter DLY-Befehl nur für\nM_OUT, M_OUTB und M_OUTW möglich !");
  // UebersetzeParameter reads its operand from token 2, so the time is given a line of its own
  // with a filler in the place of the line number.
  Tokenliste dly{"XXX", t[static_cast<std::size_t>(pos)], t[static_cast<std::size_t>(pos) + 1]};
  auto probe = std::make_unique<Anweisung>();
  LeereAnweisung(*probe);
  if (!UebersetzeDLY(*probe, dly, 3)) return false;
  FuegeItemAn(a, probe->Itemart[0], Feldtext(probe->Itemtext[0], ItemTextLaenge));
  return true;
}

// The waiting time may be an integer, a bit or a real, as literal or variable. Doubles are
// refused.
bool CRoboterTranslator::UebersetzeDLY(Anweisung& a, Tokenliste& t, int n) {
  return UebersetzeParameter(a, t, n, TypBereich(3, 6) | TypBereich(11, 12));
}

// ---- literals and operands ----------------------------------------------------

bool CRoboterTranslator::IstBit(std::string_view t) { return t == "0" || t == "1"; }
bool CRoboterTranslator::IstBinaerzahl(std::string_view t) { return !t.empty() && NurZeichen(t, "01"); }
// Tests the characters and not their arrangement, apart from a sign standing alone. In a line the
// signs have already been split off as operators, so a token from there holds digits.
bool CRoboterTranslator::IstGanzzahl(std::string_view t) {
  return !t.empty() && t != "+" && t != "-" && NurZeichen(t, "0123456789+-");
}
// Integers pass this test too, so a caller that needs to tell them apart must ask for the integer
// first.
bool CRoboterTranslator::IstGleitkommazahl(std::string_view t) {
  return !t.empty() && t != "-" && t != "+" && t != "E" && t != "." && NurZeichen(t, "0123456789.+-E");
}
bool CRoboterTranslator::IstHexzahl(std::string_view t) { return !t.empty() && NurZeichen(t, "0123456789ABCDEF"); }

std::int32_t CRoboterTranslator::ErmittleTypMaske(int typ) {
  switch (typ) {
    case 1:
    case 17:
      return TypBit(1) | TypBit(17);
    case 2:
    case 18:
      return TypBit(2) | TypBit(18);
    case 3:
    case 4:
      return TypBereich(3, 6);
    case 5:
    case 6:
      return TypBereich(5, 6);
    case 7:
    case 8:
      return TypBereich(3, 4) | TypBereich(7, 8);
    case 9:
    case 10:
      return TypBereich(3, 4) | TypBereich(7, 10);
    case 11:
    case 12:
    case 13:
    case 14:
      return TypBereich(11, 14);
    case 15:
    case 16:
      return TypBereich(15, 16);
    default:
      return 0;
  }
}

std::int32_t CRoboterTranslator::SetzeTypBit(std::int32_t maske, int typ) {
  return (typ >= 0 && typ <= 18) ? (maske | TypBit(typ)) : maske;
}

// Reads a literal, trying the forms in a fixed order: with prefix or suffix, string, bit, integer,
// real, coordinate list. The order decides the type: 1 is a bit and not an integer, and callers
// widen it where they need to. index moves past the literal on success; on failure it is put back
// and typ is -1.
bool CRoboterTranslator::UebersetzeKonstante(const Tokenliste& t, int n, int& index, int& typ, Konstantenwert& wert) {
  const int start = index;
  auto misslungen = [&]() {
    index = start;
    typ = -1;
    return false;
  };
  if (index < 0 || index >= n) return misslungen();
  std::string kopie = t[static_cast<std::size_t>(index)];
  const Wortliste& endungen = woerter_[NumberPrefixWords];
  // Inside a string characters such as % are text, so they are not taken out of it.
  const bool zitat = kopie.find('"') != std::string::npos;
  for (int e = 0; e < endungen.AktiveLaenge; ++e) {
    const std::string_view w = endungen[e];
    if (kopie.find(w) == std::string::npos) continue;
    if (!zitat) EntferneAlle(kopie, w);
    // The sign is off by now and the rest has to fit it: 12% is the integer 12, while 1.5% does
    // not match this branch.
    if (w == "%" && IstGanzzahl(kopie)) {
      typ = Werttyp::Ganzzahl;
      wert.Ganzzahl = text::StrtolC(kopie, 10);
    } else if (w == "!" && IstGleitkommazahl(kopie)) {
      typ = Werttyp::Real;
      wert.Real = AlsFloat(text::AtofC(kopie));
    } else if (w == "#" && IstGleitkommazahl(kopie)) {
      typ = Werttyp::Doppelreal;
      wert.Doppelreal = text::AtofC(kopie);
    } else if (w == "&B" && IstBinaerzahl(kopie)) {
      typ = Werttyp::Ganzzahl;
      wert.Ganzzahl = BinTextZuZahl(kopie);
    } else if (w == "&H" && IstHexzahl(kopie)) {
      typ = Werttyp::Ganzzahl;
      wert.Ganzzahl = HexTextZuZahl("0X" + kopie, -1, -1);
    } else if (w == "E" && IstGleitkommazahl(kopie) && index + 2 < n &&
               (t[static_cast<std::size_t>(index) + 1] == "+" || t[static_cast<std::size_t>(index) + 1] == "-") &&
               IstGanzzahl(t[static_cast<std::size_t>(index) + 2])) {
      // The split at operators has torn 1.5E-3 into 1.5E, - and 3. They are joined again here:
      // mantissa 1.5, exponent 3 made negative, value 0.0015 as a double. Three tokens are used
      // up.
      const double mantisse = text::AtofC(kopie);
      double exponent = text::StrtolC(t[static_cast<std::size_t>(index) + 2], 10);
      if (t[static_cast<std::size_t>(index) + 1] == "-") exponent = -exponent;
      typ = Werttyp::Doppelreal;
      wert.Doppelreal = mantisse * std::pow(10.0, exponent);
      index += 3;
      return true;
    } else {
      continue;
    }
    ++index;
    return true;
  }

  if (!kopie.empty() && kopie.front() == '"' && kopie.back() == '"') {
    EntferneAlle(kopie, "\"");
    // One byte of the field is needed for the terminator, so 127 characters are the longest
    // string.
    if (kopie.size() > static_cast<std::size_t>(TextwertLaenge - 1)) return misslungen();
    typ = Werttyp::Text;
    wert.Text = kopie;
    ++index;
    return true;
  }
  if (IstBit(kopie)) {
    typ = Werttyp::Bit;
    // Types 3 and 5 share this member, which is why callers can turn a bit into an integer by
    // changing the type number alone.
    wert.Ganzzahl = kopie == "1" ? 1 : 0;
    ++index;
    return true;
  }
  if (IstGanzzahl(kopie)) {
    typ = Werttyp::Ganzzahl;
    wert.Ganzzahl = text::StrtolC(kopie, 10);
    ++index;
    return true;
  }
  if (IstGleitkommazahl(kopie)) {
    typ = Werttyp::Real;
    wert.Real = AlsFloat(text::AtofC(kopie));
    ++index;
    return true;
  }

  // A coordinate list: 6 values a position, 8 a joint, 8 and a flag group a position.
  if (kopie != woerter_[OperatorWords][Wort::KlammerAuf]) return misslungen();
  // Reads the values after the opening parenthesis, each with an optional sign as a token of its
  // own, and decides by their number what the list is.
  int i = index + 1;
  int anzahl = 0;
  float werte[8] = {};
  while (n - i >= 2) {
    float vorzeichen = 1.0f;
    if (t[static_cast<std::size_t>(i)] == "+" || t[static_cast<std::size_t>(i)] == "-") {
      vorzeichen = t[static_cast<std::size_t>(i)] == "-" ? -1.0f : 1.0f;
      ++i;
    }
    // A ninth value or anything that is not a number ends the attempt.
    if (i >= n || !IstGleitkommazahl(t[static_cast<std::size_t>(i)]) || anzahl >= 8) return misslungen();
    werte[anzahl++] = vorzeichen * AlsFloat(text::AtofC(t[static_cast<std::size_t>(i)]));
    ++i;
    if (i >= n) break;
    if (t[static_cast<std::size_t>(i)] == ",") {
      ++i;
    } else if (t[static_cast<std::size_t>(i)] == ")") {
      ++i;
      const int rest = n - i;
      // Six values must close the line. Eight values followed by five more tokens are a position
      // with a second group such as (7,0); its first six values are kept, and the group is neither
      // read nor checked.
      if ((anzahl == 6 && rest == 0) || (anzahl == 8 && rest == 5)) {
        typ = Werttyp::Position;
        std::memset(wert.Werte, 0, sizeof wert.Werte);
        std::memcpy(wert.Werte, werte, 6 * sizeof(float));
        index = n;
        return true;
      }
      // Eight values that close the line are a set of joint values, and all eight are kept.
      if (anzahl == 8 && rest == 0) {
        typ = Werttyp::Gelenk;
        std::memset(wert.Werte, 0, sizeof wert.Werte);
        std::memcpy(wert.Werte, werte, 8 * sizeof(float));
        index = n;
        return true;
      }
    }
  }
  return misslungen();
}

// Reads a list of one to three subscripts in parentheses. A number goes to werte, the name of an
// integer variable to texte; a place not used keeps KeinIndex() and an empty text. index and the
// results change only when the whole list fits.
bool CRoboterTranslator::UebersetzeOperand(const Tokenliste& t, int n, int& index, int werte[3], std::string texte[3]) {
  const int marke = KeinIndex();
  for (int k = 0; k < 3; ++k) {
    werte[k] = marke;
    texte[k].clear();
  }
  for (int form = 1; form <= 3; ++form) {
    // A list of form subscripts has that many values, one comma fewer and two parentheses: (1,2)
    // has five tokens. Once too few tokens are left, the longer forms cannot fit either, so the
    // loop ends.
    const int laenge = 2 * form + 1;
    if (index < 0 || n - index < laenge) break;
    auto tok = [&](int k) -> const std::string& { return t[static_cast<std::size_t>(index + k)]; };
    if (tok(0) != "(" || tok(laenge - 1) != ")") continue;
    bool passt = true;
    for (int k = 1; k < form && passt; ++k) passt = tok(2 * k) == ",";
    // Subscripts start at 1 in one dialect and in lists of three; otherwise 0 is allowed.
    const int kleinster = (woerter_.Sprache == Dialekt::Krl || form == 3) ? 1 : 0;
    int w[3] = {marke, marke, marke};
    std::string s[3];
    for (int k = 0; k < form && passt; ++k) {
      const std::string& a = tok(2 * k + 1);
      if (IstGanzzahl(a)) {
        w[k] = text::StrtolC(a, 10);
        passt = w[k] >= kleinster;
      } else {
        int typ = -1, dim = 0;
        std::int32_t m = 0;
        // Only plain integer variables can be subscripts. Array elements, reals and expressions do
        // not fit.
        passt = engine_ && engine_->SucheVariable(a, typ, dim, m) && typ == Werttyp::Ganzzahl;
        s[k] = a;
      }
    }
    if (!passt) continue;
    for (int k = 0; k < 3; ++k) {
      werte[k] = w[k];
      texte[k] = s[k];
    }
    index += laenge;
    return true;
  }
  return false;
}

// Reads one array of a DIM statement: the first letter and suffix give the array type, and the
// suffix is removed from the token itself, so the caller finds the bare name there. Returns
// whether a list of extents followed. An unknown first letter leaves typ at -1.
bool CRoboterTranslator::ErmittleVariablentyp(Tokenliste& t, int n, int& index, int& typ, int dimensionen[3]) {
  typ = -1;
  if (index >= 0 && index < n) {
    std::string& name = t[static_cast<std::size_t>(index)];
    const char erstes = name.empty() ? '\0' : name[0];
    if (erstes == 'M') {
      const char endung = name.back();
      typ = endung == '#' ? Werttyp::DoppelrealFeld : (endung == '%' ? Werttyp::GanzzahlFeld : Werttyp::RealFeld);
      if (endung == '!' || endung == '#' || endung == '%') name.pop_back();
    } else if (erstes == 'P') {
      typ = Werttyp::PositionFeld;
    } else if (erstes == 'J') {
      typ = Werttyp::GelenkFeld;
    } else if (erstes == 'C') {
      typ = Werttyp::TextFeld;
    }
    if (typ >= 0) ++index;
  }
  std::string texte[3];
  return UebersetzeOperand(t, n, index, dimensionen, texte);
}

// Stores a literal as an unnamed entry and returns the name the engine gave it, which is what
// records and expression texts refer to. An empty result means failure, with the message already
// set.
std::string CRoboterTranslator::Konstante(int typ, const Konstantenwert& wert) {
  if (engine_ == nullptr) {
    fehlertext_ = "Anweisung fehlerhaft !";
    return std::string();
  }
  std::string name = engine_->DeklariereVariable("", typ, wert.Zeiger(typ));
  if (name.empty()) fehlertext_ = engine_->Fehlertext();
  return name;
}

std::string CRoboterTranslator::Ausdruckseintrag(const std::string& text) {
  // Expression entries are 256 bytes with the terminator. A cut text would be another expression,
  // so a longer one is refused.
  if (text.size() > static_cast<std::size_t>(AusdruckstextLaenge - 1)) {
    fehlertext_ = "Ausdruck zu lang !";
    return std::string();
  }
  if (engine_ == nullptr) {
    fehlertext_ = "Anweisung fehlerhaft !";
    return std::string();
  }
  std::string name = engine_->DeklariereVariable("", Werttyp::Ausdruck, text.c_str());
  if (name.empty()) fehlertext_ = engine_->Fehlertext();
  return name;
}

// Turns the subscripts into names, so that numbers and variables look alike afterwards: a number
// is stored as an integer constant first. Unused places add nothing, so the length of namen is the
// number of subscripts.
bool CRoboterTranslator::Indexnamen(const int werte[3], const std::string texte[3], std::vector<std::string>& namen) {
  for (int k = 0; k < 3; ++k) {
    if (!texte[k].empty()) {
      namen.push_back(texte[k]);
    } else if (werte[k] != KeinIndex()) {
      Konstantenwert w;
      w.Ganzzahl = werte[k];
      const std::string name = Konstante(Werttyp::Ganzzahl, w);
      if (name.empty()) return false;
      namen.push_back(name);
    }
  }
  return true;
}

bool CRoboterTranslator::LeseIndexliste(const Tokenliste& t, int n, int& index, int dimensionen,
                                        std::vector<std::string>& namen) {
  int werte[3];
  std::string texte[3];
  if (!UebersetzeOperand(t, n, index, werte, texte)) return Verweigere("Array erfordert Index !");
  if (!Indexnamen(werte, texte, namen)) return false;
  // An array with two dimensions needs two subscripts; fewer or more are refused.
  if (static_cast<int>(namen.size()) != dimensionen) return Verweigere("Feldgrösse falsch !");
  return true;
}

bool CRoboterTranslator::LeseIndextext(const Tokenliste& t, int n, int& index, int dimensionen,
                                       std::string& indextext) {
  std::vector<std::string> namen;
  if (!LeseIndexliste(t, n, index, dimensionen, namen)) return false;
  // The names are joined by one blank and without one at the end, the form of an item's index
  // text.
  for (std::size_t k = 0; k < namen.size(); ++k) indextext += (k ? " " : "") + namen[k];
  // A cut index text would address another element.
  if (indextext.size() >= static_cast<std::size_t>(IndexTextLaenge)) return Verweigere("Anweisung fehlerhaft !");
  return true;
}

// Finds an arithmetic or joining operator and gives its table index. Relational signs are not
// among them, since UebersetzeArgumente splits at those before an expression is read. On false
// eintrag keeps its value.
bool CRoboterTranslator::Wortoperator(std::string_view t, int& eintrag) const {
  static const int reihe[] = {Wort::Plus, Wort::Minus, Wort::Mal, Wort::Geteilt, Wort::Ganzteilung,
                              Wort::MOD,  Wort::AND,   Wort::OR,  Wort::XOR};
  for (int e : reihe)
    if (t == woerter_[OperatorWords][e]) {
      eintrag = e;
      return true;
    }
  return false;
}

// ---- expressions --------------------------------------------------------------

bool CRoboterTranslator::UebersetzeAusdruck(Anweisung& a, Tokenliste& t, int n, int& index, std::int32_t& maske,
                                            std::string praefix, int ebene, int& tiefe, int* ausdruckstyp) {
  // Works by recursion on two levels: level 1 gathers sums, level 0 products. For A+B*C level 1
  // has "A + B" when it meets the star; it takes B off again and passes it to level 0, which
  // stores "B * C" as an entry of its own. Its name replaces the product in the sum, so the engine
  // gets the precedence ready-made. maske limits the operand types; when it is open, the first
  // operand sets it. The name of the finished entry ends up in the current item of the record.
  if (n < 1 || index >= n || index < 0) return Verweigere("Parameter fehlt !");
  if (a.Itemanzahl < 0 || a.Itemanzahl >= MaxItems) return Verweigere("Anweisung fehlerhaft !");
  const Wortliste& ops = woerter_[OperatorWords];
  const bool melfa = woerter_.Sprache == Dialekt::Melfa;
  // T is the text of this entry so far, O the operand added last. A product that follows needs O
  // to take exactly that operand off the end of T again.
  std::string T = praefix;
  std::string O = praefix;
  // True between an operator and its operand. An expression, a group or a further operator at that
  // point is an error.
  bool erwartet = false;
  // Type of the last variable, literal or function call, for the test whether an integer operator
  // may follow it.
  int letzterCode = -1;
  int E = -1;
  // Two operands need an operator between them.
  bool operandDa = !praefix.empty();

  // Declares the text as an expression entry and puts its name into the record's current item.
  auto abschliessen = [&]() {
    const std::string name = Ausdruckseintrag(T);
    if (name.empty()) return false;
    SetzeAnweisungstext(a.Itemtext[a.Itemanzahl], name + " ");
    return true;
  };
  // Nested calls write their result to the same item, so after a return it holds the name of the
  // inner entry. It must be read at once, because the outer expression overwrites it when it is
  // finished.
  auto aktuellerName = [&]() { return Feldtext(a.Itemtext[a.Itemanzahl], ItemTextLaenge); };
  auto tok = [&](int i) -> std::string& { return t[static_cast<std::size_t>(i)]; };

  bool dlyStopp = false;
  while (index < n) {
    bool angenommen = false;
    bool operatorAngehaengt = false;

    // Operand: variable, literal or function call.
    {
      bool operand = false;
      int typ = -1, dim = 0;
      std::int32_t m = 0;
      // A copy: the lookup may fail, and the literal and function attempts must then start at the
      // same token.
      int i = index;
      if (UebersetzeSystemvariable(t, n, i, typ, dim, m, false) && PasstTyp(maske, typ)) {
        if (maske == JederTyp) {
          maske = ErmittleTypMaske(typ);
          E = typ;
        }
        // A variable is written as its name, its type number and the names of its subscripts.
        // Constants and nested expressions are written by their entry name alone.
        O = tok(index) + " " + text::FormatC("%d", typ) + " ";
        ++index;
        std::vector<std::string> namen;
        if (IstIndizierterTyp(typ) && !LeseIndexliste(t, n, index, dim, namen)) return false;
        for (const std::string& nm : namen) O += nm + " ";
        letzterCode = typ;
        operand = true;
      } else {
        Konstantenwert wert;
        int c = -1;
        if (UebersetzeKonstante(t, n, index, c, wert)) {
          // 0 and 1 where only integers fit are the integers they read as.
          if (c == Werttyp::Bit && !PasstTyp(maske, c) && PasstTyp(maske, Werttyp::Ganzzahl)) c = Werttyp::Ganzzahl;
          if (!PasstTyp(maske, c)) return Verweigere("Typen unterschiedlich !");
          if (maske == JederTyp) {
            maske = ErmittleTypMaske(c);
            E = c;
          }
          // In this dialect 0 and 1 are stored as integers wherever the set admits an integer or a
          // bit.
          if (melfa && c == Werttyp::Bit && (maske & TypBereich(3, 5))) c = Werttyp::Ganzzahl;
          const std::string name = Konstante(c, wert);
          if (name.empty()) return false;
          O = name + " ";
          letzterCode = c;
          operand = true;
        } else {
          int f = index;
          const std::string text = UebersetzeFunktion(t, n, f, c);
          if (!text.empty()) {
            // These texts are errors and not calls; they must match the messages in
            // UebersetzeFunktion word for word.
            if (text == ") fehlt !" || text == "( fehlt !" || text == "Fehler in Funktionsaufruf !")
              return Verweigere(text);
            if (text == tok(index)) return Verweigere("Anweisung fehlerhaft !");
            E = c;
            if (!PasstTyp(maske, c)) return Verweigere("Typen unterschiedlich !");
            O = text;
            index = f;
            letzterCode = c;
            operand = true;
          }
        }
      }
      if (operand) {
        if (operandDa) return Verweigere("Anweisung fehlerhaft !");
        T += O;
        erwartet = false;
        angenommen = true;
        operandDa = true;
      }
    }

    // A group in parentheses.
    if (index < n && tok(index) == ops[Wort::KlammerAuf]) {
      if (operandDa) return Verweigere("Anweisung fehlerhaft !");
      // Counted up here and down where the group closes inside the nested call. The caller finds 0
      // when all is balanced, and more than 0 when a closing parenthesis is missing.
      ++tiefe;
      ++index;
      if (!UebersetzeAusdruck(a, t, n, index, maske, "", 1, tiefe)) return false;
      O = aktuellerName();
      T += O;
      erwartet = false;
      angenommen = true;
      operandDa = true;
      if (index >= n) break;
    }

    // The end of a group.
    if (index < n && tok(index) == ops[Wort::KlammerZu]) {
      // A product does not own the parenthesis. It finishes and leaves the token in place for the
      // sum level, which counts it.
      if (ebene == 0) {
        if (erwartet) return Verweigere("Operand fehlt !");
        return abschliessen();
      }
      --tiefe;
      // More groups closed than opened.
      if (tiefe < 0) return Verweigere("( fehlt !");
      ++index;
      if (erwartet) return Verweigere("Operand fehlt !");
      return abschliessen();
    }

    if (erwartet) return Verweigere("Anweisung fehlerhaft !");

    int op = -1;
    if (index < n && Wortoperator(tok(index), op)) {
      if (op == Wort::Plus || op == Wort::Minus) {
        // A plus or minus ends the product. It is not consumed, so the sum level reads it next and
        // adds it to its own text.
        if (ebene == 0) return abschliessen();
        // Nothing asks for an operand before the sign at this level, so an expression may start
        // with one.
        T += op == Wort::Plus ? "+ " : "- ";
        erwartet = true;
        operatorAngehaengt = true;
        operandDa = false;
      } else if (ebene == 0) {
        static const std::pair<int, const char*> texte[] = {
            {Wort::Mal, "* "},   {Wort::Geteilt, "/ "}, {Wort::Ganzteilung, "\\ "}, {Wort::MOD, "MOD "},
            {Wort::AND, "AND "}, {Wort::OR, "OR "},     {Wort::XOR, "XOR "}};
        for (const auto& [e, s] : texte)
          if (e == op) T += s;
        erwartet = true;
        operatorAngehaengt = true;
        operandDa = false;
      } else {
        // Apart from * and /, the operators of the product level need an operand of type 3 to 10.
        // The test is made here, where the product begins and its left operand is known.
        if (op != Wort::Mal && op != Wort::Geteilt && !(letzterCode >= 3 && letzterCode <= 10))
          return Verweigere("Operator nur auf Integer, Bit, Byte oder Word anwendbar !");
        // A product needs a left operand.
        if (O.empty() || T.size() < O.size()) return Verweigere("Operand fehlt !");
        // Takes the last operand off the sum; the nested call receives it as its beginning.
        T.resize(T.size() - O.size());
        if (!UebersetzeAusdruck(a, t, n, index, maske, O, 0, tiefe)) return false;
        O = aktuellerName();
        T += O;
        erwartet = false;
        angenommen = true;
        if (index >= n) break;
      }
    }

    if (!angenommen && !operatorAngehaengt) return Verweigere("Anweisung fehlerhaft !");
    if (operatorAngehaengt) ++index;
    // DLY is no operator. It ends the expression so that UebersetzeZuweisung can read the pulse
    // time behind it.
    if (index < n && tok(index) == woerter_[StatementWords][Wort::DLY]) {
      dlyStopp = true;
      break;
    }
  }

  if (!dlyStopp && index < n) return Verweigere("Anweisung fehlerhaft !");
  if (erwartet) return Verweigere("Operand fehlt !");
  if (!abschliessen()) return false;
  if (E != -1) maske = E;
  if (ausdruckstyp) *ausdruckstyp = E;
  return true;
}

// Translates a condition to one flat text: each side is stored as an expression entry and written
// as its name and type number, with the relational and joining words between them. M1 > 2 AND M2 <
// 3 gives four entries and the words >, AND and < in that order. The text becomes one item of type
// bit.
bool CRoboterTranslator::UebersetzeArgumente(Anweisung& a, Tokenliste& t, int n) {
  if (a.Itemanzahl < 0 || a.Itemanzahl >= MaxItems) return Verweigere("Anweisung fehlerhaft !");
  // Without tokens the condition is an item with an empty text. It is still added, because the
  // items behind it are found by their place.
  if (n <= 0) {
    FuegeItemAn(a, Werttyp::Bit, "");
    return true;
  }
  const Wortliste& ops = woerter_[OperatorWords];
  // The dialects have several spellings for the same relation; the engine gets one for each.
  auto vergleich = [&](const std::string& s) -> const char* {
    if (s == ops[10]) return "= ";
    if (s == ops[11] || s == ops[12]) return "<> ";
    if (s == ops[13]) return "< ";
    if (s == ops[14] || s == ops[15]) return "<= ";
    if (s == ops[16]) return "> ";
    if (s == ops[17] || s == ops[18]) return ">= ";
    return nullptr;
  };
  auto verbinder = [&](const std::string& s) -> const char* {
    if (s == ops[Wort::AND]) return "AND ";
    if (s == ops[Wort::OR]) return "OR ";
    if (s == ops[Wort::XOR]) return "XOR ";
    return nullptr;
  };
  const bool krl = woerter_.Sprache == Dialekt::Krl;
  std::string C;
  bool offen = false;  // C ends with a relational operator or a joining word
  int tiefe = 0;
  int i = 0;
  auto probe = std::make_unique<Anweisung>();
  while (i < n) {
    const std::string& s = t[static_cast<std::size_t>(i)];
    if (s == ops[Wort::KlammerAuf]) {
      ++tiefe;
      ++i;
      continue;
    }
    if (s == ops[Wort::KlammerZu]) {
      if (--tiefe < 0) return Verweigere("( fehlt !");
      ++i;
      continue;
    }
    // Comparisons bind tighter than AND, OR and XOR.
    const char* op = vergleich(s);
    if (op == nullptr) op = verbinder(s);
    if (op != nullptr) {
      // An operator needs a finished side before it, so it can neither open the condition nor
      // follow another operator.
      if (C.empty() || offen) return Verweigere("Operand fehlt !");
      C += op;
      offen = true;
      ++i;
      continue;
    }
    if (!C.empty() && !offen) return Verweigere("Anweisung fehlerhaft !");

    // One side: up to a relational operator, a joining word or the ")" of a group.
    // Parentheses opened inside the side (an index, a call's arguments) belong to it.
    int j = i;
    int eigene = 0;
    while (j < n) {
      const std::string& u = t[static_cast<std::size_t>(j)];
      if (eigene == 0 && (vergleich(u) || verbinder(u) || u == ops[Wort::KlammerZu])) break;
      if (u == ops[Wort::KlammerAuf] && j > i &&
          !(krl && woerter_[FunctionWords].Suche(t[static_cast<std::size_t>(j) - 1]) >= 0))
        ++eigene;
      else if (u == ops[Wort::KlammerZu] && eigene > 0)
        --eigene;
      ++j;
    }
    // Copied out, so that the expression translator meets the end of its list where the side ends.
    Tokenliste seite(t.begin() + i, t.begin() + j);
    LeereAnweisung(*probe);
    int k = 0, klammern = 0, E = -1;
    // Each side starts with an open set of types. The two sides may therefore differ in type, and
    // the type number written behind each tells the engine how to compare them.
    std::int32_t maske = JederTyp;
    if (!UebersetzeAusdruck(*probe, seite, static_cast<int>(seite.size()), k, maske, "", 1, klammern, &E)) return false;
    if (klammern > 0) return Verweigere(") fehlt !");
    if (klammern < 0) return Verweigere("( fehlt !");
    if (k != static_cast<int>(seite.size())) return Verweigere("Anweisung fehlerhaft !");
    C += Feldtext(probe->Itemtext[0], ItemTextLaenge) + text::FormatC("%d ", Skalarcode(E));
    offen = false;
    i = j;
  }
  if (offen) return Verweigere("Operand fehlt !");
  if (tiefe > 0) return Verweigere(") fehlt !");
  // The text has to fit the item with its terminator. A cut condition would test something else,
  // so it is refused.
  if (C.size() > static_cast<std::size_t>(ItemTextLaenge - 1)) return Verweigere("Ausdruck zu lang !");
  FuegeItemAn(a, Werttyp::Bit, C);
  return true;
}

// Reads one literal or one variable with its subscripts, adds it as an item and moves p behind it.
// fehlt is the message for a token that is neither.
bool CRoboterTranslator::Einzeloperand(Anweisung& a, Tokenliste& t, int n, int& p, std::int32_t maske,
                                       const std::string& fehlt) {
  int typ = -1;
  Konstantenwert wert;
  // A sign before a number literal belongs to it.
  const bool minus = p + 1 < n && t[static_cast<std::size_t>(p)] == woerter_[OperatorWords][Wort::Minus];
  // The minus is tried together with the next token. When no number follows, p still stands on the
  // minus and the variable lookup fails on it, so a negated variable is refused.
  int q = minus ? p + 1 : p;
  if (UebersetzeKonstante(t, n, q, typ, wert) && (!minus || typ == Werttyp::Ganzzahl || typ == Werttyp::Bit ||
                                                  typ == Werttyp::Real || typ == Werttyp::Doppelreal)) {
    // A bit literal where only integers fit is the integer it reads as.
    if (typ == Werttyp::Bit && (minus || !(maske & TypBit(Werttyp::Bit))) && (maske & TypBit(Werttyp::Ganzzahl)))
      typ = Werttyp::Ganzzahl;
    if (minus) {
      // Negated as an unsigned number, because the smallest integer has no positive counterpart
      // and a signed negation would overflow. All three members are turned, as typ decides later
      // which one is used.
      wert.Ganzzahl = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(wert.Ganzzahl));
      wert.Real = -wert.Real;
      wert.Doppelreal = -wert.Doppelreal;
    }
    if (!PasstTyp(maske, typ)) return Verweigere("Typen unterschiedlich !");
    const std::string name = Konstante(typ, wert);
    if (name.empty()) return false;
    FuegeItemAn(a, typ, name);
    p = q;
    return true;
  }
  int dim = 0;
  std::int32_t m = 0;
  if (!UebersetzeSystemvariable(t, n, p, typ, dim, m, false)) return Verweigere(fehlt);
  if (!PasstTyp(maske, typ)) return Verweigere("Typen unterschiedlich !");
  const std::string name = t[static_cast<std::size_t>(p)];
  ++p;
  std::string indextext;
  if (IstIndizierterTyp(typ) && !LeseIndextext(t, n, p, dim, indextext)) return false;
  FuegeItemAn(a, typ, name, indextext);
  return true;
}

// For commands with exactly one operand, which stands at token 2 behind line number and command.
// Fewer tokens and leftover tokens are both refused.
bool CRoboterTranslator::UebersetzeParameter(Anweisung& a, Tokenliste& t, int n, std::int32_t maske) {
  a.Itemanzahl = 0;
  if (n <= 2) return Verweigere("Parameter fehlt !");
  int index = 2;
  if (!Einzeloperand(a, t, n, index, maske, "Anweisung fehlerhaft !")) return false;
  if (index != n) return Verweigere("Anweisung fehlerhaft !");
  return true;
}

// ---- statement handlers -------------------------------------------------------

bool CRoboterTranslator::RufeHandler(int gruppe, int index, Anweisung& a, Tokenliste& t, int n) {
  // Uses the group and index numbers of AktionVon. Two words may share a handler, as 0 and 1 of
  // the first group do; the opcode set before the call keeps them apart.
  switch (gruppe) {
    case 1:
      switch (index) {
        case 0:
        case 1:
          return UebersetzeMOV(a, t, n);
        case 2:
        case 5:
          return UebersetzeMVR(a, t, n);
        case 7:
          return UebersetzeOVRD(a, t, n);
        case 8:
          return UebersetzeSPD(a, t, n);
        case 14:
          return UebersetzeJOVRD(a, t, n);
        default:
          return true;
      }
    case 2:
      switch (index) {
        case 1:
          return UebersetzeIF(a, t, n);
        case 3:
          return UebersetzeELSE(t, n);
        case 4:
          return UebersetzeENDIF(t, n);
        case 5:
          return UebersetzeSELECT(a, t, n);
        case 6:
          return UebersetzeCASE(a, t, n);
        case 7:
          return UebersetzeGOTO(a, t, n);
        case 8:
          return UebersetzeGOSUB(a, t, n);
        case 9:
          return UebersetzeRETURN(a, t, n);
        case 12:
          return UebersetzeCALLP(a, t, n);
        case 13:
          return UebersetzeFPRM(a, t, n);
        case 14:
          return UebersetzeDLY(a, t, n);
        case 16:
          return UebersetzeEND(a, t, n);
        case 17:
          return UebersetzeON(a, t, n);
        case 18:
          return UebersetzeFOR(a, t, n);
        case 19:
          return UebersetzeNEXT(t, n);
        case 20:
          return UebersetzeWHILE(a, t, n);
        case 21:
          return UebersetzeWEND(t, n);
        case 30:
          return UebersetzeHOPEN(a, t, n);
        case 31:
          return UebersetzeHCLOSE(a, t, n);
        case 34:
          return UebersetzeWAIT(a, t, n);
        case 39:
          return UebersetzeDEFAULT(a, t, n);
        case 41:
          return UebersetzeREPEAT(a, t, n);
        case 42:
          return UebersetzeUNTIL(a, t, n);
        case 43:
          return UebersetzeLOOP(a, t, n);
        case 44:
          return UebersetzeENDLOOP(t, n);
        case 45:
          return UebersetzeEXIT(n);
        default:
          return true;
      }
    case 3:
      switch (index) {
        case 0:
          return UebersetzeDIM(a, t, n);
        case 1:
          return UebersetzeDEF(a, t, n);
        case 2:
          return UebersetzePLT(a, t, n);
        case 3:
          return UebersetzeACT(a, t, n);
        case 12:
          return UebersetzeTOOL(a, t, n);
        case 13:
          return UebersetzeBASE(a, t, n);
        case 14:
          return UebersetzeTITLE(a, t, n);
        case 15:
          return UebersetzeSTRUC(a, t, n);
        default:
          return true;
      }
    default:
      return true;
  }
}

// A dialect may have no word for an index. The entry is then empty and must not match any token.
bool CRoboterTranslator::Wort(const std::string& token, Worttabelle tabelle, int index) const {
  const std::string_view w = woerter_[tabelle][index];
  return !w.empty() && token == w;
}

// Index of the line being translated, found through its own number in the list of the first pass.
// Without that pass the result is -1, so block statements can be translated only as part of a
// program.
int CRoboterTranslator::EigenerIndex(const Tokenliste& t) const { return t.empty() ? -1 : SucheZeilennummer(t[0]); }

// Line numbers go first; a label is searched when no line has that number.
int CRoboterTranslator::SucheZiel(std::string_view text) const {
  const int i = SucheZeilennummer(text);
  return i >= 0 ? i : SucheMarke(text);
}

bool CRoboterTranslator::Indexkonstante(Anweisung& a, int wert) {
  // Tested before the constant is declared, so that a full record does not use up an entry of the
  // store.
  if (a.Itemanzahl < 0 || a.Itemanzahl >= MaxItems) return Verweigere("Anweisung fehlerhaft !");
  Konstantenwert w;
  w.Ganzzahl = wert;
  const std::string name = Konstante(Werttyp::Ganzzahl, w);
  if (name.empty()) return false;
  return FuegeItemAn(a, Werttyp::Ganzzahl, name);
}

// Stores a jump table as an integer array of fixed size and adds it as an item. Callers fill
// unused places with -1.
bool CRoboterTranslator::Tabellenkonstante(Anweisung& a, const int werte[MaxSelectZweige]) {
  if (a.Itemanzahl < 0 || a.Itemanzahl >= MaxItems || engine_ == nullptr) return Verweigere("Anweisung fehlerhaft !");
  std::int32_t block[MaxSelectZweige];
  // The engine takes the values as raw elements, so they are copied to the exact element width.
  for (int i = 0; i < MaxSelectZweige; ++i) block[i] = werte[i];
  const std::int32_t e[3] = {MaxSelectZweige, 0, 0};
  const std::string name = engine_->DeklariereVariable("", Werttyp::GanzzahlFeld, block, e);
  if (name.empty()) return Verweigere(engine_->Fehlertext());
  return FuegeItemAn(a, Werttyp::GanzzahlFeld, name);
}

bool CRoboterTranslator::Bedingung(Anweisung& a, const Tokenliste& t, int von, int bis) {
  // The bounds are limited to the tokens present. An empty range is allowed and gives the empty
  // condition item.
  von = std::max(von, 0);
  bis = std::min(bis, static_cast<int>(t.size()));
  Tokenliste teil;
  if (von < bis) teil.assign(t.begin() + von, t.begin() + bis);
  return UebersetzeArgumente(a, teil, static_cast<int>(teil.size()));
}

// Puts the record on the stack so that later lines of the block can add their index to it. The
// message must contain one %d for the depth.
bool CRoboterTranslator::Oeffne(Blockstapel& s, Anweisung& a, const char* meldung) {
  if (s.Oben + 1 >= MaxBlocktiefe) return Verweigere(text::FormatC(meldung, MaxBlocktiefe));
  s.Eintraege[++s.Oben] = &a;
  return true;
}

// Appends the index of the current line to the record of the innermost open block. With entfernen
// the block is closed; ELSE leaves it open, so that ENDIF still finds its IF.
bool CRoboterTranslator::Schliesse(Blockstapel& s, Tokenliste& t, bool entfernen, const char* leermeldung) {
  // An end without a beginning; the caller supplies the message that names the pair.
  if (s.Oben < 0) return Verweigere(leermeldung);
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  if (!Indexkonstante(*s.Eintraege[s.Oben], eigen)) return false;
  if (entfernen) s.Eintraege[s.Oben--] = nullptr;
  return true;
}

// -- IF

bool CRoboterTranslator::UebersetzeIF(Anweisung& a, Tokenliste& t, int n) {
  // Item 0 is the condition and item 1 the line's own index. The block form gets the index of
  // ELSE, where there is one, and of ENDIF when those lines are translated; the one-line form gets
  // the jump targets at once.
  a.Itemanzahl = 0;
  int then = 2;
  while (then < n && !Wort(t[static_cast<std::size_t>(then)], StatementWords, Wort::THEN)) ++then;
  if (!Bedingung(a, t, 2, then)) return false;
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  if (!Indexkonstante(a, eigen)) return false;
  // With THEN as the last word p equals n and the block form begins. Without any THEN p is n + 1
  // and the line is refused below.
  int p = then + 1;
  if (p == n) return Oeffne(ifStapel_, a, "Maximal %d verschachtelte\nIF THEN Anweisungen erlaubt !");
  if (p > n) return Verweigere("Anweisung fehlerhaft !");

  // Reads one action of the one-line form: 1 GOTO, 2 GOSUB, 3 BREAK, 4 HLT. A jump adds its target
  // index as an item; the other two have no target. A target may be a line number or a label.
  auto aktion = [&](int& q, int& code) {
    const std::string& w = t[static_cast<std::size_t>(q)];
    if (Wort(w, StatementWords, Wort::BREAK)) {
      code = 3;
      ++q;
      return true;
    }
    if (Wort(w, StatementWords, Wort::HLT)) {
      code = 4;
      ++q;
      return true;
    }
    if (q + 2 > n) return Verweigere("Anweisung fehlerhaft !");
    const std::string& ziel = t[static_cast<std::size_t>(q) + 1];
    const bool gotoWort = Wort(w, StatementWords, Wort::GOTO);
    const bool gosubWort = Wort(w, StatementWords, Wort::GOSUB);
    const int i = (gotoWort || gosubWort) ? SucheZiel(ziel) : -1;
    if (i < 0) return Verweigere("Kein gültiger Befehl (Bezeichner): " + w + " " + ziel);
    if (!Indexkonstante(a, i)) return false;
    code = gotoWort ? 1 : 2;
    q += 2;
    return true;
  };
  int dann = 0, sonst = 0;
  if (!aktion(p, dann)) return false;
  if (p < n) {
    if (p + 2 > n) return Verweigere("Anweisung fehlerhaft !");
    if (!Wort(t[static_cast<std::size_t>(p)], StatementWords, Wort::ELSE)) return Verweigere("ELSE erwartet !");
    ++p;
    if (!aktion(p, sonst)) return false;
  }
  // The action after THEN goes to the lowest byte, the one after ELSE to the next: THEN GOTO 100
  // ELSE HLT gives 1 and 4, together 0x401. Nothing is put on the stack, so this form needs no
  // ENDIF.
  a.Opcode |= static_cast<std::uint32_t>(dann | (sonst << 8));
  return true;
}

bool CRoboterTranslator::UebersetzeELSE(Tokenliste& t, int n) {
  if (n != 2) return Verweigere("Anweisung fehlerhaft !");
  // The record stays on the stack: ENDIF comes later and adds its index behind this one.
  return Schliesse(ifStapel_, t, false, "ELSE fehlt die IF THEN Anweisung !");
}

bool CRoboterTranslator::UebersetzeENDIF(Tokenliste& t, int n) {
  if (n != 2) return Verweigere("Anweisung fehlerhaft !");
  return Schliesse(ifStapel_, t, true, "ENDIF fehlt die IF THEN Anweisung !");
}

// -- loops

bool CRoboterTranslator::UebersetzeFOR(Anweisung& a, Tokenliste& t, int n) {
  // The items are the loop variable, start value, end value, step and the line's own index; NEXT
  // appends its index as the sixth. The order is fixed, because the record is read by place.
  a.Itemanzahl = 0;
  int to = 2;
  while (to < n && !Wort(t[static_cast<std::size_t>(to)], StatementWords, Wort::TO)) ++to;
  if (to >= n) return Verweigere("TO erwartet !");
  // The word FOR takes the place of the line number, so the copy looks like an assignment line and
  // can be handed to the assignment translator.
  Tokenliste zuweisung(t.begin() + 1, t.begin() + to);
  const int zn = static_cast<int>(zuweisung.size());
  {
    // The loop variable is declared as an assignment would declare it.
    int index = 1, typ = -1, dim = 0;
    std::int32_t maske = 0;
    namensfehler_.clear();
    if (!UebersetzeSystemvariable(zuweisung, zn, index, typ, dim, maske, true) && !namensfehler_.empty())
      return Verweigere(namensfehler_);
  }
  // More than two items would mean that a DLY was attached, which a loop start cannot have.
  if (!UebersetzeZuweisung(a, zuweisung, zn) || a.Itemanzahl != 2) return Verweigere("Ausdruck fehlerhaft !");
  const int variablentyp = a.Itemart[0];

  int step = to + 1;
  while (step < n && !Wort(t[static_cast<std::size_t>(step)], StatementWords, Wort::STEP)) ++step;
  std::int32_t variablenmaske = JederTyp;
  {
    int vt = -1, dim = 0;
    std::int32_t m = 0;
    // End and step are held to the types the loop variable accepts. A name the engine does not
    // find leaves the set open.
    if (engine_ && engine_->SucheVariable(Feldtext(a.Itemtext[0], ItemTextLaenge), vt, dim, m)) variablenmaske = m;
  }
  // Translates one bound as the next item. bis is passed as the end of the list, so the end value
  // stops in front of STEP.
  auto ausdruck = [&](Tokenliste& liste, int von, int bis, int& ende) {
    if (a.Itemanzahl >= MaxItems) return Verweigere("Anweisung fehlerhaft !");
    int tiefe = 0, typ = -1;
    // End and step take the loop variable's types.
    std::int32_t maske = variablenmaske;
    ende = von;
    if (!UebersetzeAusdruck(a, liste, bis, ende, maske, "", 1, tiefe, &typ)) return false;
    if (tiefe > 0) return Verweigere(") fehlt !");
    if (tiefe < 0) return Verweigere("( fehlt !");
    // A bit literal counts as the integer it stands for.
    a.Itemart[a.Itemanzahl] = variablentyp;
    (void)typ;
    a.Indextext[a.Itemanzahl][0] = '\0';
    ++a.Itemanzahl;
    return true;
  };
  int ende = 0;
  // TO directly followed by STEP or by the end of the line leaves no end value.
  if (to + 1 >= step) return Verweigere("Parameter fehlt !");
  if (!ausdruck(t, to + 1, step, ende)) return false;
  if (ende != step) return Verweigere("Anweisung fehlerhaft !");
  if (step < n) {
    if (step + 1 >= n) return Verweigere("Parameter fehlt !");
    if (!ausdruck(t, step + 1, n, ende)) return false;
  } else {
    // Without STEP the step is 1, translated like a written one so that the item exists in both
    // cases.
    Tokenliste eins{"1"};
    if (!ausdruck(eins, 0, 1, ende)) return false;
    ende = n;
  }
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  if (!Indexkonstante(a, eigen)) return false;
  if (ende != n) return Verweigere("Anweisung fehlerhaft !");
  // Opened last, so that a refused line leaves nothing on the stack.
  return Oeffne(forStapel_, a, "Maximal %d verschachtelte\nFOR NEXT Anweisungen erlaubt !");
}

bool CRoboterTranslator::UebersetzeNEXT(Tokenliste& t, int n) {
  // A third token, the variable's name, is optional and not looked at: NEXT closes the innermost
  // open FOR.
  if (n != 2 && n != 3) return Verweigere("Anweisung fehlerhaft !");
  return Schliesse(forStapel_, t, true, "NEXT fehlt die FOR TO Anweisung !");
}

bool CRoboterTranslator::UebersetzeWHILE(Anweisung& a, Tokenliste& t, int n) {
  // Condition, own index, and later the index of WEND.
  a.Itemanzahl = 0;
  if (!Bedingung(a, t, 2, n)) return false;
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  if (!Indexkonstante(a, eigen)) return false;
  return Oeffne(whileStapel_, a, "Maximal %d verschachtelte\nWHILE Anweisungen erlaubt !");
}

bool CRoboterTranslator::UebersetzeWEND(Tokenliste& t, int n) {
  if (n != 2) return Verweigere("Anweisung fehlerhaft !");
  return Schliesse(whileStapel_, t, true, "WEND fehlt die WHILE Anweisung !");
}

// Start of a loop without a condition at its head. Item 0 is the line's own index and the closing
// line adds its own as item 1.
bool CRoboterTranslator::OeffneWiederholung(Blockstapel& s, Anweisung& a, Tokenliste& t, int n, const char* meldung) {
  if (n != 2) return Verweigere("Anweisung fehlerhaft !");
  a.Itemanzahl = 0;
  if (!Oeffne(s, a, meldung)) return false;
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  return Indexkonstante(a, eigen);
}

bool CRoboterTranslator::UebersetzeREPEAT(Anweisung& a, Tokenliste& t, int n) {
  return OeffneWiederholung(repeatStapel_, a, t, n, "Maximal %d verschachtelte\nREPEAT Anweisungen erlaubt !");
}

// The condition belongs to the record of this line, while its index goes to the record of REPEAT.
bool CRoboterTranslator::UebersetzeUNTIL(Anweisung& a, Tokenliste& t, int n) {
  // Tested ahead of the condition, so that a missing REPEAT is reported and not a fault in the
  // condition.
  if (repeatStapel_.Oben < 0) return Verweigere("UNTIL fehlt die REPEAT Anweisung !");
  a.Itemanzahl = 0;
  if (!Bedingung(a, t, 2, n)) return false;
  return Schliesse(repeatStapel_, t, true, "UNTIL fehlt die REPEAT Anweisung !");
}

bool CRoboterTranslator::UebersetzeLOOP(Anweisung& a, Tokenliste& t, int n) {
  return OeffneWiederholung(loopStapel_, a, t, n, "Maximal %d verschachtelte\nLOOP Anweisungen erlaubt !");
}

bool CRoboterTranslator::UebersetzeENDLOOP(Tokenliste& t, int n) {
  if (n != 2) return Verweigere("Anweisung fehlerhaft !");
  return Schliesse(loopStapel_, t, true, "ENDLOOP fehlt die LOOP Anweisung !");
}

// Checks only that a LOOP is open. No target is stored: the end of the loop is not known yet when
// this line is translated.
bool CRoboterTranslator::UebersetzeEXIT(int n) {
  if (n != 2) return Verweigere("Anweisung fehlerhaft !");
  if (loopStapel_.Oben < 0) return Verweigere("EXIT fehlt die LOOP Anweisung !");
  return true;
}

bool CRoboterTranslator::UebersetzeWAIT(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  return Bedingung(a, t, 2, n);
}

// -- SELECT

bool CRoboterTranslator::UebersetzeSELECT(Anweisung& a, Tokenliste& t, int n) {
  // The selector may be an integer in one dialect and also a real in the others.
  const std::int32_t maske =
      woerter_.Sprache == Dialekt::Krl ? TypBereich(3, 4) : (TypBereich(3, 4) | TypBereich(11, 12));
  if (!UebersetzeParameter(a, t, n, maske)) return false;
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  if (!Indexkonstante(a, eigen)) return false;
  if (selectStapel_.Oben + 1 >= MaxBlocktiefe)
    return Verweigere(text::FormatC("Maximal %d verschachtelte\nSELECT-CASE Anweisungen erlaubt !", MaxBlocktiefe));
  const int oben = ++selectStapel_.Oben;
  // Filled with -1, so that the places not used by a branch can be told from line indices.
  for (int& z : selectStapel_.Zweige[oben]) z = -1;
  selectStapel_.Zweiganzahl[oben] = 0;
  // Kept for the branches, which read the selector from it, and for the closing line, which
  // completes it.
  selectStapel_.Eintraege[oben] = &a;
  return true;
}

// Translates the comparison built by CASE or DEFAULT as item 0 of that line and notes the line in
// the table of the open SELECT.
bool CRoboterTranslator::SelectZweig(Anweisung& a, Tokenliste& arbeitsliste, int eigen) {
  if (!UebersetzeArgumente(a, arbeitsliste, static_cast<int>(arbeitsliste.size()))) return false;
  const int oben = selectStapel_.Oben;
  int& anzahl = selectStapel_.Zweiganzahl[oben];
  // One place is held back, so the finished table has at least one -1 behind its last branch.
  if (anzahl >= MaxSelectZweige - 1)
    return Verweigere(text::FormatC("Maximal %d CASE Anweisungen erlaubt !", MaxSelectZweige));
  selectStapel_.Zweige[oben][anzahl++] = eigen;
  return true;
}

bool CRoboterTranslator::UebersetzeCASE(Anweisung& a, Tokenliste& t, int n) {
  // A branch becomes a complete comparison with the selector: under SELECT M1 the line CASE 3 is
  // translated as M1 = 3, and CASE IS > 5 as M1 > 5.
  a.Itemanzahl = 0;
  if (selectStapel_.Oben < 0) return Verweigere("CASE fehlt die SELECT Anweisung !");
  // Returns without a text, and UebersetzeZeile supplies the general message.
  if (n <= 2) return false;
  const Anweisung& select = *selectStapel_.Eintraege[selectStapel_.Oben];
  // The selector's name is item 0 of the SELECT record. It is put in front as if it had been
  // written in the line.
  Tokenliste liste{Feldtext(select.Itemtext[0], ItemTextLaenge)};
  if (Wort(t[2], StatementWords, Wort::IS)) {
    if (n != 5) return false;
    liste.push_back(t[3]);
    liste.push_back(t[4]);
  } else {
    liste.push_back(std::string(woerter_[OperatorWords][Wort::Gleich]));
    liste.push_back(t[2]);
  }
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  return SelectZweig(a, liste, eigen);
}

bool CRoboterTranslator::UebersetzeDEFAULT(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  if (n != 2) return false;
  if (selectStapel_.Oben < 0) return Verweigere("DEFAULT fehlt die SELECT Anweisung !");
  const Anweisung& select = *selectStapel_.Eintraege[selectStapel_.Oben];
  const std::string sel = Feldtext(select.Itemtext[0], ItemTextLaenge);
  // Compares the selector with itself, so the condition does not depend on its value and needs no
  // form of its own.
  Tokenliste liste{sel, std::string(woerter_[OperatorWords][Wort::Gleich]), sel};
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  return SelectZweig(a, liste, eigen);
}

// Completes the SELECT record with the index of this line and then the table of branches, in this
// order, and takes the level off the stack. It serves END SELECT and ENDSWITCH.
bool CRoboterTranslator::SchliesseSelect(Tokenliste& t) {
  if (selectStapel_.Oben < 0) return Verweigere("END SELECT fehlt die SELECT Anweisung !");
  const int eigen = EigenerIndex(t);
  if (eigen < 0) return false;
  const int oben = selectStapel_.Oben;
  Anweisung& select = *selectStapel_.Eintraege[oben];
  // The closing line comes after its branches, so the table is complete now and can be stored as a
  // constant.
  if (!Indexkonstante(select, eigen)) return false;
  if (!Tabellenkonstante(select, selectStapel_.Zweige[oben])) return false;
  selectStapel_.Eintraege[oben] = nullptr;
  --selectStapel_.Oben;
  return true;
}

bool CRoboterTranslator::UebersetzeEND(Anweisung& a, Tokenliste& t, int n) {
  // END alone ends the program and needs no items.
  if (n == 2) return true;
  if (n == 3 && Wort(t[2], StatementWords, 5)) {
    // The level end of the engine, so the line leaves the SELECT level instead of ending the program.
    a.Opcode = Opcode::Aus(2, 32, 1);
    return SchliesseSelect(t);
  }
  return Verweigere("Anweisung fehlerhaft !");
}

// -- jumps and calls

bool CRoboterTranslator::UebersetzeGOTO(Anweisung& a, Tokenliste& t, int n) {
  // Three tokens mean a line number, four a label: its mark is a token of its own and the name
  // follows. The target is stored as a line index, so the engine need not search at run time.
  a.Itemanzahl = 0;
  const std::string erstes = n > 2 ? t[2] : std::string();
  int ziel = -1;
  if (n == 3) ziel = SucheZeilennummer(t[2]);
  if (n == 4) ziel = SucheMarke(t[3]);
  if (ziel < 0) return Verweigere(erstes + ": Sprungmarke / Zeilennummer nicht gefunden !");
  return Indexkonstante(a, ziel);
}

bool CRoboterTranslator::UebersetzeGOSUB(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  if (n != 3 && n != 4) return false;
  // The last token is the number or the name, whichever form was used.
  const std::string& gesucht = t[static_cast<std::size_t>(n) - 1];
  const int ziel = n == 3 ? SucheZeilennummer(gesucht) : SucheMarke(gesucht);
  if (ziel < 0) return Verweigere(gesucht + ": Sprungmarke / Zeilennummer nicht gefunden !");
  return Indexkonstante(a, ziel);
}

bool CRoboterTranslator::UebersetzeON(Anweisung& a, Tokenliste& t, int n) {
  // Item 0 is the selecting integer, item 1 the table of targets in the order written; the lowest
  // opcode bit is set for GOSUB and clear for GOTO.
  a.Itemanzahl = 0;
  // Given a length of 3, the operand reader sees the selector as the end of the line.
  if (n > 2 && !UebersetzeParameter(a, t, 3, TypBereich(3, 4))) return false;
  if (n > 3) {
    if (Wort(t[3], StatementWords, Wort::GOSUB))
      a.Opcode |= 1u;
    else if (!Wort(t[3], StatementWords, Wort::GOTO))
      return Verweigere("GOTO oder GOSUB erwartet !");
  }
  int ziele[MaxSelectZweige];
  for (int& z : ziele) z = -1;
  int anzahl = 0;
  const std::string_view stern = woerter_[SeparatorWords][Wort::Markenzeichen];
  for (int i = 4; i < n; ++i) {
    const std::string& w = t[static_cast<std::size_t>(i)];
    // The commas between the targets are skipped.
    if (w.find(',') != std::string::npos) continue;
    int ziel = SucheZeilennummer(w);
    // A label takes two tokens, the mark and the name, so the loop moves on by one more.
    if (ziel < 0 && w == stern && i + 1 < n) {
      ziel = SucheMarke(t[static_cast<std::size_t>(++i)]);
      if (ziel < 0) return false;
    }
    if (ziel < 0) return Verweigere(w + ": Sprungmarke / Zeilennummer nicht gefunden !");
    // The table has a fixed size, and a target beyond it would be written past its end.
    if (anzahl >= MaxSelectZweige) return Verweigere("Anweisung fehlerhaft !");
    ziele[anzahl++] = ziel;
  }
  if (anzahl == 0) return Verweigere("Sprungmarken / Zeilennummern fehlen !");
  return Tabellenkonstante(a, ziele);
}

bool CRoboterTranslator::UebersetzeRETURN(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  if (n == 2) return true;
  if (n != 3 || !IstBit(t[2])) return Verweigere("Anweisung fehlerhaft !");
  // The item marks RETURN 0 by being there; its text is not a variable. RETURN 1 and RETURN alone
  // have no item.
  if (t[2] == "0") FuegeItemAn(a, 0, "NICHTS");
  return true;
}

// A variable operand of CALLP and FPRM: its name, kind and index text.
static bool IstKomma(const std::string& w) { return !w.empty() && w[0] == ','; }

bool CRoboterTranslator::UebersetzeCALLP(Anweisung& a, Tokenliste& t, int n) {
  // Item 0 is the program's name as a string constant. The arguments follow as variables, each by
  // name and index text, so they refer to the caller's entries and not to copies of their values.
  a.Itemanzahl = 0;
  if (n <= 2) return Verweigere("Anweisung fehlerhaft !");
  int p = 2, typ = -1;
  Konstantenwert wert;
  if (UebersetzeKonstante(t, n, p, typ, wert)) {
    if (typ != Werttyp::Text) return Verweigere("Programmname muss vom\nTyp Zeichenkonstante sein !");
    const std::string name = Konstante(typ, wert);
    if (name.empty()) return false;
    FuegeItemAn(a, typ, name);
  }
  while (p + 1 < n) {
    if (!IstKomma(t[static_cast<std::size_t>(p)])) return Verweigere("Anweisung fehlerhaft !");
    ++p;
    int vt = -1, dim = 0;
    std::int32_t m = 0;
    // An argument must exist already; nothing is declared on the calling side.
    if (!UebersetzeSystemvariable(t, n, p, vt, dim, m, false)) return Verweigere("Anweisung fehlerhaft !");
    const std::string name = t[static_cast<std::size_t>(p)];
    ++p;
    std::string indextext;
    if (IstIndizierterTyp(vt) && !LeseIndextext(t, n, p, dim, indextext)) return false;
    if (!FuegeItemAn(a, vt, name, indextext)) return Verweigere("Anweisung fehlerhaft !");
  }
  return true;
}

bool CRoboterTranslator::UebersetzeFPRM(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  // A program without parameters is allowed and leaves the record without items.
  if (n < 3) return true;
  int p = 2;
  while (p < n) {
    int vt = -1, dim = 0;
    std::int32_t m = 0;
    // A parameter is declared by its first use, as an assignment declares its target.
    namensfehler_.clear();
    if (!UebersetzeSystemvariable(t, n, p, vt, dim, m, true))
      return Verweigere(namensfehler_.empty() ? "Anweisung fehlerhaft !" : namensfehler_);
    const std::string name = t[static_cast<std::size_t>(p)];
    ++p;
    std::string indextext;
    if (IstIndizierterTyp(vt) && !LeseIndextext(t, n, p, dim, indextext)) return false;
    if (!FuegeItemAn(a, vt, name, indextext)) return Verweigere("Anweisung fehlerhaft !");
    if (p >= n) return true;
    if (!IstKomma(t[static_cast<std::size_t>(p)])) return true;
    ++p;
  }
  return true;
}

// -- declarations

std::uint16_t CRoboterTranslator::NamensMaske(const std::string& name) const {
  // A name that carries this word right behind its first letter belongs to all programs. Any other
  // is visible only in the program being translated.
  const std::string_view alle = woerter_[NumberPrefixWords][3];
  if (!alle.empty() && name.size() > 1 && name.compare(1, alle.size(), alle) == 0) return AlleProgramme;
  return engine_ ? engine_->Programmbit() : 1;
}

// Returns the finished message when the name is known in the current program or reserved as a
// system variable of the table, and an empty text when it is free.
std::string CRoboterTranslator::Namenspruefung(Tokenliste& t, int n, int index) {
  int i = index, typ = -1, dim = 0;
  std::int32_t m = 0;
  const std::string name = t[static_cast<std::size_t>(index)];
  if (UebersetzeSystemvariable(t, n, i, typ, dim, m, false)) return name + ", die Variable wurde bereits definiert !";
  return std::string();
}

bool CRoboterTranslator::UebersetzeDEF(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  if (n <= 2) return Verweigere("Parameter fehlt !");
  if (engine_ == nullptr) return Verweigere("Anweisung fehlerhaft !");
  // Pairs of keyword index and value type. The place in the list, 0 to 5, goes to the low opcode
  // bits; the three special forms below continue with 6, 7 and 8.
  static const std::pair<int, int> formen[] = {{6, 3}, {7, 11}, {8, 13}, {9, 15}, {5, 1}, {4, 2}};
  const std::string& w = t[2];
  for (int f = 0; f < 6; ++f) {
    if (!Wort(w, DeclarationWords, formen[f].first)) continue;
    a.Opcode |= static_cast<std::uint32_t>(f);
    const int typ = formen[f].second;
    int p = 3, namen = 0;
    while (p < n) {
      std::string& name = t[static_cast<std::size_t>(p)];
      if (name == woerter_[OperatorWords][Wort::Komma]) return Verweigere("Anweisung fehlerhaft !");
      // The engine returns an existing name as a success, so a repeated definition has to be
      // caught before it is asked.
      const std::string schon = Namenspruefung(t, n, p);
      if (!schon.empty()) return Verweigere(schon);
      if (name.size() > 8) return Verweigere(name + text::FormatC(", der Name darf maximal %d Zeichen lang sein !", 8));
      Konstantenwert wert;
      wert.Text = "????????";
      // The engine declares for the program bit set at the moment. It is switched for this one
      // name and put back before the result is tested, so an error cannot leave the wrong program
      // selected.
      const std::uint16_t vorher = engine_->Programmbit();
      engine_->SetzeProgrammbit(NamensMaske(name));
      const std::string ergebnis = engine_->DeklariereVariable(name, typ, wert.Zeiger(typ));
      engine_->SetzeProgrammbit(vorher);
      if (ergebnis.empty()) return Verweigere(engine_->Fehlertext());
      ++namen;
      ++p;
      if (p + 1 < n && t[static_cast<std::size_t>(p)] == woerter_[OperatorWords][Wort::Komma]) {
        ++p;
        continue;
      }
      break;
    }
    if (namen == 0) return Verweigere("Anweisung fehlerhaft !");
    return true;
  }
  int p = 3;
  if (Wort(w, DeclarationWords, 3)) {
    a.Opcode |= 6u;
    return UebersetzeDEFACT(t, n, p);
  }
  if (Wort(w, DeclarationWords, 2)) {
    a.Opcode |= 7u;
    return UebersetzeDEFPLT(a, t, n, p);
  }
  const std::string_view fn = woerter_[DeclarationWords][11];
  // The keyword and the name of the function are one word, so the beginning is compared and p goes
  // back to 2: the whole word is the function's name.
  if (!fn.empty() && w.compare(0, fn.size(), fn) == 0) {
    a.Opcode |= 8u;
    p = 2;
    return UebersetzeDEFFN(a, t, n, p);
  }
  return Verweigere("Anweisung fehlerhaft !");
}

// Writes the interrupt to its slot in the engine during translation; the record of the line gets
// nothing but its opcode. Refusals carry no text and are shown with the general message.
bool CRoboterTranslator::UebersetzeDEFACT(Tokenliste& t, int n, int& index) {
  // The shortest form, 10 DEF ACT 1,M1=1 GOTO 100, has exactly ten tokens.
  if (n < 10 || engine_ == nullptr) return false;
  if (!IstGanzzahl(t[static_cast<std::size_t>(index)])) return false;
  const long nummer = text::StrtolC(t[static_cast<std::size_t>(index)], 10);
  if (nummer < 1 || nummer > 8) return false;
  if (t[static_cast<std::size_t>(index) + 1] != woerter_[OperatorWords][Wort::Komma]) return false;
  int programm = 0;
  // The number of the program is the position of its bit: bit value 4 is program 2.
  for (std::uint16_t b = engine_->Programmbit(); b > 1; b >>= 1) ++programm;
  // Eight slots for each program: interrupt 3 of program 2 is slot 2 + 16 = 18.
  Interruptplatz& platz = engine_->Interrupte[(nummer - 1) + 8 * (programm & 7)];
  platz.Aktiv = 0;
  platz.Definiert = 1;
  LeereAnweisung(platz.Befehl);
  platz.Befehl.Itemanzahl = 0;
  int sprung = index + 2;
  // The condition reaches from behind the comma to the jump word, whose place is not known
  // beforehand.
  while (sprung < n && !Wort(t[static_cast<std::size_t>(sprung)], StatementWords, Wort::GOTO) &&
         !Wort(t[static_cast<std::size_t>(sprung)], StatementWords, Wort::GOSUB))
    ++sprung;
  if (sprung >= n) return false;
  platz.Befehl.Opcode = Wort(t[static_cast<std::size_t>(sprung)], StatementWords, Wort::GOSUB) ? 1u : 0u;
  if (!Bedingung(platz.Befehl, t, index + 2, sprung)) return false;
  // A line number stands right behind the jump word. For a label that token is the mark, which no
  // line has as its number, and the name follows one further on.
  int ziel = sprung + 1 < n ? SucheZeilennummer(t[static_cast<std::size_t>(sprung) + 1]) : -1;
  if (ziel < 0) {
    if (sprung + 2 >= n) return false;
    ziel = SucheMarke(t[static_cast<std::size_t>(sprung) + 2]);
    if (ziel < 0) return false;
    // A label's line holds nothing to run: its handler begins behind it.
    ++ziel;
  }
  if (!Indexkonstante(platz.Befehl, ziel)) return false;
  index = n;
  return true;
}

bool CRoboterTranslator::Ganzzahlliteral(const Tokenliste& t, int n, int& index, Konstantenwert& wert) {
  // False means that there is no literal at all. A literal of another type returns true with a
  // value that fails the range tests of the callers, so these can give their own message. Bits
  // count as integers, since 1 is read as a bit.
  int typ = -1;
  if (!UebersetzeKonstante(t, n, index, typ, wert)) return false;
  if (typ != Werttyp::Ganzzahl && typ != Werttyp::Bit) {
    wert.Ganzzahl = INT32_MIN;  // marks a literal of another type
    return true;
  }
  return true;
}

bool CRoboterTranslator::UebersetzeDEFPLT(Anweisung& a, Tokenliste& t, int n, int& index) {
  // Item 0 is the pallet number, then come three or four points and three counts, seven or eight
  // items in all.
  a.Itemanzahl = 0;
  if (n < 3) return Verweigere("Anweisung fehlerhaft !");
  const char* palettenmeldung = "Palettennummer muss vom\nTyp Ganzzahlkonstante (1...8) sein !";
  int p = index;
  Konstantenwert wert;
  if (!Ganzzahlliteral(t, n, p, wert)) return Verweigere("Anweisung fehlerhaft !");
  if (wert.Ganzzahl < 1 || wert.Ganzzahl > 8) return Verweigere(palettenmeldung);
  if (!Indexkonstante(a, wert.Ganzzahl)) return false;
  const std::string komma(woerter_[OperatorWords][Wort::Komma]);
  bool zaehlungen = false;
  while (n - p >= 2) {
    if (t[static_cast<std::size_t>(p)] != komma) return Verweigere("Anweisung fehlerhaft !");
    // Tried on a copy: the first token that is no variable is the first count, and p must still
    // stand on the comma in front of it.
    int q = p + 1, typ = -1, dim = 0;
    std::int32_t m = 0;
    if (!UebersetzeSystemvariable(t, n, q, typ, dim, m, false)) {
      // Four or five items mean the pallet number and three or four points. With fewer points a
      // number is not yet allowed.
      if (a.Itemanzahl == 4 || a.Itemanzahl == 5) {
        zaehlungen = true;
        break;
      }
      return Verweigere("Anweisung fehlerhaft !");
    }
    // A fifth point is refused.
    if (a.Itemanzahl >= 5) return Verweigere("Anweisung fehlerhaft !");
    const std::string name = t[static_cast<std::size_t>(q)];
    ++q;
    std::string indextext;
    if (typ == Werttyp::PositionFeld) {
      if (!LeseIndextext(t, n, q, dim, indextext)) return false;
    } else if (typ != Werttyp::Gelenkwerte && typ != Werttyp::Position) {
      return Verweigere("Positionsvariable erwartet !");
    }
    FuegeItemAn(a, typ, name, indextext);
    p = q;
  }
  // What is left must be three counts, each with its comma in front: six tokens.
  if (!zaehlungen || n - p != 6) return Verweigere("Anweisung fehlerhaft !");
  for (int k = 0; k < 3; ++k) {
    if (t[static_cast<std::size_t>(p)] != komma) return Verweigere("Anweisung fehlerhaft !");
    ++p;
    Konstantenwert c;
    if (!Ganzzahlliteral(t, n, p, c)) return Verweigere("Anweisung fehlerhaft !");
    if (c.Ganzzahl < 1) return Verweigere("Ganzzahl erwartet !");
    if (!Indexkonstante(a, c.Ganzzahl)) return false;
  }
  index = p;
  return true;
}

bool CRoboterTranslator::UebersetzeDEFFN(Anweisung& a, Tokenliste& t, int n, int& index) {
  // Uses the record as a workspace: name, parameters and body are collected as items, written to
  // one definition text and then dropped.
  a.Itemanzahl = 0;
  if (engine_ == nullptr) return Verweigere("Anweisung fehlerhaft !");
  const std::string fname = t[static_cast<std::size_t>(index)];
  FuegeItemAn(a, Werttyp::Text, fname);
  int p = index + 1;
  if (p >= n || t[static_cast<std::size_t>(p)] != woerter_[OperatorWords][Wort::KlammerAuf])
    return Verweigere(") fehlt !");
  ++p;
  std::int32_t letzteMaske = 0;
  int letzterTyp = -1, parameter = 0;
  while (true) {
    int typ = -1, dim = 0;
    std::int32_t m = 0;
    namensfehler_.clear();
    // A parameter is an ordinary variable of the program and is declared here when it is new.
    if (p >= n || !UebersetzeSystemvariable(t, n, p, typ, dim, m, true)) return Verweigere("Anweisung fehlerhaft !");
    if (IstFeldspeicher(typ)) return Verweigere("Anweisung fehlerhaft !");
    // Keeps the last item free for the body.
    if (a.Itemanzahl >= MaxItems - 1) return Verweigere("Anweisung fehlerhaft !");
    FuegeItemAn(a, typ, t[static_cast<std::size_t>(p)]);
    // The last parameter decides: its accepted types limit the body, and its type is stored as the
    // type of the result.
    letzteMaske = m;
    letzterTyp = typ;
    ++parameter;
    ++p;
    if (p < n && t[static_cast<std::size_t>(p)] == woerter_[OperatorWords][Wort::Komma]) {
      ++p;
      continue;
    }
    break;
  }
  if (p >= n || t[static_cast<std::size_t>(p)] != woerter_[OperatorWords][Wort::KlammerZu])
    return Verweigere(") fehlt !");
  ++p;
  if (p >= n || t[static_cast<std::size_t>(p)] != woerter_[OperatorWords][Wort::Gleich])
    return Verweigere("Gleichzeichen erwartet !");
  ++p;
  if (p >= n) return Verweigere("Parameter fehlt !");
  int tiefe = 0;
  if (!UebersetzeAusdruck(a, t, n, p, letzteMaske, "", 1, tiefe)) return false;
  a.Itemart[a.Itemanzahl] = Werttyp::Ausdruck;
  a.Indextext[a.Itemanzahl][0] = '\0';
  ++a.Itemanzahl;
  if (tiefe > 0) return Verweigere(") fehlt !");
  if (tiefe < 0) return Verweigere("( fehlt !");
  std::string definition = Feldtext(a.Itemtext[a.Itemanzahl - 1], ItemTextLaenge);
  Trimme(definition);
  // The text is read back by UebersetzeFunktion, so the order of its parts is fixed. One real
  // parameter M1 and a body stored as entry E give "E 1 11 M1 E ": body, count, result type,
  // parameter, and the body once more from the last item.
  definition += text::FormatC(" %d %d", parameter, letzterTyp);
  for (int k = 1; k < a.Itemanzahl; ++k) {
    std::string w = Feldtext(a.Itemtext[k], ItemTextLaenge);
    Trimme(w);
    definition += " " + w;
  }
  definition += " ";
  if (definition.size() > static_cast<std::size_t>(AusdruckstextLaenge - 1)) return Verweigere("Ausdruck zu lang !");
  // Asked beforehand, because declaring a name that is already visible would return it as a
  // success and keep the old definition.
  if (engine_->SucheEintrag(Werttyp::Funktion, fname) >= 0)
    return Verweigere(fname + ", die Variable wurde bereits definiert !");
  if (engine_->DeklariereVariable(fname, Werttyp::Funktion, definition.c_str()).empty())
    return Verweigere(engine_->Fehlertext());
  // All is in the engine now, so the line has nothing left to run.
  a.Itemanzahl = 0;
  index = n;
  return true;
}

bool CRoboterTranslator::UebersetzeDIM(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  if (n <= 2) return Verweigere("Parameter fehlt !");
  if (engine_ == nullptr) return Verweigere("Anweisung fehlerhaft !");
  int p = 2;
  while (p < n) {
    const std::string schon = Namenspruefung(t, n, p);
    if (!schon.empty()) return Verweigere(schon);
    int typ = -1, dims[3] = {0, 0, 0};
    // The type reader moves p, while the name, now without its suffix, remains at this token.
    const int start = p;
    const int ende0 = p;
    const bool liste = ErmittleVariablentyp(t, n, p, typ, dims);
    if (typ < 0) return Verweigere("Anweisung fehlerhaft !");
    const std::string name = t[static_cast<std::size_t>(start)];
    if (name.size() > 8) return Verweigere(name + text::FormatC(", der Name darf maximal %d Zeichen lang sein !", 8));
    // An extent is the highest subscript plus one: DIM M1(10) gives 11 elements, 0 to 10.
    std::int32_t e[3] = {0, 0, 0};
    if (liste) {
      // Dimensions missing or written as variables have no size at translation.
      for (int k = 0; k < 3; ++k) e[k] = dims[k] == KeinIndex() ? 0 : dims[k] + 1;
    } else {
      p = ende0 + 1;
    }
    // As in DEF, the program bit is switched for this name and put back before the result is
    // tested.
    const std::uint16_t vorher = engine_->Programmbit();
    engine_->SetzeProgrammbit(NamensMaske(name));
    std::vector<unsigned char> anfang;
    const long long elemente = CRoboterEngine::ZaehleFeldelemente(e);
    // Text arrays are handed over with a start value in each element. The bound keeps the buffer
    // at 65536 elements of 128 bytes, 8 MB at most; a larger array is passed without values and
    // the engine decides whether it fits.
    if (typ == Werttyp::TextFeld && elemente > 0 && elemente <= (1 << 16)) {
      // Filled with zeros first, so that the eight characters copied to each element are followed
      // by a terminator.
      anfang.assign(static_cast<std::size_t>(elemente) * TextwertLaenge, 0);
      for (long long i = 0; i < elemente; ++i) std::memcpy(anfang.data() + i * TextwertLaenge, "????????", 8);
    }
    const std::string ergebnis = engine_->DeklariereVariable(name, typ, anfang.empty() ? nullptr : anfang.data(), e);
    engine_->SetzeProgrammbit(vorher);
    if (ergebnis.empty()) return Verweigere(engine_->Fehlertext());
    if (p >= n) return true;
    if (t[static_cast<std::size_t>(p)] != woerter_[OperatorWords][Wort::Komma] || p + 1 >= n)
      return Verweigere("Anweisung fehlerhaft !");
    ++p;
  }
  return Verweigere("Anweisung fehlerhaft !");
}

// -- motion and robot statements

bool CRoboterTranslator::Uebernimm(Anweisung& a, const Anweisung& quelle, int k, bool mitIndex) {
  // Moves one item from a scratch record to the real one. An item the scratch record does not have
  // is refused, as is one the target record has no room for.
  if (k < 0 || k >= quelle.Itemanzahl) return Verweigere("Anweisung fehlerhaft !");
  if (!FuegeItemAn(a, quelle.Itemart[k], Feldtext(quelle.Itemtext[k], ItemTextLaenge),
                   mitIndex ? Feldtext(quelle.Indextext[k], IndexTextLaenge) : std::string()))
    return Verweigere("Anweisung fehlerhaft !");
  return true;
}

// Reads what may follow the points of a move: first an optional pair of bits, then at most one
// attached action. The items are added behind those of the move, and opcode bits tell which are
// there: 0x100 the pair, 0x1000 an assignment, 0x2000 and 0x4000 a condition with SKIP or HLT,
// 0x3000 a condition with an assignment.
bool CRoboterTranslator::Mitklausel(Anweisung& a, Tokenliste& t, int n, int p) {
  if (p >= n) return true;
  if (Wort(t[static_cast<std::size_t>(p)], MotionWords, 26)) {
    auto tok = [&](int i) { return i < n ? t[static_cast<std::size_t>(i)] : std::string(); };
    const std::string x = tok(p + 1), k = tok(p + 2), y = tok(p + 3);
    if (!IstBit(x) || k != woerter_[OperatorWords][Wort::Komma] || !IstBit(y))
      return Verweigere("Parameter fehlerhaft !" + x + k + y);
    a.Opcode |= 0x100u;
    // The two bits are stored as their own text, 0 or 1, and not as names of constants.
    if (!FuegeItemAn(a, Werttyp::Bit, x) || !FuegeItemAn(a, Werttyp::Bit, y))
      return Verweigere("Anweisung fehlerhaft !");
    p += 4;
    if (p == n) return true;
  }
  // The list starts one token ahead of the target. That token fills the place of the line number,
  // so the assignment is read like a line of its own.
  auto zuweisung = [&](int von) {
    Tokenliste liste(t.begin() + von, t.begin() + n);
    auto probe = std::make_unique<Anweisung>();
    LeereAnweisung(*probe);
    const int ln = static_cast<int>(liste.size());
    {
      int index = 1, typ = -1, dim = 0;
      std::int32_t maske = 0;
      namensfehler_.clear();
      if (!UebersetzeSystemvariable(liste, ln, index, typ, dim, maske, true) && !namensfehler_.empty())
        return Verweigere(namensfehler_);
    }
    if (!UebersetzeZuweisung(*probe, liste, ln)) return false;
    return Uebernimm(a, *probe, 0, true) && Uebernimm(a, *probe, 1, false);
  };
  const std::string& w = t[static_cast<std::size_t>(p)];
  if (Wort(w, MotionWords, 24)) {
    if (!zuweisung(p)) return false;
    a.Opcode |= 0x1000u;
    return true;
  }
  if (Wort(w, MotionWords, 25)) {
    int c = p + 1;
    while (c < n && t[static_cast<std::size_t>(c)] != woerter_[OperatorWords][Wort::Komma]) ++c;
    auto probe = std::make_unique<Anweisung>();
    LeereAnweisung(*probe);
    // Translated in a scratch record, because the condition has to be added behind items already
    // present.
    if (!Bedingung(*probe, t, p + 1, c)) return false;
    if (!Uebernimm(a, *probe, 0, false)) return false;
    if (c + 1 >= n) return Verweigere("Anweisung fehlerhaft !");
    const std::string& aktion = t[static_cast<std::size_t>(c) + 1];
    if (Wort(aktion, StatementWords, Wort::SKIP) || Wort(aktion, StatementWords, Wort::HLT)) {
      if (c + 2 != n) return Verweigere("Anweisung fehlerhaft !");
      a.Opcode |= Wort(aktion, StatementWords, Wort::SKIP) ? 0x2000u : 0x4000u;
      return true;
    }
    // The comma in front of the target serves as the first token of the list.
    if (!zuweisung(c)) return false;
    a.Opcode |= 0x3000u;
    return true;
  }
  return Verweigere("Anweisung fehlerhaft !");
}

bool CRoboterTranslator::UebersetzeMOV(Anweisung& a, Tokenliste& t, int n) {
  if (n < 3) return Verweigere("Parameter fehlt !");
  // Item 0 is the target point. A second point, a distance and the attached clause follow in this
  // order where given, and the opcode bits say which of them are there.
  a.Itemanzahl = 0;
  const bool melfa = woerter_.Sprache == Dialekt::Melfa;
  const std::string komma(woerter_[OperatorWords][Wort::Komma]);
  int p = 2, typ = -1;
  if (UebersetzePosition(t[2], typ)) {
    FuegeItemAn(a, typ, t[2]);
    p = 3;
    if (n == 3) return true;
  } else if (melfa && t[2] == komma) {
    // With the point left out the move starts from where the robot stands, so the current position
    // is entered in its place and the distance follows.
    FuegeItemAn(a, Werttyp::Position, "P_CURR");
  } else {
    return Verweigere("Parameter nicht gefunden: " + t[2]);
  }
  // The place in this list plus one is stored in the low opcode bits: 1 to 4 for plus, minus,
  // times and divided by, 0 for a single point.
  static const int arithmetik[] = {Wort::Plus, Wort::Minus, Wort::Mal, Wort::Geteilt};
  for (int k = 0; k < 4; ++k) {
    if (p >= n || t[static_cast<std::size_t>(p)] != woerter_[OperatorWords][arithmetik[k]]) continue;
    const std::string zweite = p + 1 < n ? t[static_cast<std::size_t>(p) + 1] : std::string();
    int zt = -1;
    if (zweite.empty() || !UebersetzePosition(zweite, zt)) return Verweigere("Parameter nicht gefunden: " + zweite);
    a.Opcode |= static_cast<std::uint32_t>(k + 1);
    FuegeItemAn(a, zt, zweite);
    p += 2;
    if (p == n) return true;
    break;
  }
  if (p < n && t[static_cast<std::size_t>(p)] == komma) {
    int q = p;
    float vorzeichen = 1.0f;
    // The sign of the distance is a token of its own and is remembered, so P1,-50 gives the
    // constant -50.
    if (melfa && q + 1 < n &&
        (t[static_cast<std::size_t>(q) + 1] == "+" || t[static_cast<std::size_t>(q) + 1] == "-")) {
      vorzeichen = t[static_cast<std::size_t>(q) + 1] == "-" ? -1.0f : 1.0f;
      ++q;
    }
    const std::string d = q + 1 < n ? t[static_cast<std::size_t>(q) + 1] : std::string();
    // The KRL-worded distance is a literal only; like MELFA's it becomes a constant the engine can read.
    if (!melfa && !IstGleitkommazahl(d)) return Verweigere("Zahlenwert erwartet: " + d);
    if (IstGleitkommazahl(d) || IstGanzzahl(d)) {
      Konstantenwert w;
      w.Real = AlsFloat(vorzeichen * text::AtofC(d));
      const std::string name = Konstante(Werttyp::Real, w);
      if (name.empty()) return false;
      FuegeItemAn(a, Werttyp::Real, name);
    } else {
      int i = q + 1, vt = -1, dim = 0;
      std::int32_t m = 0;
      if (d.empty() || !UebersetzeSystemvariable(t, n, i, vt, dim, m, false))
        return Verweigere("Zahlenwert erwartet: " + d);
      // The distance may be a plain real or integer variable; array elements and other types are
      // refused.
      if (vt != 11 && vt != 3) return Verweigere("Float- oder Integerwert erwartet: " + d);
      // A negated distance variable becomes an expression of its negation.
      if (vorzeichen < 0.0f) {
        const std::string name = Ausdruckseintrag(text::FormatC("- %s %d ", d.c_str(), vt));
        if (name.empty()) return false;
        FuegeItemAn(a, Werttyp::Real, name + " ");
      } else {
        FuegeItemAn(a, Werttyp::Real, d);
      }
    }
    // Tells the engine that the item behind the points is a distance.
    a.Opcode |= 0x10u;
    p = q + 2;
    if (p == n) return true;
  }
  return Mitklausel(a, t, n, p);
}

bool CRoboterTranslator::UebersetzeMVR(Anweisung& a, Tokenliste& t, int n) {
  if (n < 7) return Verweigere("Parameter fehlt !");
  // Three points at tokens 2, 4 and 6 with commas between them; a clause may begin at token 7.
  a.Itemanzahl = 0;
  for (int k = 2; k <= 6; ++k) {
    const std::string& w = t[static_cast<std::size_t>(k)];
    if (k % 2 == 1) {
      if (w != woerter_[OperatorWords][Wort::Komma]) return false;
      continue;
    }
    int typ = -1;
    if (!UebersetzePosition(w, typ)) return Verweigere("Parameter nicht gefunden: " + w);
    FuegeItemAn(a, typ, w);
  }
  if (n == 7) return true;
  return Mitklausel(a, t, n, 7);
}

bool CRoboterTranslator::UebersetzePLT(Anweisung& a, Tokenliste& t, int n) {
  // Items: the pallet number as a constant, then the number of the point, as an integer variable
  // or a constant.
  a.Itemanzahl = 0;
  if (n != 5) return Verweigere("Anweisung fehlerhaft !");
  const char* palettenmeldung = "Palettennummer muss vom\nTyp Ganzzahlkonstante (1...8) sein !";
  int p = 2;
  Konstantenwert wert;
  // Without a literal pallet number or its comma the move would have nowhere to go.
  if (!Ganzzahlliteral(t, n, p, wert)) return Verweigere("Anweisung fehlerhaft !");
  if (wert.Ganzzahl < 1 || wert.Ganzzahl > 8) return Verweigere(palettenmeldung);
  if (!Indexkonstante(a, wert.Ganzzahl)) return false;
  if (!IstKomma(t[static_cast<std::size_t>(p)])) return Verweigere("Anweisung fehlerhaft !");
  ++p;
  // A variable is tried first on a copy of the position, so that a literal can be read from the
  // same token.
  int q = p, vt = -1, dim = 0;
  std::int32_t m = 0;
  if (UebersetzeSystemvariable(t, n, q, vt, dim, m, false)) {
    if (vt != Werttyp::Ganzzahl && vt != Werttyp::GanzzahlFeld) return Verweigere("Positionsvariable erwartet !");
    const std::string name = t[static_cast<std::size_t>(q)];
    ++q;
    std::string indextext;
    if (vt == Werttyp::GanzzahlFeld && !LeseIndextext(t, n, q, dim, indextext)) return false;
    FuegeItemAn(a, vt, name, indextext);
    if (q != n) return Verweigere("Anweisung fehlerhaft !");
    return true;
  }
  Konstantenwert punkt;
  if (!Ganzzahlliteral(t, n, q, punkt)) return Verweigere("Anweisung fehlerhaft !");
  // The literal was of another type, which this value marks.
  if (punkt.Ganzzahl == INT32_MIN) return Verweigere(palettenmeldung);
  return Indexkonstante(a, punkt.Ganzzahl);
}

bool CRoboterTranslator::UebersetzeOVRD(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  if (n <= 2) return Verweigere("Parameter fehlt !");
  const std::int32_t maske = TypBereich(3, 4) | TypBereich(11, 12);
  // One operand or three, each a literal or a variable.
  int p = 2, operanden = 0;
  while (p < n) {
    if (operanden == 3) return Verweigere("Anweisung fehlerhaft !");
    if (!Einzeloperand(a, t, n, p, maske, t[static_cast<std::size_t>(p)] + "Variable nicht gefunden !")) return false;
    ++operanden;
    if (p < n) {
      // A comma must have an operand behind it.
      if (t[static_cast<std::size_t>(p)] != woerter_[OperatorWords][Wort::Komma] || p + 1 >= n)
        return Verweigere("Anweisung fehlerhaft !");
      ++p;
    }
  }
  if (operanden != 1 && operanden != 3) return Verweigere("Anweisung fehlerhaft !");
  return true;
}

// The operand may be an integer, a bit or a real, plain or indexed.
bool CRoboterTranslator::UebersetzeSPD(Anweisung& a, Tokenliste& t, int n) {
  return UebersetzeParameter(a, t, n, TypBereich(3, 6) | TypBereich(11, 12));
}
bool CRoboterTranslator::UebersetzeJOVRD(Anweisung& a, Tokenliste& t, int n) {
  return UebersetzeParameter(a, t, n, TypBereich(3, 6) | TypBereich(11, 12));
}
// The hand number must be an integer or a bit; reals are refused here.
bool CRoboterTranslator::UebersetzeHOPEN(Anweisung& a, Tokenliste& t, int n) {
  return UebersetzeParameter(a, t, n, TypBereich(3, 6));
}
bool CRoboterTranslator::UebersetzeHCLOSE(Anweisung& a, Tokenliste& t, int n) {
  return UebersetzeParameter(a, t, n, TypBereich(3, 6));
}
// Takes a position variable or a position literal; joint values do not fit.
bool CRoboterTranslator::UebersetzeTOOL(Anweisung& a, Tokenliste& t, int n) {
  return UebersetzeParameter(a, t, n, TypBit(1) | TypBit(17));
}
bool CRoboterTranslator::UebersetzeBASE(Anweisung& a, Tokenliste& t, int n) {
  return UebersetzeParameter(a, t, n, TypBit(1) | TypBit(17));
}
bool CRoboterTranslator::UebersetzeTITLE(Anweisung& a, Tokenliste& t, int n) {
  return UebersetzeParameter(a, t, n, TypBereich(15, 16));
}
// The statement is accepted and whatever follows it is not read.
bool CRoboterTranslator::UebersetzeSTRUC(Anweisung& a, Tokenliste&, int) {
  a.Itemanzahl = 0;
  return true;
}

bool CRoboterTranslator::UebersetzeACT(Anweisung& a, Tokenliste& t, int n) {
  a.Itemanzahl = 0;
  // The form is exactly ACT, number, = and 0 or 1.
  if (n != 5 || !IstGanzzahl(t[2]) || t[3] != woerter_[OperatorWords][Wort::Gleich] || !IstBit(t[4]))
    return Verweigere("Anweisung fehlerhaft !");
  const long k = text::StrtolC(t[2], 10);
  if (k < 1 || k > 8) return Verweigere("Anweisung fehlerhaft !");
  // Stored counting from 0, as the slots of a program are: ACT 3=1 gives the items 2 and 1.
  if (!Indexkonstante(a, static_cast<int>(k - 1))) return false;
  Konstantenwert b;
  b.Ganzzahl = t[4] == "1" ? 1 : 0;
  const std::string name = Konstante(Werttyp::Bit, b);
  if (name.empty()) return false;
  FuegeItemAn(a, Werttyp::Bit, name);
  return true;
}
