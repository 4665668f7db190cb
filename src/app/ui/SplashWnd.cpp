/*
 * Draws a fixed picture and shows it over the main window until a timer or a key or mouse press
 * ends it. g_splash holds the one live window; Show needs SetEnabled(true) beforehand and does
 * nothing while a splash exists. Hide clears g_splash at once but leaves the deletion to the event
 * loop, because it can run inside the window's own timer call or event filter.
 */
#include "app/ui/SplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {
bool g_erlaubt = false;
CSplashWnd* g_splash = nullptr;

QPixmap Splashbild() {
  QPixmap bild(420, 220);
  bild.fill(QColor(175, 181, 207));
  QPainter p(&bild);
  p.setPen(QColor(20, 30, 80));
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(30);
  f.setBold(true);
  p.setFont(f);
  // Centred at height 90 of 220, as the box loses 40 at the bottom; the version's box starts at 60
  // and so centres at 140.
  p.drawText(bild.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Simulation Korvanta"));
  f.setPixelSize(16);
  f.setBold(false);
  p.setFont(f);
  p.drawText(bild.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("Version 2.0"));
  // One pixel smaller, since the outline of drawRect reaches one past the given width and height
  // and would fall outside the picture.
  p.drawRect(bild.rect().adjusted(0, 0, -1, -1));
  return bild;
}
}  // namespace

void CSplashWnd::SetEnabled(bool erlaubt) { g_erlaubt = erlaubt; }

CSplashWnd* CSplashWnd::Current() { return g_splash; }

void CSplashWnd::Show(QWidget* hauptfenster) {
  if (!g_erlaubt || g_splash != nullptr) return;
  g_splash = new CSplashWnd(hauptfenster);
}

void CSplashWnd::Hide() {
  if (g_splash == nullptr) return;
  CSplashWnd* s = g_splash;
  g_splash = nullptr;
  QWidget* haupt = s->parentWidget();
  s->deleteLater();
  s->hide();
  if (haupt != nullptr) haupt->update();
}

CSplashWnd::CSplashWnd(QWidget* hauptfenster)
    : QWidget(hauptfenster, Qt::SplashScreen | Qt::FramelessWindowHint), m_bild(Splashbild()) {
  setFixedSize(m_bild.size());
  setCursor(Qt::ArrowCursor);
  if (hauptfenster != nullptr) move(hauptfenster->geometry().center() - rect().center());
  qApp->installEventFilter(this);
  show();
  SetTimer(1, 2000);
}

CSplashWnd::~CSplashWnd() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
  if (g_splash == this) g_splash = nullptr;
}

void CSplashWnd::OnTimer(int id) {
  if (id == 1) {
    KillTimer(1);
    Hide();
  }
}

void CSplashWnd::paintEvent(QPaintEvent*) { QPainter(this).drawPixmap(0, 0, m_bild); }

bool CSplashWnd::eventFilter(QObject*, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      // While a hidden splash waits for its deletion the filter is still installed; g_splash no
      // longer points to it then, and presses pass through.
      if (g_splash == this) {
        Hide();
        return true;  // the press goes no further
      }
      return false;
    default:
      return false;
  }
}
