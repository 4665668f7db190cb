// The catalogue's dialogs and bar in real windows, driven through their
// widgets; each leaves a screenshot in the temporary folder
// ("korvanta-katalog").
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "catalog/CatalogService.h"
#include "catalog/Katalogbaum.h"
#include "catalog/Katalogeinfuegung.h"
#include "catalog/Katalogsymbole.h"
#include "catalog/Katalogtabellen.h"
#include "catalog/ui/BezeichnungAendernDlg.h"
#include "catalog/ui/GruppennameAendernDlg.h"
#include "catalog/ui/KoerperKatalog.h"
#include "catalog/ui/KoerperParametrierenDlg.h"
#include "catalog/ui/KomponenteErstellenDlg.h"
#include "catalog/ui/KomponenteParametrierenDlg.h"
#include "catalog/ui/SymbolWaehlenDlg.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "scene3d/PreviewSystem.h"

namespace fs = std::filesystem;

namespace {

// Opens the catalogue's dialogs and its bar as shown Qt widgets, operates them and compares the
// texts, layouts and data that come back. The fixture points the program folder at a fresh
// temporary directory and swaps the message box service for a recorder, so a refusal becomes an
// entry to read and not a box that blocks. Dialog tests fill the input fields, call OnInitDialog,
// work the widgets and call OnOK directly. Bar tests replace process-wide hooks and put them back
// at the end. The function here is the hook LeakSanitizer asks for suppressions, and it mutes
// leaks from libdbus.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }

// The folder lies outside the fixture's own directory, so the pictures survive TearDown. An
// already existing folder is no error for create_directories, which lets each screenshot call this
// again.
fs::path Bilderordner() {
  const fs::path o = fs::temp_directory_path() / "korvanta-katalog";
  fs::create_directories(o);
  return o;
}

// The ASSERT leaves only this helper, not the calling test, which goes on after a failed exposure.
// It also forces the void return type.
void Zeige(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QApplication::processEvents();
}

// Shows the widget before grabbing it and leaves it shown, so later checks in a test, such as
// isVisible, build on this call. The checks are EXPECT because ASSERT cannot be used in a function
// that returns a value.
QImage Bildschirmfoto(QWidget& w, const std::string& name) {
  Zeige(w);
  QTest::qWait(50);
  QApplication::processEvents();
  const QImage bild = w.grab().toImage();
  EXPECT_FALSE(bild.isNull());
  EXPECT_TRUE(bild.save(QString::fromStdString((Bilderordner() / (name + ".png")).string())));
  return bild;
}

// Imitates a user leaving the field. QLineEdit does not emit editingFinished for setText, so the
// signal is sent by hand; without it the dialog would not take over the new text.
void Verlasse(QLineEdit* feld, const QString& text) {
  feld->setFocus();
  feld->setText(text);
  emit feld->editingFinished();
}

class KatalogfensterTest : public ::testing::Test {
 protected:
  // The order matters: the globals are reset first, and only then are the folder and the stations
  // for this test entered.
  void SetUp() override {
    ResetGlobals();
    FuelleVokabular();
    vorher = services::SetMessageBoxes(&boxen);
    std::string vorlage = (fs::temp_directory_path() / "korvanta-katalogui-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs the writable buffer of the string and not
    // a constant. The finished name is read from the same string afterwards.
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    ordner = vorlage;
    Anwendungsdaten.Programmordner = ordner.string();
    // Two stations, indexes 0 and 1. The bar test expects exactly these two names in its station
    // list and uses the second to tell a chosen station from the default.
    Anwendungsdaten.Stationsanzahl = 2;
    Stationstabelle[0].Stationname = "S1: Förderband";
    Stationstabelle[1].Stationname = "S2: Prüfen";
  }
  void TearDown() override {
    // The former service goes back in before the recorder, a member of this fixture, is destroyed;
    // otherwise the global pointer would dangle.
    services::SetMessageBoxes(vorher);
    std::error_code ec;
    // With the error code overload a folder that cannot be removed does not throw out of TearDown.
    fs::remove_all(ordner, ec);
    ResetGlobals();
  }
  // Writes a minimal component file without bodies or members. With "Zylinder" as the name the
  // comment becomes "Zylinder links". It only creates the file, so call it before the table is
  // filled or the bar is built.
  void Komponente(const std::string& datei, const std::string& gruppe, const std::string& bezeichnung, int icon) {
    fs::create_directories(ordner / "Components");
    // Binary mode keeps the written \r\n as it is on each platform.
    std::ofstream f(ordner / "Components" / datei, std::ios::binary);
    f << "[Info]\r\nGruppe=" << gruppe << "\r\nBezeichnung=" << bezeichnung << "\r\nKommentar=" << bezeichnung
      << " links\r\nIcon=" << icon << "\r\n[Koerperdaten]\r\nAnzahl=0\r\n[Komponentendaten]\r\nAnzahl=0\r\n";
  }

  RecordingMessageBoxes boxen;
  IMessageBoxService* vorher = nullptr;
  fs::path ordner;
};

TEST_F(KatalogfensterTest, TeilParametrierenZeigtGeometriefelderUndPrueftBeimOK) {
  CKoerperParametrierenDlg dlg;
  dlg.Angaben.Teilname = "Quader";
  dlg.Angaben.Gruppenname = "Grundkörper";
  dlg.Angaben.Bezeichnung = "Quader";
  dlg.Angaben.Material = 1;
  // The inputs must be set before this call, which fills the widgets from them: material 1 appears
  // as "Aluminium", and the length, not given here, starts at 200.00.
  ASSERT_TRUE(dlg.OnInitDialog());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Teil parametrieren");
  ASSERT_EQ(dlg.Geometriefelder().size(), 3u);
  EXPECT_EQ(dlg.Geometriebeschriftungen()[0]->text().toStdString(), "Länge (l) :");
  EXPECT_EQ(dlg.Geometriefelder()[0]->text().toStdString(), "200.00");
  EXPECT_EQ(dlg.Materialfeld()->currentText().toStdString(), "Aluminium");
  EXPECT_EQ(dlg.Farbtextfeld()->text().toStdString(), "RGB(192,192,192)");
  EXPECT_TRUE(dlg.HasTimer(PumpTimer));
  Bildschirmfoto(dlg, "teil-parametrieren");

  // "12,5" in a coordinate field becomes "12.50 " on leaving it.
  Verlasse(dlg.Koordinatenfeld(0), QStringLiteral("12,5"));
  EXPECT_EQ(dlg.Koordinatenfeld(0)->text().toStdString(), "12.50 ");
  // The decimal comma is accepted, and the value reaches the data on leaving the field, before OK.
  EXPECT_FLOAT_EQ(dlg.Angaben.Position[0], 12.5f);
  // "Holz" from the combo.
  const int holz = dlg.Materialfeld()->findText(QStringLiteral("Holz"));
  // Setting the index in code does not emit textActivated, which Qt reserves for a choice by the
  // user, so the next line sends it.
  dlg.Materialfeld()->setCurrentIndex(holz);
  emit dlg.Materialfeld()->textActivated(QStringLiteral("Holz"));
  EXPECT_EQ(dlg.Farbtextfeld()->text().toStdString(), "RGB(112,64,22)");
  EXPECT_EQ(dlg.Angaben.Material, 5);
  // The swatch shows the colour inside its black frame.
  const QImage swatch = dlg.Farbfeld()->pixmap().toImage();
  EXPECT_EQ(swatch.pixelColor(8, 8), QColor(112, 64, 22));
  EXPECT_EQ(swatch.pixelColor(0, 0), QColor(0, 0, 0));
  // "Ändern" takes the colour dialog's answer.
  dlg.WaehleFarbe = [](std::uint32_t& f) {
    f = 0x123456;
    // Returning true stands for a confirmed choice. The value reads as red, green, blue from the
    // high byte down: 0x12 is 18, 0x34 is 52 and 0x56 is 86.
    return true;
  };
  QTest::mouseClick(dlg.AendernKnopf(), Qt::LeftButton);
  EXPECT_EQ(dlg.Farbtextfeld()->text().toStdString(), "RGB(18,52,86)");

  // 0.5 lies below the minimum of 1.00, so OK must report it and leave the dialog open. The
  // visibility check means something only because the screenshot above has shown the window.
  dlg.Geometriefelder()[0]->setText(QStringLiteral("0.5"));
  dlg.OnOK();
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Parameter müssen größer oder gleich 1.00 sein !");
  EXPECT_EQ(boxen.Calls()[0].caption, "Simulation Korvanta");
  EXPECT_TRUE(dlg.isVisible());
  dlg.Geometriefelder()[0]->setText(QStringLiteral("350"));
  // 40 characters are too long: the first 29 stay and " ..." follows, which makes 33.
  dlg.Bezeichnungsfeld()->setText(QString(40, QChar('a')));
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), IDOK);
  // The timer seen after OnInitDialog must be gone once OK is accepted.
  EXPECT_FALSE(dlg.HasTimer(PumpTimer));
  EXPECT_FLOAT_EQ(dlg.Angaben.Parameter[0], 350.0f);
  EXPECT_EQ(dlg.Angaben.Bezeichnung, std::string(29, 'a') + " ...");
}

