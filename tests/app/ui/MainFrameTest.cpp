// The main frame and the station windows on real (offscreen) Qt widgets.
#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QValidator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "Programmaufbau.h"
#include "UiTestSupport.h"
#include "app/FramePump.h"
#include "app/Hauptrahmenstart.h"
#include "app/SimulationReset.h"
#include "app/ui/Fremddialoge.h"
#include "app/ui/Hilfefenster.h"
#include "app/ui/Linkanbindung.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ProgressDlg.h"
#include "app/ui/Projektfenster.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/StationLoeschenDlg.h"
#include "app/ui/StationWindows.h"
#include "app/ui/Symbole.h"
#include "app/ui/TessarundApp.h"
#include "catalog/ui/KoerperKatalog.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/ui/QtMdiPeers.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/StationView.h"
#include "plclinks/Linkumgebung.h"
#include "plclinks/Stationsdialoge.h"
#include "plclinks/ui/SonderbausteinDlg.h"
#include "project/Anbindung.h"
#include "project/Dateiauswahl.h"
#include "project/Fensterzustand.h"
#include "project/ProjectService.h"
#include "project/Projekt.h"
#include "project/Projektdatei.h"
#include "project/ui/DialogOeffnenDlg.h"
#include "resources/CommandIds.h"
#include "robotops/RobotDlg.h"
#include "robotops/Steuerungsemulation.h"
#include "robotops/ui/RobotBar.h"
#include "robotops/ui/RoboterView.h"
#include "simwindow/ui/SimulationFrm.h"
#include "simwindow/ui/SimulationView.h"
#include "softplc/StlDokument.h"
#include "softplc/StlTextModell.h"
#include "softplc/ui/ChildFrame.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

// Starts the real application between two empty temporary folders and drives its main frame
// through command ids, menu actions and hand-fired timers. The fixtures build on each other:
// Hauptrahmen starts without a project, Stationsfenster adds a project with two stations,
// Linkstart prepares these for Start, and Stationsloeschung fills four stations with files.
// Results are read from the globals, the recorded message boxes and the disk. A modal dialog is
// answered by a zero-delay timer queued before the command that opens it. SetUp must redirect
// profile, directory and message boxes before InitInstance runs.
struct Hauptrahmen : testing::Test {
  void SetUp() override {
    ResetGlobals();
    RegistriereFenster();
    ASSERT_TRUE(profil.isValid());
    ASSERT_TRUE(programm.isValid());
    UserProfile::SetFolderOverride(profil.path().toStdString());
    // The program folder is the current directory at start: an empty one,
    // so what a test saves there never reaches the next run.
    vorherOrdner = std::filesystem::current_path();
    std::filesystem::current_path(programm.path().toStdString());
    vorher = services::SetMessageBoxes(&boxen);
    app = std::make_unique<CTessarundApp>();
    app->infoZeigen = false;
    app->meldungenAufBildschirm = false;
    ASSERT_TRUE(app->InitInstance());
    frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
  }
  // The application goes first, while the recording message boxes and the temporary folders are
  // still in place, so whatever it says or writes on its way out stays inside the test.
  // ForgetProfile has to come before the folder override is cleared, because FilePath() is asked
  // while the override still holds.
  void TearDown() override {
    app.reset();
    services::SetMessageBoxes(vorher);
    std::filesystem::current_path(vorherOrdner);
    ForgetProfile(UserProfile::FilePath());
    UserProfile::SetFolderOverride({});
  }
  // As members they outlive TearDown, which has changed back to the old directory by the time
  // these folders are removed.
  QTemporaryDir profil, programm;
  std::filesystem::path vorherOrdner;
  RecordingMessageBoxes boxen;
  // The service that was installed before the test. SetMessageBoxes keeps a plain pointer to
  // boxen, so this one must go back before the fixture is destroyed.
  IMessageBoxService* vorher = nullptr;
  std::unique_ptr<CTessarundApp> app;
  // Belongs to app: after app.reset() it is stale and must be fetched again with MainFrame().
  CMainFrame* frame = nullptr;
};

TEST_F(Hauptrahmen, StartsWithoutProjectWithItsMenusToolBarAndLinks) {
  // With an empty profile there is no last project to load, so the start itself leaves one
  // message. Tests that count messages from zero find their own at index 1.
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text,
            "Letztes Projekt kann nicht automatisch\ngeladen werden. \n\nBitte manuell laden ! ");
  EXPECT_EQ(boxen.Calls()[0].caption, "Simulation Korvanta");
  EXPECT_EQ(frame->Schnittstellen(), (std::vector<std::string>{"SoftSPS", "Ethernet"}));
  EXPECT_EQ(frame->Menuleiste(), (std::vector<std::string>{"&Datei", "A&usführen", "&Ansicht", "E&xtras", "?"}));
  EXPECT_EQ(frame->Fenster()->windowTitle().toStdString(), "Simulation Korvanta - Kein Projekt geladen ...");
  EXPECT_EQ(frame->Basistitel(), "Simulation Korvanta 2.0");
  EXPECT_EQ(frame->Katalogbalken()->windowTitle().toStdString(), "Teile und Komponenten");
  EXPECT_EQ(frame->Strukturbalken()->windowTitle().toStdString(), "Aufbau der Stationen");
  EXPECT_EQ(frame->Werkzeugbalken()->windowTitle().toStdString(), "Werkzeuge");
  // The last of the sixteen bars. A slot without a station carries this placeholder title and
  // stays hidden.
  EXPECT_EQ(frame->Interfacebalken(15)->windowTitle().toStdString(), "Unknown");
  EXPECT_FALSE(frame->Interfacebalken(0)->isVisible());
  EXPECT_EQ(ThePump().Tickfreigabe, 1);
  EXPECT_TRUE(frame->HasTimer(2));
  SpeichereBild(frame->Fenster(), "hauptrahmen.png");
}

TEST_F(Hauptrahmen, EachStationsRobotBarHoldsItsRobotPanel) {
  // No project is loaded here, yet each of the MaxStationen slots already has its bar: they are
  // made at start and later only shown, hidden and retitled.
  for (int i = 0; i < MaxStationen; ++i) {
    auto* bar = dynamic_cast<CRobotBar*>(frame->Roboterbalken(i)->widget());
    ASSERT_NE(bar, nullptr) << i;
    EXPECT_EQ(bar->Panel().Station(), i);
    EXPECT_FALSE(bar->Panel().Sichtbar);  // hidden until a station has robots
  }
}

// Plays a whole restart: quit, drop the application, start a second one on the same temporary
// profile, and look for the bar where the first run left it.
TEST_F(Hauptrahmen, ProfileKeyIsPelmarokAndBarPlacesSurviveARestart) {
  EXPECT_EQ(UserProfile::Key(), "Pelmarok");
  // The bar is moved to the right-hand area by hand, as a user would drag it, so the second run
  // has a place to bring back.
  frame->Fenster()->addDockWidget(Qt::RightDockWidgetArea, frame->Interfacebalken(3));
  EXPECT_TRUE(frame->OnCloseMain());
  app.reset();
  // The globals are wiped and the windows registered again as in SetUp. The place found below can
  // therefore not be a leftover in memory; it has to come from what the first run stored.
  ResetGlobals();
  RegistriereFenster();
  app = std::make_unique<CTessarundApp>();
  app->infoZeigen = false;
  app->meldungenAufBildschirm = false;
  ASSERT_TRUE(app->InitInstance());
  frame = app->MainFrame();
  EXPECT_EQ(frame->Fenster()->dockWidgetArea(frame->Interfacebalken(3)), Qt::RightDockWidgetArea);
  EXPECT_TRUE(frame->Interfacebalken(3)->isHidden());  // shown only by a project's layout
}

// The path in the message is the program folder plus /Hilfe/index.html, so a folder that does not
// exist gives a text that can be compared in full.
TEST_F(Hauptrahmen, HelpWithoutItsFileSaysSo) {
  Anwendungsdaten.Programmordner = "/nicht/da";
  frame->ExecuteCommand(Cmd::Hilfethemen);
  ASSERT_EQ(boxen.Calls().size(), 2u);
  EXPECT_EQ(boxen.Calls()[1].text, "Die Hilfedatei\n/nicht/da/Hilfe/index.html\nist nicht vorhanden !");
}

TEST_F(Hauptrahmen, UpdatePassDisablesProjectCommandsWithoutProject) {
  // The enabled states are worked out in this pass, not when a menu opens, so it is called by hand
  // before the actions are looked at. Commands that need a project go grey; opening one and the
  // info box stay available.
  frame->OnUpdateCmdUI();
  EXPECT_FALSE(frame->Aktion(Cmd::ProjektSpeichern)->isEnabled());
  EXPECT_FALSE(frame->Aktion(Cmd::StartenKnopf)->isEnabled());
  EXPECT_TRUE(frame->Aktion(Cmd::ProjektOeffnen)->isEnabled());
  EXPECT_TRUE(frame->Aktion(Cmd::Info)->isEnabled());
  EXPECT_FALSE(frame->Aktion(Cmd::Verdrahtung)->isEnabled());
  EXPECT_FALSE(frame->Aktion(Cmd::ProjektHinzufuegen)->isEnabled());
}

TEST_F(Hauptrahmen, StartAndStopButtonsSayWhatTheyDo) {
  QAction* start = frame->Aktion(Cmd::StartenKnopf);
  QAction* stopp = frame->Aktion(Cmd::AnhaltenKnopf);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(stopp, nullptr);
  EXPECT_EQ(start->toolTip().toStdString(), "Startet SPS-Programm.");
  EXPECT_EQ(start->statusTip().toStdString(), "Startet SPS-Programm");
  EXPECT_EQ(stopp->toolTip().toStdString(), "Stopt SPS-Programm");
  EXPECT_EQ(stopp->statusTip().toStdString(), "Stopt SPS-Programm");
}

TEST_F(Hauptrahmen, OpcCommandOpensTheOpcDialogTheProgramSupplies) {
  int aufrufe = 0;
  // The command does not build this dialog itself but calls the function entered in the
  // Fremddialoge table. The parent it passes must not be null, or the dialog would have no window
  // to lie over.
  Fremddialoge().BearbeiteOPCEinstellungen = [&](QWidget* eltern) {
    ++aufrufe;
    EXPECT_NE(eltern, nullptr);
    return true;
  };
  frame->ExecuteCommand(Cmd::OpcDcom);
  // The table is global and the lambda refers to the local aufrufe, so the entry is emptied before
  // the test returns.
  Fremddialoge().BearbeiteOPCEinstellungen = nullptr;
  EXPECT_EQ(aufrufe, 1);
}

TEST_F(Hauptrahmen, CollisionCommandOpensTheCollisionDialogTheProgramSupplies) {
  bool offen = false;
  // Queued first, because ExecuteCommand returns only once the dialog is closed. A failed ASSERT
  // leaves just the lambda, not the test, so offen is what proves that the dialog was really seen.
  QTimer::singleShot(0, [&offen] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    offen = dlg->windowTitle().contains(QStringLiteral("Kollision"));
    static_cast<QDialog*>(dlg)->reject();
  });
  frame->ExecuteCommand(Cmd::Kollision);
  EXPECT_TRUE(offen);
}

TEST_F(Hauptrahmen, EditModeToggleHidesCatalogueWhenTurnedOff) {
  // Shown by hand first; otherwise the hidden bar at the end would prove nothing about the toggle.
  frame->Katalogbalken()->show();
  frame->ExecuteCommand(Cmd::SimulationEditieren);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren], 1);
  frame->ExecuteCommand(Cmd::SimulationEditieren);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren], 0);
  EXPECT_TRUE(frame->Katalogbalken()->isHidden());
}

// Puts a project into the globals instead of loading one from a file: two stations named S1 and S2
// in a temporary folder. The folder name must end in a slash because file names are joined to it
// without a separator, as in folder + DemoSPS1.udf. The base SetUp runs first, since it resets the
// globals.
struct Stationsfenster : Hauptrahmen {
  void SetUp() override {
    Hauptrahmen::SetUp();
    ASSERT_TRUE(ordner.isValid());
    Anwendungsdaten.Projektordner = ordner.path().toStdString() + "/";
    Anwendungsdaten.Projektname = "Demo";
    std::filesystem::create_directories(Anwendungsdaten.Projektordner + "Demo");
    Anwendungsdaten.Stationsanzahl = 2;
    Stationstabelle[0].Stationname = "S1: Presse";
    Stationstabelle[1].Stationname = "S2: Band";
  }
  QTemporaryDir ordner;
};

// Opened in binary mode, like the reader below, so that \r\n reaches the disk and comes back
// unchanged on each platform.
void SchreibeDatei(const std::string& pfad, const std::string& inhalt) {
  std::ofstream out(pfad, std::ios::binary);
  out << inhalt;
}

// Returns the bytes of the file as they are. A file that cannot be opened reads as an empty
// string.
std::string LiesDatei(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A station's program as the STL editor keeps it: in its compound file.
void SchreibeProgramm(const std::string& pfad, const std::string& text) {
  StlTextModell programm;
  programm.SetzeTextUtf8(text);
  // Saving answers with an error text, empty on success. As a failed ASSERT in a helper only
  // leaves the helper, the calling test runs on with the failure recorded.
  ASSERT_EQ(SpeichereStlDokument(pfad, programm), "");
}

// An unreadable file comes back as a sentence with its reason, so a comparison that fails prints
// why. An empty result therefore means a program that was read and has no text.
std::string LiesProgramm(const std::string& pfad) {
  StlTextModell programm;
  const StlLadebericht bericht = LadeStlDokument(pfad, programm);
  return bericht.Geladen ? programm.TextUtf8() : "nicht lesbar: " + bericht.Meldung;
}

// Gives null both when the station has no editor open and when the document found is of another
// class; callers check it before they use it.
CTessarundDoc* StlDokument(int station) {
  return dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(station));
}

