/*
 * Puts the program's message boxes, timers, progress window, event pump, file chooser and wait
 * cursor on Qt. QtServiceSet installs its members as the current services when built and puts the
 * former ones back before its members are destroyed. Several calls run the event loop before they
 * return, so timers and other handlers can run inside them, and callers must be ready for that.
 * ServiceTimerBackend goes the other way and takes its timers from whichever service is current.
 */
#include "platform/ui/QtServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct ButtonSpec {
  int answer;
  QMessageBox::StandardButton qt;
  const char* text;
};

const ButtonSpec* SpecOf(int answer) {
  static const ButtonSpec specs[] = {
      {ID::Ok, QMessageBox::Ok, "OK"},
      {ID::Cancel, QMessageBox::Cancel, "Abbrechen"},
      {ID::Abort, QMessageBox::Abort, "Abbrechen"},
      {ID::Retry, QMessageBox::Retry, "Wiederholen"},
      {ID::Ignore, QMessageBox::Ignore, "Ignorieren"},
      {ID::Yes, QMessageBox::Yes, "Ja"},
      {ID::No, QMessageBox::No, "Nein"},
  };
  for (const ButtonSpec& s : specs)
    if (s.answer == answer) return &s;
  return nullptr;
}

}  // namespace

int QtMessageBoxes::Show(const std::string& text, const std::string& caption, int style) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(Q(caption));
  box.setText(Q(text));
  switch (style & MB::IconMask) {
    case MB::IconError:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB::IconQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case MB::IconWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB::IconInformation:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  const MessageButtons buttons = ButtonsOf(style);
  const int def = DefaultAnswer(style);
  std::map<QAbstractButton*, int> answers;
  for (int i = 0; i < buttons.count; ++i) {
    const ButtonSpec* spec = SpecOf(buttons.answers[i]);
    QPushButton* b = box.addButton(spec->qt);
    b->setText(QString::fromUtf8(spec->text));
    answers[b] = spec->answer;
    if (spec->answer == def) box.setDefaultButton(b);
    // Escape answers Cancel, or the lone button of a box that has just one.
    if (spec->answer == ID::Cancel || buttons.count == 1) box.setEscapeButton(b);
  }
  box.exec();
  const auto it = answers.find(box.clickedButton());
  if (it != answers.end()) return it->second;
  // Closed without a button: as Escape would answer.
  for (int i = 0; i < buttons.count; ++i)
    if (buttons.answers[i] == ID::Cancel) return ID::Cancel;
  // Without a Cancel button, a lone button gives its own answer; a box with more, such as Yes and
  // No, gives the default.
  return buttons.count == 1 ? buttons.answers[0] : def;
}

QtTimers::QtTimers() = default;

QtTimers::~QtTimers() {
  for (auto& [key, t] : m_timers) delete t;
}

// Takes the entry out of the map, which invalidates the iterator passed in but no other. Once
// disconnected, the timer can't call back in the time until it is deleted.
void QtTimers::Drop(std::map<std::pair<const void*, int>, QTimer*>::iterator it) {
  QTimer* t = it->second;
  m_timers.erase(it);
  t->stop();
  t->disconnect();
  t->deleteLater();  // the timer may be inside its own timeout signal
}

// Timers are keyed by owner and id, so two owners can both use id 1. Setting a pair that exists
// replaces its timer and starts the period afresh.
void QtTimers::SetTimer(const void* owner, int id, int periodMs, Callback onTimer) {
  const auto key = std::make_pair(owner, id);
  if (auto it = m_timers.find(key); it != m_timers.end()) Drop(it);
  auto* t = new QTimer;
  t->setInterval(std::max(periodMs, kMinTimerPeriodMs));
  QObject::connect(t, &QTimer::timeout, [cb = std::move(onTimer), id] {
    if (cb) cb(id);
  });
  m_timers[key] = t;
  t->start();
}

bool QtTimers::KillTimer(const void* owner, int id) {
  const auto it = m_timers.find({owner, id});
  if (it == m_timers.end()) return false;
  Drop(it);
  return true;
}

void QtTimers::KillTimers(const void* owner) {
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    // Drop erases the entry, so the successor has to be fetched beforehand.
    auto next = std::next(it);
    if (it->first.first == owner) Drop(it);
    it = next;
  }
}

bool QtTimers::HasTimer(const void* owner, int id) const { return m_timers.count({owner, id}) != 0; }

QtProgress::~QtProgress() { End(); }