TEST_F(KatalogfensterTest, NutenprofilHatFesteFelderUndMeshdateiDasVerkleinerteLayout) {
  CKoerperParametrierenDlg profil;
  // The third field shows 60.00, in line with the 60 in this name, while the second is locked and
  // the first stays editable.
  profil.Angaben.Teilname = "Strebe 30 x 60 mm";
  profil.Angaben.Gruppenname = "Nutenprofile";
  ASSERT_TRUE(profil.OnInitDialog());
  ASSERT_EQ(profil.Geometriefelder().size(), 3u);
  EXPECT_TRUE(profil.Geometriefelder()[0]->isEnabled());
  EXPECT_FALSE(profil.Geometriefelder()[1]->isEnabled());
  EXPECT_EQ(profil.Geometriefelder()[2]->text().toStdString(), "60.00");
  Bildschirmfoto(profil, "teil-nutenprofil");

  CKoerperParametrierenDlg cad;
  cad.Angaben.Teilname = "Winkel";
  cad.Angaben.Gruppenname = "Halter";
  // A part from a mesh file has no geometry fields, and with material -1 both the material list
  // and the colour button are locked.
  cad.Angaben.Material = -1;
  ASSERT_TRUE(cad.OnInitDialog());
  EXPECT_TRUE(cad.Geometriefelder().empty());
  EXPECT_EQ(cad.Angaben.Formwort, 0x50000);
  EXPECT_FALSE(cad.Materialfeld()->isEnabled());
  EXPECT_FALSE(cad.AendernKnopf()->isEnabled());
  EXPECT_EQ(cad.Farbtextfeld()->text().toStdString(), "Aus CAD-Files");
  // The exact rectangles pin the smaller layout, where the buttons sit at height 260 in a window
  // of 600 by 330.
  EXPECT_EQ(cad.OkKnopf()->geometry(), QRect(10, 260, 75, 22));
  EXPECT_EQ(cad.AbbrechenKnopf()->geometry(), QRect(95, 260, 75, 22));
  EXPECT_EQ(cad.size(), QSize(600, 330));
  Bildschirmfoto(cad, "teil-meshdatei");
  // Checked only after the screenshot has shown the window. Children of a hidden window are never
  // visible, so an earlier check would pass for the wrong reason.
  EXPECT_FALSE(cad.Geometrierahmen()->isVisible());
}

