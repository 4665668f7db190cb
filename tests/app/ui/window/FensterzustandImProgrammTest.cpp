// The window state of a project with two stations in the running program:
// every scene window and STL editor that was open comes back at the next
// start and after opening the project, and the window chooser ticks what is open.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>

#include "ProgrammTestSupport.h"
#include "app/ui/Fremddialoge.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "model/Globals.h"
#include "project/Projektbefehle.h"
#include "project/Stationsfensterwahl.h"
#include "project/Stationsverwaltung.h"
#include "resources/CommandIds.h"

namespace {

namespace fs = std::filesystem;

struct Fensterzustand : AufDemoordner {
  void SetUp() override {
    AufDemoordner::SetUp();
    vorherDateien = services::SetFileChooser(&dateien);
  }
  void TearDown() override {
    services::SetFileChooser(vorherDateien);
    AufDemoordner::TearDown();
  }
  // Quits the program and starts it again on the same folders.
  bool StarteNeu() {
    app->MainFrame()->Fenster()->close();
    QApplication::processEvents();
    app.reset();
    ResetGlobals();
    RegistriereFenster();
    Fremddialoge().ParametriereStation = [](int, QWidget*) { return true; };
    return Starte();
  }
  // What is open, station by station: scene window, STL editor.
  std::vector<std::pair<bool, bool>> Offen() const {
    std::vector<std::pair<bool, bool>> r;
    for (int s = 0; s < Anwendungsdaten.Stationsanzahl; ++s)
      r.emplace_back(StationWindows::FindeSimulationView(s) != nullptr, StationWindows::FindeSPSDokument(s) != nullptr);
    return r;
  }
  // The window chooser's ticks for a station: editor, scene.
  std::pair<bool, bool> Haken(int station) {
    projekt::Stationsfensterwahl wahl;
    bool gewaehlt = false;
    Fremddialoge().WaehleStationsfenster = [&](projekt::Stationsfensterwahl& w, QWidget*) {
      w.WaehleStation(Stationstabelle[station].Stationname);
      wahl = w;
      gewaehlt = true;
      return false;
    };
    app->MainFrame()->ExecuteCommand(Cmd::DialogeWaehlen);
    EXPECT_TRUE(gewaehlt);
    return {wahl.Zustand(projekt::Stationsfensterwahl::Editor).Haken,
            wahl.Zustand(projekt::Stationsfensterwahl::Simulation).Haken};
  }

  RecordingFileChooser dateien;
  IFileChooser* vorherDateien = nullptr;
};

TEST_F(Fensterzustand, SecondStationsSceneWindowAndEditorComeBackAtStartAndAfterOpening) {
  Fremddialoge().ParametriereStation = [](int, QWidget*) { return true; };
  ASSERT_TRUE(Starte());
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 1);
  ASSERT_TRUE(projekt::FuegeStationEin());
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 2);
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(1, false));
  const std::vector<std::pair<bool, bool>> alle = {{true, true}, {true, true}};
  ASSERT_EQ(Offen(), alle);
  boxen.AnswerAlways(ID::Yes);
  app->MainFrame()->ExecuteCommand(Cmd::ProjektSpeichern);
  boxen.ForgetCalls();

  ASSERT_TRUE(StarteNeu());
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 2);
  EXPECT_EQ(Offen(), alle);
  EXPECT_EQ(Haken(1), std::make_pair(true, true));
  // The second station's windows start minimised behind the first's maximised
  // scene; the chooser's OK on that station brings them to the front.
  Fremddialoge().WaehleStationsfenster = [](projekt::Stationsfensterwahl& w, QWidget*) {
    w.WaehleStation(Stationstabelle[1].Stationname);
    return true;
  };
  app->MainFrame()->ExecuteCommand(Cmd::DialogeWaehlen);
  QApplication::processEvents();
  QMdiSubWindow* vorn = app->MainFrame()->MdiArea()->activeSubWindow();
  ASSERT_NE(vorn, nullptr);
  EXPECT_FALSE(vorn->isMinimized());
  EXPECT_THAT(vorn->windowTitle().toStdString(), testing::HasSubstr("S2: "));
  for (QMdiSubWindow* w : app->MainFrame()->MdiArea()->subWindowList())
    if (w->windowTitle().contains(QStringLiteral("S2: "))) {
      EXPECT_FALSE(w->isMinimized());
    }
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR")) {
    QApplication::processEvents();
    app->MainFrame()->Fenster()->grab().save(QString::fromLocal8Bit(ordner) + "/zwei_stationen_neustart.png");
  }

  // Opening the project through the menu brings them back too.
  dateien.Answer((Ordner() / "Projects" / "Demo.prj").string());
  app->MainFrame()->ExecuteCommand(Cmd::ProjektOeffnen);
  ASSERT_TRUE(Anwendungsdaten.ProjektGeladen());
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 2);
  EXPECT_EQ(Offen(), alle);
  EXPECT_EQ(Haken(0), std::make_pair(true, true));
  EXPECT_EQ(Haken(1), std::make_pair(true, true));

  // A scene window that is closed stays closed and unticked.
  StationWindows::SchliesseSimulation(1);
  app->MainFrame()->ExecuteCommand(Cmd::ProjektSpeichern);
  ASSERT_TRUE(StarteNeu());
  EXPECT_EQ(Offen(), (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
  EXPECT_EQ(Haken(1), std::make_pair(true, false));
}

}  // namespace
