// The stations' I/O bars in the running program, started on a copy of the
// demo folder: an input set by a click on the bar is what the station's STL
// program works with, and a wire between two stations carries station 1's
// outputs to station 2's inputs while the program runs.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgrammTestSupport.h"
#include "app/FramePump.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "model/Globals.h"
#include "model/Signals.h"
#include "plclinks/ui/InterfaceDlg.h"
#include "resources/CommandIds.h"
#include "softplc/SpsLauf.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

namespace fs = std::filesystem;

std::string Lies(const fs::path& datei) {
  std::ifstream f(datei, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}
void Schreibe(const fs::path& datei, const std::string& inhalt) {
  std::ofstream f(datei, std::ios::binary);
  f << inhalt;
}
// Replaces the one occurrence of a line in a copied project file.
void Ersetze(std::string& text, const std::string& alt, const std::string& neu) {
  const auto i = text.find(alt);
  ASSERT_NE(i, std::string::npos) << alt;
  text.replace(i, alt.size(), neu);
}

void SpeichereBildUnter(QWidget* w, const char* name) {
  QApplication::processEvents();
  if (const char* ordner = std::getenv("KORVANTA_SHOT_DIR"))
    w->grab().save(QString::fromLocal8Bit(ordner) + QStringLiteral("/") + QString::fromLatin1(name));
}

// The LED of a digital bit on a bar, counted from bit 0 of the first byte.
const Balkenelement* Led(CInterfaceDlg* bar, bool eingang, int bit) {
  int n = 0;
  for (const Balkenelement& e : bar->Modell().Elemente())
    if (e.art == Balkenelement::Art::Led && e.eingang == eingang && n++ == bit) return &e;
  return nullptr;
}
void Klicke(CInterfaceDlg* bar, const Balkenelement* led) {
  const QPoint mitte((led->x1 + led->x2) / 2, (led->y1 + led->y2) / 2);
  QTest::mousePress(bar, Qt::LeftButton, {}, mitte);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, mitte);
}

struct IOBalkenImProgramm : AufDemoordner {
  // The station's program and a frame of the pump, as their timers give them
  // (the test's timers do not run by themselves).
  CTessarundView* Programm(int station) {
    auto* doc = dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(station));
    return doc == nullptr ? nullptr : dynamic_cast<CTessarundView*>(doc->GetFirstView());
  }
  void Takte(CTessarundView* programm, int n) {
    for (int i = 0; i < n; ++i) {
      programm->Lauf()->OnTimer(SpsLauf::TimerZyklus);
      ThePump().Tickfreigabe = 1;
      ThePump().SimulationTick();
      QTest::qWait(2);
    }
  }
  CInterfaceDlg* ZeigeBalken(int station) {
    QDockWidget* dock = app->MainFrame()->Interfacebalken(station);
    if (dock == nullptr) return nullptr;
    dock->show();
    QApplication::processEvents();
    CInterfaceDlg* bar = IOMonitorbalkenVon(station);
    return bar != nullptr && bar->isVisible() ? bar : nullptr;
  }
  void Starten() {
    app->MainFrame()->ExecuteCommand(Cmd::Starten);
    ASSERT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 1);
  }
  void Anhalten() {
    app->MainFrame()->ExecuteCommand(Cmd::Anhalten);
    ASSERT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  }
  fs::path Projekte() const { return Ordner() / "Projects"; }
};

// The demo station as a simulated station driven by hand ("Hard-SPS mit
// Simulation"), with its scene window closed: its input LEDs take clicks
// while the program is stopped, and the demo's program, which lights H1
// (A0.0) from B1 (E0.0), shows on the next run what was clicked. While it
// runs the bar takes no click.
TEST_F(IOBalkenImProgramm, EinKlickAufEinenEingangIstWasDasProgrammSieht) {
  std::string prj = Lies(Projekte() / "Demo.prj");
  Ersetze(prj, "InterfaceModus=3", "InterfaceModus=1");
  Schreibe(Projekte() / "Demo.prj", prj);
  std::string lage = Lies(Projekte() / "DemoWindowState.win");
  Ersetze(lage, "Simulation_0_Visible=Yes", "Simulation_0_Visible=No");
  Schreibe(Projekte() / "DemoWindowState.win", lage);
  ASSERT_TRUE(Starte());
  ASSERT_EQ(StationWindows::FindeSimulationView(0), nullptr);
  ASSERT_EQ(Stationstabelle[0].Stationsmodus, 1);
  CTessarundView* programm = Programm(0);
  ASSERT_NE(programm, nullptr);
  ASSERT_NE(programm->Lauf(), nullptr);
  CInterfaceDlg* bar = ZeigeBalken(0);
  ASSERT_NE(bar, nullptr);
  // Looked up anew each time: a rebuilt bar makes new elements.
  const auto b1 = [&] { return Led(bar, true, 0); };
  const auto h1 = [&] { return Led(bar, false, 0); };
  ASSERT_NE(b1(), nullptr);
  ASSERT_NE(h1(), nullptr);
  ASSERT_TRUE(b1()->setzbar);

  // Running: the click is refused, the program keeps seeing B1 off.
  Starten();
  Takte(programm, 3);
  Klicke(bar, b1());
  EXPECT_FALSE(b1()->an);
  Takte(programm, 3);
  EXPECT_EQ(Stationstabelle[0].BildDE[0] & 0x01, 0);
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0);
  EXPECT_FALSE(h1()->an);
  Anhalten();

  // Stopped: the click lights B1, the next tick writes it into the station.
  Takte(programm, 1);
  Klicke(bar, b1());
  EXPECT_TRUE(b1()->an);
  Takte(programm, 1);
  EXPECT_EQ(Stationstabelle[0].BildDE[0] & 0x01, 0x01);
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0);

  // The run's program sees it: H1 comes on, in the station and on the bar.
  Starten();
  Takte(programm, 5);
  EXPECT_EQ(Stationstabelle[0].BildDE[0] & 0x01, 0x01);
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0x01);
  EXPECT_TRUE(h1()->an);
  EXPECT_TRUE(b1()->an);
  SpeichereBildUnter(app->MainFrame()->Interfacebalken(0), "io_balken_klick_h1_an.png");
  // A click while it runs changes nothing.
  Klicke(bar, b1());
  Takte(programm, 3);
  EXPECT_TRUE(b1()->an);
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0x01);
  Anhalten();

  // Stop clears the images, the hand-set input with them: the next run
  // leaves H1 off.
  Takte(programm, 1);
  EXPECT_FALSE(b1()->an);
  Starten();
  Takte(programm, 5);
  EXPECT_EQ(Stationstabelle[0].BildDE[0] & 0x01, 0);
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0);
  EXPECT_FALSE(h1()->an);
  Anhalten();
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
}