TEST_F(KatalogfensterTest, KomponenteErstellenBewertetDieGruppeUndMeldet) {
  Komponente("zylinder.cmp", "Pneumatik", "Zylinder", 12);
  // Must run after the file is written and before the dialog opens, because the dialog's verdict
  // on the group rests on this table.
  FuelleKomponententabelle(ordner);
  CKomponenteErstellenDlg dlg;
  dlg.Angaben.Gruppe = "Pneumatik";
  ASSERT_TRUE(dlg.OnInitDialog());
  // Right after opening "Ändern" is enabled even for a known group.
  EXPECT_TRUE(dlg.AendernKnopf()->isEnabled());
  EXPECT_TRUE(dlg.KomponenteKnopf()->isChecked());
  // 12 is the icon written to the component file above, found through the preset group.
  EXPECT_EQ(dlg.Angaben.Symbol, 12);
  Bildschirmfoto(dlg, "komponente-erstellen");
  dlg.Gruppenfeld()->setEditText(QStringLiteral("Neu"));
  // A group the table does not know gets symbol 29 and lets the user pick another; going back to
  // the known group locks the button again.
  EXPECT_EQ(dlg.Angaben.Symbol, 29);
  EXPECT_TRUE(dlg.AendernKnopf()->isEnabled());
  dlg.Gruppenfeld()->setEditText(QStringLiteral("Pneumatik"));
  EXPECT_FALSE(dlg.AendernKnopf()->isEnabled());

  dlg.OnOK();  // "Neue Komponente"
  // The recorder keeps its entries, so the expected count grows by one with each refusal below.
  ASSERT_EQ(boxen.Calls().size(), 1u);
  EXPECT_EQ(boxen.Calls()[0].text, "Sie müssen einen Namen für die Komponente angeben !");
  // The blanks around the name are cut before the comparison. " Zylinder " therefore collides with
  // the "Zylinder" from the file, and the message quotes the trimmed form.
  dlg.Namensfeld()->setText(QStringLiteral(" Zylinder "));
  dlg.OnOK();
  ASSERT_EQ(boxen.Calls().size(), 2u);
  EXPECT_EQ(boxen.Calls()[1].text, "Die Bezeichnung ,Zylinder' existiert bereits in der Gruppe Pneumatik !");
  dlg.Gruppenfeld()->setEditText(QStringLiteral(""));
  dlg.OnOK();
  ASSERT_EQ(boxen.Calls().size(), 3u);
  EXPECT_EQ(boxen.Calls()[2].text, "Sie müssen eine Gruppe für die Komponente angeben !");
  // A local component needs neither name nor group. The same OK that was just refused for the
  // empty group now succeeds, and both texts come back empty although the name field still had
  // content.
  QTest::mouseClick(dlg.LokalKnopf(), Qt::LeftButton);
  EXPECT_FALSE(dlg.Namensfeld()->isEnabled());
  EXPECT_FALSE(dlg.Gruppenfeld()->isEnabled());
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), IDOK);
  EXPECT_EQ(dlg.Angaben.Verfuegbarkeit, 1);
  EXPECT_EQ(dlg.Angaben.Name, "");
  EXPECT_EQ(dlg.Angaben.Gruppe, "");
}

