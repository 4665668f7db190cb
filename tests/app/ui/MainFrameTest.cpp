// The main frame and the station windows on real (offscreen) Qt widgets.
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/FramePump.h"
#include "app/Globals.h"
#include "app/ui/MainFrame.h"
#include "app/ui/StationDocuments.h"
#include "app/ui/FensterWahlDlg.h"
#include "app/ui/OpcPeriodeDlg.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "resources/CommandIds.h"
#include "UiTestSupport.h"

namespace {

struct Hauptrahmen : testing::Test {
    void SetUp() override
    {
        ResetGlobals();
        ASSERT_TRUE(profil.isValid());
        UserProfile::SetFolderOverride(profil.path().toStdString());
        vorher = services::SetMessageBoxes(&boxen);
        app = std::make_unique<CTessarundApp>();
        app->infoZeigen = false;
        app->meldungenAufBildschirm = false;
        ASSERT_TRUE(app->InitInstance());
        frame = app->MainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        app.reset();
        services::SetMessageBoxes(vorher);
        ForgetProfile(UserProfile::FilePath());
        UserProfile::SetFolderOverride({});
    }
    QTemporaryDir profil;
    RecordingMessageBoxes boxen;
    IMessageBoxService* vorher = nullptr;
    std::unique_ptr<CTessarundApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(Hauptrahmen, StartsWithoutProjectWithItsMenusToolBarAndLinks)
{
    ASSERT_EQ(boxen.Calls().size(), 1u);
    EXPECT_EQ(boxen.Calls()[0].text, "Letztes Projekt kann nicht automatisch\ngeladen werden. \n\nBitte manuell laden ! ");
    EXPECT_EQ(boxen.Calls()[0].caption, "Simulation Korvanta");
    EXPECT_EQ(frame->Schnittstellen(), (std::vector<std::string>{"SoftSPS", "Ethernet"}));
    EXPECT_EQ(frame->Menuleiste(), (std::vector<std::string>{"&Datei", "A&usführen", "&Ansicht", "E&xtras", "?"}));
    EXPECT_EQ(frame->Fenster()->windowTitle().toStdString(), "Simulation Korvanta - Kein Projekt geladen ...");
    EXPECT_EQ(frame->Basistitel(), "Simulation Korvanta 2.0");
    EXPECT_EQ(frame->Katalogbalken()->windowTitle().toStdString(), "Teile und Komponenten");
    EXPECT_EQ(frame->Strukturbalken()->windowTitle().toStdString(), "Aufbau der Stationen");
    EXPECT_EQ(frame->Werkzeugbalken()->windowTitle().toStdString(), "Werkzeuge");
    EXPECT_EQ(frame->Interfacebalken(15)->windowTitle().toStdString(), "Unknown");
    EXPECT_FALSE(frame->Interfacebalken(0)->isVisible());
    EXPECT_EQ(ThePump().Tickfreigabe, 1);
    EXPECT_TRUE(frame->HasTimer(2));
    SpeichereBild(frame->Fenster(), "hauptrahmen.png");
}

TEST_F(Hauptrahmen, ProfileKeyIsPelmarokAndBarPlacesSurviveARestart)
{
    EXPECT_EQ(UserProfile::Key(), "Pelmarok");
    frame->Fenster()->addDockWidget(Qt::RightDockWidgetArea, frame->Interfacebalken(3));
    EXPECT_TRUE(frame->OnCloseMain());
    app.reset();
    ResetGlobals();
    app = std::make_unique<CTessarundApp>();
    app->infoZeigen = false;
    app->meldungenAufBildschirm = false;
    ASSERT_TRUE(app->InitInstance());
    frame = app->MainFrame();
    EXPECT_EQ(frame->Fenster()->dockWidgetArea(frame->Interfacebalken(3)), Qt::RightDockWidgetArea);
    EXPECT_TRUE(frame->Interfacebalken(3)->isHidden());  // shown only by a project's layout
}

TEST_F(Hauptrahmen, HelpWithoutItsFileSaysSo)
{
    Anwendungsdaten.Programmordner = "/nicht/da";
    frame->ExecuteCommand(Cmd::Hilfethemen);
    ASSERT_EQ(boxen.Calls().size(), 2u);
    EXPECT_EQ(boxen.Calls()[1].text, "Die Hilfedatei\n/nicht/da/Hilfe/index.html\nist nicht vorhanden !");
}

TEST_F(Hauptrahmen, UpdatePassDisablesProjectCommandsWithoutProject)
{
    frame->OnUpdateCmdUI();
    EXPECT_FALSE(frame->Aktion(Cmd::ProjektSpeichern)->isEnabled());
    EXPECT_FALSE(frame->Aktion(Cmd::StartenKnopf)->isEnabled());
    EXPECT_TRUE(frame->Aktion(Cmd::ProjektOeffnen)->isEnabled());
    EXPECT_TRUE(frame->Aktion(Cmd::Info)->isEnabled());
    EXPECT_FALSE(frame->Aktion(Cmd::Verdrahtung)->isEnabled());
}

TEST_F(Hauptrahmen, OpcDialogStoresTheClampedPeriod)
{
    QTimer::singleShot(0, [] {
        auto* dlg = static_cast<COpcPeriodeDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->feld->text().toStdString(), "500");
        dlg->feld->setText(QStringLiteral("50"));
        dlg->OnOK();
    });
    frame->ExecuteCommand(Cmd::OpcDcom);
    EXPECT_EQ(frame->OPC_Refresh, 100);
}

TEST_F(Hauptrahmen, EditModeToggleHidesCatalogueWhenTurnedOff)
{
    frame->Katalogbalken()->show();
    frame->ExecuteCommand(Cmd::SimulationEditieren);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren], 1);
    frame->ExecuteCommand(Cmd::SimulationEditieren);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren], 0);
    EXPECT_TRUE(frame->Katalogbalken()->isHidden());
}

