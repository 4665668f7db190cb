/*
 * Paints the program's small pictures in code, so no image files are needed. The helpers each
 * start from a transparent pixmap, draw in its pixel coordinates and return an icon. Leistensymbol
 * picks a helper and its flags by command number, Baumsymbol draws directly by picture number, and
 * Szenenfenstersymbol paints one motif at two sizes. No state is kept between calls, so each call
 * paints afresh. Being built on QPixmap, the functions need a running GUI application.
 */
#include "simwindow/ui/Szenensymbole.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "simwindow/Strukturbaum.h"
#include "simwindow/Szenenleisten.h"

namespace {

using namespace Szenenleiste;

// A new pixmap has undefined contents, so it is filled before use; places not painted later stay
// see-through.
QPixmap Leer(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// A cube seen from the side the preset looks from; the face toward the eye is filled.
QIcon Ansichtswuerfel(int seite) {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // The three visible faces share their corners, such as (10, 5), so the outlines meet without
  // gaps. Moving one corner means changing it in each face that uses it.
  const QPointF vorne[4] = {{2, 5}, {10, 5}, {10, 13}, {2, 13}};
  const QPointF oben[4] = {{2, 5}, {6, 1}, {14, 1}, {10, 5}};
  const QPointF rechts[4] = {{10, 5}, {14, 1}, {14, 9}, {10, 13}};
  g.setPen(QPen(QColor(40, 40, 40), 1));
  const QColor voll(60, 110, 200), hell(235, 235, 235);
  // Opposite sides share one visible face: 0 and 1 colour the front, 2 and 3 the right, 4 and 5
  // the top. The dot below then tells the two of a pair apart.
  g.setBrush(seite == 0 || seite == 1 ? voll : hell);
  g.drawPolygon(vorne, 4);
  g.setBrush(seite == 4 || seite == 5 ? voll : hell);
  g.drawPolygon(oben, 4);
  g.setBrush(seite == 2 || seite == 3 ? voll : hell);
  g.drawPolygon(rechts, 4);
  // Behind, below, left: a dot marks the far side.
  if (seite == 0 || seite == 3 || seite == 5) {
    g.setBrush(Qt::white);
    // The dot sits in the middle of the front face, which spans 2 to 10 across and 5 to 13 down,
    // even when another face is the coloured one.
    g.drawEllipse(QPointF(6, 9), 1.5, 1.5);
  }
  return QIcon(p);
}

QIcon Zeichen(const QString& text, QColor farbe) {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  QFont f(QStringLiteral("Arial"));
  // Two characters such as "B+" need the smaller size to fit the 16 pixels; a single one gets 12.
  f.setPixelSize(text.size() > 1 ? 8 : 12);
  f.setBold(true);
  g.setFont(f);
  g.setPen(farbe);
  g.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, text);
  return QIcon(p);
}

QIcon Pfeile(bool kreis) {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(30, 30, 30), 1.5));
  if (kreis) {
    // Qt counts arc angles in sixteenths of a degree: the arc starts at 30 degrees and runs 300,
    // which leaves a gap of 60 degrees around three o'clock. The two lines after it form the arrow
    // head at the upper end.
    g.drawArc(QRectF(2, 2, 12, 11), 30 * 16, 300 * 16);
    g.drawLine(QPointF(13, 3), QPointF(13.5, 6.5));
    g.drawLine(QPointF(13, 3), QPointF(10, 4));
  } else {
    g.drawLine(QPointF(2, 7.5), QPointF(14, 7.5));
    g.drawLine(QPointF(8, 1.5), QPointF(8, 13.5));
    for (const QPointF& s : {QPointF(2, 7.5), QPointF(14, 7.5)}) {
      // The barbs point back toward the middle: from the left end at 2 they run to x = 5, from the
      // right end at 14 to x = 11. The vertical line gets no heads.
      const double d = s.x() < 8 ? 3 : -3;
      g.drawLine(s, s + QPointF(d, -2.5));
      g.drawLine(s, s + QPointF(d, 2.5));
    }
  }
  return QIcon(p);
}