TEST_F(KatalogfensterTest, KomponenteErstellenOhneLokalBeimSpeichern) {
  CKomponenteErstellenDlg dlg;
  dlg.Angaben.LokalNichtErlaubt = true;
  ASSERT_TRUE(dlg.OnInitDialog());
  EXPECT_FALSE(dlg.LokalKnopf()->isEnabled());
}

TEST_F(KatalogfensterTest, KomponenteParametrierenMitErsatztexten) {
  CKomponenteParametrierenDlg dlg;
  dlg.Angaben.Bezeichnung = "Hub links";
  // Name and group stay unset on purpose, which makes the dialog show its two replacement texts.
  dlg.Angaben.Position[2] = -40.0f;
  ASSERT_TRUE(dlg.OnInitDialog());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Komponente parametrieren");
  bool kein = false, keine = false;
  for (QLabel* l : dlg.findChildren<QLabel*>()) {
    // The flags are collected with |= because the order of the labels is not fixed, and a later
    // label must not erase an earlier hit.
    kein |= l->text() == QStringLiteral("Lokale Komponente, kein Name");
    keine |= l->text() == QStringLiteral("Lokale Komponente, keine Gruppe");
  }
  EXPECT_TRUE(kein);
  EXPECT_TRUE(keine);
  EXPECT_EQ(dlg.Koordinatenfeld(2)->text().toStdString(), "-40.00");
  Bildschirmfoto(dlg, "komponente-parametrieren");
  // The coordinate fields share one index: 2 above was the third position value, and 6 is the
  // first value of the pivot.
  Verlasse(dlg.Koordinatenfeld(6), QStringLiteral("1,25"));
  // The two leading blanks are dropped before shortening. If they counted, only 27 of the letters
  // would fit into the 29 characters kept.
  dlg.Bezeichnungsfeld()->setText(QStringLiteral("  ") + QString(40, QChar('b')));
  dlg.OnOK();
  EXPECT_FLOAT_EQ(dlg.Angaben.Drehpunkt[0], 1.25f);
  EXPECT_EQ(dlg.Angaben.Bezeichnung, std::string(29, 'b') + " ...");
}

