// The robot panel without its window: tables of what it offers, jogging
// and typed entry, LEDs, commands, program run, wiring texts and a station
// whose six-axis robot is wired to the PLC.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "DateiSupport.h"
#include "Roboterszene.h"
#include "model/Signals.h"
#include "platform/services/TestServices.h"
#include "robotops/RobotDlg.h"
#include "robotops/RobotService.h"
#include "robotops/Robotersignale.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Roboterverdrahtung.h"
#include "robotops/Teachlistfile.h"
#include "simulation/ReachEnvelope.h"
#include "simulation/RobotKinematics.h"

using namespace roboterszene;

namespace {

// Stand-ins for the windows around the panel; the run core posts a joint
// move and sets an output and the gripper command.
class Umgebung : public Roboterumgebung {
 public:
  Elementbeziehungen* bez = nullptr;
  // teachlisteOffen is a balance: opening adds one and closing takes one off, so 0 can also mean
  // opened and closed again. marke starts at -1, which neither a run switched on (1) nor off (0)
  // leaves behind.
  int teachlisteOffen = 0, editorOffen = 0, marke = -1;
  std::string teachlisteAntwort = "OK";
  bool parameterOk = false;
  int parameterHome = 0;
  Elementbeziehungen* Szene(int) override { return bez; }
  void OeffneTeachliste(int, int, int, int) override { ++teachlisteOffen; }
  int SchliesseTeachliste(int, int, int art) override {
    --teachlisteOffen;
    return art;
  }
  std::string LeseTeachlistfile(int, int) override { return teachlisteAntwort; }
  void OeffneRoboterEditor(int s, int r) override {
    ++editorOffen;
    theRobotDlg(s).EditorOffen[r] = 1;
  }
  void SetzeProgrammlaufmarke(int, int, int m) override { marke = m; }
  // Changes the copy whether or not the dialog ends with OK. An altered copy together with a false
  // result is what lets a test see that the panel discards a cancelled edit.
  bool BearbeiteParameter(int, Roboterdaten& kopie) override {
    kopie.HomePos[0] = static_cast<float>(parameterHome);
    kopie.AnzahlTeachpunkte = 5;
    return parameterOk;
  }
  // One line of a run, as the editor's run core would execute it.
  void Programmschritt(int s, int r) {
    Roboterdaten& d = Robotertabelle[s].Roboter[r];
    // Without a running program, or while a move is still posted (Fahrauftrag other than -1), the
    // step does nothing, so it cannot overwrite a move that is still pending.
    if (!d.Programmlauf || d.Fahrauftrag != -1) return;
    for (int i = 0; i < 8; ++i) d.Startwerte[i] = 0, d.Zielwerte[i] = 0;
    d.Zielwerte[0] = 30;
    d.Geschwindigkeit = 100;
    d.Bewegungsart = 1;
    d.Fahrauftrag = 1;
    d.DigiOut[0] |= 1u;
    theRobotDlg(s).SetzeBefehlszustand(r, "HCLOSE 1", 1);
  }
};

class Panel : public ::testing::Test {
 protected:
  // The globals are cleared first, as clearing them later would undo the station set up here. u
  // gets its scene before it is installed, and the earlier services are kept for TearDown.
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    Stationstabelle[0].Stationname = "S1: Zelle";
    alteBoxen = services::SetMessageBoxes(&boxen);
    u.bez = &sz.Beziehungen();
    alt = robotops::SetzeRoboterumgebung(&u);
  }
  void TearDown() override {
    // u and boxen are members and die with the fixture, so the earlier services go back in before
    // that; otherwise the globals would point at dead objects.
    robotops::SetzeRoboterumgebung(alt);
    services::SetMessageBoxes(alteBoxen);
    ResetGlobals();
  }
  // A six-axis robot with a gripper command, built and shown.
  CRobotDlg& Sechsachser(const char* name = "Robo") {
    Gelenkziel z[6];
    Sechsachsziele(z);
    // Can be called again with another name to add a second robot to the same station. The gripper
    // hangs on the robot's reference, which makes HCLOSE 1 a command of this robot; the panel
    // learns of both in the refresh below.
    const Elementverweis robo = BaueRoboter(sz, z, 6, name);
    sz.Komponente("Greifer", robo, robo, {Befehl("HCLOSE 1")});
    RobotService::AktualisiereRoboterDlg(0);
    return theRobotDlg(0);
  }
  Roboterdaten& R(int i = 0) { return Robotertabelle[0].Roboter[i]; }
  Szene sz;
  Umgebung u;
  Roboterumgebung* alt = nullptr;
  RecordingMessageBoxes boxen;
  IMessageBoxService* alteBoxen = nullptr;
};

