// End to end in the running program: a station with a six-axis robot built
// from components, its I/O wired to the soft PLC. The robot's program is
// typed into its real program editor; the shell's link Start opens the
// editor again and switches the run on through the robot panel; the editor
// runs the program on its own timer, the scene step moves the joints on the
// real kinematics and the gripper jaw, and the PLC answers the robot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "Programmaufbau.h"
#include "Roboterszene.h"
#include "app/Subsysteme.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "model/Interfacetabelle.h"
#include "model/Signals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/text/CNumbers.h"
#include "plclinks/Linksteuerung.h"
#include "robotops/RobotDlg.h"
#include "robotops/Roboterprogrammdatei.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/ui/RoboterEditor.h"
#include "robotops/ui/RoboterView.h"
#include "simulation/RobotKinematics.h"
#include "simulation/Stationssimulation.h"
#include "softplc/SpsLauf.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace fs = std::filesystem;
using namespace roboterszene;

namespace {

// A0.0 asks the robot to start until it reports done on E0.0; A0.1 shows done.
const char* const spsprogramm =
    "***** OB 1 *****\n"
    "// Start, bis der Roboter fertig meldet\n"
    "UN E 0.0\n"
    "= A 0.0\n"
    "U E 0.0\n"
    "= A 0.1\n"
    "BE\n";

// The shell's own robot panel surroundings (editor, teach list, dialogs),
// with the relations of the scene made in code in place of a scene window.
class MitSzene : public Roboterumgebung {
 public:
  Roboterumgebung* shell = nullptr;
  Elementbeziehungen* bez = nullptr;
  Elementbeziehungen* Szene(int) override { return bez; }
  void OeffneTeachliste(int s, int r, int system, int art) override { shell->OeffneTeachliste(s, r, system, art); }
  int SchliesseTeachliste(int s, int r, int art) override { return shell->SchliesseTeachliste(s, r, art); }
  std::string LeseTeachlistfile(int s, int r) override { return shell->LeseTeachlistfile(s, r); }
  void SchreibeTeachlistfile(int s, int r) override { shell->SchreibeTeachlistfile(s, r); }
  void OeffneRoboterEditor(int s, int r) override { shell->OeffneRoboterEditor(s, r); }
  void SchliesseRoboterEditor(int s, int r) override { shell->SchliesseRoboterEditor(s, r); }
  bool LiesEditorleiste(int s, int r, std::string& verbindung, std::string& port) override {
    return shell->LiesEditorleiste(s, r, verbindung, port);
  }
  void FuelleEditorleiste(int s, int r) override { shell->FuelleEditorleiste(s, r); }
  void SetzeProgrammlaufmarke(int s, int r, int marke) override { shell->SetzeProgrammlaufmarke(s, r, marke); }
  bool BearbeiteParameter(int s, Roboterdaten& kopie) override { return shell->BearbeiteParameter(s, kopie); }
  void AktualisiereStation(int s) override { shell->AktualisiereStation(s); }
  bool StarteSteuerungsemulation(Roboterdaten& r) override { return shell->StarteSteuerungsemulation(r); }
};

struct Programmlauf : testing::Test {
  void SetUp() override {
    ResetGlobals();
    RegistriereFenster();
    ASSERT_TRUE(profil.isValid());
    ASSERT_TRUE(programm.isValid());
    ASSERT_TRUE(projekt.isValid());
    UserProfile::SetFolderOverride(profil.path().toStdString());
    vorherOrdner = fs::current_path();
    fs::current_path(programm.path().toStdString());
    vorher = services::SetMessageBoxes(&boxen);
    app = std::make_unique<CTessarundApp>();
    app->infoZeigen = false;
    app->meldungenAufBildschirm = false;
    app->argumente.push_back("/nosplash");
    ASSERT_TRUE(app->InitInstance());
    boxen.ForgetCalls();
    Anwendungsdaten.Projektordner = projekt.path().toStdString() + "/";
    Anwendungsdaten.Projektname = "Zelle";
    Anwendungsdaten.Stationsanzahl = 1;
    Stationsdaten& st = Stationstabelle[0];
    st.Stationname = "S1: Zelle";
    st.SimulationName = LinkSoftSPS;
    st.Stationsmodus = ModusSoftSPSMitStation;
    st.AnzahlDE = 1;
    st.AnzahlDA = 1;
    umgebung.bez = &sz.Beziehungen();
    umgebung.shell = robotops::SetzeRoboterumgebung(&umgebung);
    ASSERT_NE(umgebung.shell, nullptr);
  }
  void TearDown() override {
    if (Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0) Links().OnAnhalten();
    if (FindeRoboterView(0, 0) != nullptr) theRobotDlg(0).OnEditor(false);
    robotops::SetzeRoboterumgebung(umgebung.shell);
    app.reset();
    services::SetMessageBoxes(vorher);
    fs::current_path(vorherOrdner);
    ForgetProfile(UserProfile::FilePath());
    UserProfile::SetFolderOverride({});
    ResetGlobals();
  }

