// The robot bar on the headless panel: its controls by id, a jog button
// held and released, typed entry, an output LED click, the robot combo,
// and the screenshots of the bar.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <cstdlib>

#include "Roboterszene.h"
#include "model/Signals.h"
#include "platform/services/TestServices.h"
#include "robotops/RobotDlg.h"
#include "robotops/RobotService.h"
#include "robotops/Roboterumgebung.h"
#include "robotops/ui/RobotBar.h"

using namespace roboterszene;

// The session bus of the X server's desktop keeps a buffer to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }

namespace {

void Bild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  QApplication::processEvents();
  if (ordner != nullptr) w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

class Umgebung : public Roboterumgebung {
 public:
  Elementbeziehungen* bez = nullptr;
  Elementbeziehungen* Szene(int) override { return bez; }
};

class Balken : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    Stationstabelle[0].Stationname = "S1: Zelle";
    u.bez = &sz.Beziehungen();
    robotops::SetzeRoboterumgebung(&u);
  }
  void TearDown() override {
    bar.reset();
    robotops::SetzeRoboterumgebung(nullptr);
    ResetGlobals();
  }
  void Roboter(const char* name) {
    Gelenkziel z[6];
    Sechsachsziele(z);
    const Elementverweis robo = BaueRoboter(sz, z, 6, name);
    sz.Komponente("Greifer", robo, robo, {Befehl("HCLOSE 1")});
  }
  // The station's robots built and the bar shown on them.
  CRobotBar& Zeige() {
    RobotService::AktualisiereRoboterDlg(0);
    bar = std::make_unique<CRobotBar>(0);
    bar->show();
    bar->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    EXPECT_TRUE(QTest::qWaitForWindowActive(bar.get()));
    return *bar;
  }
  template <class T = QWidget>
  T* Feld(const QString& name) {
    T* w = bar->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  Roboterdaten& R(int i = 0) { return Robotertabelle[0].Roboter[i]; }
  CRobotDlg& P() { return theRobotDlg(0); }
  float Achse(int i) { return *P().Gelenkwert(R(), i); }

  Szene sz;
  Umgebung u;
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenDienst{&boxen};
  std::unique_ptr<CRobotBar> bar;
};

TEST_F(Balken, JedesBedienelementHatSeineKennung) {
  Roboter("Robo");
  Zeige();
  for (const char* name : {"2000",
                           "2001",
                           "2004",
                           "2005",
                           "2006",
                           "2007",
                           "2008",
                           "2009",
                           "2020",
                           "1023",
                           "2030",
                           "2035",
                           "Minus0",
                           "Plus5",
                           "Roboterbild",
                           "Home",
                           "Reconnect",
                           "Zeilenstatus",
                           "Verbindungstext",
                           "Eingaenge",
                           "Ausgaenge"})
    Feld(QString::fromLatin1(name));
  EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("2036")), nullptr);
  EXPECT_EQ(Feld<QLabel>(QStringLiteral("Stationsname"))->text(), QStringLiteral("S1: Zelle"));
  EXPECT_EQ(Feld<QComboBox>(QStringLiteral("2001"))->count(), 3);
  EXPECT_EQ(Feld<QLineEdit>(QStringLiteral("2030"))->text(), QStringLiteral("0.00"));
  EXPECT_FALSE(Feld<QCheckBox>(QStringLiteral("2009"))->isEnabled());
  EXPECT_TRUE(P().Sichtbar);
  bar->hide();
  EXPECT_FALSE(P().Sichtbar);
}