struct Stationsfenster : Hauptrahmen {
    void SetUp() override
    {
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

TEST_F(Stationsfenster, SceneWindowOpensWithTitleAndClosesAgain)
{
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen], 1);
    StationDoc* doc = StationWindows::FindeSimulationDokument(0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - Simulation von S1: Presse");
    EXPECT_NE(StationWindows::FindeSimulationView(0), nullptr);
    EXPECT_EQ(frame->Menuleiste().size(), 7u);
    SpeichereBild(frame->Fenster(), "stationsfenster.png");
    Stationstabelle[0].Stationname = "S1: Neue Presse";
    StationWindows::SetzeSimulationTitel(0);
    EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - Simulation von S1: Neue Presse");
    StationWindows::SchliesseSimulation(0);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen], 0);
    EXPECT_EQ(StationWindows::FindeSimulationDokument(0), nullptr);
    EXPECT_EQ(frame->Menuleiste().size(), 5u);
}

TEST_F(Stationsfenster, SceneWithoutDeviceClosesAtOnceAndSetsNoFlag)
{
    SzenenView::GeraetVerfuegbar = false;
    EXPECT_FALSE(StationWindows::OeffneSimulation(1));
    SzenenView::GeraetVerfuegbar = true;
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1], 0);
    EXPECT_EQ(StationWindows::FindeSimulationDokument(1), nullptr);
    EXPECT_TRUE(frame->Children().empty());
}

TEST_F(Stationsfenster, MissingProgramIsCreatedAndTitled)
{
    ASSERT_TRUE(StationWindows::OeffneSPSEditor(1));
    const std::string datei = StationWindows::Projektdatei("SPS2.udf");
    EXPECT_TRUE(std::filesystem::exists(datei));
    StationDoc* doc = StationWindows::FindeSPSDokument(1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - SPS-Editor von S2: Band");
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1], 1);
    Stationstabelle[1].Stationname = "S2: Zuführung";
    StationWindows::SetzeSPSEditorTitel(1);
    EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - SPS-Editor von S2: Zuführung");
    StationWindows::SchliesseSPSEditor(1, 0);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 1], 0);
}

TEST_F(Stationsfenster, BackupIsRestoredWhenTheProgramIsMissing)
{
    {
        std::ofstream bak(StationWindows::Projektdatei("BakSPS1.udf"), std::ios::binary);
        bak << "U E 0.0\r\n";
    }
    ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
    EXPECT_EQ(StationWindows::FindeSPSDokument(0)->Inhalt, "U E 0.0\r\n");
    EXPECT_TRUE(std::filesystem::exists(StationWindows::Projektdatei("SPS1.udf")));
}

TEST_F(Stationsfenster, UnreadableProgramIsReportedAndLeftAlone)
{
    const std::string datei = StationWindows::Projektdatei("SPS1.udf");
    std::filesystem::create_directory(datei);  // exists, but cannot be read as a file
    const std::size_t vorher = boxen.Calls().size();
    EXPECT_FALSE(StationWindows::OeffneSPSEditor(0));
    ASSERT_EQ(boxen.Calls().size(), vorher + 1);
    EXPECT_EQ(boxen.Calls().back().text, "Die Programmdatei\n" + datei + "\nkann nicht geöffnet werden !");
    EXPECT_TRUE(std::filesystem::is_directory(datei));
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen], 0);
}

