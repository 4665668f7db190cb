// End to end: a station with a six-axis robot built from components, its
// I/O wired to the soft PLC. The robot's program runs on the run core with
// the real kinematics, the scene step moves the joints and the gripper, and
// the PLC program, compiled and run by its run driver, answers the robot.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Roboterszene.h"
#include "SpsCompilerUmfeld.h"
#include "app/Roboterlauf.h"
#include "app/Subsysteme.h"
#include "model/Signals.h"
#include "platform/services/TestServices.h"
#include "plclinks/Hardwareaustausch.h"
#include "robotops/RobotDlg.h"
#include "robotops/RobotService.h"
#include "robotops/Roboterumgebung.h"
#include "simulation/RobotKinematics.h"
#include "simulation/Stationssimulation.h"

using namespace roboterszene;

namespace {

// A0.0 asks the robot to start until it reports done on E0.0; A0.1 shows done.
const char* const programmtext =
    "***** OB 1 *****\r\n"
    "// Start, bis der Roboter fertig meldet\r\n"
    "UN E 0.0\r\n"
    "= A 0.0\r\n"
    "U E 0.0\r\n"
    "= A 0.1\r\n"
    "BE\r\n";

// The scene window's relations of the fixture; the shell's run driver.
class Umgebung : public Roboterumgebung {
 public:
  Elementbeziehungen* bez = nullptr;
  Elementbeziehungen* Szene(int) override { return bez; }
  void Programmschritt(int station, int roboter) override { roboterlauf::Schritt(station, roboter); }
};

class Roboterstation : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    InstalliereSubsysteme();
    Anwendungsdaten.Stationsanzahl = 1;
    Stationstabelle[0].Stationname = "S1: Zelle";
    Stationstabelle[0].AnzahlDE = 1;
    Stationstabelle[0].AnzahlDA = 1;
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
    u.bez = &sz.Beziehungen();
    robotops::SetzeRoboterumgebung(&u);
  }
  void TearDown() override {
    robotops::SetzeRoboterumgebung(nullptr);
    SetzeSimulationenZurueck();
    ResetGlobals();
  }
  Roboterdaten& R(int i = 0) { return Robotertabelle[0].Roboter[i]; }
  // A six-axis robot with a gripper jaw that closes along +X on "HCLOSE 1".
  Elementverweis Roboter(const char* name) {
    Gelenkziel z[6];
    Sechsachsziele(z);
    const Elementverweis robo = BaueRoboter(sz, z, 6, name);
    Eigenschaft backe = Befehl("HCLOSE 1", KategorieTranslation);
    backe.Geschwindigkeit = 5.0f;
    backe.PosGrenze = 40.0f;
    backe.PosGrenzeGesetzt = 1;
    return sz.Komponente("Backe", robo, robo, {backe});
  }
  void Programm(const std::vector<std::string>& zeilen) {
    RoboterprogrammpufferSatz& p = Roboterprogrammpuffer[ProgrammpufferIndex(0, 0)];
    for (std::size_t i = 0; i < zeilen.size(); ++i) p.Zeilen[static_cast<int>(i)] = zeilen[i];
  }
  // One 25 ms run tick; every fourth tick a frame of the scene and the
  // robots' I/O; the PLC on its own 100 ms timer.
  void Takt() {
    ++takt;
    sps.uhr.bis(25 * takt);
    RobotService::Programmtakt(0);
    if (takt % 4 == 0) return;
    SimuliereStation(0, 1.0f, 1.0f, 1.0f);
    RobotService::VerfahreRoboter();
  }
  bool Ausgang(int bit) const { return (Stationstabelle[0].BildDA[0] >> bit) & 1; }

  Szene sz;
  Umgebung u;
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenDienst{&boxen};
  Spsprogrammlauf sps;
  int takt = 0;
};

