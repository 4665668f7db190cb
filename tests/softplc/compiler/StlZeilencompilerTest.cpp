/*
 * Compiles single STL source lines and compares the 16-digit code line, the reformatted text and
 * the red mark with fixed expectations. Most cases are table rows run through pruefe, which gives
 * each row a new compiler and model, so no row depends on another. The other tests need several
 * lines at once: labels and jumps, the parameter lines below a call of FC 105, the read limit and
 * the token table. An accepted statement replaces its source text with the formatted form, while a
 * rejected one returns "FFFF", keeps its text and turns red.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "CompilerTestHilfen.h"
#include "softplc/StlCode.h"

namespace {

// One source line compiled as line 1 of OB 1: its code line (or "FFFF") and
// the text the line has afterwards (an error line keeps its text).
struct Zeilenfall {
  // The members are bare pointers, so strings built at run time must outlive the call of pruefe.
  const char* Quelle;
  const char* Code;
  const char* Text;  // nullptr: unchanged
};

// An ASSERT that fails in here leaves only this function, so the caller's loop still runs the
// remaining rows. That is why each expectation prints the source line.
void pruefe(const Zeilenfall& f) {
  CompilerAufbau a(std::string("***** OB 1 *****\r\n") + f.Quelle);
  // The header is compiled first, so that the tested line belongs to OB 1.
  ASSERT_EQ(a.Compiler.ParseZeile(0), "0401000000000000");
  EXPECT_EQ(a.Compiler.ParseZeile(1), f.Code) << f.Quelle;
  const std::string erwartet = f.Text ? f.Text : f.Quelle;
  EXPECT_EQ(a.Modell.Zeile(1), erwartet) << f.Quelle;
  EXPECT_EQ(a.Modell.IstRot(1), std::string(f.Code) == "FFFF") << f.Quelle;
  // A rejected line shows up only in its code and its colour; it raises no message.
  EXPECT_TRUE(a.Umfeld.Meldungen.empty());
}

// The code line has three fields of 4, 4 and 8 hex digits: instruction, operand area and address.
// For a bit address the last field holds the byte number in its upper half and a bit mask in its
// lower half. ON M 100.3 gives 0142, 0002 and 00640008, because 100 is 0x64 and bit 3 is the mask
// 0x08.
TEST(StlZeilencompiler, BitLogic) {
  // With a data block the number sits above the mask: DB2.DBX 3.7 ends in 00030280, byte 3, block
  // 2, mask 0x80. The area number depends on the instruction too, as the same operand is area 4
  // behind U but area 3 behind "=". A lone O is valid and has an area of its own, and "SE1.0" is
  // split into S, E and 1.0 without any blank.
  const Zeilenfall faelle[] = {
      {"u e 1.0", "016A000100010001", "\tU\tE\t1.0\t"},
      {"UN E 0.7", "016E000100000080", "\tUN\tE\t0.7\t"},
      {"O A 4.1", "013F000000040002", "\tO\tA\t4.1\t"},
      {"ON M 100.3", "0142000200640008", "\tON\tM\t100.3\t"},
      {"X T 5", "0171000300050000", "\tX\tT\t5\t"},
      {"XN Z 7", "0173000500070000", "\tXN\tZ\t7\t"},
      {"U DB2.DBX 3.7", "016A000400030280", "\tU\tDB2.DBX\t3.7"},
      {"U UO", "016A000700000000", "\tU\tUO\t"},
      {"U BIE", "016A000800000000", "\tU\tBIE\t"},
      {"O OV", "013F000900000000", "\tO\tOV\t"},
      {"UN OS", "016E000A00000000", "\tUN\tOS\t"},
      {"O", "013F000600000000", "\tO\t"},
      {"U M 4095.7", "016A00020FFF0080", "\tU\tM\t4095.7\t"},
      {"= DB2.DBX 3.7", "0100000300030280", "\t=\tDB2.DBX\t3.7"},
      {"= A 4.0", "0100000000040001", "\t=\tA\t4.0\t"},
      {"FP M 0.0", "0127000200000001", "\tFP\tM\t0.0\t"},
      {"FN E 1.1", "0126000100010002", "\tFN\tE\t1.1\t"},
      {"S A 0.0", "014F000000000001", "\tS\tA\t0.0\t"},
      {"S Z 3", "014F000500030000", "\tS\tZ\t3\t"},
      {"S DB1.DBX 0.0", "014F000400000101", "\tS\tDB1.DBX\t0.0"},
      {"R M 1.0", "0147000200010001", "\tR\tM\t1.0\t"},
      {"R T 3", "0147000300030000", "\tR\tT\t3\t"},
      {"R Z 3", "0147000500030000", "\tR\tZ\t3\t"},
      {"SE1.0", "014F000100010001", "\tS\tE\t1.0\t"},
      {"U(", "016B000000000000", "\tU(\t\t\t"},
      {")", "0101000000000000", "\t)\t\t\t"},
      {"NOT", "013E000000000000", "\tNOT\t\t\t"},
      // errors
      {"U E 1.8", "FFFF", nullptr},
      {"U E 70000.0", "FFFF", nullptr},
      {"U E 256.0", "FFFF", nullptr},   // beyond the input area
      {"U M 4096.0", "FFFF", nullptr},  // beyond the bit memory
      {"U T 256", "FFFF", nullptr},     // the store has 256 timers
      {"U Z 256", "FFFF", nullptr},
      {"U DB256.DBX 0.0", "FFFF", nullptr},   // 256 data blocks
      {"U DB1.DBX 1024.0", "FFFF", nullptr},  // 1024 bytes each
      {"U E 1.0 X", "FFFF", nullptr},
      {"U E", "FFFF", nullptr},
      {"= T 1", "FFFF", nullptr},
      {"S T 1", "FFFF", nullptr},
      {"U MB 1", "FFFF", nullptr},
      {"U E -1.0", "FFFF", nullptr},
  };
  for (const auto& f : faelle) pruefe(f);
}

// For the timer starts the second field tells the kind, from 0 for SI to 4 for SA, and the timer
// number fills the upper half of the last field. For calls the second field is the block type and
// the whole last field is the block number, so OB 100 ends in 00000064.
TEST(StlZeilencompiler, TimersCountersAndCalls) {
  // NOP 0 and NOP 1 give the same code, so their operand survives only in the text. The constant
  // behind "+" is stored as a signed 32-bit value, which makes -5 FFFFFFFB, and it needs the
  // blank: "+ 5" compiles and "+5" does not.
  const Zeilenfall faelle[] = {
      {"SI T 1", "0154000000010000", "\tSI\tT\t1\t"},
      {"SV T 1", "015F000100010000", "\tSV\tT\t1\t"},
      {"SE T 5", "0152000200050000", "\tSE\tT\t5\t"},
      {"SS T 5", "015C000300050000", "\tSS\tT\t5\t"},
      {"SA T 5", "0150000400050000", "\tSA\tT\t5\t"},
      {"SE T 255", "0152000200FF0000", "\tSE\tT\t255\t"},
      {"FR T 2", "0128000000020000", "\tFR\tT\t2\t"},
      {"FR Z 2", "0128000100020000", "\tFR\tZ\t2\t"},
      {"LC Z 4", "0131000000040000", "\tLC\tZ\t4\t"},
      {"ZR Z 4", "0177000000040000", "\tZR\tZ\t4\t"},
      {"ZV Z 4", "0178000000040000", "\tZV\tZ\t4\t"},
      {"CALL FC 1", "011D000100000001", "\tCALL\tFC\t1\t"},
      {"CALL OB 100", "011D000000000064", "\tCALL\tOB\t100\t"},
      {"CALL SFC 20", "011D000300000014", "\tCALL\tSFC\t20\t"},
      {"CC FC 2", "011E000100000002", "\tCC\tFC\t2\t"},
      {"UC OB 1", "016C000000000001", "\tUC\tOB\t1\t"},
      {"BLD 1", "011A000000000000", "\tBLD\t1\t\t"},
      {"NOP 1", "013D000000000000", "\tNOP\t1\t\t"},
      {"NOP 0", "013D000000000000", "\tNOP\t0\t\t"},
      {"PUSH", "0146000000000000", "\tPUSH\t\t\t"},
      {"BE", "018A000000000000", "\tBE\t\t\t"},
      {"+I", "0180000000000000", "\t+I\t\t\t"},
      {"==R", "0112000000000000", "\t==R\t\t\t"},
      {"<>R", "017B000000000000", "\t<>R\t\t\t"},
      {"RND+", "014B000000000000", "\tRND+\t\t\t"},
      {"+ 5", "050A000000000005", "\t+\t5\t"},
      {"+ -5", "050A0000FFFFFFFB", "\t+\t-5\t"},
      // errors
      {"SE T 256", "FFFF", nullptr},
      {"SE Z 1", "FFFF", nullptr},
      {"LC T 1", "FFFF", nullptr},
      {"CC SFC 1", "FFFF", nullptr},
      {"CALL FB 1", "FFFF", nullptr},
      {"NOP 2", "FFFF", nullptr},
      {"BLD", "FFFF", nullptr},
      {")MCR", "FFFF", nullptr},
      {"MCRA", "FFFF", nullptr},
      {"AUF DB 1", "FFFF", nullptr},
      {"TAR1", "FFFF", nullptr},
      {"Z 1", "FFFF", nullptr},
      {"PUSH 1", "FFFF", nullptr},
      {"+5", "FFFF", nullptr},
  };
  for (const auto& f : faelle) pruefe(f);
}

// A memory operand has its byte offset in the upper half of the last field and the data block
// number in the lower half. L DB255.DBD 1020 therefore ends in 03FC00FF. The last byte of the
// access must still lie inside the area: a double word at 1020 ends at 1023, the last byte of a
// block, while a word at 1023 is refused.
TEST(StlZeilencompiler, LoadAndTransfer) {
  // A plain integer must fit 16 bits and is sign-extended, so -32768 becomes FFFF8000; anything
  // larger needs the L# form. A character that belongs to no token is dropped, which is why "MW
  // 1G0" compiles and is rewritten as MW 10. STW has code 8 behind L but 0 behind T.
  const Zeilenfall faelle[] = {
      {"L MW 10", "012E0313000A0000", "\tL\tMW\t10\t"},
      {"L MW 1G0", "012E0313000A0000", "\tL\tMW\t10\t"},
      {"L DB1.DBW 2", "012E030900020001", "\tL\tDB1.DBW\t2"},
      {"L DB255.DBD 1020", "012E032503FC00FF", "\tL\tDB255.DBD\t1020"},
      {"L DB3.DBB 1023", "012E032403FF0003", "\tL\tDB3.DBB\t1023"},
      {"L EB 255", "012E030C00FF0000", "\tL\tEB\t255\t"},
      {"L EW 254", "012E030D00FE0000", "\tL\tEW\t254\t"},
      {"L AD 252", "012E030300FC0000", "\tL\tAD\t252\t"},
      {"L PEW 4094", "012E031B0FFE0000", "\tL\tPEW\t4094\t"},
      {"L MD 4092", "012E03140FFC0000", "\tL\tMD\t4092\t"},
      {"L 5", "012E000000000005", "\tL\t5\t\t"},
      {"L -1", "012E0000FFFFFFFF", "\tL\t-1\t\t"},
      {"L 32767", "012E000000007FFF", "\tL\t32767\t\t"},
      {"L -32768", "012E0000FFFF8000", "\tL\t-32768\t\t"},
      {"L L#32768", "012E000000008000", "\tL\tL#\t32768"},
      {"L L#-2147483648", "012E000080000000", "\tL\tL#\t-2147483648"},
      {"L Z 3", "012E000300030000", "\tL\tZ\t3\t"},
      {"L STW", "012E000800000000", "\tL\tSTW\t\t"},
      {"T MW 10", "01600313000A0000", "\tT\tMW\t10\t"},
      {"T STW", "0160000000000000", "\tT\tSTW\t\t"},
      {"T PAW 0", "0160031700000000", "\tT\tPAW\t0\t"},
      {"T DB2.DBW 4", "0160030900040002", "\tT\tDB2.DBW\t4"},
      // errors
      {"L T 5", "FFFF", nullptr},
      {"L 32768", "FFFF", nullptr},
      {"L 40000", "FFFF", nullptr},
      {"L -32769", "FFFF", nullptr},
      {"L L#2147483648", "FFFF", nullptr},
      {"L EW 255", "FFFF", nullptr},  // the word would reach past the input area
      {"L PEW 4095", "FFFF", nullptr},
      {"L MD 4093", "FFFF", nullptr},
      {"L DB1.DBW 1023", "FFFF", nullptr},
      {"L DB256.DBW 0", "FFFF", nullptr},
      {"L PAW 0", "FFFF", nullptr},  // outputs are not loaded from PA
      {"T PEW 0", "FFFF", nullptr},  // nor transferred to PE
      {"L MW", "FFFF", nullptr},
      {"L MW 10 11", "FFFF", nullptr},
      {"T 5", "FFFF", nullptr},
      {"L P#M1.0", "FFFF", nullptr},
      {"L T#10S", "FFFF", nullptr},
      {"L 1.5", "FFFF", nullptr},
      {"L MW -2", "FFFF", nullptr},
  };
  for (const auto& f : faelle) pruefe(f);
}

TEST(StlZeilencompiler, LiteralForms) {
  // Underscores separate groups of digits, and in DW#2#1_1 each group fills its own four bits,
  // which gives 0x11 and not 3. DW#16#12345678 fails without its underscore, and so does
  // W#2#10101. In a time each unit may appear once and has its own limit, so 25H, 60S and 1H1H are
  // all refused.
  const Zeilenfall faelle[] = {
      {"L S5T#1H30M", "012E0001005265C0", "\tL\tS5T#\t1H_30M\t"},
      {"L S5T#500MS", "012E0001000001F4", "\tL\tS5T#\t500MS\t"},
      {"L s5t#10s", "012E000100002710", "\tL\tS5T#\t10S\t"},
      {"L 1.5e+000", "012E00023FC00000", "\tL\t1.5e+000\t\t"},
      {"L -2.5E-1", "012E0002BE800000", "\tL\t-2.5E-1\t\t"},
      {"L B#16#1A", "012E00040000001A", "\tL\tB#16#\t1A\t"},
      {"L B#(1,2)", "012E000400000102", "\tL\tB#\t(1,2)\t"},
      {"L B#(1,2,3,4)", "012E000401020304", "\tL\tB#\t(1,2,3,4)\t"},
      {"L W#16#FFFF", "012E00050000FFFF", "\tL\tW#16#\tFFFF\t"},
      {"L W#2#0001_0000", "012E000500000010", "\tL\tW#2#\t0001_0000\t"},
      {"L C#123", "012E000600000123", "\tL\tC#\t123\t"},
      {"L C#999", "012E000600000999", "\tL\tC#\t999\t"},
      {"L DW#16#0001_0000", "012E000700010000", "\tL\tDW#16#\t0001_0000\t"},
      {"L DW#16#FFFF_FFFF", "012E0007FFFFFFFF", "\tL\tDW#16#\tFFFF_FFFF\t"},
      {"L DW#16#12", "012E000700000012", "\tL\tDW#16#\t12\t"},
      {"L DW#2#1_1", "012E000700000011", "\tL\tDW#2#\t1_1\t"},
      {"L 'AB'", "012E000900004142", "\tL\t'AB'\t"},
      {"L 'ab'", "012E000900006162", "\tL\t'ab'\t"},
      {"L 'A\xC4'", "012E0009000041C4", "\tL\t'A\xC4'\t"},
      {"L ''", "012E000900000000", "\tL\t''\t"},
      // invalid forms
      {"L S5T#25H", "FFFF", nullptr},
      {"L S5T#60S", "FFFF", nullptr},
      {"L S5T#10", "FFFF", nullptr},
      {"L S5T#1H1H", "FFFF", nullptr},
      {"L S5T#1D", "FFFF", nullptr},
      {"L B#16#1AB", "FFFF", nullptr},
      {"L B#(1,2,3)", "FFFF", nullptr},
      {"L B#(256,1)", "FFFF", nullptr},
      {"L B#(1,256)", "FFFF", nullptr},
      {"L B#(1,2", "FFFF", nullptr},  // a tuple needs its ")"
      {"L W#16#F_FF", "FFFF", nullptr},
      {"L W#2#10101", "FFFF", nullptr},
      {"L DW#16#12345678", "FFFF", nullptr},
      {"L C#1000", "FFFF", nullptr},
      {"L C#-5", "FFFF", nullptr},  // a negative counter value has no BCD form
      {"L 'ABCDE'", "FFFF", nullptr},
      {"L 'AB", "FFFF", nullptr},
      {"L 1.0e+100", "FFFF", nullptr},
      {"1.5e+000", "FFFF", nullptr},  // a real at the line start leaves no room for a statement
  };
  for (const auto& f : faelle) pruefe(f);
}

// A line with only a comment gives all zeros and is reformatted. A line without any token gives
// 0002 instead and keeps its text to the last blank.
TEST(StlZeilencompiler, SpecialLines) {
  const Zeilenfall faelle[] = {
      {"// Hallo", "0000000000000000", "\t// Hallo"},
      {"   // Hallo {x}", "0000000000000000", "\t// Hallo {x}"},
      {"", "0002000000000000", ""},
      {"   \t ", "0002000000000000", "   \t "},
      {"G", "0002000000000000", "G"},
      {"#", "0002000000000000", "#"},
      {"U E 1.0 // Start", "016A000100010001", "\tU\tE\t1.0\t\t// Start"},
      {"SPB M2", "FFFF", nullptr},
      {"SPB", "FFFF", nullptr},
      {"IN := PEW128", "FFFF", nullptr},  // only below a call of FC 105
      {"HI_LIM := 2.0e+001", "FFFF", nullptr},
      {"***** OB 2", "FFFF", nullptr},
      {"***** DB 2 *****", "FFFF", nullptr},
  };
  for (const auto& f : faelle) pruefe(f);
}

TEST(StlZeilencompiler, NoTokenLeavesAFormattedLineAsItWas) {
  CompilerAufbau a("***** OB 1 *****\r\nG");
  // The mark is set by hand, because compiling such a line neither sets nor clears it.
  a.Modell.MarkiereRot(1);
  EXPECT_EQ(a.Compiler.ParseZeile(1), "0002000000000000");
  EXPECT_TRUE(a.Modell.IstRot(1));
}

// A label is recorded with the number of its line, even when nothing or only a comment follows it.
// In the text the label takes the place of the leading tab.
TEST(StlZeilencompiler, LabelBeforeStatementAndComment) {
  CompilerAufbau a("***** OB 1 *****\r\nM001: U E 1.0 // Start\r\nm01: U E 1.0\r\nABCD:\r\nWXYZ: // nur Kommentar");
  EXPECT_EQ(a.Compiler.ParseZeile(0), "0401000000000000");
  EXPECT_EQ(a.Compiler.ParseZeile(1), "016A000100010001");
  EXPECT_EQ(a.Modell.Zeile(1), "M001:\tU\tE\t1.0\t\t// Start");
  // The label m01 has only three characters, so the line fails and adds no label. This is why the
  // block ends up with three labels from four lines that carry one.
  EXPECT_EQ(a.Compiler.ParseZeile(2), "FFFF");  // a label needs four characters
  EXPECT_TRUE(a.Modell.IstRot(2));
  EXPECT_EQ(a.Compiler.ParseZeile(3), "0000000000000000");
  EXPECT_EQ(a.Modell.Zeile(3), "ABCD:");
  EXPECT_EQ(a.Compiler.ParseZeile(4), "0000000000000000");
  EXPECT_EQ(a.Modell.Zeile(4), "WXYZ:\t// nur Kommentar");
  const Baustein& ob1 = a.Speicher->Bausteine[0];
  ASSERT_EQ(ob1.Markenanzahl, 3);
  EXPECT_EQ(Markenname(ob1, 0), "M001");
  EXPECT_EQ(ob1.Markenziel[0], 1);
  EXPECT_EQ(Markenname(ob1, 1), "ABCD");
  // The target is the line number in the whole text, counted from 0 at the header.
  EXPECT_EQ(ob1.Markenziel[1], 3);
  EXPECT_EQ(Markenname(ob1, 2), "WXYZ");
}

// The compiler reads back what it has written whenever a line is compiled again, so its formatted
// text must be a fixed point. If a second pass changed the text or the code, a program would alter
// just by being compiled twice.
TEST(StlZeilencompiler, RewrittenLinesCompileAgainToTheSameCode) {
  const char* zeilen[] = {"u e 1.0", "L DB1.DBW 2",   "L S5T#1H30M",      "L B#(1,2)",      "L L#5",
                          "L 'aB'",  "+ 3",           "L 1.5e+000",       "CALL FC 1 // x", "SE T 5",
                          "O",       "= DB2.DBX 3.7", "L DW#16#0001_0000"};
  for (const char* quelle : zeilen) {
    CompilerAufbau a(std::string("***** OB 1 *****\r\n") + quelle);
    a.Compiler.ParseZeile(0);
    const std::string code = a.Compiler.ParseZeile(1);
    const std::string text = a.Modell.Zeile(1);
    // This pass reads the tabbed text left by the first one and no longer the source in the table.
    EXPECT_EQ(a.Compiler.ParseZeile(1), code) << quelle;
    EXPECT_EQ(a.Modell.Zeile(1), text) << quelle;
  }
}

TEST(StlZeilencompiler, HeaderIsRewrittenWithBlueBlockWords) {
  CompilerAufbau a("*****   ob 1 *****");
  EXPECT_EQ(a.Compiler.ParseZeile(0), "0401000000000000");
  EXPECT_EQ(a.Modell.Zeile(0), "*****\tOB\t1\t*****\t");
  EXPECT_EQ(a.Modell.Text(), "*****\tOB\t1\t*****\t");  // the last line gets no line break
  // Each token has its own run including its tab, even where the colour does not change, as with
  // OB and 1. The lengths 6, 3, 2 and 6 add up to the 17 characters of the line.
  const auto& farben = a.Modell.Farben(0);
  ASSERT_EQ(farben.size(), 4u);
  EXPECT_EQ(farben[0], (StlFarbabschnitt{0, 6, FarbeBausteinwort}));
  EXPECT_EQ(farben[1], (StlFarbabschnitt{6, 3, FarbeNormal}));
  EXPECT_EQ(farben[2], (StlFarbabschnitt{9, 2, FarbeNormal}));
  EXPECT_EQ(farben[3], (StlFarbabschnitt{11, 6, FarbeBausteinwort}));
}

// A parameter line is accepted by its distance from the CALL FC 105 line. IN directly below the
// call compiles, while the second IN, seven lines below it, is an error, and so is BIPOLAR at
// distance eight.
TEST(StlZeilencompiler, Fc105ParameterLinesAtTheirDistance) {
  const std::string programm =
      "***** OB 1 *****\r\n"
      "\tCALL FC 105\t// Scaling Values \r\n"
      "\t\tIN\t\t:=\tPEW128\r\n"
      "\t\tHI_LIM\t:=\t2.000000e+001\r\n"
      "\t\tLO_LIM\t:=\t0.000000e+000\r\n"
      "\t\tBIPOLAR\t:=\tFALSE\r\n"
      "\t\tRET_VAL\t:=\tMW24\r\n"
      "\t\tOUT\t\t:=\tMD20\r\n"
      "IN := MW 6\r\n"
      "BIPOLAR := TRUE";
  CompilerAufbau a(programm);
  // The first field names the parameter, the second the kind of value and the last the value.
  // HI_LIM 20.0 ends in its IEEE bits 41A00000, IN PEW128 in the byte address 0x80, and BIPOLAR
  // FALSE in 0.
  const char* codes[] = {"0401000000000000",
                         "011D000100000069",
                         "0200000300000080",
                         "0215000541A00000",
                         "0216000500000000",
                         "0217000000000000",
                         "0218000200000018",
                         "0201000200000014",
                         "FFFF",
                         "FFFF"};
  // The number of tabs before ":=" and behind the value varies with the parameter, so that the
  // columns line up.
  const char* texte[] = {"*****\tOB\t1\t*****\t",
                         "\tCALL\tFC\t105\t\t// Scaling Values ",
                         "\t\tIN\t\t:=\tPEW128\t\t",
                         "\t\tHI_LIM\t:=\t2.000000e+001\t",
                         "\t\tLO_LIM\t:=\t0.000000e+000\t",
                         "\t\tBIPOLAR\t:=\tFALSE\t\t\t",
                         "\t\tRET_VAL\t:=\tMW24\t\t\t",
                         "\t\tOUT\t\t:=\tMD20\t\t\t",
                         "IN := MW 6",
                         "BIPOLAR := TRUE"};
  for (int z = 0; z < 10; ++z) {
    EXPECT_EQ(a.Compiler.ParseZeile(z), codes[z]) << z;
    EXPECT_EQ(a.Modell.Zeile(z), texte[z]) << z;
  }
}

// Most parameters take either memory or a constant here: HI_LIM is given as MD 8 and LO_LIM as a
// real. The operand may be written with a blank and is joined in the text, so "MW 4" becomes MW4.
TEST(StlZeilencompiler, Fc105ParameterVariants) {
  CompilerAufbau a(
      "CALL FC 105\r\nIN := MW 4\r\nHI_LIM := MD 8\r\nLO_LIM := -1.5e+000\r\nBIPOLAR := TRUE\r\nRET_VAL := MW 4094\r\n"
      "OUT := MD 4093");
  EXPECT_EQ(a.Compiler.ParseZeile(1), "0200000200000004");
  EXPECT_EQ(a.Modell.Zeile(1), "\t\tIN\t\t:=\tMW4\t\t");
  EXPECT_EQ(a.Compiler.ParseZeile(2), "0215000200000008");
  EXPECT_EQ(a.Modell.Zeile(2), "\t\tHI_LIM\t:=\tMD8\t\t\t");
  EXPECT_EQ(a.Compiler.ParseZeile(3), "02160005BFC00000");
  EXPECT_EQ(a.Compiler.ParseZeile(4), "0217000000000001");
  // The last word of the bit memory, bytes 4094 and 4095, is still allowed.
  EXPECT_EQ(a.Compiler.ParseZeile(5), "0218000200000FFE");
  EXPECT_EQ(a.Compiler.ParseZeile(6), "FFFF");  // MD 4093 reaches past the bit memory
}

TEST(StlZeilencompiler, LineBeyondTheReadLimitIsAnErrorAndKeepsItsText) {
  // This makes 410 characters, more than the 256 that LiesZeile returns by default. The line is
  // refused although the statement at its start is valid.
  const std::string lang = "U E 1.0 //" + std::string(400, 'x');
  CompilerAufbau a("***** OB 1 *****\r\n" + lang);
  a.Compiler.ParseZeile(0);
  EXPECT_EQ(a.Compiler.ParseZeile(1), "FFFF");
  // The full text is still there. Rewriting the line from what was read would have cut off its
  // end.
  EXPECT_EQ(a.Modell.Zeile(1), lang);
  EXPECT_TRUE(a.Modell.IstRot(1));
}

// Checks the table the layout is built from. "DB1.DBW 2" is four tokens, DB, "1.", DBW and 2, and
// only the layout joins the first three again.
TEST(StlZeilencompiler, TokensAreSortedByPosition) {
  CompilerAufbau a("***** OB 1 *****\r\nL DB1.DBW 2 // c");
  a.Compiler.ParseZeile(0);
  a.Compiler.ParseZeile(1);
  ASSERT_EQ(a.Compiler.Tokenanzahl(), 6);
  const auto& t = a.Compiler.Tokens();
  const int32_t codes[] = {OpL, BerDB, WcZahlPunkt, BerDBW, WcZahl, WcKommentar};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i].Wortcode, codes[i]) << i;
  // The comparison is strict, so no two tokens may start at the same place.
  for (int i = 1; i < 6; ++i) EXPECT_LT(t[i - 1].Position, t[i].Position);
  EXPECT_EQ(t[5].Farbklasse, FarbeKommentar);
  EXPECT_EQ(t[5].Text, "\t// c");
}

TEST(StlZeilencompiler, EveryInstructionWithoutOperand) {
  const char* worte[] = {
      ")",     "+D",  "-D",   "*D",   "/D",   "==D",  "<>D",  "<=D",  ">=D", ">D",  "<D",    "+R",  "-R",   "*R",
      "/R",    "==R", "<>R",  "<=R",  ">=R",  ">R",   "<R",   "+I",   "-I",  "*I",  "/I",    "==I", "<>I",  "<=I",
      ">=I",   ">I",  "<I",   "ABS",  "ACOS", "ASIN", "ATAN", "COS",  "EXP", "LN",  "SIN",   "SQR", "SQRT", "TAN",
      "BEA",   "BEB", "BE",   "CLR",  "MOD",  "NOT",  "SET",  "SAVE", "BTD", "BTI", "DTB",   "DTR", "INVD", "INVI",
      "ITB",   "ITD", "NEGD", "NEGI", "NEGR", "RND",  "RND+", "RND-", "TAD", "TAW", "TRUNC", "DEC", "ENT",  "INC",
      "LEAVE", "POP", "PUSH", "TAK",  "O(",   "ON(",  "U(",   "UN(",  "X(",  "XN(", "OD",    "OW",  "UD",   "UW",
      "XOD",   "XOW", "RLD",  "RLDA", "RRD",  "RRDA", "SLD",  "SLW",  "SRD", "SRW", "SSD",   "SSI"};
  EXPECT_EQ(std::size(worte), 96u);
  for (const char* wort : worte) {
    uint16_t code = 0;
    // Entries below StlErstesOperandenwort are the words that stand without an operand. A word
    // missing from that part leaves code at 0 and stops the test.
    for (int e = 0; e < StlErstesOperandenwort; ++e)
      if (Befehlstabelle[static_cast<size_t>(e)] == wort) code = WortcodeVonEintrag(e);
    ASSERT_NE(code, 0) << wort;
    const Zeilenfall fall{wort, "", nullptr};
    // Without an operand both remaining fields are 0, so the instruction code alone decides the
    // expected line.
    const std::string erwartet = StlFormatiereCodezeile({code, 0, 0});
    const std::string text = std::string("\t") + wort + "\t\t\t";
    pruefe({fall.Quelle, erwartet.c_str(), text.c_str()});
    // None of them takes an operand.
    pruefe({(std::string(wort) + " 1").c_str(), "FFFF", nullptr});
  }
}

// Covers the table from the first jump word to its end, so a jump word added there is tested
// without a change here.
TEST(StlZeilencompiler, EveryJumpWordTakesALabel) {
  for (int e = StlErstesSprungwort; e < StlAnzahlWorte; ++e) {
    const std::string wort(Befehlstabelle[static_cast<size_t>(e)]);
    // The five lines below the header are a jump to ZIEL, a NOP, the label, a jump to the
    // undefined name ZIE and a jump without a name.
    CompilerAufbau a("***** FC 3 *****\r\n" + wort + " ZIEL\r\nNOP 0\r\nZIEL: BE\r\n" + wort + " ZIE\r\n" + wort);
    a.Compiler.ParseZeile(0);
    EXPECT_EQ(a.Compiler.ParseZeile(1), StlFormatiereCodezeile({WortcodeVonEintrag(e), 0, 3})) << wort;
    EXPECT_EQ(a.Modell.Zeile(1), "\t" + wort + "\tZIEL\t\t");
    EXPECT_EQ(a.Compiler.ParseZeile(4), "FFFF") << wort;
    EXPECT_EQ(a.Compiler.ParseZeile(5), "FFFF") << wort;
  }
}

}  // namespace
