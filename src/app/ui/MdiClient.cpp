#include "app/ui/MdiClient.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace {

// A quiet blue-grey tile with a fine raster, so the windows stand out.
QImage Hintergrundkachel()
{
    constexpr int seite = 64;
    QImage bild(seite, seite, QImage::Format_RGB32);
    bild.fill(QColor(96, 112, 128));
    QPainter p(&bild);
    p.setPen(QColor(88, 103, 118));
    for (int i = 0; i < seite; i += 8) {
        p.drawLine(i, 0, i, seite - 1);
        p.drawLine(0, i, seite - 1, i);
    }
    p.setPen(QColor(110, 126, 142));
    p.drawLine(0, 0, seite - 1, 0);
    p.drawLine(0, 0, 0, seite - 1);
    return bild;
}

}  // namespace

QImage LadeBitmapRessource(int id)
{
    if (id == MdiHintergrundRessource)
        return Hintergrundkachel();
    return {};
}

CMdiClient::CMdiClient(QMdiArea* area) : m_area(area) {}

bool CMdiClient::SetzeBitmap(int ressource)
{
    // Swapped with updates held so the area never shows half a change.
    if (m_area)
        m_area->setUpdatesEnabled(false);
    m_bitmap = LadeBitmapRessource(ressource);
    Anwenden();
    if (m_area)
        m_area->setUpdatesEnabled(true);
    return HatBitmap();
}

void CMdiClient::SetzeFarbe(int rgb)
{
    m_farbe = rgb < 0 ? -1 : (rgb & 0xFFFFFF);
    Anwenden();
}

void CMdiClient::Anwenden()
{
    if (!m_area)
        return;
    if (m_farbe >= 0)
        m_area->setBackground(QColor::fromRgb(static_cast<QRgb>(m_farbe)));
    else if (HatBitmap())
        m_area->setBackground(QBrush(QPixmap::fromImage(m_bitmap)));  // a texture brush tiles from 0,0
    else
        m_area->setBackground(m_area->palette().brush(QPalette::Dark));
    m_area->viewport()->update();
}
