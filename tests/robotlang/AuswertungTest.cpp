// The evaluator and the built-in functions, each case one assignment run on
// the Cartesian stand-in after a few declarations.
#include <gtest/gtest.h>

#include "LaufSupport.h"
#include "TranslatorFixture.h"

namespace {

// One row of a case table: Zeile is the statement without its line number, Name and Typ pick the
// variable read back after the run, and Text is its exact printed form. Rows may repeat a
// statement to read another of its results, as the CALARC rows do for M1, M5 and P4.
struct Fall {
  std::string Zeile;
  std::string Name;
  int Typ;
  std::string Text;  // empty: the line never ends (a failed evaluation stays)
};

// Runs before the tested line, which gets number 20. P1, P2 and P3 form a right triangle with
// sides 3, 4 and 5 and the right angle at P3, so the circle through them has its centre halfway
// between P1 and P2, at (2.5, 4), and radius 2.5. M5 to M7 and P4 exist beforehand because CALARC
// takes them as arguments and writes results back. P9 lies so far out that PTOJ fails on it.
const std::vector<std::string> Vorspann = {
    "1 DEF DOUBLE D",
    "2 P1 = (1,2,3,0,0,0)",
    "3 P2 = (4,6,3,0,0,0)",
    "4 P3 = (1,6,3,0,0,0)",
    "5 C9 = \"ABCDE\"",
    "6 M5 = 0",
    "7 M6 = 0",
    "8 M7 = 0",
    "9 P4 = (0,0,0,0,0,0)",
    "11 J1 = (10,20,30,0,0,0,0,0)",
    "12 P9 = (5000,0,0,0,0,0)",
    "13 D = 1.5",
};

// Builds a fresh Testlauf for each row, so no row sees a value left by an earlier one and the rows
// can be reordered freely.
void Pruefe(const std::vector<Fall>& faelle) {
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Zeile);
    std::vector<std::string> p = Vorspann;
    p.push_back("20 " + f.Zeile);
    p.push_back("30 END");
    Testlauf t(std::vector<std::vector<std::string>>{p});
    // Inputs 0, 2 and 8 are on. M_INB(0) therefore reads 1 + 4 = 5, and M_INW(0) adds 256 for
    // input 8 and reads 261.
    t.eingaben = {{0, 0, 1}, {0, 2, 1}, {0, 8, 1}};
    // A failed evaluation keeps the program on its line, so the run uses up all 60 cycles; a
    // finished program needs fewer. The message text has to be empty either way, so staying is
    // silent.
    const int takte = t.Starte(60);
    EXPECT_EQ(t.Meldungen(), "");
    if (f.Text.empty()) {
      EXPECT_EQ(takte, 60) << "stays";
      continue;
    }
    EXPECT_LT(takte, 60);
    // The comparison is on text, so the number of decimals counts too: six for the real kinds, two
    // for positions and joints.
    EXPECT_EQ(t.Wert(f.Name, f.Typ), f.Text);
  }
}

// The printed all-zero position, which INV, ALIGN, SETFL1, SETFL2 and FRAM give for the arguments
// used here.
const char* const Null = "(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)";

