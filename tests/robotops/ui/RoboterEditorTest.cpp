// The robot program editor in the running program: opened from the robot
// panel on a project of its own, typed into, checked, run, searched,
// renumbered, printed, closed and opened again.
#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Programmaufbau.h"
#include "app/FramePump.h"
#include "app/Subsysteme.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/text/CNumbers.h"
#include "plclinks/Linksteuerung.h"
#include "robotops/RobotDlg.h"
#include "robotops/Roboterprogrammdatei.h"
#include "robotops/Steuerungsemulation.h"
#include "robotops/ui/RoboterDoc.h"
#include "robotops/ui/RoboterEditor.h"
#include "robotops/ui/RoboterFrm.h"
#include "robotops/ui/RoboterRenumberDlg.h"
#include "robotops/ui/RoboterReplaceDlg.h"
#include "robotops/ui/RoboterSuchen.h"
#include "robotops/ui/RoboterView.h"

namespace fs = std::filesystem;

namespace {

// Saves a picture of the widget only when KORVANTA_SHOT_DIR names a folder. Without it, or with a
// null widget, it returns before any events are processed, so an ordinary test run is not
// disturbed by the screenshots.
void Bild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  if (ordner == nullptr || w == nullptr) return;
  // Outstanding layout and paint events are worked off first, otherwise the picture could show the
  // window as it was before the last change.
  QApplication::processEvents();
  w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

// Binary mode keeps CR LF as it stands in the file, which the byte comparisons rely on. A file
// that cannot be opened gives an empty string.
std::string LiesDatei(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Programs are numbered from 1 but stored from 0: Programmname(1) goes into element 0.
Programmtexte Namen() {
  Programmtexte n;
  for (int p = 1; p <= RoboterProgramme; ++p) n[static_cast<std::size_t>(p - 1)] = Programmname(p);
  return n;
}

// Runs the next modal dialog: the action fills it, then it is ended with OK
// (or cancelled); the dialog's own window is handed to the action.
void BeimNaechstenDialog(std::function<void(QDialog&)> aktion, bool ok = true) {
  // The timer is only set here and fires in the event loop of the dialog opened afterwards, so
  // this helper must be called before the command that opens the dialog. The action is copied into
  // the timer's lambda; what the action itself holds by reference must live until the dialog has
  // closed.
  QTimer::singleShot(0, [aktion, ok] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    aktion(*dlg);
    // OnOK and OnCancel are called directly instead of clicking buttons. They belong to CDialog,
    // so any other kind of dialog has to be closed by the action.
    if (auto* c = dynamic_cast<CDialog*>(dlg)) {
      if (ok)
        c->OnOK();
      else
        c->OnCancel();
    }
  });
}

// Runs the real application for each test, with separate temporary folders for user profile,
// working directory and project, and with one station holding one six-axis robot. Tests usually
// write the program file, open the editor through the panel, and then step its timers by hand,
// reading results from the view, the panel and the recorded message boxes.
struct Robotereditor : testing::Test {
  void SetUp() override {
    ResetGlobals();
    RegistriereFenster();
    ASSERT_TRUE(profil.isValid());
    ASSERT_TRUE(programm.isValid());
    ASSERT_TRUE(projekt.isValid());
    // The profile folder and the working directory are redirected before the application is
    // created, so that its start already meets the temporary folders.
    UserProfile::SetFolderOverride(profil.path().toStdString());
    vorherOrdner = fs::current_path();
    fs::current_path(programm.path().toStdString());
    // The recorder takes the place of real message boxes, which would stop the test until somebody
    // answered. The service returned here is the former one, which TearDown puts back.
    vorher = services::SetMessageBoxes(&boxen);
    app = std::make_unique<CTessarundApp>();
    app->infoZeigen = false;
    app->meldungenAufBildschirm = false;
    // A splash screen would take the first key press.
    app->argumente.push_back("/nosplash");
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(app->MainFrame(), nullptr);
    // Boxes from the start of the application do not count: the tests expect the record to be
    // empty when they begin.
    boxen.ForgetCalls();
    Anwendungsdaten.Projektordner = projekt.path().toStdString() + "/";
    Anwendungsdaten.Projektname = "Zelle";
    Anwendungsdaten.Stationsanzahl = 1;
    Stationstabelle[0].Stationname = "S1: Zelle";
    Robotertabelle[0].Roboteranzahl = 1;
    Robotertabelle[0].AusgewaehlterRoboter = 0;
    Roboterdaten& r = Robotertabelle[0].Roboter[0];
    // This name comes back in the window title, the message captions, the default program line and
    // the print header, all of which the tests compare word for word.
    std::snprintf(r.Name, sizeof r.Name, "RV-2A");
    r.Achsanzahl = 6;
    r.Station = 0;
    r.Roboterindex = 0;
    // Built after the project folder is set. Tests write this file before opening the editor and
    // read it again after closing.
    datei = StationWindows::Projektdatei("Roboter1_0.sdf");
  }
  // The order matters: the editor closes while the application and the recorder still exist, the
  // application goes before the message service is switched back, and the old working directory
  // returns before the temporary folders are deleted along with the fixture.
  void TearDown() override {
    Schliesse();
    app.reset();
    services::SetMessageBoxes(vorher);
    fs::current_path(vorherOrdner);
    // FilePath is asked for while the folder override still holds, so that the profile forgotten
    // is the temporary one.
    ForgetProfile(UserProfile::FilePath());
    UserProfile::SetFolderOverride({});
  }

  // Programs missing from the list are empty. The editor shows a default line for them, for
  // example "100 'P2: RV-2A" for the second.
  void SchreibeProgramme(const Programmtexte& texte) {
    ASSERT_TRUE(SchreibeRoboterprogrammdatei(datei, FuegeProgrammtextZusammen(texte, Namen(), "RV-2A")));
  }
  // Opens as the panel's "Editor" box does.
  RoboterView* Oeffne() {
    // The view is looked up afterwards instead of being returned by the panel, so a failed opening
    // shows as null; callers must check it.
    theRobotDlg(0).OnEditor(true);
    return FindeRoboterView(0, 0);
  }
  // Does nothing when no editor is open, so TearDown may call it after a test that has already
  // closed the editor.
  void Schliesse() {
    if (FindeRoboterView(0, 0) != nullptr) theRobotDlg(0).OnEditor(false);
  }
  CRoboterFrm* Rahmen() { return FindeRoboterRahmen(0, 0); }
  // Fires the run timer by hand, so a test decides exactly how far a program gets without waiting.
  // After a start the first tick translates, and the following ones run one line each.
  void Takte(RoboterView* v, int n) {
    for (int i = 0; i < n; ++i) v->FireTimer(RoboterView::Lauftimer);
  }
  // The editor hands out line ends as a plain LF even where the file has CR LF, so expected texts
  // from here contain no CR.
  std::string Programmtext(RoboterView* v, int p) { return v->Editor(p)->toPlainText().toStdString(); }

