// Catalogue upkeep on the program's own catalogue bar, with a catalogue of
// our own in the program folder: a group renamed in place, an entry dragged
// into another group, a symbol chosen in the symbol dialog, a mesh file
// imported through the file dialog and inserted by double click, a user
// component deleted with the Delete key. After each a new scan, and at the
// end a restart of the program, shows the same tree.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "../KatalogpflegeSupport.h"
#include "BestaetigteDialoge.h"
#include "ProgrammTestSupport.h"
#include "Programmaufbau.h"
#include "app/FramePump.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/StationWindows.h"
#include "catalog/ui/Katalogsymbolbilder.h"
#include "catalog/ui/KoerperKatalog.h"
#include "catalog/ui/SymbolWaehlenDlg.h"
#include "platform/ui/QtServices.h"

namespace {

namespace fs = std::filesystem;
using katalogtest::Schluessel;

struct KatalogpflegeImProgramm : AufDemoordner {
  void SetUp() override {
    AufDemoordner::SetUp();
    // Our own catalogue in place of the shipped one.
    for (const char* o : {"Components", "MyComponents", "FilesX", "MyFilesX"}) fs::remove_all(Ordner() / o);
    katalogtest::LegeKatalogAn(Ordner());
    fs::create_directories(Ordner() / "MyComponents");
  }

  bool StarteMitLeiste() {
    if (!Starte()) return false;
    // The start-up picture would take the first press for itself.
    CSplashWnd::Hide();
    QDockWidget* balken = app->MainFrame()->Katalogbalken();
    if (balken == nullptr) return false;
    leiste = dynamic_cast<CKoerperKatalog*>(balken->widget());
    if (leiste == nullptr) return false;
    // Floating, so the whole tree can be seen and clicked.
    balken->setFloating(true);
    balken->resize(320, 760);
    balken->show();
    QApplication::processEvents();
    return QTest::qWaitForWindowExposed(balken);
  }
  CKoerperTreeCtrl* Baum() const { return leiste->Baum(); }

  // The tree as text: every item's path and a digest of its picture, in
  // text order (moves append at the end until the next scan sorts).
  std::vector<std::string> Baumbild() const {
    std::vector<std::string> zeilen;
    std::function<void(QTreeWidgetItem*, const std::string&)> gehe = [&](QTreeWidgetItem* i, const std::string& vor) {
      const std::string pfad = vor + "/" + i->text(0).toStdString();
      const QImage bild = i->icon(0).pixmap(16, 16).toImage();
      zeilen.push_back(pfad + " #" + std::to_string(qHashBits(bild.constBits(), bild.sizeInBytes())));
      for (int c = 0; c < i->childCount(); ++c) gehe(i->child(c), pfad);
    };
    for (int r = 0; r < Baum()->topLevelItemCount(); ++r) gehe(Baum()->topLevelItem(r), "");
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
  }
  // A new scan must show the tree as it stands.
  void ErwarteGleichNachScan(const char* schritt) {
    SCOPED_TRACE(schritt);
    const std::vector<std::string> vorher = Baumbild();
    leiste->Aktualisiere();
    QApplication::processEvents();
    EXPECT_EQ(Baumbild(), vorher);
  }
  // The catalogue's groups open, the built-in parts closed, for the pictures.
  void ZeigeKatalog() {
    Baum()->expandAll();
    Baum()->collapseItem(Baum()->topLevelItem(0));
    QApplication::processEvents();
  }
  void Foto(const std::string& name) {
    QApplication::processEvents();
    QTest::qWait(30);
    const fs::path o = fs::temp_directory_path() / "korvanta-katalogpflege";
    fs::create_directories(o);
    EXPECT_TRUE(leiste->grab().save(QString::fromStdString((o / (name + ".png")).string())));
  }
  QPoint Mitte(QTreeWidgetItem* i) {
    Baum()->scrollToItem(i);
    // The view lays itself out after expanding before it can scroll.
    QApplication::processEvents();
    Baum()->scrollToItem(i);
    QApplication::processEvents();
    return Baum()->visualItemRect(i).center();
  }
  QTreeWidgetItem* Eintrag(const char* wurzel, const char* gruppe, const char* eintrag) {
    Baum()->expandAll();
    return Baum()->FindeEintrag(wurzel, gruppe, eintrag);
  }

