// "Projekt hinzufügen ...": a table of merges, and the refused ones that write nothing.
#include <cstring>

#include "Befehlstestbasis.h"
#include "model/Meldung.h"
#include "platform/ini/Profile.h"
#include "project/Projektbefehle.h"
#include "project/Projektzusammenfuehrung.h"
#include "project/Stationsverwaltung.h"

using namespace projekt;

namespace {

// One row of the merge table. Baue makes the project "Zweig" from m, w and roboter, and the open
// project "Anlage" from n and v; grund is compared character for character with the tail of the
// warning. ZweiHinterDrei (3, 2, 2, 1, 1) must end with 3 + 2 = 5 stations and 2 + 1 = 3 wires.
struct Fall {
  const char* name;
  int n, v;     // open project: stations, wires
  int m, w;     // other project
  int roboter;  // robots of the other's first station
  // Changes the other project's files before the merge.
  std::function<void(const std::string& praefix)> verderbe;
  const char* grund;  // nullptr: the merge goes through
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

// A failed assertion leaves only this helper, not the test that called it; the test is still
// marked as failed.
void Fehlt(const std::string& praefix, const char* sektion, const char* schluessel) {
  ASSERT_TRUE(DeleteProfileKey(sektion, schluessel, praefix + ".prj"));
}

}  // namespace

class ZusammenfuehrungTest : public Befehlstest, public ::testing::WithParamInterface<Fall> {
 protected:
  // Goes through the program's own commands and saves at the end, so the merge later reads real
  // files. The project built last stays open.
  void Baue(const std::string& name, int stationen, int draehte, int roboter) {
    ui_.namen.push_back(name);
    NeuesProjekt();
    ASSERT_EQ(Anwendungsdaten.Projektname, name);
    for (int i = 0; i < stationen; ++i) {
      // One callback is queued per FuegeStationEin call. It holds its own copy of name because it
      // sits in ui_ and must not depend on the parameter's lifetime.
      ui_.parameter.push_back([name](int s) {
        UebernehmeInterfacetypInStation(s, 2);
        // The leading number is the place in the project, the trailing one the place of origin:
        // Zweig's first station behind three others must turn from "S1: Zweig1" into "S4: Zweig1".
        Stationstabelle[s].Stationname = "S" + std::to_string(s + 1) + ": " + name + std::to_string(s + 1);
        Stationstabelle[s].Stationsmodus = 2;
        return true;
      });
      ASSERT_TRUE(FuegeStationEin());
    }
    for (int j = 0; j < draehte; ++j) {
      Verbindung d;
      // Wires run from one station to the next and wrap at the end: with 2 stations, j = 1 joins
      // station 1 index 9 to station 0 index 1. The max keeps the modulo defined for a project
      // without stations.
      d.KennungA = BildeKennung(4, j % std::max(1, stationen), 8 + j % 8);
      d.KennungB = BildeKennung(4, (j + 1) % std::max(1, stationen), j % 8);
      ASSERT_TRUE(FuegeVerbindungHinzu(d));
    }
    if (roboter > 0) {
      Robotertabelle[0].Roboteranzahl = roboter;
      std::strcpy(Robotertabelle[0].Roboter[0].Name, "Greifer");
    }
    fs::create_directories(Pfad(name + "/Texture"));
    std::ofstream(Pfad(name + "/Texture/" + name + ".bmp"), std::ios::binary) << "BM " << name;
    // Both projects get a file of this name, and the content names its owner, so the test can tell
    // which one survived.
    std::ofstream(Pfad(name + "/Texture/Gemeinsam.bmp"), std::ios::binary) << "BM " << name;
    std::ofstream(Pfad(name + "/" + name + "Teil.x"), std::ios::binary) << "xof " << name;
    fs::create_directories(Pfad(name + "/" + name + "Teil"));
    std::ofstream(Pfad(name + "/" + name + "Teil/tex.bmp"), std::ios::binary) << "BM teil";
    ASSERT_EQ(ProjektSpeichern(), 1);
  }
};

TEST_P(ZusammenfuehrungTest, MergesOrRefusesWithoutWriting) {
  const Fall& f = GetParam();
  // Zweig has to be built first: the merge goes into the open project, and the second Baue leaves
  // Anlage open.
  Baue("Zweig", f.m, f.w, f.roboter);
  Baue("Anlage", f.n, f.v, 0);
  if (f.n > 0) {
    Robotertabelle[0].Roboteranzahl = 1;
    std::strcpy(Robotertabelle[0].Roboter[0].Name, "Eigen");
    ASSERT_EQ(ProjektSpeichern(), 1);
  }
  // The damage comes before the snapshot; otherwise the comparison for refused merges would count
  // the test's own changes as written by the merge.
  if (f.verderbe) f.verderbe(Pfad("Zweig"));
  const auto vorher = Dateibestand(Projekte());
  boxen_.Clear();
  waehler_.Answer(Pfad("Zweig.prj"));
  ProjektHinzufuegen();
  EXPECT_EQ(Anwendungsdaten.Projektname, "Anlage");

  if (f.grund != nullptr) {
    ASSERT_EQ(Texte(), std::vector<std::string>{
                           std::string("Projekt Zweig kann nicht hinzugef\xC3\xBCgt werden !\n\n") + f.grund});
    EXPECT_EQ(boxen_.Last().Icon(), MB::IconWarning);
    EXPECT_EQ(Dateibestand(Projekte()), vorher);
    EXPECT_EQ(Anwendungsdaten.Stationsanzahl, f.n);
    EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, f.v);
    return;
  }
  EXPECT_TRUE(boxen_.Calls().empty()) << Texte()[0];
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, f.n + f.m);
  ASSERT_EQ(Anwendungsdaten.Verbindungsanzahl, f.v + f.w);
  for (int i = 0; i < f.m; ++i) {
    // For n = 3 and i = 0 the station lands at index 3: its name begins with S4 and its program is
    // AnlageSPS4.udf, but its window key is Editor_3, because file names count from 1 and the keys
    // from 0.
    const int s = f.n + i;
    EXPECT_EQ(Stationstabelle[s].Stationname, "S" + std::to_string(s + 1) + ": Zweig" + std::to_string(i + 1));
    EXPECT_EQ(LiesBytes(Pfad("AnlageSPS" + std::to_string(s + 1) + ".udf")),
              LiesBytes(Pfad("ZweigSPS" + std::to_string(i + 1) + ".udf")));
    EXPECT_EQ(GetPrivateProfileString("EDITOR", ("Editor_" + std::to_string(s) + "_Visible").c_str(), "", 16,
                                      Pfad("AnlageWindowState.win")),
              "Yes");
    // Robots stay with their own project.
    EXPECT_EQ(Robotertabelle[s].Roboteranzahl, 0);
  }
  if (f.n > 0) {
    EXPECT_EQ(Robotertabelle[0].Roboteranzahl, 1);
    EXPECT_STREQ(Robotertabelle[0].Roboter[0].Name, "Eigen");
  }
  for (int j = 0; j < f.w; ++j) {
    // The merged wires follow the open project's own, and only the station part of their keys
    // moves by n. In ZweiHinterDrei entry 2 joins station 3 index 8 to station 4 index 0.
    const Verbindung& d = Verbindungsliste[f.v + j];
    const int m = std::max(1, f.m);
    EXPECT_EQ(d.KennungA, BildeKennung(4, f.n + j % m, 8 + j % 8)) << j;
    EXPECT_EQ(d.KennungB, BildeKennung(4, f.n + (j + 1) % m, j % 8)) << j;
  }
  // Textures and mesh models come along; a name both have keeps the open project's file.
  EXPECT_EQ(LiesBytes(Pfad("Anlage/Texture/Zweig.bmp")), "BM Zweig");
  EXPECT_EQ(LiesBytes(Pfad("Anlage/Texture/Gemeinsam.bmp")), "BM Anlage");
  EXPECT_EQ(LiesBytes(Pfad("Anlage/ZweigTeil.x")), "xof Zweig");
  EXPECT_EQ(LiesBytes(Pfad("Anlage/ZweigTeil/tex.bmp")), "BM teil");
  // The other project is not touched.
  EXPECT_TRUE(fs::exists(Pfad("Zweig.prj")));
}