  QTemporaryDir profil, programm, projekt;
  fs::path vorherOrdner;
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorher = nullptr;
  std::unique_ptr<CTessarundApp> app;
  std::string datei;
};

TEST_F(Robotereditor, OpensFromThePanelTypesParsesAndKeepsTheTextOverACloseAndReopen) {
  SchreibeProgramme({"10 M1 = 1\r\n20 M2 = M1 + 1\r\n"});
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(theRobotDlg(0).EditorOffen[0], 1);
  EXPECT_EQ(v->Roboter(), &Robotertabelle[0].Roboter[0]);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Zelle - Roboter-Editor von RV-2A");
  EXPECT_EQ(Programmtext(v, 0), "10 M1 = 1\n20 M2 = M1 + 1\n");
  EXPECT_EQ(Programmtext(v, 1), "100 'P2: RV-2A\n");
  EXPECT_EQ(v->Editor(0)->font().family().toStdString(), "Liberation Mono");
  EXPECT_EQ(v->Editor(0)->font().pointSize(), 10);
  // A tab is a quarter of an inch wide: 24 pixels on a screen with 96 dots per inch.
  EXPECT_NEAR(v->Editor(0)->tabStopDistance(), v->Editor(0)->logicalDpiX() / 4.0, 0.01);
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Last().text;  // the programs were tried once, cleanly

  QPlainTextEdit* e = v->Editor(0);
  // Qt gives a widget the keyboard focus only in the active window, so the window is activated
  // before setFocus.
  QApplication::setActiveWindow(e->window());
  e->setFocus();
  e->moveCursor(QTextCursor::End);
  QTest::keyClicks(e, "30 M3 = M2 * 2");
  EXPECT_EQ(Rahmen()->Statusleiste().GetPaneText(0), "Zeile 3 von 3");
  v->ExecuteCommand(Roboterbefehl::Parse);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Keine Fehler vorhanden !");
  EXPECT_EQ(boxen.Last().caption, "RV-2A");
  EXPECT_EQ(boxen.Last().Icon(), 0);
  Bild(Rahmen()->Fenster(), "robotereditor.png");
  Bild(app->MainFrame()->Fenster(), "robotereditor_hauptfenster.png");

  Schliesse();
  EXPECT_EQ(FindeRoboterView(0, 0), nullptr);
  EXPECT_EQ(theRobotDlg(0).EditorOffen[0], 0);
  std::string text;
  ASSERT_TRUE(LeseRoboterprogrammdatei(datei, text));
  // The edited program is saved with CR LF between its lines. No Enter was typed after the third
  // one, so nothing follows it in the file either.
  EXPECT_EQ(TeileProgrammtext(text)[0], "10 M1 = 1\r\n20 M2 = M1 + 1\r\n30 M3 = M2 * 2");
  v = Oeffne();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Programmtext(v, 0), "10 M1 = 1\n20 M2 = M1 + 1\n30 M3 = M2 * 2");
}

TEST_F(Robotereditor, AnUnchangedCloseWritesNothingAndOneCharacterRewritesTheFile) {
  // The first program ends in a bare LF and the third in CR LF. This lets the last checks tell
  // whether saving one program also converted the line ends of another.
  SchreibeProgramme({"10 M1 = 1\n", "", "10 M3 = 3\r\n"});
  // The file is dated back a whole day, so that a rewrite is visible even where the file system
  // stores times coarsely.
  const auto alt = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(datei, alt);
  // Holds the file's bytes here and hides the fixture's member of the same name.
  const std::string vorher = LiesDatei(datei);
  ASSERT_NE(Oeffne(), nullptr);
  Schliesse();
  EXPECT_EQ(fs::last_write_time(datei), alt);
  EXPECT_EQ(LiesDatei(datei), vorher);

  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  v->Editor(2)->moveCursor(QTextCursor::End);
  // A single character without a line end is the smallest change that must cause a save.
  v->Editor(2)->insertPlainText("x");
  Schliesse();
  EXPECT_NE(fs::last_write_time(datei), alt);
  std::string text;
  ASSERT_TRUE(LeseRoboterprogrammdatei(datei, text));
  const Programmtexte t = TeileProgrammtext(text);
  EXPECT_EQ(t[0], "10 M1 = 1\n");  // the untouched program as it was
  EXPECT_EQ(t[2], "10 M3 = 3\r\nx");
}

TEST_F(Robotereditor, ANewProgramFileGetsTheDefaultLinesAndAnUnchangedCloseLeavesIt) {
  // Makes sure that the file checked below comes from opening the editor and was not there before.
  ASSERT_FALSE(fs::exists(datei));
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(fs::exists(datei));
  for (int p = 0; p < RoboterProgramme; ++p)
    EXPECT_EQ(Programmtext(v, p), "100 'P" + std::to_string(p + 1) + ": RV-2A\n");
  const std::string neu = LiesDatei(datei);
  Schliesse();
  EXPECT_EQ(LiesDatei(datei), neu);
  std::string text;
  ASSERT_TRUE(LeseRoboterprogrammdatei(datei, text));
  // The new file has to match, byte for byte, what joining a set of empty programs yields, so both
  // ways agree on the default lines.
  EXPECT_EQ(text, FuegeProgrammtextZusammen({}, Namen(), "RV-2A"));
}

