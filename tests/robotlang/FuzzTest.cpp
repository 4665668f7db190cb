// Generated garbage through the translator of both dialects: every line is
// accepted or refused with a message, and nothing writes past a field or a
// store (the sanitizer build watches the memory).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

#include "TranslatorFixture.h"
#include "platform/services/TestServices.h"
#include "robotlang/Roboterkinematik.h"
#include "robotops/Parameterzeile.h"

namespace {

// Mixes words of both dialects, operators and literals with deliberately broken pieces: a number
// ending in a bare exponent letter, a lone quote, and ANDY, which begins like an operator. The
// asterisk is listed twice and so is drawn twice as often.
const char* const Woerter[] = {
    "MOV",  "PTP",   "MVS",     "LIN",    "IF",    "THEN",  "ELSE", "DLY", "REM",  "GOTO",   "*",
    "M1",   "M2",    "MI",      "MA",     "M3D",   "P1",    "J1",   "C1",  "JT",   "P_CURR", "P_CURR.X",
    "M_IN", "M_OUT", "M_OUTB",  "M_OUTW", "C_PRG", "M_INB", "ABS",  "MAX", "MID$", "SETJNT", "CALARC",
    "(",    ")",     ",",       "=",      "<>",    "<",     ">",    "<=",  ">=",   "+",      "-",
    "*",    "/",     "\\",      "MOD",    "AND",   "OR",    "XOR",  "NOT", "^",    "1",      "0",
    "-1",   "1.5",   "1.5E",    "&HFF",   "&B101", "2%",    "3!",   "4#",  "\"",   "\"X\"",  "'",
    "\t",   "MEJAR", "M_TIMER", "CNT",    "JNT",   "FINE",  "DEF",  "FN",  "MODE", "ANDY",
};

std::string Zufallswort(std::mt19937& g) {
  // Both bounds of the distribution are inclusive, hence the size minus one.
  std::uniform_int_distribution<int> w(0, static_cast<int>(std::size(Woerter)) - 1);
  return Woerter[w(g)];
}

std::string Zufallsbytes(std::mt19937& g, int laenge) {
  std::uniform_int_distribution<int> b(0, 255);
  std::string s;
  // All 256 byte values can occur, including zero bytes and line breaks, so such a text must be
  // handled by its length and not as a C string.
  for (int i = 0; i < laenge; ++i) s.push_back(static_cast<char>(b(g)));
  return s;
}

// The shape is chosen by art modulo 7. Callers that pass a running number get the seven shapes in
// turn, and the default branch serves the remainder 6.
std::string Zufallszeile(std::mt19937& g, int art) {
  std::uniform_int_distribution<int> n(0, 40);
  // Negative line numbers and 0 are drawn too, besides ordinary ones.
  std::uniform_int_distribution<int> nummer(-5, 99999);
  switch (art % 7) {
    case 0:
      return Zufallsbytes(g, std::uniform_int_distribution<int>(0, 300)(g));
    case 1: {  // up to 40 words of the vocabulary, with or without blanks
      std::string z = std::to_string(nummer(g));
      const int k = n(g);
      // About one word in three is joined to the previous one without a blank, so that M1 and AND
      // can arrive as M1AND.
      for (int i = 0; i < k; ++i) z += (g() % 3 ? " " : "") + Zufallswort(g);
      return z;
    }
    case 2:
      // One character out of the four is repeated 300 times, giving an overlong name, number,
      // operator chain or nest of open brackets.
      return std::to_string(nummer(g)) + " M1 = " + std::string(300, "M1+("[g() % 4]);
    case 3: {  // unbalanced quotes and brackets
      std::string z = "10 C1 = ";
      for (int i = 0; i < 20; ++i) z += "\"()'"[g() % 4];
      return z;
    }
    case 4:
      return "10 " + std::string(40, 'M') + " = " + std::string(40, 'P') + " + 1";
    case 5: {  // 40 tokens of literals
      std::string z = "10 M1 =";
      // The line ends in a plus sign, so besides its length it also carries an operator without a
      // right operand.
      for (int i = 0; i < 20; ++i) z += " " + std::to_string(g() % 1000) + " +";
      return z;
    }
    default:
      return "10 " + Zufallswort(g) + " " + Zufallsbytes(g, 30);
  }
}

// Checks that a record is well formed. strnlen returns the full field size when no terminator is
// found, so a strictly smaller result proves that the text ends inside its field. All MaxItems
// slots are checked, not just the used ones, because an overrun could land in a later slot. A
// failed ASSERT leaves only this helper; the calling test runs on.
void PruefeAnweisung(const Anweisung& a) {
  ASSERT_LT(strnlen(a.Quelltext, sizeof a.Quelltext), sizeof a.Quelltext);
  ASSERT_LT(strnlen(a.Kommentar, sizeof a.Kommentar), sizeof a.Kommentar);
  ASSERT_GE(a.Itemanzahl, 0);
  ASSERT_LE(a.Itemanzahl, MaxItems);
  for (int k = 0; k < MaxItems; ++k) {
    ASSERT_LT(strnlen(a.Itemtext[k], ItemTextLaenge), static_cast<std::size_t>(ItemTextLaenge));
    ASSERT_LT(strnlen(a.Indextext[k], IndexTextLaenge), static_cast<std::size_t>(IndexTextLaenge));
  }
  ASSERT_EQ(a.Laufzustand, 0);
}

TEST(Fuzz, GarbageLinesAreAcceptedOrRefusedWithAMessage) {
  // The fixed seed makes a failing line reproducible. The generator runs on from one dialect to
  // the next, so the second dialect gets other lines than the first.
  std::mt19937 g(20261227);
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    Uebersetzer u(d);
    int angenommen = 0, abgelehnt = 0;
    for (int i = 0; i < 6000; ++i) {
      if (i % 500 == 0) u.Neu();
      const std::string zeile = Zufallszeile(g, i);
      const bool ok = u.Zeile(zeile);
      if (ok) {
        ++angenommen;
        // The items of an accepted line are also read back through the engine. The text itself
        // does not matter, only that reading it does no harm.
        for (int k = 0; k < u.a.Itemanzahl; ++k) (void)u.engine.ErmittleVariablenText(u.a, k);
      } else {
        ++abgelehnt;
        ASSERT_FALSE(u.translator->Fehlertext().empty()) << zeile;
        const std::string& m = u.translator->Fehlertext();
        // Some messages end with the token they name.
        bool benannt = false;
        for (const char* vorne :
             {"Kein gültiger Befehl (Bezeichner): ", "Parameter nicht gefunden: ", "Zahlenwert erwartet: ",
              "Float- oder Integerwert erwartet: ", "Parameter fehlerhaft !"})
          benannt = benannt || m.rfind(vorne, 0) == 0;
        ASSERT_TRUE(m.back() == '!' || benannt) << m;
      }
      // Refused lines are checked as well, since the translator may have filled part of the record
      // before it gave up.
      PruefeAnweisung(u.a);
    }
    // Guards the generator itself: if nearly all lines fell on one side, the loop would hardly
    // test the other.
    EXPECT_GT(angenommen, 100);
    EXPECT_GT(abgelehnt, 100);
  }
}

