#include <cstdio>
#include <map>
#include <string>

#include "ProjektTestbasis.h"
#include "project/Dateizugriff.h"
#include "project/Dokumentattrappe.h"
#include "project/Projekt.h"

using namespace projekt;

class SpeicherProjektTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    BereiteProjektVor();
    ASSERT_EQ(LadeProjekt(), 1);
    // Attached only after the load, so that loading does not act on the documents a test adds
    // later.
    Anbindung().Dokumente = &dokumente_;
  }
  Dokumentattrappe dokumente_;
};

TEST_F(SpeicherProjektTest, DocumentsOfAnotherProjectAreWrittenUnderThisOne) {
  // Index 1 belongs to SPS2.udf of the open project. The old path points to another project, and
  // the save must replace it before it writes.
  auto& stl = dokumente_.NeuesStlDokument(1, "/anderswo/AltSPS2.udf", "U E 0.0");
  auto& geaendert = dokumente_.NeuesRoboterdokument(0, 0, "/anderswo/AltRoboter1_0.sdf", "10 MOV P1");
  // Left unmarked on purpose: it gets the new path and title, but it is not saved, so no file
  // appears under that path.
  auto& unveraendert = dokumente_.NeuesRoboterdokument(1, 1, "/anderswo/AltRoboter2_1.sdf", "10 END");
  stl.SetzeGeaendert(true);
  geaendert.SetzeGeaendert(true);
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  ASSERT_EQ(SpeicherProjekt(0), 1);
  EXPECT_TRUE(Meldungen().empty());
  const std::string praefix = Projekte().string() + "/Anlage";
  EXPECT_EQ(stl.Pfad(), praefix + "SPS2.udf");
  EXPECT_FALSE(stl.IstGeaendert());
  EXPECT_EQ(LiesBytes(Datei("AnlageSPS2.udf")), "U E 0.0");
  // The backup holds the text just saved, not the text from before, so after a successful save
  // both files agree.
  EXPECT_EQ(LiesBytes(Datei("AnlageBakSPS2.udf")), "U E 0.0");
  EXPECT_EQ(LiesBytes(Datei("AnlageRoboter1_0.sdf")), "10 MOV P1");
  EXPECT_EQ(LiesBytes(Datei("AnlageBakRoboter1_0.sdf")), "10 MOV P1");
  EXPECT_EQ(unveraendert.Pfad(), praefix + "Roboter2_1.sdf");
  EXPECT_TRUE(unveraendert.Gespeichert().empty());
  EXPECT_FALSE(fs::exists(Datei("AnlageRoboter2_1.sdf")));
  EXPECT_EQ(geaendert.Titel(), "Anlage - Roboter-Editor von Greifer \xC3\x84");
  EXPECT_EQ(unveraendert.Titel(), "Anlage - Roboter-Editor von Palettierer");
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 0);
}

TEST_F(SpeicherProjektTest, AskedAndAnsweredNoWritesNothing) {
  auto& stl = dokumente_.NeuesStlDokument(0, "x", "y");
  stl.SetzeGeaendert(true);
  // With the backup gone, its return is a sure sign that a save has written files. The project
  // file's time stamp serves the same purpose.
  fs::remove(Datei("AnlageBak.bak"));
  const auto vorher = fs::last_write_time(Datei("Anlage.prj"));
  boxen_.AnswerAlways(Antwort::Nein);
  EXPECT_EQ(SpeicherProjekt(1), 0);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0].text, "Sollen die \xC3\x84nderungenen im Projekt\ngespeichert werden ?");
  EXPECT_EQ(Meldungen()[0].caption, "Simulation Korvanta");
  // The low four bits select the buttons. The icon bits are left out of the comparison.
  EXPECT_EQ(Meldungen()[0].style & 0xF, Meldungsart::JaNein);
  // Answering no drops the change: the mark is cleared although nothing was saved.
  EXPECT_FALSE(stl.IstGeaendert());
  EXPECT_TRUE(stl.Gespeichert().empty());
  EXPECT_FALSE(fs::exists(Datei("AnlageBak.bak")));
  EXPECT_EQ(fs::last_write_time(Datei("Anlage.prj")), vorher);

  boxen_.AnswerAlways(Antwort::Ja);
  EXPECT_EQ(SpeicherProjekt(1), 1);
  EXPECT_TRUE(fs::exists(Datei("AnlageBak.bak")));
}

