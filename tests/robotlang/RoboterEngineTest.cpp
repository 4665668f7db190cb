// The engine on the Cartesian stand-in: each case a snippet with the lines it
// executes and the values it leaves.
#include <gtest/gtest.h>

#include "LaufSupport.h"

namespace {

using Programm = std::vector<std::string>;
using Programme = std::vector<Programm>;

// A variable to read after the run: the arguments for Testlauf::Wert, which reads it from the
// first program, and the text expected back.
struct Wertprobe {
  std::string Name;
  int Typ;
  std::string Index;
  std::string Text;
};

// One run with its expected traces. Executed lines and moves are compared unless they are "-",
// while the message texts are compared in every case.
struct Fall {
  std::string Titel;
  Programm Zeilen;
  std::string Ausgefuehrt;  // "-": not compared
  std::vector<Wertprobe> Werte;
  // The empty default demands that no message box appears.
  std::string Meldungen = "";
  // An empty string is a real expectation here: the run posts no move at all.
  std::string Fahrten = "-";
  // The limit in ticks; at 25 ms each, 600 ticks are 15 seconds on the manual clock.
  int Grenze = 600;
  // False for a program expected to hang on a line until the limit is reached.
  bool Endet = true;
};

// Gives each case its own Testlauf, so variables, outputs and robot state cannot leak from one
// case to the next.
void Pruefe(const std::vector<Fall>& faelle, bool krl = false) {
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Titel);
    Testlauf t(Programme{f.Zeilen}, krl);
    const int takte = t.Starte(f.Grenze);
    // Starte returns the limit itself when the run is still on, so only a smaller count means that
    // the program ended.
    EXPECT_EQ(takte < f.Grenze, f.Endet) << takte;
    if (f.Ausgefuehrt != "-") {
      EXPECT_EQ(t.Zeilen(), f.Ausgefuehrt);
    }
    for (const Wertprobe& w : f.Werte) EXPECT_EQ(t.Wert(w.Name, w.Typ, w.Index), w.Text) << w.Name;
    EXPECT_EQ(t.Meldungen(), f.Meldungen);
    if (f.Fahrten != "-") {
      EXPECT_EQ(t.Fahrten(), f.Fahrten);
    }
  }
}