// A second station, a copy of the first's program behind a wire: station 1's
// H1 output (A0.0) goes to station 2's B1 input (E0.0) instead of to its
// lamp. While the program runs the wire carries it over when the workpiece
// reaches the stop, station 2's program answers with its own A0.0, and
// station 2's bar, the only one shown, shows both.
TEST_F(IOBalkenImProgramm, EinDrahtTraegtDenAusgangDerErstenStationZurZweiten) {
  std::string prj = Lies(Projekte() / "Demo.prj");
  Ersetze(prj, "Stationen=1", "Stationen=2");
  Ersetze(prj, "Wire_0=0x00200000 # 0x00400020 # 0x00", "Wire_0=0x00400020 # 0x00401000 # 0x00");
  const auto a = prj.find("[STATION_1]"), e = prj.find("[WIRE]");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(e, std::string::npos);
  std::string zweite = prj.substr(a, e - a);
  Ersetze(zweite, "[STATION_1]", "[STATION_2]");
  const auto n = zweite.find("StationName=");
  ASSERT_NE(n, std::string::npos);
  zweite.replace(n, zweite.find('\r', n) - n, "StationName=Folgestation");
  prj.insert(e, zweite);
  Schreibe(Projekte() / "Demo.prj", prj);
  Schreibe(Projekte() / "DemoStation2.sim",
           "[Kameraposition]\nViewportX=1800\nViewportY=2600\nViewportZ=-1800\nLookAtX=1800\nLookAtY=0\nLookAtZ=1300\n"
           "Sign=1\n[Koerperdaten]\nAnzahl=0\n[Komponentendaten]\nAnzahl=0\n[Eigenschaften]\nAnzahl=0\n"
           "[Texturen]\nAnzahl=0\n");
  fs::copy_file(Projekte() / "DemoSPS1.udf", Projekte() / "DemoSPS2.udf");
  ASSERT_TRUE(Starte());
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 2);
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  ASSERT_TRUE(StationWindows::FindeSimulationView(0) != nullptr || StationWindows::OeffneSimulation(0));
  CTessarundView* erstes = Programm(0);
  ASSERT_NE(erstes, nullptr);
  CInterfaceDlg* bar = ZeigeBalken(1);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(IOMonitorbalkenVon(0) != nullptr && IOMonitorbalkenVon(0)->isVisible(), false);
  Starten();
  // Start opens station 2's editor, and with it its program.
  CTessarundView* zweites = Programm(1);
  ASSERT_NE(zweites, nullptr);
  ASSERT_NE(zweites->Lauf(), nullptr);
  const auto takt = [&] {
    zweites->Lauf()->OnTimer(SpsLauf::TimerZyklus);
    Takte(erstes, 1);
  };
  bool vorherAus = false, angekommen = false;
  for (int i = 0; i < 1500 && !angekommen; ++i) {
    takt();
    const bool ein = Led(bar, true, 0)->an;
    if (!ein) {
      // Nothing arrives before station 1 sets it.
      EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0) << i;
      vorherAus = true;
    }
    angekommen = vorherAus && ein;
  }
  ASSERT_TRUE(angekommen) << "station 2's input never followed station 1's output";
  EXPECT_EQ(Stationstabelle[0].BildDE[0] & 0x01, 0x01);  // station 1's B1 sees the workpiece
  EXPECT_EQ(Stationstabelle[1].BildDE[0] & 0x01, 0x01);
  // Station 2's program answers on its next cycle, and its bar shows it.
  takt();
  takt();
  EXPECT_EQ(Stationstabelle[1].BildDA[0] & 0x01, 0x01);
  EXPECT_TRUE(Led(bar, false, 0)->an);
  EXPECT_TRUE(Led(bar, false, 1)->an);  // its belt output, set by its own program
  SpeichereBildUnter(app->MainFrame()->Interfacebalken(1), "io_balken_zweite_station.png");
  ZeigeBalken(0);
  SpeichereBildUnter(app->MainFrame()->Interfacebalken(0), "io_balken_erste_station.png");
  SpeichereBildUnter(app->MainFrame()->Fenster(), "io_balken_zwei_stationen.png");
  Anhalten();
  // Stopped, the wire carries nothing more: both stations' images are clear.
  takt();
  EXPECT_EQ(Stationstabelle[1].BildDE[0] & 0x01, 0);
  EXPECT_FALSE(Led(bar, true, 0)->an);
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
}

}  // namespace
