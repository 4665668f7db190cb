/*
 * Checks what a project remembers about its windows: open flags and placements go to a text file,
 * the tool bar layout to a binary one. Saving turns the former pair into backups; loading takes
 * the current files, then the backups, and for the bar layout the program's default as well. A
 * recording bar service takes the frame's place, so tests see which layouts were offered and in
 * what order. The project and the station count are set up first, because they decide the file
 * names and how many entries are handled. The last tests cover Surface.dat, which holds the last
 * project, its folder and the screen scale.
 */
#include <cstring>

#include "ProjektTestbasis.h"
#include "project/Fensterzustand.h"
#include "project/Profilzugriff.h"
#include "project/Surfacedatei.h"

using namespace projekt;

namespace {

// Stands in for the frame's tool bars: it hands out a fixed layout and records each call. A layout
// with the text "abgelehnt" is refused, which lets a test force the fallback.
class Leisten : public Leistendienst {
 public:
  void SpeicherLeistengroessen(const std::string& s) override { gespeichert.push_back(s); }
  void LadeLeistengroessen(const std::string& s) override { geladen.push_back(s); }
  std::string Dockzustand() override { return zustand; }
  bool WendeDockzustandAn(const std::string& d) override {
    angewandt.push_back(d);
    return d != "abgelehnt";
  }
  // The length of 13 is given because a plain literal would end at the zero byte and leave "Dock".
  // The zero and the 0xFF show that layouts pass through as raw bytes.
  std::string zustand = std::string("Dock\0Zustand\xFF", 13);
  std::vector<std::string> gespeichert, geladen, angewandt;
};

// Builds a placement whose values follow from basis, so mixed-up stations are noticed: 1 gives the
// rectangle 10, 20, 710, 620. The negative positions make sure signs survive the text form.
Fensterlage Lage(int basis) {
  Fensterlage l{};
  l.length = 44;
  l.flags = basis;
  l.showCmd = 1;
  l.ptMinPosition[0] = -1;
  l.ptMinPosition[1] = -1;
  l.ptMaxPosition[0] = -8;
  l.ptMaxPosition[1] = -31;
  l.rcNormalPosition[0] = basis * 10;
  l.rcNormalPosition[1] = basis * 20;
  l.rcNormalPosition[2] = basis * 10 + 700;
  l.rcNormalPosition[3] = basis * 20 + 600;
  return l;
}

}  // namespace

class FensterzustandTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    BereiteProjektVor();
    Anwendungsdaten.Stationsanzahl = 3;
    // The service pointer refers to a member of the fixture; without it the saved and applied
    // layouts could not be observed.
    Anbindung().Leisten = &leisten_;
  }
  // Wipes flags and placements between save and load, so that what is found afterwards can have
  // come from the files alone.
  void LeereLagen() {
    for (auto& f : Anwendungsdaten.Zustandsflags) f = 0;
    for (auto& g : Anwendungsdaten.Fensterlagen)
      for (auto& l : g) l = Fensterlage{};
  }
  Leisten leisten_;
};