// The expected line lists come from the hook called before each statement, and a line that waits
// or stays is listed once. A hanging program therefore shows its last line a single time, and its
// case needs a small limit and Endet false.
TEST(RoboterEngine, ControlFlow) {
  Pruefe({
      {"empty lines and comments go on", {"10 M1 = 1", "", "20 ' nur Text", "30 END"}, "10 30", {}},
      {"FOR ends inclusive",
       {"10 DEF INTE I", "20 M1 = 0", "30 FOR I = 1 TO 3", "40 M1 = M1 + I", "50 NEXT", "60 END"},
       "10 20 30 40 50 30 40 50 30 40 50 30 60",
       {{"M1", 11, "", "6.000000"}, {"I", 3, "", "4"}}},
      {"FOR once",
       {"10 FOR M1 = 1 TO 1", "20 M2 = M2 + 1", "30 NEXT", "40 END"},
       "10 20 30 10 40",
       {{"M2", 11, "", "1.000000"}}},
      {"FOR with step 0 or below ends at once",
       {"10 FOR M1 = 1 TO 3 STEP 0", "20 M2 = 1", "30 NEXT", "40 FOR M1 = 3 TO 1 STEP -1", "50 M2 = 2", "60 NEXT",
        "70 END"},
       "10 40 70",
       {{"M2", 11, "", "0.000000"}}},
      {"FOR with a step and an end of several tokens",
       {"10 DEF INTE I, N", "20 N = 3", "25 M2 = 0", "30 FOR I = 0 TO N * 2 STEP 2", "40 M2 = M2 + 1", "50 NEXT",
        "60 END"},
       "-",
       {{"M2", 11, "", "4.000000"}, {"I", 3, "", "8"}}},
      {"WHILE and WEND",
       {"5 M1 = 0", "10 WHILE M1 < 3", "20 M1 = M1 + 1", "30 WEND", "40 END"},
       "5 10 20 30 10 20 30 10 20 30 10 40",
       {{"M1", 11, "", "3.000000"}}},
      {"GOSUB seven deep, the eighth stays",
       {"10 M1 = M1 + 1", "20 GOSUB 10"},
       "-",
       {{"M1", 11, "", "8.000000"}},
       "",
       "-",
       100,
       false},
      {"RETURN without GOSUB stays", {"10 RETURN", "20 END"}, "10", {}, "", "-", 50, false},
      {"RETURN 1 and RETURN go behind the call, RETURN 0 to it",
       {"5 M1 = 0", "6 M2 = 0", "10 GOSUB 100", "20 M1 = M1 + 1", "30 IF M1 < 2 THEN GOTO 10", "40 END",
        "100 M2 = M2 + 1", "110 IF M2 > 1 THEN GOTO 130", "120 RETURN 0", "130 RETURN 1"},
       "5 6 10 100 110 120 10 100 110 130 20 30 10 100 110 130 20 30 40",
       {{"M2", 11, "", "3.000000"}}},
      {"ON n: 0, beyond the targets and above 64 go on; 2 takes the second",
       {"10 DEF INTE N", "20 ON N GOTO 100, 200", "30 N = 2", "40 ON N GOTO 100, 200", "100 END", "200 N = 3",
        "210 ON N GOSUB 100, 200", "220 N = 70", "230 ON N GOTO 100", "240 N = -1", "250 ON N GOTO 100", "260 END"},
       "10 20 30 40 200 210 220 230 240 250 260",
       {}},
      {"one-line IF: ELSE target, no ELSE, BREAK with GOTO",
       {"5 M1 = 0", "10 IF M1 = 1 THEN GOTO 100 ELSE GOTO 200", "100 END", "200 IF M1 = 1 THEN GOTO 100",
        "210 IF M1 = 1 THEN BREAK ELSE GOTO 300", "220 END", "300 M2 = 9", "310 IF M2 = 9 THEN HLT"},
       "5 10 200 210 300 310",
       {{"M2", 11, "", "9.000000"}},
       "",
       "-",
       60,
       false},
      {"block IF with and without ELSE",
       {"5 M1 = 0", "10 IF M1 = 0 THEN", "20 M2 = 1", "30 ELSE", "40 M2 = 2", "50 ENDIF", "60 IF M1 = 1 THEN",
        "70 M3 = 1", "80 ELSE", "90 M3 = 2", "100 ENDIF", "110 IF M1 = 1 THEN", "120 M4 = 1", "130 ENDIF", "140 END"},
       "5 10 20 30 50 60 90 100 110 130 140",
       {{"M2", 11, "", "1.000000"}, {"M3", 11, "", "2.000000"}}},
      {"SELECT: a taken CASE, the next CASE jumps to END SELECT, which goes on",
       {"10 M1 = 2", "20 SELECT M1", "30 CASE 1", "40 M2 = 1", "50 CASE 2", "60 M2 = 2", "70 CASE 3", "80 M2 = 3",
        "90 DEFAULT", "100 M2 = 4", "110 END SELECT", "120 M3 = 1", "130 END"},
       "10 20 30 50 60 70 110 120 130",
       {{"M2", 11, "", "2.000000"}, {"M3", 11, "", "1.000000"}}},
      {"SELECT: DEFAULT without a taken CASE, BREAK leaves",
       {"10 M1 = 7", "20 SELECT M1", "30 CASE 1", "40 M2 = 1", "50 DEFAULT", "60 M2 = 4", "70 BREAK", "80 M2 = 5",
        "90 END SELECT", "100 END"},
       "10 20 30 50 60 70 100",
       {{"M2", 11, "", "4.000000"}}},
      {"M_BRKCQ is a bit per program",
       {"10 M_BRKCQ(1) = 1", "20 M1 = M_BRKCQ(1) + M_BRKCQ(2)", "30 END"},
       "10 20 30",
       {{"M1", 11, "", "1.000000"}, {"M_BRKCQ", 6, "1", "1"}}},
      {"WAIT on an input", {"10 WAIT M_IN(9) = 1", "20 END"}, "10", {}, "", "-", 40, false},
  });
}

