/*
 * Translates Qt key codes into virtual key codes, and Qt button and modifier flags into the MK_
 * bits of a mouse message. Contiguous key ranges are computed by offset, other keys go through the
 * switch, and unmapped keys give 0.
 */
#include "platform/ui/Tastencodes.h"

#include <QKeyEvent>

int VirtuellerTastencode(int t) {
  if (t >= Qt::Key_A && t <= Qt::Key_Z) return 'A' + (t - Qt::Key_A);
  if (t >= Qt::Key_0 && t <= Qt::Key_9) return '0' + (t - Qt::Key_0);
  // The function keys are consecutive in both numberings: Key_F5 lies 4 past Key_F1 and gives 0x70
  // + 4 = 0x74.
  if (t >= Qt::Key_F1 && t <= Qt::Key_F24) return 0x70 + (t - Qt::Key_F1);
  switch (t) {
    case Qt::Key_Backspace:
      return 8;
    // Qt reports Shift+Tab as a key of its own, though it is the same physical key.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    // Qt names a key by the character typed, so shifted and unshifted characters share one code
    // here and below.
    case Qt::Key_Plus:
    case Qt::Key_Asterisk:
      return 187;  // "+" / "*" key of a German layout
    case Qt::Key_Comma:
    case Qt::Key_Semicolon:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Colon:
      return 190;
    case Qt::Key_NumberSign:
    case Qt::Key_Apostrophe:
      return 191;  // "#" / "'" key of a German layout
    default:
      return 0;
  }
}

int VirtuellerTastencode(const QKeyEvent& e) { return VirtuellerTastencode(e.key()); }

// The bits add up independently: the left button with Ctrl gives 0x1 | 0x8 = 0x9.
unsigned Mausflags(int knoepfe, int modifikatoren) {
  unsigned f = 0;
  if (knoepfe & Qt::LeftButton) f |= MK_LBUTTON;
  if (knoepfe & Qt::RightButton) f |= MK_RBUTTON;
  if (knoepfe & Qt::MiddleButton) f |= MK_MBUTTON;
  if (modifikatoren & Qt::ShiftModifier) f |= MK_SHIFT;
  if (modifikatoren & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}