TEST_F(FensterzustandTest, PlacementsPerStationRoundTrip) {
  auto& a = Anwendungsdaten;
  a.Zustandsflags[Zustand::SimulationOffen + 0] = 1;
  a.Zustandsflags[Zustand::EditorOffen + 2] = 1;
  for (int i = 0; i < 3; ++i) {
    // Scenes use 1 to 3 and editors 5 to 7, so a placement that lands in the wrong group or
    // station cannot match.
    a.Simulationsfensterlage[i] = Lage(i + 1);
    a.Editorfensterlage[i] = Lage(i + 5);
  }
  ASSERT_TRUE(SpeicherFensterzustand());
  const std::string win = LiesBytes(Datei("AnlageWindowState.win"));
  // Searching backwards from position 0 can match at the very start alone, so this tests how the
  // file begins. The eleven numbers are the placement's fields in order.
  EXPECT_EQ(
      win.rfind("[SIMULATION]\r\nSimulation_0_Visible=Yes\r\nSimulation_0_Pos=44#1#1#-1#-1#-8#-31#10#20#710#620#\r\n",
                0),
      0u);
  // With three stations the indices end at 2, so no key with index 3 may appear.
  EXPECT_EQ(win.find("_3_"), std::string::npos);
  // A closed window is written as "No" rather than left out. The reader stops at a missing key, so
  // a gap would hide the stations after it.
  EXPECT_NE(win.find("[EDITOR]\r\nEditor_0_Visible=No\r\n"), std::string::npos);
  EXPECT_EQ(leisten_.gespeichert, std::vector<std::string>{"BarState"});

  LeereLagen();
  LadeFensterzustand();
  EXPECT_EQ(a.Zustandsflags[Zustand::SimulationOffen + 0], 1);
  EXPECT_EQ(a.Zustandsflags[Zustand::SimulationOffen + 1], 0);
  EXPECT_EQ(a.Zustandsflags[Zustand::EditorOffen + 2], 1);
  for (int i = 0; i < 3; ++i) {
    const Fensterlage erwartet = Lage(i + 1);
    EXPECT_EQ(std::memcmp(&a.Simulationsfensterlage[i], &erwartet, sizeof(Fensterlage)), 0);
    EXPECT_EQ(a.Editorfensterlage[i].rcNormalPosition[3], (i + 5) * 20 + 600);
  }
  ASSERT_EQ(leisten_.angewandt.size(), 1u);
  EXPECT_EQ(leisten_.angewandt[0], leisten_.zustand);
  EXPECT_EQ(leisten_.geladen, std::vector<std::string>{"BarState"});

  // The second save keeps the first pair as backups.
  const std::string bar = LiesBytes(Datei("AnlageBarState.bar"));
  // Closing a scene makes the second file differ from the first; otherwise the backup check could
  // not tell old from new.
  a.Zustandsflags[Zustand::SimulationOffen + 0] = 0;
  ASSERT_TRUE(SpeicherFensterzustand());
  EXPECT_EQ(LiesBytes(Datei("AnlageBakWindowState.win")), win);
  EXPECT_EQ(LiesBytes(Datei("AnlageBakBarState.bar")), bar);
}

TEST_F(FensterzustandTest, ReaderDetails) {
  SchreibeBytes(Datei("AnlageWindowState.win"),
                "[SIMULATION]\r\nSimulation_0_Visible=yes\r\nSimulation_0_Pos=44#\r\n"
                "Simulation_2_Visible=Yes\r\n"
                "[EDITOR]\r\nEditor_0_Visible=YES\r\nEditor_1_Visible=Yes\r\nEditor_1_Pos=1#2#3#4#5#6#7#8#9#10#11#\r\n"
                "Editor_2_Visible=Yes\r\n");
  auto& a = Anwendungsdaten;
  // A recognisable placement and an open flag are planted at index 1 to show that an entry without
  // its key is left alone, not reset.
  a.Simulationsfensterlage[1] = Lage(9);
  a.Zustandsflags[Zustand::SimulationOffen + 1] = 1;
  LadeFensterzustand();
  // Only the exact word "Yes" opens a window.
  EXPECT_EQ(a.Zustandsflags[Zustand::SimulationOffen + 0], 0);
  EXPECT_EQ(a.Zustandsflags[Zustand::EditorOffen + 0], 0);
  // The line "44#" is short: its one value is taken and the other ten read as zero.
  EXPECT_EQ(a.Simulationsfensterlage[0].length, 44);
  EXPECT_EQ(a.Simulationsfensterlage[0].rcNormalPosition[3], 0);
  // Index 1 lacks its scene key: the editor comes back, the scene keeps its state, and index 2 is not read.
  EXPECT_EQ(a.Zustandsflags[Zustand::EditorOffen + 1], 1);
  // The line holds 1 to 11, and the last field gets the eleventh value.
  EXPECT_EQ(a.Editorfensterlage[1].rcNormalPosition[3], 11);
  EXPECT_EQ(a.Zustandsflags[Zustand::SimulationOffen + 1], 1);
  EXPECT_EQ(a.Simulationsfensterlage[1].flags, 9);
  EXPECT_EQ(a.Zustandsflags[Zustand::SimulationOffen + 2], 0);
  EXPECT_EQ(a.Zustandsflags[Zustand::EditorOffen + 2], 0);
}

TEST_F(FensterzustandTest, FlagsBeyondTheStationCountAreIgnored) {
  std::string text = "[SIMULATION]\r\n";
  for (int i = 0; i < 16; ++i) text += "Simulation_" + std::to_string(i) + "_Visible=Yes\r\n";
  text += "[EDITOR]\r\n";
  for (int i = 0; i < 16; ++i) text += "Editor_" + std::to_string(i) + "_Visible=Yes\r\n";
  SchreibeBytes(Datei("AnlageWindowState.win"), text);
  LadeFensterzustand();
  // The file claims sixteen open scenes, but the station count of 3 wins, so no window opens for a
  // station that does not exist.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + i], i < 3 ? 1 : 0);
}