  Roboterdaten& R(int i = 0) { return Robotertabelle[0].Roboter[i]; }
  CRobotDlg& P() { return theRobotDlg(0); }
  // A six-axis robot with a gripper jaw that closes along +X on "HCLOSE 1".
  Elementverweis BaueRoboter(const char* name = "Robo") {
    Gelenkziel z[6];
    Sechsachsziele(z);
    const Elementverweis robo = roboterszene::BaueRoboter(sz, z, 6, name);
    Eigenschaft backe = Befehl("HCLOSE 1", KategorieTranslation);
    backe.Geschwindigkeit = 5.0f;
    backe.PosGrenze = 40.0f;
    backe.PosGrenzeGesetzt = 1;
    const Elementverweis jaw = sz.Komponente("Backe", robo, robo, {backe});
    Roboter().AktualisiereRoboterDlg(0);
    return jaw;
  }
  void SchreibeProgramm(int roboter, const char* name, const char* text) {
    Programmtexte texte, namen;
    texte[0] = text;
    for (int p = 0; p < RoboterProgramme; ++p) namen[static_cast<std::size_t>(p)] = Programmname(p + 1);
    ASSERT_TRUE(SchreibeRoboterprogrammdatei(StationWindows::Projektdatei(text::FormatC("Roboter1_%d.sdf", roboter)),
                                             FuegeProgrammtextZusammen(texte, namen, name)));
  }
  // Types a program into the robot's editor, as its "Editor" box opens it.
  void TippeProgramm(const char* text) {
    P().OnEditor(true);
    RoboterView* v = FindeRoboterView(0, 0);
    ASSERT_NE(v, nullptr);
    QPlainTextEdit* e = v->Editor(0);
    e->selectAll();
    e->insertPlainText(QString::fromUtf8(text));
  }
  CTessarundView* Sps() {
    auto* doc = dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(0));
    return doc == nullptr ? nullptr : dynamic_cast<CTessarundView*>(doc->GetFirstView());
  }
  // One 25 ms tick: the run timers of the open editors; every other tick a
  // frame of the scene with the robots' I/O; the PLC on its own 100 ms timer.
  void Takt() {
    ++takt;
    for (int r = 0; r < P().Roboteranzahl(); ++r)
      if (RoboterView* v = FindeRoboterView(0, r)) v->FireTimer(RoboterView::Lauftimer);
    if (takt % 2 == 0) {
      SimuliereStation(0, 1.0f, 1.0f, 1.0f);
      Roboter().VerfahreRoboter();
    }
    if (takt % 4 == 0 && Sps() != nullptr && Sps()->Lauf() != nullptr) Sps()->Lauf()->OnTimer(SpsLauf::TimerZyklus);
  }
  bool Ausgang(int bit) const { return (Stationstabelle[0].BildDA[0] >> bit) & 1; }

  QTemporaryDir profil, programm, projekt;
  fs::path vorherOrdner;
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorher = nullptr;
  std::unique_ptr<CTessarundApp> app;
  Szene sz;
  MitSzene umgebung;
  int takt = 0;
};

