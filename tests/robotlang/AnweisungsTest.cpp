// Statement handlers: each case is a small program; the record of one line
// is shown with its constants resolved (=n integer, [..] table, b bit, r real,
// s string, ? condition, e expression), or the message of the refused line.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "TranslatorFixture.h"

namespace {

// Zeile counts from zero into Programm and is not the number written in the source text: in {"10
// GOSUB *L", "20 *L"} the label stands at Zeile 1. It may equal the size of Programm when the
// refusal comes only after the last line, as with an IF block that is never closed. When Meldung
// is set, Opcode and Items are not compared, so the tables leave them 0 and empty in nearly all
// refused cases.
struct Fall {
  std::vector<std::string> Programm;
  int Zeile;  // the line shown, or the line refused
  std::uint32_t Opcode;
  std::string Items;    // resolved, blank-separated
  std::string Meldung;  // empty: accepted
};

// Constants reach the record under names such as #C#3#3, whose middle part is the type code in hex
// (B is 11, F is 15, 13 is 19) and whose last part is a running number. Printing the value in
// place of the name keeps the expected texts readable and independent of that number. The engine
// of the same Uebersetzer that translated the program must be passed, since the values live there.
std::string Aufgeloest(Uebersetzer& u, const Anweisung& a) {
  std::ostringstream s;
  for (int k = 0; k < a.Itemanzahl; ++k) {
    const std::string t = a.Itemtext[k];
    if (k) s << ' ';
    // Becomes false only for an item printed under its own name; the type code is then appended,
    // so MI of type 3 reads MI:3.
    bool aufgeloest = true;
    // Yields null if the engine has no such value of that type. The branches test this before they
    // dereference; an unresolved constant then falls through and shows up by its raw name, which
    // makes the comparison fail with a readable text.
    auto wert = [&](int typ) { return u.engine.ErmittleVariablenwert(t, "", typ); };
    if (t.rfind("#C#3#", 0) == 0 && wert(3)) {
      s << '=' << *static_cast<const std::int32_t*>(wert(3));
    } else if (t.rfind("#C#4#", 0) == 0) {
      s << '[';
      for (int i = 0; i < 64; ++i) {
        const auto* e = static_cast<const std::int32_t*>(u.engine.ErmittleVariablenwert(t, std::to_string(i), 4));
        if (e == nullptr || *e < 0) break;
        s << (i ? "," : "") << *e;
      }
      s << ']';
    } else if (t.rfind("#C#5#", 0) == 0 && wert(5)) {
      s << 'b' << *static_cast<const std::int32_t*>(wert(5));
    } else if (t.rfind("#C#B#", 0) == 0 && wert(11)) {
      s << 'r' << *static_cast<const float*>(wert(11));
    } else if (t.rfind("#C#F#", 0) == 0 && wert(15)) {
      // Type 5 is shared by bits and conditions. A condition holds several blank-separated parts,
      // whereas a bit item such as the 0 in TYPE 1, 0 is a single word, so the blank tells them
      // apart; the single word ends in the last branch as 0:5.
      s << 's' << static_cast<const char*>(wert(15));
    } else if (a.Itemart[k] == 5 && t.find(' ') != std::string::npos) {
      s << '?';
      // Leaves out index and type code, so a condition is a bare question mark; its inner text is
      // checked in the expression tests.
      continue;
    } else if (a.Itemart[k] == 19 || t.rfind("#C#13#", 0) == 0) {
      s << 'e';
    } else {
      s << t;
      aufgeloest = false;
    }
    // The index is printed as stored and is not resolved: MA(2) shows as MA(#C#3#3):12. Such
    // expectations therefore do depend on the constant's running number, unlike the rest of the
    // text.
    if (a.Indextext[k][0]) s << '(' << a.Indextext[k] << ')';
    // Integers, tables and bits already show their type by =, [ or b. Reals, strings and
    // expressions carry the code as well, because the item type can differ from what the mark
    // suggests: in a FOR record the start is e:19, while the limit and the step are e:3.
    if (!aufgeloest || t.rfind("#C#B#", 0) == 0 || t.rfind("#C#F#", 0) == 0 || t.rfind("#C#13#", 0) == 0)
      s << ':' << a.Itemart[k];
  }
  return s.str();
}

// Runs every case on a translator of its own, so variables, labels and constant numbers of one
// case cannot influence the next.
void Pruefe(Dialekt d, const std::vector<Fall>& faelle) {
  for (const Fall& f : faelle) {
    std::string titel;
    for (const auto& z : f.Programm) titel += z + " | ";
    SCOPED_TRACE(titel);
    Uebersetzer u(d);
    std::vector<Anweisung> a;
    // The result is -1 for an accepted program, otherwise the zero-based index of the refused
    // line, with the reason left in Fehlertext.
    const int r = u.translator->UebersetzeProgramm(f.Programm, a);
    if (!f.Meldung.empty()) {
      EXPECT_EQ(r, f.Zeile);
      EXPECT_EQ(u.translator->Fehlertext(), f.Meldung);
      continue;
    }
    // A fatal assertion leaves the whole function, so one unexpected refusal also skips the cases
    // that follow it in the table. It has to be fatal, because the record read next need not exist
    // after a refusal.
    ASSERT_EQ(r, -1) << u.translator->Fehlertext();
    const Anweisung& x = a[static_cast<std::size_t>(f.Zeile)];
    EXPECT_EQ(x.Opcode, f.Opcode) << std::hex << x.Opcode;
    EXPECT_EQ(Aufgeloest(u, x), f.Items);
  }
}

std::vector<std::string> Verschachtelt(const std::string& auf, const std::string& zu, int tiefe) {
  std::vector<std::string> p;
  int n = 10;
  for (int i = 0; i < tiefe; ++i) p.push_back(std::to_string(n++) + " " + auf);
  for (int i = 0; i < tiefe; ++i) p.push_back(std::to_string(n++) + " " + zu);
  return p;
}

// The plain declarations expect an empty item text: their effect lies in the engine, which the
// next test looks at. DEF PLT is the exception and carries its operands in the record, with either
// three or four corner points before the two counts and the final digit.
TEST(Anweisungen, Declarations) {
  // The refusals mark the borders of the rules: a name of 9 characters where 8 are allowed, a
  // palette number 9 where 1 to 8 are allowed, a count of 0, a second declaration in the same
  // program, and M_IN, which exists before the program starts. Commas between names may be left
  // out, as A B shows, but one directly after the type word is an error.
  Pruefe(Dialekt::Melfa,
         {
             {{"10 DEF INTE A, B, C"}, 0, 0x30010000, "", ""},
             {{"10 DEF FLOAT A B"}, 0, 0x30010001, "", ""},
             {{"10 DEF INTE, A"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 DEF INTE ABCDEFGHI"}, 0, 0, "", "ABCDEFGHI, der Name darf maximal 8 Zeichen lang sein !"},
             {{"10 DEF INTE A", "20 DEF INTE A"}, 1, 0, "", "A, die Variable wurde bereits definiert !"},
             {{"10 DIM M_IN(3)"}, 0, 0, "", "M_IN, die Variable wurde bereits definiert !"},
             {{"10 DEF"}, 0, 0, "", "Parameter fehlt !"},
             {{"10 DEF IO X"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 DIM X1(5)"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 DIM P7(5), J7(5)"}, 0, 0x30000000, "", ""},
             {{"10 DEF PLT 1, P1, P1, P1, 3, 4, 1"}, 0, 0x30010007, "=1 P1:1 P1:1 P1:1 =3 =4 =1", ""},
             {{"10 DEF PLT 2, P1, P1, P1, P1, 3, 4, 2"}, 0, 0x30010007, "=2 P1:1 P1:1 P1:1 P1:1 =3 =4 =2", ""},
             {{"10 DEF PLT 9, P1, P1, P1, 3, 4, 1"},
              0,
              0,
              "",
              "Palettennummer muss vom\nTyp Ganzzahlkonstante (1...8) sein !"},
             {{"10 DEF PLT 1, P1, P1, P1, 0, 4, 1"}, 0, 0, "", "Ganzzahl erwartet !"},
             {{"10 DEF PLT 1, P1, M2, P1, 3, 4, 1"}, 0, 0, "", "Positionsvariable erwartet !"},
             {{"10 DEF PLT 1, P1, P1, P1"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 DEF ACT 9, M2 = 1 GOTO 10"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 DEF ACT 1, M2 GOTO 10"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 DEF FNA(M1, M2) = M1 + M2"}, 0, 0x30010008, "", ""},
             {{"10 DEF FNA(M1) = M1 +"}, 0, 0, "", "Operand fehlt !"},
             {{"10 DEF FNA M1) = M1"}, 0, 0, "", ") fehlt !"},
             {{"10 DEF FNA(M1) M1"}, 0, 0, "", "Gleichzeichen erwartet !"},
             {{"10 DEF FNS(M1) = \"AB\""}, 0, 0, "", "Typen unterschiedlich !"},
         });
}

TEST(Anweisungen, DeclarationsReachTheEngine) {
  Uebersetzer u(Dialekt::Melfa);
  std::vector<Anweisung> a;
  // Programs are told apart by one bit each, so bit value 4, the third bit, stands for program 3.
  // It must be set before translating, because the variables are declared for the program selected
  // at that moment.
  u.engine.SetzeProgrammbit(4);  // program 3
  ASSERT_EQ(u.translator->UebersetzeProgramm({"10 DEF CHAR S", "20 DIM M1(10), M9%(2,3)", "30 DEF INTE M&BX",
                                              "40 DEF ACT 1, M_IN(1) = 1 GOSUB 10", "50 DIM CA(2)"},
                                             a),
            -1)
      << u.translator->Fehlertext();
  // A string that has been declared but not yet assigned reads as eight question marks; the
  // elements of a string array start the same way.
  EXPECT_STREQ(static_cast<const char*>(u.engine.ErmittleVariablenwert("S", "", 15)), "????????");
  int typ = -1, dim = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(u.engine.SucheVariable("M1", typ, dim, m));
  // Without a suffix the M array holds reals (12); the % on M9 makes it an integer array (4) and
  // is not part of the stored name, which is why the lookup below uses plain M9.
  EXPECT_EQ(typ, 12);
  // The size in DIM is the highest valid index, not a count from zero: DIM M1(10) accepts 10, and
  // 11 gives null.
  EXPECT_NE(u.engine.ErmittleVariablenwert("M1", "10", 12), nullptr);
  EXPECT_EQ(u.engine.ErmittleVariablenwert("M1", "11", 12), nullptr);
  ASSERT_TRUE(u.engine.SucheVariable("M9", typ, dim, m));
  EXPECT_EQ(typ, 4);
  EXPECT_EQ(dim, 2);
  EXPECT_STREQ(static_cast<const char*>(u.engine.ErmittleVariablenwert("CA", "1", 16)), "????????");
  // Selects a different program, so that the following lookups show which names cross the program
  // border.
  u.engine.SetzeProgrammbit(128);
  EXPECT_TRUE(u.engine.SucheVariable("M&BX", typ, dim, m)) << "visible to every program";
  EXPECT_FALSE(u.engine.SucheVariable("S", typ, dim, m));
  // ACT numbers run from 1 to 8 for each program, so ACT 1 of program 3 lies at (3 - 1) * 8 + (1 -
  // 1) = 16.
  const Interruptplatz& p = u.engine.Interrupte[16];
  // DEF ACT fills the slot without switching the interrupt on; the two flags are kept apart for
  // that reason.
  EXPECT_EQ(p.Aktiv, 0);
  EXPECT_EQ(p.Definiert, 1);
  EXPECT_EQ(p.Befehl.Opcode, 1u);
  // The interrupt's own record holds the condition and the jump target.
  ASSERT_EQ(p.Befehl.Itemanzahl, 2);
  // The target constant was declared by program 3, so its bit is selected again before the value
  // is read. GOSUB 10 resolves to 0, the index of the line numbered 10.
  u.engine.SetzeProgrammbit(4);
  EXPECT_EQ(*static_cast<const std::int32_t*>(u.engine.ErmittleVariablenwert(p.Befehl.Itemtext[1], "", 3)), 0);

  u.Neu();
  ASSERT_EQ(u.translator->UebersetzeProgramm({"10 DEF FNA(M1, M2) = M1 + M2"}, a), -1);
  // A user function is stored as text under type 20: name of the body expression, number of
  // parameters, result type, the parameter names, and the body name again. FNA(M1, M2) = M1 + M2
  // gives a body name followed by 2, 11, M1, M2 and the same body name.
  const char* def = static_cast<const char*>(u.engine.ErmittleVariablenwert("FNA", "", 20));
  ASSERT_NE(def, nullptr);
  std::istringstream w(def);
  std::string rumpf, anzahl, art, p1, p2, rumpf2;
  w >> rumpf >> anzahl >> art >> p1 >> p2 >> rumpf2;
  EXPECT_EQ(rumpf.rfind("#C#13#", 0), 0u);
  EXPECT_EQ(anzahl, "2");
  EXPECT_EQ(art, "11");
  EXPECT_EQ(p1 + p2, "M1M2");
  // Reading the body name in sixth place also shows that exactly two parameter names stand before
  // it.
  EXPECT_EQ(rumpf2, rumpf);
}

// Jump targets and block borders are stored as line indexes, never as source line numbers. A block
// record names its own line first and its partners after it: IF, ELSE and ENDIF on three lines
// give =0 =1 =2, and without ELSE only =0 =1. A SELECT stores its own line, the line of END SELECT
// and the table of its CASE and DEFAULT lines. FOR has a step item even when STEP is missing from
// the text.
TEST(Anweisungen, ControlFlow) {
  // In a one-line IF the lowest byte of the opcode tells the THEN action and the next byte the
  // ELSE action: 0x20010203 is BREAK (3) with ELSE GOSUB (2). ON MI GOSUB 100, 200, *L gives
  // [1,2,1], because the label *L stands on the line numbered 100 and both names lead to index 1.
  // An IF block that is still open is refused at index 1 of a one-line program, one past its end.
  Pruefe(Dialekt::Melfa,
         {
             {{"10 IF M2=1 THEN GOTO 100", "100 END"}, 0, 0x20010001, "? =0 =1", ""},
             {{"10 IF M2=1 THEN BREAK ELSE GOSUB 200", "200 END"}, 0, 0x20010203, "? =0 =1", ""},
             {{"10 IF M2=1 THEN HLT ELSE GOTO *M", "20 *M"}, 0, 0, "", "Kein gültiger Befehl (Bezeichner): GOTO *"},
             {{"10 IF M2=1 THEN GOTO M", "20 *M"}, 0, 0x20010001, "? =0 =1", ""},
             {{"10 IF M2=1 THEN 100", "100 END"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 IF M2=1 THEN GOTO 100 GOTO 100", "100 END"}, 0, 0, "", "ELSE erwartet !"},
             {{"10 IF M2=1 THEN", "20 ELSE", "30 ENDIF"}, 0, 0x20010000, "? =0 =1 =2", ""},
             {{"10 IF M2=1 THEN", "30 ENDIF"}, 0, 0x20010000, "? =0 =1", ""},
             {{"10 ELSE"}, 0, 0, "", "ELSE fehlt die IF THEN Anweisung !"},
             {{"10 IF M2=1 THEN", "20 ENDIF X"}, 1, 0, "", "Anweisung fehlerhaft !"},
             {{"10 IF M2=1 THEN"}, 1, 0, "", "Fehler in IF THEN Anweisung !"},
             {{"10 FOR MI = 1 TO 3", "20 NEXT MI"}, 0, 0x20120000, "MI:3 e:19 e:3 e:3 =0 =1", ""},
             {{"10 FOR MI = 1 TO 9 STEP 2", "20 NEXT"}, 0, 0x20120000, "MI:3 e:19 e:3 e:3 =0 =1", ""},
             {{"10 FOR MI = 1 TO MI + 2", "20 NEXT"}, 0, 0x20120000, "MI:3 e:19 e:3 e:3 =0 =1", ""},
             {{"10 FOR MI = 1 TO 3 STEP 1 2", "20 NEXT"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 FOR MI = 1", "20 NEXT"}, 0, 0, "", "TO erwartet !"},
             {{"10 FOR = 1 TO 3", "20 NEXT"}, 0, 0, "", "Ausdruck fehlerhaft !"},
             {{"10 FOR MI = 1 TO 3", "20 NEXT M1 M2"}, 1, 0, "", "Anweisung fehlerhaft !"},
             {{"10 WHILE M2 < 3", "20 WEND"}, 0, 0x20140000, "? =0 =1", ""},
             {{"10 WEND"}, 0, 0, "", "WEND fehlt die WHILE Anweisung !"},
             {{"10 SELECT MI", "20 CASE 1 TO 5", "30 CASE IS >= 5", "40 DEFAULT", "50 END SELECT"},
              0,
              0x20050000,
              "MI:3 =0 =4 [1,2,3]",
              ""},
             {{"10 SELECT MI", "20 CASE IS >= 5", "50 END SELECT"}, 1, 0x20060000, "?", ""},
             {{"10 SELECT MI", "20 END SELECT"}, 1, 0x20200001, "", ""},
             {{"10 SELECT MI", "20 CASE IS 5", "50 END SELECT"}, 1, 0, "", "Anweisung fehlerhaft !"},
             {{"10 CASE 1"}, 0, 0, "", "CASE fehlt die SELECT Anweisung !"},
             {{"10 DEFAULT"}, 0, 0, "", "DEFAULT fehlt die SELECT Anweisung !"},
             {{"10 END SELECT"}, 0, 0, "", "END SELECT fehlt die SELECT Anweisung !"},
             {{"10 END X"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 SELECT C1", "20 END SELECT"}, 0, 0, "", "Typen unterschiedlich !"},
             {{"10 GOTO *NIX"}, 0, 0, "", "*: Sprungmarke / Zeilennummer nicht gefunden !"},
             {{"10 GOSUB *NIX"}, 0, 0, "", "NIX: Sprungmarke / Zeilennummer nicht gefunden !"},
             {{"10 GOTO"}, 0, 0, "", ": Sprungmarke / Zeilennummer nicht gefunden !"},
             {{"10 GOSUB *L", "20 *L"}, 0, 0x20080000, "=1", ""},
             {{"10 ON MI GOSUB 100, 200, *L", "100 *L", "200 END"}, 0, 0x20110001, "MI:3 [1,2,1]", ""},
             {{"10 ON MI GOTO"}, 0, 0, "", "Sprungmarken / Zeilennummern fehlen !"},
             {{"10 ON MI GOTO 77"}, 0, 0, "", "77: Sprungmarke / Zeilennummer nicht gefunden !"},
             {{"10 ON MI RETURN 10"}, 0, 0, "", "GOTO oder GOSUB erwartet !"},
             {{"10 RETURN 0"}, 0, 0x20090000, "NICHTS:0", ""},
             {{"10 RETURN 1"}, 0, 0x20090000, "", ""},
             {{"10 RETURN"}, 0, 0x20090000, "", ""},
             {{"10 RETURN 2"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 FPRM"}, 0, 0x200D0000, "", ""},
             {{"10 FPRM MI, P1"}, 0, 0x200D0000, "MI:3 P1:1", ""},
             {{"10 FPRM XX"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 CALLP 5"}, 0, 0, "", "Programmname muss vom\nTyp Zeichenkonstante sein !"},
             {{"10 CALLP \"PRG2\", MI, MA(2)"}, 0, 0x200C0000, "sPRG2:15 MI:3 MA(#C#3#3):12", ""},
             {{"10 CALLP \"PRG2\" MI"}, 0, 0x200C0000, "sPRG2:15", ""},
             {{"10 WAIT M_IN(1) = 1"}, 0, 0x20220000, "?", ""},
             {{"10 END"}, 0, 0x20100000, "", ""},
         });
}

TEST(Anweisungen, EightNestedBlocksOfEachKindAndNoNinth) {
  // The order must match namen below, which supplies the word expected in the message for the same
  // k.
  const std::pair<std::string, std::string> melfa[] = {
      {"IF M2=1 THEN", "ENDIF"}, {"FOR MI = 1 TO 2", "NEXT"}, {"WHILE M2 = 1", "WEND"}, {"SELECT MI", "END SELECT"}};
  const char* namen[] = {"IF THEN", "FOR NEXT", "WHILE", "SELECT-CASE"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(namen[k]);
    Uebersetzer u(Dialekt::Melfa);
    std::vector<Anweisung> a;
    EXPECT_EQ(u.translator->UebersetzeProgramm(Verschachtelt(melfa[k].first, melfa[k].second, 8), a), -1)
        << u.translator->Fehlertext();
    // Reuses the translator that has just accepted depth 8, so the nesting count must start afresh
    // with each program. The ninth opener stands at index 8 and is refused there, before any
    // closer is reached.
    EXPECT_EQ(u.translator->UebersetzeProgramm(Verschachtelt(melfa[k].first, melfa[k].second, 9), a), 8);
    EXPECT_EQ(u.translator->Fehlertext(),
              std::string("Maximal 8 verschachtelte\n") + namen[k] + " Anweisungen erlaubt !");
  }
  // REPEAT and LOOP blocks are tried in the KRL dialect, under the same limit of eight.
  const std::pair<std::string, std::string> krl[] = {{"REPEAT", "UNTIL M2 = 1"}, {"LOOP", "ENDLOOP"}};
  const char* krlnamen[] = {"REPEAT", "LOOP"};
  for (int k = 0; k < 2; ++k) {
    Uebersetzer u(Dialekt::Krl);
    std::vector<Anweisung> a;
    EXPECT_EQ(u.translator->UebersetzeProgramm(Verschachtelt(krl[k].first, krl[k].second, 8), a), -1)
        << u.translator->Fehlertext();
    EXPECT_EQ(u.translator->UebersetzeProgramm(Verschachtelt(krl[k].first, krl[k].second, 9), a), 8);
    EXPECT_EQ(u.translator->Fehlertext(),
              std::string("Maximal 8 verschachtelte\n") + krlnamen[k] + " Anweisungen erlaubt !");
  }
}

// DEFAULT counts towards the limit like a CASE: the first generated line is a DEFAULT, and 62 CASE
// lines after it fill the permitted 63.
TEST(Anweisungen, SixtyThreeCaseLinesAndNoSixtyFourth) {
  for (int faelle : {63, 64}) {
    Uebersetzer u(Dialekt::Melfa);
    std::vector<std::string> p = {"10 SELECT MI"};
    for (int i = 0; i < faelle; ++i)
      p.push_back(std::to_string(20 + i) + (i == 0 ? " DEFAULT" : " CASE " + std::to_string(i)));
    p.push_back("999 END SELECT");
    std::vector<Anweisung> a;
    const int r = u.translator->UebersetzeProgramm(p, a);
    if (faelle == 63) {
      EXPECT_EQ(r, -1) << u.translator->Fehlertext();
    } else {
      // SELECT takes index 0, so the 64th case line has index 64, and the refusal falls on that
      // line rather than on END SELECT.
      EXPECT_EQ(r, 64);
      EXPECT_EQ(u.translator->Fehlertext(), "Maximal 64 CASE Anweisungen erlaubt !");
    }
  }
}

// The opcode of a motion is a base value plus marks for the optional parts: 0x1 for an offset with
// +, 0x4 for one with /, 0x10 for a distance after the comma, 0x100 for TYPE. MOV P1 / P1, 10 TYPE
// 1, 0 therefore gives 0x10000000 + 0x100 + 0x10 + 0x4 = 0x10000114. The items follow in the order
// of the text.
TEST(Anweisungen, Motion) {
  // WTH adds 0x1000; WTHIF adds 0x2000 for SKIP, 0x3000 for an assignment and 0x4000 for HLT. A
  // missing target before the comma is filled with P_CURR. ACT stores its number less one, so ACT
  // 1 becomes =0 and ACT 8 becomes =7, while 0 and 9 are refused. OVRD takes one or three values,
  // but not two.
  Pruefe(Dialekt::Melfa,
         {
             {{"10 MOV P1"}, 0, 0x10000000, "P1:1", ""},
             {{"10 MOV P1, -50"}, 0, 0x10000010, "P1:1 r-50:11", ""},
             {{"10 MOV , 50"}, 0, 0x10000010, "P_CURR:1 r50:11", ""},
             {{"10 MOV P1, -M2"}, 0, 0x10000010, "P1:1 e:11", ""},
             {{"10 MOV P1, C1"}, 0, 0, "", "Float- oder Integerwert erwartet: C1"},
             {{"10 MOV P1, XX"}, 0, 0, "", "Zahlenwert erwartet: XX"},
             {{"10 MOV P1 + P1"}, 0, 0x10000001, "P1:1 P1:1", ""},
             {{"10 MOV P1 / P1, 10 TYPE 1, 0"}, 0, 0x10000114, "P1:1 P1:1 r10:11 1:5 0:5", ""},
             {{"10 MOV P1 TYPE 2, 0"}, 0, 0, "", "Parameter fehlerhaft !2,0"},
             {{"10 MOV P1 WTH M_OUT(17) = 1"}, 0, 0x10001000, "P1:1 M_OUT(#C#3#3):6 e:19", ""},
             {{"10 MVS P1 WTHIF M_IN(1) = 1, SKIP"}, 0, 0x10012000, "P1:1 ?", ""},
             {{"10 MVS P1 WTHIF M_IN(1) = 1, HLT"}, 0, 0x10014000, "P1:1 ?", ""},
             {{"10 MVS P1 WTHIF M_IN(1) = 1, M2 = 3"}, 0, 0x10013000, "P1:1 ? M2:11 e:19", ""},
             {{"10 MVS P1 WTHIF M_IN(1) = 1, SKIP X"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 MVS P1 WTHIF M_IN(1) = 1"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 MOV P1 XYZ"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 MOV Q9"}, 0, 0, "", "Parameter nicht gefunden: Q9"},
             {{"10 MOV"}, 0, 0, "", "Parameter fehlt !"},
             {{"10 MOV J1"}, 0, 0x10000000, "J1:2", ""},
             {{"10 MOV JT"}, 0, 0x10000000, "JT:0", ""},
             {{"10 MVR P1, P1, P1"}, 0, 0x10020000, "P1:1 P1:1 P1:1", ""},
             {{"10 MVC P1, J1, P1 TYPE 0, 1"}, 0, 0x10050100, "P1:1 J1:2 P1:1 0:5 1:5", ""},
             {{"10 MVR P1 P1 P1 X Y"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 MVR P1, P1"}, 0, 0, "", "Parameter fehlt !"},
             {{"10 PLT 1, 5"}, 0, 0x30020000, "=1 =5", ""},
             {{"10 PLT 1, MI"}, 0, 0x30020000, "=1 MI:3", ""},
             {{"10 PLT 9, 5"}, 0, 0, "", "Palettennummer muss vom\nTyp Ganzzahlkonstante (1...8) sein !"},
             {{"10 PLT 0, 5"}, 0, 0, "", "Palettennummer muss vom\nTyp Ganzzahlkonstante (1...8) sein !"},
             {{"10 PLT MI, 5"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 PLT 1, P1"}, 0, 0, "", "Positionsvariable erwartet !"},
             {{"10 OVRD 50"}, 0, 0x10070000, "=50", ""},
             {{"10 OVRD 0"}, 0, 0x10070000, "=0", ""},
             {{"10 HOPEN -3"}, 0, 0x201E0000, "=-3", ""},
             {{"10 DLY -0.5"}, 0, 0x200E0000, "r-0.5:11", ""},
             {{"10 OVRD M2"}, 0, 0x10070000, "M2:11", ""},
             {{"10 OVRD 50, 60"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 OVRD 50, M2, 70"}, 0, 0x10070000, "=50 M2:11 =70", ""},
             {{"10 OVRD XX"}, 0, 0, "", "XXVariable nicht gefunden !"},
             {{"10 OVRD C1"}, 0, 0, "", "Typen unterschiedlich !"},
             {{"10 OVRD"}, 0, 0, "", "Parameter fehlt !"},
             {{"10 ACT 1 = 1"}, 0, 0x30030000, "=0 b1", ""},
             {{"10 ACT 8 = 0"}, 0, 0x30030000, "=7 b0", ""},
             {{"10 ACT 0 = 1"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 ACT 9 = 1"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 ACT 1 = 2"}, 0, 0, "", "Anweisung fehlerhaft !"},
             {{"10 DLY 0.5"}, 0, 0x200E0000, "r0.5:11", ""},
             {{"10 TOOL M2"}, 0, 0, "", "Typen unterschiedlich !"},
             {{"10 TOOL P1"}, 0, 0x300C0000, "P1:1", ""},
             {{"10 TITLE \"Hallo\""}, 0, 0x300E0000, "sHallo:15", ""},
             {{"10 SPD 100"}, 0, 0x10080000, "=100", ""},
             {{"10 HOPEN 1"}, 0, 0x201E0000, "b1", ""},
             {{"10 STRUC"}, 0, 0, "", "Kein gültiger Befehl (Bezeichner): STRUC"},
         });
}

// Both dialects produce the same records, so opcodes can be compared across the tables: PTP with a
// distance gives 0x10000010 like MOV, and LIN with WTHIF and HALT gives 0x10014000 like MVS with
// HLT. The closing words may be written together or apart, as END SWITCH and ENDSWITCH. PLT, DEF
// PLT and DIM belong to MELFA alone and are refused here, whereas STRUC is accepted with arbitrary
// words after it.
TEST(Anweisungen, KrlWords) {
  Pruefe(Dialekt::Krl, {
                           {{"10 PTP P1, 50.0"}, 0, 0x10000010, "P1:1 r50:11", ""},
                           {{"10 PTP P1, -50"}, 0, 0, "", "Zahlenwert erwartet: -"},
                           {{"10 LIN , 50"}, 0, 0, "", "Parameter nicht gefunden: ,"},
                           {{"10 LIN P1 WTHIF M_IN(1) = 1, HALT"}, 0, 0x10014000, "P1:1 ?", ""},
                           {{"10 SWITCH MI", "20 CASE 1", "30 END SWITCH"}, 0, 0x20050000, "MI:3 =0 =2 [1]", ""},
                           {{"10 SWITCH MI", "20 CASE 1", "30 ENDSWITCH"}, 2, 0x20200001, "", ""},
                           {{"10 SWITCH M2", "30 END SWITCH"}, 0, 0, "", "Typen unterschiedlich !"},
                           {{"10 FOR MI = 1 TO 3", "20 ENDFOR"}, 0, 0x20120000, "MI:3 e:19 e:3 e:3 =0 =1", ""},
                           {{"10 WHILE MI < 3", "20 ENDWHILE"}, 0, 0x20140000, "? =0 =1", ""},
                           {{"10 REPEAT", "20 UNTIL MI = 3"}, 0, 0x20290000, "=0 =1", ""},
                           {{"10 LOOP", "20 EXIT", "30 ENDLOOP"}, 0, 0x202B0000, "=0 =2", ""},
                           {{"10 EXIT"}, 0, 0, "", "EXIT fehlt die LOOP Anweisung !"},
                           {{"10 ENDLOOP"}, 0, 0, "", "ENDLOOP fehlt die LOOP Anweisung !"},
                           {{"10 UNTIL MI = 1"}, 0, 0, "", "UNTIL fehlt die REPEAT Anweisung !"},
                           {{"10 IF MI = 1 THEN HALT"}, 0, 0x20010004, "? =0", ""},
                           {{"10 STRUC egal was"}, 0, 0x300F0000, "", ""},
                           {{"10 DEF PLT 1, P1, P1, P1, 3, 4, 1"}, 0, 0, "", "Anweisung fehlerhaft !"},
                           {{"10 PLT 1, 5"}, 0, 0, "", "Kein gültiger Befehl (Bezeichner): PLT"},
                           {{"10 DIM M1(3)"}, 0, 0, "", "Kein gültiger Befehl (Bezeichner): DIM"},
                       });
}

}  // namespace