TEST_F(Balken, GehaltenerJogKnopfFaehrtBisZumLoslassen) {
  Roboter("Robo");
  Zeige();
  Bildknopf* plus = Feld<Bildknopf>(QStringLiteral("Plus1"));
  QTest::mousePress(plus, Qt::LeftButton);
  EXPECT_TRUE(plus->Gehalten());
  for (int i = 0; i < 24; ++i) P().Verfahre();
  QTest::mouseRelease(plus, Qt::LeftButton);
  EXPECT_FALSE(plus->Gehalten());
  EXPECT_FLOAT_EQ(Achse(1), 160);  // 15 frames of one Delta from the tenth, one on release
  EXPECT_EQ(Feld<QLineEdit>(QStringLiteral("2031"))->text(), QStringLiteral("160.00 "));
  for (int i = 0; i < 20; ++i) P().Verfahre();
  EXPECT_FLOAT_EQ(Achse(1), 160);

  // Released beside the picture: no step, and nothing runs on.
  Bildknopf* minus = Feld<Bildknopf>(QStringLiteral("Minus2"));
  QTest::mousePress(minus, Qt::LeftButton);
  for (int i = 0; i < 5; ++i) P().Verfahre();
  QTest::mouseRelease(minus, Qt::LeftButton, {}, QPoint(-40, 5));
  for (int i = 0; i < 20; ++i) P().Verfahre();
  EXPECT_FLOAT_EQ(Achse(2), 0);
  // The bar hidden while a button is held lets go of it as well.
  QTest::mousePress(minus, Qt::LeftButton);
  bar->hide();
  EXPECT_EQ(P().MinusGehalten[2], 0);
  EXPECT_FALSE(minus->Gehalten());
}

TEST_F(Balken, GetippterWertBewegtDieAchse) {
  Roboter("Robo");
  Zeige();
  QLineEdit* feld = Feld<QLineEdit>(QStringLiteral("2030"));
  feld->setFocus();
  feld->selectAll();
  QTest::keyClicks(feld, QStringLiteral("45"));
  EXPECT_FLOAT_EQ(Achse(0), 45);
  // A value beyond the limit pasted in at once moves nothing.
  feld->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("400"));
  QTest::keySequence(feld, QKeySequence::Paste);
  EXPECT_EQ(feld->text(), QStringLiteral("400"));
  EXPECT_FLOAT_EQ(Achse(0), 45);
  Feld<QLineEdit>(QStringLiteral("2031"))->setFocus();
  EXPECT_EQ(feld->text(), QStringLiteral("45.00 "));
}

TEST_F(Balken, AusgangsLedKlickKipptDasBit) {
  Roboter("Robo");
  R().AnzahlDigiIn = 1;
  R().TypDigiIn = 0;
  R().AnzahlDigiOut = 1;
  R().TypDigiOut = 2;
  Zeige();
  // DWORD: two rows of 16; bit 20 is the fifth in the second row.
  Ledbild* erste = Feld<Ledbild>(QStringLiteral("LedAus0_0"));
  Ledbild* led = Feld<Ledbild>(QStringLiteral("LedAus0_20"));
  EXPECT_EQ(led->pos() - erste->pos(), QPoint(4 * 12, 12));
  EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("LedAus0_32")), nullptr);
  QTest::mouseClick(led, Qt::LeftButton);
  EXPECT_EQ(R().DigiOut[0], 1u << 20);
  EXPECT_TRUE(led->An());
  // Input LEDs follow the input word, a click sets nothing.
  Ledbild* ein = Feld<Ledbild>(QStringLiteral("LedEin0_3"));
  QTest::mouseClick(ein, Qt::LeftButton);
  EXPECT_EQ(R().DigiIn[0], 0u);
  R().DigiIn[0] = 8;
  P().Verfahre();
  EXPECT_TRUE(ein->An());
  // While the simulation runs outputs are not set by hand.
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  QTest::mouseClick(led, Qt::LeftButton);
  EXPECT_EQ(R().DigiOut[0], 1u << 20);
}

