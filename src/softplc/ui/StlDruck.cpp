/*
 * Lays out a program listing by dividing the printable height, less a heading, into a fixed number
 * of equal lines. Text comes straight from the model, with tabs expanded first.
 */
#include "softplc/ui/StlDruck.h"

#include <QPainter>
#include <QPrinter>
#include <cstdio>

#include "softplc/StlTextModell.h"
#include "softplc/ui/StlEditorFeld.h"

namespace {
// Tabs as blanks up to the next half inch: six columns of 10-point Courier.
QString OhneTabs(const QString& zeile) {
  // A tab always adds at least one blank: after 4 characters it adds 2, after 6 it adds 6.
  constexpr int spalten = 6;
  QString aus;
  for (QChar c : zeile) {
    if (c == QLatin1Char('\t'))
      aus += QString(spalten - aus.size() % spalten, QLatin1Char(' '));
    else
      aus += c;
  }
  return aus;
}
}  // namespace

// Rounds up: 65 lines give 1 page, 66 give 2, and an empty program still gives 1.
int StlDruckseiten(int zeilen) { return std::max(1, (zeilen + StlDruckzeilenProSeite - 1) / StlDruckzeilenProSeite); }

int DruckeStlProgramm(QPrinter& drucker, const StlTextModell& programm, const std::string& stationsname) {
  const int seiten = StlDruckseiten(programm.Zeilenanzahl());
  drucker.setFromTo(1, seiten);
  // Half an inch all round.
  drucker.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
  QPainter p;
  if (!p.begin(&drucker)) return 0;
  // Read after the margins are set, because the printable area depends on them. Only its size is
  // used, as the painter's origin is already that area's top left corner.
  const QRectF seite(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
  const QFont schrift = StlEditorFeld::Schrift();
  QFont kopf = schrift;
  kopf.setBold(true);
  p.setFont(kopf);
  const qreal kopfhoehe = p.fontMetrics().height() * 2.0;
  // Every page holds its 65 lines, whatever the paper.
  const qreal zeilenhoehe = (seite.height() - kopfhoehe) / StlDruckzeilenProSeite;
  for (int s = 0; s < seiten; ++s) {
    if (s > 0) drucker.newPage();
    char nummer[64];
    std::snprintf(nummer, sizeof nummer, " Seite %d von %d", s + 1, seiten);
    p.setFont(kopf);
    p.drawText(QRectF(0, 0, seite.width(), kopfhoehe), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString("SPS-Programm von Station Nr. " + stationsname + "," + nummer));
    p.setFont(schrift);
    for (int i = 0; i < StlDruckzeilenProSeite; ++i) {
      const int zeile = s * StlDruckzeilenProSeite + i;
      // Line numbers run on without gaps, so the first missing one ends the last page.
      if (!programm.IstZeile(zeile)) break;
      p.drawText(QRectF(0, kopfhoehe + i * zeilenhoehe, seite.width(), zeilenhoehe), Qt::AlignLeft | Qt::AlignTop,
                 OhneTabs(QString::fromStdString(programm.ZeileUtf8(zeile))));
    }
  }
  p.end();
  return seiten;
}
