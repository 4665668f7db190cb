#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "EditorStandIn.h"
#include "model/Roboterdaten.h"
#include "robotops/Protokoll.h"

namespace {

class ProtokollTest : public ::testing::Test {
 protected:
  ProtokollTest() : uebergabe(editor, puffer), protokoll(robot, puffer, uebergabe) {
    robot.Station = 0;
    robot.Achsanzahl = 6;
    std::strcpy(robot.Typenbezeichnung, "R1");
    robot.Teachpunkte.Anlegen(MaxTeachpunkte);
    for (int i = 0; i < 5; ++i) editor.programme[0].push_back("10" + std::to_string(i) + " MOV P1");
    editor.programme[1] = {"10 A", "20 B"};
  }
  // Raises the count to at least i + 1 and does not lower it. Positions are stored X, Z, Y but
  // replies print X, Y, Z, so a stored 1, 2, 3 is expected as 1.000, 3.000, 2.000.
  void Punkt(int i, const char* name, float x) {
    Teachpunkt& t = robot.Teachpunkte[i];
    std::strcpy(t.Name, name);
    t.KartesischePosition[0] = x;
    t.KartesischePosition[1] = 2;  // Z in scene order
    t.KartesischePosition[2] = 3;  // Y
    robot.AnzahlTeachpunkte = std::max(robot.AnzahlTeachpunkte, i + 1);
  }
  std::string A(const std::string& befehl) { return protokoll.Bearbeite("1;1;" + befehl).text; }

