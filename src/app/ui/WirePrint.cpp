/*
 * Prints a wiring model as a list or as a schema. DruckeVerdrahtung creates the printer, has
 * WaehleDruckziel set it up for an installed printer or a PDF file, and passes it to
 * DruckeVerdrahtungAuf. There the page layout is computed in the printer's own pixels and its line
 * and text commands are replayed page by page. A result of 0 pages leads to the failure message; a
 * cancelled choice ends silently.
 */
#include "app/ui/WirePrint.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

#include "app/PrintLayout.h"
#include "model/Meldung.h"
#include "platform/services/Services.h"

int DruckeVerdrahtungAuf(const WireDlgModell& modell, int modus, QPrinter& drucker) {
  // Must come before the paint rectangle is read, because the orientation swaps the width and
  // height the layout works with.
  drucker.setPageOrientation(modus == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  drucker.setDocName(QStringLiteral("Simulation Korvanta"));
  const int q = drucker.resolution();
  const QRect seite = drucker.pageLayout().paintRectPixels(q);
  Verdrahtungsdruck druck(modell, modus, q, seite.width(), seite.height());
  const int seiten = druck.BerechneSeiten();
  QPainter p;
  if (!p.begin(&drucker)) return 0;
  QFont normal(QStringLiteral("Times New Roman"));
  normal.setStyleHint(QFont::Serif);
  // Text takes three quarters of the row height, so a row of 40 pixels gives 30. The lower bound
  // of 1 is needed because Qt rejects a pixel size of 0.
  normal.setPixelSize(std::max(1, druck.Zeilenhoehe() * 3 / 4));
  QFont fett = normal;
  fett.setWeight(QFont::ExtraBold);
  for (int s = 1; s <= seiten; ++s) {
    // begin() has already opened page 1, so only later pages ask for a new one.
    if (s > 1 && !drucker.newPage()) {
      p.end();
      return 0;
    }
    for (const Druckbefehl& b : druck.DruckeSeite(s)) {
      if (b.art == Druckbefehl::Linie) {
        p.drawLine(b.x, b.y, b.x2, b.y2);
      } else {
        p.setFont(b.schrift == 1 ? fett : normal);
        // drawText expects the baseline while b.y is used as the top of the text, hence the added
        // ascent.
        p.drawText(QPoint(b.x, b.y + p.fontMetrics().ascent()), QString::fromStdString(b.text));
      }
    }
  }
  p.end();
  return seiten;
}

bool WaehleDruckziel(QPrinter& drucker, QWidget* parent, const QString& dateiname) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) {
    QPrintDialog dialog(&drucker, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
  }
  // No printer: the print goes into a PDF file.
  FileChooserRequest frage;
  frage.save = true;
  frage.title = DruckInDateiTitel;
  frage.filter = "PDF-Dateien (*.pdf)|*.pdf||";
  frage.fileName = dateiname.toStdString();
  frage.defaultExt = "pdf";
  const std::optional<std::string> datei = services::FileChooser().Choose(frage);
  if (!datei) return false;
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(QString::fromStdString(*datei));
  return true;
}

void DruckeVerdrahtung(const WireDlgModell& modell, int modus, QWidget* parent) {
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setPageOrientation(modus == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!WaehleDruckziel(drucker, parent,
                       modus == 1 ? QStringLiteral("Verdrahtungsschema.pdf") : QStringLiteral("Verdrahtungsliste.pdf")))
    return;
  if (DruckeVerdrahtungAuf(modell, modus, drucker) == 0) ZeigeMeldung(DruckfehlerText, Meldungsart::Warnung);
  drucker.setPageOrientation(QPageLayout::Portrait);
}
