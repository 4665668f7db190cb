// The property dialog driven through its widgets in a real window on a
// fixture station; each page leaves a screenshot in the temporary folder
// ("korvanta-eigenschaften").
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <set>

#include "../EigenschaftenSupport.h"
#include "app/FramePump.h"
#include "catalog/Eigenschaftsfenster.h"
#include "catalog/ui/EigenschaftenDlg.h"
#include "platform/ui/QtServices.h"
#include "project/Stationsdatei.h"
#include "simwindow/SceneWindowService.h"

namespace fs = std::filesystem;
using namespace eigenschaftstest;

namespace {

// The session bus connection of the X platform plugin keeps one buffer until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }

// Creates the folder on each call, so callers can write into it at once. The station file of the
// save test goes here too, and files of an earlier run are overwritten.
fs::path Bildordner() {
  const fs::path o = fs::temp_directory_path() / "korvanta-eigenschaften";
  fs::create_directories(o);
  return o;
}

// Pending layout and paint events are served first, otherwise the picture could show the page
// before the last change. A failing ASSERT leaves just this helper; the calling test goes on.
void Bildschirmfoto(QWidget& w, const std::string& name) {
  QApplication::processEvents();
  const QImage bild = w.grab().toImage();
  ASSERT_FALSE(bild.isNull());
  ASSERT_TRUE(bild.save(QString::fromStdString((Bildordner() / (name + ".png")).string())));
}

// The fixture view: its posted message destroys the window later, as the
// view's handler does.
class Fensteransicht : public Testansicht {
 public:
  // The base class gets the message first, then the destruction is queued, so it runs in a later
  // pass of the event loop and not inside the dialog's own handler that posted it.
  void PosteNachricht(int n, int w, int l) override {
    Testansicht::PosteNachricht(n, w, l);
    // Served later; dropped when the view has gone meanwhile.
    QMetaObject::invokeMethod(
        &kontext,
        [this] {
          // Read when the call is served, not when it is posted. Tests that hold the dialog in dlg
          // leave it null, and for them the message destroys nothing.
          if (fenster) fenster->ZerstoereFenster();
        },
        Qt::QueuedConnection);
  }
  Eigenschaftsfenster* fenster = nullptr;
  QObject kontext;
};

// Each test picks an element with Oeffne and then works on the widgets by id through the helpers.
// The helpers use ASSERT, which returns from the helper but not from the test, so a failed step is
// reported and the test runs on.
class EigenschaftenDlgTest : public ::testing::Test {
 protected:
  // The stations live in global tables, so these are reset before the fixture stations are built.
  // The recorder then takes the place of the message box service, and tests can count the boxes.
  void SetUp() override {
    ResetGlobals();
    BaueStationen();
    boxenAktiv_ = std::make_unique<ScopedService<IMessageBoxService>>(&boxen);
  }
  // The dialog goes first, while the view, the box recorder and the station tables it works on
  // still exist.
  void TearDown() override {
    dlg.reset();
    boxenAktiv_.reset();
    ResetGlobals();
  }

