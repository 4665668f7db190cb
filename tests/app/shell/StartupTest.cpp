// The start-up sequence: every failure path with its message and the exit,
// and the order of the success path.
#include <gmock/gmock.h>

#include "ShellTestSupport.h"
#include "app/App.h"
#include "app/FramePump.h"
#include "app/Hauptrahmenstart.h"

namespace {

// Stands in for the surroundings of the program start, so that InitInstance runs without real
// windows, sockets or OLE. The switches decide which step fails, and most overrides append a short
// text to schritte, so a test can compare which steps ran and in what order. Queries such as
// InitialisiereSockets or PruefePLCSim only answer and leave no entry. The tests go through the
// failures, the full start, the embedded start and the station windows, then check the command
// line and the main frame's data directly.
struct Umgebung : Startumgebung {
  bool sockets = true, ole = true, rahmen = true, shell = true, plcsim = false;
  // Empty means that the version could not be found out, which must not stop the start.
  std::optional<std::uint32_t> version;
  std::vector<std::string> schritte;
  void SetzeSplash(bool e) override { schritte.push_back(e ? "splash" : "nosplash"); }
  bool InitialisiereSockets() override { return sockets; }
  bool InitialisiereOLE() override { return ole; }
  void LadeProfil(const std::string& k, int n) override { schritte.push_back("profil " + k + " " + std::to_string(n)); }
  std::optional<std::uint32_t> Grafikversion() override { return version; }
  bool LadeWinSPS() override { return false; }
  void RegistriereVorlagen() override { schritte.push_back("vorlagen"); }
  bool ErzeugeHauptrahmen() override {
    // Logged before the result is returned, so a failed frame leaves its entry too.
    schritte.push_back("rahmen");
    return rahmen;
  }
  bool VerarbeiteShellBefehl() override { return shell; }
  void OeffneSimulation(int s) override { schritte.push_back("sim " + std::to_string(s)); }
  void MinimiereSimulation(int s) override { schritte.push_back("minsim " + std::to_string(s)); }
  void OeffneSPSEditor(int s) override { schritte.push_back("sps " + std::to_string(s)); }
  void MinimiereSPSEditor(int s) override { schritte.push_back("minsps " + std::to_string(s)); }
  void SetzeMenuTexte() override { schritte.push_back("menu"); }
  bool LadeIcon(const std::string& p) override {
    schritte.push_back("icon " + p);
    // The icon is never loaded here, yet the success test expects the title right after it: a
    // missing icon does not end the start.
    return false;
  }
  void SetzeTitel(const std::string& t) override { schritte.push_back("titel " + t); }
  void ZeigeMaximiert() override { schritte.push_back("maximiert"); }
  bool PruefePLCSim() override { return plcsim; }
  void FuegeSchnittstelleHinzu(const std::string& n) override { schritte.push_back("combo " + n); }
  void ZeigeInfo() override { schritte.push_back("info"); }
  void ZeigeSimulation(int s) override { schritte.push_back("zeige " + std::to_string(s)); }
};

// The member order matters: recAktiv holds the address of rec, so rec must be built before it and
// destroyed after it.
struct Start : testing::Test {
  void SetUp() override { ResetGlobals(); }
  RecordingMessageBoxes rec;
  ScopedService<IMessageBoxService> recAktiv{&rec};
  Umgebung u;
};

struct Fehlerfall {
  const char* name;
  // A plain function pointer; the lambdas in the table convert to it only as long as they capture
  // nothing.
  void (*setze)(Umgebung&);
  const char* meldung;  // nullptr: none
};

class Fehlerpfade : public Start, public testing::WithParamInterface<Fehlerfall> {};

TEST_P(Fehlerpfade, EndsWithItsMessage) {
  GetParam().setze(u);
  EXPECT_FALSE(InitInstance(u, Befehlszeile{}));
  // A failed frame or shell command ends the start without a message of its own.
  if (GetParam().meldung == nullptr) {
    EXPECT_TRUE(rec.Calls().empty());
  } else {
    // Guards the access to element 0 below and also rules out a second message.
    ASSERT_EQ(rec.Calls().size(), 1u);
    EXPECT_EQ(rec.Calls()[0].text, GetParam().meldung);
    EXPECT_EQ(rec.Calls()[0].caption, "Simulation Korvanta");
  }
  // Whatever failed, the main window must not have been shown.
  EXPECT_EQ(std::count(u.schritte.begin(), u.schritte.end(), "maximiert"), 0);
}

// Each case breaks exactly one step. The version carries the major number in the upper 16 bits and
// the minor in the lower, so 0x00010005 reads as 1.5 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Start, Fehlerpfade,
    testing::Values(Fehlerfall{"sockets", [](Umgebung& u) { u.sockets = false; },
                               "Fehler beim Initialisieren der Windows-Sockets."},
                    Fehlerfall{
                        "ole", [](Umgebung& u) { u.ole = false; },
                        "Fehler bei der OLE-Initialisierung. Überprüfen Sie, ob die OLE-Bibliotheken in der richtigen "
                        "Version vorliegen."},
                    Fehlerfall{"graphics_too_old", [](Umgebung& u) { u.version = 0x00010005; },
                               "Installieren Sie DirectX 9.0 oder höher !"},
                    Fehlerfall{"main_frame", [](Umgebung& u) { u.rahmen = false; }, nullptr},
                    Fehlerfall{"shell_command", [](Umgebung& u) { u.shell = false; }, nullptr}),
    [](const testing::TestParamInfo<Fehlerfall>& i) { return std::string(i.param.name); });

