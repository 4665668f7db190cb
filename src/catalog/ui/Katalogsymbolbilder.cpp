/*
 * Paints the catalogue's symbols with QPainter instead of loading image files. A constant table
 * gives each named symbol a colour and a shape, Zeichne puts both on a 32 x 32 canvas, and
 * Katalogsymbolbild brings the result to the wanted size. A symbol without a table entry becomes a
 * grey dot on a light grey tile. Nothing is cached, so Katalogsymbolicon paints twice per call,
 * once for each of its two sizes.
 */
#include "catalog/ui/Katalogsymbolbilder.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

#include "catalog/Katalogsymbole.h"

namespace {

// A new shape needs its own case in Zeichne; without one only the rounded tile appears.
enum Form { Ordner, Wuerfel, Punkt, Profil, Hand, Auge, Rohr, Schalter, Pfeil, Blitz, Welle, Zahnrad, Blatt, Kreuz };

struct Bild {
  QRgb Farbe;
  Form Art;
};

// One picture per named symbol, in symbol order.
constexpr std::array<Bild, AnzahlBenannteSymbole> Bilder = {{
    {0xFF4F81BD, Wuerfel}, {0xFF9BBB59, Zahnrad}, {0xFFC0504D, Punkt},    {0xFF808080, Profil}, {0xFFF79646, Hand},
    {0xFF4BACC6, Auge},    {0xFF8064A2, Rohr},    {0xFFD4A017, Schalter}, {0xFFB0B0B0, Profil}, {0xFF8B5A2B, Wuerfel},
    {0xFF5F5F5F, Kreuz},   {0xFF2E8B57, Punkt},   {0xFF1F77B4, Rohr},     {0xFFE0E0E0, Blatt},  {0xFFE8C547, Ordner},
    {0xFF00A0A0, Auge},    {0xFF2060C0, Pfeil},   {0xFFFF7F0E, Punkt},    {0xFFD62728, Blitz},  {0xFF7F7F7F, Zahnrad},
    {0xFF8C564B, Ordner},  {0xFF17BECF, Wuerfel}, {0xFFBCBD22, Auge},     {0xFF9467BD, Kreuz},  {0xFF2CA02C, Schalter},
    {0xFFE377C2, Welle},   {0xFF3366CC, Pfeil},   {0xFFCC6633, Hand},     {0xFF996633, Blatt},  {0xFF33AA55, Pfeil},
    {0xFF3399FF, Welle},   {0xFF6633CC, Punkt},   {0xFF666699, Profil},
}};

// All coordinates assume the 32 x 32 canvas of Katalogsymbolbild. The flag standard changes only
// the fill of the tile, not the shape.
void Zeichne(QPainter& p, const Bild& b, bool standard) {
  const QColor farbe = QColor::fromRgba(b.Farbe);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(farbe.darker(170), 1.5));
  p.setBrush(standard ? QColor(230, 230, 230) : farbe.lighter(160));
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
  // The shapes start from this brush and pen. A case that needs others sets them after this point
  // and need not restore them, because nothing is drawn after the switch.
  p.setBrush(farbe);
  p.setPen(QPen(farbe.darker(200), 1.5));
  switch (b.Art) {
    case Ordner:
      p.drawRect(QRectF(5, 11, 22, 14));
      p.drawRect(QRectF(5, 8, 9, 3));
      break;
    // The three faces meet in the corner (20, 12); the lighter top and the darker side give the
    // impression of depth.
    case Wuerfel: {
      const QPointF vorn[] = {{6, 12}, {20, 12}, {20, 26}, {6, 26}};
      const QPointF oben[] = {{6, 12}, {12, 6}, {26, 6}, {20, 12}};
      const QPointF seite[] = {{20, 12}, {26, 6}, {26, 20}, {20, 26}};
      p.drawPolygon(vorn, 4);
      p.setBrush(farbe.lighter(130));
      p.drawPolygon(oben, 4);
      p.setBrush(farbe.darker(130));
      p.drawPolygon(seite, 4);
      break;
    }
    case Punkt:
      p.drawEllipse(QPointF(16, 16), 8, 8);
      break;
    case Profil: {
      const QPointF l[] = {{6, 6}, {13, 6}, {13, 19}, {26, 19}, {26, 26}, {6, 26}};
      p.drawPolygon(l, 6);
      break;
    }
    case Hand:
      p.drawRect(QRectF(8, 14, 16, 12));
      // The fingers start at x = 8, 12, 16 and 20, each 3 wide with a gap of 1, and end at y = 14,
      // where the palm begins.
      for (int i = 0; i < 4; ++i) p.drawRect(QRectF(8 + i * 4, 6, 3, 8));
      break;
    case Auge:
      p.drawEllipse(QRectF(4, 10, 24, 12));
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(16, 16), 3, 3);
      break;
    case Rohr:
      p.drawRect(QRectF(6, 11, 20, 10));
      p.drawEllipse(QRectF(22, 11, 6, 10));
      break;
    case Schalter:
      p.drawLine(QPointF(5, 22), QPointF(12, 22));
      p.drawLine(QPointF(12, 22), QPointF(24, 12));
      p.drawLine(QPointF(20, 22), QPointF(27, 22));
      p.drawEllipse(QPointF(12, 22), 2, 2);
      break;
    case Pfeil: {
      const QPointF a[] = {{5, 13}, {17, 13}, {17, 7}, {27, 16}, {17, 25}, {17, 19}, {5, 19}};
      p.drawPolygon(a, 7);
      break;
    }
    case Blitz: {
      const QPointF a[] = {{18, 4}, {8, 18}, {15, 18}, {12, 28}, {24, 13}, {17, 13}};
      p.drawPolygon(a, 6);
      break;
    }
    case Welle: {
      QPainterPath w;
      w.moveTo(4, 16);
      w.cubicTo(10, 4, 14, 28, 20, 16);
      w.cubicTo(23, 10, 26, 12, 28, 16);
      // The curve is open; with a brush set, drawPath would also fill the area between the curve
      // and the line joining its ends.
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(farbe.darker(150), 3));
      p.drawPath(w);
      break;
    }
    case Zahnrad:
      for (int i = 0; i < 8; ++i) {
        // Saving and restoring keeps the rotations from adding up: tooth 3 stands at 135 degrees,
        // not at 0 + 45 + 90 + 135. Each tooth reaches from radius 12 in to 6, and the disc of
        // radius 8 drawn afterwards covers the inner ends.
        p.save();
        p.translate(16, 16);
        p.rotate(45.0 * i);
        p.drawRect(QRectF(-2, -12, 4, 6));
        p.restore();
      }
      p.drawEllipse(QPointF(16, 16), 8, 8);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(16, 16), 3, 3);
      break;
    case Blatt:
      p.setBrush(Qt::white);
      p.drawRect(QRectF(8, 5, 16, 22));
      p.drawLine(QPointF(11, 11), QPointF(21, 11));
      p.drawLine(QPointF(11, 16), QPointF(21, 16));
      p.drawLine(QPointF(11, 21), QPointF(18, 21));
      break;
    case Kreuz:
      p.drawRect(QRectF(13, 5, 6, 22));
      p.drawRect(QRectF(5, 13, 22, 6));
      break;
  }
}

}  // namespace

QPixmap Katalogsymbolbild(int symbol, int groesse) {
  // The second test keeps the index inside Bilder for symbols that are valid but have no picture
  // of their own.
  const bool standard = !IstKatalogsymbol(symbol) || symbol >= AnzahlBenannteSymbole;
  const Bild b = standard ? Bild{0xFF909090, Punkt} : Bilder[static_cast<std::size_t>(symbol)];
  QImage bild(32, 32, QImage::Format_ARGB32_Premultiplied);
  bild.fill(Qt::transparent);
  {
    // The painter has its own block so that it is finished with the image before the image is
    // scaled and converted.
    QPainter p(&bild);
    Zeichne(p, b, standard);
  }
  if (groesse != 32) bild = bild.scaled(groesse, groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return QPixmap::fromImage(bild);
}

QIcon Katalogsymbolicon(int symbol) {
  QIcon icon;
  icon.addPixmap(Katalogsymbolbild(symbol, 16));
  icon.addPixmap(Katalogsymbolbild(symbol, 32));
  return icon;
}
