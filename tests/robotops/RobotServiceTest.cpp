// The robot links as the idle step serves them: one link per robot, the
// outside tools' controls from the installed factories (none on this
// platform), and the joint move that both links post.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RTToolBoxSupport.h"
#include "Roboterszene.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "robotops/RobotDlg.h"
#include "robotops/RobotService.h"

using namespace roboterszene;

namespace {

// Sets up one station with one eight-axis robot whose editor 4 is switched on and connected. The
// links read and write that robot's global data and the panel, so the tests drive them through the
// static steps and then look at the robot. Control factories are installed by the tests that need
// them; without them, the controls in place after the reset apply.
class Links : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    Robotertabelle[0].Roboteranzahl = 1;
    Roboterdaten& r = R();
    r.Station = 0;
    r.Achsanzahl = 8;
    // Eight rotary axes on the components 0..7, turning about Z.
    for (int i = 0; i < 8; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "J%d", i + 1);
      r.Achselement[i] = sz.Komponente(name, KeinVerweis, KeinVerweis);
      r.Achskategorie[i] = 1;
      r.Achsrichtung[i] = 2;
      // J1 stands at 10 degrees and J8 at 80. A joint move takes its start values from these
      // rotations.
      sz.K(r.Achselement[i]).Verdrehung[2] = 10.0f * static_cast<float>(i + 1);
    }
    r.ExternerEditorAktiv = 1;
    r.ExternerEditorNr = 4;
    r.VerbindungAktiv = 1;
    theRobotDlg(0).Bild.aufgebaut = true;
  }
  // Runs before the members are destroyed, so links made from rx.Fabrik() end while rx still
  // exists.
  void TearDown() override { ResetGlobals(); }
  static Roboterdaten& R() { return Robotertabelle[0].Roboter[0]; }
  static std::vector<float> Ziel() { return {R().Zielwerte, R().Zielwerte + MaxAchsen}; }

  Szene sz;
  MelfaRxMFake rx;  // outlives the links, which the reset ends
  ManualClock uhr{1000};
  // Declared after the clock, so it is destroyed first and the clock is alive for as long as it is
  // registered.
  ScopedService<IClock> uhrAktiv{&uhr};
};

TEST_F(Links, JointMoveStartsAtTheAxesAndKeepsTheAxesNotGiven) {
  const float werte[6] = {1, 2, 3, 4, 5, 6};
  RobotService::FahreAchswerteAn(R(), werte, 6);
  EXPECT_EQ(R().Fahrauftrag, 1);
  EXPECT_EQ(R().Bewegungsart, 1);
  EXPECT_EQ(std::vector<float>(R().Startwerte, R().Startwerte + MaxAchsen),
            (std::vector<float>{10, 20, 30, 40, 50, 60, 70, 80}));
  // The six given values replace the first six targets; axes 7 and 8 keep their present 70 and 80.
  EXPECT_EQ(Ziel(), (std::vector<float>{1, 2, 3, 4, 5, 6, 70, 80}));
}

TEST_F(Links, JointMoveIsDroppedWhileAMoveRuns) {
  R().Fahrauftrag = 1;
  // Differs from the 1 that a joint move sets, so a move that was wrongly accepted would show.
  R().Bewegungsart = 3;
  const float werte[6] = {1, 2, 3, 4, 5, 6};
  RobotService::FahreAchswerteAn(R(), werte, 6);
  EXPECT_EQ(R().Bewegungsart, 3);
  EXPECT_EQ(Ziel(), std::vector<float>(MaxAchsen, 0.0f));
}

TEST_F(Links, JointAnswerDuringAMoveIsDroppedAndTheNextOneMoves) {
  RobotService::SetzeLinksteuerelemente(nullptr, rx.Fabrik());
  std::vector<std::string> felder(24, "0");
  // The first joint is read from field 16; the 45 arrives in Zielwerte[0].
  felder[16] = "45";
  // The step creates the control through the factory, so it has to run before rx can answer.
  ASSERT_EQ(RobotService::BearbeiteRTToolBox(0, 0, 1), 1);
  R().Fahrauftrag = 1;  // a move runs
  rx.Antworte(235, Antworttext(felder));
  EXPECT_EQ(R().Zielwerte[0], 0.0f);
  R().Fahrauftrag = -1;  // the scene has carried it out
  uhr.Advance(5);
  RobotService::BearbeiteRTToolBox(0, 0, 1);
  rx.Antworte(235, Antworttext(felder));
  EXPECT_EQ(R().Zielwerte[0], 45.0f);
  EXPECT_EQ(R().Fahrauftrag, 1);
}