TEST(RoboterEngine, RunEndingFaults) {
  Pruefe({
      {"a ninth FOR level at run time",
       {"10 FOR M1 = 1 TO 2", "20 GOTO 40", "30 NEXT", "40 FOR M2 = 1 TO 2", "50 GOTO 10", "60 NEXT", "70 END"},
       "-",
       {},
       "P1, Zeile 1:\n\nMaximal 8 verschachtelte\nFOR NEXT Anweisungen erlaubt !"},
      {"a ninth WHILE level at run time",
       {"10 WHILE 1 = 1", "20 GOTO 40", "30 WEND", "40 WHILE 1 = 1", "50 GOTO 10", "60 WEND", "70 END"},
       "-",
       {},
       "P1, Zeile 1:\n\nMaximal 8 verschachtelte\nWHILE Anweisungen erlaubt !"},
      {"a ninth pending pulse",
       {"10 M_OUT(0) = 1 DLY 5", "11 M_OUT(1) = 1 DLY 5", "12 M_OUT(2) = 1 DLY 5", "13 M_OUT(3) = 1 DLY 5",
        "14 M_OUT(4) = 1 DLY 5", "15 M_OUT(5) = 1 DLY 5", "16 M_OUT(6) = 1 DLY 5", "17 M_OUT(7) = 1 DLY 5",
        "18 M_OUT(8) = 1 DLY 5", "19 END"},
       "10 11 12 13 14 15 16 17 18",
       {{"M_OUT", 6, "8", "0"}},
       "P1, Zeile 9:\n\nMehr als 8 Impulsausgaben gleichzeitig sind nicht möglich !"},
  });
}

// A pulse lasts its delay in ticks of 25 ms: output 2 rises at tick 1 and falls at tick 21, 20
// ticks or 500 ms later, while the byte lasts 10 ticks or 250 ms. The byte starts at output 4, but
// the log watches only outputs 0 to 7, so just 4 to 7 appear in it.
TEST(RoboterEngine, PulsesAndDelaysOnTheDrivenClock) {
  Testlauf t(Programme{{"10 M_OUT(2) = 1 DLY 0.5", "20 M_OUTB(4) = &HFF DLY 0.25", "30 DLY 1", "40 END"}});
  const int takte = t.Starte();
  // The line of tick 0 sets the pulse at 0 ms; it ends with the first step at or after 500 ms.
  std::string s;
  // Changes within one tick are logged in ascending output order, which fixes the order of the
  // string.
  for (const auto& a : t.ausgaenge) s += a + " ";
  EXPECT_EQ(s, "2=1@1 4=1@2 5=1@2 6=1@2 7=1@2 4=0@12 5=0@12 6=0@12 7=0@12 2=0@21 ");
  // DLY 1 begins at 75 ms and ends with the tick at 1075 ms.
  EXPECT_EQ(takte, 46);
}

