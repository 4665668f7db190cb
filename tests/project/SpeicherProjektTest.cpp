#include "ProjektTestbasis.h"
#include "project/Dokumentattrappe.h"
#include "project/Projekt.h"

using namespace projekt;

class SpeicherProjektTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    BereiteProjektVor();
    ASSERT_EQ(LadeProjekt(), 1);
    Anbindung().Dokumente = &dokumente_;
  }
  Dokumentattrappe dokumente_;
};

TEST_F(SpeicherProjektTest, DocumentsOfAnotherProjectAreWrittenUnderThisOne) {
  auto& stl = dokumente_.NeuesStlDokument(1, "/anderswo/AltSPS2.udf", "U E 0.0");
  auto& geaendert = dokumente_.NeuesRoboterdokument(0, 0, "/anderswo/AltRoboter1_0.sdf", "10 MOV P1");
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
  fs::remove(Datei("AnlageBak.bak"));
  const auto vorher = fs::last_write_time(Datei("Anlage.prj"));
  boxen_.AnswerAlways(Antwort::Nein);
  EXPECT_EQ(SpeicherProjekt(1), 0);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_EQ(Meldungen()[0].text, "Sollen die \xC3\x84nderungenen im Projekt\ngespeichert werden ?");
  EXPECT_EQ(Meldungen()[0].caption, "Simulation Korvanta");
  EXPECT_EQ(Meldungen()[0].style & 0xF, Meldungsart::JaNein);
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
  stl.SchlaegtFehl = Projekte().string() + "/AnlageSPS1.udf";
  stl.SetzeGeaendert(true);
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  EXPECT_EQ(SpeicherProjekt(0), 0);
  EXPECT_TRUE(stl.IstGeaendert());
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
  ASSERT_EQ(Meldungen().size(), 1u);
  EXPECT_NE(Meldungen()[0].text.find("AnlageSPS1.udf"), std::string::npos);

  // The project file itself: the old one stays when the new one cannot be written.
  boxen_.ForgetCalls();
  stl.SchlaegtFehl.clear();
  const std::string prj = LiesBytes(Datei("Anlage.prj"));
  fs::create_directories(Datei("Anlage.prj.~neu") / "x");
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
  const std::size_t von = prj.find("[STATION_1]"), bis = prj.find("[STATION_2]");
  const std::string station1 = prj.substr(von, bis - von);
  EXPECT_EQ(station1.find("RobotPara_"), std::string::npos);
  EXPECT_NE(station1.find("RobotTeachPoint_0_1="), std::string::npos);
  ASSERT_EQ(LadeProjekt(), 1);
  EXPECT_STREQ(Robotertabelle[0].Roboter[0].Bewegungsparameter.Zeilen[0].data(), StandardMEJAR);
}
