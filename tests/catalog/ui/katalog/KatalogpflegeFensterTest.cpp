// The tree's upkeep commands in a real catalogue bar on a catalogue of our
// own: the rename and group-name dialogs driven through their widgets, the
// context menu's delete with its questions, in-place edits that change
// nothing, and what the tree shows after a refused or failed move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "../../KatalogpflegeSupport.h"
#include "catalog/Katalogbaum.h"
#include "catalog/ui/BezeichnungAendernDlg.h"
#include "catalog/ui/GruppennameAendernDlg.h"
#include "catalog/ui/KoerperKatalog.h"
#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/services/TestServices.h"

namespace {

using namespace katalogtest;

// Runs the tree's rename, move, delete and drag commands in a shown catalogue bar, then checks
// that the tree, the files on disk and the recorded message boxes agree. SetUp lays out a fresh
// catalogue before it builds the bar, and TearDown destroys the bar before it deletes the folder.
// A modal dialog holds up the command that opens it, so a test schedules the dialog's answer first
// and runs the command second. Questions in message boxes are answered from a script set
// beforehand.
class KatalogpflegeFensterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    std::string vorlage = (fs::temp_directory_path() / "korvanta-pflegeui-XXXXXX").string();
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    p = vorlage;
    LegeKatalogAn(p);
    Anwendungsdaten.Programmordner = p.string();
    leiste = std::make_unique<CKoerperKatalog>();
    leiste->resize(300, 700);
    leiste->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(leiste.get()));
    // Items under a collapsed parent have no visible rectangle, and the drag test aims its mouse
    // events at such rectangles.
    Baum()->expandAll();
  }
  void TearDown() override {
    // The bar goes first, while its folder and the globals are still in place.
    leiste.reset();
    std::error_code ec;
    fs::remove_all(p, ec);
    ResetGlobals();
  }
  CKoerperTreeCtrl* Baum() const { return leiste->Baum(); }
  // Needs no show call, since SetUp has already exposed the bar. Pending events are handled first
  // so that the picture has the latest state.
  void Foto(const std::string& name) {
    QApplication::processEvents();
    const fs::path o = fs::temp_directory_path() / "korvanta-katalog";
    fs::create_directories(o);
    EXPECT_TRUE(leiste->grab().save(QString::fromStdString((o / (name + ".png")).string())));
  }
  // Answers the next modal dialog: its edit gets the text, then OK.
  template <class Dialog>
  void TippeInDialog(const QString& text, QString* vorbelegt = nullptr) {
    // Call this before the command: the timer then fires inside the event loop of the modal
    // dialog. The pointer is used only at that moment, so its target must live until the command
    // returns. If another dialog or none is active, nothing is typed.
    QTimer::singleShot(50, [text, vorbelegt] {
      auto* dlg = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      if (dlg == nullptr) return;
      // Read before the text is replaced, so the caller sees what the dialog offered.
      if (vorbelegt) *vorbelegt = dlg->Feld()->text();
      dlg->Feld()->setText(text);
      // The template keyword is required because the type of dlg depends on the template
      // parameter.
      for (QPushButton* k : dlg->template findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("OK")) k->click();
    });
  }
  // A null item gives an empty list, so a missing group shows up as a failed comparison and not as
  // a crash.
  std::vector<std::string> Kinder(QTreeWidgetItem* i) {
    std::vector<std::string> k;
    for (int c = 0; i != nullptr && c < i->childCount(); ++c) k.push_back(i->child(c)->text(0).toStdString());
    return k;
  }

  fs::path p;
  RecordingMessageBoxes boxen;
  // Declared after the recorder and before the bar. Members are destroyed in reverse, so the bar
  // goes first, then the registration, then the recorder it points to.
  ScopedService<IMessageBoxService> boxenAktiv{&boxen};
  std::unique_ptr<CKoerperKatalog> leiste;
};

