// The teach list and "Edit ..." driven through their widgets, its printout
// on PDF, and the eight lists of a scene view opened and closed from the
// robot panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTest>
#include <cmath>
#include <memory>

#include "../../app/shell/ShellTestSupport.h"
#include "../../support/CommandOutput.h"
#include "../KinematikSupport.h"
#include "DialogSupport.h"
#include "app/Subsysteme.h"
#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/Stationsdaten.h"
#include "platform/services/TestServices.h"
#include "platform/text/CNumbers.h"
#include "robotops/RobotDlg.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/Teachliste.h"
#include "robotops/ui/TeachlistDlg.h"
#include "robotops/ui/TeachlistEditDlg.h"
#include "robotops/ui/Teachlistplatz.h"
#include "simulation/RobotMotion.h"
#include "simwindow/SceneWindowService.h"

using namespace dialogtest;

namespace {

// Runs the teach list on robot 0 of station 0 in the global tables, with a simple kinematics and a
// recorder for message boxes. The tests add teach points, open the list, press its buttons and
// check the table, the robot's move fields or the points themselves. Points and robot data must be
// in place before the list is created, as it is filled from them.
class TeachlistDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Stationstabelle[0].Stationname = "S1: Halle";
    Roboterdaten& r = R();
    r.Station = 0;
    std::snprintf(r.Name, sizeof r.Name, "RV-2AJ");
    r.Achsanzahl = 6;
    for (int i = 0; i < MaxAchsen; ++i) {
      r.NegBegrenzung[i] = -170;
      r.PosBegrenzung[i] = 170;
    }
    // Room for the points has to exist before a test adds one with NeuerPunkt.
    r.Teachpunkte.Anlegen(MaxTeachpunkte);
    // 7 has three bits set and gives three coordinate systems to choose from; a test with mask 1
    // gets only "Joint".
    r.Koordinatenmaske = 7;
  }
  // The dialog holds pointers into the global tables, so it must be gone before they are reset.
  void TearDown() override {
    dlg.reset();
    ResetGlobals();
  }
  static Roboterdaten& R() { return Robotertabelle[0].Roboter[0]; }
  // The members are the dialog's input and must be set before Create, which builds the columns and
  // rows from them. Exposure of the window is enough here, as these tests type nothing by key.
  void Oeffne(int system = 0, int interpolation = InterpolationPtp) {
    dlg = std::make_unique<CTeachlistDlg>();
    dlg->m_roboter = &R();
    dlg->m_station = 0;
    dlg->m_koordinatensystem = system;
    dlg->m_interpolation = interpolation;
    dlg->m_kinematik = &k;
    ASSERT_TRUE(dlg->Create());
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }
  std::vector<QString> Kopf() const {
    std::vector<QString> t;
    for (int c = 0; c < dlg->Liste()->columnCount(); ++c) t.push_back(dlg->Liste()->horizontalHeaderItem(c)->text());
    return t;
  }
  QString Zelle(int zeile, int spalte) const {
    const QTableWidgetItem* it = dlg->Liste()->item(zeile, spalte);
    // A cell without an item gives a null pointer, which is turned into an empty text.
    return it ? it->text() : QString();
  }

  // Declared before the dialog, which keeps its address, and therefore destroyed after it.
  Gleichkinematik k;
  std::unique_ptr<CTeachlistDlg> dlg;
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
};

