/*
 * Checks the set of files that make up a project: the listing, and the deleting, copying,
 * restoring and renaming built on it. A file's path is the project path with a suffix appended, as
 * in Anlage plus Station1.sim, and a folder named like the project belongs to it too. The fixture
 * fills in whichever files of a three-station set the prepared project lacks, each holding its own
 * suffix as text, so a later comparison tells which file some content came from. The tests then
 * compare the folder's entries or single files before and after an operation.
 */
#include <set>

#include "ProjektTestbasis.h"
#include "project/Projekt.h"
#include "project/Projektdateisatz.h"

using namespace projekt;

namespace {

// The names of one station's files, as the file set lists them.
std::vector<std::string> Stationsteil(int s) {
  // Station numbers count from 1 and robot numbers from 0. Station 2 gives SPS2.udf, Station2.sim
  // and Roboter2_0.sdf to Roboter2_7.sdf, then the same ten with Bak in front, 20 names in all.
  // The order counts, because the test compares whole vectors.
  std::vector<std::string> n = {"SPS" + std::to_string(s) + ".udf", "Station" + std::to_string(s) + ".sim"};
  for (int r = 0; r < 8; ++r) n.push_back("Roboter" + std::to_string(s) + "_" + std::to_string(r) + ".sdf");
  n.push_back("BakSPS" + std::to_string(s) + ".udf");
  n.push_back("BakStation" + std::to_string(s) + ".sim");
  for (int r = 0; r < 8; ++r) n.push_back("BakRoboter" + std::to_string(s) + "_" + std::to_string(r) + ".sdf");
  return n;
}

// Lists folders as well as files, with paths relative to the given folder, so a leftover empty
// directory shows up in a comparison. The set makes the result independent of the order in which
// the file system returns entries.
std::set<std::string> Dateien(const fs::path& ordner) {
  std::set<std::string> namen;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) namen.insert(fs::relative(e.path(), ordner).string());
  return namen;
}

// Reports itself as unchanged and accepts a save without writing anything, so the path is the only
// state a test can see change.
class RoboterDok : public Programmdokument {
 public:
  RoboterDok(int s, int r, std::string p) : s_(s), r_(r), pfad_(std::move(p)) {}
  int Station() const override { return s_; }
  int Roboter() const override { return r_; }
  std::string Pfad() const override { return pfad_; }
  void SetzePfad(const std::string& p) override { pfad_ = p; }
  bool IstGeaendert() const override { return false; }
  void SetzeGeaendert(bool) override {}
  bool Speichere(const std::string&) override { return true; }

 private:
  int s_, r_;
  std::string pfad_;
};

class Dokumente : public Dokumentdienst {
 public:
  std::vector<Programmdokument*> StlDokumente() override { return {}; }
  std::vector<Programmdokument*> RoboterDokumente() override { return {&dok}; }
  // Station index 1 and robot index 3 belong to the file Roboter2_3.sdf, since file names count
  // stations from 1. The path "alt" has nothing to do with the project, so a new path must have
  // been built from the two indexes.
  RoboterDok dok{1, 3, "alt"};
};

}  // namespace

class ProjektdateisatzTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    BereiteProjektVor();
    // Every file of the set for 3 stations, plus a robot file of a station 4 left from earlier.
    for (const auto& n : Loeschliste(3))
      if (!fs::exists(Datei("Anlage" + n))) SchreibeBytes(Datei("Anlage" + n), "Inhalt " + n);
    // Station 4 lies outside the three-station set, so this file must survive a delete and must
    // not be copied.
    SchreibeBytes(Datei("AnlageRoboter4_0.sdf"), "alt");
    // A file inside the project's folder, which shows that the folder is handled along with the
    // listed files.
    SchreibeBytes(Datei("Anlage/Modell.x"), "xof");
  }
};