TEST_F(Stationsfenster, UnsavedEditorIsNotDiscardedWithoutAsking)
{
    ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
    StationDoc* doc = StationWindows::FindeSPSDokument(0);
    doc->SetModifiedFlag();
    boxen.Answer(ID::Cancel);
    StationWindows::SchliesseSPSEditor(0, 0);
    EXPECT_NE(StationWindows::FindeSPSDokument(0), nullptr);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen], 1);
    EXPECT_EQ(boxen.Calls().back().style & MB::ButtonMask, MB::YesNoCancel);
    // With the discard flag the changes go without a question.
    const std::size_t fragen = boxen.Calls().size();
    StationWindows::SchliesseSPSEditor(0, 1);
    EXPECT_EQ(boxen.Calls().size(), fragen);
    EXPECT_EQ(StationWindows::FindeSPSDokument(0), nullptr);
}

TEST_F(Stationsfenster, WindowChooserOpensAndClosesAndAsksForUnsavedEditors)
{
    ASSERT_TRUE(StationWindows::OeffneSPSEditor(1));
    StationWindows::FindeSPSDokument(1)->SetModifiedFlag();
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* wahl = static_cast<CFensterWahlDlg*>(dlg);
        EXPECT_EQ(wahl->windowTitle().toStdString(), "Öffne Dialog ...");
        ASSERT_EQ(wahl->kaestchen.size(), 2u);
        SpeichereBild(wahl, "fensterwahl.png");
        wahl->kaestchen[0][0]->setChecked(true);  // I/O monitor bar of station 1
        wahl->kaestchen[0][3]->setChecked(true);  // scene of station 1
        wahl->kaestchen[1][2]->setChecked(false); // editor of station 2
        wahl->OnOK();
    });
    boxen.Answer(ID::Cancel);  // keep the unsaved editor open
    frame->ExecuteCommand(Cmd::DialogeWaehlen);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0], 1);
    EXPECT_TRUE(frame->Interfacebalken(0)->isVisible());
    EXPECT_NE(StationWindows::FindeSPSDokument(1), nullptr);
    EXPECT_EQ(boxen.Calls().back().style & MB::ButtonMask, MB::YesNoCancel);
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert], 1);
}

TEST_F(Stationsfenster, RobotEditorOpensANewProgramWithItsTitle)
{
    KopiereText(Robotertabelle[1].Roboter[0].Name, "RV-2A");
    ASSERT_TRUE(StationWindows::OeffneRoboterEditor(1, 0));
    StationDoc* doc = StationWindows::FindeRoboterDokument(1, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetFirstView()->GetParentFrame()->GetWindowText(), "Demo - Roboter-Editor von RV-2A");
    EXPECT_TRUE(std::filesystem::exists(StationWindows::Projektdatei("Roboter2_0.sdf")));
    EXPECT_EQ(doc->Inhalt.rfind("100 'P1: RV-2A\r\nMarke von P1\r\nP2\r\nName von P1\r\n", 0), 0u);
    StationWindows::SchliesseRoboterEditor(1, 0, 0);
    EXPECT_EQ(StationWindows::FindeRoboterDokument(1, 0), nullptr);
}

TEST_F(Stationsfenster, FramePumpStepsTheOpenScene)
{
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
    auto* view = dynamic_cast<SzenenView*>(StationWindows::FindeSimulationView(0));
    ASSERT_NE(view, nullptr);
    ThePump().SimulationTick();
    EXPECT_EQ(view->Schritte, 1);
    EXPECT_EQ(view->Bilder, 1);
    frame->OnSize(0, 0);  // minimised
    ThePump().SimulationTick();
    EXPECT_EQ(view->Schritte, 1);
    frame->OnSize(800, 600);
    ThePump().SimulationTick();
    EXPECT_EQ(view->Schritte, 2);
}

}  // namespace

namespace {

TEST(Splash, ShownWhenAllowedHiddenByAKeyOrItsTimer)
{
    QWidget haupt;
    haupt.resize(800, 600);
    CSplashWnd::SetEnabled(false);
    CSplashWnd::Show(&haupt);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::SetEnabled(true);
    CSplashWnd::Show(&haupt);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(CSplashWnd::Current()->TimerPeriod(1), 2000);
    SpeichereBild(CSplashWnd::Current(), "splash.png");
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&haupt, &taste);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::Show(&haupt);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    CSplashWnd::Current()->FireTimer(1);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::SetEnabled(false);
    QApplication::processEvents();
}

}  // namespace