// Three runs cover a handler called with GOSUB, an input already on when the interrupt is enabled,
// and an interrupt switched off again.
TEST(RoboterEngine, Interrupts) {
  Testlauf t(Programme{{"10 DEF ACT 1, M_IN(1) = 1 GOSUB 100", "20 ACT 1 = 1", "30 M1 = M1 + 1",
                        "40 IF M1 < 40 THEN GOTO 30", "50 END", "100 M2 = M2 + 1", "110 M3 = M1", "120 RETURN 0"}});
  // The input rises at ticks 20 and 70 and falls at 60, so the handler runs twice. The loop has to
  // be still running at tick 70 for the second rise to count.
  t.eingaben = {{20, 1, 1}, {60, 1, 0}, {70, 1, 1}};
  t.Starte();
  // Edge-triggered: once per rise, masked while the handler runs.
  EXPECT_EQ(t.Wert("M2", 11), "2.000000");
  // RETURN 0 goes back to the interrupted line, so no pass of the loop is lost and M1 still
  // reaches 40.
  EXPECT_EQ(t.Wert("M1", 11), "40.000000");
  EXPECT_EQ(t.Meldungen(), "");

  Testlauf schon(Programme{
      {"10 DEF ACT 2, M_IN(1) = 1 GOTO 100", "20 ACT 2 = 1", "30 M1 = 1", "40 END", "100 M2 = 5", "110 END"}});
  // The input is on from tick 0, before ACT enables the interrupt, so no rise happens afterwards;
  // the first test still counts it as one.
  schon.eingaben = {{0, 1, 1}};
  schon.Starte();
  // Line 30 is the line the interrupt takes the place of.
  EXPECT_EQ(schon.Zeilen(), "10 20 30 100 110") << "fires at the first test after ACT";
  EXPECT_EQ(schon.Wert("M1", 11), "0.000000");

  Testlauf aus(Programme{
      {"10 DEF ACT 1, M_IN(1) = 1 GOTO 100", "20 ACT 1 = 1", "30 ACT 1 = 0", "40 M1 = 1", "50 END", "100 END"}});
  aus.eingaben = {{3, 1, 1}};
  aus.Starte();
  EXPECT_EQ(aus.Zeilen(), "10 20 30 40 50");
}

// Moves are compared as the motion type followed by the first three target values: 1 is a joint
// move, -1 a straight line and 3 an arc. An entry is made when a move is posted, not when it is
// finished.
TEST(RoboterEngine, Motion) {
  const Programm punkte = {"1 P1 = (100,0,0,0,0,0)", "2 P2 = (200,0,0,0,0,0)", "3 P3 = (100,100,0,0,0,0)",
                           "4 P9 = (5000,0,0,0,0,0)"};
  auto mit = [&](Programm p) {
    Programm z = punkte;
    z.insert(z.end(), p.begin(), p.end());
    return z;
  };
  // The 3 by 2 pallet has its fifth place in the middle of the second row, at (150,100), and place
  // 9 is beyond its six, so no move follows. After the redefinition to 1 by 1, place 2 is beyond
  // it in the same way. The arc through the three corners has its centre at (150,50) and radius
  // 70.711, so the target is its top, y = 120.711. Hand numbers are clamped to 1..8: HCLOSE 0
  // closes hand 1 and HCLOSE 12 hand 8, which gives 1 * 10 + 1 = 11.
  Pruefe({
      {"MOV posts a joint move, MVS a straight line",
       mit({"10 MOV P1", "20 MVS P2", "30 END"}),
       "-",
       {},
       "",
       "1(100,0,0) -1(200,0,0)"},
      {"approach distance along the hand, with a sign and a variable",
       mit({"10 MOV P1, -50", "20 M1 = 20", "30 MOV P1, -M1", "40 END"}),
       "-",
       {},
       "",
       "1(100,0,50) 1(100,0,20)"},
      {"an unreachable pose stays and moves nothing",
       mit({"10 MOV P9", "20 END"}),
       "1 2 3 4 10",
       {},
       "",
       "",
       60,
       false},
      {"WTHIF SKIP that holds at the start",
       mit({"10 M_OUT(1) = 1", "20 MOV P1 WTHIF M_OUT(1) = 1, SKIP", "30 END"}),
       "-",
       {},
       "",
       ""},
      {"WTH sets with the move",
       mit({"10 MOV P1 WTH M_OUT(3) = 1", "20 END"}),
       "-",
       {{"M_OUT", 6, "3", "1"}},
       "",
       "1(100,0,0)"},
      {"MVR approaches by a line, then the arc",
       mit({"10 MVR P1, P3, P2", "20 END"}),
       "-",
       {},
       "",
       "-1(100,0,0) 3(200,0,0)"},
      {"MVC ends where it starts",
       mit({"10 MOV P1", "20 MVC P1, P3, P2", "30 END"}),
       "-",
       {},
       "",
       "1(100,0,0) -1(100,0,0) 3(100,0,0)"},
      {"DEF PLT and PLT: zigzag rows, a straight move to a point",
       mit({"10 DEF PLT 1, P1, P2, P3, 3, 2, 1", "20 PLT 1, 5", "30 PLT 1, 9", "40 END"}),
       "-",
       {},
       "",
       "-1(150,100,0)"},
      {"DEF PLT run again replaces its pallet",
       mit({"10 DEF PLT 1, P1, P2, P3, 3, 2, 1", "20 DEF PLT 1, P1, P2, P3, 1, 1, 2", "30 PLT 1, 1", "40 PLT 1, 2",
            "50 END"}),
       "-",
       {},
       "",
       "-1(100,0,0)"},
      {"pallet on an arc",
       mit({"10 DEF PLT 2, P1, P2, P3, 4, 7, 3", "20 PLT 2, 3", "30 END"}),
       "-",
       {},
       "",
       "-1(150,120.711,0)"},
      {"hands: clamped numbers, M_HNDCQ",
       {"10 HCLOSE 0", "20 HOPEN 12", "30 HCLOSE 12", "40 M1 = M_HNDCQ(1) * 10 + M_HNDCQ(8)", "50 END"},
       "-",
       {{"M1", 11, "", "11.000000"}}},
      {"OVRD clamps to 1..100",
       {"10 OVRD 150", "20 M1 = M_OVRD", "30 OVRD 0", "40 M2 = M_OVRD", "50 END"},
       "-",
       {{"M1", 11, "", "100.000000"}, {"M2", 11, "", "1.000000"}}},
      {"SPD and TOOL",
       {"10 SPD 40", "20 P5 = (1,2,3,4,5,6)", "30 TOOL P5", "40 M1 = P_TOOL.Z", "50 END"},
       "-",
       {{"M1", 11, "", "3.000000"}, {"M_SPD", 11, "", "40.000000"}}},
  });
}

