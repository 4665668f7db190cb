// The editing commands of a scene window in a real X window: each once from
// the context menu, the structure tree or the producer bar, with the real
// dialogs where they open, and the positioning tray's "Anwenden".
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../SzenenfensterSupport.h"
#include "app/FramePump.h"
#include "app/ui/StationWindows.h"
#include "catalog/ui/KoerperParametrierenDlg.h"
#include "model/Modellschleifen.h"
#include "model/Texturlisten.h"
#include "plclinks/ui/StationWaehlenDlg.h"
#include "simwindow/Positionierung.h"
#include "simwindow/Szenenbefehle.h"
#include "simwindow/ui/SimulationEditTray.h"
#include "simwindow/ui/SimulationStructure.h"
#include "simwindow/ui/SzenenGlWidget.h"
#include "simwindow/ui/Szenenflaeche.h"

namespace {

using namespace SzenenCmd;
namespace fs = std::filesystem;

// Runs f on the modal dialog as soon as it is shown (looking for it for 5 s).
void BeimDialog(std::function<void(QWidget*)> f, int versuche = 250) {
  // Must be called before the command that opens the dialog: that command blocks, and the timer
  // then fires inside the dialog's own event loop. Each try waits 20 ms, so 250 repeats make about
  // 5 s. After the last try it stops without calling f.
  QTimer::singleShot(20, [f, versuche] {
    QWidget* w = QApplication::activeModalWidget();
    if (w != nullptr && w->isVisible())
      f(w);
    else if (versuche > 0)
      BeimDialog(f, versuche - 1);
  });
}

// Grabs the whole screen rather than one widget, so that menus and dialogs, which are windows of
// their own, are in the picture. The short wait lets them be painted.
void Bild(const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  if (ordner == nullptr) return;
  QTest::qWait(50);
  QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(QString::fromLocal8Bit(ordner)).filePath(name));
}

// Adds to the running program a visible main frame in editing state with both scene windows open.
// The tests work on view and flaeche, which belong to station 0; station 1 serves as the target
// for copying and moving.
struct Bearbeitungsfenster : Szenenfenster {
  void SetUp() override {
    Szenenfenster::SetUp();
    Anwendungsdaten.Programmordner = programm.path().toStdString();
    // Set before the scene windows open, so that they start in editing state.
    Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
    frame->Fenster()->resize(1200, 900);
    frame->Fenster()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->Fenster()));
    ASSERT_TRUE(StationWindows::OeffneSimulation(1));
    // Station 0 is opened last; the tray test relies on the focus being at this station.
    ASSERT_TRUE(StationWindows::OeffneSimulation(0));
    view = View(0);
    ASSERT_NE(view, nullptr);
    // The context menu event goes to the parent of the drawing widget, so that parent is looked up
    // here. A missing drawing widget gives null and fails the assertion below.
    flaeche = view->Zeichenflaeche() != nullptr ? qobject_cast<Szenenflaeche*>(view->Zeichenflaeche()->parentWidget())
                                                : nullptr;
    ASSERT_NE(flaeche, nullptr);
    Zeichne();
  }
  // Each round releases one tick by hand, runs it and gives Qt 20 ms to paint. The default is
  // three rounds.
  void Zeichne(int bilder = 3) {
    for (int i = 0; i < bilder; ++i) {
      ThePump().Tickfreigabe = 1;
      ThePump().SimulationTick();
      QTest::qWait(20);
    }
  }
  // The context menu the view opens now.
  QMenu* Kontextmenue() {
    // The event carries the centre of the area in both local and screen coordinates. sendEvent
    // returns after the handler has run, so the menu can be asked for at once. The result is null
    // when no menu opened or it was not shown in time.
    const QPoint p = flaeche->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, flaeche->mapToGlobal(p));
    QApplication::sendEvent(flaeche, &e);
    QMenu* m = view->OffenesKontextmenue();
    if (m != nullptr && !QTest::qWaitForWindowExposed(m)) return nullptr;
    return m;
  }
  // Triggers the item of that text from the context menu (also in its submenu).
  bool Waehle(const QString& text, const char* bild = nullptr) {
    QMenu* m = Kontextmenue();
    if (m == nullptr) return false;
    if (bild != nullptr) Bild(bild);
    // Searches depth first: a submenu is looked through before its own entry is compared. The text
    // must match in full, including a tab and shortcut, as in "Entfernen\tEntf".
    std::function<QAction*(QMenu*)> finde = [&](QMenu* in) -> QAction* {
      for (QAction* a : in->actions()) {
        if (a->menu() != nullptr)
          if (QAction* u = finde(a->menu())) return u;
        if (a->text() == text) return a;
      }
      return nullptr;
    };
    QAction* a = finde(m);
    // A disabled item counts as not available, so a test also fails when the command exists but is
    // greyed out.
    if (a == nullptr || !a->isEnabled()) {
      m->close();
      return false;
    }
    // The popup is closed before the command runs. trigger can block until a dialog of the command
    // is closed, so a test sets up BeimDialog before it calls Waehle.
    m->close();
    a->trigger();
    QApplication::processEvents();
    return true;
  }
  void Markiere(Elementverweis element) {
    // The old selection is cleared first, so that the commands act on this element alone.
    view->LoescheAuswahl();
    view->AktualisiereAuswahl(element);
  }
  // The bars' contents have no meta object of their own.
  template <class T>
  T* Inhalt() const {
    // Since the type cannot be searched for by findChildren, all widgets of the main frame are
    // tried with a cast. The first match wins; null means that there is none.
    for (QWidget* w : frame->Fenster()->findChildren<QWidget*>())
      if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
  }
  CSimulationEditTray* Werkzeuge() const { return Inhalt<CSimulationEditTray>(); }

  CSimulationView* view = nullptr;
  Szenenflaeche* flaeche = nullptr;
};