TEST_F(Programmlauf, StartOeffnetDenEditorUndDasProgrammBewegtRoboterUndGreiferUndMeldetDerSps) {
  const Elementverweis backe = BaueRoboter();
  BaueRoboter("Zweiter");
  ASSERT_EQ(P().Roboteranzahl(), 2);
  ASSERT_EQ(R().Kinematiktyp, Kinematik6Achsen);
  R().AnzahlDigiIn = R().AnzahlDigiOut = 1;
  R().TypDigiIn = R().TypDigiOut = 0;
  ErzeugeSignalliste(0, -1);
  auto io = [](int i) { return BildeKennung(SignalartStationsIO, 0, i); };
  // PLC output A0.0 -> robot input 0; robot output 0 -> PLC input E0.0.
  ASSERT_TRUE(FuegeVerbindungHinzu({io(8), R().SignaleDigiIn[0], 0}));
  ASSERT_TRUE(FuegeVerbindungHinzu({R().SignaleDigiOut[0], io(0), 0}));
  Teachpunkt& ziel = R().Teachpunkte[0];
  std::snprintf(ziel.Name, sizeof ziel.Name, "P1");
  const float gelenke[6] = {20, 15, 25, 10, 30, 5};
  for (int i = 0; i < 6; ++i) ziel.Werte[i] = gelenke[i];
  R().AnzahlTeachpunkte = 1;

  // The robot waits for the PLC's request, moves to the taught position,
  // closes its gripper and reports done. Typed in, then the editor closes
  // and keeps it in the robot's program file.
  TippeProgramm("10 WAIT M_IN(0) = 1\n20 MOV P1\n30 HCLOSE 1\n40 M_OUT(0) = 1\n50 END\n");
  P().OnEditor(false);
  ASSERT_EQ(FindeRoboterView(0, 0), nullptr);
  std::string datei;
  ASSERT_TRUE(LeseRoboterprogrammdatei(StationWindows::Projektdatei("Roboter1_0.sdf"), datei));
  EXPECT_NE(datei.find("20 MOV P1"), std::string::npos);
  // The second robot only counts.
  SchreibeProgramm(1, "Zweiter", "10 M1 = M1 + 1\r\n20 GOTO 10\r\n");
  // The station's PLC program, typed into its STL editor.
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  ASSERT_NE(Sps(), nullptr);
  Sps()->Feld()->selectAll();
  Sps()->Feld()->insertPlainText(QString::fromUtf8(spsprogramm));

  // Start opens the robots' editors on their files and switches the run
  // on through the panel.
  ASSERT_TRUE(Links().OnStarten());
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    RoboterView* v = FindeRoboterView(0, r);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(P().EditorOffen[r], 1);
    EXPECT_EQ(v->Roboter(), &R(r));
    EXPECT_EQ(R(r).Programmlauf, 1);
  }
  EXPECT_TRUE(P().Bild.ausfuehren.gesetzt);
  EXPECT_FALSE(P().Bild.ausfuehren.aktiv);
  EXPECT_FALSE(P().Bild.teachliste.aktiv);
  ASSERT_NE(Sps()->Lauf(), nullptr);
  // The PLC's request reaches the robot while the other one is shown.
  P().OnRoboter("Zweiter");
  for (int i = 0; i < 8; ++i) Takt();
  EXPECT_TRUE(Ausgang(0));
  EXPECT_EQ(R(0).DigiIn[0] & 1u, 1u);
  EXPECT_EQ(R(1).DigiIn[0], 0u);
  P().OnRoboter("Robo");
  for (int i = 0; i < 4000 && R().Programmlauf; ++i) Takt();
  ASSERT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  EXPECT_EQ(R().Programmlauf, 0);
  EXPECT_FALSE(P().Bild.ausfuehren.gesetzt);
  EXPECT_EQ(P().Bild.zeilenstatus, "P1: Programm beendet");
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(*P().Gelenkwert(R(), i), gelenke[i], 0.05) << "axis " << i;
  // The command signal drives the jaw and ticks the panel's box.
  EXPECT_EQ(P().LeseBefehlszustand(0, "HCLOSE 1"), 1);
  EXPECT_TRUE(P().Bild.greifer.gesetzt);
  EXPECT_EQ(R(1).Programmlauf, 0);  // the shown robot's end ends the station's run
  for (int i = 0; i < 16; ++i) Takt();
  EXPECT_GT(sz.K(backe).Versatz[0], 5.0f);
  // The PLC read the robot's output and took its request back.
  EXPECT_EQ(Stationstabelle[0].BildDE[0] & 1, 1);
  EXPECT_TRUE(Ausgang(1));
  EXPECT_FALSE(Ausgang(0));
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
}

// The open editor runs the program one line a tick, and a robot without an
// open editor runs nothing.
TEST_F(Programmlauf, NurDerOffeneEditorFuehrtDasProgrammAus) {
  BaueRoboter();
  R().AnzahlDigiOut = 1;
  SchreibeProgramm(0, "Robo", "10 M1 = 1\r\n20 M2 = 2\r\n30 M3 = 3\r\n40 M_OUT(1) = 1\r\n50 END\r\n");
  // Without its editor the switched-on run does nothing.
  R().Programmlauf = 1;
  for (int i = 0; i < 20; ++i) Takt();
  EXPECT_EQ(R().DigiOut[0], 0u);
  EXPECT_EQ(R().Programmlauf, 1);
  R().Programmlauf = 0;

  P().OnEditor(true);
  RoboterView* v = FindeRoboterView(0, 0);
  ASSERT_NE(v, nullptr);
  P().OnAusfuehren(true);
  ASSERT_EQ(R().Programmlauf, 1);
  v->FireTimer(RoboterView::Lauftimer);  // the translation
  const char* zeilen[] = {"P1: 10 M1 = 1", "P1: 20 M2 = 2", "P1: 30 M3 = 3", "P1: 40 M_OUT(1) = 1"};
  for (const char* zeile : zeilen) {
    SCOPED_TRACE(zeile);
    v->FireTimer(RoboterView::Lauftimer);
    EXPECT_EQ(P().Bild.zeilenstatus.rfind(zeile, 0), 0u) << P().Bild.zeilenstatus;
  }
  for (int i = 0; i < 4 && R().Programmlauf; ++i) v->FireTimer(RoboterView::Lauftimer);
  EXPECT_EQ(R().DigiOut[0], 2u);
  EXPECT_EQ(R().Programmlauf, 0);
  EXPECT_EQ(P().Bild.zeilenstatus, "P1: Programm beendet");
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
}

}  // namespace
