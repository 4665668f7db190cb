// The three scene tool bars and the structure bar in real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <cstdlib>

#include "LeistenSupport.h"
#include "model/Meldung.h"
#include "platform/ui/CmdTarget.h"
#include "simwindow/SceneWindowService.h"
#include "simwindow/Strukturanzeige.h"
#include "simwindow/Szenenleisten.h"
#include "simwindow/ui/Ansichtsleiste.h"
#include "simwindow/ui/ErzeugerToolBar.h"
#include "simwindow/ui/KoerperToolBar.h"
#include "simwindow/ui/SimulationStructure.h"

using namespace leisten;

namespace {

// Screenshots only when a folder is named in KORVANTA_SHOT_DIR.
void Bild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  // Pending layout and paint events are handled first, so that the grab shows the settled window.
  QApplication::processEvents();
  // The folder name comes from the environment and is therefore decoded in the local encoding,
  // while the file names passed in are plain ASCII, for which Latin-1 is enough.
  if (ordner != nullptr) w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

// Runs each test on freshly reset global tables and with a recording message box service in place
// of the installed one. A question asked by the tested code is then recorded and answered from a
// script instead of waiting for a user.
class SzenenleistenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // The call hands back the service that was installed before; it is kept because TearDown has
    // to put it back.
    vorigeBoxen = services::SetMessageBoxes(&boxen);
  }
  // The former service must return here, while the fixture still exists. Otherwise the global
  // pointer would go on pointing at the member boxen after its destruction.
  void TearDown() override {
    services::SetMessageBoxes(vorigeBoxen);
    ResetGlobals();
  }
  RecordingMessageBoxes boxen;
  IMessageBoxService* vorigeBoxen = nullptr;
};

TEST_F(SzenenleistenTest, TheViewBarStartsWithItsButtonsPressedAsTheViewStarts) {
  auto leiste = ErzeugeAnsichtsleiste();
  // Separators count as items, so the last index is 18 and the 19 items hold 17 buttons beside the
  // separators at 7 and 12.
  ASSERT_EQ(leiste->GetCount(), 19);
  EXPECT_EQ(leiste->GetItemID(7), ID_SEPARATOR);
  EXPECT_EQ(leiste->GetItemID(12), ID_SEPARATOR);
  EXPECT_EQ(leiste->GetItemID(18), Szenenleiste::BenutzeransichtSpeichern);
  for (int id : {32812, 32826, 32893}) EXPECT_TRUE(leiste->IsButtonPressed(id)) << id;
  for (int id : {32813, 32828, 32850, 32852, 32890, 32804, 32881}) EXPECT_FALSE(leiste->IsButtonPressed(id)) << id;
  EXPECT_EQ(leiste->Button(32852)->toolTip().toStdString(), "Messen mit Werkzeugpalette aktivieren");
  EXPECT_EQ(leiste->Button(32881)->toolTip().toStdString(), "Tooltips für Simulation anzeigen");
  EXPECT_STREQ(Szenenleiste::Befehlstext(32828), "Bewegen desTeils / der Komponente");
  // A command without a text yields a null pointer and not an empty string, so callers have to
  // check before they print it.
  EXPECT_EQ(Szenenleiste::Befehlstext(32918), nullptr);
}

