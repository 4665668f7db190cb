// Deleting and inserting stations: later stations move down with their
// records, robots, keys, wires and files, and disk and memory agree after a
// close without saving.
#include "Befehlstestbasis.h"
#include "model/Meldung.h"
#include "project/Projektbefehle.h"
#include "project/Stationsverwaltung.h"

using namespace projekt;

namespace {

// A snapshot of what a deletion moves, held as copies so that it outlives closing and reloading
// the project. Positions and other station data are not part of it.
struct Stand {
  std::vector<std::string> namen;
  std::vector<std::pair<Signalkennung, Signalkennung>> draehte;
  std::vector<int> roboter;
  std::vector<int> koerper;
};

// Reads as far as the current counts, so leftovers behind the last station or wire do not enter
// the comparison.
Stand Erfasse() {
  Stand s;
  for (int i = 0; i < Anwendungsdaten.Stationsanzahl; ++i) {
    s.namen.push_back(Stationstabelle[i].Stationname);
    s.roboter.push_back(Robotertabelle[i].Roboteranzahl);
    s.koerper.push_back(Stationstabelle[i].Koerperanzahl);
  }
  for (int i = 0; i < Anwendungsdaten.Verbindungsanzahl; ++i)
    s.draehte.emplace_back(Verbindungsliste[i].KennungA, Verbindungsliste[i].KennungB);
  return s;
}

// The vectors are compared in order, so two stations swapped make the snapshots differ.
bool operator==(const Stand& a, const Stand& b) {
  return a.namen == b.namen && a.draehte == b.draehte && a.roboter == b.roboter && a.koerper == b.koerper;
}

}  // namespace

class StationenTest : public Befehlstest {
 protected:
  void SetUp() override {
    // The base has to run first: it creates the projects folder the fixture is copied into.
    Befehlstest::SetUp();
    fs::copy(fs::path(KORVANTA_FIXTURES) / "project" / "Anlage", Projekte(), fs::copy_options::recursive);
    waehler_.Answer(Pfad("Anlage.prj"));
    OeffneProjekt();
    ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 3);
    for (int s = 1; s <= 3; ++s) {
      // The content keeps the original number, so a file can be recognised after it is renamed.
      // Station numbers in file names start at 1, robot numbers at 0: "ROB 21" is the second robot
      // of station 2.
      std::ofstream(Pfad("AnlageSPS" + std::to_string(s) + ".udf"), std::ios::binary) << "SPS " << s;
      for (int r = 0; r < 2; ++r)
        std::ofstream(Pfad("AnlageRoboter" + std::to_string(s) + "_" + std::to_string(r) + ".sdf"), std::ios::binary)
            << "ROB " << s << r;
    }
  }
};