// The limits are met from both sides: 14 + 2 = 16 stations pass and 15 + 2 = 17 do not; 3 wires
// plus a stated count of 8190 give 8193, one too many. In NurDraehte the other project has no
// stations, yet its textures still have to arrive.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ZusammenfuehrungTest,
    ::testing::Values(
        Fall{"ZweiHinterDrei", 3, 2, 2, 1, 1, nullptr, nullptr}, Fall{"InEinLeeres", 0, 0, 3, 2, 0, nullptr, nullptr},
        Fall{"BisSechzehn", 14, 3, 2, 4, 0, nullptr, nullptr}, Fall{"NurDraehte", 2, 1, 0, 0, 0, nullptr, nullptr},
        Fall{"ZuVieleStationen", 15, 0, 2, 0, 0, nullptr, "Maximal 16 Stationen m\xC3\xB6glich !"},
        Fall{"ZuVieleDraehte", 2, 3, 1, 0, 0,
             [](const std::string& p) { WritePrivateProfileString("PROJEKT", "Verbindungen", "8190", p + ".prj"); },
             "Maximal 8192 Verbindungen m\xC3\xB6glich !"},
        Fall{"OhneStationsnamen", 1, 0, 2, 0, 0, [](const std::string& p) { Fehlt(p, "STATION_2", "Stationname"); },
             "Projektdatei fehlerhaft (STATION_2 Stationname) !"},
        Fall{"OhneStationszahl", 1, 0, 1, 0, 0, [](const std::string& p) { Fehlt(p, "PROJEKT", "Stationen"); },
             "Projektdatei fehlerhaft (Stationen) !"},
        Fall{"OhneEingang", 1, 0, 1, 0, 0, [](const std::string& p) { Fehlt(p, "STATION_1", "AdrDigiIn_0"); },
             "Projektdatei fehlerhaft (STATION_1 AdrDigiIn_0) !"},
        Fall{"FremderInterfacetyp", 1, 0, 1, 0, 0,
             [](const std::string& p) { WritePrivateProfileString("STATION_1", "InterfaceID", "99", p + ".prj"); },
             "Projektdatei fehlerhaft (STATION_1 InterfaceID) !"},
        Fall{"OhneFensterzustand", 1, 0, 2, 0, 0,
             [](const std::string& p) {
               fs::remove(p + "WindowState.win");
               fs::remove(p + "BakWindowState.win");
             },
             "Fensterzustand fehlerhaft (Simulation_0_Visible) !"}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

// Choosing the open project's own file is a silent no-op, unlike a refused merge, which shows a
// warning.
TEST_F(Befehlstest, MergingTheOpenProjectsOwnFileDoesNothing) {
  ui_.namen.push_back("Anlage");
  projekt::NeuesProjekt();
  const auto vorher = Dateibestand(Projekte());
  waehler_.Answer(Pfad("Anlage.prj"));
  projekt::ProjektHinzufuegen();
  EXPECT_EQ(Dateibestand(Projekte()), vorher);
  EXPECT_TRUE(boxen_.Calls().empty());
}

// Only the station part of a key gains the offset, 1 + 3 = 4, while kind and index stay. The value
// -1 must come back unchanged rather than be shifted like a key.
TEST(Zusammenfuehrung, WireKeysMoveBehindTheOpenStations) {
  // Station I/O key of kind 4, station 1, index 3 to a property key of kind 1, station 1, index 2, behind 3 stations.
  EXPECT_EQ(VerschobeneKennung(BildeKennung(4, 1, 3), 3), BildeKennung(4, 4, 3));
  EXPECT_EQ(VerschobeneKennung(BildeKennung(1, 1, 2), 3), BildeKennung(1, 4, 2));
  EXPECT_EQ(VerschobeneKennung(-1, 3), -1);
}