TEST(Fuzz, ThousandsOfLiteralsFillTheStoresWithoutOverrun) {
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    Uebersetzer u(d);
    std::vector<std::string> zeilen;
    // Every second line brings five real literals, so 1024 such lines would ask for 5120 entries.
    // The same five values recur, yet the store still fills up, so equal literals take new entries
    // each time.
    for (int i = 0; i < 2048; ++i)
      zeilen.push_back(std::to_string(i + 1) + (i % 2 ? " M1 = 1.5 + 2.5 + 3.5 + 4.5 + 5.5" : " PX = (1,2,3,4,5,6)"));
    std::vector<Anweisung> a;
    const int r = u.translator->UebersetzeProgramm(zeilen, a);
    // The real constants run out first: the line that finds the store full is refused.
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 2048);
    EXPECT_EQ(u.translator->Fehlertext(), "Variablenspeicher 10 erschöpft !");
    // Every store is checked, not only the one that ran full, so an overflow into another kind
    // would be noticed.
    for (int s = 0; s < Werttyp::Anzahl; ++s) EXPECT_LE(u.engine.Eintragsanzahl(s), Speicherkapazitaet(s));
    for (const Anweisung& x : a) PruefeAnweisung(x);
  }
}

// Skips the splitting of a line and hands token lists straight to the single translation steps, in
// orders that a real line might never produce. Lists hold 0 to 32 tokens.
TEST(Fuzz, GarbageTokenListsForEveryEntryPoint) {
  std::mt19937 g(7);
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    Uebersetzer u(d);
    for (int i = 0; i < 4000; ++i) {
      if (i % 400 == 0) u.Neu();
      std::vector<std::string> t;
      const int n = static_cast<int>(g() % 33);
      for (int k = 0; k < n; ++k) t.push_back(Zufallswort(g));
      Anweisung a;
      // The record is emptied before each step that writes to it, so the check after a step judges
      // that step alone and not remains of the previous one.
      LeereAnweisung(a);
      if (!u.translator->UebersetzeArgumente(a, t, n)) {
        EXPECT_FALSE(u.translator->Fehlertext().empty());
      }
      PruefeAnweisung(a);
      int index = static_cast<int>(g() % 3), tiefe = 0, typ = 0;
      // Half of the rounds allow every kind; the others pass random bits, including masks that
      // allow hardly anything.
      std::int32_t maske = (g() % 2) ? JederTyp : static_cast<std::int32_t>(g());
      LeereAnweisung(a);
      // The start may be 0, 1 or 2 while the list can be shorter. Starting exactly at its end is
      // allowed and tests the empty remainder.
      if (index <= n) (void)u.translator->UebersetzeAusdruck(a, t, n, index, maske, "", 1, tiefe);
      PruefeAnweisung(a);
      index = 0;
      Konstantenwert w;
      (void)u.translator->UebersetzeKonstante(t, n, index, typ, w);
      // The step moves index forward by reference. It must not pass the end of the list even when
      // the translation fails, as a caller would then read behind the tokens.
      ASSERT_LE(index, n);
      index = 0;
      (void)u.translator->UebersetzeFunktion(t, n, index, typ);
      ASSERT_LE(index, n);
      index = 0;
      int werte[3];
      std::string texte[3];
      (void)u.translator->UebersetzeOperand(t, n, index, werte, texte);
      LeereAnweisung(a);
      (void)u.translator->UebersetzeZuweisung(a, t, n);
      PruefeAnweisung(a);
      LeereAnweisung(a);
      (void)u.translator->UebersetzeParameter(a, t, n, static_cast<std::int32_t>(g()));
      PruefeAnweisung(a);
    }
  }
}

