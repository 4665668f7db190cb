// The wiring dialog driven by the mouse, and both printouts as PDF files.
#include <gmock/gmock.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "UiTestSupport.h"
#include "app/PrintLayout.h"
#include "app/ui/WireDlg.h"
#include "app/ui/WirePrint.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"

namespace {

// Drives the wiring dialog, its model and its two printouts on one small station that the fixture
// rebuilds in the global tables before each test. The dialog tests queue their input first,
// because DoModal blocks until the dialog ends. The print tests skip the dialog: they open a
// WireDlgModell on the same globals, print into a temporary folder and inspect the result with the
// external programs pdfinfo and pdftotext, which have to be installed. Wires are added to the
// globals, so a model opened later sees them.
Eigenschaft Sensor(const char* bmk) {
  Eigenschaft e;
  KopiereText(e.BMK, bmk);
  KopiereText(e.Bezeichnung, "Lichtschranke");
  e.Kategorie = KategorieSensor;
  e.Signalausgabe = SignalausgabeEingangSPS;
  return e;
}

// Gives station 0 a single body with the sensors B1 to B3 as wire sources. Koerperliste[0] is
// filled only after LegeSzenenfelderAn has returned 0, and ResetGlobals has to come first because
// it would discard the station again.
struct WireDialog : testing::Test {
  void SetUp() override {
    ResetGlobals();
    Anwendungsdaten.Stationsanzahl = 1;
    Anwendungsdaten.LogPixelX = 0.0f;  // scale 1
    Stationsdaten& st = Stationstabelle[0];
    st.Stationname = "S1: Presse";
    st.Interfacetext = "I 1: Box";
    st.AnzahlDE = 2;
    st.AnzahlDA = 1;
    ASSERT_EQ(LegeSzenenfelderAn(0), 0);
    st.Koerperanzahl = 1;
    for (const char* b : {"B1", "B2", "B3"}) ASSERT_TRUE(FuegeEigenschaftHinzu(st.Koerperliste[0], Sensor(b)));
    CDialog::SetzePumpe([this] { ++pumpen; });
  }
  // The pump is set through the class and captures this fixture, so it must be cleared before the
  // fixture object goes away; a later dialog would otherwise call into a dead object.
  void TearDown() override { CDialog::SetzePumpe(nullptr); }
  int pumpen = 0;
};

TEST_F(WireDialog, DragMakesAWireAndDoubleClickRemovesIt) {
  CWireDlg dlg;
  // A zero timer fires only when an event loop runs, so this body executes inside DoModal. It has
  // to end by closing the dialog, or DoModal would not return.
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Verdrahtung ...");
    EXPECT_TRUE(dlg.HasTimer(PumpTimer));
    // Fired by hand instead of waiting for the interval; the check after DoModal expects exactly
    // this one call in pumpen.
    dlg.FireTimer(PumpTimer);
    const QPoint quelle = dlg.Markermitte(0, 0);
    const QPoint ziel = dlg.Markermitte(1, 0);  // DE0.0
    QTest::mousePress(&dlg, Qt::LeftButton, {}, quelle);
    EXPECT_TRUE(dlg.Modell().ZugLaeuft());
    // Built by hand so that the event reports the left button as held: a move has NoButton as its
    // cause, while the state of the buttons is passed separately. sendEvent delivers it at once,
    // so Ziel() can be checked on the next line.
    QMouseEvent ueber(QEvent::MouseMove, QPointF(ziel), QPointF(dlg.mapToGlobal(ziel)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&dlg, &ueber);
    EXPECT_NE(dlg.Modell().Ziel(), KeineKennung);
    SpeichereBild(&dlg, "verdrahtung_zug.png");
    QTest::mouseRelease(&dlg, Qt::LeftButton, {}, ziel);
    EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 1);
    EXPECT_TRUE(dlg.Modell().Zeilen(0)[0].verbunden);
    SpeichereBild(&dlg, "verdrahtung.png");
    // A refused drop: the wired row cannot be the source again.
    QTest::mousePress(&dlg, Qt::LeftButton, {}, quelle);
    EXPECT_FALSE(dlg.Modell().ZugLaeuft());
    QTest::mouseDClick(&dlg, Qt::LeftButton, {}, ziel);
    EXPECT_EQ(Anwendungsdaten.Verbindungsanzahl, 0);
    // findChild searches by object name, and "1" is the button that ends the dialog with IDOK.
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(pumpen, 1);
  EXPECT_FALSE(dlg.HasTimer(PumpTimer));
}

TEST_F(WireDialog, ListPrintFollowsTheKindsOfTheColumns) {
  CWireDlg dlg;
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_TRUE(dlg.listeDrucken->isEnabled());
    // Changing a partner must update the buttons immediately. A station in the second column rules
    // out the list but leaves the schema printable; the I/O box in the first column then switches
    // off sorting by BMK.
    dlg.partner2->setCurrentText(QStringLiteral("S1: Presse"));
    EXPECT_FALSE(dlg.listeDrucken->isEnabled());
    EXPECT_TRUE(dlg.schemaDrucken->isEnabled());
    dlg.partner1->setCurrentText(QStringLiteral("I 1: Box"));
    EXPECT_FALSE(dlg.sortBmk->isEnabled());
    dlg.OnCancel();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A4 at 300 dpi into a PDF file.
void AlsPdf(QPrinter& drucker, const QString& datei) {
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setResolution(300);
  drucker.setPageSize(QPageSize(QPageSize::A4));
  drucker.setOutputFileName(datei);
}

// Takes the count from pdfinfo's "Pages:" line: mid(6) cuts off those six characters, so "Pages:
// 2" gives 2. The result is -1 if the program does not start, needs more than 20 seconds or prints
// no such line, which no real page count can match.
int PdfSeiten(const QString& datei) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {datei});
  if (!p.waitForFinished(20000)) return -1;
  for (const QString& zeile : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (zeile.startsWith(QStringLiteral("Pages:"))) return zeile.mid(6).trimmed().toInt();
  return -1;
}

TEST_F(WireDialog, BothPrintoutsAsPdfWithTheirPageCounts) {
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  WireDlgModell m;
  m.Oeffne();
  Verbindung v;
  v.KennungA = m.SpaltenEintrag(0, 0)->Kennung;
  // Index 10 requires IOListe(0) to hold at least eleven entries.
  v.KennungB = m.IOListe(0)[10].Kennung;
  ASSERT_TRUE(FuegeVerbindungHinzu(v));
  const char* namen[2] = {"liste.pdf", "schema.pdf"};
  for (int modus = 0; modus < 2; ++modus) {
    const QString datei = ordner.filePath(QString::fromLatin1(namen[modus]));
    QPrinter drucker(QPrinter::HighResolution);
    AlsPdf(drucker, datei);
    const int seiten = DruckeVerdrahtungAuf(m, modus, drucker);
    ASSERT_GT(seiten, 0);
    // The layout computed for the same page gives the same count.
    const QRect r = drucker.pageLayout().paintRectPixels(drucker.resolution());
    // Resolution and paintable area are taken from the printer itself, since other values could
    // break the pages elsewhere. Three counts must agree: the one returned by printing, the one
    // computed here and the one in the file.
    Verdrahtungsdruck d(m, modus, drucker.resolution(), r.width(), r.height());
    EXPECT_EQ(d.BerechneSeiten(), seiten);
    EXPECT_EQ(PdfSeiten(datei), seiten) << namen[modus];
    if (const char* shots = std::getenv("KORVANTA_SHOT_DIR"))
      QFile::copy(datei, QDir(QString::fromLocal8Bit(shots)).filePath(QString::fromLatin1(namen[modus])));
  }
}

// The final "-" sends the text to standard output, and -enc fixes the encoding that fromUtf8
// expects. On failure or timeout the text is empty, so the contains checks that expect a word are
// the ones that fail.
QString PdfText(const QString& datei) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), datei, QStringLiteral("-")});
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(WireDialog, UmlautsOfSignalNamesReachRowsTipsAndBothPdfsAsLetters) {
  // The record fields hold Windows-1252 bytes, as the station files do.
  Eigenschaft& e = Stationstabelle[0].Koerperliste[0].Eigenschaften[0];
  // The literal is split because a hex escape takes in all hex digits that follow: "\xDF1" would
  // be read as one escape. In the next two texts the letters after the escapes, h and l, are not
  // hex digits, so no split is needed.
  KopiereText(e.BMK,
              "A\xDF"
              "1");
  KopiereText(e.Bezeichnung, "N\xE4herungsschalter");
  KopiereText(e.Kommentar, "F\xFCllstand \xD6l");
  Stationstabelle[0].Stationname = "S1: Prüfstraße";
  Signalkennung sensor = KeineKennung;
  {
    WireDlgModell m;
    m.Oeffne();
    const std::vector<WireZeile> zeilen = m.Zeilen(0);
    // Found by its converted symbol and not by position, so the sort order of the rows does not
    // matter.
    const auto it = std::find_if(zeilen.begin(), zeilen.end(), [](const WireZeile& w) { return w.symbol == "Aß1"; });
    ASSERT_NE(it, zeilen.end()) << zeilen[0].symbol;
    const WireZeile z = *it;
    EXPECT_EQ(z.bezeichnung, "Näherungsschalter");
    EXPECT_EQ(z.kommentar, "Füllstand Öl");
    sensor = z.kennung;
    Verbindung v;
    v.KennungA = z.kennung;
    v.KennungB = m.Zeilen(1)[0].kennung;
    ASSERT_TRUE(FuegeVerbindungHinzu(v));
  }
  // A second model, opened after the wire was added, has to find the connection in the globals and
  // name the partner from there.
  WireDlgModell m;
  m.Oeffne();
  ASSERT_TRUE(m.SpalteZeigtIO(1));
  EXPECT_EQ(m.Partnertext(sensor), "Aß1 Näherungsschalter von S1: Prüfstraße");
  EXPECT_EQ(m.Zeilen(1)[0].markerTipp, "bereits verbunden mit Aß1 Näherungsschalter von S1: Prüfstraße");

  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  const char* namen[2] = {"umlaute_liste.pdf", "umlaute_schema.pdf"};
  for (int modus = 0; modus < 2; ++modus) {
    const QString datei = ordner.filePath(QString::fromLatin1(namen[modus]));
    QPrinter drucker(QPrinter::HighResolution);
    AlsPdf(drucker, datei);
    ASSERT_GT(DruckeVerdrahtungAuf(m, modus, drucker), 0);
    const QString text = PdfText(datei);
    EXPECT_TRUE(text.contains(QStringLiteral("Aß1"))) << namen[modus] << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Näherungsschalter"))) << namen[modus];
    // fromUtf8 replaces invalid bytes with U+FFFD, so a Windows-1252 byte passed through
    // unconverted would show up here.
    EXPECT_FALSE(text.contains(QChar(0xFFFD))) << namen[modus];
    // The signal comment is expected in the list and the station name in the schema, hence a
    // different check for each.
    if (modus == 0) {
      EXPECT_TRUE(text.contains(QStringLiteral("Füllstand Öl")));
    } else {
      EXPECT_TRUE(text.contains(QStringLiteral("S1: Prüfstraße")));
    }
    if (const char* shots = std::getenv("KORVANTA_SHOT_DIR"))
      QFile::copy(datei, QDir(QString::fromLocal8Bit(shots)).filePath(QString::fromLatin1(namen[modus])));
  }
}