TEST_F(Panel, FrischesPanelHatAchtFreiePlaetze) {
  // Building a panel for station 3 is enough to prepare its robot slots: Station -1 marks a free
  // one, yet its teach list already has full size. BaueAuf answers -1 as there is no robot to
  // show.
  CRobotDlg p(3);
  for (int i = 0; i < MaxRoboter; ++i) {
    const Roboterdaten& r = Robotertabelle[3].Roboter[i];
    EXPECT_EQ(r.Station, -1);
    EXPECT_EQ(r.Teachpunkte.Groesse(), MaxTeachpunkte);
    EXPECT_EQ(r.Bewegungsparameter.Anzahl, 0);
    EXPECT_STREQ(r.COM, "COMx");
  }
  EXPECT_EQ(p.BaueAuf(), -1);
}

TEST_F(Panel, AufbauZeigtRoboterUndSysteme) {
  CRobotDlg& p = Sechsachser();
  EXPECT_EQ(p.Titel, "Robo");
  ASSERT_TRUE(p.Bild.aufgebaut);
  EXPECT_EQ(p.Bild.roboter.eintraege, std::vector<std::string>{"Robo"});
  EXPECT_EQ(p.Bild.koordinaten.eintraege, (std::vector<std::string>{"Joint", "XYZ", "Tool"}));
  EXPECT_EQ(p.Bild.override_.eintraege.front(), "100 %");
  EXPECT_EQ(p.Bild.override_.eintraege.back(), "3 %");
  EXPECT_EQ(p.Bild.delta.Text(), "10.00");
  EXPECT_EQ(p.Bild.werkzeug.Text(), "Tool 1");
  ASSERT_EQ(p.Bild.zeilen.size(), 6u);
  EXPECT_EQ(p.Bild.zeilen[0].beschriftung, "Achse 1");
  EXPECT_EQ(p.Bild.zeilen[0].grenzen, "[-170.00;+170.00]");
  EXPECT_EQ(p.Bild.zeilen[0].text, "0.00");
  EXPECT_FALSE(p.Bild.ausfuehren.aktiv);  // only while "Editor" is checked

  // Joint rows carry the axis limits, while these Cartesian rows show open ones. Zylinder is not
  // among the systems this robot offers, and choosing it leaves no rows.
  p.OnKoordinatensystem("XYZ");
  ASSERT_EQ(p.Bild.zeilen.size(), 6u);
  const char* xyz[6] = {"X", "Y", "Z", "A (X-Achse)", "B (Y-Achse)", "C (Z-Achse)"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(p.Bild.zeilen[i].beschriftung, xyz[i]);
    EXPECT_EQ(p.Bild.zeilen[i].grenzen, "[ - ; + ]");
  }
  p.OnKoordinatensystem("Tool");
  EXPECT_EQ(p.Bild.zeilen[0].beschriftung, "XT");
  p.OnKoordinatensystem("Zylinder");
  EXPECT_TRUE(p.Bild.zeilen.empty());
}

TEST_F(Panel, MaskeEinsBietetNurJoint) {
  sz.Komponente("Greifer", KeinVerweis, KeinVerweis, {Befehl("HCLOSE 1")});
  RobotService::AktualisiereRoboterDlg(0);
  EXPECT_EQ(theRobotDlg(0).Bild.koordinaten.eintraege, std::vector<std::string>{"Joint"});
}

// The systems offered: each whose bit the mask holds, in order; the
// robot's system selected, one outside 0..4 first reset to "Joint".
TEST_F(Panel, SystemeJeMaske) {
  struct Fall {
    int maske;
    int system;
    std::vector<std::string> eintraege;
    std::string gewaehlt;
    int systemDanach;
  };
  // Bit n of the mask stands for system n. With 0x05, bits 0 and 2, Tool is system 2 but the
  // second entry of the list, so the system number cannot serve as the list index.
  const Fall faelle[] = {
      {0x01, 0, {"Joint"}, "Joint", 0},
      {0x07, 2, {"Joint", "XYZ", "Tool"}, "Tool", 2},
      {0x1F, 4, {"Joint", "XYZ", "Tool", "3 Achsen XYZ", "Zylinder"}, "Zylinder", 4},
      {0x05, 2, {"Joint", "Tool"}, "Tool", 2},
      {0x07, 7, {"Joint", "XYZ", "Tool"}, "Joint", 0},
      {0x07, -1, {"Joint", "XYZ", "Tool"}, "Joint", 0},
  };
  CRobotDlg& p = Sechsachser();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << "Maske " << f.maske << ", System " << f.system);
    R().Koordinatenmaske = f.maske;
    R().Koordinatensystem = f.system;
    p.WaehleRoboter(&R());
    EXPECT_EQ(p.Bild.koordinaten.eintraege, f.eintraege);
    EXPECT_EQ(p.Bild.koordinaten.Text(), f.gewaehlt);
    EXPECT_EQ(R().Koordinatensystem, f.systemDanach);
  }
}