TEST_F(StationenTest, DeletingTheFirstStationMovesEverythingOfTheLaterOnes) {
  const Stand vorher = Erfasse();
  ASSERT_GT(Robotertabelle[1].Roboteranzahl, 0);
  // Copied into a string, because the record moves to another index during the deletion.
  const std::string robName = Robotertabelle[1].Roboter[0].Name;
  // A key of station 2 (index 1) in the robot key tables and in a property.
  Signalkennung robKey = KeineKennung;
  // The outer loop stops at the first robot that has a key. The inner one runs on, so the last key
  // of that robot is taken.
  for (int i = 0; i < Robotertabelle[1].Roboteranzahl && robKey == KeineKennung; ++i)
    for (Signalkennung k : Robotertabelle[1].Roboter[i].SignaleDigiIn)
      if (k != KeineKennung) robKey = k;
  ASSERT_NE(robKey, KeineKennung);
  // Keys count stations from 0, so station 2 appears as 1.
  EXPECT_EQ(KennungStation(robKey), 1);

  ASSERT_TRUE(LoescheStation(0));
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 2);
  // substr(4) cuts the old prefix: "S2: Band" becomes "Band" and is expected back as "S1: Band".
  EXPECT_EQ(Stationstabelle[0].Stationname, "S1: " + vorher.namen[1].substr(4));
  EXPECT_EQ(Stationstabelle[1].Stationname, "S2: " + vorher.namen[2].substr(4));
  EXPECT_EQ(Stationstabelle[0].Stationsnummer, 0);
  EXPECT_EQ(Stationstabelle[0].Interfacetext.rfind("I 1: ", 0), 0u);
  EXPECT_EQ(Robotertabelle[0].Roboteranzahl, vorher.roboter[1]);
  EXPECT_STREQ(Robotertabelle[0].Roboter[0].Name, robName.c_str());
  EXPECT_EQ(Robotertabelle[0].Roboter[0].Station, 0);
  // The slot behind the last remaining station must not keep a copy of the robots moved down.
  EXPECT_EQ(Robotertabelle[2].Roboteranzahl, 0);
  // Without this flag the test would also pass if the keys had been lost in the move.
  bool gefunden = false;
  for (Signalkennung k : Robotertabelle[0].Roboter[0].SignaleDigiIn)
    if (k != KeineKennung) {
      EXPECT_EQ(KennungStation(k), 0);
      gefunden = true;
    }
  EXPECT_TRUE(gefunden);
  // A property key has to name the station its body now belongs to.
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < Stationstabelle[s].Koerperanzahl; ++i)
      for (int p = 0; p < Stationstabelle[s].Koerperliste[i].Eigenschaften.Groesse(); ++p) {
        const Signalkennung k = Stationstabelle[s].Koerperliste[i].Eigenschaften[p].Kennung;
        if (k != KeineKennung) {
          EXPECT_EQ(KennungStation(k), s);
        }
      }
  // A wire may join two stations, so both ends are checked. With two stations left, the indexes 0
  // and 1 are valid.
  for (int i = 0; i < Anwendungsdaten.Verbindungsanzahl; ++i)
    for (Signalkennung k : {Verbindungsliste[i].KennungA, Verbindungsliste[i].KennungB})
      if (k != KeineKennung) {
        EXPECT_LT(KennungStation(k), 2);
      }
  // Files carry the new numbers at once.
  EXPECT_EQ(LiesBytes(Pfad("AnlageSPS1.udf")), "SPS 2");
  EXPECT_EQ(LiesBytes(Pfad("AnlageSPS2.udf")), "SPS 3");
  EXPECT_FALSE(fs::exists(Pfad("AnlageSPS3.udf")));
  EXPECT_EQ(LiesBytes(Pfad("AnlageRoboter1_1.sdf")), "ROB 21");
  EXPECT_FALSE(fs::exists(Pfad("AnlageRoboter3_0.sdf")));
  EXPECT_FALSE(fs::exists(Pfad("AnlageStation3.sim")));
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);

  // Closed without saving and opened again: what is on disk is what was in memory.
  const Stand danach = Erfasse();
  // Answering No means the close saves nothing, so what is loaded next was already written by the
  // deletion itself.
  boxen_.Script({Antwort::Nein});
  SchliesseProjekt(1);
  waehler_.Answer(Pfad("Anlage.prj"));
  OeffneProjekt();
  // The single box is the question of the close; deleting the station asked nothing.
  EXPECT_EQ(boxen_.Count(), 1u);
  EXPECT_TRUE(Erfasse() == danach);
}

TEST_F(StationenTest, DeletingTheLastStationMovesNothingAndLeavesNoArrays) {
  const Stand vorher = Erfasse();
  // There is no station behind index 2, so names and files of the first two must stay as they are.
  ASSERT_TRUE(LoescheStation(2));
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 2);
  EXPECT_EQ(Stationstabelle[1].Stationname, vorher.namen[1]);
  EXPECT_FALSE(Stationstabelle[2].Koerperliste.Vorhanden());
  EXPECT_EQ(Robotertabelle[2].Roboteranzahl, 0);
  EXPECT_EQ(LiesBytes(Pfad("AnlageSPS2.udf")), "SPS 2");
  // Emptied from the back to the front, down to a project without stations.
  ASSERT_TRUE(LoescheStation(1));
  ASSERT_TRUE(LoescheStation(0));
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
  EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 0);
  // With no station left even index 0 is out of range and is refused.
  EXPECT_FALSE(LoescheStation(0));
  // An empty snapshot: the project file must load again with zero stations.
  const Stand leer = Erfasse();
  boxen_.Script({Antwort::Nein});
  SchliesseProjekt(1);
  waehler_.Answer(Pfad("Anlage.prj"));
  OeffneProjekt();
  EXPECT_TRUE(Erfasse() == leer);
}

