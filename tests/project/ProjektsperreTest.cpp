/*
 * Checks the lock file that keeps two running programs from opening the same project. The second
 * program is a forked child that takes the lock, reports over one pipe and waits on another until
 * the test lets it end. A lock counts only while the process it names is still running, so the
 * tests cover a live holder, a holder that has ended, and unusable file contents.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "ProjektTestbasis.h"
#include "project/Projektsperre.h"

using namespace projekt;

namespace {

class ProjektsperreTest : public ProjektTest {
 protected:
  void SetUp() override {
    ProjektTest::SetUp();
    BereiteProjektVor();
  }
  // Also runs after a failed ASSERT, so a child that is still waiting is ended here. Beende()
  // resets kind_, which keeps it from being ended twice.
  void TearDown() override {
    GibProjektFrei();
    if (kind_ > 0) Beende();
    ProjektTest::TearDown();
  }
  // Another program that takes the lock and keeps running until Beende().
  void AnderesProgrammSperrt() {
    // bereit carries the child's result to the test, and ende tells the child to stop.
    int bereit[2], ende[2];
    ASSERT_EQ(::pipe(bereit), 0);
    ASSERT_EQ(::pipe(ende), 0);
    kind_ = ::fork();
    ASSERT_NE(kind_, -1);
    if (kind_ == 0) {
      ::close(bereit[0]);
      ::close(ende[1]);
      // The fork copied the chosen project, so the child locks the same file, but under its own
      // process id.
      const char ok = SperreProjekt() ? '1' : '0';
      (void)!::write(bereit[1], &ok, 1);
      // No byte is ever sent: the read returns once the test closes its end. The child had to
      // close its own copy of ende[1] first, or it would wait forever.
      char c;
      (void)!::read(ende[0], &c, 1);
      ::_exit(0);  // ends without giving the lock up, as a crash would
    }
    ::close(bereit[1]);
    ::close(ende[0]);
    ende_ = ende[1];
    char ok = 0;
    // Blocks until the child has tried to take the lock, so the lock file is in place when the
    // test goes on. If the child dies early, the read returns 0 instead of hanging.
    ASSERT_EQ(::read(bereit[0], &ok, 1), 1);
    ::close(bereit[0]);
    ASSERT_EQ(ok, '1');
  }
  void Beende() {
    ::close(ende_);
    // An ended child keeps its process id until it is waited for. Without this the lock would
    // still name an existing process.
    int status = 0;
    ::waitpid(kind_, &status, 0);
    kind_ = -1;
  }
  pid_t kind_ = -1;
  int ende_ = -1;
};

TEST_F(ProjektsperreTest, TheLockFileBesideTheProjectNamesThisProgram) {
  EXPECT_EQ(Sperrdateipfad(), Datei("Anlage.lock").string());
  ASSERT_TRUE(SperreProjekt());
  const std::string inhalt = LiesBytes(Datei("Anlage.lock"));
  EXPECT_EQ(inhalt.substr(0, inhalt.find(' ')), std::to_string(::getpid()));
  EXPECT_TRUE(SperreProjekt());  // taking it again is no conflict
  EXPECT_TRUE(Meldungen().empty());
  GibProjektFrei();
  EXPECT_FALSE(fs::exists(Datei("Anlage.lock")));
  EXPECT_EQ(GesperrtesProjekt(), "");
}

TEST_F(ProjektsperreTest, ASecondProgramIsWarnedAndDoesNotOpenTheProject) {
  AnderesProgrammSperrt();
  const std::string vorher = LiesBytes(Datei("Anlage.lock"));
  EXPECT_FALSE(SperreProjekt());
  ASSERT_EQ(Meldungen().size(), 1u);
  // The literals are split after a hex escape because a following letter such as f or b would be
  // read as another hex digit.
  EXPECT_EQ(Meldungen()[0].text,
            "Das Projekt \"Anlage\" ist bereits in einem anderen laufenden Programm ge\xC3\xB6"
            "ffnet.\n"
            "Es wird hier nicht ge\xC3\xB6"
            "ffnet, damit die beiden Programme nicht gegenseitig ihre "
            "Speicherungen \xC3\xBC"
            "berschreiben.");
  EXPECT_EQ(Meldungen()[0].caption, "Simulation Korvanta");
  EXPECT_EQ(Meldungen()[0].style, Meldungsart::Ok | Meldungsart::Warnung);
  EXPECT_EQ(LiesBytes(Datei("Anlage.lock")), vorher);
  // Giving up a lock that is not ours leaves it alone.
  GibProjektFrei();
  EXPECT_EQ(LiesBytes(Datei("Anlage.lock")), vorher);

  // The other program ends without giving the lock up: the stale lock is taken over.
  Beende();
  // Drops the earlier warning, so the check below sees only messages from the takeover.
  boxen_.ForgetCalls();
  EXPECT_TRUE(SperreProjekt());
  EXPECT_TRUE(Meldungen().empty());
  const std::string jetzt = LiesBytes(Datei("Anlage.lock"));
  EXPECT_EQ(jetzt.substr(0, jetzt.find(' ')), std::to_string(::getpid()));
}

TEST_F(ProjektsperreTest, StaleOrUnreadableLocksAreTakenOver) {
  // In turn: an empty file, no number, ids that name no single process, and an id far above those
  // Linux gives out.
  const std::string faelle[] = {"", "kaputt", "0 0\n", "-5 7\n", "999999999 12\n",
                                // a running program's id with another start time: a reused id
                                std::to_string(::getppid()) + " 1\n"};
  for (const std::string& f : faelle) {
    SCOPED_TRACE(f);
    SchreibeBytes(Datei("Anlage.lock"), f);
    EXPECT_TRUE(SperreProjekt());
    EXPECT_TRUE(Meldungen().empty());
    // Without this the next round would already hold the lock and prove nothing.
    GibProjektFrei();
    EXPECT_FALSE(fs::exists(Datei("Anlage.lock")));
  }
}

TEST_F(ProjektsperreTest, OpeningAnotherProjectGivesUpTheFirstLock) {
  ASSERT_TRUE(SperreProjekt());
  BereiteProjektVor("Anlage", "Anlage");
  fs::create_directories(Projekte());
  WaehleProjekt("Zweites");
  ASSERT_TRUE(SperreProjekt());
  EXPECT_TRUE(fs::exists(Datei("Zweites.lock")));
  EXPECT_FALSE(fs::exists(Datei("Anlage.lock")));
  EXPECT_EQ(GesperrtesProjekt(), Datei("Zweites.lock").string());
}

TEST_F(ProjektsperreTest, NoProjectNoLock) {
  WaehleProjekt("Unknown");
  EXPECT_FALSE(SperreProjekt());
  EXPECT_EQ(GesperrtesProjekt(), "");
}

}  // namespace