TEST_F(Panel, VerknuepfterErsterRoboterSperrtBedienung) {
  CRobotDlg& p = Sechsachser();
  R().ExternerEditorAktiv = 1;
  R().ExternerEditorNr = 3;
  p.WaehleRoboter(&R());
  EXPECT_TRUE(p.Bild.homeVerknuepft);
  EXPECT_FALSE(p.Bild.teachliste.aktiv);
  EXPECT_FALSE(p.Bild.editor.aktiv);
  EXPECT_FALSE(p.Bild.delta.aktiv);
  EXPECT_FALSE(p.Bild.werkzeug.aktiv);
  EXPECT_FALSE(p.Bild.greifer.aktiv);
  EXPECT_FALSE(p.Bild.felderAktiv);
  EXPECT_EQ(R().VerbindungAktiv, 1);
  // "Anhalten" clears the run but leaves the boxes as they were.
  p.SchalteProgrammlauf(true, true);
  p.SchalteProgrammlauf(false, true);
  // An unlinked robot gets its boxes back on a stop, as ProgrammlaufSchaltetKaestenUndTeachliste
  // shows; here the link keeps them locked.
  EXPECT_EQ(R().Programmlauf, 0);
  EXPECT_TRUE(p.Bild.ausfuehren.gesetzt);
  EXPECT_FALSE(p.Bild.delta.aktiv);
}

TEST_F(Panel, OverrideAendertNurDieGeschwindigkeit) {
  CRobotDlg& p = Sechsachser();
  const auto zeilen = p.Bild.zeilen.size();
  p.OnOverride(2);
  EXPECT_FLOAT_EQ(R().Geschwindigkeit, 50);
  EXPECT_FLOAT_EQ(p.Override, 50);
  EXPECT_EQ(p.Bild.zeilen.size(), zeilen);
  p.OnOverride(-1);
  EXPECT_FLOAT_EQ(p.Override, 50);
}

TEST_F(Panel, JogAnDerGrenzeUndGetippteWerte) {
  CRobotDlg& p = Sechsachser();
  R().NegBegrenzung[0] = -90;
  R().PosBegrenzung[0] = 90;
  // From 85 a click of 10 would reach 95, so it stops at the limit of 90, and a second click stays
  // there. Typed input is not cut to the limit: 120 is refused as a whole and the joint keeps 90.
  p.TippeAchsfeld(0, "85");
  EXPECT_FLOAT_EQ(*p.Gelenkwert(R(), 0), 85);
  p.DrueckeJog(0, true);
  p.LasseJogLos(0, true, true);
  EXPECT_EQ(p.Bild.zeilen[0].text, "90.00 ");
  EXPECT_FLOAT_EQ(*p.Gelenkwert(R(), 0), 90);
  p.DrueckeJog(0, true);
  p.LasseJogLos(0, true, true);
  EXPECT_EQ(p.Bild.zeilen[0].text, "90.00 ");
  // 120 moves nothing; leaving the edit puts the value back.
  p.TippeAchsfeld(0, "120");
  EXPECT_FLOAT_EQ(*p.Gelenkwert(R(), 0), 90);
  p.PruefeAchsfeld(0);
  EXPECT_EQ(p.Bild.zeilen[0].text, "90.00 ");
  // A posted move blocks typing.
  R().Fahrauftrag = 1;
  p.TippeAchsfeld(0, "10");
  EXPECT_FLOAT_EQ(*p.Gelenkwert(R(), 0), 90);
}

TEST_F(Panel, GehaltenerKnopfFaehrtAbDemZehntenBild) {
  CRobotDlg& p = Sechsachser();
  p.OnKoordinatensystem("Joint");
  // The press counts as frame 1 and the 24 calls of Verfahre as frames 2 to 25. Movement starts in
  // frame 10, so frames 10 to 25 give 16 steps of 10 degrees: 160, still below the limit of 170.
  p.DrueckeJog(1, true);
  // Pressed in the first of 25 frames.
  for (int i = 0; i < 24; ++i) p.Verfahre();
  p.LasseJogLos(1, true, true);
  EXPECT_FLOAT_EQ(*p.Gelenkwert(R(), 1), 160);  // 16 Deltas of 10
}

TEST_F(Panel, LoslassenAusserhalbSetztAlleZaehlerZurueck) {
  CRobotDlg& p = Sechsachser();
  // Minus on axis 2 is held for too few frames to move, then the release arrives at another axis
  // and off the button. If the counter of axis 2 survived, the 20 further frames would carry it
  // past the tenth and the joint would run.
  p.DrueckeJog(2, false);
  for (int i = 0; i < 5; ++i) p.Verfahre();
  p.LasseJogLos(0, true, false);
  for (int i = 0; i < 20; ++i) p.Verfahre();
  EXPECT_FLOAT_EQ(*p.Gelenkwert(R(), 2), 0);
  p.DrueckeJog(2, false);
  p.GriffVerloren();
  EXPECT_EQ(p.MinusGehalten[2], 0);
}