TEST_F(Stationsfenster, SceneWindowOpensWithTitleAndClosesAgain) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  // The open flags lie side by side, one per station: SimulationOffen plus the station's index.
  // Station 1 has index 0, hence no offset here.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen], 1);
  StationDoc* doc = StationWindows::FindeSimulationDokument(0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - Simulation von S1: Presse");
  EXPECT_NE(StationWindows::FindeSimulationView(0), nullptr);
  // The menu bar depends on the open windows: seven menus while a scene is up, the five of the
  // start once the last station window is gone.
  EXPECT_EQ(frame->Menuleiste().size(), 7u);
  SpeichereBild(frame->Fenster(), "stationsfenster.png");
  Stationstabelle[0].Stationname = "S1: Neue Presse";
  // Changing the name in the table does not touch the window. The title is built from project and
  // station name when this is called.
  StationWindows::SetzeSimulationTitel(0);
  EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - Simulation von S1: Neue Presse");
  StationWindows::SchliesseSimulation(0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen], 0);
  EXPECT_EQ(StationWindows::FindeSimulationDokument(0), nullptr);
  EXPECT_EQ(frame->Menuleiste().size(), 5u);
}

// "Übergabestellen anzeigen" and "... bearbeiten" have ids no command
// handles: disabled with a scene window open, and the floor grid stays.
TEST_F(Stationsfenster, TransferPointItemsStayDisabledAndLeaveTheGrid) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  auto* view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
  ASSERT_NE(view, nullptr);
  // The grid is on from the start. That is the state the two unhandled ids must leave alone, so it
  // is checked before and after them.
  ASSERT_TRUE(view->Gitter);
  frame->OnUpdateCmdUI();
  for (int id : {Cmd::UebergabestellenAnzeigen, Cmd::UebergabestellenBearbeiten}) {
    QAction* a = frame->Aktion(id);
    ASSERT_NE(a, nullptr) << id;
    EXPECT_FALSE(a->isEnabled()) << id;
    // ExecuteCommand answers false for an id that no handler takes, which ties the grey menu entry
    // to the command routing.
    EXPECT_FALSE(frame->ExecuteCommand(id)) << id;
  }
  EXPECT_TRUE(view->Gitter);
  StationWindows::SchliesseSimulation(0);
}

TEST_F(Stationsfenster, SceneWithoutDeviceClosesAtOnceAndSetsNoFlag) {
  CSimulationView::GeraetVerfuegbar = false;
  EXPECT_FALSE(StationWindows::OeffneSimulation(1));
  // The switch is static and shared by all scene views, so it goes back on right after the call
  // and before the checks; later tests then find a device again.
  CSimulationView::GeraetVerfuegbar = true;
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1], 0);
  EXPECT_EQ(StationWindows::FindeSimulationDokument(1), nullptr);
  // The failed view takes its frame with it: no empty child window remains in the main frame.
  EXPECT_TRUE(frame->Children().empty());
}

TEST_F(Stationsfenster, MissingProgramIsCreatedAndTitled) {
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(1));
  // File names count stations from 1, the functions from 0: index 1 belongs to SPS2.udf.
  const std::string datei = StationWindows::Projektdatei("SPS2.udf");
  EXPECT_TRUE(std::filesystem::exists(datei));
  StationDoc* doc = StationWindows::FindeSPSDokument(1);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - SPS-Editor von S2: Band");
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1], 1);
  // The umlaut checks that a UTF-8 name from the table passes through the window title unharmed.
  Stationstabelle[1].Stationname = "S2: Zuführung";
  StationWindows::SetzeSPSEditorTitel(1);
  EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - SPS-Editor von S2: Zuführung");
  // The second argument is the discard flag. 0 leaves unsaved changes open to a question, but
  // nothing was typed here.
  StationWindows::SchliesseSPSEditor(1, 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1], 0);
}

// Every project and station command of the file menu reaches its command
// and, through the main frame, the dialogs it asks.
// "Station einfügen ..." shows the station dialog: OK leaves a third
// station with what was typed, Cancel none.
TEST_F(Stationsfenster, InsertStationShowsTheStationDialogAndOkKeepsTheStation) {
  // Cancel comes first, so the OK round starts from the same two stations: the count goes 2, 2, 3.
  // Both rounds must offer the new station as S3.
  for (const bool bestaetigen : {false, true}) {
    SCOPED_TRACE(bestaetigen);
    bool gezeigt = false;
    // The lambda refers to locals of this round. That holds because trigger() stays in the dialog
    // until one of its buttons has been pressed.
    QTimer::singleShot(0, frame->Fenster(), [&] {
      auto* dlg = dynamic_cast<CStationParametrierenDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      gezeigt = true;
      EXPECT_EQ(dlg->windowTitle().toStdString(), "Station S3: Neue Station parametrieren ...");
      dlg->Name()->setText("Lager");
      dlg->Interfacetyp()->setCurrentIndex(dlg->Interfacetyp()->findText("EZUSB V1.0"));
      SpeichereBild(dlg, "stationparametrieren.png");
      (bestaetigen ? dlg->OK() : dlg->Abbrechen())->click();
    });
    // Brings the action in line with the loaded project before it is triggered.
    frame->OnUpdateCmdUI();
    frame->Aktion(32777)->trigger();
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(Anwendungsdaten.Stationsanzahl, bestaetigen ? 3 : 2);
  }
  // Typed was just Lager; the prefix with the station's number is put in front when the dialog is
  // accepted. The interface text gets its own prefix in the same way, I 3: for slot 2.
  EXPECT_EQ(Stationstabelle[2].Stationname, "S3: Lager");
  EXPECT_EQ(Stationstabelle[2].Interfacetext, "I 3: EZUSB V1.0");
  EXPECT_EQ(Stationstabelle[2].AnzahlDE, 1);
}

TEST_F(Stationsfenster, FileMenuCommandsReachTheProjectCommandsAndTheirDialogs) {
  // Stands in for the file dialogs: it keeps each request, so the title a command asked with can
  // be read afterwards.
  RecordingFileChooser dateien;
  IFileChooser* vorherDateien = services::SetFileChooser(&dateien);
  std::vector<std::string> gefragt;
  // This hook and the two below note the question and answer as if the user had cancelled: no
  // name, no file chosen, false. Each command thus ends at its dialog and the project stays as it
  // was, which lets all cases run on the same project.
  Fremddialoge().FrageProjektname = [&](QWidget* eltern) {
    EXPECT_EQ(eltern, frame->Fenster());
    gefragt.push_back("Projektname");
    return std::optional<std::string>();
  };
  Fremddialoge().WaehleProjektdatei = [&](projekt::Dateiauswahl& auswahl, QWidget*) {
    gefragt.push_back("Dateiauswahl " + std::to_string(auswahl.Mode) + " " + auswahl.Caption());
  };
  Fremddialoge().ParametriereStation = [&](int station, QWidget*) {
    gefragt.push_back("Station " + std::to_string(station));
    return false;
  };
  // Stays in force for the rest of the test, so a question about saving does not hold a command
  // up.
  boxen.AnswerAlways(ID::No);
  struct Fall {
    int id;
    std::string dialog;  // what the command asked, "" for none
  };
  const Fall faelle[] = {
      {32779, "Projektname"},
      {32783, "Datei Projekt öffnen ..."},
      {32784, "Datei Projekt speichern unter ..."},
      {32787, "Dateiauswahl 2 Bitte umzubenennendes Projekt wählen ..."},
      {32786, "Dateiauswahl 0 Bitte zu löschendes Projekt wählen ..."},
      {32891, "Datei Projekt öffnen ..."},
      {32777, "Station 2"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.id);
    gefragt.clear();
    // Requests() grows over the whole loop. Comparing with the size before the command tells
    // whether this one added a file request.
    const std::size_t dateifragen = dateien.Requests().size();
    QAction* a = frame->Aktion(f.id);
    ASSERT_NE(a, nullptr);
    frame->OnUpdateCmdUI();
    EXPECT_TRUE(a->isEnabled());
    a->trigger();
    if (dateien.Requests().size() > dateifragen) gefragt.push_back("Datei " + dateien.Requests().back().title);
    // Compared as a list of one, so a command that asks twice or asks nothing fails just like one
    // that asks the wrong thing.
    EXPECT_EQ(gefragt, std::vector<std::string>{f.dialog});
    EXPECT_TRUE(Anwendungsdaten.ProjektGeladen());
  }
  // "Projekt speichern" writes the project, "Projekt schliessen" closes it.
  frame->Aktion(32781)->trigger();
  // The extension alone is joined to the project name, which gives Demo.prj. This has to be looked
  // at before the close below, because the path is built from the project data in the globals.
  EXPECT_TRUE(std::filesystem::exists(StationWindows::Projektdatei(".prj")));
  frame->Aktion(32782)->trigger();
  EXPECT_FALSE(Anwendungsdaten.ProjektGeladen());
  // The chooser is a local of this test; the former one goes back in before it is destroyed.
  services::SetFileChooser(vorherDateien);
}

// The program's own dialogs of the project commands open from the menu,
// over the main window.
TEST_F(Stationsfenster, ProjectDialogsOpenFromTheMenuOverTheMainWindow) {
  struct Fall {
    int id;
    const char* titel;
    const char* bild;
  };
  const Fall faelle[] = {
      {Cmd::NeuesProjekt, "Projektname ...", "menue_neues_projekt.png"},
      {Cmd::ProjektUmbenennen, "Bitte umzubenennendes Projekt wählen ...", "menue_umbenennen.png"},
      {Cmd::ProjektLoeschen, "Bitte zu löschendes Projekt wählen ...", "menue_loeschen.png"},
      {Cmd::DialogeWaehlen, "Öffne Dialog ...", "menue_dialoge_waehlen.png"},
  };
  // Shown, so that the dialogs have a visible main window beneath them in the pictures.
  frame->Fenster()->show();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.titel);
    bool gesehen = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      gesehen = true;
      EXPECT_EQ(dlg->windowTitle().toStdString(), f.titel);
      EXPECT_EQ(dlg->parentWidget(), frame->Fenster());
      SpeichereBild(dlg, f.bild);
      // Rejecting lets ExecuteCommand return and changes nothing, so the project is still loaded
      // for the next round.
      dlg->reject();
    });
    frame->ExecuteCommand(f.id);
    EXPECT_TRUE(gesehen);
    EXPECT_TRUE(Anwendungsdaten.ProjektGeladen());
  }
}

// The command is available only with an STL editor open. Opening one does not enable the action by
// itself; the next update pass does.
TEST_F(Stationsfenster, SpecialBlocksCommandOpensItsDialogWhileAnEditorIsOpen) {
  QAction* befehl = frame->Aktion(Cmd::Sonderbausteine);
  ASSERT_NE(befehl, nullptr);
  frame->OnUpdateCmdUI();
  EXPECT_FALSE(befehl->isEnabled());  // no STL editor open
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  frame->OnUpdateCmdUI();
  ASSERT_TRUE(befehl->isEnabled());
  bool gesehen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CSonderbausteinDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    gesehen = true;
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Sonderbausteine in Station einfügen ...");
    EXPECT_EQ(dlg->parentWidget(), frame->Fenster());
    // Two stations exist, but the list offers the one whose editor is open.
    ASSERT_EQ(dlg->Station()->count(), 1);
    EXPECT_EQ(dlg->Station()->currentText().toStdString(), "S1: Presse");
    // Copies the selected block into the station. The dialog's list and the station's own table
    // must then both hold one entry.
    dlg->Kopieren()->click();
    EXPECT_EQ(dlg->Eingefuegt()->count(), 1);
    SpeichereBild(dlg, "sonderbausteine.png");
    dlg->Beenden()->click();
  });
  befehl->trigger();
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(BausteineDerStation(0).size(), 1u);
}

// Makes both stations ready for Start with the built-in link and gives the second one two named
// robots. Questions are answered with No throughout, so Start and Stop do not wait for a user.
struct Linkstart : Stationsfenster {
  void SetUp() override {
    Stationsfenster::SetUp();
    for (int s = 0; s < 2; ++s) {
      Stationstabelle[s].SimulationName = "SoftSPS";
      Stationstabelle[s].Stationsmodus = ModusSoftSPSMitSimulation;
    }
    Robotertabelle[1].Roboteranzahl = 2;
    KopiereText(Robotertabelle[1].Roboter[0].Name, "RV-2A");
    KopiereText(Robotertabelle[1].Roboter[1].Name, "KR 6");
    boxen.AnswerAlways(ID::No);
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT may leave the simulation running. It is halted here
    // while the frame still exists, since the base TearDown destroys it.
    if (Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0) frame->ExecuteCommand(Cmd::Anhalten);
    Stationsfenster::TearDown();
  }
};

// Start opens the program editors of a station's robots and switches them
// into program run; Stop switches them out and cancels their moves.
TEST_F(Linkstart, StartOpensTheRobotEditorsAndRunsTheRobotsStopEndsTheirMoves) {
  frame->ExecuteCommand(Cmd::Starten);
  // If Start was refused, the text of the last message box is printed as the reason.
  ASSERT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 1)
      << (boxen.Calls().empty() ? "" : boxen.Calls().back().text);
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    EXPECT_NE(StationWindows::FindeRoboterDokument(1, r), nullptr);
    EXPECT_EQ(Robotertabelle[1].Roboter[r].Programmlauf, 1);
  }
  EXPECT_EQ(StationWindows::FindeRoboterDokument(0, 0), nullptr);  // station 1 has no robot
  // Stands for a move under way. Stop must set the job to -1, the value for no job, on both
  // robots, including the one that had none pending.
  Robotertabelle[1].Roboter[1].Fahrauftrag = 1;
  frame->ExecuteCommand(Cmd::Anhalten);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(Robotertabelle[1].Roboter[r].Programmlauf, 0);
    EXPECT_EQ(Robotertabelle[1].Roboter[r].Fahrauftrag, -1);
  }
  // A second Start opens no second editor of a robot.
  frame->ExecuteCommand(Cmd::Starten);
  int roboterfenster = 0;
  // Robot editors are told from the other station windows by a robot index of zero or more in
  // their document. The editors were left open at Stop, so the second Start must still end with
  // two.
  for (const auto& kind : frame->Children())
    if (auto* doc = dynamic_cast<StationDoc*>(kind->GetActiveDocument()); doc != nullptr && doc->Roboter >= 0)
      ++roboterfenster;
  EXPECT_EQ(roboterfenster, 2);
}

