// The frame pump paced by a driven clock.
#include <gmock/gmock.h>

#include <memory>

#include "../../robotops/RTToolBoxSupport.h"
#include "ShellTestSupport.h"
#include "app/FramePump.h"
#include "app/Subsysteme.h"
#include "robotops/RobotDlg.h"
#include "robotops/RobotService.h"

namespace {

struct Uhr : Pumpuhr {
  std::uint32_t ms = 1000;
  std::int64_t sekunden = 100000;
  std::uint32_t TickCount() override { return ms; }
  std::int64_t Kalenderzeit() override { return sekunden; }
};

struct Pumpe : testing::Test {
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 2;
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 1;
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1] = 1;
  }
  // The one robot of a single station, its outside link of the given kind chosen.
  Roboterdaten& EinzigerRoboter(int art) {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    Robotertabelle[0].Roboteranzahl = 1;
    Roboterdaten& r = Robotertabelle[0].Roboter[0];
    r.Station = 0;
    r.ExternerEditorAktiv = 1;
    r.ExternerEditorNr = art;
    return r;
  }
  // A pump past start-up, as the program runs it.
  FramePump Freigegeben() {
    FramePump p(uhr);
    p.Freigeben();
    return p;
  }
  Uhr uhr;
};

TEST_F(Pumpe, NothingRunsBeforeStartUpEnds) {
  FramePump pumpe(uhr);
  TestAnsicht a(0);
  pumpe.SimulationTick();
  EXPECT_EQ(a.schritte, 0);
  pumpe.Freigeben();
  pumpe.SimulationTick();
  EXPECT_EQ(a.schritte, 1);
  EXPECT_EQ(a.bilder, 1);
  EXPECT_EQ(a.stationsindex, 0);
  EXPECT_EQ(pumpe.Tickfreigabe, 1);
}

TEST_F(Pumpe, FramerateZeroBecomesThirtyAndPacesTheTicks) {
  FramePump pumpe(uhr);
  pumpe.Freigeben();
  TestAnsicht a(0);
  Anwendungsdaten.Framerate = 0;
  pumpe.OnIdle();
  EXPECT_EQ(Anwendungsdaten.Framerate, 30);
  EXPECT_EQ(a.schritte, 0);  // no time has passed
  uhr.ms += 33;              // 1000 / 30 = 33: not more than that
  pumpe.OnIdle();
  EXPECT_EQ(a.schritte, 0);
  uhr.ms += 1;
  pumpe.OnIdle();
  EXPECT_EQ(a.schritte, 1);
  pumpe.OnIdle();
  EXPECT_EQ(a.schritte, 1);
}

TEST_F(Pumpe, VeryHighFramerateRunsOnEveryAdvancingCall) {
  FramePump pumpe(uhr);
  pumpe.Freigeben();
  TestAnsicht a(0);
  Anwendungsdaten.Framerate = 5000;
  pumpe.OnIdle();
  EXPECT_EQ(a.schritte, 0);
  uhr.ms += 1;
  pumpe.OnIdle();
  uhr.ms += 1;
  pumpe.OnIdle();
  EXPECT_EQ(a.schritte, 2);
}

TEST_F(Pumpe, ReentryWhilePassRunsIsBlocked) {
  FramePump pumpe(uhr);
  pumpe.Freigeben();
  struct Verschachtelt : TestAnsicht {
    FramePump* p = nullptr;
    using TestAnsicht::TestAnsicht;
    void DrawScene() override {
      ++bilder;
      p->SimulationTick();  // a progress dialog pumping messages
    }
  } a(0);
  a.p = &pumpe;
  pumpe.SimulationTick();
  EXPECT_EQ(a.schritte, 1);
  EXPECT_EQ(a.bilder, 1);
  EXPECT_EQ(pumpe.Tickfreigabe, 1);
}

TEST_F(Pumpe, ViewNotReadyIsNeitherSteppedNorCounted) {
  FramePump pumpe(uhr);
  pumpe.Freigeben();
  TestAnsicht bereit(0), nichtBereit(1, false);
  pumpe.SimulationTick();
  EXPECT_EQ(nichtBereit.schritte, 0);
  EXPECT_EQ(Stationstabelle[1].Bildzaehler, 0);
  EXPECT_EQ(Stationstabelle[0].Bildzaehler, 1);
}