// Hand 1 is entry 0 of Befehlszustand, and the number -3 is clamped to that hand.
TEST(RoboterEngine, HandCommandsReachTheRobot) {
  Testlauf t(Programme{{"10 HCLOSE 1", "20 END"}});
  t.Starte();
  EXPECT_EQ(t.roboter->Befehlszustand[0], 1);
  Testlauf o(Programme{{"10 HOPEN -3", "20 END"}});
  // Starts with the hand closed; otherwise the expected 0 could not be told from an untouched
  // entry.
  o.roboter->Befehlszustand[0] = 1;
  o.Starte();
  EXPECT_EQ(o.roboter->Befehlszustand[0], 0);
}

// The linear speed is 100 * 50 % * 40 % = 20 and the joint speed 100 * 50 % * 20 % = 10. SPD acts
// on the first only and JOVRD on the second only, and the repeated OVRD resets neither.
TEST(RoboterEngine, SpeedsFollowOverrideAndSpd) {
  Testlauf t(Programme{{"10 OVRD 50", "20 SPD 40", "30 JOVRD 20", "40 OVRD 50", "50 END"}});
  t.Starte();
  EXPECT_FLOAT_EQ(t.roboter->GeschwindigkeitLinear, 100.0f * 50 * 40 / 10000);
  EXPECT_FLOAT_EQ(t.roboter->GeschwindigkeitGelenk, 100.0f * 50 * 20 / 10000);
}