TEST_F(Linkstart, RobotsLinkedToOfficeLiteOrRtToolBoxStayWithTheirController) {
  // With either of these link kinds on the first robot Start opens no editor for it and does not
  // switch it into program run. The second robot, which has no link of its own, gets no editor
  // either.
  for (int art : {3, 4}) {
    SCOPED_TRACE(art);
    Robotertabelle[1].Roboter[0].ExternerEditorAktiv = 1;
    Robotertabelle[1].Roboter[0].ExternerEditorNr = art;
    frame->ExecuteCommand(Cmd::Starten);
    ASSERT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 1);
    EXPECT_EQ(StationWindows::FindeRoboterDokument(1, 0), nullptr);
    EXPECT_EQ(StationWindows::FindeRoboterDokument(1, 1), nullptr);
    EXPECT_EQ(Robotertabelle[1].Roboter[0].Programmlauf, 0);
    // The station has no jointed scene: the rebuild of its robots when Start
    // opened its windows emptied the table the fixture filled by hand.
    Robotertabelle[1].Roboteranzahl = 2;
    // Stop cancels a pending move even where Start opened no editor for the robot.
    Robotertabelle[1].Roboter[0].Fahrauftrag = 1;
    frame->ExecuteCommand(Cmd::Anhalten);
    EXPECT_EQ(Robotertabelle[1].Roboter[0].Fahrauftrag, -1);
  }
}

// While a station's OPC server connects, its progress window shows over the main window.
TEST_F(Linkstart, AnOpcServerConnectsUnderItsProgressWindow) {
  // Stands in for the outside links. The progress window exists only while a connection is being
  // made, so it has to be examined from inside StarteOPC. gesehen carries its title out to the
  // test.
  struct OpcPeer : Aussenlinks {
    CMainFrame* frame = nullptr;
    std::string gesehen;
    bool StarteOPC(int station, const std::string& server) override {
      CProgressDlg* dlg = Verbindungsfortschritt(station);
      // Without the window the connection is refused and gesehen stays empty, so the title check
      // after Start fails.
      if (dlg == nullptr) return false;
      gesehen = dlg->windowTitle().toStdString();
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_FALSE(frame->Fenster()->isEnabled());  // the owner waits
      SpeichereBild(dlg, "opc_fortschritt.png");
      return server == "Fake.OPC.1";
    }
  } peer;
  peer.frame = frame;
  Aussenlinks* vorher = linkdienste::SetzeAussenlinks(&peer);
  frame->Fenster()->show();
  // The server's name is added to the frame's interfaces first, then the station is set to the
  // same text.
  frame->FuegeSchnittstelleHinzu("Fake.OPC.1");
  Stationstabelle[0].SimulationName = "Fake.OPC.1";
  frame->ExecuteCommand(Cmd::Starten);
  EXPECT_EQ(peer.gesehen, "Connecting to Fake.OPC.1");
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 1);
  // The window must be gone once Start has returned, and the main window must take input again.
  EXPECT_EQ(Verbindungsfortschritt(0), nullptr);
  EXPECT_TRUE(frame->Fenster()->isEnabled());
  frame->ExecuteCommand(Cmd::Anhalten);
  // peer is a local, so the former links come back before it goes. Stop runs earlier, while the
  // station is still linked through peer.
  linkdienste::SetzeAussenlinks(vorher);
}

// Closing the project closes its stations' windows and hides their bars.
TEST_F(Stationsfenster, ClosingTheProjectClosesItsWindowsAndBars) {
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));
  frame->Interfacebalken(0)->show();
  // Title and visibility are set by hand, as a loaded project would leave them, so that the close
  // has something to undo.
  frame->Interfacebalken(0)->setWindowTitle(QStringLiteral("SPS-Interface von S1: Presse"));
  boxen.AnswerAlways(ID::No);
  frame->ExecuteCommand(Cmd::ProjektSchliessen);
  EXPECT_FALSE(Anwendungsdaten.ProjektGeladen());
  EXPECT_TRUE(frame->Children().empty());
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen], 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1], 0);
  EXPECT_TRUE(frame->Interfacebalken(0)->isHidden());
  EXPECT_EQ(frame->Interfacebalken(0)->windowTitle().toStdString(), "Unknown");
  // The title now starts with the text of Basistitel(), including the 2.0; right after the start
  // it is shown without that number.
  EXPECT_EQ(frame->Fenster()->windowTitle().toStdString(), "Simulation Korvanta 2.0 - Kein Projekt geladen ...");
  EXPECT_EQ(frame->Menuleiste().size(), 5u);
}

TEST_F(Stationsfenster, AStationHasOneEditorOpeningItAgainBringsItUp) {
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  StationDoc* doc = StationWindows::FindeSPSDokument(0);
  // Minimised first: opening again must restore the window, not merely find it. The same document
  // pointer and a single child show that no second editor was made.
  StationWindows::MinimiereSPSEditor(0);
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  EXPECT_EQ(StationWindows::FindeSPSDokument(0), doc);
  EXPECT_EQ(frame->Children().size(), 1u);
  EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetShowMode(), ShowMode::Normal);
  StationWindows::SchliesseSPSEditor(0, 1);
  EXPECT_EQ(StationWindows::FindeSPSDokument(0), nullptr);
}

TEST_F(Stationsfenster, BackupIsRestoredWhenTheProgramIsMissing) {
  SchreibeProgramm(StationWindows::Projektdatei("BakSPS1.udf"), "U E 0.0\r\n");
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  // The two files are equal byte for byte: the backup is copied, and the layout done at opening
  // stays in the editor without being written back.
  EXPECT_EQ(LiesDatei(StationWindows::Projektdatei("SPS1.udf")),
            LiesDatei(StationWindows::Projektdatei("BakSPS1.udf")));
  // The editor shows the restored program as the opening parse laid it out.
  ASSERT_NE(StlDokument(0), nullptr);
  // Laying out puts a tab before the statement and one after each of its fields: U E 0.0 becomes
  // tab U tab E tab 0.0 tab. The document's Inhalt is kept in step with the model.
  EXPECT_EQ(StlDokument(0)->Programm.Text(), "\tU\tE\t0.0\t\r\n");
  EXPECT_EQ(StlDokument(0)->Inhalt, "\tU\tE\t0.0\t\r\n");
}

TEST_F(Stationsfenster, UnreadableProgramIsReportedAndLeftAlone) {
  const std::string datei = StationWindows::Projektdatei("SPS1.udf");
  // A directory of that name makes the open fail whatever rights the test runs with. Because the
  // name exists, the program does not count as missing, so neither a new file nor a backup may
  // take its place.
  std::filesystem::create_directory(datei);  // exists, but cannot be read as a file
  const std::size_t vorher = boxen.Calls().size();
  EXPECT_FALSE(StationWindows::OeffneSPSEditor(0));
  ASSERT_EQ(boxen.Calls().size(), vorher + 1);
  EXPECT_EQ(boxen.Calls().back().text, "Die Programmdatei\n" + datei + "\nkann nicht geöffnet werden !");
  EXPECT_TRUE(std::filesystem::is_directory(datei));
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen], 0);
}

TEST_F(Stationsfenster, UnsavedEditorIsNotDiscardedWithoutAsking) {
  const std::string datei = StationWindows::Projektdatei("SPS1.udf");
  SchreibeProgramm(datei, "U E 0.0\r\n");
  const std::string frage = "Sollen die Änderungenen im SPS-Editor von\nS1: Presse gespeichert werden ?";
  struct Fall {
    int verwerfen, antwort;
    bool gefragt;
    const char* danach;
  };
  // The rounds share one file and build on each other. It starts as 0.0; No leaves it so, Yes
  // stores 1.1, and the last round types 2.2 but discards it, so 1.1 remains.
  const Fall faelle[] = {
      {0, ID::No, true, "U E 0.0\r\n"},  // No keeps the file as it was
      {0, ID::Yes, true, "U E 1.1\r\n"},
      {1, ID::Yes, false, "U E 1.1\r\n"},  // the discard flag asks nothing
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.danach);
    SCOPED_TRACE(f.verwerfen);
    ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
    ASSERT_NE(StlDokument(0), nullptr);
    StlDokument(0)->Programm.SetzeText(f.verwerfen != 0 ? "U E 2.2\r\n" : "U E 1.1\r\n");
    // The close asks only for a document marked as changed, so the mark is set along with the new
    // text.
    StlDokument(0)->SetModifiedFlag();
    const std::size_t vorher = boxen.Calls().size();
    // The answer has to be waiting before the close, which asks from inside the call.
    boxen.Answer(f.antwort);
    StationWindows::SchliesseSPSEditor(0, f.verwerfen);
    ASSERT_EQ(boxen.Calls().size(), vorher + (f.gefragt ? 1 : 0));
    if (f.gefragt) {
      EXPECT_EQ(boxen.Calls().back().text, frage);
      // The style also carries an icon and other bits; the mask leaves the buttons to compare.
      EXPECT_EQ(boxen.Calls().back().style & MB::ButtonMask, MB::YesNo);
    } else {
      // vorher is read anew in each round, so emptying the list here does not upset the counting.
      boxen.ForgetCalls();
    }
    EXPECT_EQ(StationWindows::FindeSPSDokument(0), nullptr);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen], 0);
    EXPECT_EQ(LiesProgramm(datei), f.danach);
  }
}

TEST_F(Stationsfenster, WindowChooserOpensAndClosesAndAsksForUnsavedEditors) {
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(1));
  // Marked as changed so that closing it through the chooser has to ask. The text itself is
  // untouched.
  StationWindows::FindeSPSDokument(1)->SetModifiedFlag();
  QTimer::singleShot(0, [] {
    auto* wahl = dynamic_cast<CDialogOeffnenDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(wahl, nullptr);
    using K = projekt::Stationsfensterwahl;
    EXPECT_EQ(wahl->windowTitle().toStdString(), "Öffne Dialog ...");
    ASSERT_EQ(wahl->Stationen()->count(), 2);
    EXPECT_EQ(wahl->Stationen()->currentText().toStdString(), "S1: Presse");
    wahl->Kasten(K::Steuerung)->click();   // I/O monitor bar of station 1
    wahl->Kasten(K::Simulation)->click();  // scene of station 1
    SpeichereBild(wahl, "fensterwahl.png");
    wahl->Stationen()->setCurrentIndex(1);
    // Qt sends textActivated for a choice made by the user, not for setCurrentIndex(), so the
    // signal that makes the dialog switch stations is sent by hand.
    emit wahl->Stationen()->textActivated(QStringLiteral("S2: Band"));
    // The boxes show what is open now. The editor of station 2 is up, so its box is already
    // checked and the click below takes the check away, which closes the editor on OK.
    EXPECT_TRUE(wahl->Kasten(K::Editor)->isChecked());
    wahl->Kasten(K::Editor)->click();  // editor of station 2
    wahl->OkKnopf()->click();
  });
  boxen.Answer(ID::No);  // the unsaved editor closes without its changes
  frame->ExecuteCommand(Cmd::DialogeWaehlen);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0], 1);
  EXPECT_TRUE(frame->Interfacebalken(0)->isVisible());
  EXPECT_EQ(StationWindows::FindeSPSDokument(1), nullptr);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1], 0);
  EXPECT_EQ(boxen.Calls().back().text, "Sollen die Änderungenen im SPS-Editor von\nS2: Band gespeichert werden ?");
  // Which windows are open is part of the project, so a changed choice marks it for saving.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
}