TEST_F(SpeicherProjektTest, FailedWritesAreReportedAndReturnFailure) {
  auto& stl = dokumente_.NeuesStlDokument(0, "x", "y");
  // Saving to exactly this path fails, which is where the first station's document goes.
  stl.SchlaegtFehl = Projekte().string() + "/AnlageSPS1.udf";
  stl.SetzeGeaendert(true);
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  EXPECT_EQ(SpeicherProjekt(0), 0);
  // After a failure both the document and the project stay marked as changed, so the unsaved work
  // is not forgotten and a later save can try again.
  EXPECT_TRUE(stl.IstGeaendert());
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_NE(Meldungen()[0].text.find("AnlageSPS1.udf"), std::string::npos);

  // The project file itself: the old one stays when the new one cannot be written.
  boxen_.ForgetCalls();
  stl.SchlaegtFehl.clear();
  const std::string prj = LiesBytes(Datei("Anlage.prj"));
  // The new project file is first written under this name beside the old one. A directory in its
  // place blocks that, and since it is not empty a simple remove cannot clear it away.
  fs::create_directories(Datei("Anlage.prj.~neu") / "x");
  // A value changed in memory before the save; the old bytes must still be in the project file
  // afterwards.
  Anwendungsdaten.MausLinearX = 99.0f;
  EXPECT_EQ(SpeicherProjekt(0), 0);
  EXPECT_EQ(LiesBytes(Datei("Anlage.prj")), prj);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_NE(Meldungen()[0].text.find("Anlage.prj"), std::string::npos);
}

TEST_F(SpeicherProjektTest, RobotWithoutParameterListsGetsNoParameterKeys) {
  LoescheParameterListen(Robotertabelle[0].Roboter[0]);
  ASSERT_EQ(SpeicherProjekt(0), 1);
  const std::string prj = LiesBytes(Datei("Anlage.prj"));
  // Cuts out the section of the first station alone, because the other stations may well have
  // parameter keys of their own.
  const std::size_t von = prj.find("[STATION_1]"), bis = prj.find("[STATION_2]");
  const std::string station1 = prj.substr(von, bis - von);
  EXPECT_EQ(station1.find("RobotPara_"), std::string::npos);
  EXPECT_NE(station1.find("RobotTeachPoint_0_1="), std::string::npos);
  ASSERT_EQ(LadeProjekt(), 1);
  // Loading a robot without parameter keys fills in the standard line, so the missing lists do not
  // stay empty.
  EXPECT_STREQ(Robotertabelle[0].Roboter[0].Bewegungsparameter.Zeilen[0].data(), StandardMEJAR);
}

