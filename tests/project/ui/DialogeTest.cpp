// The three project dialogs driven through their widgets in a real window;
// each leaves a screenshot in the temporary folder ("korvanta-dialoge").
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "project/ui/DialogOeffnenDlg.h"
#include "project/ui/FilePickCtrl.h"
#include "project/ui/NewProjectDlg.h"

namespace fs = std::filesystem;
using projekt::Stationsfensterwahl;

namespace {

// The session bus connection of the X platform plugin keeps one buffer until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }

// A failed ASSERT leaves only this helper, not the calling test, and requires the function to
// return void. Activating the window gives the widgets focus for the simulated keys.
void Zeige(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QApplication::processEvents();
}

// An item view takes a double click only after a press on the same row.
void Doppelklick(QListWidget* liste, int zeile) {
  // The rectangle is in viewport coordinates, so the events go to the viewport and not to the list
  // itself. The row must exist.
  const QPoint p = liste->visualItemRect(liste->item(zeile)).center();
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, p);
}

// The folder lies outside the fixture's own temporary folder, so the pictures survive TearDown; a
// later run overwrites those of the same name.
void Bildschirmfoto(QWidget& w, const std::string& name) {
  w.show();
  QApplication::processEvents();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const fs::path ordner = fs::temp_directory_path() / "korvanta-dialoge";
  fs::create_directories(ordner);
  const QImage bild = w.grab().toImage();
  ASSERT_FALSE(bild.isNull());
  ASSERT_TRUE(bild.save(QString::fromStdString((ordner / (name + ".png")).string())));
}

// Gives each test fresh globals, an empty folder of its own and a message box service that records
// instead of opening a window. Without the recorder a real message box would wait for a user and
// halt the test.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
    vorher_ = services::SetMessageBoxes(&boxen_);
    // mkdtemp replaces the six X in place, hence the writable string, and creates the folder under
    // the resulting unique name.
    std::string vorlage = (fs::temp_directory_path() / "korvanta-dialog-XXXXXX").string();
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    ordner_ = vorlage;
  }
  void TearDown() override {
    // The previous service goes back before boxen_ is destroyed with the fixture, otherwise the
    // global pointer would dangle.
    services::SetMessageBoxes(vorher_);
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(ordner_, ec);
    ResetGlobals();
  }
  // Creates missing parent folders and replaces a file that already exists. The stream is a
  // temporary, so the content is written and the file closed when the statement ends.
  void Datei(const std::string& name, const std::string& inhalt = "x") {
    fs::create_directories((ordner_ / name).parent_path());
    std::ofstream(ordner_ / name, std::ios::binary) << inhalt;
  }
  // Returns the visible texts in list order as UTF-8, so one comparison checks content, spelling
  // and sorting together.
  std::vector<std::string> Zeilen(QListWidget* l) {
    std::vector<std::string> z;
    for (int i = 0; i < l->count(); ++i) z.push_back(l->item(i)->text().toStdString());
    return z;
  }

  RecordingMessageBoxes boxen_;
  IMessageBoxService* vorher_ = nullptr;
  fs::path ordner_;
};

}  // namespace