TEST_F(Stationsfenster, RobotEditorOpensANewProgramWithItsTitle) {
  KopiereText(Robotertabelle[1].Roboter[0].Name, "RV-2A");
  ASSERT_TRUE(StationWindows::OeffneRoboterEditor(1, 0));
  StationDoc* doc = StationWindows::FindeRoboterDokument(1, 0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - Roboter-Editor von RV-2A");
  // The name counts the station from 1 but the robot from 0: station index 1 and robot 0 give
  // Roboter2_0.
  EXPECT_TRUE(std::filesystem::exists(StationWindows::Projektdatei("Roboter2_0.sdf")));
  // rfind with position 0 can match only at the very beginning, so this checks how the new program
  // starts and leaves the rest open.
  EXPECT_EQ(doc->Inhalt.rfind("100 'P1: RV-2A\nMarke von P1PRG1Name von P1100 'P2: RV-2A\n", 0), 0u);
  StationWindows::SchliesseRoboterEditor(1, 0, 0);
  EXPECT_EQ(StationWindows::FindeRoboterDokument(1, 0), nullptr);
}

// A project close goes past the editor's own close: it, too, ends the
// emulated controller and tells the panel.
TEST_F(Stationsfenster, ClosingARobotEditorJoinsItsEmulatedControllerAndTellsThePanel) {
  // The project's own way to the windows. It does not pass through StationWindows, so both closes
  // have to end the controller by themselves.
  Projektfenster projekt(*frame);
  struct Fall {
    const char* name;
    std::function<void()> schliesse;
  };
  const Fall faelle[] = {{"editor", [] { StationWindows::SchliesseRoboterEditor(0, 1, 1); }},
                         {"project", [&] { projekt.SchliesseRoboterEditor(0, 1, false); }}};
  // The record is filled by hand, as no scene supplies robots here. It needs its own station and
  // index, because the emulation is started with the record alone.
  Robotertabelle[0].Roboteranzahl = 2;
  Roboterdaten& robot = Robotertabelle[0].Roboter[1];
  robot.Station = 0;
  robot.Roboterindex = 1;
  robot.ExternerEditorAktiv = 1;
  robot.ExternerEditorNr = 0;
  CRobotDlg& panel = theRobotDlg(0);
  // The panel shows one robot at a time; it is set to the one being closed so that its connection
  // text is the one to change.
  panel.SetzeAktuellenRoboter(1);
  Emulationsoptionen ohneTrace;
  // An empty path keeps the emulation from writing a trace file.
  ohneTrace.tracepfad.clear();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The close took the editor's link choice over: listen again on a free port.
    robot.NetServerSelected = 1;
    // Port 0 lets the system choose a free one, so tests running side by side do not collide. The
    // number really in use is read with LauschenderPort().
    KopiereText(robot.NetServerPort, "0");
    ASSERT_TRUE(StationWindows::OeffneRoboterEditor(0, 1));
    ASSERT_TRUE(StarteSteuerungsemulation(robot, false, ohneTrace));
    // Written by hand to stand for a live connection. The close has to replace it with the text
    // for no connection.
    panel.Bild.verbindungstext = "Melfa IV (c) über Ethernet";
    ASSERT_GT(LauschenderPort(robot), 0);
    f.schliesse();
    EXPECT_EQ(StationWindows::FindeRoboterDokument(0, 1), nullptr);
    EXPECT_EQ(robot.VerbindungAktiv, 0);
    // After the close the thread must have been joined. A controller still running would keep
    // using the robot record after its editor is gone.
    EXPECT_FALSE(robot.Verbindungsthread.Vorhanden());
    EXPECT_EQ(LauschenderPort(robot), 0);
    EXPECT_EQ(panel.Bild.verbindungstext, "nicht verbunden");
  }
}

TEST_F(Stationsfenster, FramePumpStepsTheOpenScene) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  auto* view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
  ASSERT_NE(view, nullptr);
  // The tick is called directly, so the counters depend on calls and not on time: one tick gives
  // one step and one picture.
  ThePump().SimulationTick();
  EXPECT_EQ(view->Schritte, 1);
  EXPECT_EQ(view->Bilder, 1);
  // A size of zero is how the frame learns that it is minimised. The pump then leaves the scene
  // alone, and the tick that was skipped is not made up later: the count goes on from 1 to 2.
  frame->OnSize(0, 0);  // minimised
  ThePump().SimulationTick();
  EXPECT_EQ(view->Schritte, 1);
  frame->OnSize(800, 600);
  ThePump().SimulationTick();
  EXPECT_EQ(view->Schritte, 2);
}

}  // namespace

namespace {

TEST(Splash, ShownWhenAllowedHiddenByAKeyOrItsTimer) {
  QWidget haupt;
  haupt.resize(800, 600);
  // The switch is static. While it is off, Show() makes no window at all.
  CSplashWnd::SetEnabled(false);
  CSplashWnd::Show(&haupt);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  CSplashWnd::SetEnabled(true);
  CSplashWnd::Show(&haupt);
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  EXPECT_EQ(CSplashWnd::Current()->TimerPeriod(1), 2000);
  SpeichereBild(CSplashWnd::Current(), "splash.png");
  QKeyEvent taste(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // The key goes to the main window, not to the splash. It must vanish all the same, since the
  // user's keys arrive there.
  QApplication::sendEvent(&haupt, &taste);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  CSplashWnd::Show(&haupt);
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  // Fires the two-second timer at once instead of waiting for it.
  CSplashWnd::Current()->FireTimer(1);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  // Off again, so that no later test inherits the switch turned on.
  CSplashWnd::SetEnabled(false);
  QApplication::processEvents();
}

}  // namespace

namespace {

// Folder, project name and file name are joined without separators, which is why the folder has to
// bring its own slash.
TEST_F(Stationsfenster, ProgramFilesAreNamedAfterTheProjectInItsFolder) {
  EXPECT_EQ(StationWindows::Projektdatei("SPS1.udf"), Anwendungsdaten.Projektordner + "DemoSPS1.udf");
}

TEST_F(Stationsfenster, EditorOpensParsedAndMarkedUnchanged) {
  SchreibeProgramm(StationWindows::Projektdatei("SPS2.udf"), "U E 0.0\r\n= A 0.0\r\n");
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(1));
  CTessarundDoc* doc = StlDokument(1);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Programm.Text(), "\tU\tE\t0.0\t\r\n\t=\tA\t0.0\t\r\n");
  // Laying out the text at opening changes it, but this does not count as the user's change;
  // otherwise closing an untouched editor would ask about saving.
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(doc->Programm.Farben(0).empty());  // compiled, so coloured
  // The editor shows the parsed text, not the one read from the file.
  auto* view = dynamic_cast<CTessarundView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->Feld(), nullptr);
  // The Qt field ends its lines with \n alone, while the model keeps \r\n. The tabs are the same
  // in both.
  EXPECT_EQ(view->Feld()->toPlainText().toStdString(), "\tU\tE\t0.0\t\n\t=\tA\t0.0\t\n");
}

TEST_F(Stationsfenster, EditorTakesItsStoredPlacement) {
  // Larger than the stored rectangle, so the window fits where it was and nothing needs moving.
  frame->Fenster()->resize(1200, 900);
  frame->Fenster()->show();
  Fensterlage& lage = Anwendungsdaten.Editorfensterlage[0];
  // The length marks the record as filled; with 0 the rectangle is ignored, as the next test
  // shows.
  lage.length = FensterlageWerte * 4;
  lage.showCmd = 1;
  lage.rcNormalPosition[0] = 30;
  lage.rcNormalPosition[1] = 40;
  lage.rcNormalPosition[2] = 530;
  lage.rcNormalPosition[3] = 340;
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  StationDoc* doc = StationWindows::FindeSPSDokument(0);
  const CFrameWnd::Rechteck& r = doc->GetFirstView()->GetParentFrame()->NormalRect();
  EXPECT_EQ(r.links, 30);
  EXPECT_EQ(r.unten, 340);
  QMdiSubWindow* w = Unterfenster(frame, doc);
  ASSERT_NE(w, nullptr);
  // Stored are two corners, while QRect takes a size: 530 - 30 gives 500 and 340 - 40 gives 300.
  EXPECT_EQ(w->geometry(), QRect(30, 40, 500, 300));
  EXPECT_FALSE(w->isMinimized());
  EXPECT_FALSE(w->isMaximized());
}

TEST_F(Stationsfenster, EditorWithoutUsablePlacementOpensAtTheTopLeftInItsStandardSize) {
  struct Fall {
    const char* name;
    std::int32_t laenge, links, oben, rechts, unten;
  };
  // Each row fails for its own reason: no length, left beyond right, no area, and a width too
  // large for the type. In the last one right minus left is 2147483647 + 2147483647 = 4294967294,
  // more than a 32-bit signed value can hold, so the check must not compute it in that type.
  const Fall faelle[] = {
      {"nothing stored", 0, 30, 40, 530, 340},
      {"inverted", 44, 530, 40, 30, 340},
      {"empty", 44, 30, 40, 30, 40},
      {"beyond the screen range", 44, -2147483647, 0, 2147483647, 300},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Fensterlage& lage = Anwendungsdaten.Editorfensterlage[0];
    lage.length = f.laenge;
    lage.rcNormalPosition[0] = f.links;
    lage.rcNormalPosition[1] = f.oben;
    lage.rcNormalPosition[2] = f.rechts;
    lage.rcNormalPosition[3] = f.unten;
    ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
    StationDoc* doc = StationWindows::FindeSPSDokument(0);
    // The editor frame's own place: the top left in its standard size.
    const CFrameWnd::Rechteck& r = doc->GetFirstView()->GetParentFrame()->NormalRect();
    EXPECT_EQ(r.links, 0);
    EXPECT_EQ(r.oben, 0);
    EXPECT_EQ(r.rechts - r.links, CChildFrame::Standardbreite);
    EXPECT_EQ(r.unten - r.oben, CChildFrame::Standardhoehe);
    // Closed again so that the next round creates a new frame; an editor already open would only
    // be brought up with its old place.
    StationWindows::SchliesseSPSEditor(0, 1);
  }
}

TEST_F(Stationsfenster, ClosingTheProducersBringsBackNoElements) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  auto* view = dynamic_cast<CSimulationView*>(StationWindows::FindeSimulationView(0));
  ASSERT_NE(view, nullptr);
  QComboBox* combo = view->Rahmen()->Erzeugerauswahl();
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->itemText(0).toStdString(), "Keine Elemente");
  EXPECT_FALSE(combo->isEnabled());
  // Filled by hand to look like a scene with two producers, the second one selected. Taking the
  // producers away must bring back the single placeholder, selected, and disable the box.
  combo->clear();
  combo->addItem(QStringLiteral("Kiste"));
  combo->addItem(QStringLiteral("Palette"));
  combo->setCurrentIndex(1);
  combo->setEnabled(true);
  HebeErzeugerAuf(0);
  ASSERT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->currentText().toStdString(), "Keine Elemente");
  EXPECT_FALSE(combo->isEnabled());
}

TEST_F(Hauptrahmen, MdiAreaTilesItsBackgroundBitmapUnlessAColourIsSet) {
  CMdiClient* client = frame->MdiClient();
  ASSERT_NE(client, nullptr);
  ASSERT_TRUE(client->HatBitmap());
  const QImage kachel = client->Bitmap();
  ASSERT_FALSE(kachel.isNull());
  frame->Fenster()->resize(1000, 800);
  frame->Fenster()->show();
  QApplication::processEvents();
  QImage bild = frame->MdiArea()->viewport()->grab().toImage();
  // The picture must reach past two tiles, or the pixels one tile further on would lie outside it.
  ASSERT_GT(bild.width(), 2 * kachel.width());
  // Tiled from the top-left corner: the same pixel one tile further on.
  for (QPoint p : {QPoint(0, 0), QPoint(3, 5), QPoint(kachel.width() - 1, 7)}) {
    EXPECT_EQ(bild.pixel(p), kachel.pixel(p));
    EXPECT_EQ(bild.pixel(p + QPoint(kachel.width(), 0)), kachel.pixel(p));
    EXPECT_EQ(bild.pixel(p + QPoint(0, kachel.height())), kachel.pixel(p));
  }
  SpeichereBild(frame->Fenster(), "mdi_hintergrund.png");

  // The colour is read as red, green, blue from the high byte down and covers the bitmap; -1 takes
  // it away again, and the tiles come back without being reloaded.
  client->SetzeFarbe(0x204060);
  bild = frame->MdiArea()->viewport()->grab().toImage();
  EXPECT_EQ(bild.pixel(5, 5), qRgb(0x20, 0x40, 0x60));
  EXPECT_EQ(bild.pixel(kachel.width() + 3, 9), qRgb(0x20, 0x40, 0x60));

  client->SetzeFarbe(-1);
  bild = frame->MdiArea()->viewport()->grab().toImage();
  EXPECT_EQ(bild.pixel(3, 5), kachel.pixel(3, 5));

  // An unknown bitmap leaves none: the area's own background.
  EXPECT_FALSE(client->SetzeBitmap(9999));
  EXPECT_FALSE(client->HatBitmap());
  bild = frame->MdiArea()->viewport()->grab().toImage();
  EXPECT_EQ(bild.pixel(3, 5), frame->MdiArea()->palette().color(QPalette::Dark).rgb());
  // Loading the real bitmap again must work after a failed attempt.
  EXPECT_TRUE(client->SetzeBitmap(MdiHintergrundRessource));
}