TEST_F(Panel, XyzUnerreichbarGibtFokustextZurueck) {
  CRobotDlg& p = Sechsachser();
  p.OnKoordinatensystem("XYZ");
  // The focus call has to come first: it keeps the text that PruefeAchsfeld writes back. 99999
  // cannot be reached, so the joint stays at 0 and the earlier text returns.
  p.AchsfeldFokus(0);
  const std::string vorher = p.Bild.zeilen[0].text;
  p.TippeAchsfeld(0, "99999");
  EXPECT_FLOAT_EQ(*p.Gelenkwert(R(), 0), 0);
  p.PruefeAchsfeld(0);
  EXPECT_EQ(p.Bild.zeilen[0].text, vorher);
}

TEST_F(Panel, HomeFaehrtAlleAchsenUndOeffnetGreifer) {
  CRobotDlg& p = Sechsachser();
  // The six targets differ, 5 to 30 in steps of 5, so a swapped or skipped axis shows. The gripper
  // command is set and a move posted beforehand to prove that going home clears both.
  for (int i = 0; i < 6; ++i) R().HomePos[i] = 5.0f * (i + 1);
  p.OnGreifer(true);
  EXPECT_EQ(p.LeseBefehlszustand(0, "HCLOSE 1"), 1);
  R().Fahrauftrag = 1;
  p.FahreHome();
  EXPECT_EQ(R().Fahrauftrag, -1);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(*p.Gelenkwert(R(), i), 5.0f * (i + 1));
  EXPECT_EQ(p.LeseBefehlszustand(0, "HCLOSE 1"), 0);
  EXPECT_FALSE(p.Bild.greifer.gesetzt);
}

TEST_F(Panel, KonfigurationJeTyp) {
  CRobotDlg& p = Sechsachser();
  const float pose[8] = {0, 0, 20, 0, 0, 30, 0, 0};
  p.SetzeAchswerte(pose, 1);
  p.ErmittleKonfiguration(R());
  EXPECT_EQ(R().FLG1 & 3, 3);
  R().Kinematiktyp = Kinematik5Achsen;
  p.ErmittleKonfiguration(R());
  EXPECT_EQ(R().FLG1, 7);
  R().Kinematiktyp = Kinematik4Achsen;
  // FLG1 is cleared so that a kept bit can be told from a newly set one: a second joint of 0.05
  // leaves 0, while 1 gives 4.
  R().FLG1 = 0;
  const float scara[8] = {0, 0.05f, 0, 0, 0, 0, 0, 0};
  p.SetzeAchswerte(scara, 1);
  p.ErmittleKonfiguration(R());
  EXPECT_EQ(R().FLG1, 0);  // exactly 0.05 keeps the bit
  const float scara2[8] = {0, 1, 0, 0, 0, 0, 0, 0};
  p.SetzeAchswerte(scara2, 1);
  p.ErmittleKonfiguration(R());
  EXPECT_EQ(R().FLG1, 4);
}

TEST_F(Panel, DwordLedZweiteReiheFuenfteSpalteIstBit20) {
  CRobotDlg& p = Sechsachser();
  R().TypDigiOut = 2;
  R().AnzahlDigiOut = 1;
  R().AdrDigiOut[0] = 100;
  p.WaehleRoboter(&R());
  // The 32 outputs sit in two rows of 16, so a heading names the bit of the upper and of the lower
  // row. The click below passes 16 for the first row plus column index 4, bit 20.
  EXPECT_EQ(p.Bild.kopfAusgaenge, (std::vector<std::string>{"0/16", "4/20", "8/24", "12/28"}));
  ASSERT_EQ(p.Bild.ausgaenge.size(), 1u);
  EXPECT_EQ(p.Bild.ausgaenge[0].beschriftung, "100: ");
  p.KlickeAusgangsLED(0, 16 + 4);
  EXPECT_EQ(R().DigiOut[0], 1u << 20);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  p.KlickeAusgangsLED(0, 20);
  EXPECT_EQ(R().DigiOut[0], 1u << 20);
}

TEST_F(Panel, BefehleGleichenNamens) {
  CRobotDlg& p = Sechsachser();
  std::snprintf(R().Befehlsname[1], BefehlsnameLaenge, "HCLOSE 1");
  R().Befehlsanzahl = 2;
  // Setting by name reaches both entries. After entry 1 is put back to 0, reading by name still
  // gives 1 while entry 0 is set.
  p.SetzeBefehlszustand(0, "HCLOSE 1", 1);
  EXPECT_EQ(R().Befehlszustand[0], 1);
  EXPECT_EQ(R().Befehlszustand[1], 1);
  R().Befehlszustand[1] = 0;
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(0, R().Roboterelement, "HCLOSE 1"), 1);
  // Starts at 7 so that the 0 expected below proves the call wrote it, even for an identifier that
  // matches no output.
  int gefunden = 7;
  EXPECT_EQ(Robotersignale::LeseRoboterAusgang(BildeKennung(SignalartListe, 0, 77), gefunden), 0);
  EXPECT_EQ(gefunden, 0);
}