TEST_F(Start, UnknownOrRecentGraphicsVersionGoesOn) {
  // Here version is still empty, the unknown case.
  EXPECT_TRUE(InitInstance(u, Befehlszeile{}));
  u.version = 0x00040005;  // OpenGL 4.5
  EXPECT_TRUE(InitInstance(u, Befehlszeile{}));
  EXPECT_TRUE(rec.Calls().empty());
}

TEST_F(Start, SuccessPathOrderWithoutProject) {
  Anwendungsdaten.Programmordner = "prog";
  ASSERT_TRUE(InitInstance(u, ZerlegeBefehlszeile({"/nosplash"})));
  // Compares the complete log, so an extra, missing or swapped step fails. Without stations no
  // window step appears, and the icon path starts with the program folder set above.
  EXPECT_EQ(u.schritte, (std::vector<std::string>{"nosplash", "profil Pelmarok 4", "vorlagen", "rahmen", "menu",
                                                  "icon prog/Korvanta.ico", "titel Simulation Korvanta 2.0",
                                                  "maximiert", "combo Ethernet", "info"}));
  EXPECT_EQ(ThePump().Tickfreigabe, 1);
}

TEST_F(Start, PlcSimWhenPresentComesBeforeEthernet) {
  u.plcsim = true;
  ASSERT_TRUE(InitInstance(u, Befehlszeile{}));
  auto it = std::find(u.schritte.begin(), u.schritte.end(), "combo PLCSim ©");
  // Must hold before the iterator is used; the next line reads the entry right behind it.
  ASSERT_NE(it, u.schritte.end());
  EXPECT_EQ(*(it + 1), "combo Ethernet");
}

TEST_F(Start, EmbeddedCreatesFrameButShowsNothing) {
  Anwendungsdaten.Stationsanzahl = 1;
  // In a normal start this flag would open the simulation window of station 0, so the test shows
  // that embedding suppresses it.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
  ASSERT_TRUE(InitInstance(u, ZerlegeBefehlszeile({"/Embedding"})));
  // Nothing may follow the frame: no menu, title, window or info step.
  EXPECT_EQ(u.schritte.back(), "rahmen");
}

TEST_F(Start, StationWindowsFromTheLayoutOpenAndLaterOnesMinimise) {
  Anwendungsdaten.Stationsanzahl = 2;
  // The flags are laid out per station, with the station index added to the base: + 0 is the first
  // station, + 1 the second.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1] = 1;
  // Left over from an earlier run; opening the station must bring it to 0.
  Stationstabelle[1].Klonanzahl = 3;
  ASSERT_TRUE(InitInstance(u, Befehlszeile{}));
  std::vector<std::string> fenster;
  for (const auto& s : u.schritte)
    if (s.rfind("sim", 0) == 0 || s.rfind("min", 0) == 0 || s.rfind("sps", 0) == 0 || s.rfind("zeige", 0) == 0)
      fenster.push_back(s);
  // Station 0 opens and stays, station 1 opens and is minimised at once, and so is its editor. The
  // view of station 0 comes last.
  EXPECT_EQ(fenster, (std::vector<std::string>{"sim 0", "sim 1", "minsim 1", "sps 1", "minsps 1", "zeige 0"}));
  EXPECT_EQ(Stationstabelle[1].Klonanzahl, 0);
}

TEST(Befehlszeile, Switches) {
  // Both - and / introduce a switch and capitals are accepted. An unknown switch such as -platform
  // is dropped and does not end up among the files.
  Befehlszeile z = ZerlegeBefehlszeile({"-nosplash", "/AUTOMATION", "demo.udf", "-platform"});
  EXPECT_FALSE(z.splash);
  EXPECT_TRUE(z.eingebettet);
  EXPECT_EQ(z.dateien, std::vector<std::string>{"demo.udf"});
  // Only the old ending is replaced; a name that already ends in .chm stays as it is.
  EXPECT_EQ(Hilfedatei("Korvanta.HLP"), "Korvanta.chm");
  EXPECT_EQ(Hilfedatei("Korvanta.chm"), "Korvanta.chm");
}

TEST_F(Start, MainFrameWithoutLastProjectAsksToLoadByHand) {
  Hauptrahmenstart r = ErzeugeHauptrahmenDaten("prog");
  ASSERT_EQ(rec.Calls().size(), 1u);
  EXPECT_EQ(rec.Calls()[0].text, "Letztes Projekt kann nicht automatisch\ngeladen werden. \n\nBitte manuell laden ! ");
  EXPECT_EQ(rec.Calls()[0].style, Meldungsart::Warnung);
  EXPECT_EQ(r.fenstertext, "Simulation Korvanta - Kein Projekt geladen ...");
  // Built from the folder passed in, with a closing slash so that a name can be appended directly.
  EXPECT_EQ(Anwendungsdaten.Projektordner, "prog/Projects/");
  EXPECT_EQ(Anwendungsdaten.Interfacetypanzahl, 13);
  EXPECT_EQ(r.interfacebalken[0], "Unknown");
  EXPECT_EQ(r.roboterbalken[15], "Unknown");
  // With no project loaded, no station may be counted.
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
}

}  // namespace