TEST_F(Links, EachRobotHasALinkOfItsOwn) {
  RobotService::SetzeLinksteuerelemente(nullptr, rx.Fabrik());
  Robotertabelle[0].Roboteranzahl = 2;
  // The copy takes over the active editor and connection, so the step for robot 1 builds a link as
  // well.
  Robotertabelle[0].Roboter[1] = R();
  RobotService::BearbeiteRTToolBox(0, 0, 1);
  RobotService::BearbeiteRTToolBox(0, 1, 2);
  EXPECT_EQ(rx.erzeugt, 2);
  EXPECT_NE(RobotService::RTToolBoxLink(0, 0), RobotService::RTToolBoxLink(0, 1));
  // Robot 8 and station 16 are out of range and give null instead of a link.
  EXPECT_EQ(RobotService::RTToolBoxLink(0, 8), nullptr);
  EXPECT_EQ(RobotService::RTToolBoxLink(16, 0), nullptr);
  // True means a link was there to end. The second call finds none, and this robot never had an
  // OfficeLite link.
  EXPECT_TRUE(RobotService::BeendeRTToolBox(0, 0));
  EXPECT_FALSE(RobotService::BeendeRTToolBox(0, 0));
  EXPECT_FALSE(RobotService::BeendeOfficeLite(0, 0));
}

TEST_F(Links, WithoutTheToolsBothLinksReportUnavailableAndSwitchOff) {
  struct Fall {
    int art;
    int (*schritt)(int, int);
    bool (*beende)(int, int);
  };
  // The lambdas capture nothing, so they convert to plain function pointers. They also bring the
  // three-argument RTToolBox step to the two-argument form.
  const Fall faelle[] = {
      {3, [](int s, int r) { return RobotService::BearbeiteOfficeLite(s, r); }, RobotService::BeendeOfficeLite},
      {4, [](int s, int r) { return RobotService::BearbeiteRTToolBox(s, r, r + 1); }, RobotService::BeendeRTToolBox},
  };
  for (const Fall& f : faelle) {
    R().ExternerEditorNr = f.art;
    // Set again for each case, because the failing step of the case before switched it off.
    R().VerbindungAktiv = 1;
    EXPECT_EQ(f.schritt(0, 0), 0) << f.art;
    EXPECT_EQ(R().VerbindungAktiv, 0) << f.art;
    // No control existed: nothing to restart.
    EXPECT_FALSE(f.beende(0, 0)) << f.art;
  }
  // A station or robot out of range gives the same 0 as an unavailable tool.
  EXPECT_EQ(RobotService::BearbeiteOfficeLite(-1, 0), 0);
  EXPECT_EQ(RobotService::BearbeiteRTToolBox(0, 8, 9), 0);
}

// A cross control that is there but never connects.
struct StummesCross final : ICrossSteuerelement {
  std::int16_t ReadVar(const std::string&) override { return 0; }
  bool GetResult(std::int16_t, std::string&) override { return false; }
  std::int16_t WriteVar(const std::string&, const std::string&) override { return 0; }
  bool WaitDone(std::int16_t) override { return false; }
  bool ReleaseHandle(std::int16_t) override { return true; }
  bool Connect(const std::string&, const std::string&, std::int32_t) override { return false; }
  bool Disconnect() override { return true; }
  std::int16_t GetHandle() override { return 0; }
  bool CheckHandle(std::int16_t) override { return false; }
};

TEST_F(Links, OfficeLiteWithItsControlShowsItsLinkText) {
  RobotService::SetzeLinksteuerelemente([] { return std::make_unique<StummesCross>(); }, nullptr);
  R().ExternerEditorNr = 3;
  theRobotDlg(0).Neuaufbau = 1;  // nothing happens while the panel is rebuilt
  // The step returns 1 because the control exists, yet the text stays as it was until the rebuild
  // is over.
  EXPECT_EQ(RobotService::BearbeiteOfficeLite(0, 0), 1);
  EXPECT_EQ(theRobotDlg(0).Bild.verbindungstext, "nicht verbunden");
  theRobotDlg(0).Neuaufbau = 0;
  EXPECT_EQ(RobotService::BearbeiteOfficeLite(0, 0), 1);
  EXPECT_EQ(theRobotDlg(0).Bild.verbindungstext, "OfficeLite (c)");
  // A refused connection leaves the link switched on; only a missing control switches it off.
  EXPECT_EQ(R().VerbindungAktiv, 1);
  EXPECT_TRUE(RobotService::BeendeOfficeLite(0, 0));
}

TEST_F(Links, ResetPutsTheUnavailableControlsBack) {
  RobotService::SetzeLinksteuerelemente(nullptr, rx.Fabrik());
  ASSERT_EQ(RobotService::BearbeiteRTToolBox(0, 0, 1), 1);
  ResetGlobals();
  // The reset ends the link made above as well as taking back the factories.
  EXPECT_EQ(RobotService::RTToolBoxLink(0, 0), nullptr);
  Robotertabelle[0].Roboteranzahl = 1;
  EXPECT_EQ(RobotService::BearbeiteRTToolBox(0, 0, 1), 0);
}

}  // namespace