TEST_F(KatalogfensterTest, KleineDialogeGebenIhrenWertZurueck) {
  CBezeichnungAendernDlg b;
  b.Bezeichnung = "Alt";
  ASSERT_TRUE(b.OnInitDialog());
  EXPECT_EQ(b.windowTitle().toStdString(), "Bezeichnung ändern");
  Bildschirmfoto(b, "bezeichnung-aendern");
  // Unlike the component dialogs, this one hands the text back untouched; blanks are neither cut
  // nor refused here.
  b.Feld()->setText(QStringLiteral("  "));
  b.OnOK();
  EXPECT_EQ(b.Bezeichnung, "  ");

  CGruppennameAendernDlg g;
  ASSERT_TRUE(g.OnInitDialog());
  EXPECT_EQ(g.windowTitle().toStdString(), "Neuer Gruppenname");
  Bildschirmfoto(g, "gruppenname-aendern");
  g.Feld()->setText(QStringLiteral("Neu"));
  g.OnOK();
  EXPECT_EQ(g.Gruppenname, "Neu");

  CSymbolWaehlenDlg s;
  // 77 is a preset to recognise: OK without a selection must return it unchanged.
  s.Symbol = 77;
  ASSERT_TRUE(s.OnInitDialog());
  EXPECT_EQ(s.Liste()->count(), AnzahlBenannteSymbole);
  Bildschirmfoto(s, "symbol-waehlen");
  s.OnOK();
  EXPECT_EQ(s.Symbol, 77);  // nothing chosen
  CSymbolWaehlenDlg t;
  ASSERT_TRUE(t.OnInitDialog());
  const QList<QListWidgetItem*> ablage = t.Liste()->findItems(QStringLiteral("Ablage"), Qt::MatchExactly);
  ASSERT_EQ(ablage.size(), 1);
  // With a selection the dialog returns the number belonging to the entry, which is 21 for
  // "Ablage".
  t.Liste()->setCurrentItem(ablage.front());
  t.OnOK();
  EXPECT_EQ(t.Symbol, 21);
}

// Stands in for the program behind the tree. It keeps a copy of the last part request and returns
// false without opening a dialog, and it reports scene windows for the fixture's two stations
// only.
class Dialogattrappe : public Katalogoberflaeche {
 public:
  bool TeilParametrieren(TeilParametrierenAngaben& a) override {
    teil = a;
    return false;
  }
  bool SzenenfensterOffen(int station) override { return station == 0 || station == 1; }
  TeilParametrierenAngaben teil;
};

