// The STL editor inside the whole program on a real X display: started on
// the shipped program folder, the demo station's editor opens through the
// shell with its program, and the program drives the station.
#include <gmock/gmock.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "Programmaufbau.h"
#include "app/ui/Fenstervorlagen.h"
#include "app/ui/StationWindows.h"
#include "app/ui/TessarundApp.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"
#include "platform/ini/UserProfile.h"
#include "platform/services/Services.h"
#include "platform/services/TestServices.h"
#include "platform/ui/MDIFrameWnd.h"
#include "softplc/ui/ChildFrame.h"
#include "softplc/ui/DebugView.h"
#include "softplc/ui/TessarundDoc.h"
#include "softplc/ui/TessarundView.h"

namespace {

namespace fs = std::filesystem;

// The program's windows, with the STL editor's pieces in the shell's slot.
void RegistriereMitStlEditor() {
  // RegistriereFenster() comes first, and the three SpsEditor factories are then assigned over
  // whatever it left in that slot. Vorlagen() is shared by the whole process, so TearDown calls
  // RegistriereFenster() again for the tests that follow.
  RegistriereFenster();
  Vorlagen().SpsEditor.Dokument = [] { return std::make_unique<CTessarundDoc>(); };
  Vorlagen().SpsEditor.Rahmen = [] { return std::make_unique<CChildFrame>(); };
  Vorlagen().SpsEditor.Ansicht = [] { return std::make_unique<CTessarundView>(); };
}

struct ImProgramm : testing::Test {
  void SetUp() override {
    // The globals are reset and the windows registered before the application exists, because
    // InitInstance() and the editor work on both.
    ResetGlobals();
    RegistriereMitStlEditor();
    ASSERT_TRUE(profil.isValid());
    ASSERT_TRUE(programm.isValid());
    // The profile is moved to a temporary folder before the application is built, so the test
    // neither reads nor changes the settings of the user who runs it.
    UserProfile::SetFolderOverride(profil.path().toStdString());
    // The program gets a copy of the data folder, so whatever it writes there stays out of the
    // source tree and goes with the temporary folder.
    fs::copy(KORVANTA_DATA, programm.path().toStdString(), fs::copy_options::recursive);
    vorherOrdner = fs::current_path();
    fs::current_path(programm.path().toStdString());
    // From here on message boxes are recorded instead of waiting for a click. The previous service
    // is kept for TearDown.
    vorher = services::SetMessageBoxes(&boxen);
  }
  void TearDown() override {
    // The application goes first, while the recorder, the folders and the globals it may still use
    // while closing are in place.
    app.reset();
    services::SetMessageBoxes(vorher);
    fs::current_path(vorherOrdner);
    // FilePath() has to be asked while the folder override is still set, otherwise it would name a
    // different profile from the one this test used.
    ForgetProfile(UserProfile::FilePath());
    UserProfile::SetFolderOverride({});
    ResetGlobals();
    RegistriereFenster();
  }
  QTemporaryDir profil, programm;
  fs::path vorherOrdner;
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorher = nullptr;
  std::unique_ptr<CTessarundApp> app;
};

TEST_F(ImProgramm, TheDemoStationsEditorOpensWithItsProgramAndRunsIt) {
  app = std::make_unique<CTessarundApp>();
  app->infoZeigen = false;
  app->meldungenAufBildschirm = false;
  ASSERT_TRUE(app->InitInstance());
  // The streamed text is evaluated only when the expectation fails, so Calls()[0] is read only if
  // there is at least one entry.
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  ASSERT_TRUE(StationWindows::OeffneSPSEditor(0));
  auto* doc = dynamic_cast<CTessarundDoc*>(StationWindows::FindeSPSDokument(0));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  EXPECT_FALSE(doc->IsModified());
  auto* view = dynamic_cast<CTessarundView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->Feld(), nullptr);
  EXPECT_TRUE(view->Feld()->toPlainText().contains(QString::fromUtf8("Förderstrecke")));
  EXPECT_TRUE(view->Feld()->toPlainText().contains(QStringLiteral("Meldeleuchte H1")));
  for (int z = 0; z < doc->Programm.Zeilenanzahl(); ++z) EXPECT_FALSE(doc->Programm.IstRot(z)) << z;
  EXPECT_FALSE(doc->Programm.Farben(0).empty());
  ASSERT_NE(view->Lauf(), nullptr);

  // Run: the sensor's input lights the lamp's output.
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  Stationstabelle[0].BildDE[0] = 0x01;
  // The timer handler is called directly, which gives one cycle without waiting for a real timer
  // to fire.
  view->Lauf()->OnTimer(SpsLauf::TimerZyklus);
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0x01);

  QWidget* fenster = view->Feld()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
  // The splitter is looked for twice: by name below the field's parent, and as that parent itself.
  // If neither search finds one, the sizes stay as they are.
  if (auto* teiler = view->Feld()->parentWidget()->findChild<QSplitter*>(QStringLiteral("SpsEditorTeiler")))
    teiler->setSizes({330, 370});
  if (auto* teiler = qobject_cast<QSplitter*>(view->Feld()->parentWidget())) teiler->setSizes({330, 370});
  QTest::qWait(200);
  // The picture is for looking at only. The result of save() is not checked, so an unwritable
  // folder does not fail the test.
  fenster->grab().save("/tmp/stl_shell.png");

  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
  view->Lauf()->OnTimer(SpsLauf::TimerZyklus);
  // The doc and view pointers must not be used after this call, since the editor is closed. Only
  // the lookup and the station's flag are asked afterwards.
  StationWindows::SchliesseSPSEditor(0, 0);
  EXPECT_EQ(StationWindows::FindeSPSDokument(0), nullptr);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 0], 0);
  EXPECT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
}

}  // namespace