TEST_F(Robotereditor, AnErrorInProgramThreeIsReportedWithItsLine) {
  SchreibeProgramme({"10 M1 = 1\r\n", "10 M2 = 2\r\n", "10 M3 = 3\r\n20 GOTO 99\r\n", "10 FALSCH FALSCH\r\n"});
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(boxen.Count(), 1u);  // tried when it opened
  boxen.ForgetCalls();
  v->PruefeProgramme();
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_THAT(boxen.Last().text, testing::StartsWith("P3, Zeile 2:\n\n"));
  EXPECT_EQ(boxen.Last().Icon(), MB::IconError);
  EXPECT_EQ(boxen.Last().caption, "RV-2A");
  // Counted from 0, so 2 here is the P3 of the message.
  EXPECT_EQ(v->Lauf().Fehlerprogramm(), 2);

  // At a run start the run goes off again at once.
  theRobotDlg(0).OnAusfuehren(true);
  // Two ticks are enough for the translation to fail and for the run flag, the panel's check box
  // and the status line to fall back.
  Takte(v, 2);
  EXPECT_EQ(Robotertabelle[0].Roboter[0].Programmlauf, 0);
  EXPECT_FALSE(theRobotDlg(0).Bild.ausfuehren.gesetzt);
  EXPECT_EQ(theRobotDlg(0).Bild.zeilenstatus, "Programm angehalten");
}

TEST_F(Robotereditor, ARunShowsItsLinesEndsAndDisablesTheProgramButtonsMeanwhile) {
  SchreibeProgramme({"10 M1 = 5\r\n20 M2 = M1 + 1\r\n", "10 M9 = 9\r\n"});
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  CRoboterFrm* f = Rahmen();
  CRobotDlg& panel = theRobotDlg(0);
  panel.OnAusfuehren(true);
  EXPECT_EQ(f->Programmlaufmarke, 1);
  Takte(v, 1);
  EXPECT_EQ(panel.Bild.zeilenstatus, "Erstelle Metacode ...");
  // The button states follow from the idle update, which is called by hand so that the test need
  // not wait for the application to become idle.
  f->OnIdleUpdateCmdUI();
  for (int p = 0; p < RoboterProgramme; ++p) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(f->Leiste()->IsButtonEnabled(Roboterbefehl::ErstesProgramm + p));
  }
  // A disabled button still shows as pressed, so the user can see during the run which program is
  // displayed.
  EXPECT_TRUE(f->Leiste()->IsButtonPressed(Roboterbefehl::ErstesProgramm));
  // A program button does nothing while the run is on: it is disabled.
  Takte(v, 1);
  EXPECT_THAT(panel.Bild.zeilenstatus, testing::StartsWith("P1: 10 M1 = 5"));
  Takte(v, 1);
  EXPECT_THAT(panel.Bild.zeilenstatus, testing::StartsWith("P1: 20 M2 = M1 + 1"));
  // At most five more ticks: a run that never ends then fails at the next comparison instead of
  // hanging the test.
  for (int i = 0; i < 5 && panel.Bild.zeilenstatus != "P1: Programm beendet"; ++i) Takte(v, 1);
  EXPECT_EQ(panel.Bild.zeilenstatus, "P1: Programm beendet");
  EXPECT_EQ(Robotertabelle[0].Roboter[0].Programmlauf, 0);
  EXPECT_EQ(f->Programmlaufmarke, 0);
  EXPECT_FALSE(panel.Bild.ausfuehren.gesetzt);
  f->OnIdleUpdateCmdUI();
  // Program 4 stands for the others: after the run and another idle update its button can be used
  // again.
  EXPECT_TRUE(f->Leiste()->IsButtonEnabled(Roboterbefehl::ErstesProgramm + 3));
  EXPECT_TRUE(boxen.Calls().empty());

  // Status pane 1: the values the run left.
  struct Fall {
    const char* auswahl;
    const char* erwartet;  // null: the pane keeps its text
  };
  // M1 and M2 hold what the two lines computed, 5 and 5 + 1 = 6. An empty selection gives the
  // neutral text, whereas an unknown name gives no text at all.
  const Fall faelle[] = {
      {"M1", "M1 = 5.000000"},
      {"M2", "M2 = 6.000000"},
      {"", "Keine Meldungen"},
      {"NIEMAND", nullptr},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.auswahl);
    // No value means that the pane is to stay as it is, which differs from an empty text. Where a
    // text is expected, value_or turns a missing one into a dash, so the failure is reported
    // instead of an empty optional being read.
    const std::optional<std::string> t = v->Werttext(fall.auswahl, 0);
    if (fall.erwartet == nullptr)
      EXPECT_FALSE(t.has_value());
    else
      EXPECT_EQ(t.value_or("-"), fall.erwartet);
  }
  // A selection made with the mouse.
  QTextCursor c = v->Editor(0)->textCursor();
  // In "10 M1 = 5" the characters from position 3 up to but not including 5 are "M1".
  c.setPosition(3);
  c.setPosition(5, QTextCursor::KeepAnchor);
  v->Editor(0)->setTextCursor(c);
  // Setting the cursor in code is not enough: the value is shown on the release of the mouse
  // button. The event goes to the viewport because that is where a text edit receives its mouse
  // events.
  QTest::mouseRelease(v->Editor(0)->viewport(), Qt::LeftButton);
  EXPECT_EQ(f->Statusleiste().GetPaneText(1), "M1 = 5.000000");
}

TEST_F(Robotereditor, ArrayElementsShowOnlyWithTheirIndex) {
  // Nothing is run here. Opening the editor has already translated the program, which is enough
  // for the variables to exist, and so all values are still zero.
  SchreibeProgramme({"10 DIM P7(5)\r\n20 DIM M9(2,3)\r\n30 M1 = 1\r\n"});
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(boxen.Calls().empty()) << boxen.Last().text;
  struct Fall {
    const char* auswahl;
    const char* erwartet;
  };
  // M9 has two dimensions and therefore needs two indexes. With one, or with none for P7, no
  // single element is meant and no text comes back.
  const Fall faelle[] = {
      {"P7(2)", "P7(2) = (0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00) (0x00,0x00000000)"},
      {"M9(1,2)", "M9(1,2) = 0.000000"},
      {"P7", nullptr},                // an array without its index
      {"M9(1)", nullptr},             // too few indexes
      {"M1(1)", "M1(1) = 0.000000"},  // a scalar shows whatever follows it
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.auswahl);
    const std::optional<std::string> t = v->Werttext(fall.auswahl, 0);
    if (fall.erwartet == nullptr)
      EXPECT_FALSE(t.has_value()) << *t;
    else
      EXPECT_EQ(t.value_or("-"), fall.erwartet);
  }
}