TEST_F(StationenTest, InsertingAfterADeletionStartsClean) {
  // Frees index 2, which held a station before. The new station gets this used slot, so old values
  // would show in the checks below.
  ASSERT_TRUE(LoescheStation(0));
  ui_.parameter.push_back([](int) { return true; });
  ASSERT_TRUE(FuegeStationEin());
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 3);
  const Stationsdaten& s = Stationstabelle[2];
  EXPECT_EQ(s.Stationname, "S3: Neue Station");
  EXPECT_EQ(s.Interfacetext, "I 3: kein Interface");
  EXPECT_EQ(s.SimulationName, "Default");
  EXPECT_EQ(s.Stationsmodus, 4);
  EXPECT_EQ(s.Koerperanzahl, 0);
  // The body array exists although it holds no bodies yet, unlike the slot of a deleted station.
  EXPECT_TRUE(s.Koerperliste.Vorhanden());
  EXPECT_EQ(s.ViewportX, 300.0f);
  EXPECT_EQ(s.LookAtY, 10.0f);
  EXPECT_EQ(Robotertabelle[2].Roboteranzahl, 0);
  // Mode "nicht verbunden": no program file, no editor.
  EXPECT_FALSE(fs::exists(Pfad("AnlageSPS3.udf")));
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 2], 0);
  // Saved and reopened it is there.
  ASSERT_EQ(ProjektSpeichern(), 1);
  const Stand gespeichert = Erfasse();
  SchliesseProjekt(0);
  waehler_.Answer(Pfad("Anlage.prj"));
  OeffneProjekt();
  EXPECT_TRUE(Erfasse() == gespeichert);
}

TEST_F(StationenTest, NoMoreThanSixteenStations) {
  // Fills up from the three stations of the fixture; each insertion needs an answer of its own.
  for (int i = 3; i < MaxStationen; ++i) {
    ui_.parameter.push_back([](int) { return true; });
    ASSERT_TRUE(FuegeStationEin());
  }
  // An answer is queued here too, so the refusal comes from the limit and not from a dialog that
  // counts as cancelled.
  ui_.parameter.push_back([](int) { return true; });
  EXPECT_FALSE(FuegeStationEin());
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, MaxStationen);
}

TEST(Umnummerierung, NamePrefixes) {
  EXPECT_EQ(Umnummeriert("S3: Band", "S%d: ", 2), "S2: Band");
  // The old number may have more than one digit: the whole "I 12: " is replaced.
  EXPECT_EQ(Umnummeriert("I 12: Fennowar", "I %d: ", 11), "I 11: Fennowar");
  // A name without a prefix gets one and loses nothing.
  EXPECT_EQ(Umnummeriert("Band", "S%d: ", 1), "S1: Band");
  // The prefix is recognised even without its trailing space, and the new one is written in full.
  EXPECT_EQ(Umnummeriert("S3:", "S%d: ", 2), "S2: ");
  // The station is the middle part of the key. It changes from 5 to 4 because it equals the second
  // argument; the key with station 6 below stays as it is.
  EXPECT_EQ(MitStation(BildeKennung(2, 5, 7), 5, 4), BildeKennung(2, 4, 7));
  EXPECT_EQ(MitStation(BildeKennung(2, 6, 7), 5, 4), BildeKennung(2, 6, 7));
  // -1 has every bit set, so a station number cut from it can look like 255. It must still come
  // back unchanged.
  EXPECT_EQ(MitStation(-1, 255, 4), -1);
}