TEST_F(KatalogpflegeFensterTest, UmbenennenUeberDenDialog) {
  QTreeWidgetItem* item = Baum()->FindeEintrag(WurzelKomponenten, "Greifen", "Sauggreifer");
  ASSERT_NE(item, nullptr);
  Baum()->setCurrentItem(item);
  QString vorbelegt;
  TippeInDialog<CBezeichnungAendernDlg>(QStringLiteral(" Saugheber "), &vorbelegt);
  Baum()->OnUmbenennen();
  EXPECT_EQ(vorbelegt.toStdString(), "Sauggreifer");
  // The blanks around the typed name are cut, and the new name must reach both the tree item and
  // the component file.
  EXPECT_EQ(item->text(0).toStdString(), "Saugheber");
  EXPECT_EQ(Schluessel(p / "Components/greifer.cmp", "Info", "Bezeichnung"), "Saugheber");
  // The unchanged text is refused by the duplicate test.
  TippeInDialog<CBezeichnungAendernDlg>(QStringLiteral("Saugheber"));
  Baum()->OnUmbenennen();
  // The count of one also shows that the successful rename before it raised no box.
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Die Bezeichnung ,Saugheber' existiert bereits in der Gruppe Greifen !");
  EXPECT_EQ(item->text(0).toStdString(), "Saugheber");
}

TEST_F(KatalogpflegeFensterTest, VerschiebenInNeueGruppeUndDieLeereGruppeNachEinemFehlschlag) {
  QTreeWidgetItem* halteblock = Baum()->FindeEintrag(WurzelKomponenten, "Eigene Teile", "Halteblock");
  ASSERT_NE(halteblock, nullptr);
  Baum()->setCurrentItem(halteblock);
  QString vorbelegt;
  TippeInDialog<CGruppennameAendernDlg>(QStringLiteral(" Lager "), &vorbelegt);
  Baum()->OnInNeueGruppeVerschieben();
  // The dialog offers the current group as a starting point.
  EXPECT_EQ(vorbelegt.toStdString(), "Eigene Teile");
  // Halteblock was the only entry, so its old group leaves the tree together with it.
  EXPECT_EQ(Baum()->FindeGruppe(WurzelKomponenten, "Eigene Teile"), nullptr);
  QTreeWidgetItem* lager = Baum()->FindeGruppe(WurzelKomponenten, "Lager");
  ASSERT_NE(lager, nullptr);
  EXPECT_EQ(Kinder(lager), std::vector<std::string>{"Halteblock"});
  // The selection follows the moved entry into its new group.
  EXPECT_EQ(Baum()->currentItem(), lager->child(0));
  EXPECT_TRUE(boxen.Calls().empty());

  // A file in the way of the mesh folder: the move fails and is undone;
  // the new group stays, empty.
  SchreibeBytes(p / "FilesX" / "Bleche" / "Winkel", "im Weg");
  Baum()->setCurrentItem(Baum()->FindeEintrag(WurzelCadFiles, "Halter", "Winkel"));
  TippeInDialog<CGruppennameAendernDlg>(QStringLiteral("Bleche"));
  Baum()->OnInNeueGruppeVerschieben();
  ASSERT_EQ(boxen.Calls().size(), 1u);
  // Only the fixed end of the message is compared.
  EXPECT_NE(boxen.Calls()[0].text.find("konnte nicht verschoben werden !"), std::string::npos);
  QTreeWidgetItem* bleche = Baum()->FindeGruppe(WurzelCadFiles, "Bleche");
  ASSERT_NE(bleche, nullptr);
  EXPECT_EQ(bleche->childCount(), 0);
  // After the failure the entry is back in its old group and its file is still in the old folder,
  // so tree and disk match.
  EXPECT_EQ(Kinder(Baum()->FindeGruppe(WurzelCadFiles, "Halter")), std::vector<std::string>{"Winkel"});
  EXPECT_TRUE(fs::exists(p / "FilesX/Halter/Winkel.x"));
  Foto("katalogpflege-leere-gruppe");
}