TEST_F(Robotereditor, ProgramButtonsSwitchTheShownProgramAndActivationResetsTheSize) {
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  CRoboterFrm* f = Rahmen();
  // A known text is put into the pane, so that the two clicks can be told apart: a click on the
  // program already shown leaves it, a real switch replaces it with ZeileLeer.
  f->SetzeStatustext(0, "Zeile 1 von 1");
  f->Leiste()->Action(Roboterbefehl::ErstesProgramm)->trigger();  // the shown one: nothing changes
  EXPECT_EQ(v->AktuellesProgramm(), 0);
  EXPECT_TRUE(f->Leiste()->IsButtonPressed(Roboterbefehl::ErstesProgramm));
  EXPECT_EQ(f->Statusleiste().GetPaneText(0), "Zeile 1 von 1");
  f->Leiste()->Action(Roboterbefehl::ErstesProgramm + 2)->trigger();
  EXPECT_EQ(v->AktuellesProgramm(), 2);
  EXPECT_TRUE(f->Leiste()->IsButtonPressed(Roboterbefehl::ErstesProgramm + 2));
  EXPECT_FALSE(f->Leiste()->IsButtonPressed(Roboterbefehl::ErstesProgramm));
  EXPECT_EQ(f->Statusleiste().GetPaneText(0), CRoboterFrm::ZeileLeer);
  // A widget in a hidden window never counts as visible, so visibility of the third editor is
  // demanded only if its window is shown.
  EXPECT_TRUE(v->Editor(2)->isVisible() || !v->Editor(2)->window()->isVisible());
  f->OnIdleUpdateCmdUI();
  EXPECT_EQ(f->Leiste()->Action(Roboterbefehl::ErstesProgramm + 4)->toolTip().toStdString(), "PRG5 bearbeiten");

  // One tool tip per button, shown at once and for ten seconds.
  QApplication::processEvents();
  f->OnIdleUpdateCmdUI();
  // The events processed just before may already have built the tooltips. They are built here only
  // if there are none, so the count below does not depend on timing.
  if (f->Tipps().ToolCount() == 0) f->ErstelleTooltips();
  EXPECT_EQ(f->Tipps().ToolCount(), 11);
  EXPECT_EQ(f->Tipps().GetDelayTime(TTDT_INITIAL), 1);
  EXPECT_EQ(f->Tipps().GetDelayTime(TTDT_AUTOPOP), 10000);

  // A size different from the expected one is set first; otherwise the 700 by 600 after activation
  // would prove nothing.
  f->SetNormalRect(10, 10, 300, 200);
  f->OnActivate();
  EXPECT_EQ(f->NormalRect().rechts - f->NormalRect().links, 700);
  EXPECT_EQ(f->NormalRect().unten - f->NormalRect().oben, 600);
  EXPECT_EQ(v->Dokument()->Rahmen, f);
}

TEST_F(Robotereditor, TheLinkBoxesOfARobotWithOutsideFiles) {
  Roboterdaten& r = Robotertabelle[0].Roboter[0];
  r.ExternerEditorAktiv = 1;
  r.ExternerEditorNr = 1;
  std::snprintf(r.COM, sizeof r.COM, "/dev/ttyS1");
  std::snprintf(r.NetServerPort, sizeof r.NetServerPort, "10001");
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  // The port and computer lists are filled after the opening, and the connection box is set by
  // hand, so the choices below do not depend on the machine running the test.
  Anwendungsdaten.ComPortanzahl = 2;
  Anwendungsdaten.ComPorts[0] = "/dev/ttyS0";
  Anwendungsdaten.ComPorts[1] = "/dev/ttyS1";
  Anwendungsdaten.Netzwerkrechneranzahl = 0;
  QComboBox* verbindung = v->Verbindungsauswahl();
  QComboBox* port = v->Portauswahl();
  verbindung->clear();
  verbindung->addItems({QStringLiteral("Seriell (RS232)"), QStringLiteral("pc7")});
  boxen.ForgetCalls();

  verbindung->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user. The
  // signal is therefore sent by hand to reach the handler.
  emit verbindung->activated(0);
  ASSERT_EQ(port->count(), 2);
  // The second port is selected and not the first in the list, because the robot's COM field
  // already names it.
  EXPECT_EQ(port->currentText().toStdString(), "/dev/ttyS1");
  EXPECT_EQ(r.NetServerSelected, 0);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Änderungen werden erst nach\nNeustart des Robotereditors wirksam !");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);

  // A network computer while the computer list is empty: no port, but the network counts.
  verbindung->setCurrentIndex(1);
  emit verbindung->activated(1);
  EXPECT_EQ(port->count(), 0);
  EXPECT_EQ(r.NetServerSelected, 1);
  // Typing a port: bounded to the field.
  port->lineEdit()->setFocus();
  QTest::keyClicks(port->lineEdit(), QString(40, QLatin1Char('9')));
  // Of the forty digits typed, the field takes one fewer than its length, leaving room for the
  // terminating zero.
  EXPECT_EQ(std::string(r.NetServerPort), std::string(NetServerPortLaenge - 1, '9'));
  Bild(Rahmen()->Fenster(), "robotereditor_verbindung.png");
}

