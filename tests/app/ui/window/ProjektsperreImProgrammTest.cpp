// The program locks the project it has open, so that a second running
// program never opens it and overwrites its saves.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "ProgrammTestSupport.h"
#include "app/ui/Fremddialoge.h"
#include "app/ui/MainFrame.h"
#include "model/Globals.h"
#include "model/Pfade.h"
#include "project/Projektsperre.h"
#include "resources/CommandIds.h"

namespace {

namespace fs = std::filesystem;

std::string Lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Another running program: a child that holds the lock of a project until it is ended.
struct AndererProzess {
  pid_t pid = -1;
  bool Sperre(const std::string& ordner, const std::string& name) {
    int rohr[2];
    if (pipe(rohr) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(rohr[0]);
      Anwendungsdaten.Projektordner = ordner;
      Anwendungsdaten.Projektname = name;
      const char ok = projekt::SperreProjekt() ? '1' : '0';
      (void)!write(rohr[1], &ok, 1);
      for (;;) pause();
    }
    close(rohr[1]);
    char ok = '0';
    const bool gelesen = read(rohr[0], &ok, 1) == 1;
    close(rohr[0]);
    return gelesen && ok == '1';
  }
  ~AndererProzess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

using Projektsperre = AufDemoordner;

TEST_F(Projektsperre, StartTakesTheLastProjectsLockAndQuittingGivesItUp) {
  ASSERT_TRUE(Starte());
  ASSERT_TRUE(Anwendungsdaten.ProjektGeladen());
  const fs::path sperre = Ordner() / "Projects" / "Demo.lock";
  ASSERT_TRUE(fs::exists(sperre));
  EXPECT_EQ(Lies(sperre).substr(0, Lies(sperre).find(' ')), std::to_string(getpid()));
  EXPECT_EQ(projekt::GesperrtesProjekt(), projekt::Sperrdateipfad());
  app->MainFrame()->Fenster()->close();
  QApplication::processEvents();
  EXPECT_FALSE(fs::exists(sperre));
  EXPECT_EQ(projekt::GesperrtesProjekt(), "");
}

TEST_F(Projektsperre, ClosingTheProjectGivesUpItsLock) {
  ASSERT_TRUE(Starte());
  const fs::path sperre = Ordner() / "Projects" / "Demo.lock";
  ASSERT_TRUE(fs::exists(sperre));
  app->MainFrame()->ExecuteCommand(Cmd::ProjektSchliessen);
  EXPECT_FALSE(Anwendungsdaten.ProjektGeladen());
  EXPECT_FALSE(fs::exists(sperre));
}

TEST_F(Projektsperre, ProjectAnotherRunningProgramHoldsIsNotOpenedAtStart) {
  AndererProzess anderer;
  ASSERT_TRUE(anderer.Sperre((Ordner() / "Projects").string() + "/", "Demo"));
  const std::string gehalten = Lies(Ordner() / "Projects" / "Demo.lock");
  ASSERT_TRUE(Starte());
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, projekt::SperrText("Demo"));
  EXPECT_FALSE(Anwendungsdaten.ProjektGeladen());
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  EXPECT_EQ(Anwendungsdaten.Projektordner, Ordner().string() + "/Projects/");
  EXPECT_EQ(app->MainFrame()->Fenster()->windowTitle().toStdString(), "Simulation Korvanta - Kein Projekt geladen ...");
  EXPECT_TRUE(app->MainFrame()->Children().empty());
  // Quitting leaves the other program's lock alone.
  app->MainFrame()->Fenster()->close();
  app.reset();
  EXPECT_EQ(Lies(Ordner() / "Projects" / "Demo.lock"), gehalten);
}

// Open and save as: a project another program holds is neither opened nor written over.
TEST_F(Projektsperre, OpenAndSaveAsRefuseAProjectAnotherProgramHolds) {
  const fs::path projekte = Ordner() / "Projects";
  for (const char* endung : {".prj", "Station1.sim", "WindowState.win", "SPS1.udf"})
    fs::copy_file(projekte / (std::string("Demo") + endung), projekte / (std::string("Andere") + endung));
  AndererProzess anderer;
  ASSERT_TRUE(anderer.Sperre(projekte.string() + "/", "Andere"));
  const std::string andereDatei = Lies(projekte / "Andere.prj");
  RecordingFileChooser dateien;
  IFileChooser* vorherDateien = services::SetFileChooser(&dateien);
  ASSERT_TRUE(Starte());
  ASSERT_TRUE(Anwendungsdaten.ProjektGeladen());
  boxen.AnswerAlways(ID::No);

  // Save as onto it: nothing is copied, the open project stays open and locked.
  dateien.Answer((projekte / "Andere.prj").string());
  app->MainFrame()->ExecuteCommand(Cmd::ProjektSpeichernUnter);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Demo");
  EXPECT_EQ(Lies(projekte / "Andere.prj"), andereDatei);
  EXPECT_EQ(boxen.Calls().back().text, projekt::SperrText("Andere"));
  EXPECT_TRUE(fs::exists(projekte / "Demo.lock"));

  // Open it: the open project is closed, the other one is not opened.
  dateien.Answer((projekte / "Andere.prj").string());
  app->MainFrame()->ExecuteCommand(Cmd::ProjektOeffnen);
  EXPECT_FALSE(Anwendungsdaten.ProjektGeladen());
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  EXPECT_EQ(Anwendungsdaten.Projektordner, projekte.string() + "/");
  EXPECT_EQ(boxen.Calls().back().text, projekt::SperrText("Andere"));
  EXPECT_FALSE(fs::exists(projekte / "Demo.lock"));
  EXPECT_TRUE(app->MainFrame()->Children().empty());

  // Once the other program has ended, the project opens.
  kill(anderer.pid, SIGKILL);
  waitpid(anderer.pid, nullptr, 0);
  anderer.pid = -1;
  dateien.Answer((projekte / "Andere.prj").string());
  app->MainFrame()->ExecuteCommand(Cmd::ProjektOeffnen);
  EXPECT_TRUE(Anwendungsdaten.ProjektGeladen()) << boxen.Calls().back().text;
  EXPECT_EQ(Anwendungsdaten.Projektname, "Andere");
  EXPECT_EQ(Lies(projekte / "Andere.lock").substr(0, Lies(projekte / "Andere.lock").find(' ')),
            std::to_string(getpid()));
  services::SetFileChooser(vorherDateien);
}

// New: a project of that name that another program has open is neither
// deleted nor made anew; the open project stays open.
TEST_F(Projektsperre, NewProjectNeverGoesOverAProjectAnotherProgramHolds) {
  const fs::path projekte = Ordner() / "Projects";
  for (const char* endung : {".prj", "Station1.sim", "WindowState.win", "SPS1.udf"})
    fs::copy_file(projekte / (std::string("Demo") + endung), projekte / (std::string("Andere") + endung));
  AndererProzess anderer;
  ASSERT_TRUE(anderer.Sperre(projekte.string() + "/", "Andere"));
  const std::string andereDatei = Lies(projekte / "Andere.prj");
  ASSERT_TRUE(Starte());
  Fremddialoge().FrageProjektname = [](QWidget*) { return std::optional<std::string>("Andere"); };
  boxen.AnswerAlways(ID::Yes);  // "Soll das vorhandene Projekt gelöscht werden ?"
  app->MainFrame()->ExecuteCommand(Cmd::NeuesProjekt);
  EXPECT_EQ(boxen.Calls().back().text, projekt::SperrText("Andere"));
  EXPECT_EQ(Lies(projekte / "Andere.prj"), andereDatei);
  EXPECT_TRUE(fs::exists(projekte / "AndereStation1.sim"));
  EXPECT_EQ(Anwendungsdaten.Projektname, "Demo");
  EXPECT_TRUE(fs::exists(projekte / "Demo.lock"));

  // A free name is made and locked; the old project's lock goes.
  Fremddialoge().FrageProjektname = [](QWidget*) { return std::optional<std::string>("Neu"); };
  boxen.AnswerAlways(ID::No);
  app->MainFrame()->ExecuteCommand(Cmd::NeuesProjekt);
  EXPECT_EQ(Anwendungsdaten.Projektname, "Neu");
  EXPECT_TRUE(fs::exists(projekte / "Neu.prj"));
  EXPECT_TRUE(fs::exists(projekte / "Neu.lock"));
  EXPECT_FALSE(fs::exists(projekte / "Demo.lock"));
}

}  // namespace
