#pragma once
// The robot panel's small pictures, drawn in code: LEDs, jog buttons, the
// robot, Home, the link mark and Reconnect, each in its normal, pressed and
// (for the jog buttons) inactive form.
#include <QPixmap>

namespace roboterbilder {

enum class Form { Normal, Gedrueckt, Inaktiv };

QPixmap Led(bool an);               // 10 x 10
QPixmap Jog(bool plus, Form form);  // 17 x 15
QPixmap Roboter(bool gedrueckt);    // 32 x 32
QPixmap Home(bool gedrueckt);       // 32 x 16
QPixmap Verknuepft();               // 32 x 16, in place of Home
QPixmap Reconnect(bool gedrueckt);  // 32 x 16

}  // namespace roboterbilder
