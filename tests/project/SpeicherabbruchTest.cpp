// A save killed at random points, a save that runs out of disk space part
// way, and what a stopped save leaves behind.
#include <atomic>
#include <iostream>
#include <mutex>
#include <set>

#include "ProjektTestbasis.h"
#include "SpeicherabbruchSupport.h"
#include "project/Dateizugriff.h"
#include "project/Dokumentattrappe.h"
#include "project/Projekt.h"

using namespace projekt;

namespace {

class SpeicherabbruchTest : public ProjektTest {};

TEST_F(SpeicherabbruchTest, SaveKilledAnywhereLeavesOldOrNewFilesThatLoad) {
  // The fixed seed repeats the same draws, but they are scaled to the measured length of a save,
  // so the split into old, new and mixed can differ from run to run. The sum is still fixed,
  // because each trial raises exactly one of the three counts.
  const speicherabbruch::Ergebnis r = speicherabbruch::Pruefe(programm_, 50, 20260518u);
  for (const std::string& b : r.befunde) ADD_FAILURE() << b;
  EXPECT_EQ(r.versuche, 50);
  EXPECT_EQ(r.alt + r.neu + r.gemischt, r.versuche);
  std::cout << "Abbruchversuche: " << r.versuche << ", alt " << r.alt << ", neu " << r.neu << ", gemischt "
            << r.gemischt << ", eine Speicherung " << r.speichernMs << " ms\n";
}

TEST_F(SpeicherabbruchTest, SaveStoppedBeforeEachOfItsStepsLeavesOldOrNewFilesThatLoad) {
  // In this mode the number of trials is replaced by the steps counted in one whole save, and the
  // seed feeds draws that go unused. Trial v ends the child just before step v, so trial 0 ends
  // before the first step.
  const speicherabbruch::Ergebnis r = speicherabbruch::Pruefe(programm_, 0, 0, 4, true);
  for (const std::string& b : r.befunde) ADD_FAILURE() << b;
  EXPECT_GT(r.versuche, 3 * MaxStationen);
  // The project file is renamed last, so some trial has to stop after a station file is in place
  // and before that rename, which counts as mixed.
  EXPECT_GT(r.gemischt, 0);
  std::cout << "Halt vor jedem Schritt: " << r.versuche << ", alt " << r.alt << ", neu " << r.neu << ", gemischt "
            << r.gemischt << "\n";
}

// The disk fills up at each write of a save in turn: every file stays its old
// version or becomes its new one, and every file that stayed old although it
// changed is named to the user.
TEST_F(SpeicherabbruchTest, DiskRunningFullPartWayReportsEveryFileThatFailed) {
  speicherabbruch::Baue(programm_, 20);
  speicherabbruch::Aendere(1);
  ASSERT_EQ(SpeicherProjekt(0), 1);
  speicherabbruch::Aendere(2);
  ASSERT_EQ(SpeicherProjekt(0), 1);
  FlushAllProfiles();
  const speicherabbruch::Dateien alt = speicherabbruch::Lies(Projekte());
  speicherabbruch::Aendere(3);
  std::atomic<int> schreibvorgaenge{0};
  SetzeDateipruefung([&](Dateischritt s, const std::string&) {
    if (s == Dateischritt::Schreiben) ++schreibvorgaenge;
    return true;
  });
  ASSERT_EQ(SpeicherProjekt(0), 1);
  const int gesamt = schreibvorgaenge;
  const speicherabbruch::Dateien neu = speicherabbruch::Lies(Projekte());
  ASSERT_GE(gesamt, MaxStationen + 1);

  for (int voll = 0; voll < gesamt; ++voll) {
    SCOPED_TRACE("voll ab Schreibvorgang " + std::to_string(voll));
    // Stelle puts back the disk alone. The tables in memory keep version 3, so each round saves
    // the same change over the same old files.
    speicherabbruch::Stelle(Projekte(), alt);
    std::atomic<int> n{0};
    // Steps other than writes pass without raising n, since || stops at a true left side. With
    // voll = 2 the first two writes succeed and the third and all later ones fail. voll stays
    // below gesamt, so every round has a failing write.
    SetzeDateipruefung([&](Dateischritt s, const std::string&) { return s != Dateischritt::Schreiben || n++ < voll; });
    boxen_.ForgetCalls();
    EXPECT_EQ(SpeicherProjekt(0), 0);
    // The check holds a reference to n, which ends with this round, so it has to be taken out
    // first.
    SetzeDateipruefung(nullptr);
    std::string gemeldet;
    for (const auto& c : Meldungen()) gemeldet += c.text + "\n";
    const speicherabbruch::Dateien jetzt = speicherabbruch::Lies(Projekte());
    for (const auto& [name, bytes] : jetzt) {
      ASSERT_FALSE(speicherabbruch::IstTemporaer(name)) << name;
      const bool istAlt = alt.count(name) && alt.at(name) == bytes;
      const bool istNeu = neu.count(name) && neu.at(name) == bytes;
      EXPECT_TRUE(istAlt || istNeu) << name;
      if (istAlt && !istNeu && name.find("Bak") == std::string::npos) {
        EXPECT_NE(gemeldet.find("/" + name + "\nkonnte nicht geschrieben werden"), std::string::npos) << name;
      }
    }
    EXPECT_NE(gemeldet.find("Abbruch.prj"), std::string::npos);
    // Even when only one station could not be written, the project file has to stay old, or it
    // would be newer than a station it names.
    EXPECT_EQ(jetzt.at("Abbruch.prj"), alt.at("Abbruch.prj"));
  }
}

// Starts from a project that is on disk and loaded, with the document double connected. A failed
// ASSERT in SetUp keeps the test body from running on a half-prepared project.
class GespeicherteAnlageTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    BereiteProjektVor();
    ASSERT_EQ(LadeProjekt(), 1);
    Anbindung().Dokumente = &dokumente_;
  }
  Dokumentattrappe dokumente_;
};