  // The dialog gets nothing but the view, so the picked element must be set there before it is
  // built. To open a second dialog, reset dlg first: make_unique builds the new one before the old
  // one is released.
  void Oeffne(Elementverweis gepickt) {
    ansicht.gepickt = gepickt;
    dlg = std::make_unique<CEigenschaftenDlg>(ansicht);
    ASSERT_TRUE(dlg->Create());
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }
  // A missing element or one of another widget class is reported with its id and gives null.
  // Callers that use the result directly depend on the id fitting T.
  template <class T = QWidget>
  T* W(int id) {
    auto* w = qobject_cast<T*>(dlg->Element(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  void Waehle(int id, const std::string& text) {
    QComboBox* box = W<QComboBox>(id);
    ASSERT_NE(box, nullptr);
    const int i = box->findText(QString::fromStdString(text));
    ASSERT_GE(i, 0) << id << " " << text;
    box->setCurrentIndex(i);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand for handlers that listen to it.
    emit box->activated(i);
    QApplication::processEvents();
  }
  void Kategorie(int k) { Waehle(CEigenschaftenDlg::IdKategorie, Kategorietext(k)); }
  // Works on plain edits and on editable lists, whose inner edit takes the keys. A list that is
  // not editable has no such edit and fails the ASSERT. Real key events are used, so validators
  // and edit signals act as they do for a user.
  void Tippe(int id, const std::string& text) {
    QWidget* w = dlg->Element(id);
    ASSERT_NE(w, nullptr);
    if (auto* box = qobject_cast<QComboBox*>(w)) w = box->lineEdit();
    auto* e = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(e, nullptr);
    // The old text is selected and deleted first, so the new text replaces it instead of being
    // added to it.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, QString::fromStdString(text));
  }
  void Klicke(int id) {
    QTest::mouseClick(W(id), Qt::LeftButton);
    QApplication::processEvents();
  }
  // The rows are counted from 0. The click goes to the viewport because visualItemRect gives
  // viewport coordinates; nothing is scrolled, so the row must already be in view.
  void KlickeZeile(int zeile) {
    QTreeWidget* l = dlg->Liste();
    ASSERT_LT(zeile, l->topLevelItemCount());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->topLevelItem(zeile)).center());
    QApplication::processEvents();
  }
  // The row after the last property starts a new one. With one property there are two rows, and
  // row 1 is clicked.
  void KlickeLeereZeile() { KlickeZeile(dlg->Liste()->topLevelItemCount() - 1); }
  // Each tree item carries its index into the model's Baum under UserRole, and the element is
  // compared there. The search ends at the first match, so the iterator is not used again after
  // the click has been handled.
  void Baumelement(Elementverweis e) {
    for (QTreeWidgetItemIterator it(dlg->Baum()); *it != nullptr; ++it)
      if (dlg->Modell().Baum[(*it)->data(0, Qt::UserRole).toInt()].Element == e) {
        QTest::mouseClick(dlg->Baum()->viewport(), Qt::LeftButton, {}, dlg->Baum()->visualItemRect(*it).center());
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "not in the tree: " << e;
  }
  std::string Text(int id) { return W<QLabel>(id)->text().toStdString(); }

  RecordingMessageBoxes boxen;
  Fensteransicht ansicht;
  std::unique_ptr<CEigenschaftenDlg> dlg;

 private:
  std::unique_ptr<ScopedService<IMessageBoxService>> boxenAktiv_;
};

// Fields 1 to 16 of a record, as the station file keeps them.
struct Felder {
  Signalkennung Kennung;
  std::string Bezeichnung, Kommentar, BMK;
  int Kategorie, Art, Ausloesung, Rueckstellung;
  float NegGrenze, PosGrenze, Geschwindigkeit, Schritt;
  int NegGrenzeGesetzt, PosGrenzeGesetzt, Laufverweis, Takten;
  bool operator==(const Felder&) const = default;
};
// The values are listed in the order in which Felder declares its members; a change there must be
// made here too. The texts are copied into strings, so the snapshot outlives the station's
// records.
Felder Lies(const Eigenschaft& e) {
  return {e.Kennung,          e.Bezeichnung,      e.Kommentar,   e.BMK,       e.Kategorie,       e.Art,
          e.Ausloesung,       e.Rueckstellung,    e.NegGrenze,   e.PosGrenze, e.Geschwindigkeit, e.Schritt,
          e.NegGrenzeGesetzt, e.PosGrenzeGesetzt, e.Laufverweis, e.Takten};
}
// Keeps the order in which FuerJedeEigenschaft visits the records. The comparison after loading
// goes index by index and relies on that order being the same.
std::vector<Felder> AlleFelder(int station) {
  std::vector<Felder> r;
  FuerJedeEigenschaft(Stationstabelle[station], [&](Eigenschaft& e) { r.push_back(Lies(e)); });
  return r;
}

// Enters five properties through the dialog: an axis, an actuator, a sensor, a sink and a source.
// It then closes the dialog, saves the station, clears it, loads it again and compares the records
// field by field.
TEST_F(EigenschaftenDlgTest, EintragenSpeichernUndWiederLesen) {
  Oeffne(Quader);
  EXPECT_EQ(dlg->windowTitle().toStdString(), "Eigenschaften festlegen");
  EXPECT_EQ(Text(CEigenschaftenDlg::IdTitel), "Station S1: Montage");
  EXPECT_TRUE(dlg->HasTimer(PumpTimer));
  EXPECT_EQ(dlg->TimerPeriod(PumpTimer), 50);

  // An axis on the guide body.
  Kategorie(KategorieTranslation);
  KlickeLeereZeile();
  Waehle(CEigenschaftenDlg::IdArt, "negative Y-Richtung");
  // No name has been typed yet: choosing the kind proposes one from the element's name and the
  // category.
  EXPECT_EQ(W<QLineEdit>(CEigenschaftenDlg::IdBezeichnung)->text().toStdString(), "Quader (Transl.)");
  Tippe(CEigenschaftenDlg::IdBMK, "Y1");
  Waehle(CEigenschaftenDlg::IdListe123, "Analoger Ausgang SPS");
  // This value arrives as NegGrenze -120.5 in the record checked at the end; for the negative
  // direction the list next to it stays locked.
  Tippe(CEigenschaftenDlg::IdListe125, "-120.5");
  EXPECT_FALSE(W(CEigenschaftenDlg::IdListe126)->isEnabled());
  // One slider step is ten percent: 7 shows as 70.00 % and is stored as the factor 0.7.
  W<QSlider>(CEigenschaftenDlg::IdGeschwindigkeit)->setValue(7);
  EXPECT_EQ(Text(CEigenschaftenDlg::IdProzent), "70.00 %");
  QTest::mouseClick(W<QCheckBox>(CEigenschaftenDlg::IdTakten), Qt::LeftButton);
  Klicke(CEigenschaftenDlg::IdUebernehmen);
  ASSERT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 1);
  // The new axis and the empty row behind it.
  EXPECT_EQ(dlg->Liste()->topLevelItemCount(), 2);
  EXPECT_EQ(dlg->Liste()->topLevelItem(0)->text(6).toStdString(), "-120.50");
  Bildschirmfoto(*dlg, "kategorie0-translation");

  // A rotational page just to look at.
  Kategorie(KategorieRotation);
  KlickeLeereZeile();
  Waehle(CEigenschaftenDlg::IdArt, "Servo um Z-Achse");
  EXPECT_FALSE(W(CEigenschaftenDlg::IdGeschwindigkeit)->isEnabled());
  Bildschirmfoto(*dlg, "kategorie1-rotation");

  // An actuator on a member of the component: the tree holds the picked structure.
  dlg.reset();
  // A member is picked, yet the root of the tree is the component it belongs to, with both members
  // below it.
  Oeffne(BackeLinks);
  EXPECT_EQ(dlg->Baum()->topLevelItem(0)->text(0).toStdString(), "Greifer");
  EXPECT_EQ(dlg->Baum()->topLevelItem(0)->childCount(), 2);
  Baumelement(BackeLinks);
  EXPECT_EQ(dlg->Modell().z.Element, BackeLinks);
  Kategorie(KategorieAktor);
  KlickeLeereZeile();
  Waehle(CEigenschaftenDlg::IdArt, "Saugen / Haften");
  Waehle(CEigenschaftenDlg::IdListe123, "Kapazitiv (Näherung)");
  // The distance list depends on the choice made just before, so the order of the two choices
  // matters. "< 50 mm" is stored as NegGrenze 50.
  EXPECT_TRUE(W(CEigenschaftenDlg::IdListe125)->isEnabled());
  Waehle(CEigenschaftenDlg::IdListe125, "< 50 mm");
  EXPECT_FALSE(W(CEigenschaftenDlg::IdListe124)->isEnabled());
  Klicke(CEigenschaftenDlg::IdUebernehmen);
  ASSERT_EQ(Koerpersatz(0, BackeLinks).Eigenschaftsanzahl, 1);
  Bildschirmfoto(*dlg, "kategorie2-aktor");

  // A touch sensor on the other member.
  Baumelement(BackeRechts);
  Kategorie(KategorieSensor);
  KlickeLeereZeile();
  Waehle(CEigenschaftenDlg::IdArt, "Berührung (Taster)");
  // The field appears with the touch kind, so the kind must be chosen before the travel is typed.
  // The 7.25 ends up in PosGrenze.
  EXPECT_TRUE(W(CEigenschaftenDlg::IdSchaltweg)->isVisible());
  Tippe(CEigenschaftenDlg::IdSchaltweg, "7.25");
  QTest::mouseClick(W<QRadioButton>(CEigenschaftenDlg::IdRotat), Qt::LeftButton);
  Waehle(CEigenschaftenDlg::IdListe123, "Invertierter Eingang SPS");
  Waehle(CEigenschaftenDlg::IdListe124, "< 10 mm");
  Tippe(CEigenschaftenDlg::IdKommentar, "Endlage Greifer");
  Klicke(CEigenschaftenDlg::IdUebernehmen);
  ASSERT_EQ(Koerpersatz(0, BackeRechts).Eigenschaftsanzahl, 1);
  Bildschirmfoto(*dlg, "kategorie3-sensor");

  // A sink on the component, then a source on the guide body connected to it.
  Baumelement(Greifer);
  Kategorie(KategorieQuelleSenke);
  Waehle(CEigenschaftenDlg::IdArt, "Senke");
  Tippe(CEigenschaftenDlg::IdBezeichnung, "Rutsche");
  Klicke(CEigenschaftenDlg::IdUebernehmen);
  ASSERT_EQ(Komponentensatz(0, Greifer).Eigenschaftsanzahl, 1);
  dlg.reset();
  Oeffne(Quader);
  Kategorie(KategorieQuelleSenke);
  Waehle(CEigenschaftenDlg::IdArt, "Quelle");
  Tippe(CEigenschaftenDlg::IdBezeichnung, "Zufuhr");
  // The sink had to be applied before this dialog was opened; it is offered under its station and
  // the name typed for it.
  Waehle(CEigenschaftenDlg::IdListe123, "S1: Rutsche");
  Klicke(CEigenschaftenDlg::IdUebernehmen);
  ASSERT_EQ(Koerpersatz(0, Quader).Eigenschaftsanzahl, 2);
  // The link is kept on both sides: applying the source also enters the guide body in the sink's
  // record, without a second step on the component.
  EXPECT_EQ(Partnerverweis(Prop(Quader, 1)), PackePartnerverweis(0, Greifer));
  EXPECT_EQ(Partnerverweis(Prop(Greifer, 0)), PackePartnerverweis(0, Quader));
  // The list shows the chosen category: the source is property 1 of the body, after the axis, but
  // row 0 here.
  EXPECT_EQ(dlg->Liste()->topLevelItem(0)->text(4).toStdString(), "S1: Rutsche");
  Bildschirmfoto(*dlg, "kategorie4-quelle-senke");
  EXPECT_EQ(boxen.Count(), 0u);

  // "Beenden": the signal list gets the PLC-facing ones, the view its message.
  Klicke(IDCANCEL);
  // The dialog is closed but still exists, since no window is set in the view for the message to
  // destroy. That is why dlg can still be asked.
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(dlg->HasTimer(PumpTimer));
  EXPECT_EQ(ansicht.nachrichten.back(), (std::pair<int, int>{1030, 2000}));
  EXPECT_EQ(Stationstabelle[0].Signalanzahl, 2);  // axis and sensor
  EXPECT_NE(Prop(Quader, 0).Kennung, KeineKennung);
  EXPECT_NE(Prop(BackeRechts, 0).Kennung, KeineKennung);
  // Axis and source on the guide body, one property on each of the two members, and the sink on
  // the component.
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 5);

