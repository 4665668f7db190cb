// Garbage of every kind must give error marks or messages, never a crash or
// a write past a table (the sanitizer build checks the latter).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CompilerTestHilfen.h"
#include "softplc/StlCode.h"

namespace {

// Checks the limits and the order of the tables. The two ASSERTs come first because the loop uses
// the count as an index limit; a failed ASSERT leaves only this helper, and the calling test goes
// on.
void pruefeTabellen(const SpsSpeicher& sp) {
  ASSERT_GE(sp.Laufzeit.Bausteinanzahl, 0);
  ASSERT_LE(sp.Laufzeit.Bausteinanzahl, SpsMaxBausteine);
  for (int i = 0; i < sp.Laufzeit.Bausteinanzahl; ++i) {
    const Baustein& b = sp.Bausteine[i];
    EXPECT_GE(b.Markenanzahl, 0);
    EXPECT_LE(b.Markenanzahl, SpsMaxSprungmarken);
    EXPECT_GE(b.Anweisungsanzahl, 0);
    EXPECT_LE(b.Anweisungsanzahl, SpsMaxAnweisungen);
    if (i > 0) {
      EXPECT_LE(sp.Bausteine[i - 1].Startzeile, b.Startzeile);
    }
  }
}

// A compiled line may give only two kinds of text: the error mark, or 16 digits that can be read
// back.
bool istCodezeile(const std::string& code) { return code == "FFFF" || StlLiesCodezeile(code).has_value(); }

// Compiles every line, then the whole program as at a run start.
void uebersetze(const std::string& text) {
  CompilerAufbau a(text);
  // Single lines come first, with Run still off, so the tables are also checked in the state an
  // editor session leaves them in.
  for (int z = 0; z < a.Modell.Zeilenanzahl(); ++z) {
    const std::string code = a.Compiler.ParseZeile(z);
    ASSERT_TRUE(istCodezeile(code)) << code;
    ASSERT_LE(a.Compiler.Tokenanzahl(), StlMaxTokens);
  }
  pruefeTabellen(*a.Speicher);
  a.Umfeld.Run = true;
  // A failed run start always says why.
  if (!a.Compiler.GeneriereProgrammcode()) {
    EXPECT_FALSE(a.Umfeld.Meldungen.empty());
  }
  pruefeTabellen(*a.Speicher);
}

TEST(StlFuzz, RandomBytes) {
  // The fixed seed repeats the same input on each run, so a failure can be reproduced with the
  // same standard library.
  std::mt19937 zufall(4711);
  for (int runde = 0; runde < 40; ++runde) {
    std::string text;
    // Length 0 is included, so the empty text can occur as well.
    const int laenge = std::uniform_int_distribution<int>(0, 4000)(zufall);
    for (int i = 0; i < laenge; ++i) text += static_cast<char>(zufall() & 0xFF);
    uebersetze(text);
  }
}

TEST(StlFuzz, RandomWordSoup) {
  // Table words, numbers and punctuation, so that the deep paths are reached.
  const char* stuecke[] = {
      "U",     "E",      "A",     "M",       "DB",     "DBX",         "DBW",      "T",     "Z",
      "L",     "SE",     "SPB",   "CALL",    "FC",     "OB",          "*****",    "M001:", "M001",
      "ABCD:", "//",     ":=",    "IN",      "HI_LIM", "CALL FC 105", "S5T#",     "B#16#", "B#(",
      "W#2#",  "DW#16#", "C#",    "L#",      "'",      "(",           ")",        ",",     "_",
      ".",     "1.0",    "255.7", "70000.0", "4096",   "-32768",      "1.5e+000", "e+",    "9999999999999",
      "\t",    " ",      "#",     "+",       "-",      "65536.",      "1.",       "SPA",   "LOOP",
      "XXXX",  "BE",     "NOP",   "ä",       "{",      "}",           "\\"};
  std::mt19937 zufall(815);
  for (int runde = 0; runde < 30; ++runde) {
    std::string text;
    const int zeilen = std::uniform_int_distribution<int>(1, 200)(zufall);
    for (int z = 0; z < zeilen; ++z) {
      // Zero words are allowed, which mixes empty lines into the program.
      const int worte = std::uniform_int_distribution<int>(0, 12)(zufall);
      for (int w = 0; w < worte; ++w) {
        text += stuecke[zufall() % std::size(stuecke)];
        // A space follows only about one piece in three. The others run together, so that "DB" and
        // "1.0" can form "DB1.0" and the splitting into words is tested too.
        if (zufall() % 3 == 0) text += ' ';
      }
      text += "\r\n";
    }
    uebersetze(text);
  }
}

TEST(StlFuzz, VeryLongLinesAndManyTokens) {
  std::string text = "***** OB 1 *****\r\n";
  // One word of 100000 characters, followed by lines with 100 and 40 separate words, and then
  // unclosed brackets, quotes and an overlong number.
  text += std::string(100000, 'U') + "\r\n";
  for (int i = 0; i < 100; ++i) text += "U ";
  text += "\r\n";
  for (int i = 0; i < 40; ++i) text += "1 ";
  text += "\r\n" + std::string(255, '(') + "\r\n" + std::string(255, '\'') + "\r\nL B#((((((((\r\nU((((((\r\n";
  text += "L " + std::string(250, '9') + "\r\n";
  CompilerAufbau a(text);
  a.Compiler.ParseZeile(0);
  // Stops before the last line, which is empty because the text ends in CR LF; an empty line is
  // valid and would not give FFFF.
  for (int z = 1; z < a.Modell.Zeilenanzahl() - 1; ++z) EXPECT_EQ(a.Compiler.ParseZeile(z), "FFFF") << z;
  EXPECT_EQ(a.Modell.Zeile(1).size(), 100000u);  // kept, not cut
  uebersetze(text);
}

TEST(StlFuzz, SeventyThousandBlocks) {
  std::string text;
  // The blocks consist of their header only, so FC i stands on line i.
  for (int i = 0; i < 70000; ++i) text += "***** FC " + std::to_string(i) + " *****\r\n";
  CompilerAufbau a(text);
  a.Compiler.ParseGesamtesProgramm();
  pruefeTabellen(*a.Speicher);
  EXPECT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, SpsMaxBausteine);
  EXPECT_TRUE(a.Modell.IstRot(64));
  EXPECT_TRUE(a.Modell.IstRot(69999));
  a.Umfeld.Run = true;
  EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
  pruefeTabellen(*a.Speicher);
  // The run start ends at the first refused header, so there are two messages and not one per
  // surplus block.
  EXPECT_EQ(a.Umfeld.Meldungen.size(), 2u);
}

TEST(StlFuzz, SameBlockDeclaredThousandsOfTimes) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "***** OB 1 *****\r\nM001: SPA M001\r\n";
  CompilerAufbau a(text);
  a.Compiler.ParseGesamtesProgramm();
  pruefeTabellen(*a.Speicher);
  // None of the repeated headers may add an entry or displace the first.
  EXPECT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 1);
  EXPECT_FALSE(a.Modell.IstRot(1));
  EXPECT_TRUE(a.Modell.IstRot(2));
}

}  // namespace
