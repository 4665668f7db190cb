#pragma once
// Places a control in dialog units of the layouts (a base unit of 6 x 13
// pixels: x / 4 * 6, y / 8 * 13).
#include <QWidget>

inline int DluX(int x) { return x * 6 / 4; }
inline int DluY(int y) { return y * 13 / 8; }

inline void Platziere(QWidget* w, int x, int y, int breite, int hoehe) {
  w->setGeometry(DluX(x), DluY(y), DluX(breite), DluY(hoehe));
}
