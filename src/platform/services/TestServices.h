#pragma once
// Test implementations of the services: they record every call and answer
// from a script, and a manual clock with timers that fire only when a test
// moves the clock.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Services.h"

class RecordingMessageBoxes final : public IMessageBoxService {
 public:
  struct Call {
    std::string text;
    std::string caption;
    int style;
    int Buttons() const { return style & MB::ButtonMask; }
    int Icon() const { return style & MB::IconMask; }
  };

  int Show(const std::string& text, const std::string& caption, int style) override;

  // The next answers, in order; when the script is empty a box answers with
  // its default button. An answer the box does not offer is a test error:
  // it is recorded in Mismatches() and the default button answers.
  void Script(std::initializer_list<int> answers) { m_script.insert(m_script.end(), answers); }
  void Answer(int answer) { m_script.push_back(answer); }
  // Once the script is used up, every box that offers it answers this.
  void AnswerAlways(int answer) { m_always = answer; }

  const std::vector<Call>& Calls() const { return m_calls; }
  const std::vector<std::string>& Mismatches() const { return m_mismatches; }
  std::size_t Count() const { return m_calls.size(); }
  const Call& Last() const { return m_calls.back(); }
  // The calls only; script and standing answer stay.
  void ForgetCalls() { m_calls.clear(); }
  void Clear() {
    m_calls.clear();
    m_script.clear();
    m_mismatches.clear();
    m_always = 0;
  }

 private:
  int m_always = 0;
  std::vector<Call> m_calls;
  std::deque<int> m_script;
  std::vector<std::string> m_mismatches;
};

class ManualClock;

// Something that wants to act at set times of a ManualClock.
class ManualClockListener {
 public:
  virtual ~ManualClockListener() = default;
  // The earliest time this listener wants to act, if any.
  virtual std::optional<std::int64_t> NextDue() const = 0;
  // Called with the clock at a due time.
  virtual void RunDue(std::int64_t now) = 0;
};

// Time moves only when a test says so. Advance walks through every due time
// of its listeners in order, so timers fire as often, and in the order, as
// they would in real time.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(std::int64_t startMs = 0) : m_now(startMs) {}
  std::int64_t NowMs() override { return m_now; }
  // The local date and time it answers (unreadable parts -1 until set).
  LocalDateTime LocalNow() override { return m_local; }
  void SetLocalNow(const LocalDateTime& t) { m_local = t; }

  void Advance(std::int64_t ms);
  // Moves to an absolute time (not backwards).
  void AdvanceTo(std::int64_t ms);

  void AddListener(ManualClockListener* l) { m_listeners.push_back(l); }
  void RemoveListener(ManualClockListener* l);

 private:
  std::int64_t m_now;
  LocalDateTime m_local;
  std::vector<ManualClockListener*> m_listeners;
};

// Timers on a ManualClock: a timer set at t with period p fires at t+p,
// t+2p, ... as the clock passes those times; of timers due at the same time
// the one that waited longest runs first. Tests may also fire one at once.
class ManualTimers final : public ITimerService, public ManualClockListener {
 public:
  explicit ManualTimers(ManualClock& clock);
  ~ManualTimers() override;
  ManualTimers(const ManualTimers&) = delete;
  ManualTimers& operator=(const ManualTimers&) = delete;

  void SetTimer(const void* owner, int id, int periodMs, Callback onTimer) override;
  bool KillTimer(const void* owner, int id) override;
  void KillTimers(const void* owner) override;
  bool HasTimer(const void* owner, int id) const override;

  // Runs the timer's callback now (its schedule stays); false when absent.
  bool Fire(const void* owner, int id);
  // Period of a running timer, 0 when absent.
  int Period(const void* owner, int id) const;
  std::size_t Count() const { return m_timers.size(); }

  std::optional<std::int64_t> NextDue() const override;
  void RunDue(std::int64_t now) override;

 private:
  struct Timer {
    int period;
    std::int64_t due;
    std::uint64_t serial;  // orders timers that fall due together
    Callback onTimer;
  };
  using Key = std::pair<const void*, int>;

  ManualClock& m_clock;
  std::map<Key, Timer> m_timers;
  std::uint64_t m_serial = 0;
};

class RecordingProgress final : public IProgressService {
 public:
  struct Event {
    enum Kind { Begin, Update, End } kind;
    int percent;
    std::string text;  // title for Begin
  };
  void Begin(const std::string& title) override { m_events.push_back({Event::Begin, 0, title}); }
  void Update(int percent, const std::string& text) override;
  bool IsCancelled() override;
  void End() override { m_events.push_back({Event::End, 0, {}}); }

  // The n-th poll (counted from 1) reports the cancel button pressed.
  void CancelAtPoll(int n) { m_cancelAt = n; }
  int Polls() const { return m_polls; }
  const std::vector<Event>& Events() const { return m_events; }

 private:
  std::vector<Event> m_events;
  int m_polls = 0;
  int m_cancelAt = 0;
};

class RecordingPump final : public IMessagePump {
 public:
  bool PumpMessages() override;
  // The pass with this number (from 1) asks to quit, and every later one.
  void QuitAtCall(int n) { m_quitAt = n; }
  // Runs during every pass, as the handlers of waiting messages would.
  void OnPump(std::function<void()> f) { m_onPump = std::move(f); }
  int Calls() const { return m_calls; }

 private:
  int m_calls = 0;
  int m_quitAt = 0;
  std::function<void()> m_onPump;
};

class RecordingFileChooser final : public IFileChooser {
 public:
  std::optional<std::string> Choose(const FileChooserRequest& request) override;
  // Next answers in order (nullopt: cancel); an empty script cancels.
  void Answer(std::optional<std::string> path) { m_script.push_back(std::move(path)); }
  const std::vector<FileChooserRequest>& Requests() const { return m_requests; }

 private:
  std::vector<FileChooserRequest> m_requests;
  std::deque<std::optional<std::string>> m_script;
};

// Records every cursor shape shown, in order.
class RecordingCursor final : public ICursorService {
 public:
  void Zeige(Cursorform form) override { m_formen.push_back(form); }
  const std::vector<Cursorform>& Formen() const { return m_formen; }

 private:
  std::vector<Cursorform> m_formen;
};
