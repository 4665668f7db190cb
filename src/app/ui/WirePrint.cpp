#include "app/ui/WirePrint.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app/PrintLayout.h"

int DruckeVerdrahtungAuf(const WireDlgModell& modell, int modus, QPrinter& drucker)
{
    drucker.setPageOrientation(modus == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    drucker.setDocName(QStringLiteral("Simulation Korvanta"));
    const int q = drucker.resolution();
    const QRect seite = drucker.pageLayout().paintRectPixels(q);
    Verdrahtungsdruck druck(modell, modus, q, seite.width(), seite.height());
    const int seiten = druck.BerechneSeiten();
    QPainter p;
    if (!p.begin(&drucker))
        return 0;
    QFont normal(QStringLiteral("Times New Roman"));
    normal.setStyleHint(QFont::Serif);
    normal.setPixelSize(std::max(1, druck.Zeilenhoehe() * 3 / 4));
    QFont fett = normal;
    fett.setWeight(QFont::ExtraBold);
    for (int s = 1; s <= seiten; ++s) {
        if (s > 1 && !drucker.newPage()) {
            p.end();
            return 0;
        }
        for (const Druckbefehl& b : druck.DruckeSeite(s)) {
            if (b.art == Druckbefehl::Linie) {
                p.drawLine(b.x, b.y, b.x2, b.y2);
            } else {
                p.setFont(b.schrift == 1 ? fett : normal);
                p.drawText(QPoint(b.x, b.y + p.fontMetrics().ascent()), QString::fromStdString(b.text));
            }
        }
    }
    p.end();
    return seiten;
}

void DruckeVerdrahtung(const WireDlgModell& modell, int modus, QWidget* parent)
{
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setPageOrientation(modus == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&drucker, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DruckeVerdrahtungAuf(modell, modus, drucker);
    drucker.setPageOrientation(QPageLayout::Portrait);
}