// Functions without a computation are pinned as well: MKS$, MKD$, MKI$ and RDFL1 give a fixed "not
// supported" text, while CVS, CVD, CVI, CKSUM and the ZONE pair give zero.
TEST(Auswertung, AllBuiltInFunctions) {
  // CINT rounds halves away from zero (-2.5 gives -3), FIX cuts towards zero (-2.7 gives -2) and
  // INT goes down (-2.3 gives -3). BIN$ pads to eight digits but does not cut, so 300 yields nine.
  // STRPOS and MID$ count from 0: "CD" is found at 2 in "ABCDE", and MID$(C9, 1, 2) starts at "B".
  Pruefe({
      {"M1 = SIN(M_PI / 2)", "M1", 11, "1.000000"},
      {"M1 = COS(0)", "M1", 11, "1.000000"},
      {"M1 = TAN(0)", "M1", 11, "0.000000"},
      {"M1 = ABS(-2.7)", "M1", 11, "2.700000"},
      {"M1 = DEG(3.1415927)", "M1", 11, "180.000000"},
      {"M1 = EXP(0)", "M1", 11, "1.000000"},
      {"M1 = LN(1)", "M1", 11, "0.000000"},
      {"M1 = LOG(100)", "M1", 11, "2.000000"},
      {"M1 = RAD(180)", "M1", 11, "3.141593"},
      {"M1 = RND(1)", "M1", 11, "16838.000000"},
      {"M1 = ATN2(1, 1)", "M1", 11, "0.785398"},
      {"M1 = ATN2(1, -1)", "M1", 11, "2.356194"},
      {"M1 = ATN(1)", "M1", 11, "0.785398"},
      {"M1 = SQR(16)", "M1", 11, "4.000000"},
      {"M1% = CINT(2.5)", "M1", 3, "3"},
      {"M1% = CINT(-2.7)", "M1", 3, "-3"},
      {"M1% = CINT(-2.5)", "M1", 3, "-3"},
      {"M1% = FIX(-2.7)", "M1", 3, "-2"},
      {"M1% = INT(2.3)", "M1", 3, "2"},
      {"M1% = INT(-2.3)", "M1", 3, "-3"},
      {"M1% = INT(0)", "M1", 3, "0"},
      {"M1% = SGN(0)", "M1", 3, "0"},
      {"M1% = SGN(-4)", "M1", 3, "-1"},
      {"M1% = POSCQ(P1)", "M1", 3, "1"},
      {"M1 = VAL(\"12.5abc\")", "M1", 11, "12.500000"},
      {"M1 = CVS(C9)", "M1", 11, "0.000000"},
      {"D = CVD(C9)", "D", 13, "0.000000"},
      {"C1 = MIRROR$(C9)", "C1", 15, "EDCBA"},
      {"C1 = MKS$(1.5)", "C1", 15, "MKS$ not supported"},
      {"C1 = MKD$(D)", "C1", 15, "MKD$ not supported"},
      {"C1 = STR$(-12)", "C1", 15, "-12"},
      {"C1 = BIN$(5)", "C1", 15, "00000101"},
      {"C1 = BIN$(300)", "C1", 15, "100101100"},
      {"C1 = CHR$(65)", "C1", 15, "A"},
      {"C1 = MKI$(1)", "C1", 15, "MKI$ not supported"},
      {"C1 = HEX$(255)", "C1", 15, "ff"},
      {"C1 = HEX$(-1)", "C1", 15, "ffffffff"},
      {"M1 = M_INB(0)", "M1", 11, "5.000000"},
      {"M1 = M_INW(0)", "M1", 11, "261.000000"},
      {"M1% = LEN(C9)", "M1", 3, "5"},
      {"M1% = ASC(C9)", "M1", 3, "65"},
      {"M1% = CVI(C9)", "M1", 3, "0"},
      {"P5 = INV(P1)", "P5", 1, Null},
      {"P5 = ALIGN(P1)", "P5", 1, Null},
      {"J5 = PTOJ(P1)", "J5", 2, "(1.00,2.00,3.00,0.00,0.00,0.00,0.00,0.00)"},
      {"J5 = PTOJ(P9)", "J5", 2, ""},
      {"P5 = JTOP(J1)", "P5", 1, "(10.00,20.00,30.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"M1% = RDFL2(P1, 1)", "M1", 3, "0"},
      {"C1 = RDFL1(P1, 1)", "C1", 15, "RDFL1 not supported"},
      {"M1% = STRPOS(C9, \"CD\")", "M1", 3, "2"},
      {"M1% = STRPOS(C9, \"X\")", "M1", 3, "-1"},
      {"P5 = SETFL1(P1, C9)", "P5", 1, Null},
      {"C1 = LEFT$(C9, 2)", "C1", 15, "AB"},
      {"C1 = RIGHT$(C9, 2)", "C1", 15, "DE"},
      {"M1 = DIST(P1, P2)", "M1", 11, "5.000000"},
      {"P5 = POSMID(P1, P2, 1, 1)", "P5", 1, "(2.50,4.00,3.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"C1 = MID$(C9, 1, 2)", "C1", 15, "BC"},
      {"M1% = CKSUM(C9, 1, 2)", "M1", 3, "0"},
      {"P5 = SETFL2(P1, 1, 2)", "P5", 1, Null},
      {"M1% = ZONE2(P1, P2, P3, 1)", "M1", 3, "0"},
      {"M1% = ZONE(P1, P2, P3)", "M1", 3, "0"},
      {"P5 = FRAM(P1, P2, P3)", "P5", 1, Null},
      {"M1% = CALARC(P1, P2, P3, M5, M6, M7, P4)", "M1", 3, "1"},
      {"M1% = CALARC(P1, P2, P3, M5, M6, M7, P4)", "M5", 11, "2.500000"},
      {"M1% = CALARC(P1, P2, P3, M5, M6, M7, P4)", "P4", 1,
       "(2.50,4.00,3.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"M1% = CALARC(P1, P1, P1, M5, M6, M7, P4)", "M1", 3, "-1"},
      {"J5 = SETJNT(1, 2, 3, 4, 5, 6, 7, 8)", "J5", 2, "(1.00,2.00,3.00,4.00,5.00,6.00,7.00,8.00)"},
      {"P5 = SETPOS(1, 2, 3, 4, 5, 6)", "P5", 1, "(1.00,2.00,3.00,4.00,5.00,6.00,0.00,0.00) (0x00,0x00000000)"},
      {"M1 = MAX(1, 5, 3)", "M1", 11, "5.000000"},
      {"M1 = MIN(1, 5, 3)", "M1", 11, "1.000000"},
  });
}

TEST(Auswertung, OperatorsByRequestedKind) {
  Pruefe({
      {"M1% = 7 / 2", "M1", 3, "3"},
      {"M1% = 7 \\ 2", "M1", 3, "3"},
      {"M1% = 7 MOD 2", "M1", 3, "1"},
      {"M1% = -7 MOD 2", "M1", 3, "-1"},
      {"M1% = 7 / 0", "M1", 3, "7"},
      {"M1 = 7 / 2", "M1", 11, "3.500000"},
      {"M1 = 7 \\ 2", "M1", 11, "7.000000"},
      {"M1 = 7 MOD 2", "M1", 11, "7.000000"},
      {"M1% = 6 XOR 3", "M1", 3, "5"},
      {"M1 = -(2 + 3)", "M1", 11, "-5.000000"},
      {"C1 = \"AB\" + \"CD\"", "C1", 15, "ABCD"},
      {"C1 = \"AB\" - \"CD\"", "C1", 15, "CD"},
      {"P5 = P1 + P2", "P5", 1, "(1.00,2.00,3.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"P5 = P1 - P2", "P5", 1, "(4.00,6.00,3.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"P1.Y = 12.5", "P1", 1, "(1.00,12.50,3.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"J5 = J_ORIGIN", "J5", 2, "(0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00)"},
  });
}

// MHAND contains AND, FORK contains OR, and FNCOST starts with FN and contains COS. A search for
// operators or functions inside names would tear them apart and change the three results.
TEST(Auswertung, NamesAreTokensNotParts) {
  Testlauf t(std::vector<std::vector<std::string>>{{"10 MHAND = 2", "20 M1 = MHAND * 3", "30 DEF FLOAT FORK",
                                                    "40 FORK = 2.5", "50 M2 = FORK + 1", "60 DEF FLOAT FNCOST",
                                                    "70 FNCOST = 1.5", "80 M3 = FNCOST * 2", "100 END"}});
  t.Starte();
  EXPECT_EQ(t.Meldungen(), "");
  EXPECT_EQ(t.Wert("M1", 11), "6.000000");
  EXPECT_EQ(t.Wert("M2", 11), "3.500000");
  EXPECT_EQ(t.Wert("M3", 11), "3.000000");
}

// The call must enter the sum as one value: 1 + 5 * 2 is 11, whereas pasting in the bare body
// would give 1 + 2 + 3 * 2 = 9. The second call then takes M3 as an argument: 11 + 1 = 12.
TEST(Auswertung, UserFunctionsAnywhereInAText) {
  Testlauf t(std::vector<std::vector<std::string>>{
      {"10 DEF FNA(M1, M2) = M1 + M2", "20 M3 = 1 + FNA(2, 3) * 2", "30 M4 = FNA(M3, 1)", "40 END"}});
  t.Starte();
  EXPECT_EQ(t.Meldungen(), "");
  EXPECT_EQ(t.Wert("M3", 11), "11.000000");
  EXPECT_EQ(t.Wert("M4", 11), "12.000000");
}

TEST(Auswertung, AnElementOutOfRangeFails) {
  Testlauf t(std::vector<std::vector<std::string>>{{"10 DIM MA(3)", "20 M1 = MA(3)", "30 M2 = MA(4)", "40 END"}});
  EXPECT_EQ(t.Starte(40), 40);
  EXPECT_EQ(t.Zeilen(), "10 20 30");
}

TEST(Auswertung, ConditionsFromLeftToRight) {
  Uebersetzer u(Dialekt::Melfa);
  CRoboterEngine& e = u.engine;
  EXPECT_EQ(e.PruefeBedingung("M2 11 = M2 11 "), 1);
  EXPECT_EQ(e.PruefeBedingung("M2 11 <> M2 11 "), 0);
  EXPECT_EQ(e.PruefeBedingung("M2 11 M2 11 "), 0) << "a second term without a connective";
  // AND and OR have equal rank: (true OR false) AND false is 0. If AND bound tighter, the result
  // would be 1.
  EXPECT_EQ(e.PruefeBedingung("M2 11 = M2 11 OR MI 3 > M2 11 AND MI 3 < MI 3 "), 0);
  EXPECT_EQ(e.PruefeBedingung("M2 11 = M2 11 AND MI 3 < MI 3 OR MI 3 = MI 3 "), 1);
  EXPECT_EQ(e.PruefeBedingung(""), 0);
  // Integer 3 equals the real 3.7 truncated; the real does not equal the integer.
  const std::int32_t drei = 3;
  const float real = 3.7f;
  // The kind of the first operand governs the comparison, which is why swapping the arguments
  // changes the result.
  EXPECT_EQ(e.VergleicheWerte(&drei, 3, &real, 11, 0x900a), 1);
  EXPECT_EQ(e.VergleicheWerte(&real, 11, &drei, 3, 0x900a), 0);
  char abc[128] = "abc", abd[128] = "abd", ab[128] = "ab";
  EXPECT_EQ(e.VergleicheWerte(abc, 15, abd, 15, 0x900d), 1);
  EXPECT_EQ(e.VergleicheWerte(ab, 15, abc, 15, 0x900d), 1);
  float p1[10] = {1, 2, 3, 4, 5, 6, 7}, p2[10] = {1, 2, 3, 4, 5, 6, 9};
  EXPECT_EQ(e.VergleicheWerte(p1, 1, p2, 1, 0x900a), 1) << "L1 plays no part";
  unsigned char puffer[128] = {};
  EXPECT_EQ(e.BerechneAusdruck("M2 11 + M2 11 ", 11, puffer), 1);
  float summe;
  std::memcpy(&summe, puffer, 4);
  EXPECT_FLOAT_EQ(summe, 5.0f);
  std::memset(puffer, 0, sizeof puffer);
  // Each operand is converted before the addition: 2.5 becomes 2 twice, giving 4 and not the
  // truncated sum 5.
  EXPECT_EQ(e.BerechneAusdruck("M2 11 + M2 11 ", 3, puffer), 1);
  std::int32_t ganz;
  std::memcpy(&ganz, puffer, 4);
  EXPECT_EQ(ganz, 4);
  // An unknown name and an empty expression both report 0 instead of delivering a default value.
  EXPECT_EQ(e.BerechneAusdruck("UNBEKANNT 11 ", 11, puffer), 0);
  EXPECT_EQ(e.BerechneAusdruck("", 11, puffer), 0);
}

}  // namespace