// A project of all 16 stations built in code: saved, loaded back and saved
// again, every file the same bytes, every record the same values.
class VollesProjektTest : public ProjektTest {
 protected:
  // Two bodies for each component, so the member pairs below use every body once: component 0 has
  // bodies 0 and 1, component 19 has 38 and 39.
  static constexpr int kKoerper = 40, kKomponenten = 20;
  void BaueProjekt() {
    fs::create_directories(Projekte());
    WaehleProjekt("Gross");
    Anwendungsdaten.Stationsanzahl = MaxStationen;
    for (int s = 0; s < MaxStationen; ++s) {
      BereiteNeueStationVor(s);
      // The body and component lists are written by index below, so the station's arrays must be
      // set up first. A result of 0 means success.
      ASSERT_EQ(LegeSzenenfelderAn(s), 0);
      Stationsdaten& st = Stationstabelle[s];
      st.Koerperanzahl = kKoerper;
      st.Komponentenanzahl = kKomponenten;
      for (int i = 0; i < kKoerper; ++i) {
        Koerperdaten& k = st.Koerperliste[i];
        // The single byte F6 is an o with umlaut in Latin-1, not valid UTF-8, so the name shows
        // whether such bytes pass through saving and loading unchanged.
        std::snprintf(k.Name, sizeof k.Name, "K\xF6rper %d.%d", s, i);
        // Chains the bodies: each one refers to the body before it, and the first has -1 for none.
        k.Basis = i > 0 ? i - 1 : -1;
        k.Mutter = KomponentenVerweis(i % kKomponenten);
        k.Parameteranzahl = 3;
        // Body 2 gets 12.5, 13.5 and 14.5. These values, like the multiples of 1.25 below, are
        // exact in binary, so the test can compare floats for equality after the round trip.
        for (int p = 0; p < 3; ++p) k.Parameter[p] = 10.5f + static_cast<float>(p + i);
        k.Position[0] = static_cast<float>(i) * 1.25f;
        k.Position[2] = -static_cast<float>(s);
        k.Drehung[1] = 90.0f;
        // Bodies 0, 4, 8 and so on up to 36 get a property, ten for each station, so bodies with
        // and without one are both covered.
        if (i % 4 == 0) {
          Eigenschaft e;
          std::snprintf(e.Bezeichnung, sizeof e.Bezeichnung, "Achse %d", i);
          e.Kategorie = KategorieTranslation;
          e.PosGrenze = static_cast<float>(i);
          ASSERT_TRUE(FuegeEigenschaftHinzu(k, e));
          // The station keeps its own total, which is raised here for each property added to a
          // body.
          ++st.Eigenschaftsanzahl;
        }
      }
      for (int i = 0; i < kKomponenten; ++i) {
        Komponentendaten& k = st.Komponentenliste[i];
        std::snprintf(k.Texte[2], sizeof k.Texte[2], "Baugruppe \xC4%d", i);
        // Room for the members must exist before they are assigned by index.
        ASSERT_TRUE(k.Mitglieder.Anlegen(2));
        k.Mitgliederanzahl = 2;
        k.Mitglieder[0] = (2 * i) % kKoerper;
        k.Mitglieder[1] = (2 * i + 1) % kKoerper;
      }
    }
  }
  // Maps each relative path to the file's whole content. Folders are left out, so two results can
  // be compared file by file.
  std::map<std::string, std::string> Dateien() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(Projekte()))
      if (e.is_regular_file()) out[fs::relative(e.path(), Projekte()).string()] = LiesBytes(e.path());
    return out;
  }
};