// With six axes the columns are name, description, axes 1 to 6 in columns 2 to 7, two flags and
// the origin. Axis 2 is therefore found in column 3, with 20.00.
TEST_F(TeachlistDlg, OeffnenZeigtListeUndWahl) {
  NeuerPunkt(R(), "P1", {10, 20, 30, 0, 0, 0}, "Vor der Presse");
  R().Teachpunkte[0].FLG1 = 5;
  R().Teachpunkte[0].FLG2 = 0x1234;
  Oeffne();
  EXPECT_EQ(dlg->windowTitle(), "Teachlist RV-2AJ / S1: Halle");
  EXPECT_EQ(dlg->Koordinaten()->count(), 3);
  EXPECT_EQ(Kopf(), (std::vector<QString>{"Name", "Beschreibung", "Achse 1", "Achse 2", "Achse 3", "Achse 4", "Achse 5",
                                          "Achse 6", "Flag FL1", "Flag FL2", "Teached in"}));
  EXPECT_EQ(Zelle(0, 1), "Vor der Presse");
  EXPECT_EQ(Zelle(0, 3), "20.00");
  // The first flag is written with two hex digits and the second with eight, filled up with zeros.
  EXPECT_EQ(Zelle(0, 8), "0x05");
  EXPECT_EQ(Zelle(0, 9), "0x00001234");
  EXPECT_EQ(Zelle(0, 10), "Joint");
  // Ten of the eleven columns are printed; "Teached in" is left out, as the print test confirms.
  EXPECT_EQ(dlg->m_druckspalten, 10);
  EXPECT_EQ(dlg->Interpolationen()->currentText(), "PtP");
  // PtP needs no via point, and without a selected row there is nothing to approach, edit or
  // delete.
  EXPECT_FALSE(dlg->Stuetzpunkte()->isEnabled());
  EXPECT_FALSE(dlg->Anfahren()->isEnabled());
  EXPECT_FALSE(dlg->Editieren()->isEnabled());
  EXPECT_FALSE(dlg->Loeschen()->isEnabled());

  // XYZ: the forward kinematics of the point in the position columns.
  dlg->Koordinaten()->setCurrentIndex(1);
  dlg->OnKoordinatensystem();
  EXPECT_EQ(Kopf()[2], "X");
  // X comes from axis 1 by way of radians, so the expected value takes the same way there and back
  // and uses the same formatter. A rounding difference in the last digit cannot arise.
  EXPECT_EQ(Zelle(0, 2), QString::fromStdString(text::FormatFixed(10 * GradZuRad * RadZuGrad, 2)));
  Foto(*dlg, "teachliste");
}

TEST_F(TeachlistDlg, NichtErkannteKinematikNurJoint) {
  R().Koordinatenmaske = 1;
  Oeffne(7);
  ASSERT_EQ(dlg->Koordinaten()->count(), 1);
  EXPECT_EQ(dlg->Koordinaten()->itemText(0), "Joint");
  EXPECT_EQ(R().Koordinatensystem, 0) << "an unknown system falls back to the axes";
  EXPECT_EQ(dlg->Stuetzpunkte()->currentText(), "keine");
}

// With P1 and P3 present the new point becomes P4: the gap at P2 is not filled. The new row is
// selected at once, which enables editing.
TEST_F(TeachlistDlg, TeachenBenenntDenNaechstenFreienNamen) {
  NeuerPunkt(R(), "P1", {});
  NeuerPunkt(R(), "P3", {});
  Oeffne();
  dlg->Teachen()->click();
  ASSERT_EQ(dlg->Liste()->rowCount(), 3);
  EXPECT_EQ(Zelle(2, 0), "P4");
  EXPECT_EQ(Zelle(2, 1), "Neuer Teachpunkt");
  EXPECT_EQ(dlg->m_zeile, 2);
  EXPECT_TRUE(dlg->Editieren()->isEnabled());
  EXPECT_EQ(dlg->Stuetzpunkte()->count(), 3);
}

TEST_F(TeachlistDlg, AnfahrenNachInterpolation) {
  NeuerPunkt(R(), "P1", {10, 20, 30, 40, 50, 60});
  NeuerPunkt(R(), "P2", {0, 0, 90, 0, 0, 0});
  NeuerPunkt(R(), "P3", {30, 0, 10, 0, 0, 0});
  Oeffne(0, InterpolationZirkular);
  EXPECT_TRUE(dlg->Stuetzpunkte()->isEnabled());
  dlg->Liste()->selectRow(1);
  // No via point chosen, then the point itself as via point: nothing moves.
  dlg->Anfahren()->click();
  // -1 means that no move is pending.
  EXPECT_EQ(R().Fahrauftrag, -1);
  // Via point 1 is P2, the same point as the selected target row 1.
  dlg->Stuetzpunkte()->setCurrentIndex(1);
  dlg->OnStuetzpunkt();
  dlg->Anfahren()->click();
  EXPECT_EQ(R().Fahrauftrag, -1);

  dlg->Interpolationen()->setCurrentIndex(InterpolationPtp);
  dlg->OnInterpolation();
  EXPECT_FALSE(dlg->Stuetzpunkte()->isEnabled());
  dlg->Anfahren()->click();
  EXPECT_EQ(R().Fahrauftrag, 1);
  EXPECT_EQ(R().Bewegungsart, BewegungGelenk);
  // Index 2 is the third axis, which is 90 in P2.
  EXPECT_FLOAT_EQ(R().Zielwerte[2], 90.0f);
  EXPECT_FALSE(dlg->Anfahren()->isEnabled());
  // The scene step ends the move; the next tick offers "Anfahren" again.
  R().Fahrauftrag = -1;
  // The tick is called by hand, so the test need not wait for the timer.
  dlg->OnTimer(PumpTimer);
  EXPECT_TRUE(dlg->Anfahren()->isEnabled());

  dlg->Interpolationen()->setCurrentIndex(InterpolationLinear);
  dlg->OnInterpolation();
  dlg->Anfahren()->click();
  EXPECT_EQ(R().Bewegungsart, BewegungsartVon(InterpolationLinear));
  EXPECT_EQ(InterpolationVon(R().Bewegungsart), InterpolationLinear);
}