TEST_F(Bearbeitungsfenster, CopyMoveAndRemoveFromTheContextMenuWithTheStationDialog) {
  Markiere(0);
  BeimDialog([](QWidget* w) {
    auto* dlg = dynamic_cast<CStationWaehlenDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    // Copying offers both stations, the body's own one included. Moving, further down, offers just
    // the other one.
    EXPECT_EQ(dlg->Auswahl()->count(), 2);
    dlg->Auswahl()->setCurrentIndex(dlg->Auswahl()->findText(QStringLiteral("S2: Band")));
    dlg->OK()->click();
  });
  ASSERT_TRUE(Waehle(QStringLiteral("Kopieren nach ..."), "kontextmenue_auswahl.png"));
  // The copy is added to station 1 with its position unchanged, while station 0 keeps its three
  // bodies.
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 1);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 3);
  EXPECT_FLOAT_EQ(Stationstabelle[1].Koerperliste[0].Position[0], 300.0f);

  Markiere(0);
  BeimDialog([](QWidget* w) {
    auto* dlg = dynamic_cast<CStationWaehlenDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Auswahl()->count(), 1);
    dlg->OK()->click();
  });
  ASSERT_TRUE(Waehle(QStringLiteral("Verschieben nach ...")));
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 2);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 2);
  // Moving body 0 away shifts the later bodies down by one: 1 and 2 become 0 and 1. The member
  // list has to follow, so its first entry changes from 1 to 0.
  EXPECT_EQ(Stationstabelle[0].Komponentenliste[0].Mitglieder[0], 0);

  // Body 0 is now a member of the component. Removing it takes the whole component along, so both
  // remaining bodies go, not just one.
  Markiere(0);
  ASSERT_TRUE(Waehle(QStringLiteral("Entfernen\tEntf")));
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 0);
  EXPECT_EQ(Stationstabelle[0].Komponentenanzahl, 0);
  // The Delete key asks first and removes on OK.
  Markiere(0);
  boxen.Answer(IDOK);
  view->OnKeyDown(Taste::Entf);
  EXPECT_TRUE(boxen.Calls().empty());  // nothing selected any more: no question
}

