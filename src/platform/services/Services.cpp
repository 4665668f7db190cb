/*
 * Keeps one replaceable service of each kind and routes the program's calls for message boxes,
 * time, timers, progress, pumping, file choosing and the cursor to it. Each slot holds a bare
 * pointer; while it is null, Get hands out a built-in default, so callers need no null check. The
 * setters swap the pointer and return the old one, which lets a caller restore it later. The rest
 * is logic independent of the installed service: decoding message box styles, splitting file
 * filters and reading the system's local time.
 */
#include "platform/services/Services.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

class HeadlessMessageBoxes final : public IMessageBoxService {
 public:
  int Show(const std::string& text, const std::string& caption, int style) override {
    // The text goes to stderr and the call returns without waiting, so a run without a user
    // interface cannot hang on a question.
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return DefaultAnswer(style);
  }
};

class SteadyClock final : public IClock {
 public:
  std::int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

class SilentTimers final : public ITimerService {
 public:
  // The callback is dropped, not stored, so HasTimer stays false even right after SetTimer.
  void SetTimer(const void*, int, int, Callback) override {}
  bool KillTimer(const void*, int) override { return false; }
  void KillTimers(const void*) override {}
  bool HasTimer(const void*, int) const override { return false; }
};

class SilentProgress final : public IProgressService {
 public:
  void Begin(const std::string&) override {}
  void Update(int, const std::string&) override {}
  bool IsCancelled() override { return false; }
  void End() override {}
};

class SilentPump final : public IMessagePump {
 public:
  bool PumpMessages() override { return false; }
};

class CancellingChooser final : public IFileChooser {
 public:
  std::optional<std::string> Choose(const FileChooserRequest&) override { return std::nullopt; }
};

class FixedCursor final : public ICursorService {
 public:
  void Zeige(Cursorform) override {}
};

// Atomic, since the worker thread reads the clock too.
template <class I, class Default>
struct Slot {
  std::atomic<I*> current{nullptr};
  // The pointer is loaded once, so the null test and the dereference see the same value even if
  // another thread swaps it in between. The fallback is built on the first call, whether or not a
  // service is installed.
  I& Get() {
    static Default fallback;
    I* s = current.load();
    return s != nullptr ? *s : fallback;
  }
  // Exchanges in one step and takes no ownership: nothing here deletes a service, so an installed
  // object must live until it is replaced and no caller still uses it.
  I* Set(I* s) { return current.exchange(s); }
};

Slot<IMessageBoxService, HeadlessMessageBoxes> g_boxes;
Slot<IClock, SteadyClock> g_clock;
Slot<ITimerService, SilentTimers> g_timers;
Slot<IProgressService, SilentProgress> g_progress;
Slot<IMessagePump, SilentPump> g_pump;
Slot<IFileChooser, CancellingChooser> g_chooser;
Slot<ICursorService, FixedCursor> g_cursor;

}  // namespace

// Only the low four bits choose the buttons, so icon and default-button bits do not matter. An
// unknown value gets a single Ok.
MessageButtons ButtonsOf(int style) {
  switch (style & MB::ButtonMask) {
    case MB::OkCancel:
      return {{ID::Ok, ID::Cancel, 0}, 2};
    case MB::AbortRetryIgnore:
      return {{ID::Abort, ID::Retry, ID::Ignore}, 3};
    case MB::YesNoCancel:
      return {{ID::Yes, ID::No, ID::Cancel}, 3};
    case MB::YesNo:
      return {{ID::Yes, ID::No, 0}, 2};
    case MB::RetryCancel:
      return {{ID::Retry, ID::Cancel, 0}, 2};
    default:
      return {{ID::Ok, 0, 0}, 1};
  }
}