TEST_F(Robotereditor, FindFindNextAndReplaceThroughTheirDialogs) {
  SchreibeProgramme({"10 M1 = 1\r\n20 m1 = M1 + 1\r\n30 END\r\n"});
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  QPlainTextEdit* e = v->Editor(0);
  BeimNaechstenDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<CRoboterSuchen&>(d);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Suchen");
    EXPECT_EQ(dlg.Feld()->text().toStdString(), "");
    dlg.Feld()->setText(QStringLiteral("M1"));
    Bild(&dlg, "suchen.png");
  });
  v->ExecuteCommand(Cmd::Suchen);
  // Positions count a line end as one character: the first line fills 0 to 9, so "M1" is at 3,
  // "m1" at 13 and the last "M1" at 18.
  EXPECT_EQ(e->textCursor().selectionStart(), 3);
  EXPECT_EQ(e->textCursor().selectedText().toStdString(), "M1");
  v->ExecuteCommand(Cmd::Weitersuchen);
  EXPECT_EQ(e->textCursor().selectionStart(), 13);  // not case-sensitive: "m1"
  v->ExecuteCommand(Cmd::Weitersuchen);
  EXPECT_EQ(e->textCursor().selectionStart(), 18);
  EXPECT_TRUE(boxen.Calls().empty());
  // The search does not start over at the top. With no match left it reports so, and the cursor
  // stays at 20, just behind the last hit.
  v->ExecuteCommand(Cmd::Weitersuchen);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Suchbegriff nicht gefunden !");
  EXPECT_EQ(boxen.Last().caption, "RV-2A");
  EXPECT_EQ(e->textCursor().position(), 20);
  // The dialog opens with the last search text; Cancel changes nothing.
  BeimNaechstenDialog(
      [](QDialog& d) { EXPECT_EQ(dynamic_cast<CRoboterSuchen&>(d).Feld()->text().toStdString(), "M1"); }, false);
  v->ExecuteCommand(Cmd::Suchen);
  EXPECT_EQ(boxen.Count(), 1u);

  // Replace acts on the selection only; a replacement holding the search text ends.
  QTextCursor c = e->textCursor();
  // The selection runs from inside the second line to the start of the third, so the "M1" of the
  // first line lies outside it and must survive.
  c.setPosition(11);
  c.setPosition(e->toPlainText().indexOf(QStringLiteral("30")), QTextCursor::KeepAnchor);
  e->setTextCursor(c);
  BeimNaechstenDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<CRoboterReplaceDlg&>(d);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Ersetzen");
    // The field is empty although "M1" was searched for before: the replace dialog does not take
    // over the last search text. In the other direction it does pass its own on, as the check of
    // Suchtext below shows.
    EXPECT_EQ(dlg.Such()->text().toStdString(), "");
    dlg.Such()->setText(QStringLiteral("m1"));
    dlg.Ersatz()->setText(QStringLiteral("M10"));
    Bild(&dlg, "ersetzen.png");
  });
  v->ExecuteCommand(Cmd::Ersetzen);
  // Both spellings are replaced, as case does not count. The replacement "M10" itself contains the
  // search text, so the search has to continue behind the inserted text; starting again inside it
  // would never end.
  EXPECT_EQ(e->toPlainText().toStdString(), "10 M1 = 1\n20 M10 = M10 + 1\n30 END\n");
  EXPECT_EQ(v->Suchtext, "m1");
  // One undo step takes the replacement back.
  v->ExecuteCommand(Cmd::Rueckgaengig);
  // Two places were replaced, yet a single undo restores both.
  EXPECT_EQ(e->toPlainText().toStdString(), "10 M1 = 1\n20 m1 = M1 + 1\n30 END\n");
  // Without a selection nothing is replaced.
  e->moveCursor(QTextCursor::Start);
  BeimNaechstenDialog([](QDialog& d) {
    auto& dlg = dynamic_cast<CRoboterReplaceDlg&>(d);
    dlg.Such()->setText(QStringLiteral("M1"));
    dlg.Ersatz()->setText(QStringLiteral("X"));
  });
  v->ExecuteCommand(Cmd::Ersetzen);
  EXPECT_EQ(e->toPlainText().toStdString(), "10 M1 = 1\n20 m1 = M1 + 1\n30 END\n");
}

TEST_F(Robotereditor, RenumberingThroughItsDialog) {
  struct Fall {
    const char* name;
    const char* programm;
    const char* start;
    const char* schritt;
    const char* erwartet;
  };
  const Fall faelle[] = {
      {"targets follow", "10 GOTO 30\n20 END\n30 GOTO 10\n", "100", "10", "100 GOTO 120\n110 END\n120 GOTO 100\n"},
      {"a line without number", "10 M1 = 1\nM2 = 2\n30 END", "100", "10", "100 M1 = 1\n110M2 = 2\n120 END"},
      {"a label stays", "10 GOTO *MARKE\n20 *MARKE\n", "5", "-5", "5 GOTO *MARKE\n10 *MARKE\n"},
      {"an empty field ends it", "10 END\n", "", "10", "10 END\n"},
  };
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  bool erstes = true;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    v->SetzeProgrammtext(0, f.programm);
    // Capturing the loop variables by reference is sound because ExecuteCommand returns only after
    // the dialog has closed, within the same pass of the loop.
    BeimNaechstenDialog([&f, &erstes](QDialog& d) {
      auto& dlg = dynamic_cast<CRoboterRenumberDlg&>(d);
      EXPECT_EQ(dlg.windowTitle().toStdString(), "Renumber");
      // The dialog proposes 100 and 10 at every opening, whatever was entered the time before.
      EXPECT_EQ(dlg.Startzeile()->text().toStdString(), "100");
      EXPECT_EQ(dlg.Schritt()->text().toStdString(), "10");
      if (erstes) Bild(&dlg, "renumber.png");
      erstes = false;
      dlg.Startzeile()->setText(QString::fromUtf8(f.start));
      dlg.Schritt()->setText(QString::fromUtf8(f.schritt));
    });
    v->ExecuteCommand(Roboterbefehl::Nummerieren);
    EXPECT_EQ(Programmtext(v, 0), f.erwartet);
  }
  // None of the cases raises a message, not even the empty field, which quietly leaves the text
  // alone. A step of 0, tried next, is refused with a message.
  EXPECT_TRUE(boxen.Calls().empty());
  v->SetzeProgrammtext(0, "10 END\n");
  BeimNaechstenDialog([](QDialog& d) { dynamic_cast<CRoboterRenumberDlg&>(d).Schritt()->setText("0"); });
  v->ExecuteCommand(Roboterbefehl::Nummerieren);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Schrittweite 0 ist nicht möglich !");
  EXPECT_EQ(Programmtext(v, 0), "10 END\n");
}

