// The shipped demo project end to end: loaded as the start-up loads it, its
// own program (the belt runs while it runs, the lamp shows the part at the
// stop) compiled and run by the soft PLC on a driven clock, the scene
// stepped five frames per PLC tick.

#include <string>

#include "ProjektTestbasis.h"
#include "SpsCompilerUmfeld.h"
#include "SpsLaufUhr.h"
#include "StlTestHilfen.h"
#include "StlTestUmgebung.h"
#include "model/Pfade.h"
#include "platform/text/Windows1252.h"
#include "project/Projekt.h"
#include "project/Surfacedatei.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/Stationssimulation.h"
#include "softplc/SpsUmgebung.h"
#include "softplc/StlCompiler.h"
#include "softplc/StlDokument.h"

using namespace projekt;

namespace {

class Demostation : public ProjektTest {
 protected:
  Spsprogrammlauf sps;

  int Suche(const char* utf8) const {
    const std::string name = text::Utf8ToCp1252(utf8);
    const Stationsdaten& s = Stationstabelle[0];
    for (int i = 0; i < s.Koerperanzahl; ++i)
      if (name == s.Koerperliste[i].Name) return i;
    return -1;
  }
};

TEST_F(Demostation, BandFoerdertZumAnschlagUndDieLeuchteGehtAn) {
  fs::copy(fs::path(KORVANTA_DATA), programm_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ASSERT_EQ(LadeSurfaceDat(), 1);
  ASSERT_EQ(LadeProjekt(), 1) << LetzterProjektfehler();
  Stationsdaten& st = Stationstabelle[0];
  Stationssimulation& sim = Simulation(0);
  for (int i = 0; i < st.Koerperanzahl; ++i) {
    ASSERT_EQ(CreatePartMesh(0, i), S_OK);
    sim.Beziehungen.TransformiereKoerperInWelt(i);
  }
  const int werkstueck = Suche(
      "Werkst\xC3\xBC"
      "ck");
  const int anschlag = Suche("Endanschlag");
  const int leuchte = Suche("Signalleuchte");
  ASSERT_GE(werkstueck, 0);
  ASSERT_GE(anschlag, 0);
  ASSERT_GE(leuchte, 0);
  EXPECT_EQ(st.Koerperliste[leuchte].Leuchtet, 0);

  // Not running, the line stands still.
  for (int b = 0; b < 20; ++b) sim.AktualisiereSimulation();
  const float start = std::max(st.Koerperliste[werkstueck].Weltbox[0], st.Koerperliste[werkstueck].Weltbox[3]);

  ASSERT_TRUE(LadeStlDokument(Projektpraefix() + SpsdateiName(1), sps.text).Geladen);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
  sps.Starte();

  sim.Fuehrungsgeschwindigkeit = 2.0f;
  int erstesLicht = -1;
  for (int t = 1; t <= 200; ++t) {
    sps.uhr.bis(100 * t);
    for (int b = 0; b < 5; ++b) sim.AktualisiereSimulation();
    if (erstesLicht < 0 && st.Koerperliste[leuchte].Leuchtet) erstesLicht = t;
  }
  const Koerperdaten& w = st.Koerperliste[werkstueck];
  const Koerperdaten& a = st.Koerperliste[anschlag];
  const float wMax = std::max(w.Weltbox[0], w.Weltbox[3]);
  const float aMin = std::min(a.Weltbox[0], a.Weltbox[3]);
  EXPECT_GT(wMax, start + 900.0f);
  EXPECT_LE(wMax, aMin + 0.01f);
  EXPECT_GE(wMax, aMin - 2.0f);
  EXPECT_GT(erstesLicht, 10);  // not before the part got there
  EXPECT_EQ(st.Koerperliste[leuchte].Leuchtet, 1);
  EXPECT_FLOAT_EQ(st.Koerperliste[leuchte].Leuchtstaerke, 4.0f);
  EXPECT_EQ(st.BildDA[0] & 0x03, 0x03);  // lamp and belt on
}

}  // namespace