  // Members are built in declaration order: uebergabe takes editor and puffer, and protokoll takes
  // robot, puffer and uebergabe, so those must stand above the objects built from them.
  Roboterdaten robot;
  RoboterprogrammpufferSatz puffer;
  EditorStandIn editor;
  SofortigeUebergabe uebergabe;
  MelfaProtokoll protokoll;
};

TEST_F(ProtokollTest, OpenAnswersTheIdentityOfASixAxisRobot) {
  EXPECT_EQ(A("OPEN=USER"),
            "QoK3F;3F;7,0;3,5,A,1E,32,46,64;MB4;PRM;R1;CRn-5xx;MELFA;03-11-19;VER.J4;ENG;COPYRIGHT(C)1999-2011 "
            "MITSUBISHI;1;1;8;");
  EXPECT_EQ(editor.gelesen, 1);
}

struct Fall {
  const char* anfrage;
  const char* antwort;
  int lesungen;
};

class ProtokollTabelle : public ProtokollTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(ProtokollTabelle, AnswersTheRequest) {
  robot.TcpPose[0] = 1;
  robot.TcpPose[1] = 3;  // Z
  robot.TcpPose[2] = 2;  // Y
  robot.TcpPose[3] = 4;
  robot.TcpPose[4] = 6;  // C
  robot.TcpPose[5] = 5;  // B
  robot.Geschwindigkeit = 50;
  // The buffer is filled beforehand and the counter cleared, so lesungen counts the reads the
  // request itself causes; LISTI finds its lines without one.
  editor.Lies(puffer);
  editor.gelesen = 0;
  EXPECT_EQ(protokoll.Bearbeite(GetParam().anfrage).text, GetParam().antwort);
  EXPECT_EQ(editor.gelesen, GetParam().lesungen);
}

INSTANTIATE_TEST_SUITE_P(
    Befehle, ProtokollTabelle,
    ::testing::Values(Fall{"1;1;PARRLNG", "QoKRLNG;1;1", 0}, Fall{"1;1;PARXYZ", "QoK", 0},
                      Fall{"1;1;PARMEXTL", "QoKMEXTL;0.00;0.00;0.00;0.00;0.00;0.00;6", 0}, Fall{"1;1;PDIR9", "QoK", 0},
                      Fall{"1;1;PDIR0", "QoKPRG1.MB4;123;24-05-0112:00:00;8;105984;12;;5;2;115850;60;60;1903", 1},
                      Fall{"1;1;PDIRTOP", "QoKPRG1.MB4;123;24-05-0112:00:00;8;105984;12;;5;2;115850;60;60;1903", 1},
                      Fall{"1;1;PDIR2", "QoKPRG2.MB4;123;24-05-0112:00:00;8;105984;12;;2;2;115850;60;60;1903", 1},
                      Fall{"1;1;PPOSF", "QoKX;1.00;Y;2.00;Z;3.00;A;4.00;B;5.00;C;6.00;;6,0;50.00;0.00;00000000", 0},
                      Fall{"1;1;PRGRD", "QoKPRG1.MB4;", 0}, Fall{"1;1;XYZ", "QoK", 0}, Fall{"", "QoK", 0},
                      Fall{"PRGRD", "QoKPRG1.MB4;", 0}, Fall{"1;1;CLOSE", "QoK", 0},
                      Fall{"1;1;LISTI TOP", "QoK100 MOV P1", 0}, Fall{"1;1;LISTI<", "QoK100 MOV P1", 0},
                      Fall{"1;1;LISTI 3", "QoK102 MOV P1", 0}, Fall{"1;1;LISTI 0", "QoK", 0},
                      Fall{"1;1;LISTI 99999", "QoK", 0}, Fall{"1;1;LISTI 99999999999999", "QoK", 0}));

TEST_F(ProtokollTest, ListingEndThenStepsAtTheEnd) {
  editor.Lies(puffer);
  EXPECT_EQ(A("LISTI END"), "QoK104 MOV P1");
  EXPECT_EQ(protokoll.Zeile(), 5);
  EXPECT_EQ(A("LISTI +1"), "QoK");
  EXPECT_EQ(A("LISTI -1"), "QoK104 MOV P1");
  EXPECT_EQ(A("LISTI TOP"), "QoK100 MOV P1");
  EXPECT_EQ(A("LISTI -1"), "QoK");
  EXPECT_EQ(A("LISTI +1"), "QoK101 MOV P1");
}

TEST_F(ProtokollTest, ListingOfAnEmptyProgram) {
  editor.programme[0].clear();
  editor.Lies(puffer);
  EXPECT_EQ(A("LISTI END"), "QoK");
  EXPECT_EQ(A("LISTI -1"), "QoK");
  EXPECT_EQ(A("LISTI +1"), "QoK");
}

// At the first point -1 answers bare and stays, since the next +1 gives P2. At the last point ++1
// answers bare and the index remains 1.
TEST_F(ProtokollTest, PointsAtBothEnds) {
  EXPECT_EQ(A("VAL<;P"), "QoK");  // no points yet
  Punkt(0, "P1", 1);
  Punkt(1, "P2", 7);
  EXPECT_EQ(A("VAL<;P"), "QoKP1=(1.000,3.000,2.000,0.000,0.000,0.000)(0,0)");
  EXPECT_EQ(A("VAL-1;P"), "QoK");
  EXPECT_EQ(A("VAL+1;P"), "QoKP2=(7.000,3.000,2.000,0.000,0.000,0.000)(0,0)");
  EXPECT_EQ(A("VAL++1;P"), "QoK");
  EXPECT_EQ(protokoll.Punkt(), 1);
  EXPECT_EQ(A("VAL>;P"), "QoKP2=(7.000,3.000,2.000,0.000,0.000,0.000)(0,0)");
  EXPECT_EQ(A("VAL--1;P"), "QoKP2=(7.000,3.000,2.000,0.000,0.000,0.000)(0,0)");
  EXPECT_EQ(A("VAL-1;P"), "QoKP1=(1.000,3.000,2.000,0.000,0.000,0.000)(0,0)");
  EXPECT_EQ(A("VALJ"), "QoK");
  EXPECT_EQ(A("VAL+1;X"), "QoK");
}

TEST_F(ProtokollTest, PointAloneAddressesTheCurrentPoint) {
  EXPECT_EQ(A("VALP"), "QoK");
  Punkt(0, "P1", 1);
  EXPECT_EQ(A("VALP"), "QoKP1=(1.000,3.000,2.000,0.000,0.000,0.000)(0,0)");
}

TEST_F(ProtokollTest, LoadSelectsTheProgramByName) {
  EXPECT_EQ(A("LOAD=PRG2.MB4"), "QoK");
  EXPECT_EQ(protokoll.Programm(), 1);
  EXPECT_EQ(A("LISTI TOP"), "QoK10 A");
  EXPECT_EQ(A("LOAD=NOPE.MB4"), "QoK");
  EXPECT_EQ(protokoll.Programm(), 1);
}

// Lines gather in the buffer and reach the editor at CLOSE: geladen is 0 after the third line and
// 1 once the reply is there. They replace the two lines program 1 held.
TEST_F(ProtokollTest, DownloadOfThreeLinesReloadsBeforeTheCloseReply) {
  A("LOAD=PRG2.MB4");
  EXPECT_EQ(A("EDATA10 MOV P1"), "QoK");
  EXPECT_TRUE(protokoll.Download());
  A("EDATA20 MOV P2");
  A("EDATA30 END");
  EXPECT_EQ(editor.geladen, 0);
  const MelfaProtokoll::Antwort a = protokoll.Bearbeite("1;1;CLOSE");
  EXPECT_TRUE(a.schliessen);
  EXPECT_EQ(editor.geladen, 1);
  EXPECT_EQ(puffer.Zeilenanzahl[1], "3");
  EXPECT_EQ(editor.programme[1], (std::vector<std::string>{"10 MOV P1", "20 MOV P2", "30 END"}));
  EXPECT_FALSE(protokoll.Download());
}

// The buffer holds five lines beforehand. Digits without a statement reset the count to 0 and
// empty the first line, but begin no download.
TEST_F(ProtokollTest, FirstDownloadLineOfDigitsIsDroppedWhenTheProgramHadLines) {
  editor.Lies(puffer);
  A("EDATA5");
  EXPECT_FALSE(protokoll.Download());
  EXPECT_EQ(puffer.Zeilenanzahl[0], "0");
  EXPECT_EQ(puffer.Zeilen[0], "");
}

TEST_F(ProtokollTest, DownloadedPositionAppendsANewClearedPoint) {
  Punkt(0, "P1", 1);
  Teachpunkt& alt = robot.Teachpunkte[1];
  // Leftovers are planted in entry 1, just past the count, because the new point reuses that entry
  // and must not inherit them.
  alt.Werte[7] = 99;
  std::strcpy(alt.Beschreibung, "alt");
  EXPECT_EQ(A("EDATAJ9=(1,2,3,4,5,6)(7,0)"), "QoK");
  ASSERT_EQ(robot.AnzahlTeachpunkte, 2);
  const Teachpunkt& t = robot.Teachpunkte[1];
  EXPECT_STREQ(t.Name, "J9");
  EXPECT_EQ(t.Werte[0], 1);
  EXPECT_EQ(t.Werte[5], 6);
  EXPECT_EQ(t.Werte[6], 0);  // beyond the robot's six axes
  EXPECT_EQ(t.Werte[7], 0);
  EXPECT_STREQ(t.Beschreibung, "");
  EXPECT_FALSE(protokoll.Download());
}

// The request gives X, Y, Z, A, B, C as 1 to 6; the converter must receive 1, 3, 2, 4, 6, 5. What
// it writes into w becomes the point's joint values.
TEST_F(ProtokollTest, PointNamedPIsConvertedInSceneOrder) {
  float gesehen[8] = {};
  protokoll.SetzeGelenkwandler([&](Roboterdaten&, float w[8]) {
    std::copy(w, w + 8, gesehen);
    for (int i = 0; i < 8; ++i) w[i] = 10.0f * i;
    return true;
  });
  A("EDATAP1=(1,2,3,4,5,6)(7,0)");
  EXPECT_EQ(gesehen[1], 3);  // Z before Y
  EXPECT_EQ(gesehen[2], 2);
  EXPECT_EQ(gesehen[4], 6);  // C before B
  EXPECT_EQ(robot.Teachpunkte[0].Werte[3], 30);
}

// With the hand-over closed the buffer stays empty, so name and line count are blank while the
// fixed fields still appear.
TEST_F(ProtokollTest, HandOverThatTimesOutStillAnswers) {
  uebergabe.offen = false;
  EXPECT_EQ(A("PDIR1"), "QoK.MB4;;;8;105984;12;;;;115850;60;60;1903");
  EXPECT_EQ(protokoll.Fehlgeschlagen(), 1);
}

// ---- hostile input ------------------------------------------------------------

TEST_F(ProtokollTest, TenThousandLinesKeepToTheProgramBlock) {
  for (int i = 0; i < 10000; ++i) A("EDATA" + std::to_string(i) + " X");
  EXPECT_EQ(puffer.Zeilenanzahl[0], "2048");
  EXPECT_EQ(puffer.Zeilen[ZeilenProProgramm], "");  // program 2 untouched
  A("CLOSE");
  EXPECT_EQ(editor.programme[0].size(), 2048u);
}

TEST_F(ProtokollTest, SixHundredPointsKeepToTheTeachList) {
  for (int i = 0; i < 600; ++i) A("EDATAJ" + std::to_string(i) + "=(1,2,3,4,5,6)(0,0)");
  EXPECT_EQ(robot.AnzahlTeachpunkte, MaxTeachpunkte);
}

TEST_F(ProtokollTest, OverlongNameAndManyNumbersStayInTheirFields) {
  A("EDATA" + std::string(100, 'J') + "=(1,2,3,4,5,6,7,8,9,10,11,12)(1,2,3)");
  ASSERT_EQ(robot.AnzahlTeachpunkte, 1);
  EXPECT_EQ(std::strlen(robot.Teachpunkte[0].Name), static_cast<size_t>(TeachpunktnameLaenge - 1));
}

// The prefix "1;1;EDATA" takes 9 characters, so a request cut at MaxAnfrageLaenge leaves
// MaxAnfrageLaenge - 9 for the line. Listing it adds the 3 characters of QoK, which still fits.
TEST_F(ProtokollTest, OverlongRequestIsCutAndTheReplyBounded) {
  const std::string lang = "1;1;EDATA" + std::string(2000, 'A');
  EXPECT_EQ(protokoll.Bearbeite(lang).text, "QoK");
  EXPECT_EQ(puffer.Zeilen[0].size(), static_cast<size_t>(MaxAnfrageLaenge - 9));
  A("LISTI TOP");
  EXPECT_LE(A("LISTI TOP").size(), static_cast<size_t>(MaxAnfrageLaenge));
}

// The seed is fixed, so a failing round can be repeated. Known words are mixed with raw bytes to
// get past the command match, and state left by one round carries into the next.
TEST_F(ProtokollTest, RandomBytesNeverCrashOrOverflow) {
  std::mt19937 zufall(4711);
  const char* woerter[] = {"OPEN", "PAR", "PDIR", "LISTI", "VAL", "LOAD=", "EDATA", "CLOSE", "(",
                           ")",    "=",   ";",    "+1",    "-1",  "P",     "END",   "<",     ">"};
  for (int runde = 0; runde < 20000; ++runde) {
    std::string anfrage;
    const int teile = static_cast<int>(zufall() % 8);
    for (int i = 0; i < teile; ++i) {
      if (zufall() % 2)
        anfrage += woerter[zufall() % (sizeof woerter / sizeof *woerter)];
      else
        anfrage += static_cast<char>(zufall() % 256);
    }
    const std::string antwort = protokoll.Bearbeite(anfrage).text;
    ASSERT_EQ(antwort.rfind("QoK", 0), 0u);
    ASSERT_LE(antwort.size(), static_cast<size_t>(MaxAnfrageLaenge));
  }
  EXPECT_LE(robot.AnzahlTeachpunkte, MaxTeachpunkte);
  for (int k = 0; k < RoboterProgramme; ++k) EXPECT_LE(std::atoi(puffer.Zeilenanzahl[k].c_str()), ZeilenProProgramm);
}

}  // namespace