  // Taken after closing, because by then the axis and the sensor have their Kennung, which is one
  // of the compared fields.
  const std::vector<Felder> vorher = AlleFelder(0);
  ASSERT_EQ(vorher.size(), 5u);
  const fs::path datei = Bildordner() / "Station1.sim";
  ASSERT_TRUE(projekt::SpeicherStation(0, datei.string()));
  // Cleared before loading, so that the records compared below come from the file and are not left
  // over from the dialog.
  projekt::LeereStationsszene(0);
  ASSERT_EQ(projekt::LadeStation(0, datei.string()), 1);
  EXPECT_EQ(Stationstabelle[0].Eigenschaftsanzahl, 5);
  const std::vector<Felder> nachher = AlleFelder(0);
  ASSERT_EQ(nachher.size(), vorher.size());
  for (std::size_t i = 0; i < vorher.size(); ++i) EXPECT_TRUE(nachher[i] == vorher[i]) << i;
  const Eigenschaft& achse = Prop(Quader, 0);
  EXPECT_EQ(achse.Art, 0x0008);
  EXPECT_EQ(achse.Ausloesung, 12);
  EXPECT_FLOAT_EQ(achse.NegGrenze, -120.5f);
  EXPECT_FLOAT_EQ(achse.Geschwindigkeit, 0.7f);
  EXPECT_EQ(achse.Takten, 1);
  EXPECT_STREQ(achse.BMK, "Y1");
  const Eigenschaft& taster = Prop(BackeRechts, 0);
  EXPECT_FLOAT_EQ(taster.PosGrenze, 7.25f);
  EXPECT_EQ(taster.PosGrenzeGesetzt, 2);
  EXPECT_EQ(taster.Rueckstellung, 3);
  EXPECT_STREQ(taster.Kommentar, "Endlage Greifer");
  EXPECT_EQ(Prop(BackeLinks, 0).NegGrenze, 50.0f);
}

// The record is put straight into the data, as the category list has no entry for this category.
// The page must still show it, but must not apply it.
TEST_F(EigenschaftenDlgTest, SonstigeSeiteUndLeeresFenster) {
  Eigenschaft inv;
  inv.Kategorie = KategorieSonstige;
  inv.Art = ArtInvertierung;
  SetzeFeld(inv.Bezeichnung, "Umkehr");
  SetzeFeld(inv.BMK, "I1");
  ASSERT_TRUE(FuegeEigenschaftHinzu(Koerpersatz(0, Werkstueck), inv));
  // The station keeps its own total beside the body's count; it is set by hand to match the one
  // record.
  Stationstabelle[0].Eigenschaftsanzahl = 1;
  Oeffne(Werkstueck);
  EXPECT_EQ(W<QComboBox>(CEigenschaftenDlg::IdKategorie)->currentIndex(), -1);
  EXPECT_EQ(W<QComboBox>(CEigenschaftenDlg::IdArt)->currentText().toStdString(), "Invertierung");
  EXPECT_EQ(dlg->Liste()->topLevelItem(0)->text(3).toStdString(), "Invertierung");
  EXPECT_EQ(dlg->Liste()->headerItem()->text(3).toStdString(), "Eigenschaft");
  EXPECT_TRUE(W<QCheckBox>(CEigenschaftenDlg::IdFrei)->isChecked());
  Bildschirmfoto(*dlg, "kategorie5-sonstige");
  Klicke(CEigenschaftenDlg::IdUebernehmen);  // never applied
  EXPECT_EQ(Koerpersatz(0, Werkstueck).Eigenschaftsanzahl, 1);

  dlg.reset();
  // With nothing picked the tree is empty, while the list still has its empty row.
  Oeffne(KeinVerweis);
  EXPECT_EQ(dlg->Baum()->topLevelItemCount(), 0);
  EXPECT_EQ(dlg->Liste()->topLevelItemCount(), 1);
  Bildschirmfoto(*dlg, "ohne-element");
}

TEST_F(EigenschaftenDlgTest, EnterSchliesstWieBeenden) {
  Oeffne(Quader);
  Tippe(CEigenschaftenDlg::IdBezeichnung, "x");
  QTest::keyClick(W(CEigenschaftenDlg::IdBezeichnung), Qt::Key_Return);
  EXPECT_FALSE(dlg->isVisible());
  // Comparing the whole list also shows that the message was posted exactly once.
  EXPECT_EQ(ansicht.nachrichten, (std::vector<std::pair<int, int>>{{1030, 2000}}));
  EXPECT_EQ(ansicht.bearbeitung, 0);
}

TEST_F(EigenschaftenDlgTest, KlickNebenDieZeilenWaehltDieLetzte) {
  Oeffne(Quader);
  Kategorie(KategorieAktor);
  for (const char* art : {"Leuchten", "Magnetfeld senden"}) {
    KlickeLeereZeile();
    Waehle(CEigenschaftenDlg::IdArt, art);
    Klicke(CEigenschaftenDlg::IdUebernehmen);
  }
  // Row 0 is selected first, so that the jump to row 2 can be told from a selection left over from
  // before. Two applied actuators and the empty row give the indices 0 to 2.
  KlickeZeile(0);
  EXPECT_EQ(dlg->Modell().z.Eigenschaftsindex, 0);
  QTreeWidget* l = dlg->Liste();
  // A point just above the lower edge of the viewport, below the three rows, where no item lies.
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(5, l->viewport()->height() - 5));
  QApplication::processEvents();
  EXPECT_EQ(l->indexOfTopLevelItem(l->selectedItems().value(0)), 2);
  EXPECT_EQ(dlg->Modell().z.Eigenschaftsindex, 2);  // the empty row
}