void QtProgress::Begin(const std::string& title) {
  End();
  m_cancelled = false;
  m_dialog = new QProgressDialog(QApplication::activeWindow());
  m_dialog->setWindowTitle(Q(title));
  m_dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
  m_dialog->setRange(0, 100);
  m_dialog->setMinimumDuration(0);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  // Cancel only raises the flag; the work decides when the window goes.
  QObject::disconnect(m_dialog, SIGNAL(canceled()), m_dialog, SLOT(cancel()));
  QObject::connect(m_dialog, &QProgressDialog::canceled, [this] { m_cancelled = true; });
  m_dialog->setValue(0);
  m_dialog->show();
  QCoreApplication::processEvents();
}

// Does nothing when no window is open. The percentage is held to 0 to 100, so 130 shows as 100.
void QtProgress::Update(int percent, const std::string& text) {
  if (!m_dialog) return;
  m_dialog->setValue(std::clamp(percent, 0, 100));
  m_dialog->setLabelText(Q(text));
  QCoreApplication::processEvents();
}

// Handles waiting events first, so a click on the cancel button counts even if the work never
// calls Update. Reading clears the flag: one click is reported once.
bool QtProgress::IsCancelled() {
  QCoreApplication::processEvents();
  return std::exchange(m_cancelled, false);
}

// Can be called repeatedly. The pointer also turns null if the parent window takes the dialog with
// it. A pending cancel survives until IsCancelled or the next Begin clears it.
void QtProgress::End() {
  if (m_dialog) {
    m_dialog->disconnect();
    delete m_dialog;
  }
  m_dialog = nullptr;
}

// The filter sits on the application object, so it sees events for other objects too. Without an
// application at this point, quit events go unseen.
QtPump::QtPump() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

QtPump::~QtPump() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

// Only watches: the event still goes on to its receiver. The flag is not reset, so PumpMessages
// keeps returning true after one quit.
bool QtPump::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Quit) m_quit = true;
  return QObject::eventFilter(watched, event);
}

bool QtPump::PumpMessages() {
  QCoreApplication::processEvents();
  return m_quit;
}

// An entry "Projekte" with the patterns *.prj and *.bak becomes "Projekte (*.prj *.bak)", with
// spaces between the patterns as Qt expects.
QStringList QtNameFilters(const std::string& windowsFilter) {
  QStringList out;
  for (const FileFilterEntry& e : ParseFileFilter(windowsFilter)) {
    QStringList patterns;
    for (const std::string& p : e.patterns) patterns << Q(p);
    out << Q(e.description) + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
  }
  return out;
}

std::optional<std::string> QtFileChooser::Choose(const FileChooserRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), Q(request.title), Q(request.folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtNameFilters(request.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Q(request.defaultExt));
  if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
  const int ergebnis = dialog.exec();
  // The windows below repaint before the caller starts work that may take long.
  dialog.hide();
  // User input stays queued, so a click can't start another command before the caller has its file
  // name.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (ergebnis != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.first().toStdString();
}

// The backend itself is the owner key, so this removes just its own timers, and none of them ticks
// after it is gone.
ServiceTimerBackend::~ServiceTimerBackend() { services::Timers().KillTimers(this); }

int ServiceTimerBackend::Start(int periodMs, std::function<void()> tick) {
  const int handle = m_next++;
  services::Timers().SetTimer(this, handle, periodMs, [tick = std::move(tick)](int) {
    if (tick) tick();
  });
  return handle;
}

void ServiceTimerBackend::Stop(int handle) { services::Timers().KillTimer(this, handle); }

QtCursor::~QtCursor() { Zeige(Cursorform::Pfeil); }

// Qt stacks override cursors, so each push needs one restore. Asking for the wait cursor twice
// pushes once, and one arrow takes it away.
void QtCursor::Zeige(Cursorform form) {
  const bool warten = form == Cursorform::Warten;
  if (warten == m_wartet || qApp == nullptr) return;
  if (warten)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
  m_wartet = warten;
}

// The services are declared before the saved pointers, so they are fully built when installed.
QtServiceSet::QtServiceSet()
    : m_oldBoxes(services::SetMessageBoxes(&boxes)),
      m_oldClock(services::SetClock(&clock)),
      m_oldTimers(services::SetTimers(&timers)),
      m_oldProgress(services::SetProgress(&progress)),
      m_oldPump(services::SetPump(&pump)),
      m_oldChooser(services::SetFileChooser(&chooser)),
      m_oldCursor(services::SetCursor(&cursor)) {}

QtServiceSet::~QtServiceSet() {
  services::SetCursor(m_oldCursor);
  services::SetFileChooser(m_oldChooser);
  services::SetPump(m_oldPump);
  services::SetProgress(m_oldProgress);
  services::SetTimers(m_oldTimers);
  services::SetClock(m_oldClock);
  services::SetMessageBoxes(m_oldBoxes);
}
