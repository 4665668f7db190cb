#include "app/ui/MdiClient.h"

#include <QBrush>
#include <QColor>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

namespace {

// A quiet blue-grey tile with a fine raster, so the windows stand out.
QImage Hintergrundkachel() {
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

QImage LadeBitmapRessource(int id) {
  if (id == MdiHintergrundRessource) return Hintergrundkachel();
  return {};
}

CMdiClient::CMdiClient(QMdiArea* area) : m_area(area) {}

bool CMdiClient::SetzeBitmap(int ressource) {
  // Swapped with updates held so the area never shows half a change.
  if (m_area) m_area->setUpdatesEnabled(false);
  m_bitmap = LadeBitmapRessource(ressource);
  Anwenden();
  if (m_area) m_area->setUpdatesEnabled(true);
  return HatBitmap();
}

void CMdiClient::SetzeFarbe(int rgb) {
  m_farbe = rgb < 0 ? -1 : (rgb & 0xFFFFFF);
  Anwenden();
}

void CMdiClient::Anwenden() {
  if (!m_area) return;
  if (m_farbe >= 0)
    m_area->setBackground(QColor::fromRgb(static_cast<QRgb>(m_farbe)));
  else if (HatBitmap())
    m_area->setBackground(QBrush(QPixmap::fromImage(m_bitmap)));  // a texture brush tiles from 0,0
  else
    m_area->setBackground(m_area->palette().brush(QPalette::Dark));
  m_area->viewport()->update();
}

void CMdiClient::Ueberlappend() {
  if (!m_area) return;
  QList<QMdiSubWindow*> fenster;
  for (QMdiSubWindow* w : m_area->subWindowList(QMdiArea::StackingOrder))
    if (w->isVisible() && !w->isMinimized()) fenster.push_back(w);
  if (fenster.isEmpty()) return;
  const QSize flaeche = m_area->viewport()->size();
  const int schritt = m_area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, fenster.front()) + 6;
  const int n = static_cast<int>(fenster.size());
  // Each window keeps at least two thirds of the area; the steps wrap
  // round when there are more windows than fit beside that.
  auto groesse = [&](int voll, int inhalt) {
    const int gestuft = voll - (n - 1) * schritt;
    return std::min(voll, std::max({gestuft, voll * 2 / 3, inhalt}));
  };
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = fenster[i];
    if (w->isMaximized()) w->showNormal();
    const QSize inhalt = w->minimumSizeHint().expandedTo(w->minimumSize());
    const QSize s(groesse(flaeche.width(), inhalt.width()), groesse(flaeche.height(), inhalt.height()));
    const int raumX = std::max(1, (flaeche.width() - s.width()) / schritt + 1);
    const int raumY = std::max(1, (flaeche.height() - s.height()) / schritt + 1);
    const int stufe = i % std::min(raumX, raumY);
    w->setGeometry(stufe * schritt, stufe * schritt, s.width(), s.height());
    w->raise();
  }
  m_area->setActiveSubWindow(fenster.back());
}

void CMdiClient::Nebeneinander() {
  if (!m_area) return;
  QList<QMdiSubWindow*> fenster;
  for (QMdiSubWindow* w : m_area->subWindowList())
    if (!w->isHidden()) fenster.push_back(w);
  if (fenster.isEmpty()) return;
  const QSize flaeche = m_area->viewport()->size();
  const int n = static_cast<int>(fenster.size());
  // Columns first, as many as make the cells closest to the area's shape.
  int spalten = 1;
  while (spalten * spalten < n) ++spalten;
  const int zeilen = (n + spalten - 1) / spalten;
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = fenster[i];
    if (w->isMinimized() || w->isMaximized()) w->showNormal();
    const int zeile = i / spalten, spalte = i % spalten;
    // The last row shares the width among the windows it holds.
    const int inZeile = zeile == zeilen - 1 ? n - zeile * spalten : spalten;
    const int links = spalte * flaeche.width() / inZeile, rechts = (spalte + 1) * flaeche.width() / inZeile;
    const int oben = zeile * flaeche.height() / zeilen, unten = (zeile + 1) * flaeche.height() / zeilen;
    // A window that cannot be as small as its cell keeps its minimum and stays inside the area.
    const QSize mindest = w->minimumSize().expandedTo(w->minimumSizeHint());
    const int b = std::min(flaeche.width(), std::max(rechts - links, mindest.width()));
    const int h = std::min(flaeche.height(), std::max(unten - oben, mindest.height()));
    w->setGeometry(std::min(links, flaeche.width() - b), std::min(oben, flaeche.height() - h), b, h);
  }
}

void CMdiClient::SymboleAnordnen() {
  if (!m_area) return;
  const QSize flaeche = m_area->viewport()->size();
  int x = 0, y = flaeche.height();
  for (QMdiSubWindow* w : m_area->subWindowList()) {
    if (!w->isMinimized()) continue;
    const QSize s = w->size();
    if (x > 0 && x + s.width() > flaeche.width()) {
      x = 0;
      y -= s.height();
    }
    w->move(x, std::max(0, y - s.height()));
    x += s.width();
  }
}