TEST_F(Bearbeitungsfenster, TheDeleteKeyAsksAndRemovesOnOk) {
  Markiere(0);
  // The answer is set before the key is pressed, because the question is asked and answered inside
  // OnKeyDown. Cancel leaves all three bodies, OK leaves two.
  boxen.Answer(IDCANCEL);
  view->OnKeyDown(Taste::Entf);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Markierte Objekte löschen ?");
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 3);
  boxen.Answer(IDOK);
  view->OnKeyDown(Taste::Entf);
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 2);
}

TEST_F(Bearbeitungsfenster, ComponentsAreMadeSavedAndReleasedFromTheMenu) {
  // The hook stands in for the dialog and serves two commands. LokalNichtErlaubt tells them apart:
  // it is set when saving, which is why the component is then called "Sockel gespeichert".
  Fensterhaken().KomponenteErstellen = [](KomponenteErstellenAngaben& a) {
    a.Name = "Sockel";
    a.Gruppe = "Eigene";
    a.Bezeichnung = a.LokalNichtErlaubt ? "Sockel gespeichert" : "Sockel";
    a.Verfuegbarkeit = a.LokalNichtErlaubt ? 0 : 1;
    return true;
  };
  Markiere(0);
  ASSERT_TRUE(Waehle(QStringLiteral("Komponente erstellen")));
  // The fixture's component has index 0, so the new one gets index 1 and the body's parent must
  // refer to it.
  ASSERT_EQ(Stationstabelle[0].Komponentenanzahl, 2);
  EXPECT_STREQ(Stationstabelle[0].Komponentenliste[1].Texte[2], "Sockel");
  EXPECT_EQ(Stationstabelle[0].Koerperliste[0].Mutter, KomponentenVerweis(1));

  Markiere(0);
  ASSERT_TRUE(Waehle(QStringLiteral("Komponente speichern als ...")));
  // The file lands below Programmordner, which SetUp points at the temporary program folder.
  EXPECT_TRUE(fs::exists(fs::path(programm.path().toStdString()) / "MyComponents" / "U00000000.cmp"));
  // Saving also renames the component in the station, not just in the file.
  EXPECT_STREQ(Stationstabelle[0].Komponentenliste[1].Texte[2], "Sockel gespeichert");

  Markiere(0);
  ASSERT_TRUE(Waehle(QStringLiteral("Komponente lösen")));
  // Releasing drops the component but keeps its body, which has no parent afterwards.
  EXPECT_EQ(Stationstabelle[0].Komponentenanzahl, 1);
  EXPECT_EQ(Stationstabelle[0].Koerperliste[0].Mutter, KeinVerweis);
}

