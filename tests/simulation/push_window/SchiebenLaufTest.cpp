// The pushing scenes in the running program on a real X display: Start
// pressed, the frame pump stepping the scene and the soft PLC running the
// station's program. The belt carries the workpiece past a switch, the
// program extends the pusher, which pushes the part off the belt into the chute and
// goes back; the turntable's arm pushes a part along its arc; a cylinder
// pushes a part along a wall into a stopper, where it is clamped. With
// KORVANTA_SHOT_DIR set, a series of pictures of the scene window shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ProgrammTestSupport.h"
#include "Schiebeprojekt.h"
#include "app/FramePump.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "platform/ui/QtServices.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"

namespace {

using SchiebenLauf = AufDemoordnerMitTimern;

int Suche(const char* name) {
  const Stationsdaten& s = Stationstabelle[0];
  for (int i = 0; i < s.Koerperanzahl; ++i)
    if (std::strcmp(name, s.Koerperliste[i].Name) == 0) return i;
  return -1;
}

float Min(int k, int a) { return std::min(Koerper(0, k)->Weltbox[a], Koerper(0, k)->Weltbox[a + 3]); }
float Max(int k, int a) { return std::max(Koerper(0, k)->Weltbox[a], Koerper(0, k)->Weltbox[a + 3]); }
float Mitte(int k, int a) { return (Min(k, a) + Max(k, a)) * 0.5f; }

TEST_F(SchiebenLauf, SchieberSchiebtDasTeilInDieRutscheUndDerDrehtellerSchiebtSeinTeil) {
  std::string fehler;
  ASSERT_TRUE(schiebeprojekt::Erzeuge(Ordner().string(), fehler)) << fehler;
  ResetGlobals();
  RegistriereFenster();
  ASSERT_TRUE(Starte());
  ASSERT_EQ(Anwendungsdaten.Projektname, schiebeprojekt::Projektname);
  if (StationWindows::FindeSimulationView(0) == nullptr) {
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  }
  auto* view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
  ASSERT_NE(view, nullptr);
  SzenenGlWidget* gl = view->Zeichenflaeche();
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(gl->window()));
  app->MainFrame()->Fenster()->resize(1024, 768);
  const int teil = Suche(schiebeprojekt::Werkstueckname);
  const int schieber = Suche(schiebeprojekt::Schiebername);
  const int rutsche = Suche(schiebeprojekt::Rutschenname);
  const int drehteil = Suche(schiebeprojekt::Drehteilname);
  const int arm = Suche(schiebeprojekt::Armname);
  ASSERT_GE(teil, 0);
  ASSERT_GE(schieber, 0);
  ASSERT_GE(rutsche, 0);
  ASSERT_GE(drehteil, 0);
  ASSERT_GE(arm, 0);
  const int wand = Suche(schiebeprojekt::Wandname);
  const int anschlag = Suche(schiebeprojekt::Anschlagname);
  const int wandteil = Suche(schiebeprojekt::Wandteilname);
  const int kolben = Suche(schiebeprojekt::Kolbenname);
  ASSERT_GE(wand, 0);
  ASSERT_GE(anschlag, 0);
  ASSERT_GE(wandteil, 0);
  ASSERT_GE(kolben, 0);
  const Elementverweis zylinder = Koerper(0, kolben)->Mutter;
  ASSERT_TRUE(IstKomponente(zylinder));

  app->MainFrame()->Aktion(Cmd::StartenKnopf)->trigger();
  QTest::qWait(50);
  ASSERT_NE(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0) << (boxen.Calls().empty() ? "" : boxen.Calls()[0].text);

  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  // The part's angle about the turntable's axis, and how far it and the table came round.
  const float achseX = Komponente(0, 0)->Position[0], achseZ = Komponente(0, 0)->Position[2];
  auto winkel = [&] { return std::atan2(Mitte(drehteil, 2) - achseZ, Mitte(drehteil, 0) - achseX) * 57.29578f; };
  auto zuwachs = [](float neu, float alt) { return std::remainder(neu - alt, 360.0f); };
  float teilwinkel = winkel(), tischwinkel = Komponente(0, 0)->Verdrehung[1];
  float teilGedreht = 0.0f, tischGedreht = 0.0f;
  float weitesterHub = 0.0f;
  int bild = 0, inRutsche = -1, zurueck = -1;
  // Until the pusher is back and the turntable has come a full turn and a quarter.
  for (int i = 0; i < 1500 && (zurueck < 0 || tischGedreht < 450.0f); ++i) {
    ThePump().Tickfreigabe = 1;
    ThePump().SimulationTick();
    QTest::qWait(4);  // the soft PLC's 100 ms cycle runs on its timer meanwhile
    const Koerperdaten& t = *Koerper(0, teil);
    // Pushed by its own moves, never carried by the pusher.
    ASSERT_NE(t.Basis, schieber) << i;
    weitesterHub = std::max(weitesterHub, Koerper(0, schieber)->Versatz[2]);
    tischGedreht += zuwachs(Komponente(0, 0)->Verdrehung[1], tischwinkel);
    tischwinkel = Komponente(0, 0)->Verdrehung[1];
    teilGedreht += zuwachs(winkel(), teilwinkel);
    teilwinkel = winkel();
    if (inRutsche < 0 && t.Basis == rutsche) inRutsche = i;
    if (inRutsche >= 0 && zurueck < 0 && weitesterHub > 0.0f && Koerper(0, schieber)->Versatz[2] == 0.0f) zurueck = i;
    if (ordner && i % 15 == 0)
      gl->grabFramebuffer().save(QString::fromLocal8Bit(ordner) +
                                 QStringLiteral("/schieben_%1.png").arg(bild++, 3, 10, QLatin1Char('0')));
  }
  ASSERT_GE(inRutsche, 0) << "the workpiece did not land in the chute";
  EXPECT_GE(zurueck, 0) << "the pusher did not go back";
  EXPECT_GT(weitesterHub, 150.0f);
  EXPECT_GE(Min(teil, 2), Min(rutsche, 2) - 0.5f);
  EXPECT_LE(Min(teil, 1), Max(rutsche, 1) + 1.5f);
  // The turntable's arm came round more than a full turn and pushed its part
  // along the arc all the way, never carrying it or clamping it.
  EXPECT_GE(tischGedreht, 450.0f);
  EXPECT_GT(teilGedreht, 360.0f);
  EXPECT_NE(Koerper(0, drehteil)->Basis, KomponentenVerweis(0));
  EXPECT_EQ(Koerper(0, drehteil)->Geklemmt, 0);
  // The cylinder pushed its part along the wall into the stopper, where it is clamped.
  EXPECT_NEAR(Max(wandteil, 0), Min(anschlag, 0), 2.0f);
  EXPECT_NEAR(Max(wandteil, 2), Min(wand, 2), 0.05f);
  EXPECT_EQ(Koerper(0, wandteil)->Geklemmt, 1);
  EXPECT_EQ(Koerper(0, wandteil)->Halter, zylinder);
  EXPECT_EQ(Komponente(0, KomponentenIndex(zylinder))->HaeltFest, 1);
  EXPECT_LE(Max(kolben, 0), Min(wandteil, 0) + 0.05f);
  if (ordner) {
    gl->grabFramebuffer().save(QString::fromLocal8Bit(ordner) + QStringLiteral("/schieben_ende.png"));
    app->MainFrame()->Fenster()->grab().save(QString::fromLocal8Bit(ordner) + QStringLiteral("/schieben_fenster.png"));
  }
  app->MainFrame()->Aktion(Cmd::AnhaltenKnopf)->trigger();
  (void)arm;
}

}  // namespace