// Uses one target with three different cases: 32850 has a command handler only, 32813 has a
// command handler and an update handler that sets the check, and 32804 has neither. The
// expectations after the idle update depend on this split.
TEST_F(SzenenleistenTest, PressButtonMessagesAndClicksLeaveThePressedStateToTheProgram) {
  auto leiste = ErzeugeAnsichtsleiste();
  CCmdTarget ziel;
  std::vector<int> ausgefuehrt;
  ziel.OnCommand(32850, [&] { ausgefuehrt.push_back(32850); });
  ziel.OnCommand(32813, [&] { ausgefuehrt.push_back(32813); });
  ziel.OnUpdateCommandUI(32813, [](CCmdUI& ui) { ui.SetCheck(1); });
  leiste->SetCommandTarget(&ziel);
  EXPECT_EQ(leiste->SendMessage(TB_PRESSBUTTON, 32850, 1), 1);
  EXPECT_TRUE(leiste->IsButtonPressed(32850));
  EXPECT_EQ(leiste->SendMessage(TB_PRESSBUTTON, 32850, 0), 1);
  EXPECT_FALSE(leiste->IsButtonPressed(32850));
  // The message answers 1 when the button exists and 0 for an id that is not on the bar.
  EXPECT_EQ(leiste->SendMessage(TB_PRESSBUTTON, 4711, 1), 0);

  leiste->Widget()->show();
  // The click has to run the handler exactly once and must not latch the button. A button that
  // toggled by itself would be down afterwards, although the handler changed no state.
  QTest::mouseClick(leiste->Button(32850), Qt::LeftButton);
  EXPECT_EQ(ausgefuehrt, std::vector<int>{32850});
  EXPECT_FALSE(leiste->IsButtonPressed(32850));

  // The idle update: enabled where the route handles the command; a check
  // only where a handler set one.
  leiste->PressButton(32893, true);
  // In this pass 32850 is enabled through its handler, 32804 is greyed for want of one, and 32813
  // is pressed by its update handler. 32893 was pressed by hand just before and has no update
  // handler, so the pass must leave it down.
  leiste->OnUpdateCmdUI(ziel);
  EXPECT_TRUE(leiste->IsButtonEnabled(32850));
  EXPECT_FALSE(leiste->IsButtonEnabled(32804));
  EXPECT_TRUE(leiste->IsButtonPressed(32813));
  EXPECT_TRUE(leiste->IsButtonPressed(32893));
}

TEST_F(SzenenleistenTest, ThePartBarsFieldsLieAtTheirRectanglesOverTheSeparators) {
  CKoerperToolBar leiste;
  // Only index 3 is a real button. The separators reserve the room over which the labels and edit
  // fields are placed.
  const int erwartet[8] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, 32818,
                           ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(leiste.GetItemID(i), erwartet[i]) << i;
  // QRect takes x, y, width and height, so this item covers x from 40 to 114.
  EXPECT_EQ(leiste.GetItemRect(1), QRect(40, 0, 75, 22));
  EXPECT_EQ(leiste.GetItemRect(5), QRect(253, 0, 60, 22));
  for (const Szenenleiste::Teilfeld& f : Szenenleiste::Teilfelder()) {
    // The child widgets are found by object name, built as "Feld" plus the id from the table.
    // Renaming the widgets breaks this lookup, not the layout.
    auto* w = leiste.Client()->findChild<QWidget*>(QStringLiteral("Feld%1").arg(f.Kennung));
    ASSERT_NE(w, nullptr) << f.Kennung;
    // The table stores the four edges, whereas QRect wants a size, hence the subtractions of left
    // from right and top from bottom.
    EXPECT_EQ(w->geometry(),
              QRect(f.Lage.Links, f.Lage.Oben, f.Lage.Rechts - f.Lage.Links, f.Lage.Unten - f.Lage.Oben));
  }
  EXPECT_EQ(leiste.Beschriftung(0)->text().toStdString(), "XYZ:");
  EXPECT_EQ(leiste.Beschriftung(1)->text().toStdString(), "ABC:");
  EXPECT_EQ(leiste.Eingabefeld(0)->alignment(), Qt::AlignCenter);
  EXPECT_EQ(leiste.FeldMitKennung(32821), leiste.Eingabefeld(4));
}

// The text is rewritten when the field loses the focus, so the test needs a truly active window.
// In an inactive one setFocus would not deliver the focus events that the step depends on.
TEST_F(SzenenleistenTest, LeavingAFieldNormalisesItsNumber) {
  QMainWindow fenster;
  CKoerperToolBar leiste(&fenster);
  fenster.addToolBar(leiste.Widget());
  fenster.show();
  fenster.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
  // A comma is accepted as decimal point, surrounding blanks are ignored, and text that is no
  // number becomes zero. The converted numbers end in a blank while the zero for "abc" does not,
  // so the blank belongs to the expected result.
  const struct {
    const char* getippt;
    const char* danach;
  } faelle[] = {{"12,5", "12.50 "}, {" -3 ", "-3.00 "}, {"abc", "0.00"}, {"400", "400.00 "}};
  for (const auto& f : faelle) {
    CEdit* x = leiste.Eingabefeld(0);
    // The field must own the focus before its text is replaced, otherwise moving on to the
    // neighbour would not count as leaving it.
    x->setFocus();
    QApplication::processEvents();
    x->setText(QString::fromUtf8(f.getippt));
    leiste.Eingabefeld(1)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(x->text().toStdString(), f.danach) << f.getippt;
  }
}

