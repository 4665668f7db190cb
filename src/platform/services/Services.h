#pragma once
// The few ways the core reaches the user and the clock: message boxes,
// progress, message pumping, a monotonic clock, timers by id, file choosers.
// The core calls the current service of each kind; the program installs the
// Qt implementations (platform/ui/QtServices.h), tests install the recording
// and manual ones (TestServices.h), usually with a ScopedService.
// Without an installed service a headless default answers: message boxes
// write to stderr and answer with their default button, the clock is
// std::chrono::steady_clock, timers never fire, progress and pumping do
// nothing, file choosers cancel, the cursor stays as it is.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// --- Message boxes (UTF-8 texts) --------------------------------------------

// Style bits as Windows numbers them: buttons | icon | default button.
namespace MB {
inline constexpr int Ok = 0x0;
inline constexpr int OkCancel = 0x1;
inline constexpr int AbortRetryIgnore = 0x2;
inline constexpr int YesNoCancel = 0x3;
inline constexpr int YesNo = 0x4;
inline constexpr int RetryCancel = 0x5;
inline constexpr int ButtonMask = 0xF;
inline constexpr int IconError = 0x10;
inline constexpr int IconQuestion = 0x20;
inline constexpr int IconWarning = 0x30;
inline constexpr int IconInformation = 0x40;
inline constexpr int IconMask = 0xF0;
inline constexpr int DefButton1 = 0x000;
inline constexpr int DefButton2 = 0x100;
inline constexpr int DefButton3 = 0x200;
inline constexpr int DefButtonMask = 0xF00;
}  // namespace MB

// Answers, numbered as on Windows.
namespace ID {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace ID

// The answers a style offers, in button order (at most three; 0 ends).
struct MessageButtons {
  int answers[3];
  int count;
};
MessageButtons ButtonsOf(int style);
// The answer of the style's default button.
int DefaultAnswer(int style);

class IMessageBoxService {
 public:
  virtual ~IMessageBoxService() = default;
  // Shows text with caption and style; returns the ID:: answer.
  virtual int Show(const std::string& text, const std::string& caption, int style) = 0;
};

// --- Clock and timers --------------------------------------------------------

// The local calendar date and time of day; a part the clock cannot read is -1.
struct LocalDateTime {
  int year = -1;
  int month = -1;  // 1..12
  int day = -1;    // 1..31
  int hour = -1;
  int minute = -1;
  int second = -1;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds on a monotonic time line with an arbitrary start.
  virtual std::int64_t NowMs() = 0;
  // The local date and time; by default the system's.
  virtual LocalDateTime LocalNow();
};

// The system's local date and time now.
LocalDateTime SystemLocalNow();

// Timers by id as windows set them: one timer per (owner, id); setting it
// again restarts it with the new period and callback. A period below 10 ms
// runs at 10 ms, as on Windows.
class ITimerService {
 public:
  using Callback = std::function<void(int id)>;
  virtual ~ITimerService() = default;
  virtual void SetTimer(const void* owner, int id, int periodMs, Callback onTimer) = 0;
  // False when no such timer ran.
  virtual bool KillTimer(const void* owner, int id) = 0;
  // Stops every timer of the owner (call it when the owner goes away).
  virtual void KillTimers(const void* owner) = 0;
  virtual bool HasTimer(const void* owner, int id) const = 0;
};

inline constexpr int kMinTimerPeriodMs = 10;

// --- Progress, pumping, file choosers ----------------------------------------

class IProgressService {
 public:
  virtual ~IProgressService() = default;
  virtual void Begin(const std::string& title) = 0;
  // percent 0..100 (clamped) and a line of text
  virtual void Update(int percent, const std::string& text) = 0;
  // True once per press of the cancel button.
  virtual bool IsCancelled() = 0;
  virtual void End() = 0;
};

class IMessagePump {
 public:
  virtual ~IMessagePump() = default;
  // Serves the waiting window messages; true when the program is to quit.
  virtual bool PumpMessages() = 0;
};

struct FileChooserRequest {
  bool save = false;
  std::string title;
  // Windows form: "Projekte (*.prj)|*.prj|Alle Dateien (*.*)|*.*||"
  std::string filter;
  std::string folder;      // where the chooser starts; empty: anywhere
  std::string fileName;    // proposed name
  std::string defaultExt;  // added to a typed name without extension ("prj")
};

// One entry of a Windows-form filter: its text without a "(...)" tail and its
// patterns ("*.bmp;*.jpg" -> {"*.bmp", "*.jpg"}). Empty and unpaired tails
// are dropped.
struct FileFilterEntry {
  std::string description;
  std::vector<std::string> patterns;
};
std::vector<FileFilterEntry> ParseFileFilter(const std::string& windowsFilter);

class IFileChooser {
 public:
  virtual ~IFileChooser() = default;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> Choose(const FileChooserRequest& request) = 0;
};

// --- Mouse cursor ------------------------------------------------------------

// The pointer shape the program shows while it works.
enum class Cursorform { Pfeil, Warten };

class ICursorService {
 public:
  virtual ~ICursorService() = default;
  virtual void Zeige(Cursorform form) = 0;
};

// --- The current services ----------------------------------------------------

namespace services {

// Install (nullptr: back to the headless default); returns the previous one.
IMessageBoxService* SetMessageBoxes(IMessageBoxService* s);
IClock* SetClock(IClock* s);
ITimerService* SetTimers(ITimerService* s);
IProgressService* SetProgress(IProgressService* s);
IMessagePump* SetPump(IMessagePump* s);
IFileChooser* SetFileChooser(IFileChooser* s);
ICursorService* SetCursor(ICursorService* s);

IMessageBoxService& MessageBoxes();
IClock& Clock();
ITimerService& Timers();
IProgressService& Progress();
IMessagePump& Pump();
IFileChooser& FileChooser();
ICursorService& Cursor();

inline IMessageBoxService* Swap(IMessageBoxService* s) { return SetMessageBoxes(s); }
inline IClock* Swap(IClock* s) { return SetClock(s); }
inline ITimerService* Swap(ITimerService* s) { return SetTimers(s); }
inline IProgressService* Swap(IProgressService* s) { return SetProgress(s); }
inline IMessagePump* Swap(IMessagePump* s) { return SetPump(s); }
inline IFileChooser* Swap(IFileChooser* s) { return SetFileChooser(s); }
inline ICursorService* Swap(ICursorService* s) { return SetCursor(s); }

}  // namespace services

// Installs a service for the lifetime of the object and puts the previous one
// back: ScopedService<IClock> use(&manualClock);
template <class Interface>
class ScopedService {
 public:
  explicit ScopedService(Interface* s) : m_previous(services::Swap(s)) {}
  ~ScopedService() { services::Swap(m_previous); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Interface* m_previous;
};

// Short forms over the current services.
int ShowMessageBox(const std::string& text, const std::string& caption, int style = MB::Ok);
std::int64_t NowMs();
LocalDateTime LocalNow();
bool PumpMessages();

// Shows the wait cursor for its lifetime and the arrow after it.
class Wartecursor {
 public:
  Wartecursor() { services::Cursor().Zeige(Cursorform::Warten); }
  ~Wartecursor() { services::Cursor().Zeige(Cursorform::Pfeil); }
  Wartecursor(const Wartecursor&) = delete;
  Wartecursor& operator=(const Wartecursor&) = delete;
};