TEST_F(KatalogpflegeFensterTest, EntfernenImMenueFragtUndNimmtMitgeloeschteKomponentenAusDemBaum) {
  QTreeWidgetItem* napf = Baum()->FindeEintrag(WurzelCadFiles, "Greifen", "Saugnapf");
  ASSERT_NE(napf, nullptr);
  Baum()->setCurrentItem(napf);
  std::unique_ptr<QMenu> menue(Baum()->ErzeugeKontextmenue(napf, leiste.get()));
  ASSERT_NE(menue, nullptr);
  ASSERT_EQ(menue->actions()[2]->text().toStdString(), "Entfernen");
  // Three questions come up. After yes, no, yes the mesh part is gone, Sauggreifer is still in its
  // group, and the file U00000000.cmp is deleted.
  boxen.Script({Antwort::Ja, Antwort::Nein, Antwort::Ja});
  // trigger runs the command to its end before it returns, so the results can be checked at once.
  menue->actions()[2]->trigger();
  ASSERT_EQ(boxen.Calls().size(), 3u);
  EXPECT_EQ(boxen.Calls()[0].text, "Soll das CAD-File Saugnapf gelöscht werden ?");
  EXPECT_EQ(boxen.Calls()[0].Buttons(), MB::YesNo);
  EXPECT_EQ(Baum()->FindeEintrag(WurzelCadFiles, "Greifen", "Saugnapf"), nullptr);
  EXPECT_EQ(Kinder(Baum()->FindeGruppe(WurzelKomponenten, "Greifen")), std::vector<std::string>{"Sauggreifer"});
  EXPECT_FALSE(fs::exists(p / "MyComponents/U00000000.cmp"));
  // A system component is asked about and then refused.
  QTreeWidgetItem* band = Baum()->FindeEintrag(WurzelKomponenten, "Transportieren", "Förderband");
  Baum()->setCurrentItem(band);
  // Empties the record so that the count below covers this command alone.
  boxen.Clear();
  boxen.Script({Antwort::Ja});
  Baum()->OnEntfernen();
  // The question comes first and the refusal second, so even a yes does not remove the entry.
  ASSERT_EQ(boxen.Calls().size(), 2u);
  EXPECT_EQ(boxen.Calls()[1].text, "Systemeigene Komponenten können\nnicht gelöscht werden !");
  EXPECT_NE(Baum()->FindeEintrag(WurzelKomponenten, "Transportieren", "Förderband"), nullptr);
}

TEST_F(KatalogpflegeFensterTest, EditierenOhneAenderungUndGruppenOhneFrage) {
  QTreeWidgetItem* klaue = Baum()->FindeEintrag(WurzelCadFiles, "Greifen", "Klaue");
  ASSERT_NE(klaue, nullptr);
  // The same name and a text of blanks both end the edit without a change and without a message.
  for (const QString& text : {QStringLiteral("Klaue"), QStringLiteral("   ")}) {
    ASSERT_TRUE(Baum()->OnBeginLabelEdit(klaue));
    EXPECT_FALSE(Baum()->OnEndLabelEdit(klaue, text));
  }
  EXPECT_TRUE(boxen.Calls().empty());
  EXPECT_EQ(klaue->text(0).toStdString(), "Klaue");
  // Roots and built-in parts are not edited.
  EXPECT_FALSE(Baum()->OnBeginLabelEdit(Baum()->topLevelItem(0)));
  QTreeWidgetItem* teile = Baum()->topLevelItem(0);
  // Guards the access to the first built-in part, as the root or its first group may be empty.
  if (teile->childCount() > 0 && teile->child(0)->childCount() > 0) {
    EXPECT_FALSE(Baum()->OnBeginLabelEdit(teile->child(0)->child(0)));
  }
  // F2 opens the editor on a catalogue item, limited to 127 characters.
  Baum()->setCurrentItem(klaue);
  Baum()->setFocus();
  QTest::keyClick(Baum(), Qt::Key_F2);
  // The tree places its in-place editor on the viewport, so it is searched there.
  auto* editor = Baum()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->maxLength(), 127);
  // Escape closes the editor without taking its text, which leaves the item free for the direct
  // calls that follow.
  QTest::keyClick(editor, Qt::Key_Escape);
  QApplication::processEvents();
  // In place with a name that climbs out: refused, the item keeps its text.
  ASSERT_TRUE(Baum()->OnBeginLabelEdit(klaue));
  EXPECT_FALSE(Baum()->OnEndLabelEdit(klaue, QStringLiteral("../Klaue")));
  EXPECT_EQ(klaue->text(0).toStdString(), "Klaue");
  // Unlike the unchanged name and the blanks, this name is answered with a message.
  ASSERT_EQ(boxen.Calls().size(), 1u);
  // Delete on a group asks nothing.
  boxen.Clear();
  Baum()->setCurrentItem(Baum()->FindeGruppe(WurzelKomponenten, "Greifen"));
  Baum()->setFocus();
  QTest::keyClick(Baum(), Qt::Key_Delete);
  EXPECT_TRUE(boxen.Calls().empty());
}