TEST_F(VollesProjektTest, SixteenStationsRoundTripByteForByte) {
  BaueProjekt();
  ASSERT_EQ(SpeicherProjekt(0), 1);
  const std::map<std::string, std::string> erste = Dateien();
  ASSERT_GE(erste.size(), static_cast<std::size_t>(MaxStationen));
  // Empties the program's tables, so the values checked below can come only from the files. The
  // program folder and the interface table are then set again before the project is chosen and
  // loaded.
  ResetGlobals();
  Anwendungsdaten.Programmordner = programm_.string();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  WaehleProjekt("Gross");
  ASSERT_EQ(LadeProjekt(), 1);
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, MaxStationen);
  for (int s = 0; s < MaxStationen; ++s) {
    const Stationsdaten& st = Stationstabelle[s];
    ASSERT_EQ(st.Koerperanzahl, kKoerper) << s;
    ASSERT_EQ(st.Komponentenanzahl, kKomponenten) << s;
    for (int i = 0; i < kKoerper; ++i) {
      const Koerperdaten& k = st.Koerperliste[i];
      char name[ElementnameLaenge];
      // The expected values are computed anew with the formulas from BaueProjekt(), so a change to
      // one must be made in both places.
      std::snprintf(name, sizeof name, "K\xF6rper %d.%d", s, i);
      EXPECT_STREQ(k.Name, name);
      EXPECT_EQ(k.Basis, i > 0 ? i - 1 : -1);
      EXPECT_EQ(k.Mutter, KomponentenVerweis(i % kKomponenten));
      // The third parameter was 10.5 + 2 + i, hence 12.5 + i here.
      EXPECT_EQ(k.Parameter[2], 12.5f + static_cast<float>(i));
      EXPECT_EQ(k.Position[0], static_cast<float>(i) * 1.25f);
      EXPECT_EQ(k.Position[2], -static_cast<float>(s));
      EXPECT_EQ(k.Drehung[1], 90.0f);
      // Also checks that the other bodies gained no property. It must hold before Eigenschaften[0]
      // is read.
      ASSERT_EQ(Eigenschaftszahl(k), i % 4 == 0 ? 1 : 0) << s << " " << i;
      if (i % 4 == 0) {
        char bezeichnung[BezeichnungLaenge];
        std::snprintf(bezeichnung, sizeof bezeichnung, "Achse %d", i);
        EXPECT_STREQ(k.Eigenschaften[0].Bezeichnung, bezeichnung);
        EXPECT_EQ(k.Eigenschaften[0].PosGrenze, static_cast<float>(i));
      }
    }
    for (int i = 0; i < kKomponenten; ++i) {
      const Komponentendaten& k = st.Komponentenliste[i];
      char text[KomponententextLaenge];
      std::snprintf(text, sizeof text, "Baugruppe \xC4%d", i);
      EXPECT_STREQ(k.Texte[2], text);
      ASSERT_EQ(k.Mitgliederanzahl, 2);
      EXPECT_EQ(k.Mitglieder[1], (2 * i + 1) % kKoerper);
    }
  }
  // Writes what was loaded, not what was built. A value that the load altered or dropped shows up
  // as different bytes, even in a field not compared above.
  ASSERT_EQ(SpeicherProjekt(0), 1);
  // The second save adds the backups of the first; every file of the first is written again as it was.
  const std::map<std::string, std::string> zweite = Dateien();
  ASSERT_GE(zweite.size(), erste.size());
  // Goes through the first save only, since the extra files of the second have no counterpart
  // there.
  for (const auto& [name, bytes] : erste) {
    const auto it = zweite.find(name);
    ASSERT_NE(it, zweite.end()) << name;
    EXPECT_EQ(it->second, bytes) << name;
  }
}

// Files of every size and byte come back whole, and a copy is the same bytes.
TEST(Dateizugriff, ReadsAndCopiesEveryByte) {
  // mkdtemp replaces the six X in place with a unique ending, so the string must be writable and
  // holds the real folder name afterwards.
  std::string vorlage = (fs::temp_directory_path() / "korvanta-datei-XXXXXX").string();
  ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
  const fs::path ordner = vorlage;
  // Covers the empty file, one byte, the sizes just around 65536, where reading in blocks could
  // lose or repeat a byte, and one that spans several such blocks.
  for (const std::size_t groesse : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                    std::size_t{65537}, std::size_t{300000}}) {
    std::string bytes(groesse, '\0');
    // As 131 is odd, each run of 256 bytes holds every value once, zero included. The term i / 256
    // shifts the pattern from run to run: byte 0 is 0 and byte 256 is 1, so neighbouring runs
    // cannot be swapped unnoticed.
    for (std::size_t i = 0; i < groesse; ++i) bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
    const std::string quelle = (ordner / "quelle.ini").string(), ziel = (ordner / "ziel.ini").string();
    SchreibeBytes(quelle, bytes);
    // Starts with other text, so the empty file shows that reading replaces the string instead of
    // leaving it or appending to it.
    std::string gelesen = "alt";
    ASSERT_TRUE(LeseDatei(quelle, gelesen)) << groesse;
    EXPECT_EQ(gelesen, bytes) << groesse;
    // From the second size on, the target still exists from the round before and must be
    // overwritten.
    ASSERT_TRUE(KopiereDatei(quelle, ziel)) << groesse;
    EXPECT_EQ(LiesBytes(ziel), bytes) << groesse;
  }
  std::string nichts;
  EXPECT_FALSE(LeseDatei((ordner / "fehlt.ini").string(), nichts));
  // With an error code, a failed cleanup does not throw and so does not fail the test.
  std::error_code ec;
  fs::remove_all(ordner, ec);
}
