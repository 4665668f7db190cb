/*
 * Keeps its own 32-bit copy of an image, made by Clone, which must succeed before ReplaceColor or
 * MakeIcon has anything to work on.
 */
#include "platform/ui/CloneBitmap.h"

#include <QPixmap>

bool CCloneBitmap::Clone(const QImage& quelle) {
  m_bild = QImage();
  if (quelle.isNull()) return false;
  // RGB32 makes each pixel one QRgb, which lets ReplaceColor walk the scan lines as arrays.
  m_bild = quelle.convertToFormat(QImage::Format_RGB32);
  return !m_bild.isNull();
}

int CCloneBitmap::ReplaceColor(QRgb key, QRgb value) {
  if (m_bild.isNull()) return 0;
  key &= 0x00FFFFFFu;
  for (int y = 0; y < m_bild.height(); ++y) {
    auto* zeile = reinterpret_cast<QRgb*>(m_bild.scanLine(y));
    for (int x = 0; x < m_bild.width(); ++x)
      if ((zeile[x] & 0x00FFFFFFu) == key) zeile[x] = 0xFF000000u | value;
  }
  return 1;
}

QIcon CCloneBitmap::MakeIcon(QRgb key) const {
  if (m_bild.isNull()) return {};
  // The copy is cropped, not scaled; a smaller one leaves the rest of the icon transparent.
  QImage bild(16, 16, QImage::Format_ARGB32);
  bild.fill(Qt::transparent);
  key &= 0x00FFFFFFu;
  for (int y = 0; y < 16 && y < m_bild.height(); ++y)
    for (int x = 0; x < 16 && x < m_bild.width(); ++x) {
      const QRgb p = m_bild.pixel(x, y);
      if ((p & 0x00FFFFFFu) != key) bild.setPixel(x, y, 0xFF000000u | p);
    }
  return QIcon(QPixmap::fromImage(bild));
}