TEST_F(Robotereditor, TheContextMenuOffersTheEditCommands) {
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  // The caller owns the menu that is built, hence the unique_ptr.
  std::unique_ptr<QMenu> menue(v->BaueKontextmenue());
  std::vector<std::string> texte;
  for (QAction* a : menue->actions()) texte.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  EXPECT_EQ(texte, (std::vector<std::string>{"&Rückgängig\tStrg+Z", "-", "&Ausschneiden\tStrg+X", "&Kopieren\tStrg+C",
                                             "E&infügen\tStrg+V", "In&halte einfügen...", "Alles &markieren\tStrg+A",
                                             "-", "&Suchen...\tStrg+F", "&Weitersuchen\tF3", "&Ersetzen\tStrg+H", "-",
                                             "&Drucken...\tStrg+P"}));
  EXPECT_FALSE(menue->actions()[9]->isEnabled());  // no search text yet
  v->Suchtext = "M1";
  // Whether an entry is enabled is settled while the menu is built, so a changed search text shows
  // only in a new menu.
  menue.reset(v->BaueKontextmenue());
  EXPECT_TRUE(menue->actions()[9]->isEnabled());
  // The main frame's menu reaches the active editor's view.
  Rahmen()->MDIActivate();
  v->Editor(0)->moveCursor(QTextCursor::Start);
  // The default line "100 'P1: RV-2A" contains no "M1", so the command reaches the view but finds
  // nothing.
  app->MainFrame()->ExecuteCommand(Cmd::Weitersuchen);
  EXPECT_EQ(v->Editor(0)->textCursor().selectedText().toStdString(), "");
  EXPECT_EQ(boxen.Last().text, "Suchbegriff nicht gefunden !");
  v->SetzeProgrammtext(0, "10 M1 = 1\n");
  app->MainFrame()->ExecuteCommand(Cmd::Weitersuchen);
  EXPECT_EQ(v->Editor(0)->textCursor().selectionStart(), 3);
  v->Suchtext.clear();
  // Asks for the state of the command along the same way the main frame's menu does; with the
  // search text cleared it must be off again.
  CCmdUI ui(Cmd::Weitersuchen);
  app->MainFrame()->UpdateCommand(ui);
  EXPECT_FALSE(ui.IsEnabled());
  v->SetzeProgrammtext(0, "100 'P1: RV-2A\n");
  menue->actions()[6]->trigger();
  EXPECT_THAT(v->Editor(0)->textCursor().selectedText().toStdString(), testing::StartsWith("100 'P1: RV-2A"));
  // characterCount includes the closing paragraph mark that Qt adds. For this text of 15
  // characters it is 16, and the selection ends at 15.
  EXPECT_EQ(v->Editor(0)->textCursor().selectionEnd(), v->Editor(0)->document()->characterCount() - 1);
}

TEST_F(Robotereditor, AHundredFortyLineProgramPrintsOnThreePagesWithItsHeaders) {
  std::string programm;
  for (int i = 1; i <= 140; ++i) programm += std::to_string(i * 10) + " M1 = " + std::to_string(i) + "\r\n";
  programm.resize(programm.size() - 2);
  SchreibeProgramme({programm});
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  const std::string pdf = projekt.filePath(QStringLiteral("druck.pdf")).toStdString();
  // The print dialog is a replaceable function shared by the whole class. It is put back right
  // after printing and before the next ASSERT, since a failed ASSERT would leave the test with the
  // substitute still installed.
  auto vorherDialog = RoboterView::Druckdialog();
  RoboterView::Druckdialog() = [&pdf](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return true;
  };
  v->ExecuteCommand(Roboterbefehl::Drucken);
  RoboterView::Druckdialog() = vorherDialog;
  ASSERT_TRUE(fs::exists(pdf));
  // The first entry of the list is the program to start, the rest its arguments. The Poppler tools
  // must be installed; if one cannot be started the output is empty and the comparisons fail.
  auto ausgabe = [](const QStringList& argumente) {
    QProcess p;
    p.start(argumente.front(), argumente.mid(1));
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
  };
  const QString datei = QString::fromStdString(pdf);
  EXPECT_THAT(ausgabe({"pdfinfo", datei}), testing::ContainsRegex("Pages: +3"));
  const struct {
    int seite;
    const char* kopf;
    const char* erste;
    const char* letzte;
  } seiten[] = {{1, "RV-2A, Programm 1, Seite 1 von 3", "10 M1 = 1", "650 M1 = 65"},
                {2, "RV-2A, Programm 1, Seite 2 von 3", "660 M1 = 66", "1300 M1 = 130"},
                {3, "RV-2A, Programm 1, Seite 3 von 3", "1310 M1 = 131", "1400 M1 = 140"}};
  for (const auto& s : seiten) {
    SCOPED_TRACE(s.seite);
    const QString n = QString::number(s.seite);
    // First and last page are the same number, so the text comes from one page alone.
    const std::string text = ausgabe({"pdftotext", "-layout", "-f", n, "-l", n, datei, "-"});
    EXPECT_THAT(text, testing::HasSubstr(s.kopf));
    EXPECT_THAT(text, testing::HasSubstr(s.erste));
    EXPECT_THAT(text, testing::HasSubstr(s.letzte));
  }
  // Finding its own lines does not show that a page is cut correctly. So the last line of page 1
  // and the first of page 3 are also looked for on page 2 and must be absent.
  const std::string seite2 = ausgabe({"pdftotext", "-layout", "-f", "2", "-l", "2", datei, "-"});
  EXPECT_THAT(seite2, testing::Not(testing::HasSubstr("650 M1 = 65\n")));
  EXPECT_THAT(seite2, testing::Not(testing::HasSubstr("1310 M1")));
}

TEST_F(Robotereditor, TheLineBufferLoadsAndReadsTheEditors) {
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  RoboterprogrammpufferSatz& satz = Roboterprogrammpuffer[ProgrammpufferIndex(0, 0)];
  // The counts are texts, not numbers. All are set to "0" first, so that nothing left in the
  // shared buffer is loaded into a program this test does not fill.
  for (int p = 0; p < RoboterProgramme; ++p) satz.Zeilenanzahl[p] = "0";
  satz.Zeilen[0] = "10 MOV P1";
  satz.Zeilen[1] = "20 END";
  satz.Zeilenanzahl[0] = "2";
  // The lines of all programs stand in one array, ZeilenProProgramm apart, so the third program
  // begins at twice that number.
  satz.Zeilen[2 * ZeilenProProgramm] = "10 M3 = 3";
  satz.Zeilenanzahl[2] = "1";
  // Setting the flag is the request. The view carries it out at its next buffer tick and sets the
  // flag back to 0, which tells the other side that it is done.
  satz.EditorenLaden = 1;
  v->FireTimer(RoboterView::Puffertimer);
  EXPECT_EQ(satz.EditorenLaden, 0);
  EXPECT_EQ(Programmtext(v, 0), "10 MOV P1\n20 END\n");
  EXPECT_EQ(Programmtext(v, 1), "");  // a line count of "0" leaves it empty
  EXPECT_EQ(Programmtext(v, 2), "10 M3 = 3\n");

  // Reading back tidies the lines: blanks at both ends and the tab disappear, so "  10\tM2 = 2  "
  // arrives as "10M2 = 2". Spaces inside the line remain.
  v->SetzeProgrammtext(1, "  10\tM2 = 2  \r\n20 END");
  satz.EditorenLesen = 1;
  v->FireTimer(RoboterView::Puffertimer);
  EXPECT_EQ(satz.EditorenLesen, 0);
  EXPECT_EQ(satz.Zeilen[ZeilenProProgramm], "10M2 = 2");
  EXPECT_EQ(satz.Zeilen[ZeilenProProgramm + 1], "20 END");
  EXPECT_EQ(satz.Zeilenanzahl[1], "2");
  EXPECT_EQ(satz.Programmname[1], "PRG2");

  // What the buffer loaded is saved when the editor closes.
  Schliesse();
  std::string text;
  ASSERT_TRUE(LeseRoboterprogrammdatei(datei, text));
  // The buffer line had no line end; loading and saving give it CR LF.
  EXPECT_EQ(TeileProgrammtext(text)[2], "10 M3 = 3\r\n");
}

