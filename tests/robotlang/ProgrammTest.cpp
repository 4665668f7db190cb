/*
 * Checks the translation of whole programs and the two tables it leaves behind, one for line
 * numbers and one for labels. UebersetzeProgramm gives -1 on success, otherwise the zero-based
 * index of the refused line, with the reason in Fehlertext. The searches also answer with an index
 * into the translated lines, or -1 when nothing is found, so they have to follow the translation
 * of the program they ask about.
 */
#include <gtest/gtest.h>

#include "TranslatorFixture.h"

namespace {

// The limit is tested from both sides: 2049 lines are refused with index 0, while 2048 pass on the
// same translator, so the earlier refusal leaves nothing behind. The last line carries 10 * 2048 =
// 20480 and sits at index 2047.
TEST(Programm, LineLimit) {
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    Uebersetzer u(d);
    std::vector<Anweisung> anweisungen;
    std::vector<std::string> zeilen(2049, "");
    EXPECT_EQ(u.translator->UebersetzeProgramm(zeilen, anweisungen), 0);
    EXPECT_EQ(u.translator->Fehlertext(), "Programm enthält mehr als 2048 Zeilen !");
    EXPECT_TRUE(anweisungen.empty()) << "refused before any line is translated";
    zeilen.resize(2048);
    for (int i = 0; i < 2048; ++i) zeilen[static_cast<std::size_t>(i)] = std::to_string(10 * (i + 1));
    EXPECT_EQ(u.translator->UebersetzeProgramm(zeilen, anweisungen), -1) << u.translator->Fehlertext();
    ASSERT_EQ(anweisungen.size(), 2048u);
    EXPECT_EQ(anweisungen[2047].Zeilennummer, 20480);
    EXPECT_EQ(u.translator->SucheZeilennummer("20480"), 2047);
  }
}

// Empty lines count towards the returned index: the refused X1 line is the third entry and gives
// 2. Lines translated before the refusal keep their result.
TEST(Programm, StopsAtTheFirstRefusedLineAndFindsDuplicateNumbers) {
  Uebersetzer u(Dialekt::Melfa);
  std::vector<Anweisung> a;
  EXPECT_EQ(u.translator->UebersetzeProgramm({"10 MOV P1", "", "20 X1 = 1", "30 MOV P1"}, a), 2);
  EXPECT_EQ(u.translator->Fehlertext(), "Kein gültiger Befehl (Bezeichner): X1");
  EXPECT_EQ(a[0].Opcode, 0x10000000u);
  EXPECT_EQ(u.translator->UebersetzeProgramm({"10 MOV P1", "", "", "20 REM", "10 REM"}, a), 4);
  EXPECT_EQ(u.translator->Fehlertext(), "Zeilennummer 10 schon vorhanden !");
  EXPECT_EQ(u.translator->UebersetzeProgramm({"", "   ", "10 'x", "20 REM"}, a), -1);
  EXPECT_EQ(u.translator->UebersetzeProgramm({}, a), -1);
  // A line of more than 255 characters is cut: its tail cannot refuse it.
  EXPECT_EQ(u.translator->UebersetzeProgramm({"10 REM " + std::string(248, 'x') + " \""}, a), -1);
}