  CKoerperKatalog* leiste = nullptr;
  QTemporaryDir quellordner;
};

void SendeMaus(QWidget* w, QEvent::Type art, const QPoint& pos, Qt::MouseButtons knoepfe) {
  QMouseEvent e(art, pos, w->mapToGlobal(pos), Qt::LeftButton, knoepfe, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST_F(KatalogpflegeImProgramm, GruppeEintragSymbolImportUndLoeschenBleibenNachScanUndNeustart) {
  ASSERT_TRUE(StarteMitLeiste());
  ASSERT_TRUE(boxen.Calls().empty()) << boxen.Calls()[0].text;
  if (StationWindows::FindeSimulationView(0) == nullptr) {
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  }
  ZeigeKatalog();
  Foto("vorher");
  const fs::path p = Ordner();

  // A component group renamed in place.
  QTreeWidgetItem* greifen = Baum()->FindeGruppe("Komponenten", "Greifen");
  ASSERT_NE(greifen, nullptr);
  // A click on the selected item opens the editor once no double click follows.
  Baum()->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Baum()->window()));
  const QPoint gp = Mitte(greifen);
  ASSERT_EQ(Baum()->itemAt(gp), greifen);
  Baum()->setCurrentItem(greifen);
  ASSERT_TRUE(greifen->isSelected());
  Baum()->setFocus();
  QTest::mouseClick(Baum()->viewport(), Qt::LeftButton, {}, gp);
  QTest::qWait(QApplication::doubleClickInterval() + 150);
  auto* editor = Baum()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->maxLength(), 127);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("  Vakuum "));
  Foto("umbenennen-im-baum");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(greifen->text(0).toStdString(), "Vakuum");
  EXPECT_EQ(Schluessel(p / "Components/greifer.cmp", "Info", "Gruppe"), "Vakuum");
  EXPECT_EQ(Schluessel(p / "MyComponents/U00000000.cmp", "Info", "Gruppe"), "Vakuum");
  ErwarteGleichNachScan("umbenannt");

  // An entry dragged into another group: the button goes up over empty
  // space, the last highlighted group takes it.
  Baum()->expandAll();
  QTreeWidgetItem* doppel = Eintrag("Komponenten", "Vakuum", "Doppelgreifer");
  QTreeWidgetItem* pruefen = Baum()->FindeGruppe("Komponenten", "Prüfen");
  ASSERT_NE(doppel, nullptr);
  ASSERT_NE(pruefen, nullptr);
  QWidget* vp = Baum()->viewport();
  const QPoint start = Mitte(doppel);
  SendeMaus(vp, QEvent::MouseButtonPress, start, Qt::LeftButton);
  SendeMaus(vp, QEvent::MouseMove, start + QPoint(0, 12), Qt::LeftButton);
  EXPECT_TRUE(Baum()->Zieht());
  const QPoint ziel = Baum()->visualItemRect(pruefen).center();
  ASSERT_TRUE(vp->rect().contains(ziel));
  SendeMaus(vp, QEvent::MouseMove, ziel, Qt::LeftButton);
  EXPECT_EQ(Baum()->Ablageziel(), pruefen);
  Foto("ziehen");
  SendeMaus(vp, QEvent::MouseMove, QPoint(5, vp->height() - 3), Qt::LeftButton);
  SendeMaus(vp, QEvent::MouseButtonRelease, QPoint(5, vp->height() - 3), Qt::NoButton);
  EXPECT_FALSE(Baum()->Zieht());
  EXPECT_EQ(Schluessel(p / "MyComponents/U00000000.cmp", "Info", "Gruppe"), "Prüfen");
  ASSERT_NE(Baum()->FindeEintrag("Komponenten", "Prüfen", "Doppelgreifer"), nullptr);
  EXPECT_EQ(Baum()->FindeEintrag("Komponenten", "Vakuum", "Doppelgreifer"), nullptr);
  EXPECT_EQ(Baum()->currentItem()->text(0).toStdString(), "Doppelgreifer");
  ErwarteGleichNachScan("gezogen");

  // A symbol chosen in the symbol dialog.
  Baum()->setCurrentItem(Baum()->FindeGruppe("Komponenten", "Prüfen"));
  bool gesehen = false;
  QTimer::singleShot(100, [&] {
    auto* dlg = dynamic_cast<CSymbolWaehlenDlg*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    gesehen = true;
    const QList<QListWidgetItem*> ablage = dlg->Liste()->findItems(QStringLiteral("Ablage"), Qt::MatchExactly);
    if (ablage.size() == 1) dlg->Liste()->setCurrentItem(ablage.front());
    QTest::qWait(30);
    dlg->grab().save(
        QString::fromStdString((fs::temp_directory_path() / "korvanta-katalogpflege" / "symbol-waehlen.png").string()));
    for (QPushButton* k : dlg->findChildren<QPushButton*>())
      if (k->text() == QStringLiteral("OK")) k->click();
  });
  Baum()->OnSymbolAendern();
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(Schluessel(p / "Components/pruefer.cmp", "Info", "Icon"), "21");
  EXPECT_EQ(Schluessel(p / "MyComponents/U00000000.cmp", "Info", "Icon"), "21");
  EXPECT_EQ(Schluessel(p / "MyComponents/U00000001.cmp", "Info", "Icon"), "21");
  const QImage bild = Baum()->FindeGruppe("Komponenten", "Prüfen")->icon(0).pixmap(16, 16).toImage();
  EXPECT_EQ(bild, Katalogsymbolbild(21, 16).toImage().convertToFormat(bild.format()));
  ErwarteGleichNachScan("symbol");

  // A mesh file imported through the file dialog, starting in the program
  // folder with the one file type.
  const fs::path quelle = fs::path(quellordner.path().toStdString()) / "Quelle";
  fs::create_directories(quelle / "Dach");
  fs::copy_file(fs::path(KORVANTA_FIXTURES) / "x" / "zweimaterial.x", quelle / "Dach.x");
  katalogtest::SchreibeBytes(quelle / "Dach" / "Ziegel.bmp", "BM");
  QtFileChooser waehler;
  ScopedService<IFileChooser> waehlerAktiv(&waehler);
  Baum()->setCurrentItem(Baum()->FindeGruppe("CAD-Files", "Halter"));
  QString filter, startordner;
  QTimer::singleShot(300, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    filter = dlg->nameFilters().join(QStringLiteral("|"));
    startordner = dlg->directory().absolutePath();
    dlg->grab().save(QString::fromStdString(
        (fs::temp_directory_path() / "korvanta-katalogpflege" / "cad-importieren.png").string()));
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) return;
    name->setText(QString::fromStdString((quelle / "Dach.x").string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
  Baum()->OnCadFileImportieren();
  EXPECT_EQ(filter.toStdString(), "CAD-File (*.x)");
  EXPECT_EQ(fs::path(startordner.toStdString()), fs::canonical(p));
  EXPECT_TRUE(fs::exists(p / "MyFilesX/Halter/Dach.x"));
  EXPECT_TRUE(fs::exists(p / "MyFilesX/Halter/Dach/Ziegel.bmp"));
  std::string w, g, e;
  Baum()->ErmittleAuswahlpfad(w, g, e);
  EXPECT_EQ(w + "/" + g + "/" + e, "CAD-Files/Halter/Dach");
  ErwarteGleichNachScan("importiert");

  // ... and inserted by double click into the open station.
  BestaetigteDialoge dialoge;
  Katalogoberflaeche* vorher = SetzeKatalogoberflaeche(&dialoge);
  const int koerper = Stationstabelle[0].Koerperanzahl;
  QTreeWidgetItem* dach = Eintrag("CAD-Files", "Halter", "Dach");
  ASSERT_NE(dach, nullptr);
  const QPoint d = Mitte(dach);
  QTest::mouseClick(Baum()->viewport(), Qt::LeftButton, {}, d);
  QTest::mouseDClick(Baum()->viewport(), Qt::LeftButton, {}, d);
  SetzeKatalogoberflaeche(vorher);
  EXPECT_EQ(dialoge.teile, 1);
  ASSERT_EQ(Stationstabelle[0].Koerperanzahl, koerper + 1);
  EXPECT_NE(Koerper(0, koerper)->Render.Weltmesh.get(), nullptr);
  const fs::path projekt = fs::path(Anwendungsdaten.Projektordner) / Anwendungsdaten.Projektname;
  EXPECT_TRUE(fs::exists(projekt / "Dach.x"));
  EXPECT_TRUE(fs::exists(projekt / "Dach" / "Ziegel.bmp"));
  // The double click opened no editor afterwards.
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  EXPECT_FALSE(Baum()->Editiert());

  // A user component deleted with the Delete key.
  QTreeWidgetItem* tastkopf = Eintrag("Komponenten", "Prüfen", "Tastkopf");
  ASSERT_NE(tastkopf, nullptr);
  Baum()->setCurrentItem(tastkopf);
  Baum()->setFocus();
  boxen.ForgetCalls();
  boxen.Answer(ID::Ok);
  QTest::keyClick(Baum(), Qt::Key_Delete);
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Soll die Komponente Tastkopf gelöscht werden ?");
  EXPECT_EQ(boxen.Calls()[0].Buttons(), MB::OkCancel);
  EXPECT_EQ(boxen.Calls()[0].Icon(), MB::IconWarning);
  EXPECT_FALSE(fs::exists(p / "MyComponents/U00000001.cmp"));
  EXPECT_EQ(Baum()->FindeEintrag("Komponenten", "Prüfen", "Tastkopf"), nullptr);
  ErwarteGleichNachScan("geloescht");
  ZeigeKatalog();
  Foto("nachher");

  // A restart on the same program folder shows the same tree.
  const std::vector<std::string> bild1 = Baumbild();
  app.reset();
  ResetGlobals();
  RegistriereFenster();
  ASSERT_TRUE(StarteMitLeiste());
  EXPECT_EQ(Baumbild(), bild1);
  ZeigeKatalog();
  Foto("nach-neustart");
}

}  // namespace
