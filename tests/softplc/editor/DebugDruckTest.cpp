// The debug view during a run, and the listing printed to PDF.
#include <gmock/gmock.h>

#include <QImage>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QSplitter>
#include <QTest>

#include "../../support/CommandOutput.h"
#include "EditorTestSupport.h"
#include "softplc/ui/StlDruck.h"

namespace {

using Debug = EditorUmgebung;

// "0x" and exactly `stellen` upper-case hexadecimal digits.
bool IstHex(const std::string& text, size_t stellen) {
  // The length test comes first, so the loop sees exactly the digits. With stellen = 4, "0x12AB"
  // passes, while "0x12ab" and "0x2AB" fail.
  if (text.size() != stellen + 2 || text.compare(0, 2, "0x") != 0) return false;
  for (size_t i = 2; i < text.size(); ++i)
    if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'A' && text[i] <= 'F'))) return false;
  return true;
}
using Satz = std::array<int32_t, SpsStatussatzGroesse / 4>;

// The run test reads the status records by line index, so inserting a line here shifts its checks:
// 0 is the block header, 1 the comment, 2 loads MW 10, 3 reads timer T 1, 4 loads MW 12 and 6 is
// BE.
const char* const Laufprogramm =
    "***** OB 1 *****\r\n"
    "// nur ein Kommentar\r\n"
    "\tL\tMW 10\r\n"
    "\tU\tT 1\r\n"
    "\tL\tMW 12\r\n"
    "\tT\tMW 14\r\n"
    "\tBE";

}  // namespace

// Drives one cycle by hand instead of waiting for a timer: the running flag is set, OnTimer is
// called once, and the view's records are compared line by line. A second call with the flag
// cleared ends the run.
TEST_F(Debug, ShowsTheRegistersOfEachLineWhileRunning) {
  Schreibe(0, Laufprogramm);
  CTessarundDoc* doc = Oeffne(0);
  ASSERT_NE(doc, nullptr);
  QMdiSubWindow* sub = area.subWindowList().front();
  // The window needs enough height for all seven program lines, as the records are checked only
  // for visible lines.
  sub->setGeometry(0, 0, 700, 600);
  QApplication::processEvents();
  CDebugView* debug = View(doc)->Debugansicht();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(doc->GetViews().size(), 2u);
  // The columns shown at first.
  for (int c = 0; c < CDebugView::Spaltenanzahl; ++c)
    EXPECT_EQ(debug->Zeigt(c),
              c == CDebugView::VKE || c == CDebugView::STA || c == CDebugView::Akku1 || c == CDebugView::Indirekt)
        << c;

  SpsSpeicherTabelle[0].Daten.M[10] = 0x12;
  SpsSpeicherTabelle[0].Daten.M[11] = 0x34;
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  View(doc)->Lauf()->OnTimer(SpsLauf::TimerZyklus);
  EXPECT_EQ(boxen.Count(), 0u) << (boxen.Count() ? boxen.Last().text : "");
  EXPECT_TRUE(Feld(doc)->isReadOnly());
  EXPECT_FALSE(Frame(doc)->SchaltflaecheAktiv(CChildFrame::BefehlParseProgramm));
  EXPECT_EQ(Frame(doc)->Statustext(1), "Programm wird ausgeführt ...");

  const StlStatusAnzeige& a = debug->Anzeige();
  ASSERT_GE(a.sichtbareZeilen, 7);
  EXPECT_EQ(a.gueltig[1], 0);  // the comment line shows nothing
  ASSERT_EQ(a.gueltig[2], 1);
  const std::string akku = CDebugView::Spaltentext(CDebugView::Akku1, a.satz[2]);
  EXPECT_TRUE(IstHex(akku, 8)) << akku;
  EXPECT_NE(akku, "0x00000000");
  ASSERT_EQ(a.gueltig[3], 1);
  EXPECT_TRUE(IstHex(CDebugView::Spaltentext(CDebugView::Indirekt, a.satz[3]), 4));
  ASSERT_EQ(a.gueltig[4], 1);
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Indirekt, a.satz[4]), "------");

  // Akku2 on from the column command; the editor gets the focus back.
  area.activateWindow();
  // The focus goes to the debug pane first. Otherwise the later check that the editor has it would
  // hold even if the command never moved it.
  debug->Feld()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(debug->ExecuteCommand(32791));
  EXPECT_TRUE(debug->Zeigt(CDebugView::Akku2));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), Feld(doc));
  // Wide enough to see the columns (the frame starts the pane narrow).
  if (auto* teiler = sub->findChild<QSplitter*>(QStringLiteral("SpsEditorTeiler"))) teiler->setSizes({300, 400});
  debug->Neuzeichnen();
  QApplication::processEvents();
  sub->grab().save("/tmp/stl_debug.png");

  // The run ends: writable again, the button back, the view empty.
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
  // The end of the run is seen in a tick: the flag is cleared first, then OnTimer has to restore
  // the editor.
  View(doc)->Lauf()->OnTimer(SpsLauf::TimerZyklus);
  EXPECT_FALSE(Feld(doc)->isReadOnly());
  EXPECT_TRUE(Frame(doc)->SchaltflaecheAktiv(CChildFrame::BefehlParseProgramm));
  EXPECT_EQ(Frame(doc)->Statustext(1), "Keine Meldungen");
  const QImage bild = debug->Feld()->grab().toImage();
  bool leer = true;
  // Both loop conditions test leer, so the search stops at the first pixel that is not white.
  for (int y = 0; y < bild.height() && leer; ++y)
    for (int x = 0; x < bild.width() && leer; ++x) leer = bild.pixelColor(x, y) == QColor(Qt::white);
  EXPECT_TRUE(leer);
}

