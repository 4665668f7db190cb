/*
 * Exercises the Qt-backed services end to end: message boxes, clock, timers, event pump, progress
 * display and file chooser, plus their installation as the current services. Calls that open a
 * modal dialog block, so those tests first arm WhenShown, which acts as the user from inside the
 * dialog's own event loop, then make the call and check what the callback recorded. Services are
 * installed for a scope and the previous one returns afterwards. The last test leaves real time
 * out and drives window timers from a manual clock.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "../../TempFolder.h"
#include "platform/ui/QtServices.h"

namespace {

// Runs f on the first modal widget of type W as soon as it is shown.
template <class W>
void WhenShown(std::function<void(W*)> f) {
  // Has to be armed before the blocking call, because the poll is served by the modal loop that
  // call starts.
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, f] {
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
      // Stopping before f runs keeps a nested event loop inside f from triggering it again.
      // Deletion is deferred because this code runs in the timer's own signal, and the lambda that
      // holds f must survive until f returns.
      poll->stop();
      poll->deleteLater();
      f(w);
    }
  });
  poll->start();
}

// Searches all descendants, not just direct children, for an exact text match; gives nullptr when
// there is none, so callers check before clicking.
QPushButton* ButtonWithText(QWidget* w, const QString& text) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// One row of the message box table. The order of buttons matters because the default button is
// looked up by its index there.
struct BoxCase {
  int style;
  std::vector<const char*> buttons;  // in order
  const char* click;
  int answer;
  QMessageBox::Icon icon;
};

class QtMessageBoxEndToEnd : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtMessageBoxEndToEnd, ShowsCaptionTextButtonsAndAnswers) {
  const BoxCase c = GetParam();
  // These are filled while the box is open and compared after the call returns, when the box
  // itself can no longer be relied on.
  QStringList seen;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString defaultText;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    for (QAbstractButton* b : box->buttons()) seen << b->text();
    if (box->defaultButton()) defaultText = box->defaultButton()->text();
    QPushButton* b = ButtonWithText(box, QString::fromUtf8(c.click));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
  });
  QtMessageBoxes boxes;
  // Routes the free function ShowMessageBox to this object until the end of the test.
  ScopedService<IMessageBoxService> use(&boxes);
  EXPECT_EQ(ShowMessageBox("Benötigter Speicher nicht zugeteilt in:\n\nTest:1", "Fehlermeldung", c.style), c.answer);
  EXPECT_EQ(title, QStringLiteral("Fehlermeldung"));
  EXPECT_EQ(text, QString::fromUtf8("Benötigter Speicher nicht zugeteilt in:\n\nTest:1"));
  EXPECT_EQ(icon, c.icon);
  QStringList expected;
  for (const char* b : c.buttons) expected << QString::fromUtf8(b);
  std::sort(seen.begin(), seen.end());  // the platform style orders the buttons
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
  // The masked style bits shifted down by 8 give a zero-based index into the row's buttons; index
  // 2 in the three-button Ja, Nein, Abbrechen row means Abbrechen. An index beyond the row falls
  // back to the first button.
  EXPECT_EQ(defaultText,
            QString::fromUtf8(c.buttons[(c.style & MB::DefButtonMask) >> 8 < static_cast<int>(c.buttons.size())
                                            ? (c.style & MB::DefButtonMask) >> 8
                                            : 0]));
}

// The rows click a different answer each time, and the ones without an icon flag expect NoIcon.
INSTANTIATE_TEST_SUITE_P(
    Table, QtMessageBoxEndToEnd,
    ::testing::Values(
        BoxCase{MB::Ok | MB::IconError, {"OK"}, "OK", ID::Ok, QMessageBox::Critical},
        BoxCase{MB::YesNo | MB::IconQuestion, {"Ja", "Nein"}, "Nein", ID::No, QMessageBox::Question},
        BoxCase{MB::YesNoCancel | MB::IconWarning | MB::DefButton3,
                {"Ja", "Nein", "Abbrechen"},
                "Ja",
                ID::Yes,
                QMessageBox::Warning},
        BoxCase{
            MB::OkCancel | MB::IconInformation, {"OK", "Abbrechen"}, "Abbrechen", ID::Cancel, QMessageBox::Information},
        BoxCase{MB::RetryCancel, {"Wiederholen", "Abbrechen"}, "Wiederholen", ID::Retry, QMessageBox::NoIcon},
        BoxCase{MB::AbortRetryIgnore,
                {"Abbrechen", "Wiederholen", "Ignorieren"},
                "Ignorieren",
                ID::Ignore,
                QMessageBox::NoIcon}));

TEST(QtMessageBox, EscapeAnswersCancel) {
  // The key goes to the box itself, so the answer comes from Escape handling and not from a click
  // on a button.
  WhenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
  QtMessageBoxes boxes;
  EXPECT_EQ(boxes.Show("Speichern?", "Simulation Korvanta", MB::YesNoCancel), ID::Cancel);
}

TEST(QtClock, IsMonotonicMilliseconds) {
  QtClock clock;
  const std::int64_t a = clock.NowMs();
  QTest::qWait(30);
  const std::int64_t b = clock.NowMs();
  // The bounds are wide for timer rounding and slow machines but still catch a wrong unit: 30 ms
  // would read as 0 in seconds and about 30000 in microseconds.
  EXPECT_GE(b - a, 25);
  EXPECT_LT(b - a, 5000);
}

TEST(QtTimers, FireRepeatedlyUntilKilledFromTheirCallback) {
  QtTimers timers;
  // Only the address of this variable matters: a timer is identified by owner pointer and id
  // together.
  int owner = 0;
  int fired = 0;
  int other = 0;
  timers.SetTimer(&owner, 4, 10, [&](int id) {
    EXPECT_EQ(id, 4);
    if (++fired == 3) {
      // Kills the timer while its own callback is running, which must succeed and must leave the
      // callback usable until it returns.
      EXPECT_TRUE(timers.KillTimer(&owner, 4));
    }
  });
  timers.SetTimer(&owner, 5, 10, [&](int) { ++other; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 3; }, 3000));
  EXPECT_FALSE(timers.HasTimer(&owner, 4));
  EXPECT_TRUE(timers.HasTimer(&owner, 5));
  // Five more periods of 10 ms pass, so a timer that survived its kill would raise fired above 3.
  QTest::qWait(50);
  EXPECT_EQ(fired, 3);
  timers.KillTimers(&owner);
  EXPECT_FALSE(timers.HasTimer(&owner, 5));
  // The count is taken after KillTimers, so any later increase would come from a timer that is
  // still running.
  const int otherNow = other;
  QTest::qWait(50);
  EXPECT_EQ(other, otherNow);
}

TEST(QtTimers, SetAgainReplacesTheCallback) {
  QtTimers timers;
  int owner = 0;
  int first = 0;
  int second = 0;
  timers.SetTimer(&owner, 1, 10, [&](int) { ++first; });
  // Same owner and id as the line before. No events are served in between, so the first callback
  // has no chance to run unless it survives the replacement.
  timers.SetTimer(&owner, 1, 10, [&](int) { ++second; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return second >= 2; }, 3000));
  EXPECT_EQ(first, 0);
}

TEST(QtPump, RunsWaitingEvents) {
  QtPump pump;
  bool ran = false;
  // A queued call only runs when events are processed, so ran becomes true through PumpMessages
  // and nothing else.
  QMetaObject::invokeMethod(
      qApp, [&] { ran = true; }, Qt::QueuedConnection);
  EXPECT_FALSE(pump.PumpMessages());
  EXPECT_TRUE(ran);
  // An application-wide filter sees every object's events; a quit request
  // sent to the application itself would end every later event loop here.
  QObject target;
  QCoreApplication::postEvent(&target, new QEvent(QEvent::Quit));
  // A true result means that a quit was seen. Both ways are checked: a quit event delivered to
  // some object, and RequestQuit.
  EXPECT_TRUE(pump.PumpMessages());
  pump.RequestQuit();
  EXPECT_TRUE(pump.PumpMessages());
}

TEST(QtProgress, ShowsTitleAndPercentAndReportsCancelOnce) {
  QtProgress progress;
  progress.Begin("Parsing ...");
  ASSERT_NE(progress.Dialog(), nullptr);
  EXPECT_EQ(progress.Dialog()->windowTitle(), QStringLiteral("Parsing ..."));
  progress.Update(40, "Baustein OB1");
  EXPECT_EQ(progress.Dialog()->value(), 40);
  EXPECT_EQ(progress.Dialog()->labelText(), QStringLiteral("Baustein OB1"));
  // Percentages above the range are held at 100.
  progress.Update(140, "");
  EXPECT_EQ(progress.Dialog()->value(), 100);
  EXPECT_FALSE(progress.IsCancelled());
  QPushButton* cancel = ButtonWithText(progress.Dialog(), QStringLiteral("Abbrechen"));
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_TRUE(progress.IsCancelled());
  // Reading the cancel state clears it, so a single click is reported to the first query and not
  // to the second.
  EXPECT_FALSE(progress.IsCancelled());
  EXPECT_TRUE(progress.Dialog()->isVisible());  // the work decides when it closes
  progress.End();
  EXPECT_EQ(progress.Dialog(), nullptr);
}

TEST(QtFileChooser, NameFiltersFromWindowsForm) {
  // Windows filters are name and pattern pairs split by bars. A name that already shows its
  // pattern is kept; "Bilder" gets its patterns appended in parentheses, with the semicolons
  // turned into spaces.
  EXPECT_EQ(QtNameFilters("Projekte (*.prj)|*.prj|Bilder|*.bmp;*.jpg||"),
            (QStringList{QStringLiteral("Projekte (*.prj)"), QStringLiteral("Bilder (*.bmp *.jpg)")}));
}

TEST(QtFileChooser, OpenReturnsChosenFileAndCancelReturnsNothing) {
  TempFolder t;
  WriteBytes(t / "Band.prj", "[PROJEKT]\r\n");
  QtFileChooser chooser;
  FileChooserRequest r;
  r.title = "Projekt öffnen";
  r.filter = "Projekte (*.prj)|*.prj||";
  r.folder = t.Path().string();
  QString title;
  // Stands for the repaint the closed dialog leaves queued for the window below:
  // it is served before the caller gets the choice and starts long work.
  struct Empfaenger : QObject {
    int ereignisse = 0;
    bool event(QEvent* e) override {
      // Counts only the event type posted below, so other events Qt sends to the object cannot
      // disturb the expected 1.
      if (e->type() == QEvent::User) ++ereignisse;
      return QObject::event(e);
    }
  } unten;
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    d->selectFile(QStringLiteral("Band.prj"));
    // accept is protected in QFileDialog but public in QDialog, hence the cast; the virtual call
    // still reaches the file dialog's version.
    static_cast<QDialog*>(d)->accept();
    // Posted after accept, so it is still waiting when the dialog closes and only arrives in time
    // if Choose itself serves the queue before returning.
    QCoreApplication::postEvent(&unten, new QEvent(QEvent::User));
  });
  EXPECT_EQ(chooser.Choose(r), std::optional<std::string>((t / "Band.prj").string()));
  EXPECT_EQ(title, QString::fromUtf8("Projekt öffnen"));
  EXPECT_EQ(unten.ereignisse, 1);

  WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(chooser.Choose(r), std::nullopt);
}

TEST(QtFileChooser, SaveAddsDefaultExtension) {
  TempFolder t;
  QtFileChooser chooser;
  FileChooserRequest r;
  r.save = true;
  r.title = "Speichern unter";
  r.filter = "Projekte (*.prj)|*.prj||";
  r.folder = t.Path().string();
  r.defaultExt = "prj";
  WhenShown<QFileDialog>([](QFileDialog* d) {
    // The name is typed without an extension, so the "prj" in the result can only come from
    // defaultExt.
    if (auto* edit = d->findChild<QLineEdit*>()) edit->setText(QStringLiteral("Neu"));
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(chooser.Choose(r), std::optional<std::string>((t / "Neu.prj").string()));
}

TEST(QtServiceSet, InstallsAndRestores) {
  // Services are compared by address, which shows that the very same object is back after the
  // inner scope and not merely an equal one.
  IClock* before = &services::Clock();
  {
    QtServiceSet set;
    EXPECT_EQ(&services::Clock(), &set.clock);
    EXPECT_EQ(&services::MessageBoxes(), &set.boxes);
    EXPECT_EQ(&services::Timers(), &set.timers);
    EXPECT_EQ(&services::FileChooser(), &set.chooser);
  }
  EXPECT_EQ(&services::Clock(), before);
}

}  // namespace

#include "platform/services/TestServices.h"
#include "platform/ui/TimerHost.h"

namespace {

class CountingHost : public CTimerHost {
 public:
  void OnTimer(int id) override { fired.push_back(id); }
  std::vector<int> fired;
};

TEST(ServiceTimerBackend, WindowTimersFollowTheManualClock) {
  ManualClock clock;
  ManualTimers timers(clock);
  ScopedService<ITimerService> use(&timers);
  ServiceTimerBackend backend;
  // The backend is shared by all timer hosts, so the old one is kept and put back at the end.
  TimerBackend* old = CTimerHost::Backend();
  CTimerHost::SetBackend(&backend);
  {
    // The inner scope destroys the host while the backend and the manual timers are still in
    // place, since its cleanup goes through them.
    CountingHost host;
    host.SetTimer(5, 50);
    host.SetTimer(4, 100);
    // The step passes 50, where timer 5 fires alone, and 100, where both are due.
    clock.Advance(100);
    EXPECT_EQ(host.fired, (std::vector<int>{5, 4, 5}));  // at 100, 4 has waited longer
    host.KillTimer(5);
    clock.Advance(100);
    EXPECT_EQ(host.fired, (std::vector<int>{5, 4, 5, 4}));
  }
  EXPECT_EQ(timers.Count(), 0u);  // the host stopped its timers when it went
  CTimerHost::SetBackend(old);
}

}  // namespace