// The old number is cut off up to the first colon and the new prefix put in front, so S12: Presse:
// links keeps its second colon. A text without a prefix just gets one, and S3: alone comes back
// with the blank that belongs to the prefix.
TEST(Stationsnummern, PrefixesAreRenumbered) {
  struct Fall {
    std::string text;
    const char* vorsatz;
    int nummer;
    std::string erwartet;
  };
  const Fall faelle[] = {
      {"S3: Band", "S%d: ", 2, "S2: Band"},
      {"S12: Presse: links", "S%d: ", 11, "S11: Presse: links"},
      {"I 4: SoftSPS", "I %d: ", 3, "I 3: SoftSPS"},
      {"S3:", "S%d: ", 2, "S2: "},
      {"ohne Vorsatz", "S%d: ", 1, "S1: ohne Vorsatz"},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(ProjectService::Umnummeriert(f.text, f.vorsatz, f.nummer), f.erwartet) << f.text;
}

// Four stations whose data can be told apart after a move: the count field holds 10 plus the old
// index, the program reads U E 0.0 to U E 3.0, and the scene file names its old number. What is
// found in a slot later therefore says which station it came from.
struct Stationsloeschung : Stationsfenster {
  void SetUp() override {
    Stationsfenster::SetUp();
    Anwendungsdaten.Stationsanzahl = 4;
    const char* namen[] = {"S1: Presse", "S2: Band", "S3: Lager", "S4: Roboter"};
    for (int i = 0; i < 4; ++i) {
      Stationstabelle[i].Stationname = namen[i];
      Stationstabelle[i].Interfacetext = "I " + std::to_string(i + 1) + ": SoftSPS";
      Stationstabelle[i].Stationsnummer = i;
      Stationstabelle[i].AnzahlDE = 10 + i;  // tells the records apart
      // Allocates the station's scene arrays and answers 0 on success. They are needed to see that
      // a deletion moves them along with the record.
      ASSERT_EQ(LegeSzenenfelderAn(i), 0);
      SchreibeProgramm(Datei("SPS", i + 1, ".udf"), "U E " + std::to_string(i) + ".0\r\n");
      SchreibeDatei(Datei("Station", i + 1, ".sim"), "Station " + std::to_string(i + 1));
    }
  }
  // The number counts from 1, unlike the table index: Datei(SPS, 2, .udf) is the program of slot
  // 1.
  std::string Datei(const char* art, int nummer, const char* endung) {
    return StationWindows::Projektdatei(art + std::to_string(nummer) + endung);
  }
};

TEST_F(Stationsloeschung, TimerThreeDeletesTheMarkedStationOnce) {
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 0;
  // The timer keeps ticking whether or not there is work, so a tick without a mark must change
  // nothing.
  frame->OnTimer(3);  // nothing marked
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 4);
  Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation] = 1;
  frame->OnTimer(3);
  // The mark is cleared as part of the deletion. If it stayed at 1, the next tick would delete the
  // station that has just moved into slot 1.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation], -1);
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 3);
  frame->OnTimer(3);
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 3);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);

  EXPECT_EQ(Stationstabelle[0].Stationname, "S1: Presse");
  EXPECT_EQ(Stationstabelle[1].Stationname, "S2: Lager");
  EXPECT_EQ(Stationstabelle[2].Stationname, "S3: Roboter");
  EXPECT_EQ(Stationstabelle[2].Interfacetext, "I 3: SoftSPS");
  // 12 is the value written for old index 2, so the whole record has moved down and not just its
  // name.
  EXPECT_EQ(Stationstabelle[1].AnzahlDE, 12);
  EXPECT_EQ(Stationstabelle[1].Stationsnummer, 1);
  EXPECT_GT(Stationstabelle[2].Koerperliste.Groesse(), 0);  // arrays moved with the record
  // The slot left over at the end must hold no arrays of its own; the moved record owns them now.
  EXPECT_EQ(Stationstabelle[3].Koerperliste.Groesse(), 0);

  // Program and scene files move at once.
  EXPECT_EQ(LiesProgramm(Datei("SPS", 2, ".udf")), "U E 2.0\r\n");
  EXPECT_EQ(LiesProgramm(Datei("SPS", 3, ".udf")), "U E 3.0\r\n");
  EXPECT_FALSE(std::filesystem::exists(Datei("SPS", 4, ".udf")));
  EXPECT_EQ(LiesDatei(Datei("Station", 2, ".sim")), "Station 3");
  EXPECT_EQ(LiesDatei(Datei("Station", 3, ".sim")), "Station 4");
  EXPECT_FALSE(std::filesystem::exists(Datei("Station", 4, ".sim")));
  EXPECT_EQ(frame->Interfacebalken(2)->windowTitle().toStdString(), "SPS-Interface von S3: Roboter");
  EXPECT_EQ(frame->Interfacebalken(3)->windowTitle().toStdString(), "Unknown");
  EXPECT_TRUE(frame->Interfacebalken(3)->isHidden());
}

TEST_F(Stationsloeschung, OpenWindowsOfMovedStationsTakeTheirNewNumbers) {
  // Three windows, three outcomes when station 1 goes: its own editor closes, the editor of index
  // 2 moves to 1 and the scene of index 3 to 2.
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(2));
  ASSERT_TRUE(StationWindows::OeffneSimulation(3));
  StationDoc* editor = StationWindows::FindeSPSDokument(2);
  StationDoc* szene = StationWindows::FindeSimulationDokument(3);
  // Unsaved text of the moved editor is what counts.
  dynamic_cast<CTessarundDoc&>(*editor).Programm.SetzeText("U E 9.9\r\n");
  editor->SetModifiedFlag();
  StationWindows::FindeSPSDokument(0)->SetModifiedFlag();
  const std::size_t meldungen = boxen.Calls().size();
  EXPECT_TRUE(frame->LoescheStation(0));
  // The deleted station's editor was marked as changed too, but its text goes with it, so asking
  // would make no sense.
  EXPECT_EQ(boxen.Calls().size(), meldungen);  // no save question for the deleted editor
  EXPECT_EQ(StationWindows::FindeSPSDokument(0), nullptr);
  // The same document object is found under the new index: the window is renumbered in place, not
  // closed and opened again.
  EXPECT_EQ(StationWindows::FindeSPSDokument(1), editor);
  EXPECT_EQ(editor->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - SPS-Editor von S2: Lager");
  // The text typed in the editor, not the U E 2.0 on disk, ends up in the file with the new
  // number.
  EXPECT_EQ(LiesProgramm(Datei("SPS", 2, ".udf")), "U E 9.9\r\n");
  EXPECT_FALSE(std::filesystem::exists(Datei("SPS", 4, ".udf")));
  // The station in between had no window open; its file moves down from number 2 to 1 just the
  // same.
  EXPECT_EQ(LiesProgramm(Datei("SPS", 1, ".udf")), "U E 1.0\r\n");
  EXPECT_EQ(StationWindows::FindeSimulationDokument(2), szene);
  EXPECT_EQ(szene->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - Simulation von S3: Roboter");
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 0], 0);
  // The flags follow their windows: the editor's from offset 2 to 1, the scene's from 3 to 2, and
  // the offsets left behind are cleared.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1], 1);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 2], 0);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 2], 1);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 3], 0);
}

TEST_F(Stationsloeschung, LastStationGoesWithoutMovingAndBadIndexesAreRefused) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(3));
  // Nothing lies behind the last station, so names and files of the others keep their numbers;
  // only its window, flag and files go.
  EXPECT_TRUE(frame->LoescheStation(3));
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 3);
  EXPECT_EQ(StationWindows::FindeSimulationDokument(3), nullptr);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 3], 0);
  EXPECT_FALSE(std::filesystem::exists(Datei("SPS", 4, ".udf")));
  EXPECT_EQ(LiesProgramm(Datei("SPS", 3, ".udf")), "U E 2.0\r\n");
  EXPECT_EQ(Stationstabelle[2].Stationname, "S3: Lager");
  // After the deletion the valid indexes are 0 to 2. Tried are the values just outside, one past
  // the whole table and one far beyond; each must be refused before anything is touched.
  for (int falsch : {-1, 3, 16, 1000}) {
    EXPECT_FALSE(frame->LoescheStation(falsch)) << falsch;
    EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 3);
  }
}

}  // namespace

namespace {

// Builds a robot record from the fields that decide its link. The texts are copied into the
// record's own character arrays, so the arguments need not outlive the call.
Roboterdaten Roboter(int extern_, int netz, const char* rechner, const char* netzport, const char* com) {
  Roboterdaten r;
  r.ExternerEditorAktiv = extern_;
  r.NetServerSelected = netz;
  KopiereText(r.NetServerName, rechner);
  KopiereText(r.NetServerPort, netzport);
  KopiereText(r.COM, com);
  return r;
}

TEST(RoboterVerbindung, ChoicesFollowTheStoredLink) {
  using V = std::vector<std::string>;
  // The first fields describe the stored link, ports and computer what the machine offers, and the
  // rest the expected lists with the index selected in each.
  struct Fall {
    const char* name;
    int extern_, netz;
    const char* rechner;
    const char* netzport;
    const char* com;
    V ports, computer;
    V verbindungen;
    int verbindung;
    V portliste;
    int port;
  };
  // An internal editor offers one entry and no port, whatever link is stored. Otherwise the list
  // is the serial entry followed by the computers, so pc2 as second computer has index 2. A
  // network link with computers present lists just its stored port, even if its own computer was
  // not found and the serial entry is selected. A stored serial port is selected if it exists; if
  // not, n.a. is added at the end while the first entry stays selected.
  const Fall faelle[] = {
      {"internal editor",
       0,
       1,
       "pc1",
       "5000",
       "/dev/ttyS0",
       {"/dev/ttyS0"},
       {"pc1"},
       {"Interner Editor"},
       0,
       {"keine"},
       0},
      {"network computer found",
       1,
       1,
       "pc2",
       "10001",
       "",
       {"/dev/ttyS0"},
       {"pc1", "pc2"},
       {"Seriell (RS232)", "pc1", "pc2"},
       2,
       {"10001"},
       0},
      {"network computer not found",
       1,
       1,
       "pc9",
       "10001",
       "",
       {},
       {"pc1"},
       {"Seriell (RS232)", "pc1"},
       0,
       {"10001"},
       0},
      {"network link without any computer",
       1,
       1,
       "pc2",
       "10001",
       "",
       {"/dev/ttyS0"},
       {},
       {"Seriell (RS232)"},
       0,
       {"n.a."},
       0},
      {"serial port present",
       1,
       0,
       "",
       "",
       "/dev/ttyUSB0",
       {"/dev/ttyS0", "/dev/ttyUSB0"},
       {"pc1"},
       {"Seriell (RS232)", "pc1"},
       0,
       {"/dev/ttyS0", "/dev/ttyUSB0"},
       1},
      {"serial port gone",
       1,
       0,
       "",
       "",
       "/dev/ttyUSB3",
       {"/dev/ttyS0", "/dev/ttyUSB0"},
       {},
       {"Seriell (RS232)"},
       0,
       {"/dev/ttyS0", "/dev/ttyUSB0", "n.a."},
       0},
      {"no serial port at all", 1, 0, "", "", "/dev/ttyS0", {}, {}, {"Seriell (RS232)"}, 0, {"n.a."}, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Roboterdaten r = Roboter(f.extern_, f.netz, f.rechner, f.netzport, f.com);
    // Ports and computers are handed in rather than searched for, so the result does not depend on
    // the machine running the test.
    const RoboterVerbindungswahl w = BaueVerbindungswahl(r, f.ports, f.computer);
    EXPECT_EQ(w.verbindungen, f.verbindungen);
    EXPECT_EQ(w.verbindung, f.verbindung);
    EXPECT_EQ(w.ports, f.portliste);
    EXPECT_EQ(w.port, f.port);
  }
}

TEST(RoboterVerbindung, ClosingReadsTheChoicesBack) {
  struct Fall {
    const char* name;
    int extern_;
    const char* verbindung;
    const char* port;
    int netz;
    const char* rechner;
    const char* netzport;
    const char* com;
  };
  const std::vector<std::string> ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
  // A port is taken as serial if it is in the list or is a COM name, which need not be listed. Any
  // other connection text is the name of a computer, and the port text is then stored as its
  // network port. n.a. is not a port, so the stored one stays. With the internal editor the
  // choices mean nothing and the record is left as it was.
  const Fall faelle[] = {
      {"serial port chosen", 1, "Seriell (RS232)", "/dev/ttyUSB0", 0, "alt", "4000", "/dev/ttyUSB0"},
      {"a COM name counts as serial", 1, "Seriell (RS232)", "COM3", 0, "alt", "4000", "COM3"},
      {"network computer and port", 1, "pc7", "10002", 1, "pc7", "10002", "/dev/ttyS9"},
      {"n.a. keeps the stored port", 1, "Seriell (RS232)", "n.a.", 0, "alt", "4000", "/dev/ttyS9"},
      {"internal editor changes nothing", 0, "Interner Editor", "keine", 1, "alt", "4000", "/dev/ttyS9"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case starts from the same record with a network link, so a field that should stay can
    // be told from one that was written.
    Roboterdaten r = Roboter(f.extern_, 1, "alt", "4000", "/dev/ttyS9");
    UebernimmVerbindungswahl(r, f.verbindung, f.port, ports);
    EXPECT_EQ(r.NetServerSelected, f.netz);
    EXPECT_STREQ(r.NetServerName, f.rechner);
    EXPECT_STREQ(r.NetServerPort, f.netzport);
    EXPECT_STREQ(r.COM, f.com);
  }
}

TEST_F(Stationsfenster, RobotEditorFrameShowsAndReadsBackItsLinkChoices) {
  Roboterdaten& robot = Robotertabelle[0].Roboter[1];
  KopiereText(robot.Name, "RH-5");
  ASSERT_TRUE(StationWindows::OeffneRoboterEditor(0, 1));
  auto* view = dynamic_cast<RoboterView*>(StationWindows::FindeRoboterDokument(0, 1)->GetFirstView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->Verbindungsauswahl(), nullptr);
  EXPECT_EQ(view->Verbindungsauswahl()->currentText().toStdString(), "Interner Editor");
  EXPECT_EQ(view->Portauswahl()->currentText().toStdString(), "keine");
  // The default link was shown first; the editor is closed because the choices are built when it
  // opens.
  StationWindows::SchliesseRoboterEditor(0, 1, 1);

  robot.ExternerEditorAktiv = 1;
  robot.NetServerSelected = 0;
  // A port that no machine has, so the list must end in n.a. whatever real ports there are.
  KopiereText(robot.COM, "/dev/ttyKeiner");
  ASSERT_TRUE(StationWindows::OeffneRoboterEditor(0, 1));
  // The former view went with its window, so the pointer is fetched again from the new document.
  view = dynamic_cast<RoboterView*>(StationWindows::FindeRoboterDokument(0, 1)->GetFirstView());
  QComboBox* verbindung = view->Verbindungsauswahl();
  QComboBox* port = view->Portauswahl();
  // The serial entry plus one for each network computer known to the program.
  ASSERT_EQ(verbindung->count(), 1 + Anwendungsdaten.Netzwerkrechneranzahl);
  EXPECT_EQ(verbindung->itemText(0).toStdString(), "Seriell (RS232)");
  EXPECT_EQ(port->itemText(port->count() - 1).toStdString(), "n.a.");
  EXPECT_EQ(port->currentIndex(), 0);
  QMdiSubWindow* w = Unterfenster(frame, StationWindows::FindeRoboterDokument(0, 1));
  ASSERT_NE(w, nullptr);
  EXPECT_GE(w->geometry().left(), 0);
  EXPECT_GE(w->geometry().top(), 0);
  SpeichereBild(frame->Fenster(), "roboter_editor.png");
  // The user picks a network computer and types a port.
  ASSERT_GE(verbindung->count(), 2);
  // Index 1 is the first computer, right after the serial entry. The port box accepts typed text,
  // so the number need not be in its list.
  verbindung->setCurrentIndex(1);
  port->setEditText(QStringLiteral("10005"));
  // Copied before the close, because the combo box is destroyed with its window.
  const std::string rechner = verbindung->itemText(1).toStdString();
  StationWindows::SchliesseRoboterEditor(0, 1, 1);
  EXPECT_EQ(robot.NetServerSelected, 1);
  EXPECT_EQ(std::string(robot.NetServerName), rechner);
  EXPECT_STREQ(robot.NetServerPort, "10005");
  // Choosing a network link writes computer and network port; the serial port stays stored for a
  // later change back.
  EXPECT_STREQ(robot.COM, "/dev/ttyKeiner");
  EXPECT_EQ(StationWindows::FindeRoboterDokument(0, 1), nullptr);
}

}  // namespace

namespace {

TEST_F(Hauptrahmen, AsksForAMaximisedWindowAtStart) {
  // Without a window manager the screen may not show it; the request is what counts.
  EXPECT_TRUE(frame->Fenster()->windowState().testFlag(Qt::WindowMaximized));
  EXPECT_TRUE(frame->Fenster()->isVisible());
}

}  // namespace

namespace {

// Collects the entries in the order shown, so one comparison covers number, order and text.
std::vector<std::string> Eintraege(QComboBox* box) {
  std::vector<std::string> r;
  for (int i = 0; i < box->count(); ++i) r.push_back(box->itemText(i).toStdString());
  return r;
}

// Follows the marking and the deleting through one open dialog. The dialog only marks a station in
// the globals; the frame's timer 3, or the next press, carries the deletion out.
TEST_F(Stationsloeschung, DialogMarksStationsAndTheTimerDeletesThem) {
  using V = std::vector<std::string>;
  bool gesehen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CStationLoeschenDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    gesehen = true;
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Stationen löschen ...");
    SpeichereBild(dlg, "stationen_loeschen.png");
    EXPECT_EQ(Eintraege(dlg->Auswahl()), (V{"S1: Presse", "S2: Band", "S3: Lager", "S4: Roboter"}));
    dlg->Auswahl()->setCurrentIndex(1);
    dlg->Loeschknopf()->click();
    // The list shows the stations as they will be numbered.
    EXPECT_EQ(Eintraege(dlg->Auswahl()), (V{"S1: Presse", "S2: Lager", "S3: Roboter"}));
    EXPECT_EQ(dlg->Auswahl()->currentIndex(), 0);
    // At this point the list is already one ahead: it shows three stations while the table still
    // holds four.
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation], 1);
    // Timer 3 runs while the dialog stays open.
    EXPECT_EQ(frame->TimerPeriod(3), 100);
    // Stands in for the tick after 100 ms. It must work while the dialog is open, since the modal
    // loop keeps timers running.
    EXPECT_TRUE(frame->FireTimer(3));
    EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 3);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation], -1);
    // Two quick presses: the first deletion is done before the second is looked up.
    dlg->Auswahl()->setCurrentIndex(2);
    dlg->Loeschknopf()->click();
    // The list now reads Presse, Lager, Roboter, so this marks Roboter. No tick follows before the
    // next press.
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation], 2);
    dlg->Auswahl()->setCurrentIndex(1);
    dlg->Loeschknopf()->click();
    // The second press first deletes the marked Roboter, going from 3 to 2, and then marks Lager.
    // Without that order the new mark would overwrite the first and Roboter would survive.
    EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 2);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation], 1);
    EXPECT_EQ(Eintraege(dlg->Auswahl()), (V{"S1: Presse"}));
    dlg->Beendenknopf()->click();
  });
  frame->ExecuteCommand(Cmd::StationLoeschen);
  ASSERT_TRUE(gesehen);
  // The timer lives only as long as the dialog, so the last mark must be dealt with before it
  // ends; hence the count of 1 below.
  EXPECT_FALSE(frame->HasTimer(3));
  // The press just before "Beenden" was carried out too.
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 1);
  EXPECT_EQ(Stationstabelle[0].Stationname, "S1: Presse");
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation], -1);
  EXPECT_EQ(LiesProgramm(Datei("SPS", 1, ".udf")), "U E 0.0\r\n");
  EXPECT_FALSE(std::filesystem::exists(Datei("SPS", 2, ".udf")));
}

