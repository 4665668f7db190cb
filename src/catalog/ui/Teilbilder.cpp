/*
 * Paints a simple shaded sketch of a part into a square pixmap. UmrissVon reduces the shape word
 * to one of a few outlines, and Teilbild draws that outline with fixed coordinates in a 100 by 100
 * space scaled to the wanted size.
 */
#include "catalog/ui/Teilbilder.h"

#include <QPainter>

namespace {

enum Umriss { Quader, Zylinder, Pyramide, Prisma, Kugel, Torus, Strebe, Platte, Hohl, Profil, Stumpf };

Umriss UmrissVon(std::int32_t formwort) {
  // The upper 16 bits hold the family and the lower 16 the variant: 0x10002 gives family 1,
  // variant 2, and so Platte.
  const int familie = formwort >> 16, variante = formwort & 0xFFFF;
  switch (familie) {
    case 0: {
      // The variant is the index into this array, so the order matters. Variants 3 and 4 share
      // Prisma, and anything from 8 up falls back to Quader.
      const Umriss u[] = {Quader, Zylinder, Pyramide, Prisma, Prisma, Stumpf, Kugel, Torus};
      return variante >= 0 && variante < 8 ? u[variante] : Quader;
    }
    case 1:
      return (variante == 1 || variante == 2 || variante == 6) ? Platte : Strebe;
    case 2:
      return Hohl;
    case 3:
      return Profil;
    case 4:
      return Stumpf;
    default:
      return Quader;
  }
}

}  // namespace

QPixmap Teilbild(std::int32_t formwort, int groesse) {
  QPixmap bild(groesse, groesse);
  // A new pixmap has undefined content. White is also the colour painted over Hohl and Torus to
  // make their holes, so the two must match.
  bild.fill(Qt::white);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  // A size of 120 scales by 1.2, which also widens the pen from 2 to 2.4 pixels.
  p.scale(groesse / 100.0, groesse / 100.0);
  p.setPen(QPen(QColor(40, 40, 90), 2));
  const QColor vorn(150, 170, 210), oben(190, 205, 235), seite(110, 130, 180);
  // Draws a box in oblique view, where t shifts the back edges right and up. With (15, 20, 50, 45,
  // 20) the front runs from (15, 40) to (65, 85), and the top's back edge lies at y = 20 from x =
  // 35 to 85.
  auto quader = [&](double x, double y, double b, double h, double t) {
    const QPointF f[] = {{x, y + t}, {x + b, y + t}, {x + b, y + t + h}, {x, y + t + h}};
    const QPointF o[] = {{x, y + t}, {x + t, y}, {x + b + t, y}, {x + b, y + t}};
    const QPointF s[] = {{x + b, y + t}, {x + b + t, y}, {x + b + t, y + h}, {x + b, y + t + h}};
    p.setBrush(vorn);
    p.drawPolygon(f, 4);
    p.setBrush(oben);
    p.drawPolygon(o, 4);
    p.setBrush(seite);
    p.drawPolygon(s, 4);
  };
  switch (UmrissVon(formwort)) {
    case Quader:
      quader(15, 20, 50, 45, 20);
      break;
    case Strebe:
      quader(10, 40, 65, 18, 18);
      break;
    case Platte:
      quader(10, 45, 60, 12, 28);
      break;
    case Zylinder:
    case Hohl:
      // The ellipses are centred on the rectangle's lower and upper edges, y = 78 and 28. The lid
      // comes last so that it covers the upper edge.
      p.setBrush(vorn);
      p.drawRect(QRectF(25, 28, 50, 50));
      p.drawEllipse(QRectF(25, 68, 50, 20));
      p.setBrush(oben);
      p.drawEllipse(QRectF(25, 18, 50, 20));
      if (UmrissVon(formwort) == Hohl) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(40, 23, 20, 10));
      }
      break;
    case Pyramide: {
      const QPointF a[] = {{20, 80}, {65, 80}, {50, 15}};
      const QPointF b[] = {{65, 80}, {82, 65}, {50, 15}};
      p.setBrush(vorn);
      p.drawPolygon(a, 3);
      p.setBrush(seite);
      p.drawPolygon(b, 3);
      break;
    }
    case Prisma: {
      const QPointF a[] = {{15, 80}, {60, 80}, {37, 40}};
      const QPointF b[] = {{60, 80}, {85, 60}, {62, 20}, {37, 40}};
      p.setBrush(vorn);
      p.drawPolygon(a, 3);
      p.setBrush(seite);
      p.drawPolygon(b, 4);
      break;
    }
    case Kugel:
      p.setBrush(vorn);
      p.drawEllipse(QRectF(20, 20, 60, 60));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(20, 42, 60, 16));
      break;
    case Torus:
      p.setBrush(vorn);
      p.drawEllipse(QRectF(10, 30, 80, 40));
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(35, 43, 30, 14));
      break;
    case Profil: {
      const QPointF l[] = {{20, 20}, {35, 20}, {35, 65}, {80, 65}, {80, 80}, {20, 80}};
      p.setBrush(vorn);
      p.drawPolygon(l, 6);
      break;
    }
    case Stumpf: {
      const QPointF a[] = {{20, 80}, {80, 80}, {62, 25}, {38, 25}};
      p.setBrush(vorn);
      p.drawPolygon(a, 4);
      p.setBrush(oben);
      p.drawEllipse(QRectF(38, 20, 24, 10));
      break;
    }
  }
  return bild;
}