TEST(Fuzz, GarbageIndexTextsAndParameterLines) {
  std::mt19937 g(99);
  Uebersetzer u(Dialekt::Melfa);
  for (int i = 0; i < 3000; ++i) {
    const std::string index = Zufallsbytes(g, static_cast<int>(g() % 40));
    for (int typ : {4, 6, 12, 16, 21, 3, 1}) (void)u.engine.ErmittleVariablenwert(typ == 6 ? "M_IN" : "MA", index, typ);
    std::string zeile = Zufallsbytes(g, static_cast<int>(g() % 255));
    // Random bytes alone would contain a # only about once in 256 characters; turning a quarter of
    // them into # makes the parameter readers meet it constantly.
    for (char& c : zeile)
      if (g() % 4 == 0) c = '#';
    (void)LeseParameterWerte(zeile);
    (void)LeseParameterText(zeile);
  }
  // Huge subscripts neither overflow nor find an element.
  EXPECT_EQ(u.engine.ErmittleVariablenwert("M3D", "2147483647 2147483647 2147483647", 4), nullptr);
  EXPECT_EQ(u.engine.ErmittleVariablenwert("MA", "99999999999999999999", 12), nullptr);
  const std::int32_t riesig[3] = {2147483647, 2147483647, 2147483647};
  // The true product is close to 2 to the power of 93 and would not fit into 64 bits, so the count
  // stops at 2 to the power of 62.
  EXPECT_EQ(CRoboterEngine::ZaehleFeldelemente(riesig), 1LL << 62);
  // A refused declaration returns an empty name and leaves the reason in the engine's message.
  EXPECT_EQ(u.engine.DeklariereVariable("MRIESIG", Werttyp::RealFeld, nullptr, riesig), "");
  EXPECT_EQ(u.engine.Fehlertext(), "Feldgrösse falsch !");
}

}  // namespace