TEST_F(Balken, RoboterwahlBautDenBalkenFuerDenRoboterNeu) {
  Roboter("Robo");
  Roboter("Zweiter");
  Zeige();
  QTest::mouseClick(Feld<Bildknopf>(QStringLiteral("Plus0")), Qt::LeftButton);
  EXPECT_FLOAT_EQ(Achse(0), 10);
  QComboBox* wahl = Feld<QComboBox>(QStringLiteral("2000"));
  ASSERT_EQ(wahl->count(), 2);
  wahl->setFocus();
  QTest::keyClick(wahl, Qt::Key_Down);
  EXPECT_EQ(P().AktuellerRoboter(), 1);
  QComboBox* neu = Feld<QComboBox>(QStringLiteral("2000"));
  EXPECT_EQ(neu->currentText(), QStringLiteral("Zweiter"));
  EXPECT_EQ(Feld<QLineEdit>(QStringLiteral("2030"))->text(), QStringLiteral("0.00"));
  // The jog buttons now move the second robot.
  QTest::mouseClick(Feld<Bildknopf>(QStringLiteral("Plus0")), Qt::LeftButton);
  EXPECT_FLOAT_EQ(*P().Gelenkwert(R(1), 0), 10);
  EXPECT_FLOAT_EQ(Achse(0), 10);
  // And "XYZ" gives the six Cartesian rows.
  QComboBox* system = Feld<QComboBox>(QStringLiteral("2001"));
  system->setFocus();
  QTest::keyClick(system, Qt::Key_Down);
  EXPECT_EQ(R(1).Koordinatensystem, 1);
  EXPECT_NE(Feld<QLineEdit>(QStringLiteral("2035")), nullptr);
}

TEST_F(Balken, Bildschirmfotos) {
  Roboter("Robo");
  Roboter("Zweiter");
  for (int r = 0; r < 2; ++r) {
    R(r).AnzahlDigiIn = 2;
    R(r).TypDigiIn = 0;
    R(r).AdrDigiIn[1] = 8;
    R(r).AnzahlDigiOut = 1;
    R(r).TypDigiOut = 2;
  }
  ErzeugeSignalliste(0, -1);
  CRobotBar& b = Zeige();
  const float pose[8] = {10, 20, 30, 0, 40, 0, 0, 0};
  P().SetzeAchswerte(pose, 1);
  R().DigiIn[0] = 0x05;
  R().DigiOut[0] = 0x00100003;
  P().Verfahre();
  Bild(&b, "roboterbalken_joint.png");
  P().OnKoordinatensystem("XYZ");
  Bild(&b, "roboterbalken_xyz.png");
  EXPECT_EQ(Feld<QLineEdit>(QStringLiteral("2030"))->text().toStdString(), P().Bild.zeilen[0].text);

  // A station whose first robot is linked to an outside tool.
  R().ExternerEditorAktiv = 1;
  R().ExternerEditorNr = 3;
  P().WaehleRoboter(&R());
  Bild(&b, "roboterbalken_verknuepft.png");
  EXPECT_NE(bar->findChild<QLabel*>(QStringLiteral("Verknuepft")), nullptr);
  // The tooltips name each bit's wire; captions say how outputs are set.
  const QString tipp = Feld(QStringLiteral("GruppeEin1"))->toolTip();
  EXPECT_TRUE(tipp.startsWith(QStringLiteral("8: nicht verbunden\n9: "))) << tipp.toStdString();
  EXPECT_EQ(Feld(QStringLiteral("Ausgaenge"))->toolTip(), QStringLiteral("zum Setzen LED anklicken"));
  EXPECT_EQ(bar->findChild<Bildknopf*>(QStringLiteral("Home")), nullptr);
  EXPECT_FALSE(Feld<QCheckBox>(QStringLiteral("2006"))->isEnabled());
  EXPECT_FALSE(Feld<QComboBox>(QStringLiteral("2005"))->isEnabled());
  EXPECT_FALSE(Feld<QLineEdit>(QStringLiteral("2030"))->isEnabled());
}