TEST_F(Stationsloeschung, DeletingTheOnlyStationDisablesTheButton) {
  Anwendungsdaten.Stationsanzahl = 1;
  // The dialog gets the work to be done for a pending mark as a function. Here that is the same
  // tick the frame's timer would run.
  CStationLoeschenDlg dlg([this] { frame->OnTimer(3); });
  // Called directly instead of through DoModal, so the dialog can be worked without an event loop.
  dlg.OnInitDialog();
  ASSERT_TRUE(dlg.Loeschknopf()->isEnabled());
  dlg.Loeschknopf()->click();
  EXPECT_FALSE(dlg.Loeschknopf()->isEnabled());
  EXPECT_EQ(dlg.Auswahl()->count(), 0);
  // 0 is a real mark, for the first station; nothing marked is -1.
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ZuLoeschendeStation], 0);
  frame->OnTimer(3);
  EXPECT_EQ(Anwendungsdaten.Stationsanzahl, 0);
}

}  // namespace

namespace {

TEST_F(Stationsfenster, WindowChooserOpensTheEditorWithoutTheBackupCopy) {
  // A backup is there and the program file is not. Opened directly, the editor would restore it;
  // opened through the chooser it must start with an empty program and leave the backup untouched.
  SchreibeProgramm(StationWindows::Projektdatei("BakSPS1.udf"), "U E 7.7\r\n");
  QTimer::singleShot(0, [] {
    auto* wahl = dynamic_cast<CDialogOeffnenDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(wahl, nullptr);
    wahl->Kasten(projekt::Stationsfensterwahl::Editor)->click();  // editor of station 1
    wahl->OkKnopf()->click();
  });
  frame->ExecuteCommand(Cmd::DialogeWaehlen);
  StationDoc* doc = StationWindows::FindeSPSDokument(0);
  ASSERT_NE(doc, nullptr);
  // Looks for the backup's operand in the text, so the check holds however the editor lays the
  // text out.
  EXPECT_EQ(doc->Inhalt.find("7.7"), std::string::npos);
  EXPECT_EQ(LiesProgramm(StationWindows::Projektdatei("SPS1.udf")), "");
  EXPECT_EQ(LiesProgramm(StationWindows::Projektdatei("BakSPS1.udf")), "U E 7.7\r\n");
}

}  // namespace

namespace {

TEST_F(Hauptrahmen, ToolBarPicturesShowWhatTheCommandsDo) {
  struct Fall {
    int befehl;
    const char* thema;  // null: our own picture
  };
  const Fall faelle[] = {
      {Cmd::ProjektSpeichern, "document-save"},
      {Cmd::Ausschneiden, "edit-cut"},
      {Cmd::Kopieren, "edit-copy"},
      {Cmd::Einfuegen, "edit-paste"},
      {Cmd::Drucken, "document-print"},
      {Cmd::Info, "help-about"},
      {Cmd::StartenKnopf, "media-playback-start"},
      {Cmd::AnhaltenKnopf, "media-playback-stop"},
      {Cmd::Pause, "media-playback-pause"},
      {Cmd::Zuruecksetzen, nullptr},
      {Cmd::Drahtmodell, nullptr},
      {Cmd::SimulationEditieren, nullptr},
  };
  // Icons are told apart by their cache key. A picture used for two commands would be counted once
  // and make the set smaller than the table.
  std::set<qint64> bilder;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.befehl);
    QAction* a = frame->Aktion(f.befehl);
    ASSERT_NE(a, nullptr);
    ASSERT_FALSE(a->icon().isNull());
    if (f.thema != nullptr) {
      // Compared by its beginning only, so a longer name built on the theme name is accepted as
      // well.
      EXPECT_THAT(a->icon().name().toStdString(), testing::StartsWith(f.thema));
    }
    bilder.insert(a->icon().cacheKey());
  }
  EXPECT_EQ(bilder.size(), std::size(faelle));  // no two commands look alike
  auto* stecker = frame->Fenster()->findChild<QLabel*>(QStringLiteral("Schnittstellensymbol"));
  ASSERT_NE(stecker, nullptr);
  EXPECT_FALSE(stecker->pixmap().isNull());
  SpeichereBild(frame->Fenster(), "symbolleiste.png");
}

TEST_F(Hauptrahmen, EveryWindowShowsTheProgramsIcon) {
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_EQ(frame->Fenster()->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
  // Qt gives such a window the application's icon, which is why setting it once at start is
  // enough.
  QWidget fremd;  // a window of the program that sets no icon of its own
  EXPECT_EQ(fremd.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(Hauptrahmen, FileMenuHoldsTheProjectCommandsUnderTheirIdsAndPrompts) {
  struct Eintrag {
    const char* text;
    int id;
    const char* prompt;
  };
  // Both text and order count here: the rows are compared with the menu entries one by one from
  // the top. Further entries may follow the last row.
  const Eintrag tabelle[] = {
      {"Neues Projekt ...", 32779, "Erstellt ein neues Projekt."},
      {"Projekt öffnen ...", 32783, "Öffnet ein bestehendes Projekt."},
      {"Projekt schliessen", 32782, "Schliesst ein geöffnetes Projekt."},
      {"Projekt speichern", 32781, "Speichert das aktuelle Projekt."},
      {"Projekt speichern unter ...", 32784, "Speichert das aktuelle Projekt unter einem anderen Namen."},
      {"Projekt umbenennen ...", 32787, "Benennt ein bestehendes Projekt um."},
      {"Projekt löschen ...", 32786, "Löscht ein bestehendes Projekt."},
      {"Projekt hinzufügen ...", 32891, "Fügt dem bestehenden Projekt ein vorhandenes hinzu."},
      {"Station einfügen ...", 32777, "Fügt eine neue Station in das Projekt ein."},
      {"Station löschen ...", 32778, "Löscht eine Station aus dem Projekt."},
  };
  QMenu* datei = frame->Fenster()->menuBar()->actions().at(0)->menu();
  ASSERT_NE(datei, nullptr);
  std::vector<QAction*> eintraege;
  // Separators are skipped, so regrouping the menu does not shift the rows.
  for (QAction* a : datei->actions())
    if (!a->isSeparator()) eintraege.push_back(a);
  ASSERT_GE(eintraege.size(), std::size(tabelle));
  for (std::size_t i = 0; i < std::size(tabelle); ++i) {
    SCOPED_TRACE(tabelle[i].text);
    // The menu holds the very action that Aktion() returns, so enabling it or changing its text
    // there shows in the menu too.
    EXPECT_EQ(eintraege[i], frame->Aktion(tabelle[i].id));
    EXPECT_EQ(eintraege[i]->text().toStdString(), tabelle[i].text);
    EXPECT_EQ(eintraege[i]->statusTip().toStdString(), tabelle[i].prompt);
  }
}

namespace {
// An icon file of 32-bit pictures with their alpha (and an empty AND mask).
QByteArray IcoDatei(const std::vector<QImage>& bilder) {
  // The directory and the pictures grow in separate buffers, because a directory entry needs the
  // size of a picture that has to be built first. They are joined at the end.
  QByteArray kopf, daten;
  // Writes the low byte first whatever the order of the machine, as the format demands: 0x1234
  // becomes 34 12.
  auto wort = [](QByteArray& b, std::uint16_t w) {
    b.append(static_cast<char>(w & 0xFF));
    b.append(static_cast<char>(w >> 8));
  };
  auto dwort = [&](QByteArray& b, std::uint32_t d) {
    wort(b, static_cast<std::uint16_t>(d & 0xFFFF));
    wort(b, static_cast<std::uint16_t>(d >> 16));
  };
  wort(kopf, 0);
  wort(kopf, 1);
  wort(kopf, static_cast<std::uint16_t>(bilder.size()));
  // The first picture lies behind the 6-byte header and one 16-byte entry per picture. With three
  // pictures that is 6 + 48 = 54.
  std::uint32_t versatz = 6 + 16 * static_cast<std::uint32_t>(bilder.size());
  for (const QImage& roh : bilder) {
    const QImage bild = roh.convertToFormat(QImage::Format_ARGB32);
    const int w = bild.width(), h = bild.height();
    // A mask row has one bit per pixel and is padded to four bytes: 16 pixels give 47 / 32 * 4 = 4
    // bytes, 48 pixels give 79 / 32 * 4 = 8.
    const int maskenzeile = (w + 31) / 32 * 4;
    QByteArray eintrag;
    dwort(eintrag, 40);
    dwort(eintrag, static_cast<std::uint32_t>(w));
    // In an icon the header counts the rows of the picture and of its mask together, so 16 rows
    // are written as 32.
    dwort(eintrag, static_cast<std::uint32_t>(2 * h));
    wort(eintrag, 1);
    wort(eintrag, 32);
    // The six remaining header values; only the second, the size of the data, is filled. At 16 x
    // 16 it is 16 * 16 * 4 + 4 * 16 = 1088.
    for (int i = 0; i < 6; ++i) dwort(eintrag, i == 1 ? static_cast<std::uint32_t>(w * h * 4 + maskenzeile * h) : 0);
    // Rows are stored from the bottom up. Each ARGB value goes out low byte first, which gives the
    // order blue, green, red, alpha.
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) dwort(eintrag, bild.pixel(x, y));
    // All bits zero: the mask hides nothing and the alpha values alone decide what shows.
    eintrag.append(QByteArray(maskenzeile * h, '\0'));
    // Width and height have one byte each. 256 would become 0, which the format reads as 256, so
    // that is the largest edge that fits.
    kopf.append(static_cast<char>(w));
    kopf.append(static_cast<char>(h));
    kopf.append('\0');
    kopf.append('\0');
    wort(kopf, 1);
    wort(kopf, 32);
    dwort(kopf, static_cast<std::uint32_t>(eintrag.size()));
    dwort(kopf, versatz);
    // Moves on by header and data: after the 16 x 16 picture, 40 + 1088 bytes long, from 54 to
    // 1182.
    versatz += static_cast<std::uint32_t>(eintrag.size());
    daten.append(eintrag);
  }
  return kopf + daten;
}
}  // namespace

// The program folder ships the program's own picture as "Korvanta.ico";
// KORVANTA_WRITE_DEMO=1 writes it anew from the drawing.
TEST_F(Hauptrahmen, ShippedIconFileIsTheProgramsPictureAndIsLoadedAtStart) {
  const QString datei = QString::fromLatin1(KORVANTA_DATA) + QStringLiteral("/Korvanta.ico");
  const std::vector<int> kanten = {16, 32, 48};
  std::vector<QImage> gezeichnet;
  // The drawing is the reference; the file is compared with it below, and is also written from it
  // when asked.
  for (int k : kanten) gezeichnet.push_back(Programmsymbol().pixmap(k, k).toImage());
  // Off in a normal run, so the test only reads the shipped file. After a write the same checks
  // run on the new file.
  if (std::getenv("KORVANTA_WRITE_DEMO") != nullptr) {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(IcoDatei(gezeichnet));
  }
  QImageReader leser(datei, "ico");
  ASSERT_EQ(leser.imageCount(), 3) << leser.errorString().toStdString();
  for (std::size_t i = 0; i < kanten.size(); ++i) {
    SCOPED_TRACE(kanten[i]);
    ASSERT_TRUE(leser.jumpToImage(static_cast<int>(i)));
    const QImage gelesen = leser.read().convertToFormat(QImage::Format_ARGB32);
    const QImage soll = gezeichnet[i].convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(gelesen.size(), soll.size());
    int abweichend = 0;
    for (int y = 0; y < soll.height(); ++y)
      for (int x = 0; x < soll.width(); ++x) {
        const QRgb a = gelesen.pixel(x, y), b = soll.pixel(x, y);
        // A difference of up to 2 is allowed, since converting to and from premultiplied alpha
        // rounds. The colour is compared only where the drawing is not fully transparent;
        // elsewhere it cannot be seen and may differ.
        if (std::abs(qAlpha(a) - qAlpha(b)) > 2 || (qAlpha(b) > 0 && std::abs(qRed(a) - qRed(b)) > 2)) ++abweichend;
      }
    EXPECT_EQ(abweichend, 0);
  }
  EXPECT_TRUE(app->LadeIcon(datei.toStdString()));
  // One size for each picture in the file, so none of the three was lost while loading.
  EXPECT_EQ(frame->Fenster()->windowIcon().availableSizes().size(), 3);
}

TEST_F(Hauptrahmen, StatusBarShowsTheHighlightedEntrysPromptThenBereit) {
  QStatusBar* status = frame->Fenster()->statusBar();
  EXPECT_EQ(status->currentMessage().toStdString(), "Bereit");
  struct Fall {
    int befehl;
    const char* text;
  };
  const Fall faelle[] = {
      {Cmd::NeuesProjekt, "Erstellt ein neues Projekt."},
      {Cmd::ProjektSpeichernUnter, "Speichert das aktuelle Projekt unter einem anderen Namen."},
      {Cmd::StationLoeschen, "Löscht eine Station aus dem Projekt."},
      {Cmd::Kollision, "Kollisionsparameter ändern"},
      {Cmd::Symbolleiste, "Bereit"},  // no prompt of its own
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.befehl);
    QAction* a = frame->Aktion(f.befehl);
    ASSERT_NE(a, nullptr);
    // Sends the window the same status tip as pointing at the entry in the menu, so no mouse has
    // to be moved.
    a->showStatusText(frame->Fenster());
    EXPECT_EQ(status->currentMessage().toStdString(), f.text);
    // An empty tip normally clears the bar. The frame has to put its standing text back instead.
    QStatusTipEvent weg{QString()};  // the pointer leaves the menu
    QApplication::sendEvent(frame->Fenster(), &weg);
    EXPECT_EQ(status->currentMessage().toStdString(), "Bereit");
  }
}

}  // namespace

