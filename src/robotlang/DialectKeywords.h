#pragma once
// The vocabularies of the two robot languages: 15 ordered word tables per
// dialect, each with an active length. A word's position in its table is its
// token number; only entries below the active length take part in a scan.
// Words that belong to the other dialect only stand in lower case, so the
// rows of both sets stay aligned and never match upper-cased source.

#include <string_view>

enum class Dialekt { Melfa = 0, Krl = 1 };

// The tables of a set, in their order.
enum Worttabelle : int {
  MotionWords = 0,
  StatementWords,
  DeclarationWords,
  MultitaskWords,
  StringSearchWords,
  FunctionWords,
  SystemVariableWords,
  MovementParameterWords,
  IoParameterWords,
  OperationParameterWords,
  CommandParameterWords,
  SerialParameterWords,
  OperatorWords,
  SeparatorWords,
  NumberPrefixWords,
  AnzahlWorttabellen
};

struct Wortliste {
  const char* const* Eintraege = nullptr;
  int Groesse = 0;
  int AktiveLaenge = 0;

  // The entry at a fixed position, read whatever the active length; empty
  // outside the table.
  std::string_view operator[](int i) const {
    return (i >= 0 && i < Groesse) ? std::string_view(Eintraege[i]) : std::string_view();
  }
  // Index of the first active entry equal to the whole word (case-sensitive), else -1.
  int Suche(std::string_view wort) const;
};

struct DialectKeywords {
  Dialekt Sprache;
  Wortliste Tabellen[AnzahlWorttabellen];

  const Wortliste& operator[](Worttabelle t) const { return Tabellen[t]; }
};

const DialectKeywords& MelfaKeywords();
const DialectKeywords& KrlKeywords();
const DialectKeywords& KeywordsVon(Dialekt d);

// Fixed positions the translator reads by number (the same word role in both sets).
namespace Wort {
// StatementWords
inline constexpr int REM = 0, IF = 1, THEN = 2, ELSE = 3, GOTO = 7, GOSUB = 8, DLY = 14, HLT = 15, SKIP = 33,
                     BREAK = 36, TO = 37, STEP = 38, IS = 40;
// OperatorWords
inline constexpr int KlammerAuf = 0, KlammerZu = 1, Plus = 3, Minus = 4, Mal = 5, Ganzteilung = 6, MOD = 7, Gleich = 10,
                     Kleiner = 13, Groesser = 16, NOT = 19, AND = 20, OR = 21, XOR = 22, Geteilt = 23, Komma = 24;
// SeparatorWords
inline constexpr int Leerzeichen = 0, Tabulator = 1, Kommentarzeichen = 2, Markenzeichen = 4;
// NumberPrefixWords
inline constexpr int Ganzzahlendung = 0, Realendung = 1, Doppelrealendung = 2;
// SystemVariableWords
inline constexpr int M_OUT = 54, M_OUTB = 55, M_OUTW = 56;
}  // namespace Wort
