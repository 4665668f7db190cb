// The program's scene window on a real X display: started on the shipped
// program folder, the demo station must be drawn, not just the background.
#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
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
#include "project/Anbindung.h"
#include "robotops/ui/RoboterView.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"

namespace {

namespace fs = std::filesystem;

using DemoSzene = AufDemoordner;

void SpeichereBildDerSzene(QWidget* w) {
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR"))
    w->grab().save(QString::fromLocal8Bit(ordner) + QStringLiteral("/demo_szene.png"));
}

int Farbanzahl(const QImage& bild) {
  std::set<QRgb> farben;
  for (int y = 0; y < bild.height(); y += 3)
    for (int x = 0; x < bild.width(); x += 3) farben.insert(bild.pixel(x, y));
  return static_cast<int>(farben.size());
}

TEST_F(DemoSzene, StartOnDemoFolderDrawsTheStationInItsSceneWindow) {
  ASSERT_TRUE(Starte());
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  ASSERT_GT(Stationstabelle[0].Koerperanzahl, 20);
  if (StationWindows::FindeSimulationView(0) == nullptr) {
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  }
  auto* view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
  ASSERT_NE(view, nullptr);
  SzenenGlWidget* gl = view->Zeichenflaeche();
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(gl->window()));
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

}  // namespace