TEST_F(GespeicherteAnlageTest, SaveWritesEveryFileBeforeItPutsAnyInPlaceAndTheProjectFileLast) {
  dokumente_.NeuesStlDokument(0, Datei("AnlageSPS1.udf").string(), "U E 0.0").SetzeGeaendert(true);
  std::vector<std::pair<Dateischritt, std::string>> schritte;
  std::mutex sperre;  // the stations are written on threads of their own
  SetzeDateipruefung([&](Dateischritt s, const std::string& pfad) {
    const std::lock_guard<std::mutex> halten(sperre);
    schritte.emplace_back(s, fs::path(pfad).filename().string());
    return true;
  });
  ASSERT_EQ(SpeicherProjekt(0), 1);
  SetzeDateipruefung(nullptr);
  // ersterPlatz starts behind the last index, so min can only lower it. projekt starts at 0, so if
  // the project file were never renamed, i < projekt would fail for each station.
  std::size_t letzteNeu = 0, ersterPlatz = schritte.size(), projekt = 0;
  std::vector<std::size_t> stationen;
  for (std::size_t i = 0; i < schritte.size(); ++i) {
    const auto& [s, name] = schritte[i];
    if (s == Dateischritt::Schreiben && name.ends_with(".~neu")) letzteNeu = i;
    if (s == Dateischritt::Umbenennen && !speicherabbruch::IstTemporaer(name)) {
      ersterPlatz = std::min(ersterPlatz, i);
      if (name == "Anlage.prj") projekt = i;
      if (name.starts_with("AnlageStation")) stationen.push_back(i);
    }
  }
  EXPECT_LT(letzteNeu, ersterPlatz);
  ASSERT_EQ(stationen.size(), 3u);
  for (std::size_t i : stationen) EXPECT_LT(i, projekt);
  EXPECT_EQ(schritte.back().second, "Anlage.prj");
}

TEST_F(GespeicherteAnlageTest, LeftoverTemporaryFilesGoAtTheNextLoadAndSave) {
  const std::vector<std::string> weg = {
      "AnlageStation1.sim.~neu",     "AnlageBakStation2.sim.~link", "Anlage.prj.~kopie",      "AnlageSPS1.udf.~neu",
      "AnlageWindowState.win.~4711", "AnlageSPS2.udf.aB3dE9",       "anlagestation3.sim.~neu"};
  // Each of these misses one condition for removal: the project name is followed by a 2, the file
  // is no project file, the project is another one, or the ending is not a temporary one.
  const std::vector<std::string> bleibt = {"Anlage2Station1.sim.~neu", "AnlageNotiz.txt.~neu", "Fremd.prj.~kopie",
                                           "AnlageStation1.sim.alt"};
  for (int runde = 0; runde < 2; ++runde) {
    SCOPED_TRACE(runde == 0 ? "Laden" : "Speichern");
    for (const auto& n : weg) SchreibeBytes(Datei(n), "rest");
    for (const auto& n : bleibt) SchreibeBytes(Datei(n), "fremd");
    fs::create_directories(Datei("AnlageStation2.sim.~kopie") / "drin");
    if (runde == 0) {
      ASSERT_EQ(LadeProjekt(), 1);
    } else {
      ASSERT_EQ(SpeicherProjekt(0), 1);
    }
    for (const auto& n : weg) EXPECT_FALSE(fs::exists(Datei(n))) << n;
    for (const auto& n : bleibt) EXPECT_EQ(LiesBytes(Datei(n)), "fremd") << n;
    EXPECT_TRUE(fs::is_directory(Datei("AnlageStation2.sim.~kopie") / "drin"));
  }
}

}  // namespace