// The same call works in both directions: it fills the fields from the chosen body, and on a later
// call it takes over what was typed in between. The order of calls in this test is therefore part
// of what is checked.
TEST_F(SzenenleistenTest, TheBarRunsTheTransferAndTypingTakesEffect) {
  BaueStation(2, 0);
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
  Setze(K(0).Position, 1, 2, 3);
  CKoerperToolBar leiste;
  Ansichtsattrappe a;
  a.markiert = {0};
  a.gewaehlt = 0;
  EXPECT_EQ(leiste.UebertrageLage(a), "Auswahl: K0");
  EXPECT_EQ(leiste.Eingabefeld(2)->text().toStdString(), "3.00");
  EXPECT_TRUE(leiste.Eingabefeld(2)->isEnabled());
  leiste.Eingabefeld(2)->setText(QStringLiteral("-"));
  // A lone minus sign is the start of a number and not yet a value, so this pass must leave the
  // body's Z at 3. Only "-8" in the next step changes it.
  leiste.UebertrageLage(a);
  EXPECT_FLOAT_EQ(K(0).Position[2], 3.0f);
  leiste.Eingabefeld(2)->setText(QStringLiteral("-8"));
  leiste.UebertrageLage(a);
  EXPECT_FLOAT_EQ(K(0).Position[2], -8.0f);
  // Only the marking is emptied and gewaehlt stays 0. An unmarked body must still count as no
  // selection, which blanks and locks the fields.
  a.markiert.clear();
  EXPECT_EQ(leiste.UebertrageLage(a), "Auswahl: Kein Körper ausgewählt !");
  EXPECT_TRUE(leiste.Eingabefeld(2)->text().isEmpty());
  EXPECT_FALSE(leiste.Eingabefeld(2)->isEnabled());
}

TEST_F(SzenenleistenTest, TheProducerBarsComboBoxCoversItsSeparator) {
  CErzeugerToolBar leiste;
  EXPECT_EQ(leiste.GetItemID(0), ID_SEPARATOR);
  EXPECT_EQ(leiste.GetItemRect(0).width(), 200);
  // Behind the combo box follow the ids 183 to 186, at the indexes 1 to 4.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(leiste.GetItemID(i), 182 + i);
  EXPECT_EQ(leiste.Auswahl()->geometry(), leiste.GetItemRect(0));
  // With no producer present the box holds one placeholder line and is disabled, so a count of 1
  // does not mean that there is something to choose.
  EXPECT_EQ(leiste.Auswahl()->count(), 1);
  EXPECT_EQ(leiste.Auswahl()->currentText().toStdString(), "Keine Elemente");
  EXPECT_FALSE(leiste.Auswahl()->isEnabled());
  EXPECT_EQ(leiste.Button(183)->toolTip().toStdString(), "Klon erzeugen von selektierten Erzeuger (FIFO)");
  EXPECT_EQ(leiste.Button(186)->toolTip().toStdString(), "Selektierte Erzeugervorlage entfernen");
}

TEST_F(SzenenleistenTest, ScreenshotOfTheThreeToolBars) {
  BaueStation(1, 0);
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
  Setze(K(0).Position, 250, 0, -120.5f);
  Setze(K(0).Drehung, 0, 90, 0);
  QMainWindow fenster;
  fenster.setWindowTitle(QStringLiteral("Demo - Simulation von S1: Band"));
  auto ansicht = ErzeugeAnsichtsleiste(&fenster);
  CKoerperToolBar teil(&fenster);
  CErzeugerToolBar erzeuger(&fenster);
  // The casts give the braced list a single element type; without them its type could not be
  // deduced from three different pointer types. The order of the list is also the order from left
  // to right that is checked below.
  for (CToolBar* l : {ansicht.get(), static_cast<CToolBar*>(&teil), static_cast<CToolBar*>(&erzeuger)})
    fenster.addToolBar(l->Widget());
  auto* flaeche = new QWidget;
  flaeche->setStyleSheet(QStringLiteral("background: #203040"));
  fenster.setCentralWidget(flaeche);
  // The window is made wide so that the three bars fit in one row, since the comparison of their y
  // values relies on it.
  fenster.resize(1200, 200);
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  Ansichtsattrappe a;
  a.markiert = {0};
  a.gewaehlt = 0;
  teil.UebertrageLage(a);
  ansicht->PressButton(Szenenleiste::Messen, true);
  // The three bars side by side in one row at the top.
  EXPECT_EQ(ansicht->Widget()->y(), teil.Widget()->y());
  EXPECT_EQ(teil.Widget()->y(), erzeuger.Widget()->y());
  EXPECT_LT(ansicht->Widget()->x(), teil.Widget()->x());
  EXPECT_LT(teil.Widget()->x(), erzeuger.Widget()->x());
  Bild(&fenster, "szenenleisten.png");
}