// Lines of the second program are listed with the prefix "2:". The argument is handed over by
// position: M1 = 5 arrives as M9, and M8 = 10 is then read from the variables of program index 1.
TEST(RoboterEngine, CallpAndFprm) {
  Testlauf t(Programme{{"10 M1 = 5", "20 CALLP \"PRG2\", M1", "30 M2 = 1", "40 END"},
                       {"10 FPRM M9", "20 M8 = M9 * 2", "30 END"}});
  t.Starte();
  EXPECT_EQ(t.Zeilen(), "10 20 2:10 2:20 2:30 30 40");
  EXPECT_EQ(t.Wert("M8", 11, "", 1), "10.000000");
  EXPECT_EQ(t.Wert("M2", 11), "1.000000");
  EXPECT_EQ(t.lauf.Statustext(), "P1: Programm beendet");

  Testlauf ohneEnde(Programme{{"10 CALLP \"PRG2\"", "20 M2 = 1"}, {"10 M3 = 1"}});
  ohneEnde.Starte();
  EXPECT_EQ(ohneEnde.Zeilen(), "10 2:10 20") << "a called program that runs out returns";

  Testlauf selbst(Programme{{"10 CALLP \"PRG1\"", "20 M2 = 1"}});
  selbst.Starte();
  EXPECT_EQ(selbst.Zeilen(), "10");
  EXPECT_EQ(selbst.Meldungen(), "P1, Rekursionen nicht erlaubt !");
  ASSERT_EQ(selbst.boxen.Count(), 1u);
  EXPECT_EQ(selbst.boxen.Last().caption, "Testportal");
  EXPECT_EQ(selbst.boxen.Last().Icon(), MB::IconError);

  Testlauf kette(Programme{{"10 CALLP \"PRG2\"", "20 END"}, {"10 CALLP \"PRG1\"", "20 END"}});
  kette.Starte();
  EXPECT_EQ(kette.Meldungen(), "P2, Rekursionen nicht erlaubt !");
  EXPECT_EQ(kette.Zeilen(), "10 2:10 20");

  // Without a program of that name the run ends at the call, after one message.
  Testlauf fehlt(Programme{{"10 CALLP \"PRG9\"", "20 END"}});
  fehlt.Starte();
  EXPECT_EQ(fehlt.Meldungen(), "Programm nicht gefunden:\n\nPRG9");
  EXPECT_EQ(fehlt.Zeilen(), "10");
}

// All programs are translated before the first line runs, so an error in the third stops a run
// whose first program is correct. Only the first error is reported, although the fourth program is
// incomplete too. Fehlerprogramm counts from 0, while the message counts from 1 and says P3.
TEST(RoboterEngine, TranslationAtRunStart) {
  Testlauf t(Programme{{"10 END"}, {"10 END"}, {"10 M1 = 1", "20 GOTO 99"}, {"10 X = "}});
  const int takte = t.Starte();
  EXPECT_LT(takte, 3);
  EXPECT_EQ(t.Meldungen(), "P3, Zeile 2:\n\n99: Sprungmarke / Zeilennummer nicht gefunden !");
  EXPECT_EQ(t.lauf.Fehlerprogramm(), 2);
  EXPECT_EQ(t.lauf.Anweisungsanzahl(3), 0) << "all arrays freed";
  t.lauf.Takt();
  EXPECT_EQ(t.lauf.Statustext(), "Programm angehalten");

  // Each line is valid by itself; the missing NEXT shows only when the structure of the whole
  // program is checked.
  Testlauf offen(Programme{{"10 FOR M1 = 1 TO 2"}});
  offen.Starte();
  EXPECT_EQ(offen.Meldungen(), "P1, Fehler in Programmstruktur:\n\nFehler in FOR NEXT Anweisung !");

  Testlauf ohneEnde(Programme{{"10 M1 = 1"}});
  // A move order is pending before the run starts, so that the -1 at the end proves the order was
  // withdrawn.
  ohneEnde.roboter->Fahrauftrag = 1;
  ohneEnde.Starte();
  EXPECT_EQ(ohneEnde.lauf.Statustext(), "P1: Programm beendet");
  EXPECT_EQ(ohneEnde.roboter->Fahrauftrag, -1);

  Testlauf fremd(Programme{{"10 M1 = 1"}});
  fremd.roboter->ExternerEditorAktiv = 1;
  fremd.roboter->ExternerEditorNr = 3;
  fremd.Starte();
  EXPECT_EQ(fremd.Zeilen(), "") << "no program is translated for an outside controller";
  EXPECT_EQ(fremd.lauf.Statustext(), "P1: Programm beendet");
}

