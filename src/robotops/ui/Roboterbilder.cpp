/*
 * Paints each picture anew on every call, with no image file and no cache, so a QGuiApplication
 * must exist before the first QPixmap is made. Roboter, Home and Reconnect go through Knopfbild,
 * which draws the button face and then runs the caller's painting function on the same painter.
 * Jog draws its own face, while Led and Verknuepft have no raised edge. A pressed button differs
 * only in swapped edge colours and a drawing moved by one pixel.
 */
#include "robotops/ui/Roboterbilder.h"

#include <QPainter>

namespace roboterbilder {

namespace {

// A new QPixmap holds undefined pixels, so it is cleared first; what is not painted later lets the
// background through.
QPixmap Leer(int b, int h) {
  QPixmap p(b, h);
  p.fill(Qt::transparent);
  return p;
}

// A raised (or, pressed, sunken) button face of the size of the picture.
void Knopfflaeche(QPainter& g, const QRect& r, bool gedrueckt) {
  g.fillRect(r, QColor(0xD4, 0xD0, 0xC8));
  const QColor hell(0xFF, 0xFF, 0xFF), dunkel(0x80, 0x80, 0x80);
  g.setPen(gedrueckt ? dunkel : hell);
  g.drawLine(r.topLeft(), r.topRight());
  g.drawLine(r.topLeft(), r.bottomLeft());
  // The second pair of lines overwrites the shared corners at the top right and bottom left.
  g.setPen(gedrueckt ? hell : dunkel);
  g.drawLine(r.bottomLeft(), r.bottomRight());
  g.drawLine(r.topRight(), r.bottomRight());
}

// A b x h button picture: its face, then what zeichne paints on it
// (shifted by a pixel while pressed).
template <class F>
QPixmap Knopfbild(int b, int h, bool gedrueckt, F zeichne) {
  QPixmap p = Leer(b, h);
  QPainter g(&p);
  Knopfflaeche(g, QRect(0, 0, b - 1, h - 1), gedrueckt);
  // Smoothing starts only after the face is drawn, which keeps its one-pixel edges sharp.
  g.setRenderHint(QPainter::Antialiasing);
  g.translate(gedrueckt ? 1 : 0, gedrueckt ? 1 : 0);
  zeichne(g);
  return p;
}

}  // namespace

QPixmap Led(bool an) {
  QPixmap p = Leer(10, 10);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The bright centre lies up and left of the middle, which makes the lamp look round.
  QRadialGradient verlauf(QPointF(3.5, 3.5), 6);
  verlauf.setColorAt(0, an ? QColor(0xC8, 0xFF, 0xC8) : QColor(0x90, 0x90, 0x90));
  verlauf.setColorAt(1, an ? QColor(0x00, 0xB0, 0x00) : QColor(0x30, 0x40, 0x30));
  g.setBrush(verlauf);
  g.setPen(QColor(0x20, 0x20, 0x20));
  // The half-pixel inset puts the one-pixel outline on whole pixels 0 to 9.
  g.drawEllipse(QRectF(0.5, 0.5, 9, 9));
  return p;
}

QPixmap Jog(bool plus, Form form) {
  QPixmap p = Leer(17, 15);
  QPainter g(&p);
  const QRect r(0, 0, 16, 14);
  Knopfflaeche(g, r, form == Form::Gedrueckt);
  // The sign moves with the pressed face, as Knopfbild does by translating.
  const int d = form == Form::Gedrueckt ? 1 : 0;
  const QColor farbe = form == Form::Inaktiv ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x00, 0x00, 0x80);
  g.fillRect(QRect(4 + d, 6 + d, 9, 2), farbe);
  if (plus) g.fillRect(QRect(7 + d, 3 + d, 2, 9), farbe);
  return p;
}

QPixmap Roboter(bool gedrueckt) {
  return Knopfbild(32, 32, gedrueckt, [](QPainter& g) {
    // Foot, two arms and a gripper.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x40, 0x40, 0x40));
    g.drawRect(QRectF(6, 25, 12, 3));
    g.setPen(QPen(QColor(0xE0, 0x80, 0x00), 3.5, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(12, 24), QPointF(10, 14));
    g.drawLine(QPointF(10, 14), QPointF(22, 8));
    g.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    g.drawPolyline(QPolygonF({QPointF(22, 8), QPointF(26, 12), QPointF(24, 16)}));
    g.drawLine(QPointF(26, 12), QPointF(28, 15));
    g.setBrush(QColor(0x40, 0x40, 0x40));
    for (QPointF gelenk : {QPointF(12, 24), QPointF(10, 14), QPointF(22, 8)}) g.drawEllipse(gelenk, 2, 2);
  });
}

QPixmap Home(bool gedrueckt) {
  return Knopfbild(32, 16, gedrueckt, [](QPainter& g) {
    g.setPen(QColor(0x20, 0x20, 0x60));
    g.setBrush(QColor(0x40, 0x70, 0xC0));
    g.drawPolygon(QPolygonF({{16, 2.5}, {24, 8}, {22, 8}, {22, 13}, {10, 13}, {10, 8}, {8, 8}}));
    g.fillRect(QRectF(14.5, 9.5, 3, 3.5), QColor(0xF0, 0xF0, 0xF0));
  });
}

QPixmap Verknuepft() {
  QPixmap p = Leer(32, 16);
  QPainter g(&p);
  g.fillRect(QRect(0, 0, 32, 16), QColor(0xD4, 0xD0, 0xC8));
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0x00, 0x60, 0x00), 2));
  g.setBrush(Qt::NoBrush);
  g.drawRoundedRect(QRectF(5, 5, 12, 6), 3, 3);
  g.drawRoundedRect(QRectF(15, 5, 12, 6), 3, 3);
  return p;
}

QPixmap Reconnect(bool gedrueckt) {
  return Knopfbild(32, 16, gedrueckt, [](QPainter& g) {
    g.setPen(QPen(QColor(0x00, 0x60, 0x00), 1.6));
    // Qt counts arc angles in sixteenths of a degree: from 30 degrees, 270 counterclockwise, which
    // leaves a gap from 300 to 30 for the arrowhead.
    g.drawArc(QRectF(10, 2.5, 11, 11), 30 * 16, 270 * 16);
    g.setBrush(QColor(0x00, 0x60, 0x00));
    g.drawPolygon(QPolygonF({{21.5, 1.5}, {21.5, 6.5}, {16.5, 5}}));
  });
}

}  // namespace roboterbilder
