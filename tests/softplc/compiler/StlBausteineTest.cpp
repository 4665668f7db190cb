/*
 * Checks how STL source text becomes the block table: which headers get an entry, how many
 * instructions and labels a block holds, where jumps lead and which mistakes stop a run start.
 * Text goes into a CompilerAufbau, is compiled line by line, block by block or as a whole program,
 * and the outcome is read from the tables in Speicher, the rewritten lines and red marks in
 * Modell, and the messages and flags in Umfeld. A run start is imitated by setting Umfeld.Run
 * before GeneriereProgrammcode. Line numbers count from 0, also in the messages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "CompilerTestHilfen.h"
#include "softplc/StlCode.h"

namespace {

// Puts CR LF between the elements but none after the last one, so element i of the list becomes
// editor line i and no additional line follows. {"a", "b"} gives "a\r\nb".
std::string zeilen(std::initializer_list<std::string> liste) {
  std::string text;
  bool erste = true;
  for (const auto& z : liste) {
    if (!erste) text += "\r\n";
    text += z;
    erste = false;
  }
  return text;
}

// Gathers one place of the three parallel arrays, so that a single comparison covers opcode,
// operand kind and operand. The index i counts from the block's header, which is instruction 0;
// there is no range check.
Codezeile anweisung(const Baustein& b, int i) { return {b.Opcode[i], b.Operandenart[i], b.Operand[i]}; }

TEST(StlBausteine, BlocksStandInOrderOfTheirHeaderLine) {
  std::string text = "***** FC 1 *****\r\n";
  for (int i = 1; i < 10; ++i) text += "NOP 0\r\n";
  text += "***** OB 1 *****\r\nBE";
  CompilerAufbau a(text);
  a.Umfeld.Run = true;
  ASSERT_TRUE(a.Compiler.GeneriereProgrammcode());
  ASSERT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 2);
  const Baustein& fc1 = a.Speicher->Bausteine[0];
  const Baustein& ob1 = a.Speicher->Bausteine[1];
  // The FC comes first because its header stands higher in the text; type and number play no part
  // in the order.
  EXPECT_EQ(fc1.Typ, SpsTypFC);
  EXPECT_EQ(fc1.Nummer, 1);
  EXPECT_EQ(fc1.Startzeile, 0);
  // The header itself counts: 1 + 9 NOP lines give 10, and the OB's header and BE give 2.
  EXPECT_EQ(fc1.Anweisungsanzahl, 10);
  EXPECT_EQ(ob1.Typ, SpsTypOB);
  EXPECT_EQ(ob1.Startzeile, 10);
  EXPECT_EQ(ob1.Anweisungsanzahl, 2);
  EXPECT_EQ(fc1.Opcode[0], OpBausteinkopf);
  EXPECT_EQ(ob1.Opcode[0], OpBausteinkopf);
  EXPECT_EQ(anweisung(ob1, 1), (Codezeile{OpBE, 0, 0}));
  EXPECT_TRUE(a.Umfeld.Meldungen.empty());
  // This counter has to be back at zero after a success just as after an abort.
  EXPECT_EQ(a.Umfeld.VieleZeilenOffen, 0);
}

TEST(StlBausteine, TextWithoutHeadersLeavesTheTableEmpty) {
  CompilerAufbau a("U E 1.0\r\n= A 0.0\r\n// nur Text");
  a.Umfeld.Run = true;
  // Text without a header is compiled without an error, but there is no block that could take its
  // instructions.
  EXPECT_TRUE(a.Compiler.GeneriereProgrammcode());
  EXPECT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 0);
}

TEST(StlBausteine, SortingInsertsInFrontOfTheFirstLaterBlock) {
  // The empty text leaves the table empty, so the entries below come from the direct calls alone.
  CompilerAufbau a("");
  auto& t = a.Compiler.Bausteine();
  // The order 20, 5, 10, 30 takes the insertion through its four cases: into an empty table, in
  // front of the first entry, between two entries and behind the last one.
  EXPECT_EQ(t.SortiereBausteine(20, SpsTypFC, 2), StlBausteinErgebnis::Registriert);
  EXPECT_EQ(t.SortiereBausteine(5, SpsTypOB, 1), StlBausteinErgebnis::Registriert);
  EXPECT_EQ(t.SortiereBausteine(10, SpsTypFC, 1), StlBausteinErgebnis::Registriert);
  EXPECT_EQ(t.SortiereBausteine(30, SpsTypFC, 3), StlBausteinErgebnis::Registriert);
  ASSERT_EQ(t.Anzahl(), 4);
  const int startzeilen[] = {5, 10, 20, 30};
  // The numbers have to move together with their start lines. OB 1 and FC 1 share the number 1 and
  // still get separate entries, so type and number together identify a block.
  const int nummern[] = {1, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.Eintrag(i).Startzeile, startzeilen[i]);
    EXPECT_EQ(t.Eintrag(i).Nummer, nummern[i]);
  }
  EXPECT_EQ(t.BausteinZuZeile(4), -1);
  EXPECT_EQ(t.BausteinZuZeile(5), 0);
  EXPECT_EQ(t.BausteinZuZeile(19), 1);
  EXPECT_EQ(t.BausteinZuZeile(1000), 3);
}

TEST(StlBausteine, CommentAndEmptyLinesAreInstructionsAndJumpsCountFromTheHeader) {
  CompilerAufbau a(zeilen({"***** OB 1 *****", "SPB M002", "M002: NOP 0", "// Kommentar", "", "SPA M002"}));
  a.Umfeld.Run = true;
  ASSERT_TRUE(a.Compiler.GeneriereProgrammcode());
  const Baustein& ob1 = a.Speicher->Bausteine[0];
  // Header, two jumps, the labelled NOP, the comment and the empty line each take a place. Because
  // nothing is left out, an instruction's index is its line minus the header's line.
  ASSERT_EQ(ob1.Anweisungsanzahl, 6);
  EXPECT_EQ(anweisung(ob1, 1), (Codezeile{SprSPB, 0, 2}));
  EXPECT_EQ(anweisung(ob1, 2), (Codezeile{OpNOP, 0, 0}));
  EXPECT_EQ(anweisung(ob1, 3), (Codezeile{OpKommentarzeile, 0, 0}));
  EXPECT_EQ(anweisung(ob1, 4), (Codezeile{OpLeerzeile, 0, 0}));
  EXPECT_EQ(anweisung(ob1, 5), (Codezeile{SprSPA, 0, 2}));
  // Compiling also rewrites the editor line into tab-separated columns; the first column stays
  // empty here.
  EXPECT_EQ(a.Modell.Zeile(1), "\tSPB\tM002\t\t");
  // Two jumps use M002, but only the line that defines it adds a label entry.
  ASSERT_EQ(ob1.Markenanzahl, 1);
  EXPECT_EQ(Markenname(ob1, 0), "M002");
  EXPECT_EQ(ob1.Markenziel[0], 2);
}

TEST(StlBausteine, ErrorLineStopsTheGenerationWithStationAndLine) {
  std::string text = "***** OB 1 *****";
  for (int i = 1; i < 7; ++i) text += "\r\nNOP 0";
  text += "\r\nL T 5\r\nBE";
  CompilerAufbau a(text);
  a.Umfeld.Run = true;
  EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
  ASSERT_EQ(a.Umfeld.Meldungen.size(), 1u);
  EXPECT_EQ(a.Umfeld.Meldungen[0],
            "Der Quelltext der Station Nr. 1 enthält noch fehlerhafte Anweisungen !\n\n"
            "Compilierung in Zeile 7 des Programmes abgebrochen.");
  // The red mark sits on the same line that the message names.
  EXPECT_TRUE(a.Modell.IstRot(7));
  EXPECT_EQ(a.Modell.Zeile(8), "BE");       // not reached
  EXPECT_EQ(a.Umfeld.VieleZeilenOffen, 0);  // the editor gets its scroll bar back
}

TEST(StlBausteine, DuplicateLabelIsRefusedInItsBlockButNotInAnother) {
  CompilerAufbau a(zeilen({"***** OB 1 *****", "SPA M001", "M001: NOP 0", "M001: NOP 1", "***** FC 1 *****", "SPA M001",
                           "NOP 0", "M001: BE"}));
  // The returned text holds 4 hex digits of opcode, 4 of operand kind and 8 of operand. 0401 is
  // the code of the word "*****".
  EXPECT_EQ(a.Compiler.ParseZeile(0), "0401000000000000");
  EXPECT_EQ(a.Compiler.ParseZeile(1), "0600000000000002");
  // Compiling top down matters: this line registers M001, which makes the next line the duplicate.
  EXPECT_EQ(a.Compiler.ParseZeile(2), "013D000000000000");
  // FFFF takes the place of the code text when a line is refused.
  EXPECT_EQ(a.Compiler.ParseZeile(3), "FFFF");
  EXPECT_TRUE(a.Modell.IstRot(3));
  EXPECT_EQ(a.Compiler.ParseZeile(4), "0401000000000000");
  EXPECT_EQ(a.Compiler.ParseZeile(5), "0600000000000003");  // its own block's M001
  EXPECT_EQ(a.Compiler.ParseZeile(7), "018A000000000000");
  // The refused second M001 of the OB has left no entry behind.
  EXPECT_EQ(a.Speicher->Bausteine[0].Markenanzahl, 1);
  EXPECT_EQ(a.Speicher->Bausteine[1].Markenanzahl, 1);
  EXPECT_EQ(a.Speicher->Bausteine[1].Markenziel[0], 3);
}

TEST(StlBausteine, DuplicateLabelInDifferentCaseIsRefusedToo) {
  CompilerAufbau a(zeilen({"***** OB 1 *****", "m001: NOP 0", "M001: NOP 0"}));
  a.Umfeld.Run = true;
  EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
  EXPECT_TRUE(a.Modell.IstRot(2));
}

TEST(StlBausteine, LabelAboveEveryHeaderIsRefused) {
  CompilerAufbau a(zeilen({"M001: NOP 0", "***** OB 1 *****"}));
  // A label is kept in the table of its block. Above the first header there is no block to hold
  // it, so the line is an error, unlike a plain statement or a jump in the same place.
  EXPECT_EQ(a.Compiler.ParseZeile(0), "FFFF");
  EXPECT_TRUE(a.Modell.IstRot(0));
}

TEST(StlBausteine, LabelInACommentIsNoJumpTarget) {
  CompilerAufbau a(zeilen({"***** OB 1 *****", "SPA M001", "NOP 0 // siehe M001:", "M001: BE"}));
  // The header has to be compiled first, so that the jump has a block to count from.
  a.Compiler.ParseZeile(0);
  EXPECT_EQ(a.Compiler.ParseZeile(1), "0600000000000003");
}

TEST(StlBausteine, JumpsAreNotResolvedAcrossTheBlockEnd) {
  // Both spellings of the header must end the search for a label, with and without a trailing
  // comment.
  for (const char* kopf : {"***** FC 1 *****", "***** FC 1 ***** // Unterprogramm"}) {
    // The second argument is the station's index counted from 0; the messages show it plus one, so
    // 2 appears as "Station Nr. 3".
    CompilerAufbau a(zeilen({"***** OB 1 *****", "SPA M009", "BE", kopf, "M009: BE"}), 2);
    // Editing: not yet an error, the target is simply unknown.
    a.Compiler.ParseZeile(0);
    // An operand of FFFFFFFF marks the unresolved target. The jump keeps its normal opcode 0600
    // and the line is not refused.
    EXPECT_EQ(a.Compiler.ParseZeile(1), "06000000FFFFFFFF");
    EXPECT_FALSE(a.Modell.IstRot(1));
    // Run start: the message, RUN off, the line not marked.
    a.Umfeld.Run = true;
    // This text was already rewritten by ParseZeile above; the comparison at the end shows that
    // the aborted run start leaves it unchanged.
    const std::string vorher = a.Modell.Zeile(1);
    EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
    // The specific cause comes first, the general message about the aborted compilation second.
    ASSERT_EQ(a.Umfeld.Meldungen.size(), 2u) << kopf;
    EXPECT_EQ(a.Umfeld.Meldungen[0],
              "In Station Nr. 3, OB 1 wurde die Sprungmarke M009 nicht gefunden !\n\nProgramm wird abgebrochen.");
    EXPECT_EQ(a.Umfeld.Meldungen[1],
              "Der Quelltext der Station Nr. 3 enthält noch fehlerhafte Anweisungen !\n\n"
              "Compilierung in Zeile 1 des Programmes abgebrochen.");
    // The failed start takes back the flag that was set above.
    EXPECT_FALSE(a.Umfeld.Run);
    // Unlike the other compile errors tested here, a missing label does not colour its line.
    EXPECT_FALSE(a.Modell.IstRot(1));
    EXPECT_EQ(a.Modell.Zeile(1), vorher);
  }
}

TEST(StlBausteine, MissingLabelMessageNamesAnFc) {
  CompilerAufbau a(zeilen({"***** OB 1 *****", "BE", "***** FC 12 *****", "SPBN XY12"}));
  a.Umfeld.Run = true;
  EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
  ASSERT_FALSE(a.Umfeld.Meldungen.empty());
  EXPECT_EQ(a.Umfeld.Meldungen[0],
            "In Station Nr. 1, FC 12 wurde die Sprungmarke XY12 nicht gefunden !\n\nProgramm wird abgebrochen.");
}

TEST(StlBausteine, JumpAboveEveryHeaderIsNoError) {
  CompilerAufbau a(zeilen({"SPA M001", "***** OB 1 *****", "M001: BE"}));
  a.Umfeld.Run = true;
  EXPECT_TRUE(a.Compiler.GeneriereProgrammcode());
  EXPECT_TRUE(a.Umfeld.Meldungen.empty());
  EXPECT_TRUE(a.Umfeld.Run);
}

TEST(StlBausteine, BlockDeclaredTwiceIsAnErrorWithAMessage) {
  CompilerAufbau a(zeilen({"***** OB 1 *****", "NOP 0", "***** FC 4 *****", "BE", "***** FC 4 *****", "BE"}));
  // Editing: red, no message, the first header keeps its place.
  for (int z = 0; z < 6; ++z) a.Compiler.ParseZeile(z);
  EXPECT_TRUE(a.Modell.IstRot(4));
  EXPECT_TRUE(a.Umfeld.Meldungen.empty());
  // Index 1 is FC 4, behind OB 1. Its start line must not be overwritten with 4.
  EXPECT_EQ(a.Speicher->Bausteine[1].Startzeile, 2);
  // Run start.
  a.Umfeld.Run = true;
  EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
  ASSERT_EQ(a.Umfeld.Meldungen.size(), 2u);
  EXPECT_EQ(a.Umfeld.Meldungen[0],
            "In Station Nr. 1, Zeile 4: Der Baustein FC 4 ist bereits vorhanden.\n\nProgramm wird abgebrochen.");
  EXPECT_EQ(a.Umfeld.Meldungen[1],
            "Der Quelltext der Station Nr. 1 enthält noch fehlerhafte Anweisungen !\n\n"
            "Compilierung in Zeile 4 des Programmes abgebrochen.");
  EXPECT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 2);
  EXPECT_EQ(a.Speicher->Bausteine[1].Anweisungsanzahl, 2);
}

TEST(StlBausteine, MovedHeaderMovesItsEntryAndKeepsTheOrder) {
  CompilerAufbau a(zeilen({"***** OB 1 *****", "NOP 0", "***** FC 1 *****", "NOP 0", "NOP 0"}));
  a.Compiler.ParseGesamtesProgramm();
  ASSERT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 2);
  // The user moves the OB header below the FC.
  a.Modell.SetzeZeile(0, "NOP 0");
  a.Modell.SetzeZeile(4, "***** OB 1 *****");
  a.Compiler.ParseGesamtesProgramm();
  ASSERT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 2);
  // A new start line alone would not do: the entry must also change its place, or the table would
  // no longer be sorted by line.
  EXPECT_EQ(a.Speicher->Bausteine[0].Typ, SpsTypFC);
  EXPECT_EQ(a.Speicher->Bausteine[0].Startzeile, 2);
  EXPECT_EQ(a.Speicher->Bausteine[1].Typ, SpsTypOB);
  EXPECT_EQ(a.Speicher->Bausteine[1].Startzeile, 4);
  EXPECT_FALSE(a.Modell.IstRot(4));
}

TEST(StlBausteine, SixtyFifthBlockIsRefusedWithAMessage) {
  std::string text;
  for (int i = 1; i <= 65; ++i) text += "***** FC " + std::to_string(i) + " *****\r\nBE\r\n";
  CompilerAufbau a(text, 1);
  a.Umfeld.Run = true;
  EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
  EXPECT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, SpsMaxBausteine);
  // Index 63 is the last place, and FC 64 fills it.
  EXPECT_EQ(a.Speicher->Bausteine[63].Nummer, 64);
  EXPECT_TRUE(a.Modell.IstRot(128));
  ASSERT_EQ(a.Umfeld.Meldungen.size(), 2u);
  EXPECT_EQ(a.Umfeld.Meldungen[0],
            "In Station Nr. 2, Zeile 128: Mehr als 64 Bausteine sind nicht möglich.\n\nProgramm wird abgebrochen.");
}

TEST(StlBausteine, StaleEntriesMakeRoomWhenTheTableIsFull) {
  std::string text;
  for (int i = 1; i <= 64; ++i) text += "***** FC " + std::to_string(i) + " *****\r\n";
  CompilerAufbau a(text + "BE");
  a.Compiler.ParseGesamtesProgramm();
  ASSERT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 64);
  a.Modell.SetzeZeile(0, "// FC 1 entfernt");
  a.Modell.SetzeZeile(64, "***** OB 1 *****");
  // The new header is accepted because an entry whose header has gone from the text gives up its
  // place.
  EXPECT_EQ(a.Compiler.ParseZeile(64), "0401000000000000");
  EXPECT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 64);
  EXPECT_EQ(a.Speicher->Bausteine[63].Typ, SpsTypOB);
}

TEST(StlBausteine, SixtyFifthLabelIsRefusedWithAMessage) {
  std::string text = "***** OB 1 *****\r\n";
  for (int i = 0; i < 65; ++i) {
    char marke[16];
    std::snprintf(marke, sizeof marke, "M%03d", i);
    text += std::string(marke) + ": NOP 0\r\n";
  }
  CompilerAufbau a(text);
  a.Umfeld.Run = true;
  EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
  const Baustein& ob1 = a.Speicher->Bausteine[0];
  EXPECT_EQ(ob1.Markenanzahl, SpsMaxSprungmarken);
  EXPECT_EQ(Markenname(ob1, 63), "M063");
  EXPECT_EQ(ob1.Markenziel[63], 64);
  EXPECT_TRUE(a.Modell.IstRot(65));
  ASSERT_EQ(a.Umfeld.Meldungen.size(), 2u);
  EXPECT_EQ(a.Umfeld.Meldungen[0],
            "In Station Nr. 1, OB 1, Zeile 65: Mehr als 64 Sprungmarken in einem Baustein sind nicht möglich.\n\n"
            "Programm wird abgebrochen.");
}

TEST(StlBausteine, BlockOfMoreThan4096InstructionsIsRefused) {
  std::string text = "***** OB 1 *****\r\n";
  // The header, 4094 NOP lines and the BE make exactly 4096 instructions, with BE at index 4095.
  for (int i = 1; i < SpsMaxAnweisungen - 1; ++i) text += "NOP 0\r\n";
  text += "BE\r\n***** FC 1 *****\r\nBE";
  {
    CompilerAufbau a(text);
    a.Umfeld.Run = true;
    EXPECT_TRUE(a.Compiler.GeneriereProgrammcode());  // exactly 4096 lines fit
    EXPECT_EQ(a.Speicher->Bausteine[0].Anweisungsanzahl, SpsMaxAnweisungen);
    EXPECT_EQ(a.Speicher->Bausteine[0].Opcode[4095], OpBE);
  }
  {
    // Swaps the first line for another header and keeps the rest; FC 9 does not clash with the FC
    // 1 that follows.
    CompilerAufbau a("***** FC 9 *****\r\n" + text.substr(text.find("\r\n") + 2));
    a.Modell.FuegeZeileEin(1, "NOP 1");
    a.Umfeld.Run = true;
    EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
    EXPECT_TRUE(a.Modell.IstRot(4096));
    ASSERT_EQ(a.Umfeld.Meldungen.size(), 2u);
    EXPECT_EQ(a.Umfeld.Meldungen[0],
              "In Station Nr. 1, FC 9, Zeile 4096: Ein Baustein kann höchstens 4096 Anweisungen enthalten.\n\n"
              "Programm wird abgebrochen.");
    // The count stays at the capacity, because the line beyond it is not stored.
    EXPECT_EQ(a.Speicher->Bausteine[0].Anweisungsanzahl, SpsMaxAnweisungen);
  }
  {
    // A label on the line past the capacity is not registered, and says why.
    CompilerAufbau a("***** FC 9 *****\r\n" + text.substr(text.find("\r\n") + 2));
    a.Modell.FuegeZeileEin(1, "NOP 1");
    // Replaces the BE that is one line too far by a labelled one, so that the label check and the
    // capacity check meet on the same line.
    a.Modell.SetzeZeile(4096, "ABCD: BE");
    a.Umfeld.Run = true;
    EXPECT_FALSE(a.Compiler.GeneriereProgrammcode());
    EXPECT_EQ(a.Speicher->Bausteine[0].Markenanzahl, 0);
    ASSERT_EQ(a.Umfeld.Meldungen.size(), 2u);
    EXPECT_EQ(a.Umfeld.Meldungen[0],
              "In Station Nr. 1, FC 9, Zeile 4096: Ein Baustein kann höchstens 4096 Anweisungen enthalten.\n\n"
              "Programm wird abgebrochen.");
  }
}

TEST(StlBausteine, EditorParsesDoNotClearTheTableButARunStartDoes) {
  CompilerAufbau a(zeilen({"***** OB 1 *****", "BE", "***** FC 1 *****", "BE"}));
  a.Compiler.ParseGesamtesProgramm();
  ASSERT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 2);
  // FC 1 loses its header, so its two lines now belong to OB 1.
  a.Modell.SetzeZeile(2, "NOP 0");
  a.Compiler.ParseGesamtesProgramm();
  EXPECT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 2);  // the removed header is still listed
  a.Umfeld.Run = true;
  // A run start empties the table before compiling, so only headers that are still in the text
  // come back.
  ASSERT_TRUE(a.Compiler.GeneriereProgrammcode());
  EXPECT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 1);
  // OB 1 now reaches over all four lines.
  EXPECT_EQ(a.Speicher->Bausteine[0].Anweisungsanzahl, 4);
}

TEST(StlBausteine, BlockAroundALineIsParsedBetweenItsHeaders) {
  CompilerAufbau a(zeilen({"u e 1.0", "***** OB 1 *****", "u e 1.1", "u e 1.2", "***** FC 1 *****", "u e 1.3"}));
  a.Compiler.ParseBausteinUmZeile(3);
  EXPECT_EQ(a.Modell.Zeile(0), "u e 1.0");
  EXPECT_EQ(a.Modell.Zeile(1), "*****\tOB\t1\t*****\t");
  EXPECT_EQ(a.Modell.Zeile(2), "\tU\tE\t1.1\t");
  EXPECT_EQ(a.Modell.Zeile(3), "\tU\tE\t1.2\t");
  EXPECT_EQ(a.Modell.Zeile(4), "***** FC 1 *****");
  EXPECT_EQ(a.Modell.Zeile(5), "u e 1.3");
  EXPECT_EQ(a.Umfeld.VieleZeilenOffen, 0);
  // A header line itself: nothing is compiled.
  CompilerAufbau b(zeilen({"***** OB 1 *****", "u e 1.1"}));
  b.Compiler.ParseBausteinUmZeile(0);
  EXPECT_EQ(b.Modell.Zeile(0), "***** OB 1 *****");
  // No header above: from line 0.
  CompilerAufbau c(zeilen({"u e 1.0", "u e 1.1"}));
  c.Compiler.ParseBausteinUmZeile(1);
  EXPECT_EQ(c.Modell.Zeile(0), "\tU\tE\t1.0\t");
}

TEST(StlBausteine, WholeProgramParseStepsTheProgressAndCanBeCancelled) {
  {
    CompilerAufbau a(zeilen({"u e 1.0", "u e 1.1", "u e 1.2", "u e 1.3", "u e 1.4"}));
    a.Compiler.ParseGesamtesProgramm();
    EXPECT_EQ(a.Umfeld.Schritte, 4);  // step 0: every line after the first
    ASSERT_EQ(a.Umfeld.Fortschritt.size(), 2u);
    EXPECT_EQ(a.Umfeld.Fortschritt[0], "start Parsing ...");
    EXPECT_EQ(a.Umfeld.Fortschritt[1], "ende");
  }
  {
    std::string text = "NOP 0";
    for (int i = 1; i < 100; ++i) text += "\r\nNOP 0";
    CompilerAufbau a(text);
    a.Compiler.ParseGesamtesProgramm();
    // 100 lines give 9 steps, which fits one step per ten lines: 10, 20 and so on up to 90.
    EXPECT_EQ(a.Umfeld.Schritte, 9);
  }
  {
    CompilerAufbau a(zeilen({"u e 1.0", "u e 1.1", "u e 1.2", "u e 1.3"}));
    a.Umfeld.Abbruchbeiaufruf = 2;
    a.Umfeld.Antwort = true;
    a.Compiler.ParseGesamtesProgramm();
    ASSERT_EQ(a.Umfeld.Fragen.size(), 1u);
    EXPECT_EQ(a.Umfeld.Fragen[0], "Parservorgang wirklich abbrechen ?");
    EXPECT_EQ(a.Modell.Zeile(1), "\tU\tE\t1.1\t");
    EXPECT_EQ(a.Modell.Zeile(2), "u e 1.2");  // left as it was
    // Even a cancelled parse has to end its progress display and bring the counter below back to
    // zero.
    EXPECT_EQ(a.Umfeld.Fortschritt.back(), "ende");
    EXPECT_EQ(a.Umfeld.VieleZeilenOffen, 0);
  }
  {
    CompilerAufbau a(zeilen({"u e 1.0", "u e 1.1", "u e 1.2"}));
    a.Umfeld.Abbruchbeiaufruf = 1;
    a.Umfeld.Antwort = false;  // "No" goes on
    a.Compiler.ParseGesamtesProgramm();
    // The last line is rewritten as well, so the refused cancellation cost no line.
    EXPECT_EQ(a.Modell.Zeile(2), "\tU\tE\t1.2\t");
  }
}

// Reads in binary mode, so that CR LF and the single-byte umlauts arrive unchanged. A file that
// cannot be opened gives an empty string, which is why the caller checks for that first.
std::string lies(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::stringstream inhalt;
  inhalt << datei.rdbuf();
  return inhalt.str();
}

TEST(StlBausteine, FixtureProgramCompilesToItsBlockAndLabelTables) {
  const std::string text = lies(std::string(KORVANTA_FIXTURES) + "/softplc/programm_ob1_zwei_fc.awl");
  ASSERT_FALSE(text.empty());
  CompilerAufbau a(text);
  a.Umfeld.Run = true;
  ASSERT_TRUE(a.Compiler.GeneriereProgrammcode());
  EXPECT_TRUE(a.Umfeld.Meldungen.empty());
  ASSERT_EQ(a.Speicher->Laufzeit.Bausteinanzahl, 3);

  struct Kopf {
    int32_t Typ, Nummer, Start, Anzahl;
  };
  const Kopf koepfe[] = {{SpsTypOB, 1, 1, 15}, {SpsTypFC, 1, 16, 11}, {SpsTypFC, 2, 27, 14}};
  for (int i = 0; i < 3; ++i) {
    const Baustein& b = a.Speicher->Bausteine[i];
    EXPECT_EQ(b.Typ, koepfe[i].Typ) << i;
    EXPECT_EQ(b.Nummer, koepfe[i].Nummer) << i;
    EXPECT_EQ(b.Startzeile, koepfe[i].Start) << i;
    EXPECT_EQ(b.Anweisungsanzahl, koepfe[i].Anzahl) << i;
  }
  struct Marke {
    int Baustein;
    const char* Name;
    int Ziel;
  };
  // Rows of one block must stand in the order of its label table, and the targets count from the
  // block's own header.
  const Marke marken[] = {{0, "M001", 5}, {1, "ENDE", 10}, {2, "VOLL", 11}, {2, "WEIT", 12}};
  EXPECT_EQ(a.Speicher->Bausteine[0].Markenanzahl, 1);
  EXPECT_EQ(a.Speicher->Bausteine[1].Markenanzahl, 1);
  EXPECT_EQ(a.Speicher->Bausteine[2].Markenanzahl, 2);
  // Counts the labels already checked per block, so that VOLL is looked up at index 0 of its block
  // and WEIT at index 1.
  int proBaustein[3] = {0, 0, 0};
  for (const auto& m : marken) {
    const Baustein& b = a.Speicher->Bausteine[m.Baustein];
    const int i = proBaustein[m.Baustein]++;
    EXPECT_EQ(Markenname(b, i), m.Name);
    EXPECT_EQ(b.Markenziel[i], m.Ziel) << m.Name;
  }

  struct Befehl {
    int Baustein, Index;
    Codezeile Code;
  };
  // A selection of the instructions. The jump operands have to agree with the label targets above:
  // 5 for M001, 10 for ENDE, 11 for VOLL and 12 for WEIT. The REAL operand is a bit pattern,
  // 0x41A00000 for 20.0, and the counter constant 0x10 is 10 in BCD.
  const Befehl befehle[] = {
      {0, 0, {OpBausteinkopf, 0, 0}},
      {0, 1, {OpKommentarzeile, 0, 0}},
      {0, 2, {OpU, ArtLogikE, StlKodiereBit(0, 0)}},
      {0, 3, {SprSPB, 0, 5}},
      {0, 4, {OpCALL, ArtAufrufFC, 1}},
      {0, 5, {OpCALL, ArtAufrufFC, 2}},
      {0, 6, {OpCALL, ArtAufrufFC, 105}},
      {0, 7, {ParIN, ArtParameterPEW, 128}},
      {0, 8, {ParHI_LIM, ArtParameterReal, 0x41A00000}},
      {0, 9, {ParLO_LIM, ArtParameterReal, 0}},
      {0, 10, {ParBIPOLAR, ArtParameterBool, 0}},
      {0, 11, {ParRET_VAL, ArtParameterMW, 24}},
      {0, 12, {ParOUT, ArtParameterMD, 20}},
      {0, 13, {OpBE, 0, 0}},
      {0, 14, {OpLeerzeile, 0, 0}},
      {1, 0, {OpBausteinkopf, 0, 0}},
      {1, 2, {OpL, ArtLadeS5T, 2000}},
      {1, 3, {OpSE, SpsTimerArtSE, StlKodiereAdresse(1)}},
      {1, 4, {OpU, ArtLogikT, StlKodiereAdresse(1)}},
      {1, 5, {OpZuweisung, ArtZuweisungA, StlKodiereBit(0, 0)}},
      {1, 6, {SprSPBN, 0, 10}},
      {1, 7, {OpL, BerMW, StlKodiereAdresse(10)}},
      {1, 8, {OpKonstanteAddieren, 0, 1}},
      {1, 9, {OpT, BerMW, StlKodiereAdresse(10)}},
      {1, 10, {OpBE, 0, 0}},
      {2, 2, {OpZV, 0, StlKodiereAdresse(1)}},
      {2, 4, {OpZR, 0, StlKodiereAdresse(1)}},
      {2, 5, {OpL, ArtLadeZaehler, StlKodiereAdresse(1)}},
      {2, 6, {OpL, ArtLadeC, 0x10}},
      {2, 7, {OpGroesserGleichI, 0, 0}},
      {2, 8, {SprSPB, 0, 11}},
      {2, 9, {OpR, ArtLogikA, StlKodiereBit(0, 1)}},
      {2, 10, {SprSPA, 0, 12}},
      {2, 11, {OpS, ArtSetzeA, StlKodiereBit(0, 1)}},
      {2, 12, {OpBE, 0, 0}},
      {2, 13, {OpLeerzeile, 0, 0}},
  };
  for (const auto& b : befehle)
    EXPECT_EQ(anweisung(a.Speicher->Bausteine[b.Baustein], b.Index), b.Code)
        << "Baustein " << b.Baustein << " Anweisung " << b.Index;

  // The line above the first header was compiled (rewritten) but not stored.
  EXPECT_EQ(a.Modell.Zeile(0),
            "\t// Bandsteuerung mit Z\xe4hler\xfc"
            "berwachung");
  EXPECT_EQ(a.Modell.Zeile(16), "*****\tFC\t1\t*****\t\t// Taktband");
}

}  // namespace
