#pragma once
// The services of platform/services on Qt: QMessageBox, QElapsedTimer,
// QTimer, QProgressDialog, QCoreApplication::processEvents and QFileDialog.
// The program creates one QtServiceSet after its QApplication; it installs
// them all and takes them back when it ends.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>

#include "platform/services/Services.h"
#include "platform/ui/TimerHost.h"

class QTimer;

class QtMessageBoxes final : public IMessageBoxService {
 public:
  // Modal to the active window; German button texts.
  int Show(const std::string& text, const std::string& caption, int style) override;
};

class QtClock final : public IClock {
 public:
  QtClock() { m_timer.start(); }
  std::int64_t NowMs() override { return m_timer.elapsed(); }

 private:
  QElapsedTimer m_timer;
};

class QtTimers final : public ITimerService {
 public:
  QtTimers();
  ~QtTimers() override;
  QtTimers(const QtTimers&) = delete;
  QtTimers& operator=(const QtTimers&) = delete;

  void SetTimer(const void* owner, int id, int periodMs, Callback onTimer) override;
  bool KillTimer(const void* owner, int id) override;
  void KillTimers(const void* owner) override;
  bool HasTimer(const void* owner, int id) const override;

 private:
  void Drop(std::map<std::pair<const void*, int>, QTimer*>::iterator it);
  std::map<std::pair<const void*, int>, QTimer*> m_timers;
};

class QtProgress final : public IProgressService {
 public:
  ~QtProgress() override;
  void Begin(const std::string& title) override;
  void Update(int percent, const std::string& text) override;
  bool IsCancelled() override;
  void End() override;
  // The open window, for tests; null between End and Begin.
  QProgressDialog* Dialog() const { return m_dialog; }

 private:
  QPointer<QProgressDialog> m_dialog;
  bool m_cancelled = false;
};

class QtPump final : public IMessagePump, public QObject {
 public:
  QtPump();
  ~QtPump() override;
  bool PumpMessages() override;
  // Also set when the window system asks the program to end.
  void RequestQuit() { m_quit = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_quit = false;
};

class QtFileChooser final : public IFileChooser {
 public:
  std::optional<std::string> Choose(const FileChooserRequest& request) override;
};

// The wait cursor as the application's override cursor; the arrow takes it away.
class QtCursor final : public ICursorService {
 public:
  ~QtCursor() override;
  void Zeige(Cursorform form) override;

 private:
  bool m_wartet = false;
};

// Windows-form filter -> QFileDialog name filters ("Projekte (*.prj)").
QStringList QtNameFilters(const std::string& windowsFilter);

// Lets CTimerHost (platform/ui/TimerHost.h) run its timers on the current
// timer service, so window timers follow a ManualClock in tests.
class ServiceTimerBackend final : public TimerBackend {
 public:
  ~ServiceTimerBackend() override;
  int Start(int periodMs, std::function<void()> tick) override;
  void Stop(int handle) override;

 private:
  int m_next = 1;
};

class QtServiceSet {
 public:
  QtServiceSet();
  ~QtServiceSet();
  QtServiceSet(const QtServiceSet&) = delete;
  QtServiceSet& operator=(const QtServiceSet&) = delete;

  QtMessageBoxes boxes;
  QtClock clock;
  QtTimers timers;
  QtProgress progress;
  QtPump pump;
  QtFileChooser chooser;
  QtCursor cursor;

 private:
  IMessageBoxService* m_oldBoxes;
  IClock* m_oldClock;
  ITimerService* m_oldTimers;
  IProgressService* m_oldProgress;
  IMessagePump* m_oldPump;
  IFileChooser* m_oldChooser;
  ICursorService* m_oldCursor;
};
