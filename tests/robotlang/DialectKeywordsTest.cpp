/*
 * Pins the keyword tables of the two dialects by row number, because a lookup returns the row and
 * other code reads words by position. A table has a stored size and an active length: Suche finds
 * words only in the active part, while indexing also reaches the rows behind it. The tests check
 * sizes first, then the form of the entries, then single lookups, and last a row-by-row comparison
 * of the two sets. They only read the sets, so their order does not matter. Inserting or moving a
 * row shifts the numbers after it and shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "robotlang/DialectKeywords.h"

namespace {

// Expected stored sizes and active lengths of one table in both dialects. The two numbers differ
// when a word is kept for reading by position but must not be found: the KRL declaration table
// stores 17 rows and searches 16, so DECL in row 16 is not found.
struct Tabellengroesse {
  Worttabelle Tabelle;
  int Melfa, Krl, AktivMelfa, AktivKrl;
};

TEST(DialectKeywords, SizesAndActiveLengthsOfBothSets) {
  // The function tables differ in length because M_INB and M_INW are functions 55 and 56 in the
  // Melfa set, while the KRL set lists them as system variables 52 and 53.
  const Tabellengroesse tabelle[] = {
      {MotionWords, 27, 27, 27, 27},           {StatementWords, 47, 47, 47, 47},
      {DeclarationWords, 17, 17, 17, 16},      {MultitaskWords, 10, 10, 10, 10},
      {StringSearchWords, 3, 3, 2, 2},         {FunctionWords, 57, 55, 57, 55},
      {SystemVariableWords, 77, 77, 77, 77},   {MovementParameterWords, 112, 112, 112, 112},
      {IoParameterWords, 7, 7, 7, 7},          {OperationParameterWords, 26, 26, 26, 26},
      {CommandParameterWords, 31, 31, 31, 31}, {SerialParameterWords, 7, 7, 7, 7},
      {OperatorWords, 25, 25, 25, 25},         {SeparatorWords, 7, 7, 7, 7},
      {NumberPrefixWords, 6, 6, 6, 6},
  };
  for (const auto& z : tabelle) {
    SCOPED_TRACE(z.Tabelle);
    EXPECT_EQ(MelfaKeywords()[z.Tabelle].Groesse, z.Melfa);
    EXPECT_EQ(KrlKeywords()[z.Tabelle].Groesse, z.Krl);
    EXPECT_EQ(MelfaKeywords()[z.Tabelle].AktiveLaenge, z.AktivMelfa);
    EXPECT_EQ(KrlKeywords()[z.Tabelle].AktiveLaenge, z.AktivKrl);
  }
}

// Reading past the end of a table yields an empty text, so an empty entry inside it could not be
// told from a wrong index.
TEST(DialectKeywords, NoEntryHoldsABlankButTheSeparator) {
  for (const DialectKeywords* set : {&MelfaKeywords(), &KrlKeywords()})
    for (int t = 0; t < AnzahlWorttabellen; ++t)
      for (int i = 0; i < set->Tabellen[t].Groesse; ++i) {
        const std::string_view e = set->Tabellen[t][i];
        EXPECT_FALSE(e.empty()) << t << "/" << i;
        // The first separator is the blank itself. It still has to pass the check for an empty
        // entry above.
        if (t == SeparatorWords && i == 0) continue;
        EXPECT_EQ(e.find(' '), std::string_view::npos) << t << "/" << i;
      }
  EXPECT_EQ(MelfaKeywords()[SeparatorWords][0], " ");
  EXPECT_EQ(MelfaKeywords()[SeparatorWords][1], "\t");
}

// One lookup and its expected row. A miss is -1 and row 0 is a valid hit, so a result must not be
// tested as a truth value.
struct Fund {
  Dialekt Sprache;
  Worttabelle Tabelle;
  const char* Wort;
  int Index;
};

// A scan compares exactly; lower-case rows are only unreachable because the
// translator looks up upper-cased words.
TEST(DialectKeywords, LookupsAndEdgeCases) {
  // The same word can sit in several tables with different rows: RESET is 10 among the Melfa
  // statements and 8 among the multitasking words. Only whole words match, so MO and MOVE miss
  // although MOV is there. Entries are matched as they are spelt in the table, so USRAEREA is
  // found and USRAREA is not. POS is motion word 13, but misses in the string search table, where
  // it lies behind the active length.
  const Fund faelle[] = {
      {Dialekt::Melfa, MotionWords, "FINE", 18},
      {Dialekt::Krl, MotionWords, "FINE", -1},
      {Dialekt::Melfa, MotionWords, "MOV", 0},
      {Dialekt::Krl, MotionWords, "PTP", 0},
      {Dialekt::Krl, MotionWords, "LIN", 1},
      {Dialekt::Melfa, MotionWords, "PTP", -1},
      {Dialekt::Melfa, MotionWords, "JNT", 12},
      {Dialekt::Melfa, MotionWords, "POS", 13},
      {Dialekt::Krl, MotionWords, "MVR3", -1},
      {Dialekt::Krl, MotionWords, "mvr3", 4},
      {Dialekt::Melfa, StatementWords, "RESET", 10},
      {Dialekt::Melfa, StatementWords, "ERR", 11},
      {Dialekt::Melfa, StatementWords, "THEN", 2},
      {Dialekt::Krl, StatementWords, "THEN", 2},
      {Dialekt::Melfa, StatementWords, "REPEAT", -1},
      {Dialekt::Krl, StatementWords, "REPEAT", 41},
      {Dialekt::Krl, StatementWords, "SWITCH", 5},
      {Dialekt::Krl, StatementWords, "HALT", 15},
      {Dialekt::Krl, StatementWords, "ENDFOR", 19},
      {Dialekt::Krl, StatementWords, "ENDWHILE", 21},
      {Dialekt::Krl, StatementWords, "UNTIL", 42},
      {Dialekt::Krl, StatementWords, "LOOP", 43},
      {Dialekt::Krl, StatementWords, "ENDLOOP", 44},
      {Dialekt::Krl, StatementWords, "EXIT", 45},
      {Dialekt::Krl, StatementWords, "ENDSWITCH", 46},
      {Dialekt::Melfa, StatementWords, "ENDSWITCH", -1},
      {Dialekt::Krl, StatementWords, "REM", -1},
      {Dialekt::Krl, StatementWords, "SKIP", -1},
      {Dialekt::Krl, StatementWords, "IS", -1},
      {Dialekt::Krl, StatementWords, "rem", 0},
      {Dialekt::Melfa, StatementWords, "DLY", 14},
      {Dialekt::Melfa, StatementWords, "BREAK", 36},
      {Dialekt::Krl, DeclarationWords, "DECL", -1},
      {Dialekt::Krl, DeclarationWords, "STRUC", 15},
      {Dialekt::Melfa, DeclarationWords, "STRUC", -1},
      {Dialekt::Krl, DeclarationWords, "DIM", -1},
      {Dialekt::Melfa, DeclarationWords, "DIM", 0},
      {Dialekt::Melfa, MultitaskWords, "RESET", 8},
      {Dialekt::Krl, MultitaskWords, "XLOAD", -1},
      {Dialekt::Melfa, StringSearchWords, "GET", 1},
      {Dialekt::Melfa, StringSearchWords, "POS", -1},
      {Dialekt::Melfa, FunctionWords, "M_INB", 55},
      {Dialekt::Melfa, FunctionWords, "M_INW", 56},
      {Dialekt::Krl, FunctionWords, "M_INB", -1},
      {Dialekt::Krl, SystemVariableWords, "M_INB", 52},
      {Dialekt::Krl, SystemVariableWords, "M_INW", 53},
      {Dialekt::Melfa, SystemVariableWords, "M_INB", -1},
      {Dialekt::Melfa, SystemVariableWords, "M_INB_X", 52},
      {Dialekt::Krl, SystemVariableWords, "M_INB_X", -1},
      {Dialekt::Melfa, SystemVariableWords, "M_OUT", 54},
      {Dialekt::Melfa, SystemVariableWords, "M_OUTB", 55},
      {Dialekt::Melfa, SystemVariableWords, "M_OUTW", 56},
      {Dialekt::Melfa, SystemVariableWords, "M_MODE", 76},
      {Dialekt::Melfa, SystemVariableWords, "m_mode", -1},
      {Dialekt::Melfa, MovementParameterWords, "USRAEREA", 40},
      {Dialekt::Melfa, MovementParameterWords, "USRAREA", -1},
      {Dialekt::Melfa, MovementParameterWords, "SFC1P", 41},
      {Dialekt::Melfa, MovementParameterWords, "JSAFE", 65},
      {Dialekt::Melfa, MovementParameterWords, "HANDTYPE", 74},
      {Dialekt::Melfa, MovementParameterWords, "HNDDAT0", 75},
      {Dialekt::Melfa, MovementParameterWords, "WRKDAT0", 84},
      {Dialekt::Melfa, MovementParameterWords, "HNDHOLD1", 93},
      {Dialekt::Melfa, MovementParameterWords, "ACCMODE", 101},
      {Dialekt::Melfa, MovementParameterWords, "CMPERR", 111},
      {Dialekt::Krl, MovementParameterWords, "AREA8AT", 39},
      {Dialekt::Melfa, SerialParameterWords, "CLEN2323", 2},
      {Dialekt::Melfa, SerialParameterWords, "CLEN232", -1},
      {Dialekt::Krl, SerialParameterWords, "CLEN2323", 2},
      {Dialekt::Melfa, IoParameterWords, "SLRSTIO", 6},
      {Dialekt::Melfa, OperationParameterWords, "MEXDBS", 25},
      {Dialekt::Melfa, CommandParameterWords, "PRGGBL", 30},
      {Dialekt::Melfa, OperatorWords, "=>", 18},
      {Dialekt::Melfa, OperatorWords, ",", 24},
      {Dialekt::Melfa, OperatorWords, "/", 23},
      {Dialekt::Melfa, OperatorWords, "mod", -1},
      {Dialekt::Melfa, NumberPrefixWords, "&H", 4},
      {Dialekt::Melfa, NumberPrefixWords, "E", 5},
      {Dialekt::Melfa, MotionWords, "MO", -1},
      {Dialekt::Melfa, MotionWords, "MOVE", -1},
  };
  for (const Fund& f : faelle) {
    SCOPED_TRACE(f.Wort);
    // The table is chosen by dialect and kind together; a word valid in one dialect has to miss in
    // the other unless both list it, as THEN does with row 2.
    EXPECT_EQ(KeywordsVon(f.Sprache)[f.Tabelle].Suche(f.Wort), f.Index);
  }
}

// The comparison works in both directions: an unlisted row that differs fails, and so does a
// listed row that has become equal. Row 0, for example, holds MOV in one set and PTP in the other.
TEST(DialectKeywords, TheSetsDifferOnlyInTheirListedRows) {
  // Rows that differ are the same word in another case or the dialect's own word.
  const int motionVerschieden[] = {0, 1, 4, 6, 10, 15, 16, 17, 18, 19, 20, 22, 23};
  const Wortliste& m = MelfaKeywords()[MotionWords];
  const Wortliste& k = KrlKeywords()[MotionWords];
  for (int i = 0; i < 27; ++i) {
    const bool verschieden =
        std::find(std::begin(motionVerschieden), std::end(motionVerschieden), i) != std::end(motionVerschieden);
    EXPECT_EQ(m[i] != k[i], verschieden) << i;
  }
  // The loop bound comes from the Melfa table alone. A shorter KRL table would still fail, as its
  // missing rows read as empty texts; a longer one is caught by the size test.
  for (int t : {MovementParameterWords, IoParameterWords, OperationParameterWords, CommandParameterWords,
                SerialParameterWords, OperatorWords, SeparatorWords, NumberPrefixWords})
    for (int i = 0; i < MelfaKeywords().Tabellen[t].Groesse; ++i)
      EXPECT_EQ(MelfaKeywords().Tabellen[t][i], KrlKeywords().Tabellen[t][i]) << t << "/" << i;
  // Only the 55 rows both sets share are compared; the two further Melfa rows have no KRL
  // counterpart.
  for (int i = 0; i < 55; ++i) EXPECT_EQ(MelfaKeywords()[FunctionWords][i], KrlKeywords()[FunctionWords][i]);
  // Entries beyond the active length are still read by position.
  EXPECT_EQ(KrlKeywords()[DeclarationWords][16], "DECL");
  // The active length of this table is 2, so row 2 is the first one a lookup no longer reaches.
  EXPECT_EQ(MelfaKeywords()[StringSearchWords][2], "POS");
  // The Wort constants serve both dialects, so a constant must name the row of the matching word
  // in either set. HLT, for instance, has to land on HALT in the KRL table, the row 15 that the
  // lookup test expects.
  EXPECT_EQ(MelfaKeywords()[StatementWords][Wort::THEN], "THEN");
  EXPECT_EQ(KrlKeywords()[StatementWords][Wort::HLT], "HALT");
  // An index far behind the 47 statement rows gives an empty text instead of reading foreign
  // memory.
  EXPECT_EQ(MelfaKeywords()[StatementWords][99], "");
}

}  // namespace