TEST_F(Pumpe, ClosedSceneOrStationBeyondCountIsSkipped) {
  FramePump pumpe(uhr);
  pumpe.Freigeben();
  TestAnsicht geschlossen(0), ausserhalb(2);
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 0;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 2] = 1;
  pumpe.SimulationTick();
  EXPECT_EQ(geschlossen.schritte, 0);
  EXPECT_EQ(ausserhalb.schritte, 0);
}

TEST_F(Pumpe, MeasuredRateIsFramesOverSecondsElapsed) {
  FramePump pumpe(uhr);
  pumpe.Freigeben();
  TestAnsicht a(0);
  pumpe.SimulationTick();  // starts the measurement
  EXPECT_EQ(Stationstabelle[0].Messzeitpunkt, uhr.sekunden);
  for (int i = 0; i < 89; ++i) pumpe.SimulationTick();
  uhr.sekunden += 2;  // not more than 2 seconds: no measurement yet
  pumpe.SimulationTick();
  EXPECT_FLOAT_EQ(Stationstabelle[0].Bildrate, 0.0f);
  uhr.sekunden += 1;  // 3 seconds, 92 frames
  pumpe.SimulationTick();
  EXPECT_FLOAT_EQ(Stationstabelle[0].Bildrate, 92.0f / 3.0f);
  EXPECT_EQ(Stationstabelle[0].Bildzaehler, 0);
  uhr.sekunden -= 10;  // a clock that went back measures nothing
  pumpe.SimulationTick();
  EXPECT_FLOAT_EQ(Stationstabelle[0].Bildrate, 92.0f / 3.0f);
  EXPECT_EQ(Stationstabelle[0].Bildzaehler, 1);
}

TEST_F(Pumpe, RateCountsOnlyTheFramesThatWereDrawn) {
  FramePump pumpe(uhr);
  pumpe.Freigeben();
  // A view whose repaints are held back (a modal box is open): it draws
  // one frame in three passes.
  struct Zurueckgehalten : TestAnsicht {
    using TestAnsicht::TestAnsicht;
    int GezeichneteBilder() override { return bilder % 3 == 0 ? 1 : 0; }
  } a(0);
  pumpe.SimulationTick();
  for (int i = 0; i < 89; ++i) pumpe.SimulationTick();
  uhr.sekunden += 3;
  pumpe.SimulationTick();
  EXPECT_EQ(a.bilder, 91);
  EXPECT_FLOAT_EQ(Stationstabelle[0].Bildrate, 30.0f / 3.0f);
}

// From the idle hook a pass goes one window per call; the pass ends with
// its last window and the next one waits for the pace.
TEST_F(Pumpe, IdleCallsDrawOneWindowEachAndEndThePassWithTheLast) {
  FramePump pumpe = Freigegeben();
  TestAnsicht a(0), b(0), c(1);
  uhr.ms += 34;
  const struct {
    int a, b, c;
    bool unterwegs;
    std::uint64_t durchlaeufe;
  } nachAufruf[] = {{1, 0, 0, true, 0}, {1, 1, 0, true, 0}, {1, 1, 1, false, 1}, {1, 1, 1, false, 1}};
  for (const auto& e : nachAufruf) {
    pumpe.OnIdle();
    EXPECT_EQ(a.bilder, e.a);
    EXPECT_EQ(b.bilder, e.b);
    EXPECT_EQ(c.bilder, e.c);
    EXPECT_EQ(c.stationsindex, e.c == 0 ? -1 : 1);
    EXPECT_EQ(pumpe.PassUnterwegs(), e.unterwegs);
    EXPECT_EQ(pumpe.Durchlaeufe(), e.durchlaeufe);
    EXPECT_EQ(pumpe.Tickfreigabe, 1);  // free between two windows
  }
  uhr.ms += 34;
  pumpe.OnIdle();
  EXPECT_EQ(a.bilder, 2);
}

TEST_F(Pumpe, WindowsClosedOrOpenedBetweenTwoCallsAreFollowed) {
  FramePump pumpe = Freigegeben();
  TestAnsicht a(0);
  auto b = std::make_unique<TestAnsicht>(0);
  TestAnsicht c(0);
  uhr.ms += 34;
  pumpe.OnIdle();
  EXPECT_EQ(a.bilder, 1);
  b.reset();  // closed while the pass is under way
  TestAnsicht d(1);
  pumpe.OnIdle();
  EXPECT_EQ(c.bilder, 1);
  EXPECT_TRUE(pumpe.PassUnterwegs());  // the window opened meanwhile is still to come
  pumpe.OnIdle();
  EXPECT_EQ(d.bilder, 1);
  EXPECT_EQ(a.bilder, 1);
  EXPECT_FALSE(pumpe.PassUnterwegs());
}