TEST_F(Robotereditor, OutsideKrlProgramsLoadWhenTheUserAgrees) {
  const fs::path quelle = fs::path(KORVANTA_FIXTURES) / "robotlang";
  const fs::path ziel = fs::path(projekt.path().toStdString()) / "aussen";
  fs::create_directories(ziel);
  fs::copy_file(quelle / "Werkstueck.src", ziel / "Werkstueck.src");
  {
    // Joint points only: they need no kinematics to be read.
    std::ofstream dat(ziel / "Werkstueck.dat", std::ios::binary);
    dat << "DEFDAT Werkstueck\r\nDECL E6AXIS XHOME={A1 0.0,A2 -90.0,A3 90.0,A4 0.0,A5 0.0,A6 0.0}\r\nENDDAT\r\n";
  }
  SchreibeProgramme({"10 M1 = 1\r\n", "10 M2 = 2\r\n"});
  Roboterdaten& r = Robotertabelle[0].Roboter[0];
  r.ExternerEditorAktiv = 1;
  r.ExternerEditorNr = 2;
  std::snprintf(r.ExternerEditorFile[0], sizeof r.ExternerEditorFile[0], "%s", (ziel / "Werkstueck.src").c_str());
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(r.VerbindungAktiv, 0);
  EXPECT_EQ(Programmtext(v, 0), "10 M1 = 1\n");  // nothing loaded at the opening

  // The first answer is Cancel: the question comes before anything is loaded, so the existing
  // program must be unchanged afterwards.
  boxen.Script({ID::Cancel});
  v->ErstelleMetacode();
  // At least one box and not exactly one, as only the first, the question itself, matters here.
  ASSERT_GE(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text,
            "Programme und Teachliste aus Datei laden ?\n(Bestehende Programme und Positionen werden überschrieben !)");
  EXPECT_EQ(Programmtext(v, 0), "10 M1 = 1\n");

  boxen.ForgetCalls();
  boxen.Script({ID::Ok});
  v->ErstelleMetacode();
  // The loaded source has been given line numbers starting at 100, which the editor's programs
  // carry.
  EXPECT_THAT(Programmtext(v, 0), testing::StartsWith("100 DEF Werkstueck( )\n"));
  EXPECT_THAT(Programmtext(v, 0), testing::HasSubstr(" END\n"));
  EXPECT_EQ(Programmtext(v, 1), "10 M2 = 2\n");  // no file for program 2
  for (const auto& c : boxen.Calls()) EXPECT_THAT(c.text, testing::Not(testing::HasSubstr("Teachliste fehlerhaft")));

  // A file that is not there stops the load and says which.
  std::snprintf(r.ExternerEditorFile[1], sizeof r.ExternerEditorFile[1], "%s", (ziel / "fehlt.src").c_str());
  boxen.ForgetCalls();
  boxen.Script({ID::Ok});
  v->ErstelleMetacode();
  // Exactly two boxes: the question answered with OK, then the message about the missing file.
  ASSERT_EQ(boxen.Count(), 2u);
  EXPECT_EQ(boxen.Last().text, "Programm nicht gefunden:\n\n" + (ziel / "fehlt.src").string());
  EXPECT_EQ(v->Lauf().Fehlerzeile(), 0);
}

}  // namespace

namespace {

TEST_F(Robotereditor, TypingStopsAtTheTextLimitAndACancelledPrintPrintsNothing) {
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  QPlainTextEdit* e = v->Editor(0);
  // Four characters are left up to the limit, so of the ten inserted the first four, "0123", are
  // kept and the rest is dropped.
  v->SetzeProgrammtext(0, std::string(RoboterView::Textgrenze - 4, 'x'));
  e->moveCursor(QTextCursor::End);
  e->insertPlainText(QStringLiteral("0123456789"));
  EXPECT_EQ(e->toPlainText().size(), RoboterView::Textgrenze);
  EXPECT_TRUE(e->toPlainText().endsWith(QStringLiteral("x0123")));
  // A text read from the file may be longer: it stays whole.
  v->SetzeProgrammtext(1, std::string(RoboterView::Textgrenze + 10, 'y'));
  EXPECT_EQ(v->Editor(1)->toPlainText().size(), RoboterView::Textgrenze + 10);

  int gefragt = 0;
  auto vorherDialog = RoboterView::Druckdialog();
  RoboterView::Druckdialog() = [&gefragt](QPrinter& p) {
    ++gefragt;
    p.setOutputFormat(QPrinter::PdfFormat);
    // The printer gets a file name even though the dialog is then cancelled: if printing went
    // ahead, it would leave this file in the working directory and the last check would find it.
    p.setOutputFileName(QStringLiteral("abgebrochen.pdf"));
    return false;
  };
  v->ExecuteCommand(Roboterbefehl::Drucken);
  RoboterView::Druckdialog() = vorherDialog;
  EXPECT_EQ(gefragt, 1);
  EXPECT_FALSE(fs::exists("abgebrochen.pdf"));
}

}  // namespace