TEST_F(Panel, ProgrammlaufSchaltetKaestenUndTeachliste) {
  CRobotDlg& p = Sechsachser();
  // The editor comes first because the run box stays locked until it is checked. Starting the run
  // then closes the open teach list, unchecks its box, locks the controls and sets the mark to 1;
  // stopping unlocks them and sets it to 0.
  p.OnEditor(true);
  EXPECT_EQ(u.editorOffen, 1);
  EXPECT_TRUE(p.Bild.ausfuehren.aktiv);
  p.OnTeachliste(true);
  EXPECT_EQ(u.teachlisteOffen, 1);
  RobotService::SchalteProgrammlauf(0, 1);
  EXPECT_EQ(R().Programmlauf, 1);
  EXPECT_TRUE(p.Bild.ausfuehren.gesetzt);
  EXPECT_FALSE(p.Bild.ausfuehren.aktiv);
  EXPECT_EQ(u.teachlisteOffen, 0);
  EXPECT_FALSE(p.Bild.teachliste.gesetzt);
  EXPECT_FALSE(p.Bild.delta.aktiv);
  EXPECT_EQ(u.marke, 1);
  RobotService::SchalteProgrammlauf(0, 0);
  EXPECT_EQ(R().Programmlauf, 0);
  EXPECT_TRUE(p.Bild.ausfuehren.aktiv);
  EXPECT_TRUE(p.Bild.greifer.aktiv);
  EXPECT_EQ(u.marke, 0);
}

// A run switched on gives a robot without a speed the override the panel
// shows (a run at speed 0 would refuse every move); a chosen speed stays.
TEST_F(Panel, ProgrammlaufOhneGeschwindigkeitNimmtDenOverrideDesPanels) {
  struct Fall {
    const char* name;
    int override_;  // combo index chosen before, -1 none
    float vorher;   // the robot's speed before the run
    float erwartet;
  };
  // Entry 3 is 30 %. In the second case the choice is made and the speed then set to 0, so 30 must
  // come back from the panel's override; in the third the robot's own 50 wins over the shown 100.
  const Fall faelle[] = {
      {"nie gewaehlt", -1, 0.0f, 100.0f},
      {"30 % gewaehlt, dann verloren", 3, 0.0f, 30.0f},
      {"eigene Geschwindigkeit", -1, 50.0f, 50.0f},
  };
  CRobotDlg& p = Sechsachser();
  Sechsachser("Zweiter");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    p.Override = 100.0f;
    if (f.override_ >= 0) p.OnOverride(f.override_);
    for (int r = 0; r < 2; ++r) R(r).Geschwindigkeit = f.vorher;
    p.SchalteProgrammlauf(true, true);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(R(r).Geschwindigkeit, f.erwartet) << r;
    p.SchalteProgrammlauf(false, true);
  }
}

TEST_F(Panel, FehlgeschlageneTeachlisteMeldetUndOeffnetTrotzdem) {
  CRobotDlg& p = Sechsachser();
  R().ExternerEditorAktiv = 1;
  R().ExternerEditorNr = 1;
  u.teachlisteAntwort = "Datei fehlt";
  // One answer is scripted, but two boxes come up: the second, at index 1, carries the returned
  // error text. The list opens in spite of it.
  boxen.Script({ID::Ok});
  p.OnTeachliste(true);
  ASSERT_EQ(boxen.Count(), 2u);
  EXPECT_EQ(boxen.Calls()[1].text, "Datei fehlt");
  EXPECT_EQ(boxen.Calls()[1].caption, "Robo");
  EXPECT_EQ(u.teachlisteOffen, 1);
}

// Without a stand-in the teach list file beside the robot's outside
// program is read when the list opens and written when it closes.
TEST_F(Panel, TeachlisteLiestUndSchreibtIhreDatei) {
  CRobotDlg& p = Sechsachser();
  // Overrides the scene alone, so the base class's own reading and writing of the teach list file
  // is what runs.
  struct NurSzene : Roboterumgebung {
    Elementbeziehungen* bez = nullptr;
    Elementbeziehungen* Szene(int) override { return bez; }
  } nur;
  nur.bez = &sz.Beziehungen();
  robotops::SetzeRoboterumgebung(&nur);
  Testordner ordner;
  SchreibeInhalt(ordner / "Zelle.mb4", "10 END\r\n");
  R().ExternerEditorAktiv = 1;
  R().ExternerEditorNr = ArtMelfa;
  std::snprintf(R().ExternerEditorFile[0], ExternerEditorFileLaenge, "%s", (ordner / "Zelle.mb4").c_str());
  boxen.Script({ID::Ok});
  p.OnTeachliste(true);
  // Zelle.mb4 was created without a Zelle.pos beside it, so the second box names the missing file.
  // The list still counts as open.
  ASSERT_EQ(boxen.Count(), 2u);
  EXPECT_EQ(boxen.Calls()[1].text, ordner / "Zelle.pos" + NichtGeoeffnetText);
  EXPECT_EQ(boxen.Calls()[1].caption, "Robo");
  EXPECT_EQ(p.TeachlisteOffen[0], 1);

  Teachpunkt& j = R().Teachpunkte[0];
  std::snprintf(j.Name, TeachpunktnameLaenge, "J1");
  j.Werte[0] = 10;
  R().AnzahlTeachpunkte = 1;
  boxen.Script({ID::Ok});
  p.OnTeachliste(false);
  EXPECT_NE(Dateiinhalt(ordner / "Zelle.pos").find("DEF JNT J1=(10.000,"), std::string::npos);
  // nur is local to the test, so u has to be installed again before nur goes out of scope.
  robotops::SetzeRoboterumgebung(&u);
}