// --- structure bar ----------------------------------------------------------------
class StrukturbalkenTest : public SzenenleistenTest {
 protected:
  void SetUp() override {
    // The base comes first because it resets the global tables; anything filled in before it would
    // be lost.
    SzenenleistenTest::SetUp();
    Anwendungsdaten.Projektname = "Demo";
    Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 1;
    // Station 0 "S1: Band", station 1 "S2: Anlage" (both open), station 2 closed.
    BaueStation(5, 2, 0);
    BaueStation(1, 0, 1);
    BaueStation(1, 0, 2);
    Stationstabelle[0].Stationname = "S1: Band";
    Stationstabelle[1].Stationname = "S2: Anlage";
    Stationstabelle[2].Stationname = "S3: Zu";
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 1;
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1] = 1;
    // K1 and K2 become members of C0 and so get no tree entries of their own; the tree shows the
    // component in their place.
    Mitglieder(0, {1, 2});  // conveyor C0 of K1, K2
    K(3).Flags = FlagFrei;  // a workpiece resting on the belt K1
    K(3).Basis = 1;
    C(1).Basis = 0;  // C1 stands on K0
    std::snprintf(K(0).Name, sizeof K(0).Name, "Tisch");
    std::snprintf(C(0).Texte[2], sizeof C(0).Texte[2], "F\xF6rderband");
    // The literal is split because "c" is a hexadecimal digit and would be read as part of the
    // escape. In "F\xF6r" the following letter is none, so that one needs no split.
    std::snprintf(K(3).Name, sizeof K(3).Name,
                  "Werkst\xFC"
                  "ck");
    std::snprintf(C(1).Texte[2], sizeof C(1).Texte[2], "Greifer");
    std::snprintf(K(4).Name, sizeof K(4).Name, "Sensor");
    // Only the first letter is replaced, which turns the name into "X0" and tells station 1's body
    // apart from K0 of station 0.
    K(0, 1).Name[0] = 'X';
  }
  // Builds the bar separately from SetUp, so that a test can add or change stations before the
  // entries are made.
  void Baue() {
    balken = std::make_unique<CSimulationStructure>();
    balken->Baum()->SetzeAnsichtssuche([this](int s) -> Leistenansicht* {
      ansicht.station = s;
      return s == 0 || s == 1 ? &ansicht : nullptr;
    });
    balken->ErzeugeEintraege();
  }
  std::vector<std::string> Texte() {
    std::vector<std::string> r;
    for (int i = 0; i < balken->Baum()->Inhalt().Anzahl; ++i)
      r.push_back(balken->Baum()->ItemVon(i)->text(0).toStdString());
    return r;
  }
  Ansichtsattrappe ansicht;
  // Declared after ansicht and therefore destroyed before it, because the tree's lookup hands out
  // a pointer to that member.
  std::unique_ptr<CSimulationStructure> balken;
};

TEST_F(StrukturbalkenTest, TheComboBoxListsOpenStationsSortedAndChoosesTheFirstStation) {
  BaueStation(1, 0, 10);
  Stationstabelle[10].Stationname = "S11: Halle";
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 10] = 1;
  Baue();
  QComboBox* c = balken->Auswahl();
  auto eintraege = [c] {
    std::vector<std::string> r;
    for (int i = 0; i < c->count(); ++i) r.push_back(c->itemText(i).toStdString());
    return r;
  };
  // The order is not that of the character codes: ':' has a higher code than '1', so a plain byte
  // comparison would put "S11: Halle" ahead of "S1: Band". It is not numeric either, as S11 stands
  // before S2.
  EXPECT_EQ(eintraege(), (std::vector<std::string>{"S1: Band", "S11: Halle", "S2: Anlage"}));
  EXPECT_EQ(c->currentText().toStdString(), "S1: Band");
  EXPECT_EQ(balken->Baum()->Station(), 0);
  // Without station 0 the first in station order is station 1, not the first entry.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 0;
  balken->AktualisiereStationen();
  EXPECT_EQ(eintraege(), (std::vector<std::string>{"S11: Halle", "S2: Anlage"}));
  EXPECT_EQ(c->currentText().toStdString(), "S2: Anlage");
  EXPECT_EQ(balken->Baum()->Station(), 1);
  // The shell's station code reaches the bar through the scene-window service.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 1] = 0;
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 10] = 0;
  SceneWindowService::AktualisiereStationen();
  EXPECT_EQ(c->count(), 0);
  // With no station open the box is empty, the station is -1, and rebuilding must still work and
  // leave just the root.
  EXPECT_EQ(balken->ErmittleStation(), -1);
  balken->ErzeugeEintraege();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Welt"});
}

