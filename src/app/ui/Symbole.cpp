/*
 * Finds the icon for a command by trying the desktop's icon theme first and then pictures made
 * here. Befehlssymbol settles the theme on its first call, takes the icon name from a table and
 * asks the theme for it. If the table has no entry or the theme no picture, Eigenes supplies a
 * QPainter drawing, a standard picture of the Qt style or, failing both, a null icon. The link-box
 * picture and the program icon bypass this lookup and are painted anew on each call.
 */
#include "app/ui/Symbole.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyle>

#include "resources/CommandIds.h"

namespace {

// Pairs a command with its plain theme name, without "-symbolic", which Befehlssymbol appends
// itself. Several commands may share a name, as Starten and StartenKnopf do.
struct Eintrag {
  int befehl;
  const char* name;
};

// The symbolic variants are what the Adwaita theme ships.
const Eintrag Themensymbole[] = {
    {Cmd::ProjektSpeichern, "document-save"},
    {Cmd::ProjektSpeichernUnter, "document-save-as"},
    {Cmd::NeuesProjekt, "document-new"},
    {Cmd::ProjektOeffnen, "document-open"},
    {Cmd::ProjektSchliessen, "window-close"},
    {Cmd::ProjektLoeschen, "edit-delete"},
    {Cmd::StationEinfuegen, "list-add"},
    {Cmd::StationLoeschen, "list-remove"},
    {Cmd::Ausschneiden, "edit-cut"},
    {Cmd::Kopieren, "edit-copy"},
    {Cmd::Einfuegen, "edit-paste"},
    {Cmd::Rueckgaengig, "edit-undo"},
    {Cmd::AllesMarkieren, "edit-select-all"},
    {Cmd::Suchen, "edit-find"},
    {Cmd::Ersetzen, "edit-find-replace"},
    {Cmd::Drucken, "document-print"},
    {Cmd::Seitenansicht, "document-print-preview"},
    {Cmd::NachrichtSenden, "mail-send"},
    {Cmd::Beenden, "application-exit"},
    {Cmd::Info, "help-about"},
    {Cmd::Kontexthilfe, "help-browser"},
    {Cmd::Hilfethemen, "help-browser"},
    {Cmd::Starten, "media-playback-start"},
    {Cmd::StartenKnopf, "media-playback-start"},
    {Cmd::Anhalten, "media-playback-stop"},
    {Cmd::AnhaltenKnopf, "media-playback-stop"},
    {Cmd::Pause, "media-playback-pause"},
    {Cmd::Anpassen, "preferences-system"},
};

// The drawings below use fixed coordinates on this 24 by 24 grid and are not scaled, so a larger
// value would leave them small in the upper left corner.
constexpr int Kante = 24;

// The fill is needed because a new QPixmap starts with undefined content.
QPixmap Leinwand() {
  QPixmap bild(Kante, Kante);
  bild.fill(Qt::transparent);
  return bild;
}

// Round caps and joins keep the thick strokes from ending in hard corners at this small size.
QPen Stift(const QColor& farbe, qreal breite = 1.6) {
  return QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

const QColor Dunkel(46, 52, 54);
const QColor Blau(53, 132, 228);

// A wire cube: the scene drawn as edges only.
QIcon Drahtwuerfel() {
  QPixmap bild = Leinwand();
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Stift(Dunkel));
  // The back face is the front one moved 6 right and 5 up, which makes the four connecting edges
  // parallel.
  const QRectF vorn(3, 8, 12, 12), hinten(9, 3, 12, 12);
  p.drawRect(vorn);
  p.setPen(Stift(Dunkel, 1.0));
  p.drawRect(hinten);
  p.drawLine(vorn.topLeft(), hinten.topLeft());
  p.drawLine(vorn.topRight(), hinten.topRight());
  p.drawLine(vorn.bottomLeft(), hinten.bottomLeft());
  p.drawLine(vorn.bottomRight(), hinten.bottomRight());
  return QIcon(bild);
}

// A solid block with a pencil: the scene being edited.
QIcon Bearbeitungsblock() {
  QPixmap bild = Leinwand();
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Stift(Dunkel, 1.0));
  p.setBrush(QColor(154, 153, 150));
  // With a pen 1 wide, the half coordinates put the outline on whole pixels: a line at 2.5 covers
  // 2 to 3 and stays sharp despite antialiasing.
  p.drawRect(QRectF(2.5, 10.5, 11, 11));
  QPainterPath stift;
  stift.moveTo(21, 3);
  stift.lineTo(23, 5);
  stift.lineTo(12, 16);
  stift.lineTo(9, 17);
  stift.lineTo(10, 14);
  stift.closeSubpath();
  p.setBrush(Blau);
  p.drawPath(stift);
  return QIcon(bild);
}

// Two curved arrows: every scene back to its start.
QIcon Ruecksetzpfeil() {
  QPixmap bild = Leinwand();
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Stift(Dunkel, 2.0));
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc runs
  // from 30 to 330 degrees, and the arrow head sits at its upper end beside the gap.
  p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
  p.setBrush(Dunkel);
  p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(21, 10), QPointF(14, 9)}));
  return QIcon(bild);
}