TEST_F(Panel, ParameterdialogAbbrechenLaesstRoboterUnveraendert) {
  CRobotDlg& p = Sechsachser();
  u.parameterHome = 12;
  p.OnRoboterbild();
  EXPECT_FLOAT_EQ(R().HomePos[0], 0);
  EXPECT_EQ(R().AnzahlTeachpunkte, 0);
  u.parameterOk = true;
  p.OnRoboterbild();
  EXPECT_FLOAT_EQ(R().HomePos[0], 12);
  EXPECT_EQ(R().AnzahlTeachpunkte, 5);
}

// Only a new choice of the link tries a failed one again: the parameter
// dialog's OK, Reconnect or another kind of link, not the dialog's Cancel.
TEST_F(Panel, EinGescheiterterLinkBleibtAusBisErNeuGewaehltWird) {
  struct Fall {
    const char* name;
    void (*aktion)(CRobotDlg&, Umgebung&);
    bool bleibtGemerkt;
  };
  // In the last case nothing but ExternerEditorNr changes, so a remembered failure has to be tied
  // to the kind of link it came from.
  const Fall faelle[] = {
      {"Abbrechen", [](CRobotDlg& p, Umgebung& um) { um.parameterOk = false, p.OnRoboterbild(); }, true},
      {"OK", [](CRobotDlg& p, Umgebung& um) { um.parameterOk = true, p.OnRoboterbild(); }, false},
      {"Reconnect", [](CRobotDlg& p, Umgebung&) { p.OnReconnect(); }, false},
      {"andere Verbindung", [](CRobotDlg&, Umgebung&) { Robotertabelle[0].Roboter[0].ExternerEditorNr = 3; }, false},
  };
  CRobotDlg& p = Sechsachser();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    R().ExternerEditorAktiv = 1;
    R().ExternerEditorNr = 4;
    R().VerbindungAktiv = 1;
    // No RT ToolBox control on this platform: the first step fails.
    EXPECT_EQ(RobotService::BearbeiteRTToolBox(0, 0, 1), 0);
    EXPECT_EQ(R().VerbindungAktiv, 0);
    EXPECT_TRUE(RobotService::Linkfehler(0, 0));
    // A rebuild switches the link on; the next step leaves it off quietly.
    p.WaehleRoboter(nullptr);
    EXPECT_EQ(R().VerbindungAktiv, 1);
    // 0 reports a fresh failure, -1 a step skipped because the earlier failure is still
    // remembered; both leave VerbindungAktiv at 0.
    EXPECT_EQ(RobotService::BearbeiteRTToolBox(0, 0, 1), -1);
    EXPECT_EQ(R().VerbindungAktiv, 0);
    f.aktion(p, u);
    EXPECT_EQ(RobotService::Linkfehler(0, 0), f.bleibtGemerkt);
    // The cancelled case leaves its failure behind; unless forgotten here, it would turn the next
    // round's first step into -1.
    RobotService::VergissLinkfehler(0, 0);
  }
  EXPECT_FALSE(RobotService::Linkfehler(1, 0));  // each robot keeps its own
}

TEST_F(Panel, WorkspaceBautHuellkurve) {
  CRobotDlg& p = Sechsachser();
  // platz refers to the table's own pointer. The envelope already there is released and the slot
  // set to null, so that a filled slot afterwards can only come from OnWorkspace.
  ID3DXMesh*& platz = Huellkurvenplatz(0, 0);
  ASSERT_NE(platz, nullptr);
  platz->Release();
  platz = nullptr;
  p.OnWorkspace(true);
  EXPECT_EQ(p.WorkspaceAnzeigen[0], 1);
  EXPECT_NE(Huellkurvenplatz(0, 0), nullptr);
}

