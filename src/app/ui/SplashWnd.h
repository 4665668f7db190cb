#pragma once
// The splash window: a frameless picture centred on the main frame for two
// seconds; any key or mouse press hides it first.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "platform/ui/TimerHost.h"

class CSplashWnd : public QWidget, public CTimerHost {
 public:
  // Whether the command line allows the splash.
  static void SetEnabled(bool erlaubt);
  static void Show(QWidget* hauptfenster);
  static CSplashWnd* Current();
  static void Hide();

  void OnTimer(int id) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  explicit CSplashWnd(QWidget* hauptfenster);
  ~CSplashWnd() override;
  QPixmap m_bild;
};
