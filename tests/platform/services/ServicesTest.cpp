/*
 * Exercises the message box, clock, timer, progress, pump and file chooser services, both as
 * headless defaults and as recording or manually driven doubles. Many tests install a double with
 * ScopedService, call through the free functions or the services:: accessors as program code
 * would, and then inspect what the double recorded. The timer tests rest on ManualClock: timers
 * come due as the test advances it, so firing times can be compared exactly. A last test covers
 * the parser for Windows file filter strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Services.h"
#include "platform/services/TestServices.h"

namespace {

struct DefaultCase {
  int style;
  int answer;
};

class DefaultButton : public ::testing::TestWithParam<DefaultCase> {};

// Enter presses the first button unless a DefButton flag moves the default: OkCancel gives Ok, and
// with DefButton2 it gives Cancel.
TEST_P(DefaultButton, AnswersLikeEnter) { EXPECT_EQ(DefaultAnswer(GetParam().style), GetParam().answer); }

INSTANTIATE_TEST_SUITE_P(Table, DefaultButton,
                         ::testing::Values(DefaultCase{MB::Ok, ID::Ok}, DefaultCase{MB::OkCancel, ID::Ok},
                                           DefaultCase{MB::OkCancel | MB::DefButton2, ID::Cancel},
                                           DefaultCase{MB::YesNo | MB::IconQuestion, ID::Yes},
                                           DefaultCase{MB::YesNo | MB::DefButton2, ID::No},
                                           DefaultCase{MB::YesNoCancel | MB::DefButton3, ID::Cancel},
                                           DefaultCase{MB::YesNo | MB::DefButton3, ID::Yes},  // no third button
                                           DefaultCase{MB::AbortRetryIgnore | MB::DefButton2, ID::Retry},
                                           DefaultCase{MB::RetryCancel, ID::Retry}));

TEST(MessageBoxes, HeadlessDefaultAnswersWithDefaultButton) {
  // Capturing has to start before the call, because the headless service writes the box to stderr
  // as "[caption] text" while it answers.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShowMessageBox("Frage?", "Simulation Korvanta", MB::YesNo | MB::DefButton2), ID::No);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Simulation Korvanta] Frage?\n");
}

TEST(MessageBoxes, RecorderRecordsEveryCallAndAnswersFromScript) {
  RecordingMessageBoxes boxes;
  ScopedService<IMessageBoxService> use(&boxes);
  // Answers are used up in call order. Two are given for three calls, so the third box falls back
  // to its default button.
  boxes.Script({ID::No, ID::Cancel});
  EXPECT_EQ(ShowMessageBox("Speichern?", "Simulation Korvanta", MB::YesNoCancel | MB::IconQuestion), ID::No);
  EXPECT_EQ(ShowMessageBox("Wirklich?", "Simulation Korvanta", MB::YesNoCancel), ID::Cancel);
  EXPECT_EQ(ShowMessageBox("Fertig", "Info"), ID::Ok);  // script used up: default button
  ASSERT_EQ(boxes.Count(), 3u);
  EXPECT_EQ(boxes.Calls()[0].text, "Speichern?");
  EXPECT_EQ(boxes.Calls()[0].caption, "Simulation Korvanta");
  // Buttons() and Icon() take apart the style that was passed as one combined value.
  EXPECT_EQ(boxes.Calls()[0].Buttons(), MB::YesNoCancel);
  EXPECT_EQ(boxes.Calls()[0].Icon(), MB::IconQuestion);
  EXPECT_EQ(boxes.Last().caption, "Info");
  EXPECT_TRUE(boxes.Mismatches().empty());
}

TEST(MessageBoxes, ScriptedAnswerTheBoxLacksIsReported) {
  RecordingMessageBoxes boxes;
  ScopedService<IMessageBoxService> use(&boxes);
  // A box with just an Ok button cannot return Yes. The recorder answers with the default button
  // and notes the mismatch, so a wrong script does not go unnoticed.
  boxes.Answer(ID::Yes);
  EXPECT_EQ(ShowMessageBox("Fehler", "Fehlermeldung", MB::Ok), ID::Ok);
  ASSERT_EQ(boxes.Mismatches().size(), 1u);
}

TEST(Registry, ScopedServiceRestoresThePrevious) {
  RecordingMessageBoxes outer;
  RecordingMessageBoxes inner;
  {
    ScopedService<IMessageBoxService> a(&outer);
    {
      // The inner scope must give back outer, not the headless default; otherwise the "aussen"
      // call below would miss it.
      ScopedService<IMessageBoxService> b(&inner);
      ShowMessageBox("innen", "x");
    }
    ShowMessageBox("aussen", "x");
  }
  EXPECT_EQ(inner.Count(), 1u);
  ASSERT_EQ(outer.Count(), 1u);
  EXPECT_EQ(outer.Last().text, "aussen");
  // The accessor returns a reference, so comparing addresses tells whether outer is still
  // installed after its scope has ended.
  EXPECT_NE(&services::MessageBoxes(), &outer);
}

TEST(Registry, HeadlessDefaults) {
  const std::int64_t a = NowMs();
  const std::int64_t b = NowMs();
  // Both readings may fall into the same millisecond, hence less or equal.
  EXPECT_LE(a, b);
  EXPECT_FALSE(PumpMessages());
  EXPECT_FALSE(services::FileChooser().Choose({}).has_value());
  EXPECT_FALSE(services::Progress().IsCancelled());
  int fired = 0;
  // The headless timer service accepts the call but keeps no timer, so the callback does not run.
  services::Timers().SetTimer(nullptr, 1, 10, [&](int) { ++fired; });
  EXPECT_FALSE(services::Timers().HasTimer(nullptr, 1));
  EXPECT_EQ(fired, 0);
}

TEST(ManualClock, MovesOnlyWhenTold) {
  ManualClock clock(1000);
  ScopedService<IClock> use(&clock);
  EXPECT_EQ(NowMs(), 1000);
  clock.Advance(250);
  EXPECT_EQ(NowMs(), 1250);
  clock.AdvanceTo(1200);  // never backwards
  EXPECT_EQ(NowMs(), 1250);
  // A negative step is ignored too, so the time stays at 1250.
  clock.Advance(-5);
  EXPECT_EQ(NowMs(), 1250);
}

class ManualTimerTest : public ::testing::Test {
 protected:
  // Must stand before timers, which is built on this clock and has to be destroyed before it.
  ManualClock clock;
  ManualTimers timers{clock};
  std::vector<std::string> log;
  // Just the addresses of the two owners matter, as keys for their timers; the values are not
  // used.
  int owner1 = 0;
  int owner2 = 0;

  ITimerService::Callback Log(const char* who) {
    // Reads the clock while the callback runs, so an entry such as "a4@100" holds the due time,
    // not the time the whole advance ends at. The who pointer is kept without a copy, so the
    // string must outlive the timer; the tests pass literals.
    return [this, who](int id) {
      log.push_back(std::string(who) + std::to_string(id) + "@" + std::to_string(clock.NowMs()));
    };
  }
};

TEST_F(ManualTimerTest, FiresAtEveryPeriodInTimeOrder) {
  timers.SetTimer(&owner1, 4, 100, Log("a"));
  timers.SetTimer(&owner2, 6, 250, Log("b"));
  clock.Advance(99);
  EXPECT_TRUE(log.empty());
  // One step from 99 to 500 crosses several periods. The clock stops at each due time in turn, so
  // no firing is merged or lost.
  clock.Advance(401);
  EXPECT_EQ(log, (std::vector<std::string>{"a4@100", "a4@200", "b6@250", "a4@300", "a4@400", "b6@500",
                                           "a4@500"}));  // at 500 b has waited longer
  EXPECT_EQ(clock.NowMs(), 500);
}

TEST_F(ManualTimerTest, SameIdOfAnotherOwnerIsAnotherTimer) {
  timers.SetTimer(&owner1, 1, 50, Log("a"));
  timers.SetTimer(&owner2, 1, 50, Log("b"));
  clock.Advance(50);
  // Both timers are due at the same moment and have waited equally long, so they fire in the order
  // they were set.
  EXPECT_EQ(log, (std::vector<std::string>{"a1@50", "b1@50"}));
  EXPECT_TRUE(timers.KillTimer(&owner1, 1));
  EXPECT_FALSE(timers.KillTimer(&owner1, 1));
  EXPECT_TRUE(timers.HasTimer(&owner2, 1));
}

TEST_F(ManualTimerTest, SetAgainRestartsWithNewPeriod) {
  timers.SetTimer(&owner1, 2, 100, Log("a"));
  clock.Advance(80);
  // Replaces the timer and counts from now: 80 + 30 = 110, then 140. The old firing at 100 is
  // dropped.
  timers.SetTimer(&owner1, 2, 30, Log("n"));
  EXPECT_EQ(timers.Period(&owner1, 2), 30);
  clock.Advance(60);
  EXPECT_EQ(log, (std::vector<std::string>{"n2@110", "n2@140"}));
}

TEST_F(ManualTimerTest, ShortPeriodsRunAtTenMs) {
  timers.SetTimer(&owner1, 3, 0, Log("a"));
  // A period of 0 is raised to the minimum, so 30 ms bring three firings, at 10, 20 and 30.
  EXPECT_EQ(timers.Period(&owner1, 3), kMinTimerPeriodMs);
  clock.Advance(30);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(ManualTimerTest, CallbackMayKillItselfAndOthers) {
  timers.SetTimer(&owner1, 1, 10, [&](int id) {
    log.push_back("kill");
    timers.KillTimer(&owner1, id);
    // Timer 7 is due at 10 as well but comes after this one. Killing it here must stop it although
    // its time has come, so no "b" is logged.
    timers.KillTimers(&owner2);
  });
  timers.SetTimer(&owner2, 7, 10, Log("b"));
  timers.SetTimer(&owner2, 8, 20, Log("b"));
  clock.Advance(100);
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
  EXPECT_EQ(timers.Count(), 0u);
}

TEST_F(ManualTimerTest, FireRunsAtOnceAndKeepsSchedule) {
  timers.SetTimer(&owner1, 5, 100, Log("a"));
  // Fires at time 0 without moving the next due time, which stays at 100. An id that was not set
  // gives false.
  EXPECT_TRUE(timers.Fire(&owner1, 5));
  EXPECT_FALSE(timers.Fire(&owner1, 6));
  clock.Advance(100);
  EXPECT_EQ(log, (std::vector<std::string>{"a5@0", "a5@100"}));
}

TEST_F(ManualTimerTest, ThroughTheRegistry) {
  ScopedService<IClock> c(&clock);
  ScopedService<ITimerService> t(&timers);
  services::Timers().SetTimer(&owner1, 9, 25, Log("r"));
  clock.Advance(50);
  EXPECT_EQ(log, (std::vector<std::string>{"r9@25", "r9@50"}));
}

TEST_F(ManualTimerTest, DestroyedTimersLeaveTheClock) {
  {
    // The clock outlives this service, so its destructor has to detach it from the clock.
    ManualTimers other(clock);
    other.SetTimer(&owner1, 1, 10, Log("x"));
  }
  clock.Advance(100);  // must not reach the destroyed service
  EXPECT_TRUE(log.empty());
}

TEST(Progress, RecordsAndCancelsOncePerPress) {
  RecordingProgress progress;
  ScopedService<IProgressService> use(&progress);
  // The second poll reports the cancel and uses it up, so the third is false again.
  progress.CancelAtPoll(2);
  IProgressService& p = services::Progress();
  p.Begin("Parsing ...");
  p.Update(50, "halb");
  p.Update(150, "zu viel");
  EXPECT_FALSE(p.IsCancelled());
  EXPECT_TRUE(p.IsCancelled());
  EXPECT_FALSE(p.IsCancelled());
  p.End();
  // Begin, two updates and End make four events; polls are counted apart. The update to 150
  // percent is recorded as 100.
  ASSERT_EQ(progress.Events().size(), 4u);
  EXPECT_EQ(progress.Events()[0].kind, RecordingProgress::Event::Begin);
  EXPECT_EQ(progress.Events()[0].text, "Parsing ...");
  EXPECT_EQ(progress.Events()[2].percent, 100);
  EXPECT_EQ(progress.Events()[3].kind, RecordingProgress::Event::End);
  EXPECT_EQ(progress.Polls(), 3);
}

TEST(Pump, RunsHandlersAndAsksToQuit) {
  RecordingPump pump;
  ScopedService<IMessagePump> use(&pump);
  int handled = 0;
  pump.OnPump([&] { ++handled; });
  // From the third call on the pump asks to quit, and the fourth still does. The handler runs on
  // all four calls, including those.
  pump.QuitAtCall(3);
  EXPECT_FALSE(PumpMessages());
  EXPECT_FALSE(PumpMessages());
  EXPECT_TRUE(PumpMessages());
  EXPECT_TRUE(PumpMessages());
  EXPECT_EQ(handled, 4);
  EXPECT_EQ(pump.Calls(), 4);
}

TEST(FileChooser, RecordsRequestsAndAnswersFromScript) {
  RecordingFileChooser chooser;
  ScopedService<IFileChooser> use(&chooser);
  chooser.Answer(std::string("/tmp/a.prj"));
  // A scripted nullopt plays a cancelled dialog. The third call finds the script used up and gets
  // nullopt as well.
  chooser.Answer(std::nullopt);
  FileChooserRequest r;
  r.title = "Projekt \u00F6ffnen";
  r.filter = "Projekte (*.prj)|*.prj||";
  EXPECT_EQ(services::FileChooser().Choose(r), std::optional<std::string>("/tmp/a.prj"));
  // Changing r after the first call must not alter the recorded first request, so the chooser has
  // to keep copies.
  r.save = true;
  EXPECT_EQ(services::FileChooser().Choose(r), std::nullopt);
  EXPECT_EQ(services::FileChooser().Choose(r), std::nullopt);
  ASSERT_EQ(chooser.Requests().size(), 3u);
  EXPECT_FALSE(chooser.Requests()[0].save);
  EXPECT_EQ(chooser.Requests()[0].title, "Projekt \u00F6ffnen");
  EXPECT_TRUE(chooser.Requests()[1].save);
}

}  // namespace

namespace {

TEST(FileFilter, ParsesWindowsForm) {
  // Descriptions and patterns alternate between the bars. A pattern list in brackets is cut from
  // the description, and several patterns are split at the semicolon with the blank removed.
  const auto f = ParseFileFilter("Projekte (*.prj)|*.prj|Bilder|*.bmp; *.jpg|Alle Dateien (*.*)|*.*||");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].description, "Projekte");
  EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.prj"}));
  EXPECT_EQ(f[1].description, "Bilder");
  EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.bmp", "*.jpg"}));
  EXPECT_EQ(f[2].description, "Alle Dateien");
  EXPECT_TRUE(ParseFileFilter("").empty());
  EXPECT_TRUE(ParseFileFilter("||").empty());
  EXPECT_EQ(ParseFileFilter("Ohne Muster").size(), 0u);  // no pattern half
  EXPECT_EQ(ParseFileFilter("Text|*.txt").size(), 1u);   // no closing bars
}

}  // namespace