namespace {

// Builds the translators directly, without the fixture that supplies an engine. A line may be
// accepted or refused; only a refusal must carry a message.
TEST(Fuzz, ATranslatorWithoutEngineRefusesWithAMessage) {
  for (Dialekt d : {Dialekt::Melfa, Dialekt::Krl}) {
    std::unique_ptr<CRoboterTranslator> t(d == Dialekt::Melfa ? static_cast<CRoboterTranslator*>(new CRoboterMitsubishi)
                                                              : new CRoboterKuka);
    Anweisung a;
    for (const char* zeile : {"10 M1 = 1", "10 DLY 1", "10 MOV P1", "10 X = 1", "10 M_OVRD = 5"}) {
      if (!t->UebersetzeZeile(zeile, a)) {
        EXPECT_FALSE(t->Fehlertext().empty()) << zeile;
      }
    }
  }
}

}  // namespace

namespace {

// A record of random damage: any opcode of the step's table, item counts
// beyond the record, kinds beyond the stores, texts of constants, entries,
// garbage and 40-token expressions, fields without their terminator.
void Beschaedige(std::mt19937& g, CRoboterEngine& e, Anweisung& a) {
  static const std::uint32_t codes[] = {
      0x10000000, 0x10010000, 0x10020000, 0x10050000, 0x10070000, 0x10080000, 0x100E0000, 0x20010000,
      0x20010001, 0x20010203, 0x20030000, 0x20040000, 0x20050000, 0x20060000, 0x20070000, 0x20080000,
      0x20090000, 0x200C0000, 0x200D0000, 0x200E0000, 0x20100000, 0x20110000, 0x20110001, 0x20120000,
      0x20130000, 0x20140000, 0x20150000, 0x201E0000, 0x201F0000, 0x20200001, 0x20220000, 0x20240000,
      0x20270000, 0x20290000, 0x202A0000, 0x202B0000, 0x202C0000, 0x202D0000, 0x30010007, 0x30020000,
      0x30030000, 0x300C0000, 0x300D0000, 0x300E0000, 0x70000000, 0x10001010, 0x10003000, 0x10004000};
  // Zeroing the whole record first gives short texts their terminator, since the copies below
  // bring none.
  std::memset(&a, 0, sizeof a);
  // One record in five gets extra low bits, which turns a listed opcode into a variant that need
  // not exist.
  a.Opcode = codes[g() % std::size(codes)] | (g() % 5 == 0 ? (g() & 0xF0FF) : 0);
  // Yields -2 to 17, so negative counts occur too. The kinds below run from -3 to 24 for the same
  // purpose.
  a.Itemanzahl = static_cast<int>(g() % 20) - 2;
  a.Laufzustand = static_cast<int>(g() % 3);
  for (int k = 0; k < MaxItems; ++k) {
    a.Itemart[k] = static_cast<int>(g() % 28) - 3;
    std::string t;
    switch (g() % 7) {
      case 0:
        // Entry numbers 0 to 11 fit the twelve integers the test declares, so these texts can lead
        // to real entries and get past the first lookup.
        t = "#C#3#" + std::to_string(g() % 12);
        break;
      case 1:
        t = "#C#13#" + std::to_string(g() % 6) + " ";
        break;
      case 2:
        for (int i = 0; i < 40; ++i) t += (g() % 2 ? "M1 11 " : "+ ");
        break;
      case 3:
        // Fills the field to its last byte and leaves no room for a terminator.
        t = std::string(ItemTextLaenge, static_cast<char>('A' + g() % 26));
        break;
      case 4:
        t = (g() % 2 ? "M_OUT" : "M_IN");
        break;
      case 5:
        // Most of these references point nowhere: kinds go up to 29 and entry numbers up to 2999.
        t = "#C#" + std::to_string(g() % 30) + "#" + std::to_string(g() % 3000);
        break;
      default:
        t = "P1";
    }
    // The copy is capped at the field size. A longer text is cut there, which leaves the field
    // without a terminator, while the record itself stays intact.
    std::memcpy(a.Itemtext[k], t.data(), std::min(t.size(), sizeof a.Itemtext[k]));
    // Subscripts are either -10 to 69, around the bounds of small tables, or forty nines, far
    // beyond any integer type.
    const std::string index = g() % 2 ? std::to_string(static_cast<int>(g() % 80) - 10) : std::string(40, '9');
    std::memcpy(a.Indextext[k], index.data(), std::min(index.size(), sizeof a.Indextext[k]));
  }
  (void)e;
}

}  // namespace