// Types into the name field as a user would and checks that a bad or surplus character brings one
// message and leaves the accepted text alone. The message counts add up over the test.
TEST_F(DialogTest, NewProjectDialogChecksEveryKeystroke) {
  CNewProjectDlg dlg;
  ASSERT_TRUE(dlg.OnInitDialog());
  Zeige(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Projektname ...");
  QTest::keyClicks(dlg.Namensfeld(), QString::fromUtf8("Übung"));
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the b
  // of "bung" would become part of \x9C.
  EXPECT_EQ(dlg.Namensfeld()->text().toStdString(),
            "\xC3\x9C"
            "bung");
  QTest::keyClicks(dlg.Namensfeld(), QString::fromUtf8("ß"));
  ASSERT_EQ(boxen_.Count(), 1u);
  EXPECT_EQ(boxen_.Last().text, "Unerlaubtes Zeichen '\xC3\x9F' !");
  EXPECT_EQ(boxen_.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(boxen_.Last().Icon(), MB::IconWarning);
  EXPECT_EQ(dlg.Namensfeld()->text().toStdString(),
            "\xC3\x9C"
            "bung");
  // The position counts characters, not bytes: five letters, although the umlaut makes the UTF-8
  // text six bytes long.
  EXPECT_EQ(dlg.Namensfeld()->cursorPosition(), 5);

  dlg.Namensfeld()->clear();
  QTest::keyClicks(dlg.Namensfeld(), QString(30, QChar('a')));
  // Thirty characters are still allowed, so the count stays at the one message from before; the
  // next key is the first to go over.
  EXPECT_EQ(boxen_.Count(), 1u);
  QTest::keyClicks(dlg.Namensfeld(), "b");
  ASSERT_EQ(boxen_.Count(), 2u);
  EXPECT_EQ(boxen_.Last().text, "Maximal 30 Zeichen !");
  EXPECT_EQ(dlg.Namensfeld()->text(), QString(30, QChar('a')));
  EXPECT_EQ(dlg.Namensfeld()->cursorPosition(), 30);

  // A pasted hyphen goes everywhere in the text.
  dlg.Namensfeld()->clear();
  QTest::keyClicks(dlg.Namensfeld(), "Roboterzelle");
  // insert brings the four characters in as a single change, so both hyphens have to be removed in
  // one pass while A and B stay.
  dlg.Namensfeld()->insert("-A-B");
  EXPECT_EQ(boxen_.Last().text, "Unerlaubtes Zeichen '-' !");
  EXPECT_EQ(dlg.Namensfeld()->text().toStdString(), "RoboterzelleAB");
  Bildschirmfoto(dlg, "NewProjectDlg");
  dlg.OkKnopf()->click();
  EXPECT_EQ(dlg.result(), IDOK);
  // The accepted name is not the typed one: RoboterzelleAB comes back as RobotzelleAB, and the
  // field is updated to match the result.
  EXPECT_EQ(dlg.Projektname, "RobotzelleAB");
  EXPECT_EQ(dlg.Namensfeld()->text().toStdString(), "RobotzelleAB");
}

// Runs one folder through deleting, browsing and renaming. The steps build on each other, since
// later row numbers depend on what earlier steps removed.
TEST_F(DialogTest, FilePickDialogListsDeletesAndRenamesProjects) {
  for (const char* n : {"beta.prj", "Alpha.prj", "_x.prj", "10.prj", "MEIN PROJEKT.PRJ", "Notiz.txt"}) Datei(n);
  // Overwrites the placeholder with a project of one station, which ties betaStation1.sim to it
  // for the deletion below.
  Datei("beta.prj", "[PROJEKT]\r\nStationen=1\r\n");
  Datei("betaStation1.sim");
  Datei("Ordner/innen.prj");
  Datei(".versteckt/a.prj");
  Anwendungsdaten.Projektordner = ordner_.string() + "/";
  // Makes Alpha the open project, the one the dialog has to refuse to delete.
  Anwendungsdaten.Projektname = "Alpha";

  CFilePickCtrl dlg;
  dlg.SetFolder(ordner_.string() + "/");
  dlg.Mode = projekt::Dateiauswahl::ProjektLoeschen;
  dlg.Vorbereiten("Bitte zu l\xC3\xB6schendes Projekt w\xC3\xA4hlen ...");
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Bitte zu l\xC3\xB6schendes Projekt w\xC3\xA4hlen ...");
  EXPECT_EQ(dlg.Aktionsknopf()->text().toStdString(), "L\xC3\xB6schen");
  EXPECT_EQ(dlg.Abbruchknopf()->text().toStdString(), "Fertig");
  EXPECT_TRUE(dlg.BitmapKnopf()->isHidden());
  EXPECT_EQ(dlg.Typen()->currentText().toStdString(), "Projektdatei (*.prj)");
  // The way up comes first, then folders, then projects sorted without regard to case. Spelling is
  // adjusted for display only, beta.prj to Beta.prj; the text file and the hidden folder are left
  // out.
  EXPECT_EQ(Zeilen(dlg.Liste()), (std::vector<std::string>{"[Ein Verzeichnis h\xC3\xB6her]", "Ordner", "10.prj",
                                                           "Alpha.prj", "Beta.prj", "Mein Projekt.prj", "_x.prj"}));
  Bildschirmfoto(dlg, "FilePickCtrl");

  // The open project is refused and the dialog closes.
  dlg.Liste()->setCurrentRow(3);
  dlg.Aktionsknopf()->click();
  ASSERT_EQ(boxen_.Count(), 1u);
  EXPECT_EQ(boxen_.Last().text, "Bitte schliessen Sie zuerst das Projekt !");
  EXPECT_TRUE(fs::exists(ordner_ / "Alpha.prj"));

  // Another one goes with its files, under its real name.
  dlg.Vorbereiten("Bitte zu l\xC3\xB6schendes Projekt w\xC3\xA4hlen ...");
  Zeige(dlg);
  // Alpha was refused and is still listed, so the rows have not moved and row 4 is Beta.prj.
  dlg.Liste()->setCurrentRow(4);
  dlg.Aktionsknopf()->click();
  EXPECT_FALSE(fs::exists(ordner_ / "beta.prj"));
  EXPECT_FALSE(fs::exists(ordner_ / "betaStation1.sim"));
  EXPECT_EQ(dlg.Liste()->findItems("Beta.prj", Qt::MatchExactly).size(), 0);
  // The count includes the earlier refusal, so the deletion asked exactly once. The recorder's
  // reply lets it go ahead, and the question uses the name on disk, not the capitalised one.
  ASSERT_EQ(boxen_.Count(), 2u);
  EXPECT_EQ(boxen_.Last().text, "Soll das Projekt beta mit allen seinen Dateien gel\xC3\xB6scht werden ?");

  // Into the folder and up again.
  Doppelklick(dlg.Liste(), 1);
  EXPECT_EQ(dlg.Ordnerzeile()->text().toStdString(), ordner_.string() + "/Ordner/");
  EXPECT_EQ(Zeilen(dlg.Liste()), (std::vector<std::string>{"[Ein Verzeichnis h\xC3\xB6her]", "Innen.prj"}));
  Doppelklick(dlg.Liste(), 0);
  EXPECT_EQ(dlg.Ordnerzeile()->text().toStdString(), ordner_.string() + "/");
  dlg.Abbruchknopf()->click();
  // Cancelling still leaves the folder last browsed to, here the starting folder again.
  EXPECT_EQ(dlg.GetFolder(), ordner_.string() + "/");

  // Rename: the name comes from the new-project dialog.
  CFilePickCtrl umbenennen;
  umbenennen.SetFolder(ordner_.string() + "/");
  umbenennen.Mode = projekt::Dateiauswahl::ProjektUmbenennen;
  // Supplies the new name directly, so no second dialog opens that would need input of its own.
  umbenennen.Auswahl.FrageName = [] { return std::optional<std::string>("Gamma"); };
  umbenennen.Vorbereiten("Bitte umzubenennendes Projekt w\xC3\xA4hlen ...");
  Zeige(umbenennen);
  EXPECT_EQ(umbenennen.Aktionsknopf()->text().toStdString(), "Umbenennen");
  // Deleting beta removed a row further down, so 10.prj is still third, after the way up and
  // Ordner.
  umbenennen.Liste()->setCurrentRow(2);  // 10.prj
  umbenennen.Aktionsknopf()->click();
  // The callback gave the bare name; the extension is added by the renaming.
  EXPECT_TRUE(fs::exists(ordner_ / "Gamma.prj"));
  EXPECT_FALSE(fs::exists(ordner_ / "10.prj"));
  EXPECT_NE(umbenennen.Liste()->findItems("Gamma.prj", Qt::MatchExactly).size(), 0);
}

// Follows the preview state through selecting, a broken file, deleting, cancelling and loading.
// PreviewLoaded and the delete button are checked together because the button depends on a loaded
// preview.
TEST_F(DialogTest, FilePickDialogPreviewsBitmapsAndDeletesOnlyUnusedOnesInTheProjectTextures) {
  Anwendungsdaten.Projektordner = ordner_.string() + "/";
  Anwendungsdaten.Projektname = "Anlage";
  const fs::path textur = ordner_ / "Anlage" / "Texture";
  fs::create_directories(textur);
  // Twice as wide as high, which the check of the preview height relies on.
  QImage bild(40, 20, QImage::Format_RGB32);
  bild.fill(Qt::white);
  // The painter is a temporary and ends with this statement, so the drawing is complete before the
  // image is saved.
  QPainter(&bild).fillRect(0, 0, 20, 20, QColor(200, 40, 40));
  ASSERT_TRUE(bild.save(QString::fromStdString((textur / "Rot.bmp").string()), "BMP"));
  ASSERT_TRUE(bild.save(QString::fromStdString((textur / "Frei.bmp").string()), "BMP"));
  Datei("Anlage/Texture/Kaputt.bmp", "kein Bild");

  CFilePickCtrl dlg;
  dlg.SetFolder(textur.string() + "/");
  dlg.Mode = projekt::Dateiauswahl::DateiWaehlen;
  dlg.FileKind = projekt::Dateiauswahl::Bitmap;
  dlg.Vorbereiten("Textur laden ...");
  Zeige(dlg);
  EXPECT_EQ(dlg.Aktionsknopf()->text().toStdString(), "Laden");
  EXPECT_EQ(dlg.Abbruchknopf()->text().toStdString(), "Abbrechen");
  EXPECT_EQ(dlg.Typen()->currentText().toStdString(), "Bitmap (*.bmp)");
  EXPECT_FALSE(dlg.BitmapKnopf()->isEnabled());
  // Rows are looked up by name here, so the test does not depend on sorting or on folder entries
  // above the files.
  dlg.Liste()->setCurrentRow(dlg.Liste()->row(dlg.Liste()->findItems("Rot.bmp", Qt::MatchExactly)[0]));
  EXPECT_EQ(dlg.PreviewLoaded(), 1);
  EXPECT_TRUE(dlg.BitmapKnopf()->isEnabled());
  // The bitmap fills the preview across and keeps its proportions.
  const QPixmap vorschau = dlg.Vorschau()->pixmap();
  EXPECT_EQ(vorschau.width(), dlg.Vorschau()->contentsRect().width());
  EXPECT_EQ(vorschau.height(), vorschau.width() / 2);
  Bildschirmfoto(dlg, "FilePickCtrlVorschau");
  // A file that is no bitmap leaves the preview as it was.
  dlg.Liste()->setCurrentRow(dlg.Liste()->row(dlg.Liste()->findItems("Kaputt.bmp", Qt::MatchExactly)[0]));
  EXPECT_EQ(dlg.PreviewLoaded(), 1);
  // A double click on a file keeps the list, its highlight and the delete button.
  const int rot = dlg.Liste()->row(dlg.Liste()->findItems("Rot.bmp", Qt::MatchExactly)[0]);
  // Kaputt.bmp was current until now, so the double click also has to move the selection back to
  // Rot.bmp.
  Doppelklick(dlg.Liste(), rot);
  EXPECT_EQ(dlg.Liste()->currentRow(), rot);
  ASSERT_NE(dlg.Liste()->currentItem(), nullptr);
  EXPECT_TRUE(dlg.Liste()->currentItem()->isSelected());
  EXPECT_TRUE(dlg.BitmapKnopf()->isEnabled());
  EXPECT_EQ(dlg.PreviewLoaded(), 1);
  // Deleting a bitmap the project does not use.
  dlg.Liste()->setCurrentRow(dlg.Liste()->row(dlg.Liste()->findItems("Frei.bmp", Qt::MatchExactly)[0]));
  dlg.BitmapKnopf()->click();
  EXPECT_FALSE(fs::exists(textur / "Frei.bmp"));
  // The preview showed the deleted file, so it is reset, and with it the button, until another
  // bitmap is selected.
  EXPECT_EQ(dlg.PreviewLoaded(), 0);
  EXPECT_FALSE(dlg.BitmapKnopf()->isEnabled());
  // Cancel after a preview: nothing chosen.
  dlg.Liste()->setCurrentRow(dlg.Liste()->row(dlg.Liste()->findItems("Rot.bmp", Qt::MatchExactly)[0]));
  dlg.Abbruchknopf()->click();
  EXPECT_EQ(dlg.PreviewLoaded(), 0);
  // Selecting alone must not count as a choice: the path stays empty although Rot.bmp had been
  // previewed.
  EXPECT_EQ(dlg.GetSelectedPath(), "");
  // "Laden" with a bitmap chosen returns it.
  dlg.Vorbereiten("Textur laden ...");
  Zeige(dlg);
  dlg.Liste()->setCurrentRow(dlg.Liste()->row(dlg.Liste()->findItems("Rot.bmp", Qt::MatchExactly)[0]));
  dlg.Aktionsknopf()->click();
  EXPECT_EQ(dlg.GetSelectedPath(), (textur / "Rot.bmp").string());
  // Unlike cancelling, loading keeps the preview state along with the full path.
  EXPECT_EQ(dlg.PreviewLoaded(), 1);
}

// Three stations with different modes and robot counts show how the check boxes are enabled and
// filled, and that a click goes straight into Wahl under the index of the chosen station.
TEST_F(DialogTest, StationWindowsDialogFollowsTheChosenStation) {
  Anwendungsdaten.Stationsanzahl = 3;
  Stationstabelle[0].Stationname = "S1: Zuf\xC3\xBChrung";
  Stationstabelle[0].Stationsmodus = 4;
  Stationstabelle[1].Stationname = "S2: Bearbeitung";
  Stationstabelle[1].Stationsmodus = 0;
  Stationstabelle[2].Stationname = "S3: Roboterzelle";
  Stationstabelle[2].Stationsmodus = 3;
  Robotertabelle[2].Roboteranzahl = 1;

  CDialogOeffnenDlg dlg;
  // The flags are set before OnInitDialog, which fills the boxes from them for the first station.
  dlg.Wahl.SteuerungOffen[0] = 1;
  dlg.Wahl.RoboterOffen[0] = 1;  // no robot: the box stays unchecked
  dlg.Wahl.EditorOffen[2] = 1;
  ASSERT_TRUE(dlg.OnInitDialog());
  Zeige(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(),
            "\xC3\x96"
            "ffne Dialog ...");
  ASSERT_EQ(dlg.Stationen()->count(), 3);
  EXPECT_EQ(dlg.Stationen()->currentText().toStdString(), "S1: Zuf\xC3\xBChrung");
  auto kasten = [&](Stationsfensterwahl::Kasten k) { return dlg.Kasten(k); };
  EXPECT_TRUE(kasten(Stationsfensterwahl::Steuerung)->isChecked());
  EXPECT_FALSE(kasten(Stationsfensterwahl::Roboter)->isChecked());
  EXPECT_FALSE(kasten(Stationsfensterwahl::Roboter)->isEnabled());
  EXPECT_FALSE(kasten(Stationsfensterwahl::Editor)->isEnabled());
  EXPECT_FALSE(kasten(Stationsfensterwahl::Simulation)->isEnabled());
  kasten(Stationsfensterwahl::Steuerung)->click();
  // The flag changes with the click itself, before OK is pressed.
  EXPECT_EQ(dlg.Wahl.SteuerungOffen[0], 0);

  // Mode 0 after mode 4 leaves both boxes disabled.
  dlg.Stationen()->setCurrentIndex(dlg.Stationen()->findText("S2: Bearbeitung"));
  // Qt sends textActivated only when a user picks an entry, not after setCurrentIndex, so the test
  // emits it to make the dialog switch stations.
  emit dlg.Stationen()->textActivated("S2: Bearbeitung");
  EXPECT_EQ(dlg.GewaehlteStation(), 1);
  EXPECT_FALSE(kasten(Stationsfensterwahl::Editor)->isEnabled());

  dlg.Stationen()->setCurrentIndex(dlg.Stationen()->findText("S3: Roboterzelle"));
  emit dlg.Stationen()->textActivated("S3: Roboterzelle");
  EXPECT_TRUE(kasten(Stationsfensterwahl::Editor)->isEnabled());
  // Checked because of EditorOffen[2] set at the start: the flags of a station wait in Wahl until
  // it is chosen.
  EXPECT_TRUE(kasten(Stationsfensterwahl::Editor)->isChecked());
  // Enabled here because station index 2 has one robot, while the first station has none.
  EXPECT_TRUE(kasten(Stationsfensterwahl::Roboter)->isEnabled());
  kasten(Stationsfensterwahl::Simulation)->click();
  kasten(Stationsfensterwahl::Roboter)->click();
  EXPECT_EQ(dlg.Wahl.SimulationOffen[2], 1);
  EXPECT_EQ(dlg.Wahl.RoboterOffen[2], 1);
  Bildschirmfoto(dlg, "DialogOeffnenDlg");
  dlg.OkKnopf()->click();
  EXPECT_EQ(dlg.result(), IDOK);
}