TEST_F(FensterzustandTest, BackupsAndTheDefaultLayoutStandIn) {
  // Only the backups there: they are copied to the current names and read from there.
  SchreibeBytes(Datei("AnlageBakBarState.bar"), BaueLeistendatei("aus Backup"));
  SchreibeBytes(Datei("AnlageBakWindowState.win"), "[SIMULATION]\r\nSimulation_0_Visible=Yes\r\n[EDITOR]\r\n");
  LadeFensterzustand();
  EXPECT_EQ(leisten_.angewandt, std::vector<std::string>{"aus Backup"});
  EXPECT_TRUE(fs::exists(Datei("AnlageBarState.bar")));
  // The backup is copied, not moved, so it is still there if the current file is lost again.
  EXPECT_TRUE(fs::exists(Datei("AnlageBakWindowState.win")));
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen], 1);

  // A damaged layout file falls back to the program's default layout.
  SchreibeBytes(programm_ / "DefaultState.bar", BaueLeistendatei("Standard"));
  std::string kaputt = BaueLeistendatei("aus Backup");
  // Flips one bit in the last byte. Size and opening letters stay right, so the damage has to be
  // found in the contents.
  kaputt[kaputt.size() - 1] ^= 0x20;
  SchreibeBytes(Datei("AnlageBarState.bar"), kaputt);
  leisten_.angewandt.clear();
  LadeFensterzustand();
  // The list holds "Standard" alone: the damaged layout was not even offered to the frame, unlike
  // the refused one below.
  EXPECT_EQ(leisten_.angewandt, std::vector<std::string>{"Standard"});

  // A layout the frame cannot use falls back too; without any, the bars stay.
  SchreibeBytes(Datei("AnlageBarState.bar"), BaueLeistendatei("abgelehnt"));
  leisten_.angewandt.clear();
  LadeFensterzustand();
  EXPECT_EQ(leisten_.angewandt, (std::vector<std::string>{"abgelehnt", "Standard"}));
  // With current file, backup and default all gone, nothing is applied.
  fs::remove(programm_ / "DefaultState.bar");
  fs::remove(Datei("AnlageBarState.bar"));
  fs::remove(Datei("AnlageBakBarState.bar"));
  leisten_.angewandt.clear();
  LadeFensterzustand();
  EXPECT_TRUE(leisten_.angewandt.empty());
}

// The bar layout file cannot be created: no message, the window state file
// is written all the same.
TEST_F(FensterzustandTest, BarLayoutThatCannotBeWrittenIsSkippedSilently) {
  // A folder with something in it takes the file's name, so the file can be neither opened for
  // writing nor put in its place.
  fs::create_directories(Datei("AnlageBarState.bar") / "im Weg");
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1] = 1;
  EXPECT_FALSE(SpeicherFensterzustand());
  EXPECT_TRUE(Meldungen().empty());
  const std::string win = LiesBytes(Datei("AnlageWindowState.win"));
  EXPECT_NE(win.find("Simulation_1_Visible=Yes\r\n"), std::string::npos);
  // The last station's editor entry is there, so the text file was written to its end although the
  // save as a whole reports failure.
  EXPECT_NE(win.find("Editor_2_Pos="), std::string::npos);
}

TEST_F(FensterzustandTest, BarStateFileFormat) {
  const std::string datei = BaueLeistendatei("abc");
  EXPECT_EQ(datei.substr(0, 4), "KVBS");
  // Three bytes of layout make 19, so everything around the layout takes 16.
  EXPECT_EQ(datei.size(), 19u);
  std::string gelesen;
  EXPECT_TRUE(LeseLeistendatei(datei, gelesen));
  EXPECT_EQ(gelesen, "abc");
  // In turn: empty, cut within the leading 16 bytes, one byte short, one byte too long, and wrong
  // opening letters. The size has to fit exactly.
  for (const std::string& falsch :
       {std::string(), datei.substr(0, 10), datei.substr(0, 18), datei + "x", std::string("XVBS") + datei.substr(4)}) {
    EXPECT_FALSE(LeseLeistendatei(falsch, gelesen));
  }
}

TEST_F(FensterzustandTest, NothingWithoutAProject) {
  // "Unknown" stands for no open project. The save gives up before the bars are asked to store
  // anything.
  WaehleProjekt("Unknown");
  EXPECT_FALSE(SpeicherFensterzustand());
  EXPECT_TRUE(leisten_.gespeichert.empty());
}

