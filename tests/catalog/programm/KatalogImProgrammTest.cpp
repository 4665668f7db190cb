// The whole program on a copy of the shipped program folder: every entry
// of the shipped catalogue (parts, components, mesh models) is inserted by
// double click into the demo station's open scene window, drawn, saved and
// loaded again.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QTest>
#include <filesystem>

#include "BestaetigteDialoge.h"
#include "ProgrammTestSupport.h"
#include "Programmaufbau.h"
#include "app/FramePump.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "catalog/Katalogtabellen.h"
#include "catalog/ui/KoerperKatalog.h"
#include "catalog/ui/KoerperParametrierenDlg.h"
#include "catalog/ui/KomponenteParametrierenDlg.h"
#include "project/ProjectService.h"
#include "simwindow/ui/SimulationView.h"
#include "simwindow/ui/SzenenGlWidget.h"

namespace {

namespace fs = std::filesystem;

using KatalogImProgramm = AufDemoordner;

// Compares every second pixel in both directions over the area the two images share. 0 means no
// sampled pixel differs.
int Unterschiede(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); y += 2)
    for (int x = 0; x < std::min(a.width(), b.width()); x += 2) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

void Pumpe(int mal) {
  for (int i = 0; i < mal; ++i) {
    // The release is set again before each tick. The wait then runs the event loop for 20 ms, so
    // that windows can repaint.
    ThePump().Tickfreigabe = 1;
    ThePump().SimulationTick();
    QTest::qWait(20);
  }
}

TEST_F(KatalogImProgramm, JederGelieferteEintragWirdEingefuegtGezeichnetGespeichertUndGeladen) {
  ASSERT_TRUE(Starte());
  ASSERT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  // The scene window may already be open after the start; it is opened only when it isn't.
  if (StationWindows::FindeSimulationView(0) == nullptr) {
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  }
  auto* view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
  ASSERT_NE(view, nullptr);
  SzenenGlWidget* gl = view->Zeichenflaeche();
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(gl->window()));
  Pumpe(4);
  ASSERT_TRUE(gl->Bereit());

  QDockWidget* balken = app->MainFrame()->Katalogbalken();
  ASSERT_NE(balken, nullptr);
  auto* leiste = dynamic_cast<CKoerperKatalog*>(balken->widget());
  ASSERT_NE(leiste, nullptr);
  balken->show();
  QApplication::processEvents();
  EXPECT_EQ(leiste->ErmittleZielstation(), 0);
  BestaetigteDialoge dialoge;
  // The view's target point serves as the insertion point, so new elements appear where the camera
  // looks.
  dialoge.ort[0] = view->System().Zielpunkt.x;
  dialoge.ort[1] = view->System().Zielpunkt.z;
  Katalogoberflaeche* vorher = SetzeKatalogoberflaeche(&dialoge);

  // Every entry of the three roots.
  CKoerperTreeCtrl* baum = leiste->Baum();
  std::vector<QTreeWidgetItem*> eintraege;
  for (int r = 0; r < baum->topLevelItemCount(); ++r)
    for (int g = 0; g < baum->topLevelItem(r)->childCount(); ++g)
      for (int e = 0; e < baum->topLevelItem(r)->child(g)->childCount(); ++e)
        eintraege.push_back(baum->topLevelItem(r)->child(g)->child(e));
  // At least 27 parts, 12 components and 3 mesh models; an incomplete tree ends the test before
  // any click.
  ASSERT_GE(eintraege.size(), 27u + 12u + 3u);
  for (QTreeWidgetItem* i : eintraege) {
    SCOPED_TRACE(i->parent()->text(0).toStdString() + " / " + i->text(0).toStdString());
    const int koerperVorher = Stationstabelle[0].Koerperanzahl;
    // Everything else is hidden, so the probe sees this one alone.
    for (int k = 0; k < koerperVorher; ++k) Koerper(0, k)->Verborgen = 1;
    for (int c = 0; c < Stationstabelle[0].Komponentenanzahl; ++c) Stationstabelle[0].Komponentenliste[c].Verborgen = 1;
    // Lets the hidden state reach the screen before the reference image is taken; otherwise the
    // vanishing of the previous element would count as a difference.
    Pumpe(2);
    const QImage vorherBild = gl->grabFramebuffer();
    // The rectangle is valid for the current scroll position only, so the item is scrolled into
    // view before it is asked for.
    baum->scrollToItem(i);
    const QRect r = baum->visualItemRect(i);
    QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(baum->viewport(), Qt::LeftButton, {}, r.center());
    // A component can bring several bodies, so the count has to grow but not by exactly one. Each
    // new body must have its world mesh right after the double click.
    EXPECT_GT(Stationstabelle[0].Koerperanzahl, koerperVorher);
    for (int k = koerperVorher; k < Stationstabelle[0].Koerperanzahl; ++k)
      EXPECT_NE(Koerper(0, k)->Render.Weltmesh.get(), nullptr) << "body " << k;
    Pumpe(2);
    // The new element shows at the origin, where the demo leaves room.
    EXPECT_GT(Unterschiede(vorherBild, gl->grabFramebuffer()), 0);
  }
  // One confirmed dialog for each of the 12 shipped components; fewer would mean that an insertion
  // passed the dialog by.
  EXPECT_EQ(dialoge.komponenten, 12);
  // The probing hid nearly everything; it is shown again before the pictures are taken and the
  // project is saved.
  for (int k = 0; k < Stationstabelle[0].Koerperanzahl; ++k) Koerper(0, k)->Verborgen = 0;
  for (int c = 0; c < Stationstabelle[0].Komponentenanzahl; ++c) Stationstabelle[0].Komponentenliste[c].Verborgen = 0;
  Pumpe(2);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR"))
    app->MainFrame()->Fenster()->grab().save(QString::fromLocal8Bit(ordner) +
                                             QStringLiteral("/katalog_im_programm.png"));
  app->MainFrame()->Fenster()->grab().save(
      QString::fromStdString((fs::temp_directory_path() / "korvanta-katalog-programm.png").string()));

  // The mesh models went into the project with their folders.
  const fs::path projekt = fs::path(Anwendungsdaten.Projektordner) / Anwendungsdaten.Projektname;
  // Each model needs its .x file and beside it the folder of the same name, where its texture
  // lies.
  for (const char* m : {"Saugnapf", "Winkel", "Motor"}) {
    EXPECT_TRUE(fs::exists(projekt / (std::string(m) + ".x"))) << m;
    EXPECT_TRUE(fs::is_directory(projekt / m)) << m;
  }
  // Taken before saving, as the reference for the station that is loaded again.
  const int koerper = Stationstabelle[0].Koerperanzahl;
  const int komponenten = Stationstabelle[0].Komponentenanzahl;
  const int eigenschaften = Stationstabelle[0].Eigenschaftsanzahl;
  ASSERT_EQ(ProjectService::SpeicherProjekt(0), 1);
  SetzeKatalogoberflaeche(vorher);
  // Copied before the project is closed and put back afterwards, because LadeProjekt takes no
  // argument and the name has to stand in Anwendungsdaten.
  const std::string name = Anwendungsdaten.Projektname;
  ProjectService::SchliesseProjekt(0);
  Anwendungsdaten.Projektname = name;
  ASSERT_NE(ProjectService::LadeProjekt(), 0);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, koerper);
  EXPECT_EQ(Stationstabelle[0].Komponentenanzahl, komponenten);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, eigenschaften);
}

}  // namespace