TEST_F(Bearbeitungsfenster, GeometryBaseAndDockingFromTheMenu) {
  Markiere(0);
  // The dialog is accepted with its values untouched; the test wants to see that it opens and that
  // the command goes through.
  BeimDialog([](QWidget* w) {
    SpeichereSzenenbild(w, "geometrie_dialog.png");
    static_cast<QDialog*>(w)->accept();
  });
  ASSERT_TRUE(Waehle(QStringLiteral("Geometrie und Lage ...")));
  // rfind with position 0 can match only at the very start, so this checks the prefix and leaves
  // the rest of the text open.
  EXPECT_EQ(view->Rahmen()->Statusleiste().GetPaneText(2).rfind("Auswahl: ", 0), 0u);

  Markiere(0);
  ASSERT_TRUE(Waehle(QStringLiteral("Auswahl als aktive Basis")));
  EXPECT_EQ(view->AktiveBasis, 0);
  // Body 1 belongs to component 0, so the new base is entered at the component and not at the
  // body.
  Markiere(1);
  ASSERT_TRUE(Waehle(QStringLiteral("Teile in aktive Basis transformieren")));
  EXPECT_EQ(Stationstabelle[0].Komponentenliste[0].Basis, 0);
  // The world base is chosen from the menu that opens with nothing selected.
  view->LoescheAuswahl();
  ASSERT_TRUE(Waehle(QStringLiteral("Weltkoordinaten als aktive Basis"), "kontextmenue_szene.png"));
  EXPECT_EQ(view->AktiveBasis, KeinVerweis);

  view->ExecuteCommand(Messen);
  Markiere(0);
  // A measured distance is entered by hand. The command moves the body by it along X: 300 + 12.5 =
  // 312.5, which the frame's field shows with two decimals.
  view->System().Abstandselement = 0;
  view->System().Abstaende[0] = 12.5f;
  // The pump may draw a frame before the menu opens: it measures the same.
  view->System().Abstandsmessung = [](Elementverweis, int richtung, float& abstand) {
    // The other directions report 1000, so that a move by the wrong distance would be noticed.
    abstand = richtung == 0 ? 12.5f : 1000.0f;
    return 0;
  };
  ASSERT_TRUE(Waehle(QStringLiteral("in positiver X-Richtung")));
  view->System().Abstandsmessung = nullptr;
  EXPECT_FLOAT_EQ(Stationstabelle[0].Koerperliste[0].Position[0], 312.5f);
  EXPECT_EQ(view->Rahmen()->Feld(0)->text().toStdString(), "312.50");
  view->ExecuteCommand(Messen);
}

TEST_F(Bearbeitungsfenster, ColoursAndFaceTexturesFromTheMenu) {
  // The same colour is given to each question. The three parts differ, so a mixed-up order would
  // show: green is 2 and the last part of the grid colour is 3.
  Fensterhaken().WaehleFarbe = [](std::uint8_t rgb[3]) {
    rgb[0] = 1, rgb[1] = 2, rgb[2] = 3;
    return true;
  };
  view->LoescheAuswahl();
  ASSERT_TRUE(Waehle(QStringLiteral("Hintergrundfarbe ändern ...")));
  EXPECT_EQ(Anwendungsdaten.BackgroundColorG, 2);
  ASSERT_TRUE(Waehle(QStringLiteral("Gitterfarbe ändern ...")));
  EXPECT_EQ(view->System().Gitterfarbe[2], 3);

  // The bitmap is a real file in the project's texture folder, since the texture is drawn later in
  // this test.
  const fs::path texturen = fs::path(projekt.path().toStdString()) / "Demo" / "Texture";
  fs::create_directories(texturen);
  QImage holz(8, 8, QImage::Format_RGB32);
  holz.fill(QColor(160, 110, 60));
  ASSERT_TRUE(holz.save(QString::fromStdString((texturen / "Holz.bmp").string()), "BMP"));
  Fensterhaken().WaehleBitmap = [&](const std::string& ordner, const std::string& titel) -> std::optional<std::string> {
    EXPECT_EQ(titel, "Bitmap für Textur wählen ...");
    // The answer is a full path built from the folder the program passes in; the body stores just
    // the file name.
    return (fs::path(ordner) / "Holz.bmp").string();
  };
  // The face is set directly instead of being clicked. Face 1 of body 0 is chosen, so the name is
  // expected at entry 1 of the list.
  view->Auswahl.Texturkoerper = 0;
  view->Auswahl.Texturflaeche = 1;
  ASSERT_TRUE(Waehle(QStringLiteral("Fläche mit Textur belegen ...")));
  const Renderdaten& r = Stationstabelle[0].Koerperliste[0].Render;
  ASSERT_TRUE(r.Subsettexturnamen.Vorhanden());
  EXPECT_STREQ(r.Subsettexturnamen[1].data(), "Holz.bmp");
  EXPECT_GE(projekt::SucheProjektTexture("Holz.bmp"), 0);
  // Draws with the texture in use before it is taken away again.
  Zeichne();
  ASSERT_TRUE(Waehle(QStringLiteral("Textur entfernen"), "kontextmenue_textur.png"));
  // With its only texture gone the body gives up the whole name list, rather than keeping empty
  // entries.
  EXPECT_FALSE(Stationstabelle[0].Koerperliste[0].Render.Subsettexturnamen.Vorhanden());
}