TEST_F(StrukturbalkenTest, TheTreeShowsTheStationAndFollowsTheComboBoxWithDragAndDropOn) {
  Baue();
  // The entries run level by level. Tisch, Sensor and Förderband stand directly in the world; then
  // come Greifer, which stands on Tisch, and Werkstück, which rests on the conveyor's member K1.
  // The indexes passed to ItemVon in the other tests follow this order.
  EXPECT_EQ(Texte(), (std::vector<std::string>{"Welt", "Tisch", "Sensor", "Förderband", "Greifer", "Werkstück"}));
  EXPECT_TRUE(balken->Baum()->ItemVon(3)->isExpanded());
  // Changing the index alone has to switch the station and rebuild the tree; no further call is
  // made.
  balken->Auswahl()->setCurrentIndex(1);
  EXPECT_EQ(balken->Baum()->Station(), 1);
  EXPECT_EQ(Texte(), (std::vector<std::string>{"Welt", "X0"}));
  EXPECT_TRUE(balken->Baum()->dragEnabled());
  EXPECT_EQ(balken->Baum()->dragDropMode(), QAbstractItemView::InternalMove);
  // Other code rebuilds through the one hook.
  std::snprintf(K(0, 1).Name, sizeof K(0, 1).Name, "Neu");
  Struktur::ErzeugeEintraege();
  EXPECT_EQ(Texte(), (std::vector<std::string>{"Welt", "Neu"}));
}

TEST_F(StrukturbalkenTest, ClickingAnItemSelectsItsElementInTheView) {
  Baue();
  balken->show();
  // The rectangle of an item is only meaningful once the window has been shown and laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(balken.get()));
  CStructureTreeCtrl* baum = balken->Baum();
  const QRect r = baum->visualItemRect(baum->ItemVon(3));  // Förderband
  QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(baum->GewaehlterEintrag(), 3);
  // Entry 3 is the component C0, not a body. Selecting it picks its first member, K1, which is why
  // the view reports 1.
  EXPECT_EQ(ansicht.gewaehlt, 1);
  EXPECT_FALSE(ansicht.felderGeladen);
  // A rebuild selects the view's current element without touching its selection.
  ansicht.aktuell = KomponentenVerweis(1);
  // The picked body is set apart from the current element on purpose. A rebuild that passed its
  // selection on to the view would change this or leave a line in the log.
  ansicht.gewaehlt = 4;
  ansicht.protokoll.clear();
  baum->CreateItems();
  EXPECT_EQ(baum->currentItem()->text(0).toStdString(), "Greifer");
  EXPECT_TRUE(ansicht.protokoll.empty());
  // A plain number refers to a body, so 0 is Tisch, whereas KomponentenVerweis(0) would mean
  // Förderband.
  ansicht.aktuell = 0;
  Struktur::SelektiereAktuellesElement();
  EXPECT_EQ(baum->currentItem()->text(0).toStdString(), "Tisch");
  EXPECT_TRUE(ansicht.protokoll.empty());
}

TEST_F(StrukturbalkenTest, DeleteAsksForTheItemAndTheViewDeletes) {
  Baue();
  balken->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(balken.get()));
  CStructureTreeCtrl* baum = balken->Baum();
  baum->setFocus();
  baum->setCurrentItem(baum->ItemVon(5));
  // The answer has to be scripted before the key is pressed, because the question is asked and
  // answered within keyClick.
  boxen.Script({Antwort::Ok});
  QTest::keyClick(baum, Qt::Key_Delete);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Soll das Teil/Komponente Werkstück gelöscht werden ?");
  EXPECT_EQ(ansicht.protokoll.back(), "entferne");
  // The root is no element, so the key must neither ask nor delete, and the count of questions
  // stays at 1.
  baum->setCurrentItem(baum->ItemVon(0));
  QTest::keyClick(baum, Qt::Key_Delete);
  EXPECT_EQ(boxen.Count(), 1u);
}