// A run that is not shown reaches its end and withdraws the move order but leaves Programmlauf at
// 1, so Starte goes on to its limit of 30 ticks.
TEST(RoboterEngine, AnEndedRunThatIsNotShownKeepsRunning) {
  Testlauf t(Programme{{"10 M1 = 1"}});
  t.lauf.Angezeigt = false;
  EXPECT_EQ(t.Starte(30), 30);
  EXPECT_TRUE(t.lauf.Beendet());
  EXPECT_EQ(t.roboter->Programmlauf, 1);
  EXPECT_EQ(t.roboter->Fahrauftrag, -1);
}

// The points are filled in after the constructor and before Starte, because they are turned into
// variables when the run starts. M1 is P1.Y + J1.J8 = 20 + 8 = 28, and MOV P1 shows that the same
// point also serves as a target.
TEST(RoboterEngine, TeachPointsBecomeVariables) {
  Testlauf t(Programme{{"10 M1 = P1.Y + J1.J8", "20 MOV P1", "30 END"}});
  Teachpunkt& p = t.roboter->Teachpunkte[0];
  std::strcpy(p.Name, "P1");
  const float werte[8] = {10, 20, 30, 90, 0, 0, 0, 0};
  std::memcpy(p.Werte, werte, sizeof werte);
  Teachpunkt& j = t.roboter->Teachpunkte[1];
  std::strcpy(j.Name, "J1");
  for (int i = 0; i < 8; ++i) j.Werte[i] = static_cast<float>(i + 1);
  t.roboter->AnzahlTeachpunkte = 2;
  t.Starte();
  EXPECT_EQ(t.Wert("P1", 1), "(10.00,20.00,30.00,90.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)");
  EXPECT_EQ(t.Wert("M1", 11), "28.000000");
  EXPECT_EQ(t.Wert("J1", 2), "(1.00,2.00,3.00,4.00,5.00,6.00,7.00,8.00)");
  EXPECT_EQ(t.Wert("J1.J9", 11), "Internal error") << "joint points get J1..J8 only";
  EXPECT_EQ(t.Fahrten(), "1(10,20,30)");
}

// A teach list filled to its maximum exceeds the variable store. The run then stops before the
// first line, so the list of executed lines stays empty.
TEST(RoboterEngine, AFullStoreRefusesTeachPoints) {
  Testlauf t(Programme{{"10 END"}});
  for (int i = 0; i < MaxTeachpunkte; ++i) {
    std::snprintf(t.roboter->Teachpunkte[i].Name, TeachpunktnameLaenge, "P%d", i);
  }
  t.roboter->AnzahlTeachpunkte = MaxTeachpunkte;
  t.Starte();
  EXPECT_EQ(t.Meldungen(), "Variablenspeicher 10 erschöpft !");
  EXPECT_EQ(t.Zeilen(), "");
}

}  // namespace

