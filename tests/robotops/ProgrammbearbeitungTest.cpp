// Find, replace and renumbering of a robot program, and its page cuts.

#include <gtest/gtest.h>

#include "robotops/Programmbearbeitung.h"

namespace {

TEST(Suche, OhneGrossUndKleinschreibung) {
  // Held in UTF-16 so that a position counts characters and Ü and ü can be matched as one letter
  // each.
  const std::u16string text = u"10 MOV P1\n20 mov p2\n30 ÜBER über";
  EXPECT_EQ(SucheText(text, 0, text.size(), u"MOV"), 3);
  EXPECT_EQ(SucheText(text, 4, text.size(), u"MOV"), 13);   // behind the first match
  EXPECT_EQ(SucheText(text, 14, text.size(), u"MOV"), -1);  // to the end of the program
  EXPECT_EQ(SucheText(text, 0, text.size(), u"über"), 23);
  // The match would reach from 3 to 8 and the range ends at 5; a start inside the range is not
  // enough.
  EXPECT_EQ(SucheText(text, 0, 5, u"MOV P"), -1);  // the range bounds the match
  EXPECT_EQ(SucheText(text, 0, text.size(), u""), -1);
  EXPECT_EQ(SucheText(text, 50, 99, u"P"), -1);
}

TEST(Ersetzen, GehtHinterJederErsetzungWeiter) {
  const std::u16string text = u"A=A+1\nA=A+2\n";
  // The search goes on behind the inserted text. If it started inside it, replacing A by AA would
  // never end.
  EXPECT_EQ(ErsetzeAlle(text, 0, text.size(), u"A", u"AA"), u"AA=AA+1\nAA=AA+2\n");
  // The range of 6 covers the first line with its break, so the second line keeps its A.
  EXPECT_EQ(ErsetzeAlle(text, 0, 6, u"a", u"B"), u"B=B+1\nA=A+2\n");
  EXPECT_EQ(ErsetzeAlle(text, 3, 3, u"A", u"B"), text);  // no selection, nothing replaced
  // Matches do not overlap: after the one at 0 the search resumes at 2, so 1 is not reported.
  EXPECT_EQ(FindeErsetzungen(u"aaaa", 0, 4, u"aa"), (std::vector<int>{0, 2}));
}

TEST(Nummer, ZeichenUndEnde) {
  EXPECT_TRUE(IstNummer("100"));
  // Only the characters are checked, not their order, so two signs in a row pass as a number.
  EXPECT_TRUE(IstNummer("-+1"));
  EXPECT_FALSE(IstNummer(""));
  EXPECT_FALSE(IstNummer("10A"));
  // The result is the index of the first character behind the number. A line that is empty or ends
  // with its number has none and gives -1.
  EXPECT_EQ(ErmittleNummernende("100 END"), 3);
  EXPECT_EQ(ErmittleNummernende("100"), -1);
  EXPECT_EQ(ErmittleNummernende(""), -1);
  // Reading stops at the first character that does not fit, a text without digits gives 0, and too
  // large a number is held at the int limit.
  EXPECT_EQ(LiesGanzzahl("-20x"), -20);
  EXPECT_EQ(LiesGanzzahl("x"), 0);
  EXPECT_EQ(LiesGanzzahl("99999999999999999999"), 2147483647);
}

TEST(Nummerierung, Eingabe) {
  long long start = 0, schritt = 0;
  // Signs are dropped from both the start and the step, so numbering always runs upwards.
  EXPECT_EQ(LiesNummerierung("100", "-10", start, schritt), Nummerierungseingabe::Gueltig);
  EXPECT_EQ(start, 100);
  EXPECT_EQ(schritt, 10);
  EXPECT_EQ(LiesNummerierung("-5", "2", start, schritt), Nummerierungseingabe::Gueltig);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(LiesNummerierung("", "10", start, schritt), Nummerierungseingabe::Abbruch);
  EXPECT_EQ(LiesNummerierung("100", "", start, schritt), Nummerierungseingabe::Abbruch);
  EXPECT_EQ(LiesNummerierung("100", "0", start, schritt), Nummerierungseingabe::SchrittweiteNull);
  // A text that is no number reads as 0 and so gets the same answer as a typed 0; only an empty
  // field cancels.
  EXPECT_EQ(LiesNummerierung("100", "abc", start, schritt), Nummerierungseingabe::SchrittweiteNull);
  EXPECT_EQ(std::string(SchrittweiteNullText), "Schrittweite 0 ist nicht möglich !");
}

// One program before and after renumbering. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct Fall {
  const char* name;
  std::vector<std::string> vorher;
  std::vector<std::string> nachher;
};