// True draws an eye, false a box with an arrow leaving its upper right corner.
QIcon Figur(bool auge) {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(30, 30, 30), 1));
  if (auge) {
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(1, 4, 14, 7));
    g.setBrush(QColor(40, 90, 170));
    g.drawEllipse(QPointF(8, 7.5), 2.5, 2.5);
  } else {
    g.setBrush(QColor(220, 150, 40));
    g.drawRect(QRectF(3, 5, 9, 8));
    g.drawLine(QPointF(12, 5), QPointF(15, 2));
    g.drawLine(QPointF(15, 2), QPointF(12.5, 2));
    g.drawLine(QPointF(15, 2), QPointF(15, 4.5));
  }
  return QIcon(p);
}

QIcon Bauteile() {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  g.setPen(QColor(30, 30, 30));
  g.setBrush(QColor(120, 180, 90));
  // A one pixel outline covers one pixel more than the given size, so this square fills columns 1
  // to 7 and the next one 8 to 14, side by side without overlap.
  g.drawRect(1, 7, 6, 6);
  g.setBrush(QColor(220, 80, 60));
  g.drawRect(8, 7, 6, 6);
  g.setPen(QPen(QColor(30, 30, 30), 1, Qt::DashLine));
  // Without this the frame would be filled and cover the two squares.
  g.setBrush(Qt::NoBrush);
  g.drawRect(0, 2, 15, 12);
  return QIcon(p);
}

QIcon Lineal() {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  g.setPen(QColor(30, 30, 30));
  g.setBrush(QColor(240, 210, 90));
  g.drawRect(1, 4, 14, 6);
  // Marks stand at x = 3, 6, 9 and 12; the odd ones, 3 and 9, reach down to 7 and the others to 6,
  // giving long and short marks in turn.
  for (int x = 3; x < 15; x += 3) g.drawLine(x, 4, x, x % 2 ? 7 : 6);
  return QIcon(p);
}

QIcon Gitter() {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  g.setPen(QColor(70, 70, 70));
  // Lines fall at 1, 5, 9 and 13, and the last one closes the grid because the lines also end at
  // 13.
  for (int i = 1; i < 16; i += 4) {
    g.drawLine(i, 1, i, 13);
    g.drawLine(1, i, 13, i);
  }
  return QIcon(p);
}

QIcon Mond() {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QPainterPath m;
  m.addEllipse(QRectF(2, 1, 12, 12));
  QPainterPath aus;
  aus.addEllipse(QRectF(6, -1, 11, 11));
  // Cutting the second circle, shifted up and to the right, out of the first leaves a crescent
  // open to the upper right.
  g.fillPath(m.subtracted(aus), QColor(50, 50, 90));
  return QIcon(p);
}

// The two flags are independent: vorlage chooses a grey or a blue square, erzeugen a green plus or
// a red minus over its upper right corner.
QIcon Klon(bool erzeugen, bool vorlage) {
  QPixmap p = Leer(16, 15);
  QPainter g(&p);
  g.setPen(QColor(30, 30, 30));
  g.setBrush(vorlage ? QColor(200, 200, 200) : QColor(90, 150, 220));
  g.drawRect(2, 4, 8, 8);
  g.setPen(QPen(erzeugen ? QColor(0, 140, 0) : QColor(200, 0, 0), 2));
  g.drawLine(10, 3, 15, 3);
  if (erzeugen) g.drawLine(12, 1, 12, 6);  // plus, else minus
  return QIcon(p);
}

}  // namespace

// The cube numbers passed here must stay in step with the face pairs in Ansichtswuerfel. A new
// command needs a case of its own, or its button gets an empty icon.
QIcon Leistensymbol(int befehl) {
  switch (befehl) {
    case AnsichtHinten:
      return Ansichtswuerfel(0);
    case AnsichtVorne:
      return Ansichtswuerfel(1);
    case AnsichtLinks:
      return Ansichtswuerfel(2);
    case AnsichtRechts:
      return Ansichtswuerfel(3);
    case AnsichtOben:
      return Ansichtswuerfel(4);
    case AnsichtUnten:
      return Ansichtswuerfel(5);
    case Benutzeransicht:
      return Zeichen(QStringLiteral("B"), QColor(60, 110, 200));
    case BenutzeransichtSpeichern:
      return Zeichen(QStringLiteral("B+"), QColor(0, 120, 0));
    case Rotieren:
      return Pfeile(true);
    case Linear:
      return Pfeile(false);
    case Betrachter:
      return Figur(true);
    case TeilBewegen:
      return Figur(false);
    case TeileMarkieren:
      return Bauteile();
    case Messen:
      return Lineal();
    case Tooltips:
      return Zeichen(QStringLiteral("?"), QColor(40, 40, 160));
    case Abdunkeln:
      return Mond();
    case Basisgitter:
      return Gitter();
    case KlonErzeugen:
      return Klon(true, false);
    case KlonVernichten:
      return Klon(false, false);
    case ErzeugerHinzufuegen:
      return Klon(true, true);
    case ErzeugerEntfernen:
      return Klon(false, true);
    default:
      return {};
  }
}