namespace {

TEST(RoboterEngine, LevelsReachedByJumps) {
  // KRL: UNTIL and EXIT reached without their level go on with the next line.
  Testlauf t(Programme{{"10 M1 = 0", "20 GOTO 40", "30 REPEAT", "40 UNTIL M1 = 1", "50 GOTO 80", "60 LOOP", "70 M1 = 2",
                        "80 EXIT", "90 ENDLOOP", "100 END"}},
             true);
  t.Starte();
  EXPECT_EQ(t.Zeilen(), "10 20 40 50 80 90 100");
  EXPECT_EQ(t.Meldungen(), "");
}

// An array element never assigned reads as 0, so M1 is 5 + 0.
TEST(RoboterEngine, ElementsAndOutputGroups) {
  Testlauf t(Programme{{"10 DIM M9(2,3)", "20 M9(1,2) = 5", "30 M1 = M9(1,2) + M9(2,3)", "40 P1 = (10,20,30,0,0,0)",
                        "50 MOV P1", "60 M2 = P_CURR.Y", "70 M_OUTW(8) = &H8001", "80 END"}});
  t.roboter->TypDigiOut = 1;  // word groups
  t.roboter->AnzahlDigiOut = 1;
  t.roboter->AdrDigiOut[0] = 0;
  t.Starte();
  EXPECT_EQ(t.Meldungen(), "");
  EXPECT_EQ(t.Wert("M1", 11), "5.000000");
  EXPECT_EQ(t.Wert("M2", 11), "20.000000") << "P_CURR follows the robot";
  EXPECT_EQ(t.Wert("P_CURR", 1), "(10.00,20.00,30.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)");
  // Bit 0 of &H8001 lands on output 8, which is 0x0100. Bit 15 would be output 23, outside the 16
  // outputs of the group, and is dropped.
  EXPECT_EQ(t.roboter->DigiOut[0], 0x0100u) << "from output 8 the word group is cut at its end";
}

// With an outside editor set, the run first asks whether programs should be loaded. The answers
// are scripted before Starte, since the box is opened during the run.
TEST(RoboterEngine, OutsideProgramFiles) {
  Testlauf t(Programme{{"10 END"}});
  t.roboter->ExternerEditorAktiv = 1;
  t.roboter->ExternerEditorNr = 1;
  // The hook returns the name of a file that could not be loaded, and that name appears in the
  // second message.
  t.lauf.LadeExterneProgramme = [] { return std::string("prog/ROBOTER.mb4"); };
  t.boxen.Script({ID::Ok});
  t.Starte();
  ASSERT_EQ(t.boxen.Count(), 2u);
  EXPECT_EQ(t.boxen.Calls()[0].text,
            "Programme und Teachliste aus Datei laden ?\n(Bestehende Programme und Positionen werden überschrieben !)");
  EXPECT_EQ(t.boxen.Calls()[0].Buttons(), MB::OkCancel);
  EXPECT_EQ(t.boxen.Calls()[1].text, "Programm nicht gefunden:\n\nprog/ROBOTER.mb4");
  EXPECT_EQ(t.lauf.Fehlerzeile(), 0);
  EXPECT_EQ(t.roboter->Programmlauf, 0);

  Testlauf abbrechen(Programme{{"10 M1 = 1", "20 END"}});
  abbrechen.roboter->ExternerEditorAktiv = 1;
  abbrechen.roboter->ExternerEditorNr = 2;  // KRL program files: the KRL-worded translator
  // Cancel skips the loading and is no error: the programs already set are translated and run to
  // the end.
  abbrechen.boxen.Script({ID::Cancel});
  abbrechen.Starte();
  EXPECT_EQ(abbrechen.Zeilen(), "10 20") << "cancelled: the programs as they are";
}

}  // namespace

namespace {

// Declares one array after another until the store for position arrays is exactly full, so the
// pallet is the first thing that finds no room.
TEST(RoboterEngine, APalletThatDoesNotFitIsAFullStore) {
  Programm p = {"1 P1 = (0,0,0,0,0,0)", "2 P2 = (100,0,0,0,0,0)", "3 P3 = (0,100,0,0,0,0)"};
  for (int i = 0; i < Speicherkapazitaet(Werttyp::PositionFeld); ++i)
    p.push_back(std::to_string(10 + i) + " DIM PA" + std::to_string(i) + "(1)");
  p.push_back("9000 DEF PLT 1, P1, P2, P3, 2, 2, 1");
  p.push_back("9010 END");
  Testlauf t(Programme{p});
  t.Starte(3000);
  // DEF PLT is the last line but one, so its position counted from 1 is the number of lines minus
  // 1.
  EXPECT_EQ(t.Meldungen(), "P1, Zeile " + std::to_string(p.size() - 1) + ":\n\nVariablenspeicher 20 erschöpft !");
}

}  // namespace