// The stated places: the row block's heading at y 148 with the rows below
// it, the value edits inside x 94..156, the link picture at x 238; nothing
// above the rows covers another control.
TEST_F(Balken, DieBedienelementeStehenAnIhrenPlaetzen) {
  Roboter("Robo");
  Zeige();
  EXPECT_EQ(Feld(QStringLiteral("Achsenkopf"))->y(), 148);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    QWidget* feld = Feld(QString::number(2030 + i));
    EXPECT_EQ(feld->y(), 164 + 16 * i);
    EXPECT_GE(feld->x(), 94);
    EXPECT_LE(feld->geometry().right(), 156);
    EXPECT_EQ(Feld(QStringLiteral("Minus%1").arg(i))->y(), feld->y());
    EXPECT_EQ(Feld(QStringLiteral("Plus%1").arg(i))->y(), feld->y());
  }
  EXPECT_EQ(Feld(QStringLiteral("Home"))->x(), 238);
  std::vector<QWidget*> oben;
  for (QWidget* w : Feld(QStringLiteral("Inhalt"))->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->y() < 148) oben.push_back(w);
  ASSERT_GE(oben.size(), 14u);
  for (std::size_t a = 0; a < oben.size(); ++a) {
    EXPECT_LE(oben[a]->geometry().bottom(), 147) << oben[a]->objectName().toStdString();
    for (std::size_t b = a + 1; b < oben.size(); ++b)
      EXPECT_FALSE(oben[a]->geometry().intersects(oben[b]->geometry()))
          << oben[a]->objectName().toStdString() << " / " << oben[b]->objectName().toStdString();
  }
}

// The I/O tooltips come up at once, stay ten seconds and break lines wider
// than 400 pixels between words.
TEST_F(Balken, DieTooltipsKommenSofortUndSindHoechstens400PixelBreit) {
  Stationstabelle[0].Stationname = "S1: Montagezelle mit Greiferwechsel, Schraubstation und Prüfplatz";
  Roboter("Robo");
  Roboter("Zweiter Roboter mit langem Namen");
  Zeige();
  for (int r = 0; r < 2; ++r) R(r).AnzahlDigiIn = R(r).AnzahlDigiOut = 1;
  ErzeugeSignalliste(0, -1);
  ASSERT_TRUE(FuegeVerbindungHinzu({R(0).SignaleDigiIn[0], R(1).SignaleDigiOut[0], 0}));
  P().WaehleRoboter(&R());
  const QString tipp = Feld(QStringLiteral("GruppeEin0"))->toolTip();
  const QStringList zeilen = tipp.split(QLatin1Char('\n'));
  // Eight bits, the wired one over more than one line.
  EXPECT_GT(zeilen.size(), 8) << tipp.toStdString();
  EXPECT_TRUE(zeilen[0].startsWith(QStringLiteral("0: verb. mit ("))) << tipp.toStdString();
  const QFontMetrics fm(QToolTip::font());
  for (const QString& z : zeilen) EXPECT_LE(fm.horizontalAdvance(z), 400) << z.toStdString();
  EXPECT_TRUE(zeilen.join(QLatin1Char(' ')).contains(QString::fromUtf8("Schraubstation und Prüfplatz")));
  for (const char* name : {"GruppeEin0", "GruppeAus0", "Eingaenge", "Ausgaenge"}) {
    SCOPED_TRACE(name);
    QWidget* w = Feld(QString::fromLatin1(name));
    EXPECT_FALSE(w->toolTip().isEmpty());
    EXPECT_EQ(w->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, w), 1);
    EXPECT_EQ(w->toolTipDuration(), 10000);
  }
}

// In a main window's dock, as the main frame holds it: the panel steps
// its jog buttons only while the dock is shown.
TEST_F(Balken, ImDockDesHauptfensters) {
  Roboter("Robo");
  RobotService::AktualisiereRoboterDlg(0);
  QMainWindow fenster;
  fenster.resize(700, 560);
  auto* dock = new QDockWidget(QStringLiteral("Roboter-Interface von S1: Zelle"), &fenster);
  auto* inhalt = new CRobotBar(0, dock);
  dock->setWidget(inhalt);
  fenster.addDockWidget(Qt::LeftDockWidgetArea, dock);
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  EXPECT_TRUE(P().Sichtbar);
  Bild(&fenster, "roboterbalken_im_dock.png");
  P().DrueckeJog(0, true);
  dock->hide();
  EXPECT_FALSE(P().Sichtbar);
  EXPECT_EQ(P().PlusGehalten[0], 0);
  dock->show();
  EXPECT_TRUE(P().Sichtbar);
}

}  // namespace