TEST_F(ProjektdateisatzTest, ExactListsForThreeStations) {
  std::vector<std::string> erwartet;
  for (int s = 1; s <= 3; ++s) {
    auto teil = Stationsteil(s);
    erwartet.insert(erwartet.end(), teil.begin(), teil.end());
  }
  // These six names come once, after the stations, which makes 3 * 20 + 6 = 66 entries. The bare
  // .prj is the project file itself, as its name is just the project's name with that ending.
  for (const char* n : {"BarState.bar", "WindowState.win", ".prj", "BakBarState.bar", "BakWindowState.win", "Bak.bak"})
    erwartet.push_back(n);
  EXPECT_EQ(Loeschliste(3), erwartet);
  EXPECT_EQ(Kopierliste(3), erwartet);
  EXPECT_EQ(Loeschliste(3).size(), 3u * 20u + 6u);

  // Each pair is the backup first and the file it replaces second. The scenes of the three
  // stations come before their SPS files, and robot programs do not appear.
  const std::vector<std::pair<std::string, std::string>> wieder = {
      {"Bak.bak", ".prj"},
      {"BakBarState.bar", "BarState.bar"},
      {"BakWindowState.win", "WindowState.win"},
      {"BakStation1.sim", "Station1.sim"},
      {"BakStation2.sim", "Station2.sim"},
      {"BakStation3.sim", "Station3.sim"},
      {"BakSPS1.udf", "SPS1.udf"},
      {"BakSPS2.udf", "SPS2.udf"},
      {"BakSPS3.udf", "SPS3.udf"},
  };
  EXPECT_EQ(Wiederherstellliste(3), wieder);
}

TEST_F(ProjektdateisatzTest, DeleteRemovesTheSetAndTheDirectoryOnly) {
  SchreibeBytes(Datei("Andere.prj"), "x");
  LoescheProjektdateien(Projekte().string() + "/", "Anlage");
  // The listing includes folders, so the missing "Anlage" entry shows that the directory went
  // together with its contents.
  EXPECT_EQ(Dateien(Projekte()), (std::set<std::string>{"AnlageRoboter4_0.sdf", "Andere.prj"}));
}

TEST_F(ProjektdateisatzTest, CopyReplacesTargetFilesAndRepointsOpenRobotEditors) {
  // Old content at the target, so that the byte comparison below fails if the copy skips files
  // that already exist.
  SchreibeBytes(Datei("NeuStation1.sim"), "veraltet");
  Dokumente dienst;
  Anbindung().Dokumente = &dienst;
  const std::string alt = Projekte().string() + "/Anlage";
  const std::string neu = Projekte().string() + "/Neu";
  KopiereProjektdateien(alt, neu);
  for (const auto& n : Kopierliste(3)) EXPECT_EQ(LiesBytes(Datei("Neu" + n)), LiesBytes(Datei("Anlage" + n))) << n;
  EXPECT_FALSE(fs::exists(Datei("NeuRoboter4_0.sdf")));
  EXPECT_EQ(LiesBytes(Datei("Neu/Modell.x")), "xof");
  EXPECT_TRUE(fs::exists(Datei("Neu/Texture/Holz.bmp")));
  EXPECT_EQ(dienst.dok.Pfad(), neu + "Roboter2_3.sdf");

  // Copying a project that is not the open one leaves the open editors alone.
  dienst.dok.SetzePfad("alt");
  // The source is now the copy, while the fixture's Anlage is still the open project.
  KopiereProjektdateien(neu, Projekte().string() + "/Dritte");
  EXPECT_EQ(dienst.dok.Pfad(), "alt");
}

TEST_F(ProjektdateisatzTest, ProjectFileWithoutStationsCopiesOnlyTheFixedFiles) {
  // The station files are still on disk, but the number of stations comes from the source's
  // project file. With no stations named there, just the six fixed files and the folder are
  // copied.
  SchreibeBytes(Datei("Anlage.prj"), "[PROJEKT]\r\nVerbindungen=0\r\n");
  KopiereProjektdateien(Projekte().string() + "/Anlage", Projekte().string() + "/Neu");
  std::set<std::string> kopiert;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  for (const auto& n : Dateien(Projekte()))
    if (n.rfind("Neu", 0) == 0) kopiert.insert(n);
  EXPECT_EQ(kopiert, (std::set<std::string>{"Neu", "Neu/Texture", "Neu/Texture/Holz.bmp", "Neu/Texture/Stahl.bmp",
                                            "Neu/Modell.x", "NeuBarState.bar", "NeuWindowState.win", "Neu.prj",
                                            "NeuBakBarState.bar", "NeuBakWindowState.win", "NeuBak.bak"}));
}