TEST_F(Roboterstation, SpsStartetProgrammDasRoboterUndGreiferBewegtUndFertigMeldet) {
  const Elementverweis backe = Roboter("Robo");
  Roboter("Zweiter");
  RobotService::AktualisiereRoboterDlg(0);
  CRobotDlg& p = theRobotDlg(0);
  ASSERT_EQ(p.Roboteranzahl(), 2);
  ASSERT_EQ(R().Kinematiktyp, Kinematik6Achsen);
  for (int r = 0; r < 2; ++r) {
    R(r).AnzahlDigiIn = R(r).AnzahlDigiOut = 1;
    R(r).TypDigiIn = R(r).TypDigiOut = 0;
  }
  ErzeugeSignalliste(0, -1);
  auto io = [](int i) { return BildeKennung(SignalartStationsIO, 0, i); };
  // PLC output A0.0 -> robot input 0; robot output 0 -> PLC input E0.0.
  ASSERT_TRUE(FuegeVerbindungHinzu({io(8), R(0).SignaleDigiIn[0], 0}));
  ASSERT_TRUE(FuegeVerbindungHinzu({R(0).SignaleDigiOut[0], io(0), 0}));

  // The PLC runs; its start request reaches the robot while the other one is shown.
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  sps.Starte(programmtext);
  p.OnRoboter("Zweiter");
  for (int i = 0; i < 8; ++i) Takt();
  ASSERT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  EXPECT_TRUE(Ausgang(0));
  EXPECT_EQ(R(0).DigiIn[0] & 1u, 1u);
  EXPECT_EQ(R(1).DigiIn[0], 0u);

  // The robot waits for the request, moves to a taught position through the
  // inverse kinematics, closes its gripper and reports done.
  p.OnRoboter("Robo");
  p.OnOverride(0);
  Teachpunkt& ziel = R().Teachpunkte[0];
  std::strcpy(ziel.Name, "P1");
  const float gelenke[6] = {20, 15, 25, 10, 30, 5};
  for (int i = 0; i < 6; ++i) ziel.Werte[i] = gelenke[i];
  R().AnzahlTeachpunkte = 1;
  Programm({"10 WAIT M_IN(0) = 1", "20 MOV P1", "30 HCLOSE 1", "40 DLY 0.5", "50 M_OUT(0) = 1", "60 END"});
  RobotService::SchalteProgrammlauf(0, 1);
  EXPECT_TRUE(p.Bild.ausfuehren.gesetzt);
  for (int i = 0; i < 2000 && R().Programmlauf; ++i) Takt();
  ASSERT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  EXPECT_EQ(R().Programmlauf, 0);
  EXPECT_FALSE(p.Bild.ausfuehren.gesetzt);
  EXPECT_EQ(p.Bild.zeilenstatus, "P1: Programm beendet");
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(*p.Gelenkwert(R(), i), gelenke[i], 0.05) << "axis " << i;
  // The command signal drove the jaw and ticked the panel's box.
  EXPECT_EQ(p.LeseBefehlszustand(0, "HCLOSE 1"), 1);
  EXPECT_TRUE(p.Bild.greifer.gesetzt);
  EXPECT_GT(sz.K(backe).Versatz[0], 5.0f);
  // The PLC read the robot's output.
  for (int i = 0; i < 8; ++i) Takt();
  EXPECT_EQ(Stationstabelle[0].BildDE[0] & 1, 1);
  EXPECT_TRUE(Ausgang(1));
  EXPECT_FALSE(Ausgang(0));
}

// The shell's robot panel environment steps programs on the run core.
TEST_F(Roboterstation, DieShellFuehrtProgrammeAufDemLaufkern) {
  robotops::SetzeRoboterumgebung(nullptr);
  InstalliereSubsysteme();
  Roboter("Robo");
  RobotService::AktualisiereRoboterDlg(0);
  R().AnzahlDigiOut = 1;
  Programm({"10 M_OUT(3) = 1", "20 END"});
  RobotService::SchalteProgrammlauf(0, 1);
  for (int i = 0; i < 10 && R().Programmlauf; ++i) RobotService::Programmtakt(0);
  EXPECT_EQ(R().DigiOut[0], 8u);
  EXPECT_EQ(R().Programmlauf, 0);
  EXPECT_EQ(roboterlauf::Status(0, 0), "P1: Programm beendet");
  // The next tick finds the run off; a new start translates the program again.
  RobotService::Programmtakt(0);
  EXPECT_EQ(theRobotDlg(0).Bild.zeilenstatus, "Programm angehalten");
  R().DigiOut[0] = 0;
  Programm({"10 M_OUT(1) = 1", "20 END"});
  RobotService::SchalteProgrammlauf(0, 1);
  for (int i = 0; i < 10 && R().Programmlauf; ++i) RobotService::Programmtakt(0);
  EXPECT_EQ(R().DigiOut[0], 2u);
}

// A robot's changed settings reach the station's I/O bar through the shell.
TEST_F(Roboterstation, DieShellFrischtDenIoBalkenDerStationAuf) {
  struct Balken : IOMonitorbalken {
    std::vector<int> stationen;
    void ErzeugeTooltips(int station) override { stationen.push_back(station); }
  } balken;
  hardware::SetzeBalken(&balken);
  robotops::SetzeRoboterumgebung(nullptr);
  InstalliereSubsysteme();
  robotops::Umgebung().AktualisiereStation(0);
  EXPECT_EQ(balken.stationen, std::vector<int>{0});
  hardware::SetzeBalken(nullptr);
}

}  // namespace
