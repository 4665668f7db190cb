#pragma once
// Virtual key codes of the platform's key messages from Qt key events, as
// a German keyboard gives them: the "#" key is 191.
class QKeyEvent;

// 0 for a key that has no code here.
int VirtuellerTastencode(int qtTaste);
int VirtuellerTastencode(const QKeyEvent& ereignis);

// Key and button state of a mouse message.
inline constexpr unsigned MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;
// The state of a Qt mouse event's buttons and modifiers in that form.
unsigned Mausflags(int qtKnoepfe, int qtModifikatoren);
