// The program started on the shipped folder opens the demo station's STL
// editor beside its scene, and an editor moved by the user keeps its place.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../UiTestSupport.h"
#include "ProgrammTestSupport.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "platform/ui/QtMdiPeers.h"
#include "resources/CommandIds.h"
#include "softplc/ui/ChildFrame.h"
#include "softplc/ui/DebugView.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

using StlEditorBeimStart = AufDemoordner;

TEST_F(StlEditorBeimStart, DemoOpensItsStationsEditorWithTheColouredProgramBesideTheScene) {
  ASSERT_TRUE(Starte());
  // The streamed text is evaluated only when the expectation fails, so Calls()[0] is not read
  // while the list is empty.
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen], 1);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen], 1);
  auto* doc = dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(0));
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->IsModified());
  auto* view = dynamic_cast<CTessarundView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->Feld(), nullptr);
  EXPECT_TRUE(view->Feld()->toPlainText().contains(QString::fromUtf8("Förderstrecke")));
  // Without this lower bound the loop below would also pass on an empty program, and Farben(0)
  // would have no line to refer to.
  ASSERT_GT(doc->Programm.Zeilenanzahl(), 4);
  for (int z = 0; z < doc->Programm.Zeilenanzahl(); ++z) EXPECT_FALSE(doc->Programm.IstRot(z)) << z;
  EXPECT_FALSE(doc->Programm.Farben(0).empty());
  ASSERT_NE(view->Lauf(), nullptr);
  auto* rahmen = dynamic_cast<CChildFrame*>(view->GetParentFrame());
  ASSERT_NE(rahmen, nullptr);
  ASSERT_NE(rahmen->Debugansicht(), nullptr);
  EXPECT_EQ(rahmen->GetWindowText(), "Demo - SPS-Editor von S1: Förderstrecke und Grundformen");
  EXPECT_NE(StationWindows::FindeSimulationView(0), nullptr);

  // Run: the sensor B1 lights the lamp H1.
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  // Bit 0 of the input byte is set by hand and the timer handler is called directly, so one cycle
  // runs without waiting for a real timer. Bit 0 of the output byte must then be set. The running
  // flag has to be 1 before the call.
  Stationstabelle[0].BildDE[0] = 0x01;
  view->Lauf()->OnTimer(SpsLauf::TimerZyklus);
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0x01);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
  // One more tick after clearing the flag lets the runner see the stop before the event loop turns
  // again in the waits below.
  view->Lauf()->OnTimer(SpsLauf::TimerZyklus);

  QMdiSubWindow* fenster = Unterfenster(app->MainFrame(), doc);
  ASSERT_NE(fenster, nullptr);
  app->MainFrame()->Fenster()->showNormal();
  app->MainFrame()->Fenster()->resize(1200, 900);
  fenster->showNormal();
  fenster->setGeometry(20, 20, 760, 520);
  fenster->raise();
  // The picture needs a main window that is really on screen, so the test waits for its exposure
  // and then gives the children time to paint.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()->Fenster()));
  QTest::qWait(200);
  SpeichereBild(app->MainFrame()->Fenster(), "demo_start_stl.png");
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
}

TEST_F(StlEditorBeimStart, MovedEditorKeepsItsPlacementInTheWindowState) {
  ASSERT_TRUE(Starte());
  CDocument* doc = StationWindows::FindeSPSDokument(0);
  ASSERT_NE(doc, nullptr);
  QMdiSubWindow* fenster = Unterfenster(app->MainFrame(), doc);
  ASSERT_NE(fenster, nullptr);
  app->MainFrame()->Fenster()->showNormal();
  app->MainFrame()->Fenster()->resize(1200, 900);
  fenster->showNormal();
  fenster->setGeometry(40, 30, 600, 400);
  // The move changes the position and leaves the 600 x 400 size alone. The record stores edges,
  // not a width and height, so the expected values are 50, 35, 50 + 600 = 650 and 35 + 400 = 435.
  fenster->move(50, 35);
  // Pending Qt events are handled before the placement record is read.
  QApplication::processEvents();
  const Fensterlage& lage = Anwendungsdaten.Editorfensterlage[0];
  EXPECT_NE(lage.length, 0);
  EXPECT_EQ(lage.rcNormalPosition[0], 50);
  EXPECT_EQ(lage.rcNormalPosition[1], 35);
  EXPECT_EQ(lage.rcNormalPosition[2], 650);
  EXPECT_EQ(lage.rcNormalPosition[3], 435);

  app->MainFrame()->ExecuteCommand(Cmd::ProjektSpeichern);
  std::ifstream win(Ordner() / "Projects" / "DemoWindowState.win", std::ios::binary);
  // Reads the whole file into one string. If the file could not be opened the string stays empty
  // and both searches below fail.
  const std::string zustand{std::istreambuf_iterator<char>(win), {}};
  EXPECT_NE(zustand.find("Editor_0_Visible=Yes"), std::string::npos) << zustand;
  EXPECT_NE(zustand.find("#50#35#650#435#"), std::string::npos) << zustand;

  // The next start puts the editor where it was left.
  app->MainFrame()->Fenster()->close();
  // The order matters: the old program goes first, then the globals are reset so that the
  // placement can't survive in memory, then the windows are registered again for the new start.
  // The 50, 35, 650 and 435 found afterwards must therefore have come from the saved window state.
  app.reset();
  ResetGlobals();
  RegistriereFenster();
  ASSERT_TRUE(Starte());
  CDocument* wieder = StationWindows::FindeSPSDokument(0);
  ASSERT_NE(wieder, nullptr);
  const CFrameWnd::Rechteck& r = wieder->GetFirstView()->GetParentFrame()->NormalRect();
  EXPECT_EQ(r.links, 50);
  EXPECT_EQ(r.oben, 35);
  EXPECT_EQ(r.rechts, 650);
  EXPECT_EQ(r.unten, 435);
}

}  // namespace