// Needs no fixture, since Spaltentext works from the record alone. The slots used are 0 and 1 for
// the accumulators, 4 and 5 for the timer value and its valid mark, 6 for the status word, 7 and 8
// for the address registers, and 9 to 11 for value, valid mark and format of the Sonder column.
TEST(DebugSpalten, Texts) {
  Satz s{};
  s[0] = static_cast<int32_t>(0xDEADBEEF);
  s[1] = 7;
  s[4] = 0x12345;  // only the low half is the timer value
  s[5] = 1;
  // The extra bit 0x10000 lies above the low half and must not show up in the Statusbit text,
  // which stays "0x0002".
  s[6] = SpsStwVKE | 0x10000;
  s[7] = 0x100;
  s[8] = -1;
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::VKE, s), "1");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::STA, s), "0");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Akku1, s), "0xDEADBEEF");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Akku2, s), "0x00000007");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Indirekt, s), "0x2345");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::AR1, s), "0x00000100");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::AR2, s), "0xFFFFFFFF");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Statusbit, s), "0x0002");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Sonder, s), "----------");
  // The whole low half of the status word, its high byte (BIE and above) included.
  s[6] = 0x7BD06;
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Statusbit, s), "0xBD06");
  // The last digit of 0xBD06 is 6, so bits 1 and 2 are set and both single-bit columns read 1.
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::VKE, s), "1");
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::STA, s), "1");
  // Slot 4 still holds 0x12345. The mark in slot 5 alone decides whether the value or the dashes
  // appear.
  s[5] = 0;
  EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Indirekt, s), "------");

  // Hex4 cuts 0x1ABCD to its low 16 bits, Hex8 pads it to eight digits, and Bool takes only 1 as
  // TRUE. The real value is the bit pattern of an IEEE single: 0x41A00000 has exponent 131 - 127 =
  // 4 and mantissa 1.25, so 1.25 * 16 = 20.
  struct Fall {
    int32_t format;
    int32_t wert;
    const char* text;
  } faelle[] = {
      {SpsFormatHex4, 0x1ABCD, "0xABCD"}, {SpsFormatHex8, 0x1ABCD, "0x0001ABCD"},
      {SpsFormatBool, 1, "TRUE"},         {SpsFormatBool, 0, "FALSE"},
      {SpsFormatBool, 2, "FALSE"},        {SpsFormatReal, 0x41A00000, "20.000000"},
  };
  for (const Fall& f : faelle) {
    s[9] = f.wert;
    s[10] = 1;
    s[11] = f.format;
    EXPECT_EQ(CDebugView::Spaltentext(CDebugView::Sonder, s), f.text) << f.format;
  }
}