// Wiring texts for every kind of partner.
TEST_F(Panel, VerbindungstexteJePartner) {
  Stationsdaten& st = Stationstabelle[0];
  st.Interfacetext = "I 1: SoftSPS";
  // Station signals are numbered straight through: two input bytes take 0 to 15, one output byte
  // 16 to 23, the two analog values 24 and 25, then the ASI inputs start at 26 and the ASI outputs
  // at 34. Index 9 is thus bit 1 of input byte 1, whose address 8 gives E8.1.
  st.AnzahlDE = 2;
  st.AnzahlDA = 1;
  st.AnzahlAE = 1;
  st.AnzahlAA = 1;
  st.AdrDigiIn[1] = 8;
  st.AdrDigiOut[0] = 4;
  st.AdrAnaIn[0] = 256;
  st.AdrAnaOut[0] = 272;
  st.ASI_Enabled = 1;
  st.ASI_Knoten = 2;
  st.ASI_Adresse = 100;
  auto io = [](int i) { return BildeKennung(SignalartStationsIO, 0, i); };
  struct Fall {
    Signalkennung k;
    const char* text;
  } faelle[] = {
      {KeineKennung, "nicht verbunden"},
      {io(9), "verb. mit E8.1:) von (I 1: SoftSPS"},
      {io(16 + 3), "verb. mit A4.3:) von (I 1: SoftSPS"},
      {io(24), "verb. mit AE256:) von (I 1: SoftSPS"},
      {io(25), "verb. mit AA272:) von (I 1: SoftSPS"},
      {io(26 + 1), "verb. mit PEB99.1) von (I 1: SoftSPS"},
      {io(26 + 4 + 2), "verb. mit PEB100.6) von (I 1: SoftSPS"},
      {io(34 + 0), "verb. mit PAB100.0) von (I 1: SoftSPS"},
      {io(34 + 7), "verb. mit PAB101.7) von (I 1: SoftSPS"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Roboterverdrahtung::ErmittleVerbindungstext(f.k), f.text) << f.k;
  Signaleintrag& e = st.Signalliste[3];
  e.Kennung = BildeKennung(SignalartListe, 0, 3);
  std::snprintf(e.Symbol, sizeof e.Symbol, "DA005");
  std::snprintf(e.Bezeichnung, sizeof e.Bezeichnung, "Robo");
  st.Signalanzahl = 4;
  EXPECT_EQ(Roboterverdrahtung::ErmittleVerbindungstext(e.Kennung), "verb. mit (DA005) von (Robo) von (S1: Zelle");
}

// The station end to end: the robot's I/O wired to the PLC images.
TEST_F(Panel, StationMitSechsachserAnDerSps) {
  Stationsdaten& st = Stationstabelle[0];
  st.AnzahlDE = 1;
  st.AnzahlDA = 1;
  CRobotDlg& p = Sechsachser();
  Sechsachser("Zweiter");
  ASSERT_EQ(p.Roboteranzahl(), 2);
  for (int r = 0; r < 2; ++r) {
    // Counts and types must be set before ErzeugeSignalliste, which gives the robots' signals the
    // identifiers that the wiring below needs.
    R(r).AnzahlDigiIn = R(r).AnzahlDigiOut = 1;
    R(r).TypDigiIn = R(r).TypDigiOut = 0;
  }
  ErzeugeSignalliste(0, -1);
  ASSERT_NE(R(0).SignaleDigiIn[0], KeineKennung);
  // One input byte takes indices 0 to 7, so io(8) is the first output bit.
  auto io = [](int i) { return BildeKennung(SignalartStationsIO, 0, i); };
  // PLC output A0.0 -> robot input 0; robot output 0 -> PLC input E0.0.
  ASSERT_TRUE(FuegeVerbindungHinzu({io(8), R(0).SignaleDigiIn[0], 0}));
  ASSERT_TRUE(FuegeVerbindungHinzu({R(0).SignaleDigiOut[0], io(0), 0}));
  st.BildDA[0] = 1;
  RobotService::VerfahreRoboter();
  EXPECT_EQ(R(0).DigiIn[0] & 1u, 1u);
  // Also while the other robot is shown.
  p.OnRoboter("Zweiter");
  EXPECT_EQ(p.AktuellerRoboter(), 1);
  st.BildDA[0] = 0;
  RobotService::VerfahreRoboter();
  EXPECT_EQ(R(0).DigiIn[0] & 1u, 0u);
  p.OnRoboter("Robo");

  // The run: the stand-in run core posts a move, sets output 0 and HCLOSE 1.
  p.OnEditor(true);
  p.OnAusfuehren(true);
  EXPECT_EQ(R(0).Programmlauf, 1);
  u.Programmschritt(0, 0);
  EXPECT_EQ(R(0).Fahrauftrag, 1);
  RobotService::VerfahreRoboter();
  EXPECT_EQ(st.BildDE[0] & 1, 1);
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(0, R(0).Roboterelement, "HCLOSE 1"), 1);
  // Stop drops the move.
  p.OnAusfuehren(false);
  EXPECT_EQ(R(0).Programmlauf, 0);
  EXPECT_EQ(R(0).Fahrauftrag, -1);
}

