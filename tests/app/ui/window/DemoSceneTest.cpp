// The program's scene window on a real X display: started on the shipped
// program folder, the demo station must be drawn, not just the background.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>

#include "ProgrammTestSupport.h"
#include "Programmaufbau.h"
#include "app/FramePump.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/StationView.h"
#include "plclinks/ui/InterfaceDlg.h"
#include "project/Anbindung.h"
#include "resources/CommandIds.h"
#include "robotops/ui/RoboterView.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"
#include "softplc/SpsLauf.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

namespace fs = std::filesystem;

using DemoSzene = AufDemoordner;

void SpeichereBildUnter(QWidget* w, const char* name) {
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR"))
    w->grab().save(QString::fromLocal8Bit(ordner) + QStringLiteral("/") + QString::fromLatin1(name));
}
void SpeichereBildDerSzene(QWidget* w) { SpeichereBildUnter(w, "demo_szene.png"); }

// The program started on the demo folder, with the station's scene window open and shown.
CSimulationView* StarteMitSzene(DemoSzene& t) {
  if (!t.Starte()) return nullptr;
  EXPECT_TRUE(t.boxen.Calls().empty()) << t.boxen.Calls()[0].text;
  if (StationWindows::FindeSimulationView(0) == nullptr && !StationWindows::OeffneSimulation(0)) return nullptr;
  auto* view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
  if (view == nullptr || view->Zeichenflaeche() == nullptr ||
      !QTest::qWaitForWindowExposed(view->Zeichenflaeche()->window()))
    return nullptr;
  return view;
}

int Farbanzahl(const QImage& bild) {
  std::set<QRgb> farben;
  for (int y = 0; y < bild.height(); y += 3)
    for (int x = 0; x < bild.width(); x += 3) farben.insert(bild.pixel(x, y));
  return static_cast<int>(farben.size());
}

TEST_F(DemoSzene, StartOnDemoFolderDrawsTheStationInItsSceneWindow) {
  CSimulationView* view = StarteMitSzene(*this);
  ASSERT_NE(view, nullptr);
  ASSERT_GT(Stationstabelle[0].Koerperanzahl, 20);
  SzenenGlWidget* gl = view->Zeichenflaeche();
  // A few passes of the frame pump, as the idle handler runs them.
  for (int i = 0; i < 5; ++i) {
    ThePump().Tickfreigabe = 1;
    ThePump().SimulationTick();
    QTest::qWait(30);
  }
  ASSERT_TRUE(gl->Bereit());
  EXPECT_EQ(gl->System().Stationsindex, 0);
  EXPECT_GE(gl->Bilder(), 3);
  EXPECT_EQ(gl->LetztesErgebnis(), S_OK);
  const QImage bild = gl->grabFramebuffer();
  ASSERT_FALSE(bild.isNull());
  // Background alone is one colour; lit, textured bodies give many.
  EXPECT_GT(Farbanzahl(bild), 200);
  // Every body of the station has its world mesh.
  for (int k = 0; k < Stationstabelle[0].Koerperanzahl; ++k)
    EXPECT_NE(Koerper(0, k)->Render.Weltmesh.get(), nullptr) << "body " << k;

  // Minimising the main window stops the scene object's updates, restoring resumes them.
  app->MainFrame()->OnSize(0, 0);
  EXPECT_EQ(gl->System().Aktualisierungsfreigabe, 0);
  app->MainFrame()->OnSize(800, 600);
  EXPECT_EQ(gl->System().Aktualisierungsfreigabe, 1);

  // The project's hooks reach the open scene: a body's mesh is rebuilt on request.
  Koerper(0, 0)->Render.Weltmesh.Freigeben();
  projekt::Anbindung().ErzeugeKoerperMesh(0, *Koerper(0, 0));
  EXPECT_NE(Koerper(0, 0)->Render.Weltmesh.get(), nullptr);
  SpeichereBildDerSzene(app->MainFrame()->Fenster());
}