TEST_F(Bearbeitungsfenster, TheStructureTreeForwardsAMove) {
  auto* struktur = Inhalt<CSimulationStructure>();
  ASSERT_NE(struktur, nullptr);
  // The tree is filled step by step: station list, choice, the handler for the choice, then the
  // items. Each step builds on the one before.
  struktur->AktualisiereStationen();
  struktur->Auswahl()->setCurrentIndex(struktur->Auswahl()->findText(QStringLiteral("S1: Presse")));
  struktur->OnStationGewaehlt();
  CStructureTreeCtrl* baum = struktur->Baum();
  baum->CreateItems();
  QTreeWidgetItem* item = nullptr;
  // Entry i of the contents and ItemVon(i) belong together, so the item is found through its
  // reference and not through its text.
  for (int i = 0; i < baum->Inhalt().Anzahl; ++i)
    if (baum->Inhalt()[i].Verweis == KomponentenVerweis(0)) item = baum->ItemVon(i);
  ASSERT_NE(item, nullptr);
  baum->setCurrentItem(item);
  QApplication::processEvents();
  // The menu is built without being shown, and its action is triggered directly. The test deletes
  // it, but not before the command has finished.
  QMenu* menue = baum->ErzeugeKontextmenue(true, baum);
  ASSERT_NE(menue, nullptr);
  QAction* verschieben = nullptr;
  for (QAction* a : menue->actions())
    if (a->text() == QStringLiteral("Verschieben nach ...")) verschieben = a;
  ASSERT_NE(verschieben, nullptr);
  // The dialog is confirmed with its preset choice.
  BeimDialog([](QWidget* w) {
    auto* dlg = dynamic_cast<CStationWaehlenDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    dlg->OK()->click();
  });
  verschieben->trigger();
  delete menue;
  // The component moves with its members: station 1 receives one component and both bodies.
  EXPECT_EQ(Stationstabelle[0].Komponentenanzahl, 0);
  EXPECT_EQ(Stationstabelle[1].Komponentenanzahl, 1);
  EXPECT_EQ(Stationstabelle[1].Koerperanzahl, 2);
}

TEST_F(Bearbeitungsfenster, TheProducerBarMakesAndDeletesClones) {
  // The flag and the name are set before the body becomes a template; the producer list shows this
  // name.
  Stationstabelle[0].Koerperliste[0].Flags = FlagFrei;
  SetzeFeld(Stationstabelle[0].Koerperliste[0].Name, "Kiste");
  CSimulationFrm* f = view->Rahmen();
  Markiere(0);
  // The buttons are enabled or disabled here, not when the selection or the model changes. The
  // call is therefore repeated before each look at isEnabled.
  f->OnIdleUpdateCmdUI();
  // The buttons count from ErzeugerErster: +0 makes a clone, +1 destroys clones, +2 adds the
  // selection as a template. ErzeugerLetzter takes the template out.
  QAction* hinzufuegen = f->Knopf(ErzeugerErster + 2);
  ASSERT_NE(hinzufuegen, nullptr);
  ASSERT_TRUE(hinzufuegen->isEnabled());
  hinzufuegen->trigger();
  EXPECT_EQ(f->Erzeugerauswahl()->currentText().toStdString(), "Kiste");
  EXPECT_TRUE(f->Erzeugerauswahl()->isEnabled());
  f->OnIdleUpdateCmdUI();
  QAction* klon = f->Knopf(ErzeugerErster);
  ASSERT_TRUE(klon->isEnabled());
  klon->trigger();
  EXPECT_EQ(Stationstabelle[0].Klonanzahl, 1);
  // A clone is a body of its own in the station's list, so three bodies become four.
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 4);
  Zeichne();
  f->OnIdleUpdateCmdUI();
  QApplication::processEvents();
  SpeichereSzenenbild(f->Erzeugerleiste(), "erzeugerleiste.png");
  // The clone stands at the template's place: no second one until it left.
  EXPECT_FALSE(klon->isEnabled());
  QAction* vernichten = f->Knopf(ErzeugerErster + 1);
  ASSERT_TRUE(vernichten->isEnabled());
  vernichten->trigger();
  EXPECT_EQ(Stationstabelle[0].Klonanzahl, 0);
  f->OnIdleUpdateCmdUI();
  QAction* entfernen = f->Knopf(ErzeugerLetzter);
  ASSERT_TRUE(entfernen->isEnabled());
  entfernen->trigger();
  EXPECT_EQ(f->Erzeugerauswahl()->currentText().toStdString(), "Keine Elemente");
  EXPECT_FALSE(f->Erzeugerauswahl()->isEnabled());
  // A template is hidden while it is in the bar; taking it out makes the body visible again.
  EXPECT_EQ(Stationstabelle[0].Koerperliste[0].Verborgen, 0);
}