// "ohne" sets the axes of the list's own robot at once, also while the
// panel shows another robot of the station.
TEST_F(TeachlistDlg, OhneSetztDieAchsenDesEigenenRoboters) {
  // The scene fields must exist before the bodies of the station can be read or turned.
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  Stationstabelle[0].Koerperanzahl = 2;
  Robotertabelle[0].Roboteranzahl = 2;
  Roboterdaten& zweiter = Robotertabelle[0].Roboter[1];
  // Copied before the two robots are told apart, so they differ only in what is set afterwards.
  zweiter = R();
  // Both get a single axis with direction 2, whose value appears in Verdrehung[2]. Achselement
  // selects the body: 0 for the first robot, 1 for the second.
  for (Roboterdaten* r : {&R(), &zweiter}) {
    r->Achsanzahl = 1;
    r->Achskategorie[0] = 1;
    r->Achsrichtung[0] = 2;
  }
  R().Achselement[0] = 0;
  zweiter.Achselement[0] = 1;
  NeuerPunkt(zweiter, "P1", {33});
  // The panel is put on robot 0 while the list belongs to robot 1. If the list asked the panel for
  // its robot, body 0 would turn.
  theRobotDlg(0).SetzeAktuellenRoboter(0);
  // Built by hand, because Oeffne would bind the list to the first robot.
  dlg = std::make_unique<CTeachlistDlg>();
  dlg->m_roboter = &zweiter;
  dlg->m_roboterindex = 1;
  dlg->m_interpolation = InterpolationOhne;
  ASSERT_TRUE(dlg->Create());
  dlg->Liste()->selectRow(0);
  dlg->Anfahren()->click();
  EXPECT_FLOAT_EQ(Stationstabelle[0].Koerperliste[1].Verdrehung[2], 33.0f);
  EXPECT_FLOAT_EQ(Stationstabelle[0].Koerperliste[0].Verdrehung[2], 0.0f);
  // The axis is set directly, without a move order.
  EXPECT_EQ(zweiter.Fahrauftrag, -1);
  // Teaching reads the axes of the same robot.
  Stationstabelle[0].Koerperliste[1].Verdrehung[2] = 12.5f;
  // Row 0 is still selected, so the value goes into that point and replaces its 33; with no row
  // selected, teaching appends a point instead.
  dlg->Teachen()->click();
  EXPECT_FLOAT_EQ(zweiter.Teachpunkte[0].Werte[0], 12.5f);
}