TEST_F(KatalogfensterTest, LeisteMitVorschauUndBaum) {
  Komponente("zylinder.cmp", "Pneumatik", "Zylinder", 12);
  // A shipped component with bodies for the preview.
  fs::copy_file(fs::path(KORVANTA_DATA) / "Components" / "zylinder.cmp", ordner / "Components" / "zylinder2.cmp");
  // Declared before the bar and therefore destroyed after it, so the bar never outlives the object
  // it calls.
  Dialogattrappe attrappe;
  Katalogoberflaeche* alt = SetzeKatalogoberflaeche(&attrappe);
  CKoerperKatalog leiste;
  leiste.resize(300, 700);
  Zeige(leiste);
  // At start the preview is hidden and the tree starts at row 98.
  EXPECT_EQ(leiste.Vorschau(), nullptr);
  EXPECT_EQ(leiste.Baum()->geometry().top(), 98);
  EXPECT_EQ(leiste.Stationsauswahl()->count(), 2);
  EXPECT_EQ(leiste.Stationsauswahl()->currentText().toStdString(), "S1: Förderband");
  EXPECT_EQ(leiste.ErmittleZielstation(), 0);
  ASSERT_EQ(leiste.Baum()->topLevelItemCount(), 3);
  // The second root holds the components. Both files belong to one group, so its first child is
  // "Pneumatik".
  EXPECT_EQ(leiste.Baum()->topLevelItem(1)->child(0)->text(0).toStdString(), "Pneumatik");

  // The context menu opens only for component and mesh-file items.
  EXPECT_EQ(leiste.Baum()->ErzeugeKontextmenue(leiste.Baum()->topLevelItem(0), &leiste), nullptr);
  // The item passed here is the group itself. The menu also has the bar as parent, but the
  // unique_ptr is declared later and deletes it first, which takes it off the parent's list.
  std::unique_ptr<QMenu> menue(leiste.Baum()->ErzeugeKontextmenue(leiste.Baum()->topLevelItem(1)->child(0), &leiste));
  ASSERT_NE(menue, nullptr);
  ASSERT_EQ(menue->actions().size(), 5);
  EXPECT_TRUE(menue->actions()[1]->isEnabled());   // "Symbol ändern"
  EXPECT_FALSE(menue->actions()[2]->isEnabled());  // "Entfernen"

  leiste.Vorschauschalter()->click();
  QTest::qWait(100);
  ASSERT_NE(leiste.Vorschau(), nullptr);
  // The preview takes 200 pixels above the tree: 98 becomes 298.
  EXPECT_EQ(leiste.Baum()->geometry().top(), 298);
  // This component has no bodies. Selecting the torus straight after it checks that the preview
  // recovers from an empty entry.
  ASSERT_TRUE(leiste.Baum()->SelektiereEintrag("Komponenten", "Pneumatik", "Zylinder"));
  QApplication::processEvents();
  ASSERT_TRUE(leiste.Baum()->SelektiereEintrag("Teile", "Grundkörper", "Torus"));
  QTest::qWait(100);
  EXPECT_TRUE(leiste.Vorschau()->Bereit());
  EXPECT_TRUE(leiste.Vorschau()->Inhalt());
  const QImage bild = Bildschirmfoto(leiste, "katalogleiste");
  // The preview draws the part over its grey background.
  const QImage vorschau = leiste.Vorschau()->grabFramebuffer();
  // Compares every fourth pixel in both directions with the one at (2, 2), taken as background.
  // More than 20 different samples prove that something was drawn without tying the test to an
  // exact picture.
  int anders = 0;
  const QRgb grund = vorschau.pixel(2, 2);
  for (int y = 0; y < vorschau.height(); y += 4)
    for (int x = 0; x < vorschau.width(); x += 4) anders += vorschau.pixel(x, y) != grund;
  EXPECT_GT(anders, 20);

  // A component in the preview.
  ASSERT_TRUE(leiste.Baum()->SelektiereEintrag("Komponenten", "Pneumatik", "Pneumatikzylinder"));
  QTest::qWait(100);
  EXPECT_TRUE(leiste.Vorschau()->Inhalt());
  // The counts belong to this entry alone; the torus shown before must not be counted with it.
  EXPECT_EQ(leiste.Vorschau()->Szene().Koerperanzahl, 3);  // housing, push plate, rod
  EXPECT_EQ(leiste.Vorschau()->Szene().Komponentenanzahl, 1);
  Bildschirmfoto(leiste, "katalogleiste-komponente");
  const QImage komponente = leiste.Vorschau()->grabFramebuffer();
  int bunt = 0;
  for (int y = 0; y < komponente.height(); y += 4)
    for (int x = 0; x < komponente.width(); x += 4) bunt += komponente.pixel(x, y) != komponente.pixel(2, 2);
  EXPECT_GT(bunt, 20);
  // A group blanks it.
  ASSERT_NE(leiste.Baum()->topLevelItem(1)->child(0), nullptr);
  leiste.Baum()->setCurrentItem(leiste.Baum()->topLevelItem(1)->child(0));
  EXPECT_FALSE(leiste.Vorschau()->Inhalt());
  ASSERT_TRUE(leiste.Baum()->SelektiereEintrag("Teile", "Grundkörper", "Torus"));

  // Switching keeps the selected entry selected.
  leiste.Vorschauschalter()->click();
  std::string w, g, e;
  // Returns root, group and entry through its three references; only the entry is compared.
  leiste.Baum()->ErmittleAuswahlpfad(w, g, e);
  EXPECT_EQ(e, "Torus");
  EXPECT_EQ(leiste.Baum()->geometry().top(), 98);

  // A double click goes to the chosen station's part dialog.
  leiste.Stationsauswahl()->setCurrentIndex(leiste.Stationsauswahl()->findText(QStringLiteral("S2: Prüfen")));
  QTreeWidgetItem* torus = leiste.Baum()->FindeEintrag("Teile", "Grundkörper", "Torus");
  ASSERT_NE(torus, nullptr);
  // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to the tree
  // widget.
  const QRect r = leiste.Baum()->visualItemRect(torus);
  QTest::mouseClick(leiste.Baum()->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(leiste.Baum()->viewport(), Qt::LeftButton, {}, r.center());
  // "S2: Prüfen" is the second station, hence index 1, both in the tree and in the request that
  // arrives.
  EXPECT_EQ(leiste.Baum()->Zielstation, 1);
  EXPECT_EQ(attrappe.teil.Teilname, "Torus");
  EXPECT_EQ(attrappe.teil.Station, 1);
  SetzeKatalogoberflaeche(alt);
}

// Without a project the preview reads a mesh model where the catalogue keeps
// it and copies nothing.
TEST_F(KatalogfensterTest, VorschauOhneProjektLiestDasMeshmodellAusDemKatalog) {
  ASSERT_FALSE(Anwendungsdaten.ProjektGeladen());
  fs::create_directories(ordner / "FilesX");
  fs::copy(fs::path(KORVANTA_DATA) / "FilesX" / "Halter", ordner / "FilesX" / "Halter", fs::copy_options::recursive);
  // The working directory moves into the watched folder, so a copy written to a relative path
  // would be counted below as well. The old path is kept for the end.
  const fs::path arbeitsordner = fs::current_path();
  fs::current_path(ordner);
  Dialogattrappe attrappe;
  Katalogoberflaeche* alt = SetzeKatalogoberflaeche(&attrappe);
  {
    CKoerperKatalog leiste;
    leiste.resize(300, 700);
    Zeige(leiste);
    leiste.Vorschauschalter()->click();
    QTest::qWait(100);
    ASSERT_NE(leiste.Vorschau(), nullptr);
    ASSERT_TRUE(leiste.Baum()->SelektiereEintrag(WurzelCadFiles, "Halter", "Winkel"));
    QTest::qWait(100);
    ASSERT_TRUE(leiste.Vorschau()->Inhalt());
    CD3DrawPreview& szene = leiste.Vorschau()->Szene();
    // One body must be there before the next line takes the first element.
    ASSERT_EQ(szene.Koerperanzahl, 1);
    const Renderdaten& r = szene.Vorschaukoerper[0].Render;
    // The model's two materials, not the box that stands in for a missing file.
    EXPECT_EQ(r.Subsetanzahl, 2);
    Bildschirmfoto(leiste, "katalogleiste-meshmodell-ohne-projekt");
  }
  SetzeKatalogoberflaeche(alt);
  fs::current_path(arbeitsordner);
  // Nothing was copied anywhere in the program folder.
  int dateien = 0;
  // The folder held nothing but the copied mesh directory, so equal numbers of regular files mean
  // that the preview wrote none. Screenshots go to another folder and do not disturb the count.
  for (const auto& e : fs::recursive_directory_iterator(ordner)) dateien += e.is_regular_file();
  int geliefert = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(KORVANTA_DATA) / "FilesX" / "Halter"))
    geliefert += e.is_regular_file();
  EXPECT_EQ(dateien, geliefert);
}