class Nummerieren : public ::testing::TestWithParam<Fall> {};

TEST_P(Nummerieren, Programm) { EXPECT_EQ(NummeriereNeu(GetParam().vorher, 100, 10), GetParam().nachher); }

// Targets after GOTO and GOSUB follow their line, in ON lists and lower case too. Text in quotes,
// after REM or in a comment, *labels and targets naming no line stay as they are. A line without a
// number gets one put directly in front, so "MOV P2" becomes "110MOV P2". If a number occurs
// twice, jumps go to the first line that has it.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Nummerieren,
    ::testing::Values(
        Fall{"Sprungziele", {"10 GOTO 30", "20 END", "30 GOTO 10"}, {"100 GOTO 120", "110 END", "120 GOTO 100"}},
        Fall{"Marke", {"10 GOTO *ANF", "20 *ANF", "30 GOSUB 20"}, {"100 GOTO *ANF", "110 *ANF", "120 GOSUB 110"}},
        Fall{"OhneNummer", {"10 MOV P1", "MOV P2", "", "40 END"}, {"100 MOV P1", "110MOV P2", "120", "130 END"}},
        Fall{"NurNummer", {"10", "20 GOTO 10"}, {"100", "110 GOTO 100"}},
        Fall{"IfThenElse",
             {"10 IF M1=1 THEN GOTO 30 ELSE GOSUB 40", "20 END", "30 END", "40 RETURN"},
             {"100 IF M1=1 THEN GOTO 120 ELSE GOSUB 130", "110 END", "120 END", "130 RETURN"}},
        Fall{"OnListe",
             {"10 ON M1 GOTO 30, 20,40", "20 END", "30 END", "40 END"},
             {"100 ON M1 GOTO 120, 110,130", "110 END", "120 END", "130 END"}},
        Fall{"DefAct",
             {"10 DEF ACT 1, M_IN(1)=1 GOSUB 20", "20 RETURN 0"},
             {"100 DEF ACT 1, M_IN(1)=1 GOSUB 110", "110 RETURN 0"}},
        Fall{"KommentarNachZiel",
             {"10 GOTO 20 ' nach 10 GOTO 10", "20 END ; GOTO 10"},
             {"100 GOTO 110 ' nach 10 GOTO 10", "110 END ; GOTO 10"}},
        Fall{"UnbekanntesZiel", {"10 GOTO 99", "20 GOSUB 10X"}, {"100 GOTO 99", "110 GOSUB 10X"}},
        Fall{"TextUndRem",
             {"10 PRINT \"GOTO 10\"", "20 REM GOTO 10", "30 goto 10"},
             {"100 PRINT \"GOTO 10\"", "110 REM GOTO 10", "120 goto 100"}},
        Fall{"ErsteGleicheNummer", {"10 END", "10 END", "30 GOTO 10"}, {"100 END", "110 END", "120 GOTO 100"}},
        Fall{"LangeZeile", {"10 ' " + std::string(300, 'x')}, {"100 ' " + std::string(300, 'x')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Nummerierung, SchrittUndStart) {
  // Line i gets start plus i times step, whatever its old number was: 5, 8, 11.
  EXPECT_EQ(NummeriereNeu({"1 A", "2 B", "3 C"}, 5, 3), (std::vector<std::string>{"5 A", "8 B", "11 C"}));
  EXPECT_TRUE(NummeriereNeu({}, 100, 10).empty());
}

TEST(Druck, SeitenUndKopf) {
  // A page holds 65 lines: 140 lines make 65 + 65 + 10, and 130 fill two pages without an empty
  // third. An empty program still prints one page.
  EXPECT_EQ(Seitenanzahl(140, DruckzeilenProSeite), 3);
  EXPECT_EQ(Seitenanzahl(130, DruckzeilenProSeite), 2);
  EXPECT_EQ(Seitenanzahl(0, DruckzeilenProSeite), 1);
  // Pages count from 1 and lines from 0, and ende is the line behind the last one. Page 3
  // therefore starts at 2 * 65 = 130, and its end is cut to the 140 lines there are.
  const Seitenbereich b3 = BereichDerSeite(3, 140, DruckzeilenProSeite);
  EXPECT_EQ(b3.erste, 130);
  EXPECT_EQ(b3.ende, 140);
  const Seitenbereich b1 = BereichDerSeite(1, 140, DruckzeilenProSeite);
  EXPECT_EQ(b1.ende, 65);
  EXPECT_EQ(Programmkopf("RV-2AJ", 3, 2, 3), "RV-2AJ, Programm 3, Seite 2 von 3");
  EXPECT_EQ(Seitenfuss(1, 2), "Seite 1 von 2");
}

}  // namespace