namespace {

TEST_F(Robotereditor, TheEmulatedControllerRunsWhileTheEditorIsOpen) {
  Roboterdaten& r = Robotertabelle[0].Roboter[0];
  r.ExternerEditorAktiv = 1;
  r.ExternerEditorNr = 0;
  r.NetServerSelected = 1;
  std::snprintf(r.NetServerPort, sizeof r.NetServerPort, "0");  // any free port
  // Opening the editor is also what brings the connection up; nothing else in this test starts it.
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Last().text;
  EXPECT_EQ(r.VerbindungAktiv, 1);
  // Port 0 lets the system choose, so the test can only ask for the port actually in use and check
  // that there is one.
  EXPECT_GT(LauschenderPort(r), 0);
  EXPECT_EQ(theRobotDlg(0).Bild.verbindungstext, "Melfa IV (c) über Ethernet");
  // No translation at the opening: the programs come from the outside tool.
  EXPECT_EQ(v->Lauf().Anweisungsanzahl(0), 0);
  Schliesse();
  EXPECT_EQ(r.VerbindungAktiv, 0);
  EXPECT_EQ(LauschenderPort(r), 0);
  EXPECT_EQ(theRobotDlg(0).Bild.verbindungstext, "nicht verbunden");
}

TEST_F(Robotereditor, APortInUseAtTheEditorsOpeningIsReportedOnceThroughPanelRebuilds) {
  Roboterdaten& r = Robotertabelle[0].Roboter[0];
  r.ExternerEditorAktiv = 1;
  r.ExternerEditorNr = 0;
  r.NetServerSelected = 1;
  // 70000 lies above 65535, the highest port number, so opening the port fails on any machine
  // without another program having to occupy one.
  std::snprintf(r.NetServerPort, sizeof r.NetServerPort, "70000");
  ASSERT_NE(Oeffne(), nullptr);
  EXPECT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(r.VerbindungAktiv, 0);
  // Choosing the robot again rebuilds the panel. The failed connection must not be tried and
  // reported anew each time, so the count stays at one.
  for (int i = 0; i < 3; ++i) theRobotDlg(0).WaehleRoboter(nullptr);
  EXPECT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(r.VerbindungAktiv, 0);
  Schliesse();
}

}  // namespace

namespace {

// A program that counts M1 up on every line; the shell's run core is
// stepped beside the view's timer as the frame pump does.
Programmtexte Zaehlprogramm() {
  // Twenty lines numbered 10 to 200, each adding 1, so M1 equals the number of lines run so far.
  // That is more than any test steps through, so the run does not end by itself.
  std::string text;
  for (int z = 10; z <= 200; z += 10) text += std::to_string(z) + " M1 = M1 + 1\r\n";
  return {text};
}

TEST_F(Robotereditor, WithTheEditorOpenEachLineRunsOncePerTick) {
  SchreibeProgramme(Zaehlprogramm());
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  theRobotDlg(0).OnAusfuehren(true);
  ASSERT_EQ(Robotertabelle[0].Roboter[0].Programmlauf, 1);
  // Both drivers get a turn in one tick. If the frame pump also ran the program, M1 would grow by
  // 2 per tick and the values below would not fit.
  const auto tick = [&] {
    ThePump().OnIdle();
    Takte(v, 1);
  };
  tick();  // the translation
  EXPECT_EQ(theRobotDlg(0).Bild.zeilenstatus, "Erstelle Metacode ...");
  int zeilen = 0;
  for (const int n : {1, 2, 7}) {
    SCOPED_TRACE(n);
    for (; zeilen < n; ++zeilen) tick();
    EXPECT_THAT(theRobotDlg(0).Bild.zeilenstatus, testing::StartsWith("P1: " + std::to_string(10 * n) + " M1"));
    EXPECT_EQ(v->Werttext("M1", 0).value_or("-"), "M1 = " + text::FormatFixed(float(n), 6));
  }
  // The frame pump alone steps no program: the editor runs its robot.
  for (int i = 0; i < 5; ++i) ThePump().OnIdle();
  EXPECT_EQ(v->Werttext("M1", 0).value_or("-"), "M1 = 7.000000");
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Last().text;
}

TEST_F(Robotereditor, ARunStartsOnWhatTheEditorHoldsNow) {
  SchreibeProgramme(Zaehlprogramm());
  RoboterView* v = Oeffne();
  ASSERT_NE(v, nullptr);
  // The text is changed in the editor only; the file still holds the counting program. A result of
  // 42 therefore proves that the run does not read the file.
  v->Editor(0)->setPlainText("10 M1 = 42\n");
  theRobotDlg(0).OnAusfuehren(true);
  Takte(v, 2);  // the translation, then the line
  EXPECT_EQ(v->Werttext("M1", 0).value_or("-"), "M1 = 42.000000");
  // Stopped, changed and started again: the new text runs.
  theRobotDlg(0).OnAusfuehren(false);
  // One tick with the run switched off lets the view notice the stop, so that the next start
  // counts as a new run and translates again.
  Takte(v, 1);
  v->Editor(0)->setPlainText("10 M1 = 7\n");
  theRobotDlg(0).OnAusfuehren(true);
  Takte(v, 2);
  EXPECT_EQ(v->Werttext("M1", 0).value_or("-"), "M1 = 7.000000");
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Last().text;
}

TEST_F(Robotereditor, ThePlcStartOpensTheEditorAndRunsTheProgram) {
  SchreibeProgramme(Zaehlprogramm());
  Stationstabelle[0].SimulationName = "SoftSPS";
  ASSERT_EQ(FindeRoboterView(0, 0), nullptr);
  // The start of the controller has to open the closed editor itself, since it is the editor's run
  // timer that moves the program forward.
  ASSERT_TRUE(OnStarten()) << boxen.Last().text;
  RoboterView* v = FindeRoboterView(0, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(theRobotDlg(0).EditorOffen[0], 1);
  EXPECT_EQ(Robotertabelle[0].Roboter[0].Programmlauf, 1);
  EXPECT_EQ(Rahmen()->Programmlaufmarke, 1);
  Takte(v, 4);
  EXPECT_EQ(v->Werttext("M1", 0).value_or("-"), "M1 = 3.000000");  // one tick translates
  // Stopping clears the run flag directly; no further tick is needed before the check.
  OnAnhalten();
  EXPECT_EQ(Robotertabelle[0].Roboter[0].Programmlauf, 0);
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Last().text;
}

}  // namespace