TEST_F(StrukturbalkenTest, TheContextMenuCarriesTheViewsCommands) {
  Baue();
  CStructureTreeCtrl* baum = balken->Baum();
  ansicht.gewaehlt = 1;
  ansicht.aktuell = KomponentenVerweis(0);
  baum->setCurrentItem(baum->ItemVon(3));
  ansicht.gewaehlt = 1;  // the selection change picked the first member again
  ansicht.messen = true;
  // Only the first direction has a neighbour, at distance 12. This enables the first docking entry
  // and leaves the second one greyed.
  ansicht.abstaende[0] = 12;
  // The caller owns the returned menu, so it is put straight into a unique_ptr.
  std::unique_ptr<QMenu> m(baum->ErzeugeKontextmenue(true, nullptr));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->objectName().toStdString(), "Menue192");
  const QList<QAction*> punkte = m->actions();
  ASSERT_EQ(punkte.size(), 11);
  EXPECT_EQ(punkte[8]->text().toStdString(), "Andocken an Nachbar");
  ASSERT_NE(punkte[8]->menu(), nullptr);
  EXPECT_TRUE(punkte[8]->menu()->isEnabled());
  EXPECT_TRUE(punkte[8]->menu()->actions()[0]->isEnabled());
  EXPECT_FALSE(punkte[8]->menu()->actions()[1]->isEnabled());
  EXPECT_EQ(punkte[6]->text().toStdString(), "Entfernen\tEntf");
  EXPECT_FALSE(punkte[7]->isEnabled());  // Komponente erstellen
  EXPECT_TRUE(punkte[9]->isEnabled());   // Komponente lösen
  // The trigger must arrive at the view as a command with its number; the tree does not carry it
  // out itself.
  punkte[9]->trigger();
  EXPECT_EQ(ansicht.protokoll.back(), "befehl 32830");
  // The root: the three world commands.
  baum->setCurrentItem(baum->ItemVon(0));
  ansicht.gewaehlt = 1;
  m.reset(baum->ErzeugeKontextmenue(true, nullptr));
  ASSERT_NE(m, nullptr);
  // The tree's current item decides here: the root brings the world menu even though the view
  // still has a body picked.
  EXPECT_EQ(m->objectName().toStdString(), "Menue196");
  EXPECT_EQ(m->actions().size(), 3);
  // Not editing: the right button offers nothing.
  Anwendungsdaten.Zustandsflags[Zustand::SimulationEditieren] = 0;
  EXPECT_EQ(baum->ErzeugeKontextmenue(true, nullptr), nullptr);
}

TEST_F(StrukturbalkenTest, DroppingMountsTheElementKeepingItsWorldPose) {
  Baue();
  CStructureTreeCtrl* baum = balken->Baum();
  // Greifer already stands on Tisch, so this drop would close a circle of bases and has to be
  // refused.
  EXPECT_FALSE(baum->LegeAb(baum->ItemVon(1), baum->ItemVon(4)));  // Tisch onto its own Greifer
  EXPECT_TRUE(baum->LegeAb(baum->ItemVon(4), baum->ItemVon(0)));   // Greifer onto Welt
  // The call carries the component's reference and the new base, where -1 stands for the world.
  EXPECT_EQ(ansicht.protokoll.back(), "basis " + std::to_string(KomponentenVerweis(1)) + " -1");
}

TEST_F(StrukturbalkenTest, ScreenshotOfTheStructureBar) {
  QMainWindow fenster;
  fenster.setWindowTitle(QStringLiteral("Simulation Korvanta 2.0 - Demo"));
  auto* dock = new QDockWidget(QString::fromUtf8(CSimulationStructure::Titel), &fenster);
  Baue();
  // The dock takes the widget over and deletes it, so the unique_ptr must let go or the bar would
  // be deleted twice. From here on balken is null, and the bar is reached through the dock.
  dock->setWidget(balken.release());
  fenster.addDockWidget(Qt::LeftDockWidgetArea, dock);
  fenster.setCentralWidget(new QWidget);
  fenster.resize(640, 480);
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  auto* b = static_cast<CSimulationStructure*>(dock->widget());
  b->Baum()->setCurrentItem(b->Baum()->ItemVon(5));
  EXPECT_EQ(b->Baum()->y(), 72);
  EXPECT_EQ(b->Baum()->width(), b->width());
  EXPECT_EQ(b->Auswahl()->width(), b->width());
  Bild(&fenster, "strukturbalken.png");
}

}  // namespace
