/*
 * Operates the I/O bar as a user would, on two stations held in the global tables: station 0 with
 * interface type 12 and station 1 with type 0. Clicks and typed values go into the bar's model
 * first, and AktualisiereInterfaces then carries them into Stationstabelle. The last test compares
 * pixels of a partly drawn bar with a fully drawn one. Hardware state and globals are reset after
 * each test because they outlive the fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdlib>

#include "model/Globals.h"
#include "plclinks/Hardwareaustausch.h"
#include "plclinks/Interfacetypen.h"
#include "plclinks/LinkService.h"
#include "plclinks/ui/InterfaceDlg.h"

namespace {

// Pending events are processed even when no directory is set, so show and paint events are
// delivered in either case; just the saving depends on the variable.
void Bild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  QApplication::processEvents();
  if (ordner != nullptr) w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}

class IOBalken : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // The type numbers 12 and 0 used below are rows of this table, so it is filled first.
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
    Anwendungsdaten.Stationsanzahl = 2;
    for (int s = 0; s < 2; ++s) BereiteNeueStationVor(s);
    UebernehmeInterfacetypInStation(0, 12);
    Stationsdaten& a = Stationstabelle[0];
    a.Stationname = "S1: Sortierung";
    a.Interfacetext = "I 1: Tirrabel V4.0";
    a.Stationsmodus = 2;
    a.ASI_Enabled = 1;
    a.ASI_Adresse = 10;
    a.ASI_Knoten = 3;
    a.BildDE[0] = 0x81;
    a.BildDA[1] = 0x0F;
    a.WertAE[0] = 2.5;
    a.ASiSlaves[1] = 0x35;
    UebernehmeInterfacetypInStation(1, 0);
    Stationstabelle[1].Stationname = "S2: Leer";
    Stationstabelle[1].Interfacetext = "I 2: kein Interface";
    Stationstabelle[1].Stationsmodus = 4;
    InstalliereIOMonitorbalken();
  }
  void TearDown() override {
    hardware::Zuruecksetzen();
    ResetGlobals();
  }
};

TEST_F(IOBalken, ZeigtDieStationUndSetztAusgaengePerKlick) {
  CInterfaceDlg bar(0);
  bar.resize(bar.minimumSize());
  bar.show();
  Bild(&bar, "io_balken_typ12.png");
  // An output LED: byte 0, bit 2 of the right column.
  const Balkenelement* led = nullptr;
  int n = 0;
  // The && chain reaches n++ for output LEDs alone, so n counts those; the one met at n == 2 is
  // the third, which is bit 2.
  for (const Balkenelement& e : bar.Modell().Elemente())
    if (e.art == Balkenelement::Art::Led && !e.eingang && n++ == 2) led = &e;
  ASSERT_NE(led, nullptr);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(led->x1 + 3, led->y1 + 3));
  // Bit 2 gives 1 << 2 = 0x04. No other bit is expected, as SetUp puts its output pattern into
  // byte 1.
  EXPECT_EQ(bar.Modell().bildDA[0], 0x04);
  // The tick writes it back, as the exchange does while the bar is visible.
  EXPECT_TRUE(hardware::Balken().Sichtbar(0));
  LinkService::AktualisiereInterfaces();
  EXPECT_EQ(Stationstabelle[0].BildDA[0], 0x04);
  // An analog output typed beyond the range is held to it when the box is left.
  QLineEdit* aus = bar.Eingabe(0, false);
  ASSERT_NE(aus, nullptr);
  aus->setFocus();
  aus->clear();
  QTest::keyClicks(aus, QStringLiteral("99"));
  // Typing keys does not leave the box, so the signal that triggers the range check is emitted by
  // hand; 99 then becomes 10.0.
  emit aus->editingFinished();
  EXPECT_DOUBLE_EQ(bar.Modell().wertAA[0], 10.0);
  // Inputs are not settable in this mode.
  EXPECT_EQ(bar.Eingabe(0, true), nullptr);
}

TEST_F(IOBalken, OhneInterfaceOnline) {
  CInterfaceDlg bar(1);
  bar.resize(bar.minimumSize());
  bar.show();
  hardware::Balken().LeseStationsdaten(1);
  LinkService::AktualisiereInterfaces();
  Bild(&bar, "io_balken_typ0.png");
  EXPECT_EQ(bar.Modell().Statuszeile(), "Status: Online / Modus: nicht verbunden");
  EXPECT_FALSE(hardware::Balken().Sichtbar(5));
}

// A value painted alone, as a changed element is, looks as it does when the
// whole bar is painted, and as Qt sets the same text right-aligned.
TEST_F(IOBalken, EinWertAlleinGezeichnetWieImGanzenBalken) {
  CInterfaceDlg bar(0);
  bar.resize(bar.minimumSize());
  bar.show();
  QApplication::processEvents();
  const Balkenelement* wert = nullptr;
  for (const Balkenelement& e : bar.Modell().Elemente())
    if (e.art == Balkenelement::Art::TextRechts && e.eingang && e.kanal == 0) wert = &e;
  ASSERT_NE(wert, nullptr);
  // 2.5 from SetUp is shown with two decimals and a trailing blank; the reference text drawn below
  // needs the same blank.
  ASSERT_EQ(wert->text, "2.50 ");
  const QRect r(wert->x1, wert->y1, wert->x2 - wert->x1, wert->y2 - wert->y1);
  const QImage ganz = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage allein(ganz.size(), QImage::Format_RGB32);
  // Magenta shows up whatever the partial drawing leaves out: one such pixel inside r makes the
  // comparison fail.
  allein.fill(Qt::magenta);
  // render puts the top left of the region at the given offset, so r.topLeft() keeps the value
  // where it is in the full picture and the same r cuts it out of both.
  bar.render(&allein, r.topLeft(), QRegion(r));
  EXPECT_EQ(allein.copy(r), ganz.copy(r));

  QImage qt(r.size(), QImage::Format_RGB32);
  qt.fill(bar.palette().color(QPalette::Window));
  {
    // The inner block ends the painter before the image is compared.
    QPainter p(&qt);
    p.setFont(bar.font());
    p.setPen(bar.palette().color(QPalette::WindowText));
    p.drawText(QRect(QPoint(0, 0), r.size()), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("2.50 "));
  }
  EXPECT_EQ(ganz.copy(r), qt);
}

}  // namespace