TEST_F(EigenschaftenDlgTest, DerFensterbauOeffnetUndDieNachrichtZerstoert) {
  // Puts the dialog's builder in place, so it must come before ErzeugeEigenschaftsfenster.
  InstalliereEigenschaftenDlg();
  std::unique_ptr<Eigenschaftsfenster> f = ErzeugeEigenschaftsfenster(ansicht);
  // Gives the posted message its target; without it the window would still be there after the
  // events are served.
  ansicht.fenster = f.get();
  ansicht.gepickt = Greifer;
  ASSERT_TRUE(f->Oeffne());
  ASSERT_TRUE(f->HatFenster());
  EXPECT_TRUE(f->Oeffne());  // a second command does nothing more
  CEigenschaftenDlg* offen = nullptr;
  // The window object does not hand out its dialog here, so it is searched among the visible
  // top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CEigenschaftenDlg*>(w); d != nullptr && d->isVisible()) offen = d;
  ASSERT_NE(offen, nullptr);
  EXPECT_EQ(offen->Modell().z.Element, Greifer);
  QTest::keyClick(offen, Qt::Key_Escape);
  EXPECT_EQ(ansicht.nachrichten.size(), 1u);
  EXPECT_TRUE(f->HatFenster());  // the message is served later
  QApplication::processEvents();
  EXPECT_FALSE(f->HatFenster());
  // processEvents leaves deferred deletions waiting, so they are delivered here and a dialog
  // released by deleteLater is gone before the test ends.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A scene view whose frames are counted.
class Zaehlansicht : public SzenenAnsicht {
 public:
  int Station() const override { return 0; }
  bool Szenenbereit() const override { return true; }
  void SetzeSzenenbereit(bool) override {}
  void SetzeStationsindex(int) override {}
  // Steps and pictures are counted apart, so a tick that moves the scene without drawing it would
  // show.
  void AktualisiereSimulation() override { ++schritte; }
  void DrawScene() override { ++bilder; }
  void SetzeGeschwindigkeiten(float, float, float) override {}
  void SetzeAktualisierungsfreigabe(bool) override {}
  void LoescheAuswahl() override {}
  void SelektiereElement(Elementverweis) override {}
  void VerschiebeInZielstation(Elementverweis) override {}
  void AktualisiereAuswahl(Elementverweis) override {}
  void EntferneAuswahl() override {}
  void ErzeugeSzene() override {}
  bool WeltboxKoerper(int, float[3], float[3]) override { return false; }
  bool WeltlageKomponente(int, float[3], float[3], float[3]) override { return false; }
  int schritte = 0, bilder = 0;
};

// Time comes from the manual clock, so the real time spent on opening the window adds no ticks.
// Each tick of the dialog's timer runs the pump, which steps and draws the registered view.
TEST_F(EigenschaftenDlgTest, DiePumpeTreibtDieSzeneWaehrendDerDialogOffenIst) {
  ManualClock uhr;
  ManualTimers timer(uhr);
  ScopedService<ITimerService> timerAktiv(&timer);
  ServiceTimerBackend backend;
  TimerBackend* vorher = CTimerHost::Backend();
  // Must be set before Oeffne, because the dialog starts its timer while it is being opened.
  CTimerHost::SetBackend(&backend);
  CDialog::SetzePumpe([] { ThePump().SimulationTick(); });
  ThePump().Freigeben();
  Zaehlansicht szene;
  SceneWindowService::Melde(&szene);
  Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + 0] = 1;

  Oeffne(Quader);
  uhr.Advance(500);
  // 500 ms at a period of 50 ms make 10 ticks; the 100 ms further down add 2 and give 12.
  EXPECT_EQ(szene.schritte, 10);
  EXPECT_EQ(szene.bilder, 10);
  // A message box of the dialog does not stop the scene either.
  boxen.ForgetCalls();
  Kategorie(KategorieQuelleSenke);
  Waehle(CEigenschaftenDlg::IdArt, "Quelle");
  Klicke(CEigenschaftenDlg::IdUebernehmen);
  uhr.Advance(100);
  EXPECT_EQ(szene.schritte, 12);
  Klicke(IDCANCEL);
  uhr.Advance(500);
  EXPECT_EQ(szene.schritte, 12);  // closed: the timer is gone

  // The dialog goes before the timer backend is exchanged. The view and the backend are locals of
  // this test, so both must be taken out of the global places before it returns.
  dlg.reset();
  SceneWindowService::Abmelde(&szene);
  CDialog::SetzePumpe(nullptr);
  CTimerHost::SetBackend(vorher);
}

}  // namespace