TEST_F(TeachlistDlg, EditierenPrueftNameUndGrenzen) {
  NeuerPunkt(R(), "P1", {1, 2, 3, 4, 5, 6});
  NeuerPunkt(R(), "P2", {});
  Oeffne();
  dlg->Liste()->selectRow(0);
  // Each refused entry brings the dialog back with what was typed.
  std::vector<QString> vorbelegt;
  auto tippe = [&](const QString& name, const QString& achse1, bool ok, auto weiter) {
    // Name, value and follow-up are captured by copy because tippe has returned by the time the
    // dialog opens. The list of prefilled names is shared by reference, so it collects the visits
    // in order.
    ImDialog<CTeachlistEditDlg>([&, name, achse1, ok, weiter](CTeachlistEditDlg& e) {
      vorbelegt.push_back(e.Name()->text());
      // Only the first visit after the list was emptied checks the layout.
      if (vorbelegt.size() == 1) {
        EXPECT_EQ(e.windowTitle(), "Edit ...");
        EXPECT_EQ(e.Wertname(0)->text(), "Achse 1");
        EXPECT_EQ(e.Einheit(0)->text(), "°");
        EXPECT_EQ(e.Wert(1)->text(), "2.00");
        EXPECT_TRUE(e.Wert(5)->isEnabled());
        EXPECT_FALSE(e.Wert(6)->isEnabled());
        Foto(e, "teachpunkt-edit");
      }
      e.Name()->setText(name);
      e.Wert(0)->setText(achse1);
      // The next visit is registered before the click, because a refused entry reopens the dialog
      // within the same Editieren call.
      weiter();
      (ok ? e.OK() : e.Abbrechen())->click();
    });
  };
  auto ende = [] {};
  // The steps are written from last to first, as each one names its successor. They run as
  // follows: 16 characters too long, P2 already taken, 170.002 beyond the limit of 170, and
  // 170.0005 accepted, so the tolerance lies between 0.0005 and 0.002.
  auto vierter = [&] { tippe("Ablage", "170.0005", true, ende); };
  auto dritter = [&] { tippe("Ablage", "170.002", true, vierter); };
  auto zweiter = [&] { tippe("P2", "1", true, dritter); };
  tippe("Sechzehn_Zeiche", "1", true, [] {});  // 15 characters pass the length check
  dlg->Editieren()->click();
  EXPECT_EQ(Zelle(0, 0), "Sechzehn_Zeiche");

  vorbelegt.clear();
  tippe("Sechzehn_Zeichen", "1", true, zweiter);
  dlg->Editieren()->click();
  // One Editieren call led to four visits: three refusals and the accepted entry.
  ASSERT_EQ(vorbelegt.size(), 4u);
  EXPECT_EQ(vorbelegt[1], "Sechzehn_Zeichen") << "shown again as typed";
  EXPECT_EQ(vorbelegt[3], "Ablage");
  EXPECT_STREQ(R().Teachpunkte[0].Name, "Ablage");
  EXPECT_FLOAT_EQ(R().Teachpunkte[0].Werte[0], 170.0005f);
  // The point keeps 170.0005, while the table shows two decimals.
  EXPECT_EQ(Zelle(0, 2), "170.00");

  // Cancel keeps the point.
  tippe("Neu", "3", false, ende);
  dlg->Editieren()->click();
  EXPECT_STREQ(R().Teachpunkte[0].Name, "Ablage");
}

// After row 1 of two is deleted no row follows, so the selection moves up to row 0. When the last
// point goes, the selection is -1 and the buttons that need a point are locked.
TEST_F(TeachlistDlg, LoeschenWaehltDieNaechsteZeile) {
  NeuerPunkt(R(), "P1", {});
  NeuerPunkt(R(), "P2", {});
  Oeffne();
  dlg->Liste()->selectRow(1);
  dlg->Loeschen()->click();
  EXPECT_EQ(dlg->Liste()->rowCount(), 1);
  EXPECT_EQ(dlg->m_zeile, 0);
  EXPECT_TRUE(dlg->Loeschen()->isEnabled());
  dlg->Loeschen()->click();
  EXPECT_EQ(R().AnzahlTeachpunkte, 0);
  EXPECT_EQ(dlg->m_zeile, -1);
  EXPECT_FALSE(dlg->Anfahren()->isEnabled());
  EXPECT_FALSE(dlg->Loeschen()->isEnabled());
  EXPECT_FALSE(dlg->Editieren()->isEnabled());
  EXPECT_EQ(dlg->Stuetzpunkte()->currentText(), "keine");
}

TEST_F(TeachlistDlg, DruckSechzigPunkteAufSeiten) {
  // The value of axis 1 equals the number in the name, and the description does not contain a
  // column title, which the count of titles below relies on.
  for (int i = 1; i <= 60; ++i) NeuerPunkt(R(), ("P" + std::to_string(i)).c_str(), {float(i)}, "Punkt");
  Oeffne();
  const std::string pdf = (Bildordner() / "teachliste.pdf").string();
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(QString::fromStdString(pdf));
  drucker.setPageOrientation(QPageLayout::Landscape);
  // Asked only after format and orientation are set, since the rows that fit depend on the page.
  const int proSeite = TeachlistZeilenProSeite(drucker);
  const int seiten = Teachlistseiten(60, proSeite);
  // With a single page there would be no cut between pages to check.
  ASSERT_GE(seiten, 2) << proSeite;
  EXPECT_EQ(dlg->Drucke(drucker), seiten);
  EXPECT_THAT(CommandOutput("pdfinfo '" + pdf + "'"), ::testing::ContainsRegex("Pages: +" + std::to_string(seiten)));
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  EXPECT_THAT(text, ::testing::HasSubstr("Seite 1 von " + std::to_string(seiten)));
  EXPECT_THAT(text, ::testing::HasSubstr("Seite " + std::to_string(seiten) + " von " + std::to_string(seiten)));
  EXPECT_THAT(text, ::testing::HasSubstr("P60"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("Teached in")));
  // Every page starts with the column titles.
  std::size_t kopf = 0;
  // Each search starts one character after the last hit, so every title is counted once; one per
  // page is expected.
  for (std::size_t p = text.find("Beschreibung"); p != std::string::npos; p = text.find("Beschreibung", p + 1)) ++kopf;
  EXPECT_EQ(kopf, static_cast<std::size_t>(seiten));
  // The last point of page 1 and the first of page 2 lie on either side of the cut.
  const std::size_t schnitt = text.find("Seite 1 von");
  // The trailing space keeps a short number from matching a longer one, such as P3 inside P30.
  EXPECT_LT(text.find("P" + std::to_string(proSeite) + " "), schnitt);
  EXPECT_GT(text.find("P" + std::to_string(proSeite + 1) + " "), schnitt);
  // An empty list still counts as one page.
  EXPECT_EQ(Teachlistseiten(0, proSeite), 1);
}

