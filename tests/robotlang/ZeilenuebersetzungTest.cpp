/*
 * Feeds single program lines to the translator in both dialects and compares tokens, translated
 * record, expression texts and error message with expected values. The first two tests are tables
 * run through one shared checker; the later ones call the tokeniser, type check, name lookup and
 * position check directly. Those smaller steps explain the golden rows: words become tokens, names
 * are looked up or declared, types are matched, and operands end up as items and stored
 * expressions. Declarations and constants stay in a translator's stores, so table loops that
 * translate or look up names build a new one for each row.
 */
#include <gtest/gtest.h>

#include "TranslatorFixture.h"

namespace {

using Tokens = std::vector<std::string>;

// Items not compared.
const std::vector<Item> Egal = {{"*", -99, ""}};

// One golden line: what the line pass makes of it.
struct Golden {
  std::string Zeile;
  // Checked for refused lines too, when given: "  -7  " must still split into "-" and "7" before
  // it is turned down for its missing line number.
  Tokens Token;           // empty: not compared (no tokens when refused early)
  // An empty string is a real expectation here, since only "-" switches the check off. Accepted
  // text ends with a blank behind the last word, as in "10 MOV P1 ", and leaves out the comment.
  std::string Quelltext;  // "-": not compared
  // -1 stands for an accepted line without content, such as one of blanks only. The 0 in refused
  // rows is never compared.
  int Zeilennummer;
  std::uint32_t Opcode;
  // The second value of an item is its type, the third the index operands of an array. Generated
  // names carry the type in hexadecimal: "#C#13#0" is type 19, an expression, and "#C#B#106" is
  // type 11. The last part counts on within the type, and equal literals are not merged, so
  // M3D(1,2,1) uses #C#3#3, #C#3#4 and #C#3#5.
  std::vector<Item> Items;
  // Compared as a whole, so a changed wording or a lost line break in a message makes the row
  // fail.
  std::string Meldung;  // empty: accepted
  // Expression entries and their texts.
  std::vector<std::pair<std::string, std::string>> Ausdruecke = {};
  // Uses the same "-" marker as the source text and comes last, so that only rows about comments
  // have to give it.
  std::string Kommentar = "-";
};

// Takes each row through tokenising, translation and comparison. A refused line ends after its
// message; the record is compared only for accepted lines, so the numbers, opcodes and items in
// refused rows have no effect.
void Pruefe(Dialekt d, const std::vector<Golden>& faelle) {
  for (const Golden& g : faelle) {
    // Adds the source line to every failure message below, which is the only hint at the row that
    // failed.
    SCOPED_TRACE(g.Zeile);
    // A new translator per row keeps the counters in generated names predictable: the first
    // expression of a line is always #C#13#0. Sharing one would make every row depend on those
    // before it.
    Uebersetzer u(d);
    if (!g.Token.empty()) {
      EXPECT_EQ(u.translator->ZerlegeZeile(g.Zeile).Token, g.Token);
    }
    // The result is kept because Fehlertext() is read afterwards and has to belong to this call.
    const bool ok = u.Zeile(g.Zeile);
    if (g.Meldung.empty()) {
      EXPECT_TRUE(ok) << u.translator->Fehlertext();
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(u.translator->Fehlertext(), g.Meldung);
      // Nothing is expected of the record after a refusal.
      continue;
    }
    if (g.Quelltext != "-") {
      // The conversion to std::string makes this a comparison of characters up to the terminating
      // null.
      EXPECT_EQ(std::string(u.a.Quelltext), g.Quelltext);
    }
    if (g.Kommentar != "-") {
      EXPECT_EQ(std::string(u.a.Kommentar), g.Kommentar);
    }
    EXPECT_EQ(u.a.Zeilennummer, g.Zeilennummer);
    EXPECT_EQ(u.a.Opcode, g.Opcode) << std::hex << u.a.Opcode;
    // Egal is recognised by value: a row skips the check only by giving exactly that one marker
    // item. An empty list is no marker and demands that the line has no items.
    if (g.Items != Egal) {
      EXPECT_EQ(u.Items(), g.Items);
    }
    EXPECT_EQ(u.a.Laufzustand, 0);
    if (g.Items.empty()) {
      // Looks at the raw record as well: without items its first type slot has to hold -1.
      EXPECT_EQ(u.a.Itemart[0], -1);
    }
    // Only the listed expressions are checked. The MAX(1, 2, 3) row, for instance, names its
    // result #C#13#3 but not the three argument entries it refers to.
    for (const auto& [name, text] : g.Ausdruecke) {
      EXPECT_EQ(u.Ausdruck(name), text) << name;
    }
  }
}

constexpr std::uint32_t Z = Opcode::Zuweisung;

// Expressions are stored innermost first and the item names the last one. For M1 = (M2 + M2 * 2) *
// M2 the product becomes #C#13#0, the sum in brackets #C#13#1, the outer product #C#13#2, and
// #C#13#3 merely refers to that, so the item is #C#13#3. Function arguments are entries of their
// own: ABS(M2) stores M2 as #C#13#0 and the call as #C#13#1.
TEST(Zeilenuebersetzung, MelfaGolden) {
  // An unknown target is declared only when the following word allows it. That is why "10 M1 =
  // ..." works, while "10 M1 M2" is refused as an unknown command and "10 M2 M2", whose first name
  // is already known, fails later as a faulty statement. A change to the names known from the
  // start can therefore alter the message of a row.
  const std::vector<Golden> faelle = {
      // Empty and number-only lines.
      {"", {}, "", -1, 0, {}, ""},
      {"     ", {}, "", -1, 0, {}, ""},
      {"\t \t", {}, "", -1, 0, {}, ""},
      {"10 'nur Kommentar", {}, "", -1, 0, {}, "", {}, "nur Kommentar"},
      {"10", {"10"}, "10 ", 10, 0, {}, ""},
      {"  -7  ", {"-", "7"}, "-", 0, 0, {}, "Zeilennummer erforderlich !"},
      {"+7 REM", {"+", "7", "REM"}, "-", 0, 0, {}, "Zeilennummer erforderlich !"},
      {"'Kommentar", {}, "-", 0, 0, {}, "Zeilennummer erforderlich !"},
      {"MOV P1", {}, "-", 0, 0, {}, "Zeilennummer erforderlich !"},
      {"+ MOV P1", {}, "-", 0, 0, {}, "Zeilennummer erforderlich !"},
      {"1A0 MOV P1", {}, "-", 0, 0, {}, "Zeilennummer erforderlich !"},
      // Statements with their opcodes.
      {"10 MOV P1", {"10", "MOV", "P1"}, "10 MOV P1 ", 10, 0x10000000, {{"P1", 1, ""}}, ""},
      {"10 mov p1", {"10", "MOV", "P1"}, "10 MOV P1 ", 10, 0x10000000, {{"P1", 1, ""}}, ""},
      {"20 MVS P1", {}, "-", 20, 0x10010000, {{"P1", 1, ""}}, ""},
      {"10 PTP P1", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): PTP"},
      {"10 CNT 1", {}, "-", 10, 0x10090000, {}, ""},
      {"10 FINE 1", {}, "-", 10, 0x10120000, {}, ""},
      {"10 REM ist egal = (", {}, "-", 10, 0x20000000, {}, ""},
      {"10 SKIP", {}, "-", 10, 0x20210000, {}, ""},
      {"10 BREAK", {}, "-", 10, 0x20240000, {}, ""},
      {"10 IF M2 = 1 THEN 20", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 DEF POS PX", {}, "-", 10, 0x30010004, {}, ""},
      {"10 RESET", {}, "-", 10, 0x200A0000, {}, ""},
      {"10 XRUN 2", {}, "-", 10, 0x40010000, {}, ""},
      {"10 GET 2", {}, "-", 10, 0x50010000, {}, ""},
      {"10 JNT", {}, "-", 0, 0, {}, "Vorangestellte Befehl (Bezeichner) fehlt !"},
      {"10 POS 1", {}, "-", 0, 0, {}, "Vorangestellte Befehl (Bezeichner) fehlt !"},
      {"10 THEN", {}, "-", 0, 0, {}, "Vorangestellte Befehl (Bezeichner) fehlt !"},
      {"10 ERR", {}, "-", 0, 0, {}, "Vorangestellte Befehl (Bezeichner) fehlt !"},
      {"10 FN", {}, "-", 0, 0, {}, "Vorangestellte Befehl (Bezeichner) fehlt !"},
      {"10 REPEAT", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): REPEAT"},
      {"10 STRUC A", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): STRUC"},
      {"10 CLR", {}, "-", 0, 0, {}, "Parameter fehlt !"},
      {"10 CLR 1", {}, "-", 10, 0x20230000, {}, ""},
      {"10 X1 = 1", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): X1"},
      // Labels.
      {"10 *MARKE", {"10", "*", "MARKE"}, "10 *MARKE ", 10, 0, {}, ""},
      {"10 * marke 'Sprungziel", {"10", "*", "MARKE"}, "10 * MARKE ", 10, 0, {}, "", {}, "Sprungziel"},
      // Assignments.
      {"10 M1=M2+5",
       {"10", "M1", "=", "M2", "+", "5"},
       "10 M1=M2+5 ",
       10,
       Z,
       {{"M1", 11, ""}, {"#C#13#0 ", 19, ""}},
       "",
       {{"#C#13#0", "M2 11 + #C#3#3 "}}},
      {"10 M1 = M2 + M2 * 2",
       {},
       "10 M1 = M2 + M2 * 2 ",
       10,
       Z,
       {{"M1", 11, ""}, {"#C#13#1 ", 19, ""}},
       "",
       {{"#C#13#0", "M2 11 * #C#3#3 "}, {"#C#13#1", "M2 11 + #C#13#0 "}}},
      {"10 M5% = 1",
       {"10", "M5%", "=", "1"},
       "-",
       10,
       Z,
       {{"M5", 3, ""}, {"#C#13#0 ", 19, ""}},
       "",
       {{"#C#13#0", "#C#3#4 "}}},
      {"10 MR! = 1.5", {}, "-", 10, Z, {{"MR", 11, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "#C#B#107 "}}},
      {"10 MD# = 2.5#", {}, "-", 10, Z, {{"MD", 13, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "#C#D#1 "}}},
      {"10 PX = (1,2,3,4,5,6)", {}, "-", 10, Z, {{"PX", 1, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "#C#1#8 "}}},
      {"10 JX = (1,2,3,4,5,6,7,8)",
       {},
       "-",
       10,
       Z,
       {{"JX", 2, ""}, {"#C#13#0 ", 19, ""}},
       "",
       {{"#C#13#0", "#C#2#4 "}}},
      {"10 C2 = \"Hallo\"",
       {"10", "C2", "=", "\"Hallo\""},
       "10 C2 = \"Hallo\" ",
       10,
       Z,
       {{"C2", 15, ""}, {"#C#13#0 ", 19, ""}},
       "",
       {{"#C#13#0", "#C#F#6 "}}},
      {"10 c2 = \"Hallo\" + c1", {"10", "C2", "=", "\"Hallo\"", "+", "c1"}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 C2 = \"Hallo", {}, "-", 0, 0, {}, "Anführungszeichen fehlt !"},
      {"10 C2 = \"it's\"", {}, "-", 0, 0, {}, "Anführungszeichen fehlt !"},
      {"10 M1 = P_CURR.X", {}, "-", 10, Z, {{"M1", 11, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "P_CURR.X 11 "}}},
      {"10 M1 = M_OVRD.X", {}, "-", 10, Z, {{"M1", 11, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "M_OVRD 11 "}}},
      {"10 M_OVRD = 50", {}, "-", 10, Z, {{"M_OVRD", 11, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "#C#3#3 "}}},
      {"10 M1 = M_TIMER", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 M1 = MEJAR", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 MEJAR = 1", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): MEJAR"},
      {"10 M_TIMER = 1", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): M_TIMER"},
      {"10 M1 = ABS(M2)",
       {},
       "-",
       10,
       Z,
       {{"M1", 11, ""}, {"#C#13#1 ", 19, ""}},
       "",
       {{"#C#13#0", "M2 11 "}, {"#C#13#1", "ABS #C#13#0 "}}},
      {"10 M1 = ABS(M2) * 2 + 1",
       {},
       "-",
       10,
       Z,
       {{"M1", 11, ""}, {"#C#13#2 ", 19, ""}},
       "",
       {{"#C#13#1", "ABS #C#13#0 * #C#3#3 "}, {"#C#13#2", "#C#13#1 + #C#3#4 "}}},
      {"10 M1 = ABS(M2, M2)", {}, "-", 0, 0, {}, "Fehler in Funktionsaufruf !"},
      {"10 M1 = ABS M2", {}, "-", 0, 0, {}, "Fehler in Funktionsaufruf !"},
      {"10 M1 = ABS(M2", {}, "-", 0, 0, {}, "Fehler in Funktionsaufruf !"},
      {"10 M1 = ABS()", {}, "-", 0, 0, {}, "Fehler in Funktionsaufruf !"},
      {"10 M1 = MAX(1, 2, 3)",
       {},
       "-",
       10,
       Z,
       {{"M1", 11, ""}, {"#C#13#3 ", 19, ""}},
       "",
       {{"#C#13#3", "MAX #C#13#0 #C#13#1 #C#13#2 "}}},
      {"10 MI = M_INB(3)", {}, "-", 10, Z, {{"MI", 3, ""}, {"#C#13#1 ", 19, ""}}, "", {{"#C#13#1", "M_INB #C#13#0 "}}},
      {"10 M1 = (M2 + 1", {}, "-", 0, 0, {}, ") fehlt !"},
      {"10 M1 = M2 + 1)", {}, "-", 0, 0, {}, "( fehlt !"},
      {"10 M1 = 5 + * 3", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 M1 = 5 +", {}, "-", 0, 0, {}, "Operand fehlt !"},
      {"10 M1 = * 5", {}, "-", 0, 0, {}, "Operand fehlt !"},
      {"10 M1 = - 5", {}, "-", 10, Z, {{"M1", 11, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "- #C#3#3 "}}},
      {"10 M1 = ()",
       {},
       "-",
       10,
       Z,
       {{"M1", 11, ""}, {"#C#13#1 ", 19, ""}},
       "",
       {{"#C#13#0", ""}, {"#C#13#1", "#C#13#0 "}}},
      {"10 M1 = (M2 + M2 * 2) * M2",
       {},
       "-",
       10,
       Z,
       {{"M1", 11, ""}, {"#C#13#3 ", 19, ""}},
       "",
       {{"#C#13#0", "M2 11 * #C#3#3 "},
        {"#C#13#1", "M2 11 + #C#13#0 "},
        {"#C#13#2", "#C#13#1 * M2 11 "},
        {"#C#13#3", "#C#13#2 "}}},
      {"10 M1 = M2 MOD 2", {}, "-", 0, 0, {}, "Operator nur auf Integer, Bit, Byte oder Word anwendbar !"},
      {"10 MI = MI MOD 2",
       {},
       "-",
       10,
       Z,
       {{"MI", 3, ""}, {"#C#13#1 ", 19, ""}},
       "",
       {{"#C#13#0", "MI 3 MOD #C#3#3 "}, {"#C#13#1", "#C#13#0 "}}},
      {"10 MI = MI AND 3 OR 4",
       {},
       "-",
       10,
       Z,
       {{"MI", 3, ""}, {"#C#13#1 ", 19, ""}},
       "",
       {{"#C#13#0", "MI 3 AND #C#3#3 OR #C#3#4 "}, {"#C#13#1", "#C#13#0 "}}},
      {"10 MI = MI \\ 2", {}, "-", 10, Z, Egal, "", {{"#C#13#0", "MI 3 \\ #C#3#3 "}}},
      {"10 M1 = MA(2)", {}, "-", 10, Z, {{"M1", 11, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "MA 12 #C#3#3 "}}},
      {"10 M1 = MA(0)", {}, "-", 10, Z, Egal, "", {{"#C#13#0", "MA 12 #C#3#3 "}}},
      {"10 M1 = MA(MI)", {}, "-", 10, Z, Egal, "", {{"#C#13#0", "MA 12 MI "}}},
      {"10 M1 = MA(M2)", {}, "-", 0, 0, {}, "Array erfordert Index !"},
      {"10 M1 = MA", {}, "-", 0, 0, {}, "Array erfordert Index !"},
      {"10 M1 = M3D(1,2,1)", {}, "-", 10, Z, Egal, "", {{"#C#13#0", "M3D 4 #C#3#3 #C#3#4 #C#3#5 "}}},
      {"10 M1 = M3D(0,0,0)", {}, "-", 0, 0, {}, "Array erfordert Index !"},
      {"10 M1 = M3D(1,2)", {}, "-", 0, 0, {}, "Feldgrösse falsch !"},
      {"10 MA(3) = 1.5", {}, "-", 10, Z, {{"MA", 12, "#C#3#3"}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "#C#B#106 "}}},
      {"10 M3D(1,MI,2) = 1", {}, "-", 10, Z, {{"M3D", 4, "#C#3#3 MI #C#3#4"}, {"#C#13#0 ", 19, ""}}, ""},
      {"10 MA = 1", {}, "-", 0, 0, {}, "Array erfordert Index !"},
      {"10 MA(1,2) = 1", {}, "-", 0, 0, {}, "Feldgrösse falsch !"},
      {"10 M1 = C1", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 M1 = \"TEXT\"", {}, "-", 0, 0, {}, "Typen unterschiedlich !"},
      {"10 M1 = LEN(C1)", {}, "-", 10, Z, Egal, ""},
      {"10 C2 = LEN(C1)", {}, "-", 0, 0, {}, "Typen unterschiedlich !"},
      {"10 M1 =", {}, "-", 0, 0, {}, "Parameter fehlt !"},
      {"10 M1 M2", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): M1"},
      {"10 M2 M2", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 M2 = 1 2", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      // The DLY pulse of an output.
      {"10 M_OUT(3) = 1 DLY 0.5",
       {"10", "M_OUT", "(", "3", ")", "=", "1", "DLY", "0.5"},
       "-",
       10,
       Z,
       {{"M_OUT", 6, "#C#3#3"}, {"#C#13#0 ", 19, ""}, {"#C#B#106", 11, ""}},
       "",
       {{"#C#13#0", "#C#3#4 "}}},  // a bit literal where integers fit becomes an integer
      {"10 M1 = 1 DLY 0.5", {}, "-", 0, 0, {}, "Angehängter DLY-Befehl nur für\nM_OUT, M_OUTB und M_OUTW möglich !"},
      {"10 M_OUT(3) = 1 DLY", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 M_OUT(3) = 1 DLY C1", {}, "-", 0, 0, {}, "Typen unterschiedlich !"},
      {"10 DLY 0.5", {}, "-", 10, 0x200E0000, {{"#C#B#106", 11, ""}}, ""},
      {"10 DLY MI", {}, "-", 10, 0x200E0000, {{"MI", 3, ""}}, ""},
      {"10 DLY MA(2)", {}, "-", 10, 0x200E0000, {{"MA", 12, "#C#3#3"}}, ""},
      {"10 DLY", {}, "-", 0, 0, {}, "Parameter fehlt !"},
      {"10 DLY 1 2", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 DLY P1", {}, "-", 0, 0, {}, "Typen unterschiedlich !"},
      // Names longer than the memory holds.
      {"10 M23456789012345678901234 = 1",
       {},
       "-",
       0,
       0,
       {},
       "M23456789012345678901234, der Name darf maximal 23 Zeichen lang sein !"},
  };
  // Several rows differ in a single detail to fix a limit: MA(0) is accepted but M3D(0,0,0) is
  // not, an integer variable may be an index but M2 of type 11 may not, and a trailing DLY needs
  // one of the outputs as its target.
  Pruefe(Dialekt::Melfa, faelle);
}

// The dialects share opcodes but not words: PTP P1 gives 0x10000000 here, as MOV P1 does in the
// other table, and each dialect refuses the other's word.
TEST(Zeilenuebersetzung, KrlGolden) {
  // Literals and indexes are also treated differently. In MI = 1 the 1 is stored under type 5
  // (#C#5#2), and so is the 1 assigned to M_OUT(3), which the Melfa table expects under type 3.
  // MA(0) is refused here, while MA(1) is accepted.
  const std::vector<Golden> faelle = {
      {"10 PTP P1", {"10", "PTP", "P1"}, "10 PTP P1 ", 10, 0x10000000, {{"P1", 1, ""}}, ""},
      {"10 LIN P1", {}, "-", 10, 0x10010000, {{"P1", 1, ""}}, ""},
      {"10 MOV P1", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): MOV"},
      // Block lines need their program: alone they are refused.
      {"10 REPEAT", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 UNTIL M2 = 1", {}, "-", 0, 0, {}, "UNTIL fehlt die REPEAT Anweisung !"},
      {"10 HALT", {}, "-", 10, 0x200F0000, {}, ""},
      {"10 ENDSWITCH", {}, "-", 0, 0, {}, "END SELECT fehlt die SELECT Anweisung !"},
      {"10 STRUC A", {}, "-", 10, 0x300F0000, {}, ""},
      {"10 DECL INT A", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): DECL"},
      {"10 REM x", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): REM"},
      {"10 SKIP", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): SKIP"},
      {"10 DIM M(3)", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): DIM"},
      {"10 JNT", {}, "-", 0, 0, {}, "Vorangestellte Befehl (Bezeichner) fehlt !"},
      // Every further blank between two words is an empty word.
      {"10  M1 =   2",
       {"10", "M1", "=", "2"},
       "10  M1 =   2 ",
       10,
       Z,
       {{"M1", 11, ""}, {"#C#13#0 ", 19, ""}},
       "",
       {{"#C#13#0", "#C#3#3 "}}},
      {"10 MI = 1", {}, "-", 10, Z, {{"MI", 3, ""}, {"#C#13#0 ", 19, ""}}, "", {{"#C#13#0", "#C#5#2 "}}},
      {"10 M1 = M_OVRD.X", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 M1 = P_CURR.X", {}, "-", 10, Z, Egal, "", {{"#C#13#0", "P_CURR.X 11 "}}},
      {"10 MI = M_INB(3)", {}, "-", 0, 0, {}, "Anweisung fehlerhaft !"},
      {"10 M_INB = 3", {}, "-", 0, 0, {}, "Kein gültiger Befehl (Bezeichner): M_INB"},
      {"10 M1 = MA(0)", {}, "-", 0, 0, {}, "Array erfordert Index !"},
      {"10 M1 = MA(1)", {}, "-", 10, Z, Egal, "", {{"#C#13#0", "MA 12 #C#3#3 "}}},
      {"10 M_OUT(3) = 1 DLY 0.5",
       {},
       "-",
       10,
       Z,
       {{"M_OUT", 6, "#C#3#3"}, {"#C#13#0 ", 19, ""}, {"#C#B#106", 11, ""}},
       "",
       {{"#C#13#0", "#C#5#2 "}}},
      {"10 M1 = ABS(M2)", {}, "-", 10, Z, Egal, "", {{"#C#13#1", "ABS #C#13#0 "}}},
  };
  Pruefe(Dialekt::Krl, faelle);
}

// Blanks do not separate the two halves of a comparison, so "< =" and "<=" give the same token.
// Word operators count only as whole words: "M1 MOD 2" has three tokens after the line number,
// "M1MOD2" has one, and brackets end a word as blanks do, as in "(A)AND(B)".
TEST(Zeilenuebersetzung, Tokeniser) {
  struct Fall {
    const char* Zeile;
    // Quoted text is split at blanks and operators like the rest, with the quote marks left on the
    // outer pieces. Names before the quote become upper case, the quoted letters keep theirs:
    // c1="a+b" gives C1, =, "a, + and b".
    Tokens Melfa;
  };
  const Fall faelle[] = {
      {"10 A<=B", {"10", "A", "<=", "B"}},
      {"10 A <= B", {"10", "A", "<=", "B"}},
      {"10 A < = B", {"10", "A", "<=", "B"}},
      {"10 A => B", {"10", "A", "=>", "B"}},
      {"10 A = > B", {"10", "A", "=>", "B"}},
      {"10 A <> B", {"10", "A", "<>", "B"}},
      {"10 A<>B", {"10", "A", "<>", ">", "B"}},
      {"10 A>=B", {"10", "A", ">=", "B"}},
      {"10 A><B", {"10", "A", "><", "<", "B"}},
      {"10 A<<B", {"10", "A", "<<", "<", "B"}},
      {"10 <<", {"10", "<<"}},
      {"10 MODE", {"10", "MODE"}},
      {"10 M1MOD2", {"10", "M1MOD2"}},
      {"10 M1 MOD 2", {"10", "M1", "MOD", "2"}},
      {"10 (A)AND(B)", {"10", "(", "A", ")", "AND", "(", "B", ")"}},
      {"10 ANDY=NOTE", {"10", "ANDY", "=", "NOTE"}},
      {"10 M1=-(2*3)/4\\5^6", {"10", "M1", "=", "-", "(", "2", "*", "3", ")", "/", "4", "\\", "5", "^", "6"}},
      {"10 P1=(1,2,3)", {"10", "P1", "=", "(", "1", ",", "2", ",", "3", ")"}},
      {"10\tM1\t=\t2", {"10", "M1", "=", "2"}},
      {"10 C1=\"a b\"", {"10", "C1", "=", "\"a", "b\""}},
      {"10 c1=\"a+b\"", {"10", "C1", "=", "\"a", "+", "b\""}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Zeile);
    Uebersetzer u(Dialekt::Melfa);
    EXPECT_EQ(u.translator->ZerlegeZeile(f.Zeile).Token, f.Melfa);
  }
}

// Each limit is tested with input that stays within or avoids the others, so that a failure points
// to one of them.
TEST(Zeilenuebersetzung, CutsLongLinesTokenListsAndComments) {
  Uebersetzer u(Dialekt::Melfa);
  // 40 tokens: only 32 are kept and the rest of the line is ignored.
  std::string zeile = "10 M1 = 1";
  // The start has 4 tokens and every round adds 2, which makes 4 + 18 * 2 = 40. The cut after 32
  // falls behind the 14th round, so the last token kept is a "1" and not a "+".
  for (int i = 0; i < 18; ++i) zeile += " + 1";
  const Zeilenzerlegung z = u.translator->ZerlegeZeile(zeile);
  EXPECT_EQ(z.Token.size(), 32u);
  EXPECT_EQ(z.Token.back(), "1");
  // A comment of more than 127 characters is cut and leaves the rest alone.
  const std::string kommentar(200, 'k');
  // The line is also longer than 127 characters as a whole, yet its source text must survive
  // uncut, because the comment is split off first.
  ASSERT_TRUE(u.Zeile("10 MOV P1 '" + kommentar));
  EXPECT_EQ(std::string(u.a.Kommentar), kommentar.substr(0, 127));
  EXPECT_EQ(std::string(u.a.Quelltext), "10 MOV P1 ");
  EXPECT_EQ(u.a.Opcode, 0x10000000u);
  // Source text is cut to 127 characters.
  std::string lang = "10 REM";
  while (lang.size() < 250) lang += " WORT";
  // The line has grown to 6 + 49 * 5 = 251 characters, still below the 255 at which the whole line
  // is cut, so only the limit of the source text can take effect.
  ASSERT_TRUE(u.Zeile(lang));
  EXPECT_EQ(std::strlen(u.a.Quelltext), 127u);
  // A line of more than 255 characters is cut before translation.
  const Zeilenzerlegung lz = u.translator->ZerlegeZeile("10 REM " + std::string(300, 'X'));
  EXPECT_EQ(lz.Quelltext.size(), 256u);  // 255 characters and the blank behind the last word
}

// The first argument is a mask of permitted types, the second the type on offer. Melfa also lets
// type 3 pass where 7 is permitted, and 4 where 8 is, but not 4 for 7. KRL refuses both of these
// pairs.
TEST(Zeilenuebersetzung, PasstTypPerDialect) {
  CRoboterMitsubishi melfa;
  CRoboterKuka krl;
  EXPECT_TRUE(melfa.PasstTyp(TypBit(7), 3));
  EXPECT_FALSE(krl.PasstTyp(TypBit(7), 3));
  EXPECT_TRUE(melfa.PasstTyp(TypBit(8), 4));
  EXPECT_FALSE(krl.PasstTyp(TypBit(8), 4));
  EXPECT_FALSE(melfa.PasstTyp(TypBit(7), 4));
  // The casts give both pointers one common type, without which the braced list could not be
  // deduced.
  for (const CRoboterTranslator* t :
       {static_cast<CRoboterTranslator*>(&melfa), static_cast<CRoboterTranslator*>(&krl)}) {
    EXPECT_TRUE(t->PasstTyp(TypBit(11), 11));
    EXPECT_FALSE(t->PasstTyp(TypBit(11), 12));
    EXPECT_TRUE(t->PasstTyp(-1, 0));
    EXPECT_TRUE(t->PasstTyp(-1, 18));
    // A mask of -1 has every bit set, so these two refusals come from a range check on the type: 0
    // to 18 can pass, 19 (expressions) and -1 (unknown) cannot. A mask of 0 permits nothing.
    EXPECT_FALSE(t->PasstTyp(-1, 19));
    EXPECT_FALSE(t->PasstTyp(-1, -1));
    EXPECT_FALSE(t->PasstTyp(0, 3));
  }
}

// Covers names that are known without any declaration in the line, including components such as
// P_CURR.Z, which has type 11 although P_CURR has type 1.
TEST(Zeilenuebersetzung, SystemVariableLookup) {
  struct Fall {
    Dialekt Sprache;
    std::string Wort;
    bool Gefunden;
    int Typ;
    int Dimensionen;
    // Types accepted in an assignment to the name. It is 0 for every miss and also for some names
    // that are found, so 0 does not mean unknown.
    std::int32_t Maske;
    // The word after the call, which may be rewritten: M_OUTW.Q is shortened to M_OUTW and its
    // ending survives only in the type, 10.
    std::string Danach;
  };
  const std::int32_t MaskeP = TypBit(1) | TypBit(17);
  const Fall faelle[] = {
      {Dialekt::Melfa, "P_CURR", true, 1, 0, MaskeP, "P_CURR"},
      {Dialekt::Melfa, "J_ORIGIN", true, 2, 0, TypBit(2) | TypBit(18), "J_ORIGIN"},
      {Dialekt::Krl, "J_ORIGIN", true, 2, 0, 0, "J_ORIGIN"},
      {Dialekt::Krl, "P_ZERO", true, 1, 0, 0, "P_ZERO"},
      {Dialekt::Melfa, "P_ZERO", true, 1, 0, MaskeP, "P_ZERO"},
      {Dialekt::Melfa, "M_OUTB", true, 8, 1, TypBereich(7, 8) | TypBereich(3, 4), "M_OUTB"},
      {Dialekt::Melfa, "M_OUTW.Q", true, 10, 1, TypBereich(9, 10) | TypBereich(3, 4), "M_OUTW"},
      {Dialekt::Melfa, "M_SVO", true, 6, 1, 0, "M_SVO"},
      {Dialekt::Melfa, "C_PRG", true, 16, 1, 0, "C_PRG"},
      {Dialekt::Melfa, "M_BRKCQ", true, 6, 1, 96, "M_BRKCQ"},
      {Dialekt::Melfa, "C_TIME", true, 15, 0, 0, "C_TIME"},
      {Dialekt::Melfa, "P_CURR.Z", true, 11, 0, TypBereich(3, 14), "P_CURR.Z"},
      {Dialekt::Melfa, "J_ORIGIN.J9", false, -1, -1, 0, "J_ORIGIN.J9"},
      {Dialekt::Melfa, "M_TIMER", false, -1, 0, 0, "M_TIMER"},
      {Dialekt::Melfa, "M_INB_X", false, -1, 0, 0, "M_INB_X"},
      {Dialekt::Krl, "M_INB", false, -1, 0, 0, "M_INB"},
      {Dialekt::Melfa, "MEJAR", false, -1, 0, 0, "MEJAR"},
      {Dialekt::Melfa, "CLEN2323", false, -1, 0, 0, "CLEN2323"},
      {Dialekt::Melfa, "M2", true, 11, 0, TypBereich(3, 14), "M2"},
      {Dialekt::Melfa, "MA", true, 12, 1, TypBereich(3, 14), "MA"},
      {Dialekt::Melfa, "M3D", true, 4, 3, TypBereich(3, 8), "M3D"},
      {Dialekt::Melfa, "JT", true, 0, 0, TypBit(0) | TypBit(2) | TypBit(18), "JT"},
      {Dialekt::Melfa, "UNBEKANNT", false, -1, -1, 0, "UNBEKANNT"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Wort);
    Uebersetzer u(f.Sprache);
    Tokens t{f.Wort};
    // Start values that no row expects, so an output the call forgets to set shows up as a
    // failure.
    int index = 0, typ = 99, dim = 99;
    std::int32_t maske = 12345;
    // The final argument is false here; ImplicitDeclarations passes true to have unknown names
    // declared.
    EXPECT_EQ(u.translator->UebersetzeSystemvariable(t, 1, index, typ, dim, maske, false), f.Gefunden);
    EXPECT_EQ(typ, f.Typ);
    // For a miss the dimension is compared only where the row expects -1. The 0 in the other
    // misses is not checked.
    if (f.Gefunden || f.Dimensionen == -1) {
      EXPECT_EQ(dim, f.Dimensionen);
    }
    EXPECT_EQ(maske, f.Maske);
    EXPECT_EQ(t[0], f.Danach);
    EXPECT_EQ(index, 0);
  }
}

// The first letter picks the type (M gives 11, P 1, J 2, C 15), and a suffix on an M name
// overrides it: % gives 3, ! gives 11 and # gives 13. The name must stand last or be followed by a
// word such as "=", "," or ")"; "M7 +" declares nothing. For known names the suffix changes
// nothing, so M2# stays type 11.
TEST(Zeilenuebersetzung, ImplicitDeclarations) {
  struct Fall {
    Dialekt Sprache;
    Tokens Token;
    bool Deklariert;
    std::string Name;
    int Typ;
    // Depends on dialect and suffix: in KRL plain M7 also takes types 3 to 6, but M7! only 11 to
    // 14, while Melfa permits 3 to 14 for both.
    std::int32_t Maske;
  };
  const Fall faelle[] = {
      {Dialekt::Melfa, {"M7"}, true, "M7", 11, TypBereich(3, 14)},
      {Dialekt::Krl, {"M7"}, true, "M7", 11, TypBereich(3, 6) | TypBereich(11, 14)},
      {Dialekt::Melfa, {"M7!", "="}, true, "M7", 11, TypBereich(3, 14)},
      {Dialekt::Krl, {"M7!", "="}, true, "M7", 11, TypBereich(11, 14)},
      {Dialekt::Melfa, {"M7#", ","}, true, "M7", 13, TypBereich(11, 14)},
      {Dialekt::Melfa, {"M7%", ")"}, true, "M7", 3, TypBereich(3, 6)},
      {Dialekt::Melfa, {"P7"}, true, "P7", 1, TypBit(1) | TypBit(17)},
      {Dialekt::Melfa, {"J7"}, true, "J7", 2, TypBit(2) | TypBit(18)},
      {Dialekt::Melfa, {"C7"}, true, "C7", 15, TypBereich(15, 16)},
      {Dialekt::Melfa, {"X7"}, false, "X7", -1, 0},
      {Dialekt::Melfa, {"M7", "+"}, false, "M7", -1, 0},
      // A suffixed name already known is taken as it is.
      {Dialekt::Melfa, {"MI%"}, true, "MI", 3, TypBereich(3, 8)},
      {Dialekt::Melfa, {"M2#"}, true, "M2", 11, TypBereich(3, 14)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Token[0]);
    Uebersetzer u(f.Sprache);
    Tokens t = f.Token;
    int index = 0, typ = 0, dim = 0;
    std::int32_t maske = 0;
    // The real token count is passed so that the call can look at the word behind the name.
    EXPECT_EQ(u.translator->UebersetzeSystemvariable(t, static_cast<int>(t.size()), index, typ, dim, maske, true),
              f.Deklariert);
    EXPECT_EQ(typ, f.Typ);
    EXPECT_EQ(maske, f.Maske);
    int t2 = -1, d2 = 0;
    std::int32_t m2 = 0;
    // Asks the engine itself, under the name without suffix. A refused row must leave no variable
    // behind.
    EXPECT_EQ(u.engine.SucheVariable(f.Name, t2, d2, m2), f.Deklariert);
    if (f.Deklariert) {
      EXPECT_EQ(t2, f.Typ);
    }
  }
  Uebersetzer u(Dialekt::Melfa);
  ASSERT_TRUE(u.Zeile("10 C9 = C1"));
  // A name declared in passing must be readable at once: text shows eight question marks, a
  // position component 0.
  EXPECT_STREQ(static_cast<const char*>(u.engine.ErmittleVariablenwert("C9", "", 15)), "????????");
  ASSERT_TRUE(u.Zeile("10 P9 = P1"));
  EXPECT_FLOAT_EQ(*static_cast<const float*>(u.engine.ErmittleVariablenwert("P9.X", "", 11)), 0.0f);
}

// Types 0, 1 and 2 are positions. Other known names are refused but still report their type, 11
// for M2; an unknown one reports -1.
TEST(Zeilenuebersetzung, PositionOperands) {
  Uebersetzer u(Dialekt::Melfa);
  struct Fall {
    const char* Name;
    bool Ok;
    int Typ;
  };
  for (const Fall& f :
       {Fall{"JT", true, 0}, Fall{"P1", true, 1}, Fall{"J1", true, 2}, Fall{"P_CURR", true, 1},
        Fall{"J_ORIGIN", true, 2}, Fall{"M2", false, 11}, Fall{"MA", false, 12}, Fall{"NIX", false, -1}}) {
    // -2 differs from every expected value, including the -1 for unknown names, so an output left
    // untouched is noticed.
    int typ = -2;
    EXPECT_EQ(u.translator->UebersetzePosition(f.Name, typ), f.Ok) << f.Name;
    EXPECT_EQ(typ, f.Typ) << f.Name;
  }
}

// Fills one store at a time and expects the next line that needs an entry there to fail with a
// message. The number in the message is not the type: type 3 is reported as 2, type 19 as 17.
TEST(Zeilenuebersetzung, AFullStoreRefusesTheLine) {
  Uebersetzer u(Dialekt::Melfa);
  while (u.engine.Eintragsanzahl(3) < Speicherkapazitaet(3)) u.engine.DeklariereVariable("", 3);
  const int ausdruecke = u.engine.Eintragsanzahl(19);
  // The literal 5 needs an entry of type 3, which no longer fits. The expression count must stay
  // as it was, so the refused line leaves no half-built entry.
  EXPECT_FALSE(u.Zeile("10 M1 = 5"));
  EXPECT_EQ(u.translator->Fehlertext(), "Variablenspeicher 2 erschöpft !");
  EXPECT_EQ(u.engine.Eintragsanzahl(19), ausdruecke);
  // Starts again with free stores; otherwise the full type 3 store would still be in play.
  u.Neu();
  while (u.engine.Eintragsanzahl(19) < Speicherkapazitaet(19)) u.engine.DeklariereVariable("", 19);
  // This line has no literal, so it is the entry for its expression that finds no room.
  EXPECT_FALSE(u.Zeile("10 M1 = M2"));
  EXPECT_EQ(u.translator->Fehlertext(), "Variablenspeicher 17 erschöpft !");
}

}  // namespace
