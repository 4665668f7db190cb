// What the shell installs for the subsystems: the robot panel's start of
// the emulated controller runs a real thread at idle priority, and
// switching the link off in the panel ends and joins it.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../platform/TempFolder.h"
#include "../../support/Loopback.h"
#include "ShellTestSupport.h"
#include "app/Subsysteme.h"
#include "robotops/RobotDlg.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Steuerungsemulation.h"

namespace {

// The id of this process's thread of that name, 0 when there is none.
pid_t ThreadNamens(const std::string& name) {
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream f(e.path() / "comm");
    std::string n;
    std::getline(f, n);
    if (n == name) return static_cast<pid_t>(std::stol(e.path().filename().string()));
  }
  return 0;
}

// The thread names itself when it starts: give it a moment.
pid_t WarteAufThread(const std::string& name) {
  for (int i = 0; i < 400; ++i) {
    if (const pid_t tid = ThreadNamens(name)) return tid;
    ::usleep(5000);
  }
  return 0;
}

bool Verbindet(int port) {
  const int fd = testnetz::Verbinde(port);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

struct Shelldienste : testing::Test {
  void SetUp() override {
    ResetGlobals();
    InstalliereSubsysteme();
    // The trace file goes into the working folder.
    vorher = std::filesystem::current_path();
    std::filesystem::current_path(ordner.Path());
    Anwendungsdaten.Stationsanzahl = 1;
    Robotertabelle[0].Roboteranzahl = 1;
    Roboterdaten& r = Robotertabelle[0].Roboter[0];
    r.Station = 0;
    r.Roboterindex = 0;
    r.ExternerEditorAktiv = 1;
    r.ExternerEditorNr = 0;
    r.NetServerSelected = 1;
    std::strcpy(r.NetServerPort, "0");
  }
  void TearDown() override {
    ResetGlobals();
    std::filesystem::current_path(vorher);
  }
  TempFolder ordner;
  std::filesystem::path vorher;
};

TEST_F(Shelldienste, PanelStartsTheEmulationAtIdlePriorityAndItsSwitchOffJoinsIt) {
  Roboterdaten& r = Robotertabelle[0].Roboter[0];
  ASSERT_TRUE(robotops::Umgebung().StarteSteuerungsemulation(r));
  EXPECT_EQ(r.VerbindungAktiv, 1);
  const int port = LauschenderPort(r);
  ASSERT_GT(port, 0);
  EXPECT_TRUE(Verbindet(port));
  const pid_t tid = WarteAufThread("Steuerung S1R1");
  ASSERT_NE(tid, 0);
  EXPECT_EQ(sched_getscheduler(tid), SCHED_IDLE);

  theRobotDlg(0).OnReconnect();
  EXPECT_EQ(r.VerbindungAktiv, 0);
  EXPECT_FALSE(r.Verbindungsthread.Vorhanden());
  EXPECT_EQ(ThreadNamens("Steuerung S1R1"), 0);
  EXPECT_EQ(LauschenderPort(r), 0);
  EXPECT_FALSE(Verbindet(port));
  EXPECT_TRUE(std::filesystem::exists(ordner / "Trace.txt"));
}

TEST_F(Shelldienste, APortInUseIsReportedAndLeavesTheLinkOff) {
  RecordingMessageBoxes rec;
  ScopedService<IMessageBoxService> recAktiv(&rec);
  Roboterdaten& r = Robotertabelle[0].Roboter[0];
  std::strcpy(r.NetServerPort, "70000");
  r.VerbindungAktiv = 1;  // as the panel sets it before the start
  EXPECT_FALSE(robotops::Umgebung().StarteSteuerungsemulation(r));
  EXPECT_EQ(r.VerbindungAktiv, 0);
  EXPECT_FALSE(r.Verbindungsthread.Vorhanden());
  ASSERT_EQ(rec.Calls().size(), 1u);
  EXPECT_EQ(rec.Calls()[0].text.rfind("Der TCP-Port 70000 ist belegt", 0), 0u);
}

TEST_F(Shelldienste, APortInUseIsReportedOnceThroughPanelRebuildsUntilTheLinkIsChosenAnew) {
  RecordingMessageBoxes rec;
  ScopedService<IMessageBoxService> recAktiv(&rec);
  Roboterdaten& r = Robotertabelle[0].Roboter[0];
  std::strcpy(r.NetServerPort, "70000");
  for (int i = 0; i < 3; ++i) {
    r.VerbindungAktiv = 1;  // each rebuild of the panel with the editor open
    EXPECT_FALSE(robotops::Umgebung().StarteSteuerungsemulation(r));
    EXPECT_EQ(r.VerbindungAktiv, 0);
  }
  EXPECT_EQ(rec.Calls().size(), 1u);
  theRobotDlg(0).OnReconnect();
  r.VerbindungAktiv = 1;
  EXPECT_FALSE(robotops::Umgebung().StarteSteuerungsemulation(r));
  EXPECT_EQ(rec.Calls().size(), 2u);
}

}  // namespace