namespace {

// Every caption of every category page shows its whole text in the font the
// page uses ("Reichweite Auslösung", "Begrenzungsintervall" among them).
TEST_F(EigenschaftenDlgTest, EveryCaptionOfEveryPageIsWhole) {
  // The body carries no property, so the pages appear as for a new entry. The loop runs over
  // consecutive category numbers, with the last one included.
  Oeffne(Werkstueck);
  std::set<std::string> gesehen;
  for (int k = KategorieTranslation; k <= KategorieQuelleSenke; ++k) {
    SCOPED_TRACE(Kategorietext(k));
    Kategorie(k);
    for (QLabel* l : dlg->findChildren<QLabel*>()) {
      // Labels that the current page hides are still children of the dialog and would be measured
      // with stale sizes.
      if (!l->isVisible() || l->text().isEmpty()) continue;
      const QFontMetrics fm(l->font());
      const QRect innen = l->contentsRect();
      // Measured as one line: the text's full advance must fit inside the label's margins.
      EXPECT_GE(innen.width(), fm.horizontalAdvance(l->text())) << l->text().toStdString();
      EXPECT_GE(innen.height(), fm.height()) << l->text().toStdString();
      // right() is the last column inside the rectangle: a label at 300 with a width of 100 ends
      // at 399.
      EXPECT_LE(l->geometry().right(), dlg->width()) << l->text().toStdString();
      gesehen.insert(l->text().toStdString());
    }
    // The captions and their lists do not overlap.
    for (int id : {CEigenschaftenDlg::IdArt, CEigenschaftenDlg::IdListe123, CEigenschaftenDlg::IdListe124,
                   CEigenschaftenDlg::IdListe125}) {
      QWidget* liste = dlg->Element(id);
      // Not every page shows all four lists.
      if (liste == nullptr || !liste->isVisible()) continue;
      EXPECT_LE(liste->geometry().right(), dlg->width());
      for (QLabel* l : dlg->findChildren<QLabel*>())
        if (l->isVisible() && l->text() != QStringLiteral(":") && l->geometry().intersects(liste->geometry()))
          ADD_FAILURE() << l->text().toStdString() << " overlaps list " << id;
    }
    Bildschirmfoto(*dlg, "seite-" + std::to_string(k));
  }
  // Guards against a run that measured nothing: these two captions must have been visible on some
  // page.
  EXPECT_TRUE(gesehen.count("Reichweite Auslösung"));
  EXPECT_TRUE(gesehen.count("Begrenzungsintervall"));
}

}  // namespace
