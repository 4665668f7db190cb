#pragma once
// Feeds the input source from Qt's key and mouse events. Installed once on
// the application; it sees every event at its top-level window, so an event
// that a widget passes on to its parent is counted once.
#include <QObject>
#include <QPointF>

#include "app/DirectInput.h"

class QKeyEvent;

class DirectInputFilter : public QObject {
 public:
  explicit DirectInputFilter(Eingabequelle& quelle, QObject* parent = nullptr);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The table index for a key event, 0 when the key has none.
  static int Tastencode(const QKeyEvent& event);
  // The same from its parts: nativ is the platform's key code, used only
  // when nativGilt says it is the kernel's code plus 8 (X11, Wayland).
  static int Tastencode(int key, bool ziffernblock, quint32 nativ, bool nativGilt);
  // The button index for a Qt button, -1 when it has none.
  static int Tastenindex(Qt::MouseButton button);

 private:
  Eingabequelle& m_quelle;
  bool m_hatPosition = false;
  QPointF m_letztePosition;
};

// Installs one filter on the running application that feeds
// Systemeingabe(); the source starts in the application's current
// foreground state. Calling it again does nothing.
void InstalliereDirectInput();