TEST_F(ProjektdateisatzTest, RestoreAfterTheMainFileIsDamaged) {
  ASSERT_EQ(LadeProjekt(), 1);
  // Saving writes the backups of the project file and the scene, which is why the restore below
  // can bring back exactly these bytes.
  ASSERT_EQ(SpeicherProjekt(0), 1);
  const std::string gut = LiesBytes(Datei("Anlage.prj"));
  const std::string szene = LiesBytes(Datei("AnlageStation1.sim"));
  // Keeps the first 200 bytes, like a write that broke off, and the load then refuses the project.
  SchreibeBytes(Datei("Anlage.prj"), gut.substr(0, 200));
  SchreibeBytes(Datei("AnlageStation1.sim"), "kaputt");
  SchreibeBytes(Datei("AnlageSPS2.udf"), "kaputt");
  EXPECT_EQ(LadeProjekt(), 0);
  RestauriereBackup();
  EXPECT_EQ(LiesBytes(Datei("Anlage.prj")), gut);
  EXPECT_EQ(LiesBytes(Datei("AnlageStation1.sim")), szene);
  // The save left this backup as the fixture wrote it, so the fixture's text for BakSPS2.udf now
  // stands in the main file.
  EXPECT_EQ(LiesBytes(Datei("AnlageSPS2.udf")), "Inhalt BakSPS2.udf");
  EXPECT_EQ(LiesBytes(Datei("AnlageBarState.bar")), "Inhalt BakBarState.bar");
  // Robot programs are not restored here.
  EXPECT_EQ(LiesBytes(Datei("AnlageRoboter1_0.sdf")), "Inhalt Roboter1_0.sdf");
  ASSERT_EQ(LadeProjekt(), 1);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 4);
}

TEST_F(ProjektdateisatzTest, RestoreWithoutBackupKeepsTheProjectFile) {
  // A pair whose backup is missing is skipped and its main file stays. The other pairs are still
  // restored, as Station3.sim shows.
  fs::remove(Datei("AnlageBak.bak"));
  const std::string prj = LiesBytes(Datei("Anlage.prj"));
  RestauriereBackup();
  EXPECT_EQ(LiesBytes(Datei("Anlage.prj")), prj);
  EXPECT_EQ(LiesBytes(Datei("AnlageStation3.sim")), "Inhalt BakStation3.sim");
}

TEST_F(ProjektdateisatzTest, RecursiveDeleteStaysStrictlyBelowTheProjectsFolder) {
  const std::set<std::string> vorher = Dateien(Projekte());
  // Joined to the projects folder, the empty name and "." mean that folder itself and ".." means
  // its parent. The names with separators would reach into another directory. All must leave the
  // listing unchanged, through both delete functions.
  for (const char* name : {"", ".", "..", "Unknown", "a/b", "..\\x"}) {
    SCOPED_TRACE(name);
    LoescheProjektdateien(Projekte().string() + "/", name);
    LoescheGewaehltesProjekt(Projekte().string() + "/" + name);
    EXPECT_EQ(Dateien(Projekte()), vorher);
  }
  LoescheProjektdateien("", "Anlage");
  EXPECT_EQ(Dateien(Projekte()), vorher);
  // A project folder that is a link to somewhere else is not followed.
  fs::create_directories(programm_ / "Fremd");
  SchreibeBytes(programm_ / "Fremd" / "wichtig.txt", "x");
  fs::create_symlink(programm_ / "Fremd", Datei("Weg"));
  // The link itself lies in the projects folder but its target does not, so a recursive delete
  // that followed it would remove wichtig.txt.
  LoescheProjektdateien(Projekte().string() + "/", "Weg");
  EXPECT_TRUE(fs::exists(programm_ / "Fremd" / "wichtig.txt"));
}

TEST_F(ProjektdateisatzTest, RenameDeletesTheSourceOnlyAfterAVerifiedCopy) {
  // An open project cannot be renamed, so another one is chosen first.
  WaehleProjekt("Andere");
  const std::string alt = Projekte().string() + "/Anlage";
  const std::string neu = Projekte().string() + "/Umbenannt";
  const std::string prj = LiesBytes(Datei("Anlage.prj"));
  ASSERT_TRUE(BenenneProjektUm(alt, neu));
  EXPECT_FALSE(fs::exists(Datei("Anlage.prj")));
  EXPECT_FALSE(fs::exists(Datei("Anlage")));
  EXPECT_EQ(LiesBytes(Datei("Umbenannt.prj")), prj);
  EXPECT_TRUE(fs::exists(Datei("Umbenannt/Modell.x")));

  // A target that cannot take the copy leaves the source where it was.
  fs::create_directories(Datei("ZielStation1.sim"));
  // The directory named ZielStation1.sim blocks the file that the copy has to write there.
  EXPECT_FALSE(BenenneProjektUm(neu, Projekte().string() + "/Ziel"));
  EXPECT_TRUE(fs::exists(Datei("Umbenannt.prj")));
  EXPECT_TRUE(fs::exists(Datei("UmbenanntStation1.sim")));

  // The open project is not renamed under the user's hands.
  WaehleProjekt("Umbenannt");
  EXPECT_FALSE(BenenneProjektUm(neu, Projekte().string() + "/Anders"));
}