TEST_F(Pumpe, ProjectClosedDuringAPassEndsItWithoutDrawing) {
  FramePump pumpe = Freigegeben();
  TestAnsicht a(0), b(1);
  uhr.ms += 34;
  pumpe.OnIdle();
  ASSERT_TRUE(pumpe.PassUnterwegs());
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1] = 0;
  pumpe.OnIdle();
  EXPECT_EQ(b.bilder, 0);
  EXPECT_FALSE(pumpe.PassUnterwegs());
  EXPECT_EQ(pumpe.Durchlaeufe(), 1u);
}

// A dialog's timer steps every window once, also while the idle hook has a
// pass under way.
TEST_F(Pumpe, WholeTickStepsEveryWindowOnceAlsoWithAPassUnderWay) {
  FramePump pumpe = Freigegeben();
  TestAnsicht a(0), b(0), c(1);
  uhr.ms += 34;
  pumpe.OnIdle();
  pumpe.OnIdle();
  ASSERT_TRUE(pumpe.PassUnterwegs());
  pumpe.SimulationTick();
  EXPECT_EQ(a.schritte, 2);
  EXPECT_EQ(b.schritte, 2);
  EXPECT_EQ(c.schritte, 1);
  EXPECT_FALSE(pumpe.PassUnterwegs());
  EXPECT_EQ(pumpe.Durchlaeufe(), 1u);
  pumpe.OnIdle();  // nothing under way, no time passed
  EXPECT_EQ(a.schritte, 2);
}

TEST_F(Pumpe, PassWithoutWindowsEndsAtOnce) {
  FramePump pumpe = Freigegeben();
  uhr.ms += 34;
  pumpe.OnIdle();
  EXPECT_FALSE(pumpe.PassUnterwegs());
  EXPECT_EQ(pumpe.Durchlaeufe(), 1u);
  TestAnsicht nichtBereit(0, false);
  uhr.ms += 34;
  pumpe.OnIdle();
  EXPECT_EQ(nichtBereit.schritte, 0);
  EXPECT_EQ(pumpe.Durchlaeufe(), 2u);
}

// How long the idle handler may sleep before the pump has work again.
TEST_F(Pumpe, WaitUntilTheNextPassFollowsTheRateAndAPassUnderWay) {
  FramePump pumpe = Freigegeben();
  TestAnsicht a(0), b(1);
  Anwendungsdaten.Framerate = 30;
  const struct { std::uint32_t vergangen, warten; } faelle[] = {{0, 34}, {1, 33}, {33, 1}, {34, 0}, {500, 0}};
  for (const auto& f : faelle) {
    uhr.ms = pumpe.LetzterTick + f.vergangen;
    EXPECT_EQ(pumpe.MsBisZumPass(), f.warten) << f.vergangen;
  }
  pumpe.OnIdle();  // starts a pass: the second window is due at once
  ASSERT_TRUE(pumpe.PassUnterwegs());
  EXPECT_EQ(pumpe.MsBisZumPass(), 0u);
  pumpe.Tickfreigabe = 0;  // held up inside a window: no busy wait
  EXPECT_EQ(pumpe.MsBisZumPass(), 33u);
  pumpe.Tickfreigabe = 1;
  pumpe.OnIdle();
  EXPECT_EQ(pumpe.MsBisZumPass(), 34u);
}

