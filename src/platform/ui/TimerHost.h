#pragma once
// Timers by id, as windows and dialogs set them: SetTimer(id, ms) starts or
// restarts timer id, KillTimer(id) stops it, OnTimer(id) serves it. Without a
// backend the timers are only recorded and a caller (a test) fires them.

#include <functional>
#include <map>

class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  // Starts (or restarts) a periodic timer; returns a handle.
  virtual int Start(int periodMs, std::function<void()> tick) = 0;
  virtual void Stop(int handle) = 0;
};

class CTimerHost {
 public:
  CTimerHost() = default;
  CTimerHost(const CTimerHost&) = delete;
  CTimerHost& operator=(const CTimerHost&) = delete;
  virtual ~CTimerHost();

  void SetTimer(int id, int periodMs);
  void KillTimer(int id);
  bool HasTimer(int id) const { return m_timers.count(id) != 0; }
  // Period of a running timer, 0 when it is not running.
  int TimerPeriod(int id) const;

  // Runs OnTimer(id) when the timer is running; for tests and backends.
  bool FireTimer(int id);

  virtual void OnTimer(int id) {}

  // The backend every new timer uses (the program sets the Qt one).
  static void SetBackend(TimerBackend* backend);
  static TimerBackend* Backend();

 private:
  struct Running {
    int period;
    int handle;
    TimerBackend* backend;
  };
  std::map<int, Running> m_timers;
};