// Two bars: every scene halted.
QIcon Pausebalken() {
  QPixmap bild = Leinwand();
  QPainter p(&bild);
  p.setPen(Qt::NoPen);
  p.setBrush(Dunkel);
  p.drawRect(QRectF(6, 5, 4, 14));
  p.drawRect(QRectF(14, 5, 4, 14));
  return QIcon(bild);
}

// Drawings come before style pictures. Pause also has a theme name, so its bars appear just when
// the theme lacks that picture, while Drahtmodell has no table entry and gets its cube regardless
// of the theme.
QIcon Eigenes(int befehl) {
  switch (befehl) {
    case Cmd::Drahtmodell:
      return Drahtwuerfel();
    case Cmd::SimulationEditieren:
      return Bearbeitungsblock();
    case Cmd::Zuruecksetzen:
      return Ruecksetzpfeil();
    case Cmd::Pause:
      return Pausebalken();
    default:
      break;
  }
  // Pictures of the style where the theme has none; never a wrong one.
  QStyle* st = QApplication::style();
  switch (befehl) {
    case Cmd::ProjektSpeichern:
      return st->standardIcon(QStyle::SP_DialogSaveButton);
    case Cmd::ProjektOeffnen:
      return st->standardIcon(QStyle::SP_DialogOpenButton);
    case Cmd::Info:
      return st->standardIcon(QStyle::SP_MessageBoxInformation);
    case Cmd::Kontexthilfe:
    case Cmd::Hilfethemen:
      return st->standardIcon(QStyle::SP_DialogHelpButton);
    case Cmd::Starten:
    case Cmd::StartenKnopf:
      return st->standardIcon(QStyle::SP_MediaPlay);
    case Cmd::Anhalten:
    case Cmd::AnhaltenKnopf:
      return st->standardIcon(QStyle::SP_MediaStop);
    default:
      return {};
  }
}

// Without a desktop the platform names no theme and no place to look for
// one; the program then uses the one it installs with itself.
void WaehleThema() {
  // The theme is settled once per run, at the first request for a command's icon.
  static bool gewaehlt = false;
  if (gewaehlt) return;
  gewaehlt = true;
  // Qt's own search paths keep their places at the front; found folders are appended if not yet
  // listed.
  QStringList pfade = QIcon::themeSearchPaths();
  for (const QString& p : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                    QStandardPaths::LocateDirectory))
    if (!pfade.contains(p)) pfade.push_back(p);
  QIcon::setThemeSearchPaths(pfade);
  // hicolor is the common fallback theme of the desktops, so having just that counts as having no
  // theme.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

}  // namespace

QString Themenname(int befehl) {
  for (const Eintrag& e : Themensymbole)
    if (e.befehl == befehl) return QString::fromLatin1(e.name);
  return {};
}

QIcon Befehlssymbol(int befehl) {
  WaehleThema();
  const QString name = Themenname(befehl);
  if (name.isEmpty()) return Eigenes(befehl);
  // The symbolic name first: a theme without it falls back to the plain one.
  for (const QString& n : {name + QStringLiteral("-symbolic"), name})
    if (QIcon::hasThemeIcon(n)) return QIcon::fromTheme(n);
  // Reached when the theme has neither variant, for example a missing "media-playback-start",
  // which then becomes the style's play picture.
  return Eigenes(befehl);
}

QIcon Schnittstellensymbol() {
  // A plug and its socket joined by a cable.
  QPixmap bild = Leinwand();
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Stift(Dunkel, 1.0));
  p.setBrush(Blau);
  p.drawRoundedRect(QRectF(2.5, 7.5, 7, 9), 1.5, 1.5);
  p.setBrush(QColor(154, 153, 150));
  p.drawRoundedRect(QRectF(14.5, 7.5, 7, 9), 1.5, 1.5);
  p.setPen(Stift(Dunkel, 1.6));
  // The two wires bridge the gap between the plug's right edge at 9.5 and the socket's left edge
  // at 14.5.
  p.drawLine(QPointF(10, 10), QPointF(14, 10));
  p.drawLine(QPointF(10, 14), QPointF(14, 14));
  return QIcon(bild);
}

QIcon Programmsymbol() {
  // A conveyor carrying a box: what the program simulates.
  QIcon symbol;
  // Each size is painted separately, so the edges are smoother than in one scaled bitmap.
  for (int kante : {16, 32, 48}) {
    QPixmap bild(kante, kante);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a 32 grid; the factor is 0.5 for 16 pixels and 1.5 for 48.
    p.scale(kante / 32.0, kante / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 113, 216));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setBrush(QColor(246, 211, 45));
    p.drawRect(QRectF(10, 8, 12, 11));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 21, 24, 5), 2.5, 2.5);
    p.setBrush(QColor(28, 113, 216));
    // Rollers in the background's blue look like holes in the white belt.
    for (int x : {7, 13, 19, 25}) p.drawEllipse(QPointF(x, 23.5), 1.2, 1.2);
    symbol.addPixmap(bild);
  }
  return symbol;
}
