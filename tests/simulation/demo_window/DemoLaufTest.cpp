// The demo project in the running program on a real X display: Start
// pressed, the frame pump stepping the scene and the soft PLC running the
// station's program. The belt carries the workpiece to the stop, the sensor
// there lights the lamp; with KORVANTA_SHOT_DIR set, a series of pictures of
// the scene window shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "ProgrammTestSupport.h"
#include "app/FramePump.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "platform/text/Windows1252.h"
#include "platform/ui/QtServices.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"

namespace {

using DemoLauf = AufDemoordnerMitTimern;

int Suche(const char* utf8) {
  const std::string name = text::Utf8ToCp1252(utf8);
  const Stationsdaten& s = Stationstabelle[0];
  for (int i = 0; i < s.Koerperanzahl; ++i)
    if (name == s.Koerperliste[i].Name) return i;
  return -1;
}

float MaxX(int k) { return std::max(Koerper(0, k)->Weltbox[0], Koerper(0, k)->Weltbox[3]); }
float MinX(int k) { return std::min(Koerper(0, k)->Weltbox[0], Koerper(0, k)->Weltbox[3]); }

TEST_F(DemoLauf, BandTraegtDasWerkstueckZumAnschlagUndDieLeuchteGehtAn) {
  ASSERT_TRUE(Starte());
  if (StationWindows::FindeSimulationView(0) == nullptr) {
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  }
  auto* view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
  ASSERT_NE(view, nullptr);
  SzenenGlWidget* gl = view->Zeichenflaeche();
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(gl->window()));
  app->MainFrame()->Fenster()->resize(1024, 768);
  const int werkstueck = Suche(
      "Werkst\xC3\xBC"
      "ck");
  const int anschlag = Suche("Endanschlag");
  const int leuchte = Suche("Signalleuchte");
  ASSERT_GE(werkstueck, 0);
  ASSERT_GE(anschlag, 0);
  ASSERT_GE(leuchte, 0);

  app->MainFrame()->Aktion(Cmd::StartenKnopf)->trigger();
  QTest::qWait(50);
  ASSERT_NE(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0) << (boxen.Calls().empty() ? "" : boxen.Calls()[0].text);

  EXPECT_EQ(Koerper(0, leuchte)->Leuchtet, 0);  // nothing at the stop yet
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  const float start = MaxX(werkstueck);
  float vorher = start;
  int bild = 0, ankunft = -1;
  for (int i = 0; i < 1200 && (ankunft < 0 || i < ankunft + 60); ++i) {
    ThePump().Tickfreigabe = 1;
    ThePump().SimulationTick();
    QTest::qWait(4);                                   // the soft PLC's 100 ms cycle runs on its timer meanwhile
    EXPECT_GE(MaxX(werkstueck), vorher - 0.01f) << i;  // carried one way only
    vorher = MaxX(werkstueck);
    if (ankunft < 0 && MaxX(werkstueck) >= MinX(anschlag) - 2.0f) ankunft = i;
    // Every frame while it travels, then now and then.
    if (ordner && (ankunft < 0 || i == ankunft || i % 20 == 0))
      gl->grabFramebuffer().save(QString::fromLocal8Bit(ordner) +
                                 QStringLiteral("/demo_lauf_%1.png").arg(bild++, 2, 10, QLatin1Char('0')));
  }
  ASSERT_GE(ankunft, 0) << "the workpiece did not reach the stop";
  EXPECT_GT(MaxX(werkstueck), start + 50.0f);
  EXPECT_LE(MaxX(werkstueck), MinX(anschlag) + 0.01f);
  // A few PLC cycles after the arrival the lamp is lit.
  for (int i = 0; i < 20 && !Koerper(0, leuchte)->Leuchtet; ++i) {
    ThePump().Tickfreigabe = 1;
    ThePump().SimulationTick();
    QTest::qWait(50);
  }
  EXPECT_EQ(Stationstabelle[0].BildDE[0] & 1, 1);  // the sensor at the stop
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 1, 1);  // the program's answer
  EXPECT_EQ(Koerper(0, leuchte)->Leuchtet, 1);
  if (ordner) {
    gl->grabFramebuffer().save(QString::fromLocal8Bit(ordner) + QStringLiteral("/demo_lauf_ende.png"));
    app->MainFrame()->Fenster()->grab().save(QString::fromLocal8Bit(ordner) + QStringLiteral("/demo_lauf_fenster.png"));
  }
  app->MainFrame()->Aktion(Cmd::AnhaltenKnopf)->trigger();
}

}  // namespace