TEST_F(WireDialog, WithoutAPrinterThePrintGoesIntoAPdfFileOrSaysWhyNot) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed here";
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  WireDlgModell m;
  m.Oeffne();
  RecordingFileChooser waehler;
  RecordingMessageBoxes boxen;
  // Recorders are declared before their ScopedService objects and therefore destroyed after them,
  // so the registered services stay valid throughout.
  ScopedService<IFileChooser> w(&waehler);
  ScopedService<IMessageBoxService> b(&boxen);
  const std::string datei = ordner.filePath(QStringLiteral("liste.pdf")).toStdString();
  // One answer serves one request. The first two prints use up one each, and the last call, which
  // gets none, counts as cancelled.
  waehler.Answer(datei);
  DruckeVerdrahtung(m, 0, nullptr);
  ASSERT_EQ(waehler.Requests().size(), 1u);
  EXPECT_EQ(waehler.Requests()[0].title, "Drucken in Datei (PDF)");
  EXPECT_TRUE(waehler.Requests()[0].save);
  EXPECT_EQ(waehler.Requests()[0].defaultExt, "pdf");
  EXPECT_GT(PdfSeiten(QString::fromStdString(datei)), 0);
  EXPECT_EQ(boxen.Count(), 0u);

  // A file that cannot be written: the user is told.
  waehler.Answer(ordner.filePath(QStringLiteral("fehlt/liste.pdf")).toStdString());
  DruckeVerdrahtung(m, 1, nullptr);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Der Druck konnte nicht gestartet werden !");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");

  // Cancelled: nothing printed, nothing said.
  DruckeVerdrahtung(m, 0, nullptr);
  // Still the one box from the failed print before.
  EXPECT_EQ(boxen.Count(), 1u);
}

}  // namespace