TEST_F(Pumpe, OfficeLiteFailureReportsAndServesOneRobotPerStation) {
  RecordingMessageBoxes rec;
  ScopedService<IMessageBoxService> recAktiv(&rec);
  FramePump pumpe(uhr);
  Robotertabelle[0].Roboteranzahl = 2;
  for (int r = 0; r < 2; ++r) {
    Robotertabelle[0].Roboter[r].ExternerEditorAktiv = 1;
    Robotertabelle[0].Roboter[r].ExternerEditorNr = 3;
    Robotertabelle[0].Roboter[r].VerbindungAktiv = 1;
    Robotertabelle[0].Roboter[r].InternerEditorNr = 1;
  }
  pumpe.OnIdle();
  ASSERT_EQ(rec.Calls().size(), 1u);
  EXPECT_EQ(rec.Calls()[0].text, "Schnittstelle zu Office Lite nicht\nvorhanden oder fehlerhaft !");
  EXPECT_EQ(rec.Calls()[0].caption, "Simulation Korvanta");
  EXPECT_EQ(Robotertabelle[0].Roboter[0].ExternerEditorAktiv, 0);
  EXPECT_EQ(Robotertabelle[0].Roboter[0].InternerEditorNr, 0);
  EXPECT_EQ(Robotertabelle[0].Roboter[1].ExternerEditorAktiv, 1);  // waits for the next call
  pumpe.OnIdle();
  EXPECT_EQ(rec.Calls().size(), 2u);
  EXPECT_EQ(Robotertabelle[0].Roboter[1].ExternerEditorAktiv, 0);
}

TEST_F(Pumpe, RtToolBoxFailureKeepsTheLinkFlags) {
  RecordingMessageBoxes rec;
  ScopedService<IMessageBoxService> recAktiv(&rec);
  FramePump pumpe(uhr);
  Robotertabelle[1].Roboteranzahl = 1;
  Roboterdaten& r = Robotertabelle[1].Roboter[0];
  r.ExternerEditorAktiv = 1;
  r.ExternerEditorNr = 4;
  r.VerbindungAktiv = 1;
  pumpe.OnIdle();
  ASSERT_EQ(rec.Calls().size(), 1u);
  EXPECT_EQ(rec.Calls()[0].text, "Schnittstelle zu RT Toolbox nicht\nvorhanden oder fehlerhaft !");
  EXPECT_EQ(r.ExternerEditorAktiv, 1);
}

TEST_F(Pumpe, WithoutTheOutsideToolsEachLinkReportsOnceAndIsSwitchedOff) {
  for (int art : {3, 4}) {
    RecordingMessageBoxes rec;
    ScopedService<IMessageBoxService> recAktiv(&rec);
    FramePump pumpe(uhr);
    Roboterdaten& r = EinzigerRoboter(art);
    r.VerbindungAktiv = 1;
    for (int i = 0; i < 5; ++i) pumpe.OnIdle();
    EXPECT_EQ(rec.Calls().size(), 1u) << art;
    EXPECT_EQ(r.VerbindungAktiv, 0) << art;
  }
}

TEST_F(Pumpe, AFailedLinkIsReportedOnceThroughPanelRebuildsUntilItIsChosenAnew) {
  for (int art : {3, 4}) {
    SCOPED_TRACE(art);
    RecordingMessageBoxes rec;
    ScopedService<IMessageBoxService> recAktiv(&rec);
    FramePump pumpe(uhr);
    Roboterdaten& r = EinzigerRoboter(art);
    CRobotDlg& panel = theRobotDlg(0);
    panel.Titel = "RV-2A";
    panel.WaehleRoboter(nullptr);  // the panel switches the link on
    ASSERT_EQ(r.VerbindungAktiv, 1);
    for (int i = 0; i < 4; ++i) {
      pumpe.OnIdle();
      panel.WaehleRoboter(nullptr);  // choosing a robot, a closed dialog, a scene change
    }
    pumpe.OnIdle();
    EXPECT_EQ(rec.Calls().size(), 1u);
    EXPECT_EQ(r.VerbindungAktiv, 0);
    // Reconnect (the parameter dialog likewise) tries the link once more.
    r.ExternerEditorAktiv = 1;
    panel.OnReconnect();
    panel.WaehleRoboter(nullptr);
    pumpe.OnIdle();
    pumpe.OnIdle();
    EXPECT_EQ(rec.Calls().size(), 2u);
  }
}

TEST_F(Pumpe, EveryRtToolBoxRobotOfAStationIsServedEachIdleCall) {
  MelfaRxMFake rx;
  RobotService::SetzeLinksteuerelemente(nullptr, rx.Fabrik());
  FramePump pumpe(uhr);
  RTToolBoxRoboter(Robotertabelle[0], 0, 2);
  pumpe.OnIdle();
  EXPECT_EQ(rx.erzeugt, 2);
  EXPECT_EQ(rx.Texte(235).size(), 2u);
  ResetGlobals();  // ends the links before the fake goes
}

}  // namespace
