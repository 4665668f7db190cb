/*
 * Takes the window events of the scene's client area, turns them into plain flags, coordinates and
 * key codes, and calls the view's handlers with them. Mouse and wheel events of the inner widget
 * come in through the event filter, events of the surface itself through event(), and both paths
 * end in Verteile. A true result from Verteile ends the event here, a false one lets Qt go on with
 * its normal handling. After Trenne the view pointer is null and events pass by without reaching
 * the view.
 */
#include "simwindow/ui/Szenenflaeche.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/ui/Tastencodes.h"
#include "simwindow/ui/SimulationView.h"

// The filter set on the inner widget needs no release here, since Qt drops a destroyed filter
// object by itself.
Szenenflaeche::Szenenflaeche(CSimulationView& view, QWidget* inhalt, QWidget* parent)
    : QWidget(parent), m_view(&view), m_inhalt(inhalt) {
  auto* spalte = new QVBoxLayout(this);
  // With no margins the inner widget fills this one, so positions from either widget mean the same
  // point; Verteile passes them on without mapping.
  spalte->setContentsMargins(0, 0, 0, 0);
  spalte->setSpacing(0);
  spalte->addWidget(inhalt, 1);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking on both widgets, Qt would report moves just while a button is held.
  setMouseTracking(true);
  inhalt->setMouseTracking(true);
  // Focus asked for on the inner widget lands here, so key events reach event() and from there the
  // view.
  inhalt->setFocusProxy(this);
  inhalt->installEventFilter(this);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

bool Szenenflaeche::eventFilter(QObject* objekt, QEvent* ereignis) {
  // The drawing surface passes on its mouse events; the rest comes to this widget.
  switch (ereignis->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      if (objekt == m_inhalt && Verteile(ereignis)) return true;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(objekt, ereignis);
}

bool Szenenflaeche::event(QEvent* ereignis) {
  if (Verteile(ereignis)) return true;
  return QWidget::event(ereignis);
}

bool Szenenflaeche::Verteile(QEvent* e) {
  if (m_view == nullptr) return false;
  auto maus = [](QMouseEvent* m) {
    // Positions are rounded to whole pixels, so 10.6 becomes 11.
    return std::pair<unsigned, QPoint>{Mausflags(static_cast<int>(m->buttons()), static_cast<int>(m->modifiers())),
                                       m->position().toPoint()};
  };
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      const auto [f, p] = maus(m);
      setFocus(Qt::MouseFocusReason);
      if (m->button() == Qt::LeftButton) m_view->OnLButtonDown(f, p.x(), p.y());
      if (m->button() == Qt::MiddleButton) m_view->OnMButtonDown(f, p.x(), p.y());
      // A right press stays unhandled so that Qt goes on with it; the menu itself comes as a
      // ContextMenu event.
      return m->button() != Qt::RightButton;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      const auto [f, p] = maus(m);
      if (m->button() == Qt::LeftButton) m_view->OnLButtonUp(f, p.x(), p.y());
      return m->button() != Qt::RightButton;
    }
    // Qt sends this in place of the second press, so a double click gives one OnLButtonDown but
    // two OnLButtonUp calls.
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(e);
      const auto [f, p] = maus(m);
      if (m->button() == Qt::LeftButton) m_view->OnLButtonDblClk(f, p.x(), p.y());
      return true;
    }
    case QEvent::MouseMove: {
      const auto [f, p] = maus(static_cast<QMouseEvent*>(e));
      m_view->OnMouseMove(f, p.x(), p.y());
      return true;
    }
    case QEvent::Wheel: {
      auto* w = static_cast<QWheelEvent*>(e);
      m_view->OnMouseWheel(Mausflags(static_cast<int>(w->buttons()), static_cast<int>(w->modifiers())),
                           w->angleDelta().y());
      return true;
    }
    case QEvent::ShortcutOverride: {
      // The view's own keys are never menu shortcuts here.
      auto* k = static_cast<QKeyEvent*>(e);
      const int code = VirtuellerTastencode(*k);
      if (code == 9 || code == 16 || code == 17 || code == 32 || code == 46 || code == 191) {
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
        // firing a shortcut.
        e->accept();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Tab moves no focus here: it changes the marking depth.
      m_view->OnKeyDown(VirtuellerTastencode(*k), k->isAutoRepeat());
      return true;
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Qt also reports releases while a held key repeats; the view hears just the real one.
      if (!k->isAutoRepeat()) m_view->OnKeyUp(VirtuellerTastencode(*k));
      return true;
    }
    case QEvent::FocusIn:
      m_view->OnSetFocus();
      // False lets the base class do its own focus work after the view was told.
      return false;
    case QEvent::FocusOut:
      m_view->OnKillFocus();
      return false;
    case QEvent::ContextMenu: {
      auto* c = static_cast<QContextMenuEvent*>(e);
      m_view->OnContextMenu(c->globalPos().x(), c->globalPos().y());
      return true;
    }
    case QEvent::Resize: {
      auto* r = static_cast<QResizeEvent*>(e);
      m_view->OnSize(r->size().width(), r->size().height());
      return false;
    }
    default:
      return false;
  }
}