TEST_F(Bearbeitungsfenster, ReopeningTheWindowShowsTheTemplateAndNoClones) {
  Stationstabelle[0].Koerperliste[0].Flags = FlagFrei;
  CSimulationFrm* f = view->Rahmen();
  Markiere(0);
  f->OnIdleUpdateCmdUI();
  f->Knopf(ErzeugerErster + 2)->trigger();
  f->OnIdleUpdateCmdUI();
  f->Knopf(ErzeugerErster)->trigger();
  ASSERT_EQ(Stationstabelle[0].Klonanzahl, 1);
  ASSERT_EQ(Stationstabelle[0].Koerperanzahl, 4);
  // Closing happens with a template and a clone still present, so the clean-up has something to
  // undo.
  StationWindows::SchliesseSimulation(0);
  ASSERT_TRUE(StationWindows::OeffneSimulation(0));
  // The old pointers belong to the closed window, so the view is fetched again.
  view = View(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Stationstabelle[0].Klonanzahl, 0);
  EXPECT_EQ(Stationstabelle[0].Erzeugeranzahl, 0);
  // The clone is gone from the body list as well, four bodies back to three, while the template
  // remains as an ordinary body.
  EXPECT_EQ(Stationstabelle[0].Koerperanzahl, 3);
  const Koerperdaten& vorlage = Stationstabelle[0].Koerperliste[0];
  EXPECT_EQ(vorlage.Verborgen, 0);
  // Masking both flags checks two things at once: FlagFrei is still set and FlagKollidiertNie is
  // not.
  EXPECT_EQ(vorlage.Flags & (FlagFrei | FlagKollidiertNie), FlagFrei);
  EXPECT_EQ(view->Rahmen()->Erzeugerauswahl()->currentText().toStdString(), "Keine Elemente");
}