// Labels are found in either case and end before a comment mark, even without a blank between
// them. A star followed by a blank does not make ZWEI a label, though its line number 70 is still
// entered.
TEST(Programm, LineNumbersAndLabels) {
  Uebersetzer u(Dialekt::Melfa);
  std::vector<Anweisung> a;
  const std::vector<std::string> zeilen = {
      "10 *MARKE",
      "20 M1 = M2 * 3",
      "   30\tREM eingerueckt",
      "40",
      "50 *unten 'Sprung",
      "60 GOTO *MARKE",
      "",
      "70 * ZWEI WORTE",
      "80 IF M2 = 1 THEN GOTO MARKE",
      "90 *Mitte' kommentar",
  };
  ASSERT_EQ(u.translator->UebersetzeProgramm(zeilen, a), -1) << u.translator->Fehlertext();
  EXPECT_EQ(u.translator->SucheZeilennummer("10"), 0);
  EXPECT_EQ(u.translator->SucheZeilennummer("30"), 2);
  EXPECT_EQ(u.translator->SucheZeilennummer("40"), 3);
  EXPECT_EQ(u.translator->SucheZeilennummer("70"), 7);
  EXPECT_EQ(u.translator->SucheZeilennummer("35"), -1);
  EXPECT_EQ(u.translator->SucheZeilennummer(""), -1);
  EXPECT_EQ(u.translator->SucheMarke("MARKE"), 0);
  EXPECT_EQ(u.translator->SucheMarke("marke"), 0);
  EXPECT_EQ(u.translator->SucheMarke("UNTEN"), 4);
  EXPECT_EQ(u.translator->SucheMarke("MITTE"), 9);
  EXPECT_EQ(u.translator->SucheMarke("3"), -1) << "a product is no label";
  EXPECT_EQ(u.translator->SucheMarke("ZWEI"), -1);
  EXPECT_EQ(u.translator->SucheMarke("X"), -1);
  EXPECT_EQ(u.translator->SucheMarke(""), -1);
  EXPECT_EQ(a[0].Opcode, 0u);
  EXPECT_EQ(a[0].Zeilennummer, 10);
  EXPECT_EQ(a[3].Zeilennummer, 40);
  EXPECT_EQ(a[4].Opcode, 0u);
  EXPECT_EQ(std::string(a[4].Kommentar), "Sprung");
  // The empty line keeps its place in the list but has no number.
  EXPECT_EQ(a[6].Zeilennummer, -1);
  // The tables are built anew for every program.
  ASSERT_EQ(u.translator->UebersetzeProgramm({"10 REM"}, a), -1);
  EXPECT_EQ(u.translator->SucheMarke("MARKE"), -1);
}

TEST(Programm, KrlProgram) {
  Uebersetzer u(Dialekt::Krl);
  std::vector<Anweisung> a;
  const std::vector<std::string> zeilen = {"10 PTP P1", "20 LIN  P1", "30 M5 = 2", "40 HALT", "50 *ENDE"};
  ASSERT_EQ(u.translator->UebersetzeProgramm(zeilen, a), -1) << u.translator->Fehlertext();
  EXPECT_EQ(a[0].Opcode, 0x10000000u);
  EXPECT_EQ(a[1].Opcode, 0x10010000u);
  // The kept source text preserves the double blank and ends with one added blank.
  EXPECT_EQ(std::string(a[1].Quelltext), "20 LIN  P1 ");
  EXPECT_EQ(a[2].Opcode, Opcode::Zuweisung);
  EXPECT_EQ(a[3].Opcode, 0x200F0000u);
  EXPECT_EQ(u.translator->SucheMarke("ende"), 4);
}

// Both translations share one engine. MNEU declared under bit 2 is invisible under bit 4 until a
// program translated with that bit declares it too.
TEST(Programm, DeclarationsBelongToTheProgramBeingTranslated) {
  Uebersetzer u(Dialekt::Melfa);
  std::vector<Anweisung> a;
  u.engine.SetzeProgrammbit(1 << 2);
  ASSERT_EQ(u.translator->UebersetzeProgramm({"10 MNEU = 1"}, a), -1);
  u.engine.SetzeProgrammbit(1 << 4);
  int typ = -1, dim = 0;
  std::int32_t maske = 0;
  EXPECT_FALSE(u.engine.SucheVariable("MNEU", typ, dim, maske));
  ASSERT_EQ(u.translator->UebersetzeProgramm({"10 MNEU = 2"}, a), -1);
  EXPECT_TRUE(u.engine.SucheVariable("MNEU", typ, dim, maske));
}

}  // namespace