TEST_F(KatalogpflegeFensterTest, MeshInAndereGruppeGezogen) {
  QTreeWidgetItem* klaue = Baum()->FindeEintrag(WurzelCadFiles, "Greifen", "Klaue");
  QTreeWidgetItem* halter = Baum()->FindeGruppe(WurzelCadFiles, "Halter");
  ASSERT_NE(klaue, nullptr);
  QWidget* vp = Baum()->viewport();
  // Taken before the drag starts, while the item is still in its original place.
  const QPoint a = Baum()->visualItemRect(klaue).center();
  QTest::mousePress(vp, Qt::LeftButton, {}, a);
  // Built by hand so that the event carries the left button as held down. The 10 pixels are enough
  // to start the drag, and sendEvent returns only after the tree has handled it.
  QMouseEvent weg(QEvent::MouseMove, a + QPoint(0, 10), vp->mapToGlobal(a + QPoint(0, 10)), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &weg);
  ASSERT_TRUE(Baum()->Zieht());
  // Over an entry nothing is highlighted; over a group of the other
  // catalogue neither.
  const QPoint b = Baum()->visualItemRect(halter).center();
  QMouseEvent hin(QEvent::MouseMove, b, vp->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &hin);
  // The group under the pointer is the drop target before the button is released.
  EXPECT_EQ(Baum()->Ablageziel(), halter);
  Foto("katalogpflege-ziehen");
  QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
  EXPECT_FALSE(Baum()->Zieht());
  // Klaue comes after Winkel, so the dropped entry is added at the end and not sorted in.
  EXPECT_EQ(Kinder(Baum()->FindeGruppe(WurzelCadFiles, "Halter")), (std::vector<std::string>{"Winkel", "Klaue"}));
  // The file stays under MyFilesX and changes only its group folder; the emptied folder Greifen is
  // removed.
  EXPECT_TRUE(fs::exists(p / "MyFilesX/Halter/Klaue.x"));
  EXPECT_FALSE(fs::exists(p / "MyFilesX/Greifen"));
  // A group or a built-in part is not dragged.
  for (QTreeWidgetItem* i : {Baum()->FindeGruppe(WurzelCadFiles, "Halter"), Baum()->topLevelItem(0)->child(0)}) {
    if (i == nullptr) continue;
    const QPoint c = Baum()->visualItemRect(i).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, c);
    QMouseEvent zug(QEvent::MouseMove, c + QPoint(0, 10), vp->mapToGlobal(c + QPoint(0, 10)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &zug);
    EXPECT_FALSE(Baum()->Zieht());
    // Ends each attempt, so the next press does not start with the button still down.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, c + QPoint(0, 10));
  }
}

}  // namespace