int DefaultAnswer(int style) {
  const MessageButtons b = ButtonsOf(style);
  // Shifting turns the default-button bits into an index from 0. YesNo with DefButton2 is 0x104,
  // which gives index 1 and the answer No.
  int index = (style & MB::DefButtonMask) >> 8;
  // A default button the style does not have, such as the third of YesNo, falls back to the first.
  if (index >= b.count) index = 0;
  return b.answers[index];
}

std::vector<FileFilterEntry> ParseFileFilter(const std::string& windowsFilter) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  // The <= lets the text after the last bar become a part even when it is empty; pos then passes
  // the size and ends the loop. "A|*.a||" gives "A", "*.a", "" and "".
  while (pos <= windowsFilter.size()) {
    std::size_t bar = windowsFilter.find('|', pos);
    if (bar == std::string::npos) bar = windowsFilter.size();
    parts.push_back(windowsFilter.substr(pos, bar - pos));
    pos = bar + 1;
  }
  auto trim = [](std::string s) {
    const auto b = s.find_first_not_of(' ');
    const auto e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  std::vector<FileFilterEntry> out;
  // Parts are taken in pairs of description and patterns, and a last part without a partner is
  // never reached.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    FileFilterEntry e;
    e.description = trim(parts[i]);
    if (!e.description.empty() && e.description.back() == ')') {
      // Searches from the back so that only the last bracket goes: "Bilder (alt) (*.bmp)" becomes
      // "Bilder (alt)".
      const auto open = e.description.rfind('(');
      if (open != std::string::npos) e.description = trim(e.description.substr(0, open));
    }
    std::size_t p = 0;
    const std::string& pat = parts[i + 1];
    while (p <= pat.size()) {
      std::size_t semi = pat.find(';', p);
      if (semi == std::string::npos) semi = pat.size();
      std::string one = trim(pat.substr(p, semi - p));
      if (!one.empty()) e.patterns.push_back(std::move(one));
      p = semi + 1;
    }
    // Drops the empty pair that a closing double bar leaves behind. An entry with only one half
    // filled is kept.
    if (e.description.empty() && e.patterns.empty()) continue;
    out.push_back(std::move(e));
  }
  return out;
}

namespace services {

IMessageBoxService* SetMessageBoxes(IMessageBoxService* s) { return g_boxes.Set(s); }
IClock* SetClock(IClock* s) { return g_clock.Set(s); }
ITimerService* SetTimers(ITimerService* s) { return g_timers.Set(s); }
IProgressService* SetProgress(IProgressService* s) { return g_progress.Set(s); }
IMessagePump* SetPump(IMessagePump* s) { return g_pump.Set(s); }
IFileChooser* SetFileChooser(IFileChooser* s) { return g_chooser.Set(s); }
ICursorService* SetCursor(ICursorService* s) { return g_cursor.Set(s); }

IMessageBoxService& MessageBoxes() { return g_boxes.Get(); }
IClock& Clock() { return g_clock.Get(); }
ITimerService& Timers() { return g_timers.Get(); }
IProgressService& Progress() { return g_progress.Get(); }
IMessagePump& Pump() { return g_pump.Get(); }
IFileChooser& FileChooser() { return g_chooser.Get(); }
ICursorService& Cursor() { return g_cursor.Get(); }

}  // namespace services

int ShowMessageBox(const std::string& text, const std::string& caption, int style) {
  return services::MessageBoxes().Show(text, caption, style);
}

std::int64_t NowMs() { return services::Clock().NowMs(); }

LocalDateTime LocalNow() { return services::Clock().LocalNow(); }

// A clock that overrides only NowMs therefore still reports the system's date.
LocalDateTime IClock::LocalNow() { return SystemLocalNow(); }

LocalDateTime SystemLocalNow() {
  LocalDateTime t;
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  // On failure the fields all keep their initial -1, so callers never see a half-filled date.
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &parts) == nullptr) return t;
  // tm counts years from 1900 and months from 0, hence the two offsets; the other fields are taken
  // as they are.
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  return t;
}

bool PumpMessages() { return services::Pump().PumpMessages(); }