// There is no expectation on results: the test passes when all steps return. Each of the 800
// rounds builds new variables, interrupts and a program of 24 damaged records, then steps through
// it up to 60 times.
TEST(Fuzz, DamagedRecordsNeverCrashTheStep) {
  std::mt19937 g(4711);
  auto roboter = Testroboter();
  roboter->Fahrauftrag = -1;
  CRoboterEngine e;
  CKartesischeKinematik k;
  e.SetzeKinematik(&k);
  e.SetzeRoboter(roboter.get(), 0);
  ManualClock uhr;
  // Time moves only through Advance, so waiting statements behave the same in every run and need
  // no real time.
  ScopedService<IClock> mitUhr(&uhr);
  std::vector<Anweisung> programm(24);
  for (int runde = 0; runde < 800; ++runde) {
    e.SetzeProgrammbit(1);
    // The variables start afresh each round because the declarations below use the names P1 and M1
    // again.
    e.InitialisiereVariablen();
    e.Aufruftiefe = 1;
    // Entries the records may name: integers, expressions of 40 tokens, a short table, a position.
    for (int i = 0; i < 12; ++i) {
      const std::int32_t v = static_cast<std::int32_t>(g() % 40) - 5;
      e.DeklariereVariable("", Werttyp::Ganzzahl, &v);
    }
    for (int i = 0; i < 6; ++i) {
      std::string t;
      // Twenty references and twenty plus signs alternate, so the expression is long and ends in
      // an operator without a right operand.
      for (int j = 0; j < 40; ++j) t += j % 2 ? "+ " : "#C#3#" + std::to_string(g() % 12) + " ";
      e.DeklariereVariable("", Werttyp::Ausdruck, t.c_str());
    }
    // The table has just three elements, so many of the random subscripts fall outside it.
    const std::int32_t kurz[3] = {3, 0, 0};
    e.DeklariereVariable("", Werttyp::GanzzahlFeld, nullptr, kurz);
    const float p[10] = {1, 2, 3};
    e.DeklariereVariable("P1", Werttyp::Position, p);
    const float m = 1.5f;
    e.DeklariereVariable("M1", Werttyp::Real, &m);
    for (Interruptplatz& s : e.Interrupte) {
      s.Aktiv = static_cast<int>(g() % 2);
      s.Definiert = static_cast<int>(g() % 2);
      Beschaedige(g, e, s.Befehl);
      // Replaces the damaged opcode by 0, 1 or 2, while the rest of the interrupt's record stays
      // damaged. Aktiv and Definiert are drawn separately, so active but undefined slots occur
      // too.
      s.Befehl.Opcode = g() % 3;
    }
    for (Anweisung& a : programm) Beschaedige(g, e, a);
    int index = 0;
    for (int schritt = 0; schritt < 60; ++schritt) {
      e.AktualisiereEingaenge();
      const int r = e.FuehreAnweisungAus(programm.data(), index, static_cast<int>(programm.size()));
      e.AktualisiereSystemvariablen();
      // Reads every slot regardless of Itemanzahl, which may be negative or too large here.
      for (int kk = 0; kk < MaxItems; ++kk)
        (void)e.ErmittleVariablenText(programm[static_cast<std::size_t>(index)], kk);
      // Plays the robot's part: a pending order 1 is set back to -1 in about a third of the cases,
      // so motions stay open for a varying number of steps.
      if (roboter->Fahrauftrag == 1 && g() % 3 == 0) roboter->Fahrauftrag = -1;
      uhr.Advance(25);
      if (r == Bleiben) continue;
      // The low 16 bits give the next position, and the remainder keeps it inside the program: 30
      // becomes 6 with 24 records. Without it a wild jump target would index outside the vector in
      // this test itself.
      index = (r & 0xFFFF) % static_cast<int>(programm.size());
    }
  }
}