namespace {

// The project code calls the user interface through these tables, and an empty entry would show up
// only when its command runs. So they are checked as a whole right after the start.
TEST_F(Hauptrahmen, StartedProgramLeavesNoHookOfTheProjectFilesEmpty) {
  const projekt::Anbindungen& a = projekt::Anbindung();
  EXPECT_NE(a.Dokumente, nullptr);
  EXPECT_NE(a.Leisten, nullptr);
  EXPECT_TRUE(a.ErmittleRoboter);
  EXPECT_TRUE(a.ErzeugeKoerperMesh);
  EXPECT_TRUE(a.AppendProjektTexture);
  EXPECT_EQ(a.Oberflaeche, &projekt::Oberflaeche());
  EXPECT_NE(a.Oberflaeche, nullptr);
  EXPECT_TRUE(a.SperreProjekt && a.GibProjektFrei);
  const Fremddialogtabelle& d = Fremddialoge();
  EXPECT_TRUE(d.FrageProjektname && d.WaehleProjektdatei && d.WaehleStationsfenster);
  const Projektanbindung& p = Projektdateien();
  EXPECT_TRUE(p.LadeSurfaceDat && p.LadeProjekt && p.LadeFensterzustand && p.SchliesseProjekt && p.FuehreBefehlAus &&
              p.ErmittleSystemtexturen);
  app.reset();  // the frame takes its services back when it goes
  // The tables are global and outlive the frame. Once it has gone, an entry left in place would
  // point to a destroyed object.
  EXPECT_EQ(projekt::Anbindung().Dokumente, nullptr);
  EXPECT_EQ(projekt::Anbindung().Leisten, nullptr);
  EXPECT_EQ(projekt::Anbindung().Oberflaeche, nullptr);
  EXPECT_FALSE(projekt::Anbindung().SperreProjekt);
}

TEST_F(Hauptrahmen, MovingTheWindowKeepsItsRectangle) {
  QMainWindow* w = frame->Fenster();
  // The frame starts maximised; it has to be a normal window before its place can be set.
  w->showNormal();
  w->setGeometry(60, 50, 700, 500);
  // A move without a new size must be enough to record the rectangle.
  w->move(80, 70);
  QApplication::processEvents();
  const QRect r = w->frameGeometry();
  const std::int32_t* rahmen = Anwendungsdaten.Hauptfensterrahmen;
  EXPECT_EQ(rahmen[0], r.left());
  EXPECT_EQ(rahmen[1], r.top());
  // The right and bottom edges are stored as the first pixel outside. QRect::right() would give
  // left + width - 1, so the sum is formed here.
  EXPECT_EQ(rahmen[2], r.left() + r.width());
  EXPECT_EQ(rahmen[3], r.top() + r.height());
  EXPECT_NE(rahmen[2], 0);
}

TEST_F(Stationsfenster, FaceMarkingOffTakesTheFaceMarkAway) {
  // Allocates the arrays before the count is set and before bodies are marked, as both rely on the
  // list being there.
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  Stationstabelle[0].Koerperanzahl = 3;
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  Stationstabelle[0].Koerperliste[1].Markiert = 1;
  // Bodies and faces are not marked at the same time, so turning face marking on drops the
  // selected body.
  frame->ExecuteCommand(Cmd::FlaechenMarkieren);  // on: the selection goes
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren], 1);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[1].Markiert, 0);
  Stationstabelle[0].Koerperliste[2].Teilmarkierung = 4;  // a face the user marked
  frame->ExecuteCommand(Cmd::FlaechenMarkieren);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::FlaechenMarkieren], 0);
  // -1 stands for no marked face; 0 would be a face of its own.
  EXPECT_EQ(Stationstabelle[0].Koerperliste[2].Teilmarkierung, -1);
}

TEST_F(Stationsfenster, SceneWindowTakesItsStoredPlacementOrTheDefault) {
  frame->Fenster()->resize(1200, 900);
  frame->Fenster()->show();
  ASSERT_EQ(LegeSzenenfelderAn(0), 0);
  ASSERT_EQ(LegeSzenenfelderAn(1), 0);
  Stationstabelle[0].Koerperanzahl = 2;
  // Left marked on purpose: opening the scene has to start without a selection.
  Stationstabelle[0].Koerperliste[0].Markiert = 1;
  Fensterlage& lage = Anwendungsdaten.Simulationsfensterlage[0];
  lage.length = FensterlageWerte * 4;
  lage.showCmd = 1;
  const std::int32_t rechteck[4] = {20, 30, 620, 430};
  // The four values are left, top, right and bottom, so the window is 600 wide and 400 high.
  std::copy(rechteck, rechteck + 4, lage.rcNormalPosition);
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  StationDoc* doc = StationWindows::FindeSimulationDokument(0);
  const CFrameWnd::Rechteck& r = doc->GetFirstView()->GetParentFrame()->NormalRect();
  EXPECT_EQ(r.links, 20);
  EXPECT_EQ(r.oben, 30);
  EXPECT_EQ(r.rechts, 620);
  EXPECT_EQ(r.unten, 430);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[0].Markiert, 0);

  // A length of 0 in the second station's record means nothing was stored, so its window opens at
  // the top left in the scene's own size of 700 x 600.
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));  // nothing stored
  const CFrameWnd::Rechteck& d =
      StationWindows::FindeSimulationDokument(1)->GetFirstView()->GetParentFrame()->NormalRect();
  EXPECT_EQ(d.links, 0);
  EXPECT_EQ(d.oben, 0);
  EXPECT_EQ(d.rechts, 700);
  EXPECT_EQ(d.unten, 600);
}

TEST_F(Stationsfenster, CascadeLeavesEveryWindowLargeEnoughForItsContent) {
  frame->Fenster()->showNormal();
  frame->Fenster()->resize(1000, 800);
  QApplication::processEvents();
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(1));
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  // Together three kinds of window with different minimum sizes, so the common size has to suit
  // the largest of them.
  ASSERT_TRUE(StationWindows::OeffneRoboterEditor(1, 0));
  QApplication::processEvents();
  frame->ExecuteCommand(Cmd::Ueberlappend);
  QApplication::processEvents();
  const QSize flaeche = frame->MdiArea()->viewport()->size();
  const QList<QMdiSubWindow*> fenster = frame->MdiArea()->subWindowList();
  ASSERT_EQ(fenster.size(), 4);
  // Collects the left edges. Four different ones for four windows mean that no window exactly
  // covers another's title bar.
  std::set<int> spalten;
  for (QMdiSubWindow* w : fenster) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    const QRect g = w->geometry();
    EXPECT_GE(g.width(), flaeche.width() * 2 / 3);
    EXPECT_GE(g.height(), flaeche.height() * 2 / 3);
    // A window pressed below its minimum would cut its content off, so the share of the area alone
    // is not enough.
    EXPECT_GE(g.width(), w->minimumSizeHint().width());
    EXPECT_GE(g.height(), w->minimumSizeHint().height());
    EXPECT_TRUE(QRect(QPoint(0, 0), flaeche).contains(g)) << g.x() << "," << g.y();
    spalten.insert(g.left());
  }
  EXPECT_EQ(spalten.size(), 4u);  // stepped, so every title bar shows
  SpeichereBild(frame->Fenster(), "ueberlappend.png");
}

// Sixteen scene windows on a 1920 x 1200 main window: "Nebeneinander" lays
// them out in the MDI area, minimised ones too, and the main window keeps its size.
TEST_F(Stationsfenster, TileKeepsSixteenSceneWindowsInsideTheAreaAndTheMainWindowItsSize) {
  // The table is filled to its last slot, with scene arrays for each, because a scene is opened
  // for every station.
  Anwendungsdaten.Stationsanzahl = MaxStationen;
  for (int s = 0; s < MaxStationen; ++s) {
    Stationstabelle[s].Stationname = "S" + std::to_string(s + 1) + ": Station";
    ASSERT_EQ(LegeSzenenfelderAn(s), 0);
  }
  frame->Fenster()->showNormal();
  frame->Fenster()->resize(1920, 1200);
  QApplication::processEvents();
  for (int s = 0; s < MaxStationen; ++s) ASSERT_TRUE(StationWindows::OeffneSimulation(s)) << s;
  // One is minimised beforehand: tiling has to restore it, or it would be missing from the grid.
  StationWindows::MinimiereSimulation(3);
  QApplication::processEvents();
  // Taken after the windows are open, so that only the tiling itself can be blamed for a change.
  const QSize vorher = frame->Fenster()->size();
  frame->ExecuteCommand(Cmd::Nebeneinander);
  QApplication::processEvents();
  EXPECT_EQ(frame->Fenster()->size(), vorher);
  const QRect flaeche(QPoint(0, 0), frame->MdiArea()->viewport()->size());
  const QList<QMdiSubWindow*> fenster = frame->MdiArea()->subWindowList();
  ASSERT_EQ(fenster.size(), MaxStationen);
  std::set<std::pair<int, int>> ecken;
  for (QMdiSubWindow* w : fenster) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(flaeche.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y() << " "
                                                 << w->geometry().width() << "x" << w->geometry().height();
    // Sixteen different corners mean that no window was laid exactly on another.
    ecken.insert({w->geometry().x(), w->geometry().y()});
  }
  EXPECT_EQ(ecken.size(), static_cast<std::size_t>(MaxStationen));  // side by side, none on another
  SpeichereBild(frame->Fenster(), "nebeneinander16.png");
}

