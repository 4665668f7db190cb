/*
 * Steps a robot's RT ToolBox link against a scripted control and checks which numbered requests go
 * out, when they repeat and what their answers change in robot and panel. The clock is a plain
 * number the tests advance, so gaps and time-outs need no waiting. Request 214 concerns outputs,
 * 218 inputs, 229 the hand command and 235 the joints. An answer raises the event the link has
 * bound, and normally frees its request to be sent again. Robot and panel live in global tables,
 * reset before and after each fixture test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RTToolBoxSupport.h"
#include "model/Globals.h"
#include "robotops/RTToolBoxVerbindung.h"
#include "robotops/RobotDlg.h"

namespace {

class RTToolBoxTest : public ::testing::Test {
 protected:
  RTToolBoxTest()
      : link(fake.Fabrik(), [this](Roboterdaten&, const float w[], int n) { fahrten.emplace_back(w, w + n); }) {}
  void SetUp() override {
    ResetGlobals();
    RTToolBoxRoboter(Robotertabelle[0], 0, 2);
    panel().Bild.aufgebaut = true;
  }
  void TearDown() override { ResetGlobals(); }
  static CRobotDlg& panel() { return theRobotDlg(0); }
  static Roboterdaten& robot(int i = 0) { return Robotertabelle[0].Roboter[i]; }
  // Steps every 5 ms of driven time.
  void Laufe(std::int64_t bis) {
    // The end is included and jetzt finishes one step beyond it: Laufe(200) leaves 205.
    // Laufe(jetzt) therefore makes exactly one step, and an end already passed makes none.
    for (; jetzt <= bis; jetzt += 5) ASSERT_EQ(link.Schritt(robot(), panel(), jetzt), 1);
  }

  // fake must be declared before link. Members are destroyed in reverse order, and the control
  // object owned by the link still writes to the fake in its destructor.
  MelfaRxMFake fake;
  std::vector<std::vector<float>> fahrten;
  RTToolBoxVerbindung link;
  std::int64_t jetzt = 0;
};

TEST_F(RTToolBoxTest, RequestsFollowTheRobotsGroups) {
  struct Fall {
    int ein, aus;
    std::vector<int> nummern;
  };
  const Fall faelle[] = {
      {0, 0, {235, 229}},
      {1, 0, {235, 218, 229}},
      {0, 1, {235, 214, 229}},
      {2, 3, {235, 214, 218, 229}},
  };
  for (const Fall& f : faelle) {
    MelfaRxMFake rx;
    // No move callback is needed because no joint answer arrives. The 1000 ms driven below must
    // stay under the time-out, or the requests would go out twice.
    RTToolBoxVerbindung l(rx.Fabrik(), nullptr);
    robot().AnzahlDigiIn = f.ein;
    robot().AnzahlDigiOut = f.aus;
    // Nothing is answered: every request is sent once and then waits.
    for (std::int64_t t = 0; t < 1000; t += 5) l.Schritt(robot(), panel(), t);
    EXPECT_EQ(rx.Nummern(), f.nummern) << f.ein << " in, " << f.aus << " out";
  }
}

TEST_F(RTToolBoxTest, RequestTextsCarryTheIOLayout) {
  robot().TypDigiIn = 1;  // 16 bits: four hex digits
  robot().AnzahlDigiIn = 1;
  robot().AdrDigiIn[0] = 16;
  robot().DigiIn[0] = 0x2A;
  robot().AnzahlDigiOut = 2;
  robot().AdrDigiOut[0] = 0;
  robot().AdrDigiOut[1] = 8;
  Laufe(0);
  EXPECT_EQ(fake.Texte(235), std::vector<std::string>{"-1\n1\n0"});
  EXPECT_EQ(fake.Texte(214), std::vector<std::string>{"0\n2\n0\n1"});
  EXPECT_EQ(fake.Texte(218), std::vector<std::string>{"16\n002A"});
  EXPECT_EQ(fake.Texte(229), std::vector<std::string>{"1"});
}

// An answer moves on to the next group and wraps after the last: 0, 1, 2, 0. After four answers
// the next group is 1.
TEST_F(RTToolBoxTest, InputRequestsCycleThroughTheGroups) {
  robot().AnzahlDigiIn = 3;
  for (int g = 0; g < 3; ++g) {
    robot().AdrDigiIn[g] = 8 * g;
    robot().DigiIn[g] = static_cast<std::uint32_t>(0xA0 + g);
  }
  for (int i = 0; i < 4; ++i) {
    Laufe(jetzt + 100);
    fake.Antworte(218, "ok");
  }
  EXPECT_EQ(fake.Texte(218), (std::vector<std::string>{"0\nA0", "8\nA1", "16\nA2", "0\nA0"}));
  EXPECT_EQ(link.Eingangsgruppe(), 1);
}

// Item one names the robot counted from 1, item two its hand state: "2" sets the command of robot
// index 0 and "0" clears it. The link also acknowledges the answer with its full text.
TEST_F(RTToolBoxTest, HandAnswerSetsTheCommandOfTheNamedRobotAndLocksTheBox) {
  Laufe(0);
  fake.Antworte(229, Antworttext({"1", "2"}));
  EXPECT_EQ(panel().LeseBefehlszustand(0, "HCLOSE 1"), 1);
  EXPECT_EQ(panel().LeseBefehlszustand(1, "HCLOSE 1"), 0);
  EXPECT_TRUE(panel().Bild.greifer.gesetzt);
  EXPECT_FALSE(panel().Bild.greifer.aktiv);
  EXPECT_FALSE(link.Ausstehend(229));
  EXPECT_EQ(fake.quittiert, std::vector<std::string>{"1\n2"});

  Laufe(jetzt + 50);
  fake.Antworte(229, Antworttext({"2", "1"}));
  EXPECT_EQ(panel().LeseBefehlszustand(1, "HCLOSE 1"), 0);
  Laufe(jetzt + 50);
  fake.Antworte(229, Antworttext({"1", "0"}));
  EXPECT_EQ(panel().LeseBefehlszustand(0, "HCLOSE 1"), 0);
  EXPECT_FALSE(panel().Bild.greifer.gesetzt);
}

// The station has two robots, so 0 and 3 lie just outside the range. The request must still be
// freed, or polling would stall until the time-out.
TEST_F(RTToolBoxTest, HandAnswerForNoRobotOfTheStationOnlyFreesTheRequest) {
  for (const char* n : {"0", "3", "-7", "x"}) {
    Laufe(jetzt + 50);
    ASSERT_TRUE(link.Ausstehend(229));
    fake.Antworte(229, Antworttext({n, "2"}));
    EXPECT_FALSE(link.Ausstehend(229)) << n;
  }
  EXPECT_EQ(panel().LeseBefehlszustand(0, "HCLOSE 1"), 0);
  EXPECT_TRUE(panel().Bild.greifer.aktiv);
}

TEST_F(RTToolBoxTest, HandAnswerWithoutTheBoxLeavesTheCommand) {
  panel().Bild.aufgebaut = false;
  Laufe(0);
  fake.Antworte(229, Antworttext({"1", "2"}));
  EXPECT_EQ(panel().LeseBefehlszustand(0, "HCLOSE 1"), 0);
  EXPECT_FALSE(link.Ausstehend(229));
}

// The joints are items 16 to 23, blanks around them allowed; 77 and 88 are dropped. The second
// joint's 90 arrives as 0 for the two 0x6000x types and unchanged for 0x40001.
TEST_F(RTToolBoxTest, JointAnswerPostsSixAxesAndCorrectsTheSecondOnArmKinematics) {
  std::vector<std::string> felder(24, "0");
  const char* gelenke[8] = {" 10.5", "90", "-3.25 ", "4", "5", "6", "77", "88"};
  for (int i = 0; i < 8; ++i) felder[16 + i] = gelenke[i];
  struct Fall {
    std::int32_t typ;
    float zweite;
  };
  for (const Fall f : {Fall{0x60001, 0.0f}, Fall{0x60002, 0.0f}, Fall{0x40001, 90.0f}}) {
    fahrten.clear();
    robot().Kinematiktyp = f.typ;
    Laufe(jetzt + 5);
    fake.Antworte(235, Antworttext(felder));
    ASSERT_EQ(fahrten.size(), 1u);
    EXPECT_EQ(fahrten[0], (std::vector<float>{10.5f, f.zweite, -3.25f, 4, 5, 6}));
  }
}

TEST_F(RTToolBoxTest, OutputAnswerSetsEachGroupFromItsHexItem) {
  robot().AnzahlDigiOut = 2;
  // Starts with all eight bits set, so the expected 0x03 shows that the answer replaces the value
  // and is not merged into it.
  robot().DigiOut[1] = 0xFF;
  Laufe(0);
  fake.Antworte(214, Antworttext({"0", "0", "2", "a5", "0", "03"}));
  EXPECT_EQ(robot().DigiOut[0], 0xA5u);
  EXPECT_EQ(robot().DigiOut[1], 0x03u);
  EXPECT_FALSE(link.Ausstehend(214));
}

// The loop steps at 205, 210 and so on up to 250. Request 235 goes out in all ten steps, 11 with
// the first. Request 229, sent at 0, goes out at 205 and may not follow before 255, which gives 2.
TEST_F(RTToolBoxTest, RequestsKeepTheirGapsAndWaitForTheirAnswers) {
  Laufe(200);
  EXPECT_EQ(fake.Texte(235).size(), 1u);
  // Answered at once, 235 goes again at the next step only after 5 ms.
  for (int i = 0; i < 10; ++i) {
    fake.Antworte(235, "");
    fake.Antworte(229, "");
    Laufe(jetzt);
  }
  EXPECT_EQ(fake.Texte(235).size(), 11u);
  EXPECT_EQ(fake.Texte(229).size(), 2u);  // every 50 ms at most
}

TEST_F(RTToolBoxTest, UnansweredRequestIsSentAgainAfterTheTimeOut) {
  Laufe(LinkZeitlimitMs - 5);
  EXPECT_EQ(fake.Texte(235).size(), 1u);
  Laufe(LinkZeitlimitMs);
  EXPECT_EQ(fake.Texte(235).size(), 2u);
}

// A dropped answer is not acknowledged either, so the time-out is what gets the request moving
// again.
TEST_F(RTToolBoxTest, DroppedAnswersKeepTheirRequestPending) {
  Laufe(0);
  fake.Antworte(229, Antworttext({"1", "2"}), 0);  // status other than 1
  panel().Neuaufbau = 1;
  fake.Antworte(235, "");
  panel().Neuaufbau = 0;
  EXPECT_TRUE(link.Ausstehend(229));
  EXPECT_TRUE(link.Ausstehend(235));
  EXPECT_TRUE(fake.quittiert.empty());
  EXPECT_EQ(panel().LeseBefehlszustand(0, "HCLOSE 1"), 0);
  Laufe(LinkZeitlimitMs);
  EXPECT_EQ(fake.Texte(229).size(), 2u);
}

TEST_F(RTToolBoxTest, RefusedRequestIsTriedAgainAfterItsGap) {
  fake.nimmtAn = false;
  Laufe(0);
  EXPECT_FALSE(link.Ausstehend(235));
  fake.nimmtAn = true;
  Laufe(5);
  EXPECT_EQ(fake.Texte(235).size(), 1u);
  EXPECT_TRUE(link.Ausstehend(235));
}

TEST_F(RTToolBoxTest, LinkTextFollowsTheConnection) {
  fake.verbunden = false;
  Laufe(20);
  EXPECT_EQ(panel().Bild.verbindungstext, "nicht verbunden");
  EXPECT_TRUE(fake.anfragen.empty());
  fake.verbunden = true;
  Laufe(25);
  EXPECT_EQ(panel().Bild.verbindungstext, "RT Toolbox (c)");
  EXPECT_FALSE(fake.anfragen.empty());
  EXPECT_EQ(fake.erzeugt, 1);
}

// Beende returns true only when there was a control to end. Request 235 was still unanswered; its
// second sending well before the time-out shows that the pending state was discarded.
TEST_F(RTToolBoxTest, RestartCreatesTheControlAnewWithNothingPending) {
  robot().AnzahlDigiIn = 2;
  Laufe(100);
  fake.Antworte(218, "");
  ASSERT_EQ(link.Eingangsgruppe(), 1);
  EXPECT_TRUE(link.Beende());
  EXPECT_FALSE(link.Beende());
  Laufe(jetzt + 100);
  EXPECT_EQ(fake.erzeugt, 2);
  EXPECT_EQ(link.Eingangsgruppe(), 0);
  EXPECT_EQ(fake.Texte(235).size(), 2u);  // sent again without waiting for the time-out
}

TEST_F(RTToolBoxTest, TwoRobotsKeepTheirOwnState) {
  MelfaRxMFake zweiterFake;
  RTToolBoxVerbindung zweiter(zweiterFake.Fabrik(), nullptr);
  Laufe(0);
  fake.Antworte(229, "");
  EXPECT_FALSE(link.Ausstehend(229));
  zweiter.Schritt(robot(1), panel(), jetzt);
  EXPECT_TRUE(zweiter.Ausstehend(229));
  EXPECT_TRUE(link.Ausstehend(235));
  EXPECT_EQ(zweiterFake.Texte(229).size(), 1u);
}

TEST(RTToolBoxOhneSteuerelement, ReportsUnavailableAndSwitchesTheLinkOff) {
  Roboterdaten robot;
  robot.VerbindungAktiv = 1;
  RTToolBoxVerbindung link([] { return std::unique_ptr<IMelfaRxMSteuerelement>(); }, nullptr);
  EXPECT_EQ(link.Schritt(robot, theRobotDlg(0), 0), 0);
  EXPECT_EQ(robot.VerbindungAktiv, 0);
  EXPECT_FALSE(link.Beende());
}

}  // namespace
