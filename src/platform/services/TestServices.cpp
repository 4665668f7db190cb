#include "platform/services/TestServices.h"

#include <algorithm>

int RecordingMessageBoxes::Show(const std::string& text, const std::string& caption, int style) {
  m_calls.push_back({text, caption, style});
  const MessageButtons b = ButtonsOf(style);
  if (m_script.empty()) {
    if (m_always != 0 && std::find(b.answers, b.answers + b.count, m_always) != b.answers + b.count) return m_always;
    return DefaultAnswer(style);
  }
  const int answer = m_script.front();
  m_script.pop_front();
  // The answer has already left the queue, so a mismatch uses it up and the next box gets the
  // entry after it.
  if (std::find(b.answers, b.answers + b.count, answer) == b.answers + b.count) {
    m_mismatches.push_back("answer " + std::to_string(answer) + " not offered by \"" + text + "\"");
    return DefaultAnswer(style);
  }
  return answer;
}

void ManualClock::Advance(std::int64_t ms) {
  if (ms > 0) AdvanceTo(m_now + ms);
}

void ManualClock::AdvanceTo(std::int64_t target) {
  if (target < m_now) return;
  for (;;) {
    ManualClockListener* first = nullptr;
    // One past the target, so a listener due exactly at the target still runs. The strict
    // comparison lets the listener added first win a tie.
    std::int64_t when = target + 1;
    for (ManualClockListener* l : m_listeners) {
      const std::optional<std::int64_t> due = l->NextDue();
      if (due && *due <= target && *due < when) {
        when = *due;
        first = l;
      }
    }
    if (first == nullptr) break;
    // A listener already overdue runs at the present time. Since the listeners are asked anew
    // after each RunDue, it must move its NextDue on, or this loop never ends.
    m_now = std::max(m_now, when);
    first->RunDue(m_now);
  }
  m_now = target;
}

void ManualClock::RemoveListener(ManualClockListener* l) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

ManualTimers::ManualTimers(ManualClock& clock) : m_clock(clock) { m_clock.AddListener(this); }

ManualTimers::~ManualTimers() { m_clock.RemoveListener(this); }

void ManualTimers::SetTimer(const void* owner, int id, int periodMs, Callback onTimer) {
  const int period = std::max(periodMs, kMinTimerPeriodMs);
  // Setting an existing owner and id replaces the timer: a full period starts again and the new
  // serial puts it behind others due at the same time.
  m_timers[{owner, id}] = Timer{period, m_clock.NowMs() + period, ++m_serial, std::move(onTimer)};
}

bool ManualTimers::KillTimer(const void* owner, int id) { return m_timers.erase({owner, id}) != 0; }

void ManualTimers::KillTimers(const void* owner) {
  for (auto it = m_timers.begin(); it != m_timers.end();)
    it = it->first.first == owner ? m_timers.erase(it) : std::next(it);
}

bool ManualTimers::HasTimer(const void* owner, int id) const { return m_timers.count({owner, id}) != 0; }

int ManualTimers::Period(const void* owner, int id) const {
  const auto it = m_timers.find({owner, id});
  return it == m_timers.end() ? 0 : it->second.period;
}

bool ManualTimers::Fire(const void* owner, int id) {
  const auto it = m_timers.find({owner, id});
  if (it == m_timers.end()) return false;
  const Callback cb = it->second.onTimer;  // the callback may kill or reset its timer
  if (cb) cb(id);
  return true;
}

std::optional<std::int64_t> ManualTimers::NextDue() const {
  std::optional<std::int64_t> best;
  for (const auto& [key, t] : m_timers)
    if (!best || t.due < *best) best = t.due;
  return best;
}

void ManualTimers::RunDue(std::int64_t now) {
  // The earliest due timer; among equals the one that waited longest.
  auto pick = m_timers.end();
  for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
    if (it->second.due > now) continue;
    if (pick == m_timers.end() || it->second.due < pick->second.due ||
        (it->second.due == pick->second.due && it->second.serial < pick->second.serial))
      pick = it;
  }
  if (pick == m_timers.end()) return;
  const Key key = pick->first;
  // Counted from the old due time, not from now: period 100 set at 0 and Advance(250) runs at 100
  // and 200 and leaves 300 due. Rescheduling comes before the callback, which may erase or replace
  // this entry; hence also the copied key.
  pick->second.due += pick->second.period;
  pick->second.serial = ++m_serial;  // after its peers that fall due at the same time
  const Callback cb = pick->second.onTimer;
  if (cb) cb(key.second);
}

void RecordingProgress::Update(int percent, const std::string& text) {
  m_events.push_back({Event::Update, std::clamp(percent, 0, 100), text});
}

bool RecordingProgress::IsCancelled() {
  ++m_polls;
  // Just this one poll reports the cancel; later polls return false again.
  return m_cancelAt > 0 && m_polls == m_cancelAt;
}

bool RecordingPump::PumpMessages() {
  ++m_calls;
  if (m_onPump) m_onPump();
  return m_quitAt > 0 && m_calls >= m_quitAt;
}

std::optional<std::string> RecordingFileChooser::Choose(const FileChooserRequest& request) {
  m_requests.push_back(request);
  if (m_script.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(m_script.front());
  m_script.pop_front();
  return answer;
}