TEST_F(Stationsfenster, ClosingTheProjectLeavesTheMainWindowNoWiderThanTheScreen) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  frame->Fenster()->showNormal();
  const QRect bildschirm = frame->Fenster()->screen()->availableGeometry();
  // Made larger than the screen in both directions, as a layout from a bigger screen might leave
  // it. The close has to bring it back inside.
  frame->Fenster()->resize(bildschirm.width() + 257, bildschirm.height() + 40);
  QApplication::processEvents();
  boxen.AnswerAlways(ID::No);
  frame->ExecuteCommand(Cmd::ProjektSchliessen);
  QApplication::processEvents();
  EXPECT_FALSE(Anwendungsdaten.ProjektGeladen());
  EXPECT_LE(frame->Fenster()->frameGeometry().width(), bildschirm.width());
  EXPECT_LE(frame->Fenster()->frameGeometry().height(), bildschirm.height());
  EXPECT_TRUE(bildschirm.contains(frame->Fenster()->frameGeometry()));
}

// The window menu lists the open windows and checks the active one; its
// entries bring a covered window to the front.
TEST_F(Stationsfenster, WindowMenuListsTheOpenWindowsAndChecksTheActiveOne) {
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  ASSERT_TRUE(StationWindows::OeffneSimulation(1));
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(1));
  QApplication::processEvents();
  QMenu* menue = nullptr;
  for (QAction* a : frame->Fenster()->menuBar()->actions())
    if (a->text() == QStringLiteral("&Fenster")) menue = a->menu();
  ASSERT_NE(menue, nullptr);
  // The entries are made when the menu is about to show, so the signal is sent by hand instead of
  // opening the menu.
  emit menue->aboutToShow();
  std::vector<std::string> eintraege;
  std::string aktiv;
  QAction* erstes = nullptr;
  for (QAction* a : menue->actions()) {
    // The window entries carry data; the menu's fixed commands have none and are passed over.
    if (!a->data().isValid()) continue;
    eintraege.push_back(a->text().toStdString());
    if (a->isChecked()) aktiv = a->text().toStdString();
    if (erstes == nullptr) erstes = a;
  }
  ASSERT_EQ(eintraege.size(), 3u);
  EXPECT_EQ(eintraege[0], "&1 Demo - Simulation von S1: Presse");
  ASSERT_NE(frame->MdiArea()->activeSubWindow(), nullptr);
  // The entries follow the order of the sub-windows and count from 1, so position 2 in the list is
  // entry 3.
  const int nummer = static_cast<int>(frame->MdiArea()->subWindowList().indexOf(frame->MdiArea()->activeSubWindow()));
  EXPECT_EQ(aktiv,
            "&" + std::to_string(nummer + 1) + " " + frame->MdiArea()->activeSubWindow()->windowTitle().toStdString());
  erstes->trigger();
  QApplication::processEvents();
  EXPECT_EQ(frame->MdiArea()->activeSubWindow()->windowTitle().toStdString(), "Demo - Simulation von S1: Presse");
  // Opened again, the menu has the same entries once.
  emit menue->aboutToShow();
  int zahl = 0;
  for (QAction* a : menue->actions())
    if (a->data().isValid()) ++zahl;
  EXPECT_EQ(zahl, 3);
}

TEST_F(Stationsloeschung, DeletedStationLeavesTheBarsOfItsSlot) {
  // Bars of all four stations are titled and shown by hand, so that one left over after the
  // deletion would be noticed.
  for (int i = 0; i < 4; ++i) {
    frame->Interfacebalken(i)->setWindowTitle(
        QString::fromStdString("SPS-Interface von " + Stationstabelle[i].Stationname));
    frame->Roboterbalken(i)->setWindowTitle(
        QString::fromStdString("Roboter-Interface von " + Stationstabelle[i].Stationname));
    frame->Interfacebalken(i)->show();
    frame->Roboterbalken(i)->show();
  }
  ASSERT_TRUE(frame->LoescheStation(1));
  ASSERT_EQ(Anwendungsdaten.Stationsanzahl, 3);
  const char* namen[] = {"S1: Presse", "S2: Lager", "S3: Roboter"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frame->Interfacebalken(i)->windowTitle().toStdString(), std::string("SPS-Interface von ") + namen[i]);
    EXPECT_EQ(frame->Roboterbalken(i)->windowTitle().toStdString(), std::string("Roboter-Interface von ") + namen[i]);
  }
  // The fourth slot has no station any more. Its bars return to the state of an unused slot
  // instead of showing the station that moved away.
  for (QDockWidget* bar : {frame->Interfacebalken(3), frame->Roboterbalken(3)}) {
    EXPECT_EQ(bar->windowTitle().toStdString(), "Unknown");
    EXPECT_TRUE(bar->isHidden());
  }
}

TEST_F(Stationsfenster, QuittingAModifiedProjectAsksOnceAndKeepsTheBarsShown) {
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;  // e.g. a wire changed
  frame->Interfacebalken(1)->show();
  const std::size_t vorher = boxen.Calls().size();
  boxen.Answer(ID::Yes);
  // Copied first, because quitting closes the project and with it the folder stored in the
  // globals.
  const std::string ordner = Anwendungsdaten.Projektordner;
  EXPECT_TRUE(frame->OnCloseMain());
  // Saving the project and saving the layout belong to the same quit and must share one question.
  ASSERT_EQ(boxen.Calls().size(), vorher + 1);
  EXPECT_EQ(boxen.Calls().back().text, projekt::SpeicherFrage);
  EXPECT_EQ(boxen.Calls().back().Buttons(), MB::YesNo);
  const std::string bar = ordner + "DemoBarState.bar";
  ASSERT_TRUE(std::filesystem::exists(bar)) << bar;

  // The next start with this project shows the bar again.
  frame->Interfacebalken(1)->hide();
  std::string dock;
  ASSERT_TRUE(projekt::LeseLeistendatei(LiesDatei(bar), dock));
  EXPECT_TRUE(projekt::Anbindung().Leisten->WendeDockzustandAn(dock));
  // Asks whether the bar would show inside the main window; plain visibility would also depend on
  // the main window itself, which has been through its close.
  EXPECT_TRUE(frame->Interfacebalken(1)->isVisibleTo(frame->Fenster()));
}

// No refuses everything at once: neither the file with the bars nor a backup of the project may
// appear beside it.
TEST_F(Stationsfenster, QuittingAModifiedProjectWithNoWritesNoLayoutEither) {
  Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
  frame->Interfacebalken(1)->show();
  boxen.Answer(ID::No);
  const std::string ordner = Anwendungsdaten.Projektordner;
  EXPECT_TRUE(frame->OnCloseMain());
  EXPECT_EQ(boxen.Calls().back().text, projekt::SpeicherFrage);
  EXPECT_FALSE(std::filesystem::exists(ordner + "DemoBarState.bar"));
  EXPECT_FALSE(std::filesystem::exists(ordner + "DemoBak.bak"));
}

// The catalogue tree's names, as far as the bar shows them: the entries of
// every group, the widest first.
int BreitesterAbgeschnittenerName(CKoerperTreeCtrl* baum) {
  // Closed groups give their entries no rectangle, so the tree is opened before anything is
  // measured.
  baum->expandAll();
  QApplication::processEvents();
  const QFontMetrics fm(baum->font());
  // The largest overhang in pixels, starting at 0, so 0 means that each name fits. A text ending
  // at 260 in a view 250 wide gives 10.
  int fehlt = 0;
  for (QTreeWidgetItemIterator it(baum); *it != nullptr; ++it) {
    const QRect r = baum->visualItemRect(*it);
    if (r.isEmpty()) continue;
    // The end of a name is its left edge plus the icon, a margin of 6 and the width of the text.
    const int rechts = r.left() + baum->iconSize().width() + 6 + fm.horizontalAdvance((*it)->text(0));
    fehlt = std::max(fehlt, rechts - baum->viewport()->width());
  }
  return fehlt;
}

TEST_F(Hauptrahmen, ShippedLayoutDocksTheCatalogueWideEnoughForItsNames) {
  Anwendungsdaten.Programmordner = KORVANTA_DATA;
  std::string dock;
  ASSERT_TRUE(projekt::LeseLeistendatei(LiesDatei(std::string(KORVANTA_DATA) + "/DefaultState.bar"), dock));
  frame->Fenster()->showNormal();
  frame->Fenster()->resize(1280, 800);
  QApplication::processEvents();
  // Applied after the window has its size, because the widths of docked bars are fitted to the
  // room that is there.
  ASSERT_TRUE(projekt::Anbindung().Leisten->WendeDockzustandAn(dock));
  frame->Katalogbalken()->show();
  QApplication::processEvents();
  auto* katalog = dynamic_cast<CKoerperKatalog*>(frame->Katalogbalken()->widget());
  ASSERT_NE(katalog, nullptr);
  // Fills the catalogue's tree, which the measuring below needs; the count check makes sure that
  // it is not measured empty.
  katalog->ErzeugeSteuerelemente();
  QApplication::processEvents();
  ASSERT_GT(katalog->Baum()->topLevelItemCount(), 0);
  EXPECT_GE(frame->Katalogbalken()->width(), 250);
  EXPECT_LE(BreitesterAbgeschnittenerName(katalog->Baum()), 0);
  SpeichereBild(frame->Fenster(), "standardlayout.png");
}

// A width the user gave the catalogue bar comes back with the project's
// layout, also where the layout is the program's default one.
TEST_F(Stationsfenster, CatalogueWidthTheUserSetComesBackWithTheLayout) {
  Anwendungsdaten.Programmordner = KORVANTA_DATA;
  frame->Fenster()->showNormal();
  frame->Fenster()->resize(1280, 800);
  frame->Katalogbalken()->show();
  QApplication::processEvents();
  // An odd width that no default would give by chance.
  frame->Fenster()->resizeDocks({frame->Katalogbalken()}, {333}, Qt::Horizontal);
  QApplication::processEvents();
  ASSERT_EQ(frame->Katalogbalken()->width(), 333);
  ASSERT_TRUE(projekt::SpeicherFensterzustand());
  // Changed again after saving, so 333 can return only through the stored value.
  frame->Fenster()->resizeDocks({frame->Katalogbalken()}, {150}, Qt::Horizontal);
  QApplication::processEvents();
  struct Fall {
    const char* name;
    bool eigeneDatei;
  };
  for (const Fall& f : {Fall{"project layout", true}, Fall{"default layout", false}}) {
    SCOPED_TRACE(f.name);
    if (!f.eigeneDatei) {
      // With the project's layout and its backup both gone, the program's default layout is used.
      // The width must still be the user's.
      std::filesystem::remove(Anwendungsdaten.Projektordner + "DemoBarState.bar");
      std::filesystem::remove(Anwendungsdaten.Projektordner + "DemoBakBarState.bar");
    }
    projekt::LadeFensterzustand();
    QApplication::processEvents();
    EXPECT_EQ(frame->Katalogbalken()->width(), 333);
    frame->Fenster()->resizeDocks({frame->Katalogbalken()}, {150}, Qt::Horizontal);
    QApplication::processEvents();
  }
}

// Needs no frame: a damaged or outdated shipped file shows up here before the tests that apply it.
TEST(Standardlayout, ShippedLayoutFileIsOneTheFrameCanApply) {
  std::string dock;
  ASSERT_TRUE(projekt::LeseLeistendatei(LiesDatei(std::string(KORVANTA_DATA) + "/DefaultState.bar"), dock));
  EXPECT_FALSE(dock.empty());
}

}  // namespace

namespace {

TEST_F(Hauptrahmen, HelpTopicsShowTheShippedGermanHelp) {
  Anwendungsdaten.Programmordner = KORVANTA_DATA;
  frame->ExecuteCommand(Cmd::Hilfethemen);
  EXPECT_EQ(boxen.Calls().size(), 1u);  // only the start's message
  QTextBrowser* hilfe = Hilfefenster::Aktuell();
  ASSERT_NE(hilfe, nullptr);
  EXPECT_TRUE(hilfe->isVisible());
  EXPECT_EQ(hilfe->source().fileName().toStdString(), "index.html");
  EXPECT_EQ(hilfe->documentTitle().toStdString(), "Simulation Korvanta – Hilfe: Hauptfenster");
  SpeichereBild(hilfe, "hilfe.png");
  // The help is a window of its own, apart from the frame, so it is closed before the next test
  // asks for the current one.
  hilfe->close();
}

TEST(Hilfe, EveryWindowHasAPageAndEveryLinkLeadsToOne) {
  const QDir ordner(QString::fromLatin1(KORVANTA_DATA) + QStringLiteral("/Hilfe"));
  const QStringList seiten = {"index.html",      "menues.html",      "szene.html",
                              "stl-editor.html", "verdrahtung.html", "roboter-editor.html"};
  // Takes the targets in double quotes that contain no #, so jumps within a page are left out.
  const QRegularExpression verweis(QStringLiteral("href=\"([^\"#]+)\""));
  for (const QString& seite : seiten) {
    SCOPED_TRACE(seite.toStdString());
    QFile f(ordner.filePath(seite));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("lang=\"de\"")));
    for (auto it = verweis.globalMatch(text); it.hasNext();) {
      const QString ziel = it.next().captured(1);
      // A target counts as a file name relative to the help folder, which is how the pages refer
      // to each other.
      EXPECT_TRUE(QFileInfo::exists(ordner.filePath(ziel))) << ziel.toStdString();
    }
  }
}

TEST_F(Stationsfenster, ContextHelpShowsThePageOfTheActiveWindow) {
  Anwendungsdaten.Programmordner = KORVANTA_DATA;
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  // The page depends on the active window: with a scene in front it is the scene's page and not
  // the index that the help topics open.
  frame->ExecuteCommand(Cmd::Kontexthilfe);
  ASSERT_NE(Hilfefenster::Aktuell(), nullptr);
  EXPECT_EQ(Hilfefenster::Aktuell()->source().fileName().toStdString(), "szene.html");
  Hilfefenster::Aktuell()->close();
}

}  // namespace