TEST_F(Panel, VerdrahtungsindexFolgtDerListe) {
  CRobotDlg& p = Sechsachser();
  (void)p;
  R().AnzahlDigiIn = 1;
  ErzeugeSignalliste(0, -1);
  Stationstabelle[0].AnzahlDA = 1;
  // With no input bytes, index 0 is the first PLC output bit.
  Stationstabelle[0].AnzahlDE = 0;
  const Signalkennung a0 = BildeKennung(SignalartStationsIO, 0, 0);
  // The partner is asked for before, during and after the connection's life, so an answer
  // remembered from an earlier state of the list would be caught.
  EXPECT_EQ(Roboterverdrahtung::ErmittleVerbindungspartner(R().SignaleDigiIn[0]), KeineKennung);
  ASSERT_TRUE(FuegeVerbindungHinzu({a0, R().SignaleDigiIn[0], 0}));
  EXPECT_EQ(Roboterverdrahtung::ErmittleVerbindungspartner(R().SignaleDigiIn[0]), a0);
  EntferneVerbindung(0);
  EXPECT_EQ(Roboterverdrahtung::ErmittleVerbindungspartner(R().SignaleDigiIn[0]), KeineKennung);
}

// However the trainee turned a joint element about its own axis, the
// kinematics of the built robot solves its own poses back.
TEST_F(Panel, KomponentenroboterRundreiseUndXyzJog) {
  // The fixture turns each joint by the first quarter turns that point its
  // axis; where its local X ends up is left to chance (several point back).
  CRobotDlg& p = Sechsachser();
  ASSERT_EQ(R().Kinematiktyp, Kinematik6Achsen);
  const float posen[][6] = {{0, 0, 0, 0, 30, 0}, {10, 20, 30, 10, 40, 20}, {-35, -15, 50, -60, 25, 80}};
  for (const auto& pose : posen) {
    float grad[8] = {}, rad[8] = {};
    // SetzeAchswerte takes degrees and DirekteKinematik radians. InverseKinematik answers in
    // degrees, so its solution is converted again before the second forward run.
    for (int i = 0; i < 6; ++i) grad[i] = pose[i], rad[i] = static_cast<float>(pose[i] * GradZuRad);
    p.SetzeAchswerte(grad, 1);
    float pos[3], ori[3];
    DirekteKinematik(R(), rad, pos, ori, 1);
    float loesung[8] = {};
    // The call gets a position without an orientation, so the orientation has to come from state
    // that the calls above left behind.
    ASSERT_EQ(InverseKinematik(R(), pos[0], pos[1], pos[2], loesung), 1) << pose[1];
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(loesung[i], pose[i], 0.01) << "axis " << i;
    float zurueck[8] = {}, pos2[3], ori2[3];
    for (int i = 0; i < 6; ++i) zurueck[i] = static_cast<float>(loesung[i] * GradZuRad);
    DirekteKinematik(R(), zurueck, pos2, ori2, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pos2[i], pos[i], 0.05) << i;
  }

  p.OnKoordinatensystem("XYZ");
  // atof stops at the first character that cannot belong to the number, so the trailing blank a
  // jogged row carries does no harm.
  auto zeile = [&](int i) { return std::atof(p.Bild.zeilen[i].text.c_str()); };
  const double x = zeile(0), y = zeile(1), z = zeile(2);
  const float vorher = *p.Gelenkwert(R(), 1);
  p.DrueckeJog(0, true);
  p.LasseJogLos(0, true, true);
  // A click in X moves 10 and must leave Y and Z alone. Rows are rounded to two decimals, so start
  // and end together can be off by up to 0.01, within the tolerance of 0.02.
  EXPECT_NEAR(zeile(0), x + 10, 0.02);
  EXPECT_NEAR(zeile(1), y, 0.02);
  EXPECT_NEAR(zeile(2), z, 0.02);
  EXPECT_NE(*p.Gelenkwert(R(), 1), vorher);
  // The rows show what the joints now hold.
  float werte[8] = {}, rad[8] = {}, pos[3], ori[3];
  for (int i = 0; i < 6; ++i) werte[i] = *p.Gelenkwert(R(), i), rad[i] = static_cast<float>(werte[i] * GradZuRad);
  // Runs the joints forward once more, so a row whose text moved while the arm stayed would be
  // caught.
  DirekteKinematik(R(), rad, pos, ori, 0);
  EXPECT_NEAR(pos[0], x + 10, 0.02);
  p.DrueckeJog(2, false);
  p.LasseJogLos(2, false, true);
  EXPECT_NEAR(zeile(2), z - 10, 0.02);
  // The first click's +10 in X has to survive the jog in Z.
  EXPECT_NEAR(zeile(0), x + 10, 0.02);
}

}  // namespace