// Coordinates mostly end in .5 because a one pixel line drawn with antialiasing is sharp when it
// runs through pixel centres; on whole numbers it would smear over two pixels.
QIcon Baumsymbol(int bild) {
  QPixmap p = Leer(16, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QColor(30, 30, 30));
  switch (bild) {
    case StrukturbildWelt:
      g.setBrush(QColor(90, 150, 220));
      g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      g.setPen(QColor(240, 240, 240));
      g.drawLine(QPointF(2, 8), QPointF(14, 8));
      g.drawEllipse(QRectF(5, 1.5, 6, 13));
      break;
    case StrukturbildKoerper:
      g.setBrush(QColor(220, 150, 40));
      g.drawRect(QRectF(3.5, 4.5, 9, 9));
      break;
    case StrukturbildKomponente:
      g.setBrush(QColor(120, 180, 90));
      g.drawRect(QRectF(1.5, 6.5, 6, 7));
      g.setBrush(QColor(220, 150, 40));
      g.drawRect(QRectF(8.5, 6.5, 6, 7));
      // The frame is drawn last and unfilled, so the two bodies inside it stay visible.
      g.setBrush(Qt::NoBrush);
      g.drawRect(QRectF(0.5, 2.5, 15, 12));
      break;
    case StrukturbildGewaehlt:
      g.setBrush(QColor(250, 220, 60));
      g.drawEllipse(QRectF(3.5, 3.5, 9, 9));
      break;
    // An unknown number gives a fully transparent picture of normal size, not an empty icon as in
    // Leistensymbol.
    default:
      break;
  }
  return QIcon(p);
}

QIcon Szenenfenstersymbol() {
  // A picture of a scene, so a scene window can be told from the editors.
  QIcon icon;
  for (int groesse : {16, 32}) {
    QPixmap p = Leer(groesse, groesse);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The drawing below is laid out on 16 units; at 32 pixels the factor is 2, and the pen widths
    // grow with it, 0.8 to 1.6.
    g.scale(groesse / 16.0, groesse / 16.0);
    // A floor grid in perspective with a cube standing on it.
    g.setPen(QPen(QColor(90, 90, 110), 0.8));
    const QPointF boden[4] = {{0.5, 12.5}, {4.5, 8.5}, {15.5, 8.5}, {11.5, 12.5}};
    g.setBrush(QColor(200, 205, 225));
    g.drawPolygon(boden, 4);
    for (double t : {0.33, 0.66}) {
      // Each t gives one line along and one across the floor. For 0.33 the first runs from (1.82,
      // 11.18) to (12.82, 11.18), parallel to the front edge, and the second from (4.13, 12.5) to
      // (8.13, 8.5), parallel to the slanted sides.
      g.drawLine(QPointF(0.5 + 4 * t, 12.5 - 4 * t), QPointF(11.5 + 4 * t, 12.5 - 4 * t));
      g.drawLine(QPointF(0.5 + 11 * t, 12.5), QPointF(4.5 + 11 * t, 8.5));
    }
    g.setPen(QPen(QColor(30, 30, 50), 0.8));
    const QPointF vorne[4] = {{4.5, 5.5}, {9.5, 5.5}, {9.5, 10.5}, {4.5, 10.5}};
    const QPointF oben[4] = {{4.5, 5.5}, {7.5, 2.5}, {12.5, 2.5}, {9.5, 5.5}};
    const QPointF rechts[4] = {{9.5, 5.5}, {12.5, 2.5}, {12.5, 7.5}, {9.5, 10.5}};
    // The cube comes after the floor so that it hides the grid behind it; three shades of blue,
    // lightest on top, give it depth.
    g.setBrush(QColor(60, 110, 200));
    g.drawPolygon(vorne, 4);
    g.setBrush(QColor(120, 165, 235));
    g.drawPolygon(oben, 4);
    g.setBrush(QColor(35, 75, 150));
    g.drawPolygon(rechts, 4);
    // The painter must let go of the pixmap before the icon takes it.
    g.end();
    icon.addPixmap(p);
  }
  return icon;
}