// A scene view of the station with its eight slots, as the program makes them.
class Ansicht final : public TestAnsicht {
 public:
  // Each slot is bound to this view and to one robot index, so the slots are made here and live as
  // long as the view.
  Ansicht() : TestAnsicht(0) {
    for (int r = 0; r < MaxRoboter; ++r) platz[r] = std::make_unique<Teachlistplatz>(*this, r);
  }
  Elementbeziehungen* Szenenbeziehungen() override { return &beziehungen; }
  // An index outside the robot range gives null instead of reading past the array.
  Szenendialog* Teachliste(int r) override { return r >= 0 && r < MaxRoboter ? platz[r].get() : nullptr; }
  Elementbeziehungen beziehungen;
  std::unique_ptr<Teachlistplatz> platz[MaxRoboter];
};

// Follows one list through both ways of closing, from its own window and from the panel. The
// second robot is used so that a mix-up with robot 0 would show.
TEST_F(TeachlistDlg, PanelOeffnetUndSchliesstDieListeSeinesRoboters) {
  InstalliereSubsysteme();
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen] = 1;
  Robotertabelle[0].Roboteranzahl = 2;
  Roboterdaten& zweiter = Robotertabelle[0].Roboter[1];
  zweiter = R();
  std::snprintf(zweiter.Name, sizeof zweiter.Name, "Zweiter");
  // The circular move kind of the robot is what the opened list must show as "Zirkular".
  zweiter.Bewegungsart = BewegungKreis;
  // The view has to exist before the panel opens a list, because the window is created in one of
  // its slots.
  auto ansicht = std::make_unique<Ansicht>();
  CRobotDlg& panel = theRobotDlg(0);
  panel.SetzeAktuellenRoboter(1);
  panel.OnTeachliste(true);
  Teachlistplatz& platz = *ansicht->platz[1];
  ASSERT_TRUE(platz.HatFenster());
  EXPECT_FALSE(ansicht->platz[0]->HatFenster());
  EXPECT_EQ(panel.TeachlisteOffen[1], 1);
  EXPECT_EQ(platz.Dialog()->windowTitle(), "Teachlist Zweiter / S1: Halle");
  EXPECT_EQ(platz.Dialog()->Interpolationen()->currentText(), "Zirkular");

  // The panel shows another robot meanwhile; the close box still closes the
  // list of its own robot and hands its move kind back.
  panel.SetzeAktuellenRoboter(0);
  platz.Dialog()->Interpolationen()->setCurrentIndex(InterpolationPtp);
  platz.Dialog()->OnInterpolation();
  platz.Dialog()->close();
  // Lets pending events run before the slot and the panel's flag are checked.
  QApplication::processEvents();
  EXPECT_FALSE(platz.HatFenster());
  EXPECT_EQ(panel.TeachlisteOffen[1], 0);
  // The list was switched to PtP before closing, so the robot ends with the joint move instead of
  // the circular one.
  EXPECT_EQ(zweiter.Bewegungsart, BewegungGelenk);

  // Opened again and closed from the panel's box.
  panel.SetzeAktuellenRoboter(1);
  panel.OnTeachliste(true);
  ASSERT_TRUE(platz.HatFenster());
  panel.OnTeachliste(false);
  QApplication::processEvents();
  EXPECT_FALSE(platz.HatFenster());
  // The view and its slots are removed while the global tables are still filled; TearDown resets
  // them afterwards.
  ansicht.reset();
  QApplication::processEvents();
}

}  // namespace