TEST_F(Bearbeitungsfenster, TheTrayFloatsItsApplyMovesTheBodyOntoTheReference) {
  view->ExecuteCommand(Messen);
  QApplication::processEvents();
  auto* bar = frame->Fenster()->findChild<QDockWidget*>(QStringLiteral("Balken127"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(bar->isFloating());
  // With no area allowed the bar cannot be docked by dragging and stays floating.
  EXPECT_EQ(bar->allowedAreas(), Qt::NoDockWidgetArea);
  CSimulationEditTray* tray = Werkzeuge();
  ASSERT_NE(tray, nullptr);
  Positionierpalette& p = Werkzeugpalette();
  EXPECT_EQ(p.Fokusstation, 0);
  SetzeFeld(Stationstabelle[0].Koerperliste[0].Name, "Klotz");
  // The slots are filled directly instead of by clicking in the scene. The controls learn of it
  // through ErneuereSteuerelemente below.
  p.Slots.P = 0;
  p.Slots.R = KomponentenVerweis(0);
  // The extent is entered by hand and fits the component: two boxes of 100, one 100 above the
  // other, make 100 x 200 x 100.
  Stationstabelle[0].Komponentenliste[0].Ausdehnung[0] = 100;
  Stationstabelle[0].Komponentenliste[0].Ausdehnung[1] = 200;
  Stationstabelle[0].Komponentenliste[0].Ausdehnung[2] = 100;
  tray->ErneuereSteuerelemente();
  QApplication::processEvents();
  EXPECT_EQ(tray->Slotname(0)->text().toStdString(), "Klotz");
  EXPECT_EQ(tray->Slotname(1)->text().toStdString(), "Greifer");
  EXPECT_EQ(tray->Modusauswahl()->currentText().toStdString(), "anordnen auf Kreisbahn um Mitte");
  EXPECT_EQ(tray->Modusauswahl()->count(), 10);
  // The mode is looked up by its text, so the test does not depend on its place among the ten
  // entries. The angle choice is disabled in this mode.
  tray->Modusauswahl()->setCurrentIndex(tray->Modusauswahl()->findText(QStringLiteral("zentrieren in Körpermitte")));
  EXPECT_FALSE(tray->Winkelauswahl()->isEnabled());
  view->Rahmen()->OnUpdateStatusleiste();
  // The step and the old position are taken before the click, because applying changes the
  // position. The body must then move by exactly this step, and the check against zero keeps the
  // test from passing without a move.
  const D3DXVECTOR3 schritt = p.B - p.A;
  const float vorher = Stationstabelle[0].Koerperliste[0].Position[0];
  Zeichne();
  bar->raise();
  QApplication::processEvents();
  SpeichereSzenenbild(bar, "werkzeuge.png");
  Bild("werkzeuge_schirm.png");
  tray->Anwenden()->click();
  EXPECT_NEAR(Stationstabelle[0].Koerperliste[0].Position[0], vorher + schritt.x, 0.01f);
  EXPECT_NE(schritt.x, 0.0f);
  EXPECT_EQ(tray->Fokus()->text().toStdString(), "Fokus S1: Presse");
  // Another station's view taking the focus empties the slots.
  View(1)->OnSetFocus();
  // The palette is shared by the scene windows, so its slots may not keep references of station 0
  // once station 1 has the focus.
  EXPECT_EQ(p.Fokusstation, 1);
  EXPECT_EQ(p.Slots.P, KeinVerweis);
  EXPECT_EQ(tray->Slotname(0)->text().toStdString(), "- kein Körper gewählt");
}

// The tray's controls are laid out for the installation file's screen
// scale: on a screen with twice its pixels per inch they grow by the ratio.
TEST(Werkzeugpalette, SteuerelementeFolgenDerBildschirmskalierung) {
  // This test runs without the fixture, so it resets the globals itself, at the start and again at
  // the end.
  ResetGlobals();
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const double dpi = screen->logicalDotsPerInchX();
  // Each case gives the stored scale and the factors expected across and down. An equal scale and
  // a scale of 0 both leave the layout as it is; half the screen's value enlarges it.
  struct Fall {
    float logPixelX;
    double h, v;
  } faelle[] = {{static_cast<float>(dpi), 1.0, 1.0}, {static_cast<float>(dpi / 2), 2.08, 1.98}, {0.0f, 1.0, 1.0}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.logPixelX);
    // Set before the tray is built, as each case checks the layout of a newly made tray.
    Anwendungsdaten.LogPixelX = f.logPixelX;
    CSimulationEditTray tray;
    auto* p = tray.findChild<QWidget*>(QStringLiteral("Feld132"));
    ASSERT_NE(p, nullptr);
    // "Gewählter zu positionierender Körper:" stands at (0, 5) to (300, 20).
    EXPECT_EQ(p->geometry(), QRect(QPoint(0, static_cast<int>(5 * f.v)),
                                   QPoint(static_cast<int>(300 * f.h) - 1, static_cast<int>(20 * f.v) - 1)));
  }
  ResetGlobals();
}

}  // namespace
