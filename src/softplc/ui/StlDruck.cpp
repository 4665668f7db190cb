#include "softplc/ui/StlDruck.h"

#include <QPainter>
#include <QPrinter>
#include <QTextOption>
#include <cstdio>

#include "softplc/StlTextModell.h"

int StlDruckseiten(int zeilen)
{
    return std::max(1, (zeilen + StlDruckzeilenProSeite - 1) / StlDruckzeilenProSeite);
}

int DruckeStlProgramm(QPrinter& drucker, const StlTextModell& programm, const std::string& stationsname)
{
    const int seiten = StlDruckseiten(programm.Zeilenanzahl());
    drucker.setFromTo(1, seiten);
    // Half an inch all round.
    drucker.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(&drucker))
        return 0;
    const QRectF seite(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    QFont schrift(QStringLiteral("Courier New"));
    schrift.setStyleHint(QFont::TypeWriter);
    schrift.setFixedPitch(true);
    schrift.setPointSize(10);
    QFont kopf = schrift;
    kopf.setBold(true);
    p.setFont(kopf);
    const qreal kopfhoehe = p.fontMetrics().height() * 2.0;
    // Every page holds its 65 lines, whatever the paper.
    const qreal zeilenhoehe = (seite.height() - kopfhoehe) / StlDruckzeilenProSeite;
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(drucker.resolution() / 2.0);
    for (int s = 0; s < seiten; ++s) {
        if (s > 0)
            drucker.newPage();
        char nummer[64];
        std::snprintf(nummer, sizeof nummer, " Seite %d von %d", s + 1, seiten);
        p.setFont(kopf);
        p.drawText(QRectF(0, 0, seite.width(), kopfhoehe), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString("SPS-Programm von Station Nr. " + stationsname + "," + nummer));
        p.setFont(schrift);
        for (int i = 0; i < StlDruckzeilenProSeite; ++i) {
            const int zeile = s * StlDruckzeilenProSeite + i;
            if (!programm.IstZeile(zeile))
                break;
            p.drawText(QRectF(0, kopfhoehe + i * zeilenhoehe, seite.width(), zeilenhoehe),
                       QString::fromStdString(programm.ZeileUtf8(zeile)), option);
        }
    }
    p.end();
    return seiten;
}
