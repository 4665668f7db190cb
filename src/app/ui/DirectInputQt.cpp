/*
 * Translates Qt's key, mouse, wheel and application state events into calls on an Eingabequelle. A
 * key is looked up by its physical position where the platform's native code allows it, and by its
 * Qt meaning otherwise. Mouse events carry absolute positions, so the filter remembers the last
 * one and reports differences. InstalliereDirectInput hangs one filter on the application, and
 * events are only observed, never consumed.
 */
#include "app/ui/DirectInputQt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace {

// Keys by meaning, for platforms that give no scan code and for the keys
// whose scan codes differ from the table's.
int TastencodeNachTaste(int key, bool ziffernblock) {
  // F1 to F10 are consecutive in the table, so F3 gives DIK_F1 + 2. F11 and F12 do not follow F10
  // and have their own cases below.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F10) return DIK_F1 + (key - Qt::Key_F1);
  // Keypad keys share Qt key values with the main block and are told apart only by this flag. One
  // that is not handled here, such as Home with Num Lock off, falls through to the general cases
  // below.
  if (ziffernblock) {
    // The keypad codes follow the rows of the keypad, not the digits, so they need a table.
    static constexpr int block[10] = {DIK_NUMPAD0, DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4,
                                      DIK_NUMPAD5, DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9};
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return block[key - Qt::Key_0];
    switch (key) {
      case Qt::Key_Asterisk:
        return DIK_MULTIPLY;
      case Qt::Key_Plus:
        return DIK_ADD;
      case Qt::Key_Minus:
        return DIK_SUBTRACT;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return DIK_DECIMAL;
      case Qt::Key_Slash:
        return DIK_DIVIDE;
      case Qt::Key_Enter:
        return DIK_NUMPADENTER;
      default:
        break;
    }
  }
  // The table runs from 1 to 9 with 0 after the 9, while Qt puts 0 before the 1; Key_0 is
  // therefore handled in the switch.
  if (key >= Qt::Key_1 && key <= Qt::Key_9) return DIK_1 + (key - Qt::Key_1);
  // Letter codes follow the keyboard rows, not the alphabet, so no offset can be computed.
  static constexpr int buchstaben[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                         DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                         DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return buchstaben[key - Qt::Key_A];
  switch (key) {
    case Qt::Key_0:
      return DIK_0;
    case Qt::Key_Escape:
      return DIK_ESCAPE;
    case Qt::Key_Minus:
      return DIK_MINUS;
    case Qt::Key_Equal:
      return DIK_EQUALS;
    case Qt::Key_Backspace:
      return DIK_BACK;
    // Qt reports Shift+Tab as Backtab. Both map to the one physical key, so press and release
    // match even if Shift changes in between.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return DIK_TAB;
    case Qt::Key_BracketLeft:
      return DIK_LBRACKET;
    case Qt::Key_BracketRight:
      return DIK_RBRACKET;
    case Qt::Key_Return:
      return DIK_RETURN;
    case Qt::Key_Enter:
      return DIK_NUMPADENTER;
    // The Qt key does not tell left from right, so Control, Shift and Alt count as the left key
    // here.
    case Qt::Key_Control:
      return DIK_LCONTROL;
    case Qt::Key_Semicolon:
      return DIK_SEMICOLON;
    case Qt::Key_Apostrophe:
      return DIK_APOSTROPHE;
    case Qt::Key_QuoteLeft:
      return DIK_GRAVE;
    case Qt::Key_Shift:
      return DIK_LSHIFT;
    case Qt::Key_Backslash:
      return DIK_BACKSLASH;
    case Qt::Key_Comma:
      return DIK_COMMA;
    case Qt::Key_Period:
      return DIK_PERIOD;
    case Qt::Key_Slash:
      return DIK_SLASH;
    case Qt::Key_Alt:
      return DIK_LMENU;
    case Qt::Key_AltGr:
      return DIK_RMENU;
    case Qt::Key_Space:
      return DIK_SPACE;
    case Qt::Key_CapsLock:
      return DIK_CAPITAL;
    case Qt::Key_NumLock:
      return DIK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return DIK_SCROLL;
    case Qt::Key_F11:
      return DIK_F11;
    case Qt::Key_F12:
      return DIK_F12;
    case Qt::Key_Pause:
      return DIK_PAUSE;
    case Qt::Key_Home:
      return DIK_HOME;
    case Qt::Key_Up:
      return DIK_UP;
    case Qt::Key_PageUp:
      return DIK_PRIOR;
    case Qt::Key_Left:
      return DIK_LEFT;
    case Qt::Key_Right:
      return DIK_RIGHT;
    case Qt::Key_End:
      return DIK_END;
    case Qt::Key_Down:
      return DIK_DOWN;
    case Qt::Key_PageDown:
      return DIK_NEXT;
    case Qt::Key_Insert:
      return DIK_INSERT;
    case Qt::Key_Delete:
      return DIK_DELETE;
    case Qt::Key_Meta:
      return DIK_LWIN;
    case Qt::Key_Menu:
      return DIK_APPS;
    default:
      return 0;
  }
}

// On X11 and Wayland a key's native code is the kernel's key code plus 8;
// the kernel's codes 1 to 88 are the table's own scan codes, so these keys
// keep their place whatever the keyboard layout (ä, ö, ü, ß included).
bool NativeCodesNutzbar() {
  // Wayland platform names can carry a suffix, hence the prefix test.
  const QString name = QGuiApplication::platformName();
  return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
}

// Right Control and right Alt are kernel codes 97 and 100 (105 and 108 less 8), which differ from
// the table's codes and need their own cases.
int TastencodeNativ(quint32 nativ) {
  switch (nativ) {
    case 105:
      return DIK_RCONTROL;
    case 108:
      return DIK_RMENU;
    default:
      break;
  }
  // Native code 38 gives 30, which is DIK_A. The lower bound keeps the unsigned subtraction from
  // wrapping. Codes above the range, such as those of the arrow keys, return 0 and are then looked
  // up by meaning.
  if (nativ >= 9 && nativ <= 8 + DIK_F12) return static_cast<int>(nativ - 8);
  return 0;
}

}  // namespace

