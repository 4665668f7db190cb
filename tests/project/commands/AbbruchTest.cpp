// The program killed at random points while it saves, saves as, renames or
// merges: afterwards the old or the new project always opens.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "Befehlstestbasis.h"
#include "model/Meldung.h"
#include "platform/ini/Profile.h"
#include "project/Projekt.h"
#include "project/Projektbefehle.h"
#include "project/Stationsverwaltung.h"

using namespace projekt;

namespace {

// Runs a project command in a forked child, kills it partway and checks in a second child that a
// project still opens. Pruefe drives this: it measures one full run, then repeats restore, start,
// kill and open for 24 moments spread over that time. The children inherit the open project from
// the parent's memory, so the parent's state stays the same for the next attempt. On disk,
// StelleWiederHer brings back the same folder from vorlage_ before a command starts. A candidate
// lists a project name and the station counts that are acceptable after the kill.
struct Kandidat {
  std::string name;
  std::vector<int> stationen;  // the counts the project may open with
};

}  // namespace

class AbbruchTest : public Befehlstest {
 protected:
  // Alt is built last and so stays the open project; Zweig with its two stations is the one to
  // rename or merge.
  void SetUp() override {
    Befehlstest::SetUp();
    Baue("Zweig", 2);
    Baue("Alt", 3);
    // Unsaved changes of the open project, so that saving writes every file anew.
    for (int s = 0; s < 3; ++s) Stationstabelle[s].ViewportZ = 100.0f + s;
    Anwendungsdaten.Zustandsflags[Zustand::ProjektGeaendert] = 1;
    // Pending profile writes must be on disk before the folder is copied, or the template would
    // lack them.
    FlushAllProfiles();
    vorlage_ = programm_ / "Vorlage";
    fs::copy(Projekte(), vorlage_, fs::copy_options::recursive);
  }

  // Answers are queued before the command that takes them. The wires form a chain, one fewer than
  // the stations: three stations give 0 to 1 and 1 to 2.
  void Baue(const std::string& name, int stationen) {
    ui_.namen.push_back(name);
    NeuesProjekt();
    for (int i = 0; i < stationen; ++i) {
      ui_.parameter.push_back([](int s) {
        UebernehmeInterfacetypInStation(s, 2);
        Stationstabelle[s].Stationsmodus = 2;
        return true;
      });
      ASSERT_TRUE(FuegeStationEin());
      ASSERT_TRUE(LegeSzenenfelderAn(i) == 0);
    }
    for (int i = 0; i + 1 < stationen; ++i) {
      Verbindung d;
      d.KennungA = BildeKennung(4, i, 8);
      d.KennungB = BildeKennung(4, i + 1, 0);
      ASSERT_TRUE(FuegeVerbindungHinzu(d));
    }
    ASSERT_EQ(ProjektSpeichern(), 1);
  }