// The cases sit on both sides of the page breaks at 65 lines a page: 65 lines fill one page, 66
// need a second, 131 a third.
TEST_F(Debug, ListingPrintsToPdfWithItsPagesAndHeaders) {
  struct Fall {
    int zeilen;
    int seiten;
  } faelle[] = {{1, 1}, {65, 1}, {66, 2}, {130, 2}, {131, 3}};
  for (const Fall& f : faelle) {
    std::string text = "***** OB 1 *****";
    for (int i = 1; i < f.zeilen; ++i) text += "\r\n\tL\tMW 10\t// Zeile " + std::to_string(i + 1) + " \xfc";
    StlTextModell m(text);
    const std::string pdf = (tmp / ("liste" + std::to_string(f.zeilen) + ".pdf")).string();
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(QString::fromStdString(pdf));
    EXPECT_EQ(DruckeStlProgramm(drucker, m, "S1: Presse"), f.seiten) << f.zeilen;
    // The longest listing is copied out of the temporary folder to be looked at. Overwriting lets
    // the test run again.
    if (f.zeilen == 131) {
      std::filesystem::copy_file(pdf, "/tmp/stl_liste131.pdf", std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(StlDruckseiten(f.zeilen), f.seiten);
    // The PDF is read back with pdfinfo and pdftotext, so both tools must be installed where the
    // test runs.
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    EXPECT_THAT(info, testing::ContainsRegex("Pages: +" + std::to_string(f.seiten) + "\n")) << info;
    const std::string inhalt = CommandOutput("pdftotext -layout '" + pdf + "' -");
    for (int s = 1; s <= f.seiten; ++s)
      EXPECT_THAT(inhalt, testing::HasSubstr("SPS-Programm von Station Nr. S1: Presse, Seite " + std::to_string(s) +
                                             " von " + std::to_string(f.seiten)))
          << f.zeilen;
    // The last line's number proves that the end of the listing was printed. A listing of one line
    // holds only the header and has no such text.
    if (f.zeilen > 1) {
      EXPECT_THAT(inhalt, testing::HasSubstr("L     MW 10 // Zeile " + std::to_string(f.zeilen) + " ü")) << f.zeilen;
    }
  }
}

TEST_F(Debug, TheEditorsPrintCommandPrintsItsStation) {
  Schreibe(0, Laufprogramm);
  CTessarundDoc* doc = Oeffne(0);
  const std::string pdf = (tmp / "editor.pdf").string();
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(QString::fromStdString(pdf));
  // The heading names "Presse", the station name set by the fixture, without the caller passing
  // it.
  EXPECT_TRUE(View(doc)->DruckeAuf(drucker));
  EXPECT_THAT(CommandOutput("pdftotext -layout '" + pdf + "' -"),
              testing::HasSubstr("SPS-Programm von Station Nr. Presse, Seite 1 von 1"));
}

TEST_F(Debug, TheDemoStationsProgramRunsInItsEditor) {
  // The shipped program document, in a project of the same name.
  Anwendungsdaten.Projektname = "Demo";
  // Schreibe and Pfad are fixed to the project name "Anlage", so the file is copied by hand under
  // the name that project "Demo" expects for station index 0.
  std::filesystem::copy_file(std::string(KORVANTA_DATA) + "/Projects/DemoSPS1.udf", tmp / "DemoSPS1.udf");
  Stationstabelle[0].AnzahlDE = 4;
  Stationstabelle[0].AnzahlDA = 4;
  // Input and output i get address i, so E 0.0 and A 0.0 are bit 0 of the first image byte.
  for (int i = 0; i < 4; ++i) {
    Stationstabelle[0].AdrDigiIn[i] = i;
    Stationstabelle[0].AdrDigiOut[i] = i;
  }
  CTessarundDoc* doc = Oeffne(0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(boxen.Count(), 0u);
  for (int z = 0; z < doc->Programm.Zeilenanzahl(); ++z) EXPECT_FALSE(doc->Programm.IstRot(z)) << z;

  // The sensor B1 (E 0.0) lights the lamp H1 (A 0.0), and back.
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  Stationstabelle[0].BildDE[0] = 0x01;
  View(doc)->Lauf()->OnTimer(SpsLauf::TimerZyklus);
  EXPECT_EQ(boxen.Count(), 0u) << (boxen.Count() ? boxen.Last().text : "");
  // Only bit 0 is compared, so the program may set its other outputs freely.
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0x01);
  Stationstabelle[0].BildDE[0] = 0x00;
  View(doc)->Lauf()->OnTimer(SpsLauf::TimerZyklus);
  EXPECT_EQ(Stationstabelle[0].BildDA[0] & 0x01, 0x00);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 0;
  View(doc)->Lauf()->OnTimer(SpsLauf::TimerZyklus);
}