// The filter keeps only a reference, so the source must outlive it.
DirectInputFilter::DirectInputFilter(Eingabequelle& quelle, QObject* parent) : QObject(parent), m_quelle(quelle) {}

int DirectInputFilter::Tastencode(const QKeyEvent& event) {
  return Tastencode(event.key(), event.modifiers().testFlag(Qt::KeypadModifier), event.nativeScanCode(),
                    NativeCodesNutzbar());
}

// Position wins over meaning: on a French layout the key with native code 38 types Q but yields
// DIK_A when nativGilt is true, and DIK_Q when it is false.
int DirectInputFilter::Tastencode(int key, bool ziffernblock, quint32 nativ, bool nativGilt) {
  if (nativGilt) {
    const int code = TastencodeNativ(nativ);
    if (code != 0) return code;
  }
  return TastencodeNachTaste(key, ziffernblock);
}

// Qt's button values are single bits, not indices: MiddleButton is 4 but has index 2.
int DirectInputFilter::Tastenindex(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 0;
    case Qt::RightButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    case Qt::BackButton:
      return 3;
    case Qt::ForwardButton:
      return 4;
    case Qt::ExtraButton3:
      return 5;
    case Qt::ExtraButton4:
      return 6;
    case Qt::ExtraButton5:
      return 7;
    default:
      return -1;
  }
}

bool DirectInputFilter::eventFilter(QObject* watched, QEvent* event) {
  // This event goes to the application object, which is no window, so it must be handled before
  // the window check below drops it.
  if (event->type() == QEvent::ApplicationStateChange) {
    const auto state = static_cast<QApplicationStateChangeEvent*>(event)->applicationState();
    m_quelle.Vordergrund(state == Qt::ApplicationActive);
    // The pointer may come back anywhere.
    m_hatPosition = false;
    return false;
  }
  // Input reaches the top-level window first and is then handed to the
  // widgets, and on to their parents when ignored: count it at the window.
  if (watched == nullptr || !watched->isWindowType()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // A held key reaches the source as one press and one release; the repeats in between are
      // skipped.
      if (key->isAutoRepeat()) break;
      m_quelle.Taste(Tastencode(*key), event->type() == QEvent::KeyPress);
      break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto* maus = static_cast<QMouseEvent*>(event);
      // Global coordinates keep the difference free of jumps when the pointer passes from one
      // window to another.
      const QPointF position = maus->globalPosition();
      // The first mouse event after the start or after a change of application state only records
      // the position. After that, going from x 100 to 107 reports 7.
      if (m_hatPosition) {
        const QPointF d = position - m_letztePosition;
        m_quelle.MausBewegt(static_cast<int>(std::lround(d.x())), static_cast<int>(std::lround(d.y())));
      }
      m_letztePosition = position;
      m_hatPosition = true;
      // A double-click event counts as button down, just like a press.
      if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        m_quelle.MausTaste(Tastenindex(maus->button()), true);
      else if (event->type() == QEvent::MouseButtonRelease)
        m_quelle.MausTaste(Tastenindex(maus->button()), false);
      break;
    }
    case QEvent::Wheel: {
      const auto* rad = static_cast<QWheelEvent*>(event);
      // Eighths of a degree, 120 a notch, as the table counts.
      m_quelle.RadGedreht(rad->angleDelta().y());
      break;
    }
    default:
      break;
  }
  return false;
}

void InstalliereDirectInput() {
  static DirectInputFilter* filter = nullptr;
  auto* app = QCoreApplication::instance();
  if (app == nullptr || filter != nullptr) return;
  filter = new DirectInputFilter(Systemeingabe(), app);
  // The application owns the filter and deletes it; resetting the pointer lets a later application
  // install a new one.
  QObject::connect(filter, &QObject::destroyed, [] { filter = nullptr; });
  // The filter hears only of changes of state, so the current one has to be passed on once by
  // hand.
  Systemeingabe().Vordergrund(QGuiApplication::applicationState() == Qt::ApplicationActive);
  app->installEventFilter(filter);
}