  // The flush comes first so that no pending write lands in the restored folder. Profiles are
  // forgotten before the removal, while the files can still be listed, and again after the copy,
  // so that no cached content hides the restored files.
  void StelleWiederHer() {
    FlushAllProfiles();
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(Projekte(), ec)) ForgetProfile(e.path());
    fs::remove_all(Projekte(), ec);
    fs::copy(vorlage_, Projekte(), fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(Projekte(), ec)) ForgetProfile(e.path());
  }

  // Runs the command in a child; 0 when it ran to its end.
  static pid_t Starte(const std::function<void()>& befehl) {
    const pid_t kind = fork();
    if (kind == 0) {
      befehl();
      FlushAllProfiles();
      // _exit skips static destructors and exit handlers, so the child does not go on as a second
      // test run. That is also why the profiles are flushed by hand before it.
      _exit(0);
    }
    return kind;
  }

  // In a child of its own, so that this process keeps the open project: true
  // when one of the candidates opens with one of its station counts.
  bool Oeffnet(const std::vector<Kandidat>& kandidaten, std::string& welcher) {
    // The child sends the index of the project that opened as one digit through this pipe; its
    // exit status tells whether it found one.
    int rohr[2];
    if (pipe(rohr) != 0) return false;
    const pid_t kind = fork();
    if (kind == 0) {
      close(rohr[0]);
      std::error_code ec;
      // The fork also copied the parent's profile cache, which knows nothing of what the killed
      // child wrote.
      for (const auto& e : fs::recursive_directory_iterator(Projekte(), ec)) ForgetProfile(e.path());
      for (std::size_t i = 0; i < kandidaten.size(); ++i) {
        // Reset for each candidate, so that a failed load leaves nothing behind for the next.
        ResetGlobals();
        Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
        Anwendungsdaten.Programmordner = programm_.string();
        Anwendungsdaten.Projektordner = Projekte().string() + "/";
        Anwendungsdaten.Projektname = kandidaten[i].name;
        if (LadeProjekt() != 1) continue;
        const auto& z = kandidaten[i].stationen;
        if (std::find(z.begin(), z.end(), Anwendungsdaten.Stationsanzahl) == z.end()) continue;
        // One digit is enough for ten candidates; the tests pass at most two.
        const char c = static_cast<char>('0' + i);
        if (write(rohr[1], &c, 1) != 1) _exit(2);
        _exit(0);
      }
      _exit(1);
    }
    // The parent must close its own writing end before reading. Otherwise read would wait forever
    // when the child exits without sending a byte.
    close(rohr[1]);
    char c = 0;
    const bool gelesen = read(rohr[0], &c, 1) == 1;
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    if (!gelesen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    welcher = kandidaten[static_cast<std::size_t>(c - '0')].name;
    return true;
  }

  // The first candidate that opens is the one reported, so their order matters. For the rename,
  // Zweig stands before Ast: finding Ast after a full run also shows that Zweig no longer opens.
  void Pruefe(const char* was, const std::function<void()>& befehl, const std::vector<Kandidat>& kandidaten,
              const std::string& neu) {
    // How long the whole command takes here.
    StelleWiederHer();
    const auto anfang = std::chrono::steady_clock::now();
    pid_t kind = Starte(befehl);
    int status = 0;
    waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << was;
    const auto dauer =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - anfang).count();
    std::string welcher;
    ASSERT_TRUE(Oeffnet(kandidaten, welcher)) << was << " ran to its end";
    EXPECT_EQ(welcher, neu) << was << " ran to its end";

    // The fixed seed repeats the same sequence of draws; the kill times still vary with the
    // measured duration.
    std::mt19937 zufall(20261227u);
    constexpr int Versuche = 24;
    int neue = 0, alte = 0;
    for (int i = 0; i < Versuche; ++i) {
      StelleWiederHer();
      // One kill in every slice of the command's time, at a random place in it.
      const double anteil = (i + std::uniform_real_distribution<double>(0.0, 1.0)(zufall)) / Versuche;
      // The factor 1.1 lets late kills fall after the measured end. With dauer = 24000, i = 12 and
      // a draw of 0.5 the wait is 12.5 / 24 * 1.1 * 24000 = 13750 microseconds.
      const auto warte = std::chrono::microseconds(static_cast<long long>(anteil * 1.1 * double(dauer)));
      kind = Starte(befehl);
      std::this_thread::sleep_for(warte);
      // A child that has already finished keeps its process id until waitpid, so the signal cannot
      // reach another process.
      kill(kind, SIGKILL);
      waitpid(kind, &status, 0);
      ASSERT_TRUE(Oeffnet(kandidaten, welcher))
          << was << ": killed after " << warte.count() << " of " << dauer << " microseconds";
      (welcher == neu ? neue : alte)++;
    }
    // Recorded, not checked, since the split depends on timing. For save and merge both states are
    // called Alt, so all kills count as new.
    RecordProperty(std::string(was) + "_alt", alte);
    RecordProperty(std::string(was) + "_neu", neue);
  }

  fs::path vorlage_;
};

TEST_F(AbbruchTest, Save) {
  Pruefe(
      "save", [] { ProjektSpeichern(); }, {{"Alt", {3}}}, "Alt");
}

TEST_F(AbbruchTest, SaveAs) {
  Pruefe(
      "save as",
      [this] {
        // Queued inside the command and so in the child; the parent's queue does not grow over the
        // attempts.
        waehler_.Answer(Pfad("Neu.prj"));
        ProjektSpeichernUnter();
      },
      {{"Neu", {3}}, {"Alt", {3}}}, "Neu");
}

TEST_F(AbbruchTest, Rename) {
  // Closing happens in the parent and the template is taken again afterwards, so the timed child
  // does nothing but the rename.
  SchliesseProjekt(1);
  FlushAllProfiles();
  // Without an overwrite option fs::copy fails on files that exist, so the old template goes
  // first.
  fs::remove_all(vorlage_);
  fs::copy(Projekte(), vorlage_, fs::copy_options::recursive);
  Pruefe(
      "rename",
      [this] {
        ui_.auswahlen.push_back([](Dateiauswahl& a) {
          a.WaehleZeile(a.FindeZeile("Zweig.prj"));
          a.Aktion();
        });
        ui_.namen.push_back("Ast");
        ProjektUmbenennen();
      },
      {{"Zweig", {2}}, {"Ast", {2}}}, "Ast");
}

// Before and after share the name Alt, so the station count tells them apart: 3 before, 3 + 2 = 5
// after. A half merged project with 4 would fail.
TEST_F(AbbruchTest, Merge) {
  // Saved first, so the merge's own close asks nothing.
  ASSERT_EQ(ProjektSpeichern(), 1);
  FlushAllProfiles();
  fs::remove_all(vorlage_);
  fs::copy(Projekte(), vorlage_, fs::copy_options::recursive);
  Pruefe(
      "merge",
      [this] {
        waehler_.Answer(Pfad("Zweig.prj"));
        ProjektHinzufuegen();
      },
      {{"Alt", {3, 5}}}, "Alt");
}
