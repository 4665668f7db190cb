// The eight teach lists of a scene view and the robot parameter dialog as
// the robot panel's environment reaches them in the running program.
#include <QTest>
#include <cstdio>

#include "../../robotops/ui/DialogSupport.h"
#include "SzenenfensterSupport.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Teachliste.h"
#include "robotops/Teachlistfenster.h"
#include "robotops/ui/RoboterParametrierenDlg.h"
#include "robotops/ui/TeachlistDlg.h"
#include "robotops/ui/Teachlistplatz.h"
#include "simulation/RobotMotion.h"

namespace {

TEST_F(Szenenfenster, JederRoboterplatzHatSeineTeachliste) {
  // Only place 2 of station 0 gets a robot; the other places stay as ResetGlobals left them.
  Roboterdaten& r = Robotertabelle[0].Roboter[2];
  r.Station = 0;
  std::snprintf(r.Name, sizeof r.Name, "Robo3");
  r.Achsanzahl = 4;
  r.Koordinatenmaske = 1;
  r.Teachpunkte.Anlegen(MaxTeachpunkte);
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  CSimulationView* v = View();
  ASSERT_NE(v, nullptr);
  // A teach list place exists for each robot index, whether a robot stands there or not, and
  // starts closed. The first index past the end gives null.
  for (int i = 0; i < MaxRoboter; ++i) {
    auto* t = dynamic_cast<Teachlistfenster*>(v->Teachliste(i));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_FALSE(t->Offen());
  }
  EXPECT_EQ(v->Teachliste(MaxRoboter), nullptr);

  Roboterumgebung& u = robotops::Umgebung();
  // Station 0 and robot 2 are addressed, so place 2 gets the window and place 1 stays empty. The
  // title joins the robot's name and the station's name.
  u.OeffneTeachliste(0, 2, 0, BewegungsartVon(InterpolationLinear));
  auto* platz = dynamic_cast<Teachlistplatz*>(v->Teachliste(2));
  ASSERT_TRUE(platz->HatFenster());
  EXPECT_FALSE(dynamic_cast<Teachlistplatz*>(v->Teachliste(1))->HatFenster());
  EXPECT_EQ(platz->Dialog()->windowTitle(), "Teachlist Robo3 / S1: Presse");
  EXPECT_EQ(platz->Dialog()->Interpolationen()->currentText(), "Linear");
  // Closing hands back the motion type. Nothing was changed in the dialog, so it equals the one
  // given on opening.
  EXPECT_EQ(u.SchliesseTeachliste(0, 2, 0), BewegungsartVon(InterpolationLinear));
  EXPECT_FALSE(platz->HatFenster());
  QApplication::processEvents();
}

TEST_F(Szenenfenster, ParameterdialogAufDerKopie) {
  auto kopie = std::make_unique<Roboterdaten>();
  std::snprintf(kopie->Name, sizeof kopie->Name, "Robo1");
  kopie->Achsanzahl = 6;
  Roboterumgebung& u = robotops::Umgebung();
  // The handler is registered before the call, because BearbeiteParameter does not return until
  // its dialog is closed.
  dialogtest::ImDialog<CRoboterParametrierenDlg>([](CRoboterParametrierenDlg& d) {
    d.Typ()->setText("Neu");
    d.Abbrechen()->click();
  });
  EXPECT_FALSE(u.BearbeiteParameter(0, *kopie));
  dialogtest::ImDialog<CRoboterParametrierenDlg>([](CRoboterParametrierenDlg& d) {
    EXPECT_EQ(d.Name()->text(), "Robo1");
    d.Typ()->setText("Neu");
    d.OK()->click();
  });
  // The return value tells OK from Cancel; after OK the typed text stands in the record that was
  // passed in.
  EXPECT_TRUE(u.BearbeiteParameter(0, *kopie));
  EXPECT_STREQ(kopie->Typenbezeichnung, "Neu");
}

}  // namespace