TEST_F(KatalogfensterTest, BeideDirectXMeldungenBeiFehlschlag) {
  // Both start-up steps are made to fail: the mouse input here and the graphics interface below.
  // The function pointer for the latter is saved first.
  SetzeEingabefabrik([](std::unique_ptr<IEingabeobjekt>&) { return DIERR_NOTINITIALIZED; });
  auto init = VorschauGlWidget::InitD3D;
  VorschauGlWidget::InitD3D = [](CD3DrawPreview&, Zielfenster*) { return D3DERR_INVALIDCALL; };
  {
    CKoerperKatalog leiste;
    leiste.resize(300, 500);
    Zeige(leiste);
    leiste.Vorschauschalter()->click();
    QTest::qWait(50);
    QApplication::processEvents();
    // The first failure must not suppress the second message, and the mouse message comes first.
    ASSERT_EQ(boxen.Calls().size(), 2u);
    EXPECT_EQ(boxen.Calls()[0].text, "DirectX-Mouse-Interface nicht initialiserbar !");
    EXPECT_EQ(boxen.Calls()[0].caption, "Korvanta");
    EXPECT_EQ(boxen.Calls()[1].text, "DirectX-Interface nicht initialiserbar !");
    EXPECT_EQ(boxen.Calls()[1].caption, "Korvanta");
    EXPECT_FALSE(leiste.Vorschau()->Bereit());
    EXPECT_FALSE(leiste.MausBereit());
    // The space for the preview is opened even though it cannot draw.
    EXPECT_EQ(leiste.Baum()->geometry().top(), 298);
  }
  // Both hooks are process-wide. They are undone after the inner block, when the bar that used
  // them is already destroyed.
  VorschauGlWidget::InitD3D = init;
  SetzeEingabefabrik({});
}

}  // namespace