// The demo's workpiece runs to its end stop; "Simulation zurücksetzen" puts
// it back where it started, and a second Start runs it again.
TEST_F(DemoSzene, ResetBringsTheWorkpieceBackFromTheEndStop) {
  ASSERT_NE(StarteMitSzene(*this), nullptr);
  int teil = -1;
  for (int k = 0; k < Stationstabelle[0].Koerperanzahl; ++k)
    if (std::string(Koerper(0, k)->Name).rfind("Werkst", 0) == 0) teil = k;
  ASSERT_GE(teil, 0);
  Koerperdaten& werkstueck = *Koerper(0, teil);
  ASSERT_NE(werkstueck.Flags & FlagFrei, 0u);
  // Lying on the belt it is placed in the belt's axes and travels by its
  // offset: its world box tells where it is.
  auto weltmitte = [&] {
    const float* b = werkstueck.Weltbox;
    return std::array<float, 3>{(b[0] + b[3]) / 2, (b[1] + b[4]) / 2, (b[2] + b[5]) / 2};
  };
  // A frame of the pump, and a cycle of the station's soft PLC as its
  // timer gives it (the test's timers do not run by themselves).
  auto* editor = dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(0));
  ASSERT_NE(editor, nullptr);
  auto* programm = dynamic_cast<CTessarundView*>(editor->GetFirstView());
  ASSERT_NE(programm, nullptr);
  ASSERT_NE(programm->Lauf(), nullptr);
  auto bilder = [&](int n) {
    for (int i = 0; i < n; ++i) {
      programm->Lauf()->OnTimer(SpsLauf::TimerZyklus);
      ThePump().Tickfreigabe = 1;
      ThePump().SimulationTick();
      QTest::qWait(10);
    }
  };
  bilder(3);
  const std::array<float, 3> weltStart = weltmitte();
  SpeichereBildUnter(app->MainFrame()->Fenster(), "demo_vor_start.png");

  // Run until the workpiece stands still at the stop.
  auto laufeBisZumAnschlag = [&] {
    app->MainFrame()->ExecuteCommand(Cmd::Starten);
    ASSERT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 1);
    float vorher = -1e9f;
    int still = 0;
    for (int i = 0; i < 1500 && still < 20; ++i) {
      bilder(1);
      const float x = weltmitte()[0];
      still = std::fabs(x - vorher) < 0.01f && x > weltStart[0] + 100 ? still + 1 : 0;
      vorher = x;
    }
    EXPECT_GT(weltmitte()[0], weltStart[0] + 900) << "the workpiece did not reach the stop";
    EXPECT_EQ(Stationstabelle[0].BildDE[0] & 0x01, 0x01);  // B1 sees it
    EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x03, 0x03);  // H1 and the belt M1 on
  };
  laufeBisZumAnschlag();
  SpeichereBildUnter(app->MainFrame()->Fenster(), "demo_am_anschlag.png");

  app->MainFrame()->ExecuteCommand(Cmd::Zuruecksetzen);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  EXPECT_EQ(werkstueck.Basis, KeinVerweis);
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(werkstueck.Position[d], werkstueck.Startlage[d]) << d;
    EXPECT_EQ(werkstueck.Drehung[d], werkstueck.Startlage[3 + d]) << d;
    EXPECT_EQ(werkstueck.Versatz[d], 0.0f) << d;
  }
  // And there it stays: the stopped line does not carry it off again.
  bilder(30);
  for (int d = 0; d < 3; ++d) EXPECT_NEAR(weltmitte()[d], weltStart[d], 0.01f) << d;
  SpeichereBildUnter(app->MainFrame()->Fenster(), "demo_nach_reset.png");

  // A second Start runs the demo again.
  laufeBisZumAnschlag();
  app->MainFrame()->ExecuteCommand(Cmd::Anhalten);
}

// The station's I/O bar shown while the demo runs: its LEDs follow the
// PLC's images, the sensor's input going on when the workpiece reaches it.
TEST_F(DemoSzene, IOBalkenZeigtDieAbbilderWaehrendDesLaufs) {
  ASSERT_NE(StarteMitSzene(*this), nullptr);
  QDockWidget* balken = app->MainFrame()->Interfacebalken(0);
  ASSERT_NE(balken, nullptr);
  balken->show();
  QApplication::processEvents();
  CInterfaceDlg* bar = IOMonitorbalkenVon(0);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  auto* editor = dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(0));
  ASSERT_NE(editor, nullptr);
  auto* programm = dynamic_cast<CTessarundView*>(editor->GetFirstView());
  ASSERT_NE(programm, nullptr);
  ASSERT_NE(programm->Lauf(), nullptr);
  auto led = [&](bool eingang, int bit) {
    int n = 0;
    for (const Balkenelement& e : bar->Modell().Elemente())
      if (e.art == Balkenelement::Art::Led && e.eingang == eingang && n++ == bit) return e.an;
    return false;
  };
  app->MainFrame()->ExecuteCommand(Cmd::Starten);
  ASSERT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 1);
  bool sensorAus = false, sensorAn = false, motorAn = false;
  for (int i = 0; i < 1500 && !sensorAn; ++i) {
    programm->Lauf()->OnTimer(SpsLauf::TimerZyklus);
    ThePump().Tickfreigabe = 1;
    ThePump().SimulationTick();
    QTest::qWait(5);
    // The bar shows what the station's images hold.
    EXPECT_EQ(bar->Modell().bildDA[0], Stationstabelle[0].BildDA[0]);
    motorAn = motorAn || led(false, 1);
    sensorAus = sensorAus || !led(true, 0);
    sensorAn = sensorAus && led(true, 0);
  }
  SpeichereBildUnter(balken, "demo_io_balken.png");
  EXPECT_TRUE(motorAn) << "the belt motor's output LED never lit";
  EXPECT_TRUE(sensorAn) << "the sensor's input LED never changed";
  app->MainFrame()->ExecuteCommand(Cmd::Anhalten);
}

}  // namespace
