#pragma once
// Dialog units of the dialog layouts, taken from the dialog's own font as
// the platform did: x / 4 of the average character width, y / 8 of the
// character height. Labels never cut their text, and the dialog grows to
// hold what it shows.
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <cmath>

class Dialogeinheiten {
 public:
  explicit Dialogeinheiten(const QWidget* dialog) {
    const QFontMetrics fm(dialog->font());
    m_x = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    m_y = fm.height();
  }
  int X(int dlu) const { return static_cast<int>(std::lround(dlu * m_x / 4.0)); }
  int Y(int dlu) const { return static_cast<int>(std::lround(dlu * m_y / 8.0)); }

  void Platziere(QWidget* w, int x, int y, int breite, int hoehe) const {
    int b = X(breite);
    if (qobject_cast<QLabel*>(w) != nullptr) b = std::max(b, w->sizeHint().width());
    w->setGeometry(X(x), Y(y), b, std::max(Y(hoehe), qobject_cast<QLabel*>(w) ? w->sizeHint().height() : 0));
  }

  // The layout's size, or more where a control reaches further.
  void SetzeGroesse(QDialog* dialog, int breite, int hoehe) const {
    const QRect kinder = dialog->childrenRect();
    dialog->setFixedSize(std::max(X(breite), kinder.right() + X(5)), std::max(Y(hoehe), kinder.bottom() + Y(5)));
  }

 private:
  double m_x = 6.0;
  double m_y = 13.0;
};