class SurfacedateiTest : public ProjektTest {};

TEST_F(SurfacedateiTest, RoundTripWithExactlyThreeKeys) {
  // Names are UTF-8 in memory and single-byte text in the file: the two bytes C3 B6 become F6 and
  // turn back on loading.
  Anwendungsdaten.Projektname = "F\xC3\xB6rderanlage";
  Anwendungsdaten.Projektordner = programm_.string() + "/Projekte/";
  Anwendungsdaten.Skalierungswert = 120.0f;
  // The old key has to vanish: the file is written anew, not merged.
  SchreibeBytes(programm_ / "Surface.dat", "[START]\r\nAlt=1\r\n");
  ASSERT_TRUE(SpeicherSurfaceDat());
  EXPECT_EQ(LiesBytes(programm_ / "Surface.dat"),
            "[START]\r\nLastProject=F\xF6rderanlage\r\nLastProjectPath=" + programm_.string() +
                "/Projekte/\r\n[SCREEN]\r\nLogPixelX=120.00\r\n");
  fs::create_directories(programm_ / "Projekte");
  ResetGlobals();
  // The reset clears the program folder as well, and Surface.dat is looked for there.
  Anwendungsdaten.Programmordner = programm_.string();
  EXPECT_EQ(LadeSurfaceDat(), 1);
  EXPECT_EQ(Anwendungsdaten.Projektname, "F\xC3\xB6rderanlage");
  EXPECT_EQ(Anwendungsdaten.Projektordner, programm_.string() + "/Projekte/");
  EXPECT_FLOAT_EQ(Anwendungsdaten.Skalierungswert, 120.0f);
}

TEST_F(SurfacedateiTest, DefaultsWindowsPathsAndScale) {
  struct Fall {
    std::string inhalt;
    std::string name, ordner;
    float skala;
  };
  fs::create_directories(programm_ / "Projects");
  const std::string projekte = programm_.string() + "/Projects/";
  // A Windows path is brought to the program folder by its last part, whatever its case:
  // "PROJECTS\" finds "Projects/". Scales from 24 to 960 are taken, both ends included; anything
  // else gives 96.
  const Fall faelle[] = {
      {"", "Unknown", projekte, 96.0f},
      {"[START]\r\nLastProject=Anlage\r\n", "Anlage", projekte, 96.0f},
      {"[START]\r\nLastProjectPath=C:\\Programme\\Korvanta\\PROJECTS\\\r\n[SCREEN]\r\nLogPixelX=144.00\r\n", "Unknown",
       projekte, 144.0f},
      {"[SCREEN]\r\nLogPixelX=keine Zahl\r\n", "Unknown", projekte, 96.0f},
      {"[SCREEN]\r\nLogPixelX=-5\r\n", "Unknown", projekte, 96.0f},
      {"[SCREEN]\r\nLogPixelX=0\r\n", "Unknown", projekte, 96.0f},
      // not finite or beyond any screen
      {"[SCREEN]\r\nLogPixelX=1e40\r\n", "Unknown", projekte, 96.0f},
      {"[SCREEN]\r\nLogPixelX=inf\r\n", "Unknown", projekte, 96.0f},
      {"[SCREEN]\r\nLogPixelX=-inf\r\n", "Unknown", projekte, 96.0f},
      {"[SCREEN]\r\nLogPixelX=nan\r\n", "Unknown", projekte, 96.0f},
      {"[SCREEN]\r\nLogPixelX=23.99\r\n", "Unknown", projekte, 96.0f},
      {"[SCREEN]\r\nLogPixelX=960.01\r\n", "Unknown", projekte, 96.0f},
      {"[SCREEN]\r\nLogPixelX=24\r\n", "Unknown", projekte, 24.0f},
      {"[SCREEN]\r\nLogPixelX=960.00\r\n", "Unknown", projekte, 960.0f},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.inhalt);
    // The empty case means no file at all, not a file without content.
    if (f.inhalt.empty())
      fs::remove(programm_ / "Surface.dat");
    else
      SchreibeBytes(programm_ / "Surface.dat", f.inhalt);
    // The globals are not reset between cases, so defaults must be set actively: after the 144
    // case, the text "keine Zahl" has to bring back 96.
    LadeSurfaceDat();
    EXPECT_EQ(Anwendungsdaten.Projektname, f.name);
    EXPECT_EQ(Anwendungsdaten.Projektordner, f.ordner);
    EXPECT_FLOAT_EQ(Anwendungsdaten.Skalierungswert, f.skala);
  }
}
