/*
 * Drives the emulated robot controller from outside, over a real TCP socket or a pseudo terminal,
 * and checks the replies, the trace file and the robot's link state. A Gegenstelle writes a
 * request and collects the reply, while the emulation answers from its own thread. Requests that
 * need program text are handed to the editors through Roboterprogrammpuffer. Tests either run an
 * EditorThread that serves them or leave it out to see the wait expire or be broken off. The
 * emulation has to be stopped before the trace file and the editor data go away, which TearDown
 * takes care of.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/Loopback.h"
#include "EditorStandIn.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "robotops/Steuerungsemulation.h"

namespace {

using Uhr = std::chrono::steady_clock;

// One end of a conversation: a TCP client or the master of a pty.
class Gegenstelle {
 public:
  // The base owns fd. A derived destructor runs first, so PtyMaster closes its slave end before
  // the master is closed here.
  virtual ~Gegenstelle() {
    if (fd >= 0) ::close(fd);
  }
  // Terminator of requests and replies. An empty one means that a reply has no end mark, and
  // Antwort() then takes a pause as its end.
  virtual std::string Ende() const = 0;
  // Sends a request and reads one reply (up to its terminator on a line).
  std::string Frage(const std::string& anfrage, int wartezeitMs = 3000) {
    const std::string zeile = anfrage + Ende();
    // A short or failed write returns a text that matches no expected reply, so the caller's
    // comparison fails at once instead of waiting for the timeout.
    if (::write(fd, zeile.data(), zeile.size()) != static_cast<ssize_t>(zeile.size())) return "<write>";
    return Antwort(wartezeitMs);
  }
  // Polls in steps of 20 ms until the deadline. With a terminator the reply ends at the first
  // carriage return; without one it ends at the first quiet step after some bytes have come. Two
  // replies sent in quick succession over TCP are therefore joined, and a surplus reply shows up
  // as a mismatch. Silence up to the deadline gives an empty string.
  std::string Antwort(int wartezeitMs = 3000) {
    std::string antwort;
    const auto bis = Uhr::now() + std::chrono::milliseconds(wartezeitMs);
    while (Uhr::now() < bis) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) {
        if (!antwort.empty() && Ende().empty()) break;
        continue;
      }
      char puffer[1024];
      const ssize_t n = ::read(fd, puffer, sizeof puffer);
      // Closed by the other side or failed: what has arrived so far is the answer.
      if (n <= 0) break;
      antwort.append(puffer, static_cast<size_t>(n));
      if (!Ende().empty() && antwort.find('\r') != std::string::npos) {
        // Drops the terminator and whatever was read after it, so a caller must fetch one reply
        // before sending the next request.
        antwort.erase(antwort.find('\r'));
        break;
      }
    }
    return antwort;
  }
  int fd = -1;
};

class TcpClient final : public Gegenstelle {
 public:
  explicit TcpClient(int port) {
    // A failed connect does not throw; the test has to look at verbunden.
    fd = testnetz::Verbinde(port);
    verbunden = fd >= 0;
  }
  std::string Ende() const override { return ""; }
  bool verbunden = false;
};

class PtyMaster final : public Gegenstelle {
 public:
  PtyMaster() {
    char name[128] = {};
    // The name of the slave end is the device path the emulation is told to open. pfad stays empty
    // if no pty could be made.
    if (openpty(&fd, &slave, name, nullptr, nullptr) == 0) pfad = name;
  }
  ~PtyMaster() override {
    if (slave >= 0) ::close(slave);
  }
  std::string Ende() const override { return "\r"; }
  // Kept open by the test as well: once no slave descriptor is left, reads on the master fail on
  // Linux, even if the emulation opens the device later.
  int slave = -1;
  std::string pfad;
};

class SteuerungsemulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    meldungen = std::make_unique<RecordingMessageBoxes>();
    // From here on message boxes are recorded in meldungen, so a test can count them and no dialog
    // waits for a click.
    use = std::make_unique<ScopedService<IMessageBoxService>>(meldungen.get());
    // Station 0 and robot 2 must agree with Index(), or the tests would watch another robot's
    // program buffer.
    robot = &Robotertabelle[0].Roboter[2];
    robot->Station = 0;
    robot->Roboterindex = 2;
    robot->Achsanzahl = 6;
    std::strcpy(robot->Typenbezeichnung, "R1");
    robot->Teachpunkte.Anlegen(MaxTeachpunkte);
    // 1 selects TCP; the tests of the serial line set it to 0.
    robot->NetServerSelected = 1;
    // Port 0 lets the system choose a free port, so runs side by side do not collide.
    // LauschenderPort() tells the real number.
    std::strcpy(robot->NetServerPort, "0");
    editor.programme[0] = {"10 MOV P1", "20 END"};
    // Process id and test name keep the trace files of parallel runs apart.
    trace = std::filesystem::temp_directory_path() /
            ("korvanta_trace_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    optionen.tracepfad = trace.string();
    // Short enough to wait out in a test, and well below the 3000 ms a client waits for its reply.
    optionen.uebergabeMs = 300;
  }
  void TearDown() override {
    // Comes first, as the thread uses the trace and the options. Tests that have already stopped
    // the emulation, or whose start failed, get here too, so a repeated stop has to do no harm.
    BeendeSteuerungsemulation(*robot);
    std::filesystem::remove(trace);
    use.reset();
  }
  // Reads the file as it stands at the call; a missing file gives an empty string.
  std::string Trace() const {
    std::ifstream f(trace);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  int Index() const { return ProgrammpufferIndex(0, 2); }

  // The script of an outside tool: identity, directory, listing, a point,
  // a download of three lines, close.
  void Skript(Gegenstelle& g) {
    // rfind with position 0 tests for a prefix; the rest of the identity is left open.
    EXPECT_EQ(g.Frage("1;1;OPEN=USER").rfind("QoK3F;3F;", 0), 0u);
    EXPECT_EQ(g.Frage("1;1;PDIR1"), "QoKPRG1.MB4;123;24-05-0112:00:00;8;105984;12;;2;2;115850;60;60;1903");
    EXPECT_EQ(g.Frage("1;1;LISTI TOP"), "QoK10 MOV P1");
    EXPECT_EQ(g.Frage("1;1;VAL<;P"), "QoK");
    EXPECT_EQ(g.Frage("1;1;LOAD=PRG3.MB4"), "QoK");
    EXPECT_EQ(g.Frage("1;1;EDATA10 MOV P2"), "QoK");
    EXPECT_EQ(g.Frage("1;1;EDATA20 MOV P3"), "QoK");
    EXPECT_EQ(g.Frage("1;1;EDATA30 END"), "QoK");
    // The three EDATA lines are only collected. The editor gets the program with CLOSE, and by the
    // time CLOSE is answered the load has been done.
    EXPECT_EQ(Geladen(), 0);
    EXPECT_EQ(g.Frage("1;1;CLOSE"), "QoK");
    EXPECT_EQ(Geladen(), 1);
    // PRG3.MB4 lands in slot 2, and the lines arrive without their EDATA prefix.
    EXPECT_EQ(Programm(2), (std::vector<std::string>{"10 MOV P2", "20 MOV P3", "30 END"}));
  }
  // What the editor thread holds, read under the lock it writes under: a
  // reply on the line tells the thread sanitizer nothing about its order.
  int Geladen() {
    std::lock_guard<Sperre> halt(Roboterprogrammpuffer[Index()].Zugriff);
    return editor.geladen;
  }
  std::vector<std::string> Programm(int k) {
    std::lock_guard<Sperre> halt(Roboterprogrammpuffer[Index()].Zugriff);
    // The copy is made before the lock is released, so the caller compares a stable list.
    return editor.programme[k];
  }

  std::unique_ptr<RecordingMessageBoxes> meldungen;
  std::unique_ptr<ScopedService<IMessageBoxService>> use;
  Roboterdaten* robot = nullptr;
  EditorStandIn editor;
  Emulationsoptionen optionen;
  std::filesystem::path trace;
};

TEST_F(SteuerungsemulationTest, ScriptOverTcpOnLoopback) {
  // Must be running before the script starts, as its directory, listing and load requests wait for
  // an editor.
  EditorThread bedienung(editor, Index());
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, true, optionen));
  const int port = LauschenderPort(*robot);
  ASSERT_GT(port, 0);
  {
    TcpClient client(port);
    ASSERT_TRUE(client.verbunden);
    Skript(client);
  }
  // The peer closed after CLOSE; a new client is served.
  TcpClient wieder(port);
  ASSERT_TRUE(wieder.verbunden);
  EXPECT_EQ(wieder.Frage("1;1;PARRLNG"), "QoKRLNG;1;1");
  // Stopped first, so that the thread no longer writes while the trace is compared.
  BeendeSteuerungsemulation(*robot);
  const std::string t = Trace();
  // The trace names the port really bound, not the "0" from the settings.
  EXPECT_EQ(t.rfind("Server gestartet !\n TCP 127.0.0.1:" + std::to_string(port) + "\n", 0), 0u);
  EXPECT_NE(t.find("Verbunden: 127.0.0.1:"), std::string::npos);
  EXPECT_NE(t.find("Devirad: 1;1;CLOSE\nKorvanta: QoK\n"), std::string::npos);
}

TEST_F(SteuerungsemulationTest, ScriptOverTheSerialLine) {
  PtyMaster pty;
  ASSERT_FALSE(pty.pfad.empty());
  robot->NetServerSelected = 0;
  optionen.seriellGeraet = pty.pfad;
  EditorThread bedienung(editor, Index());
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, true, optionen));
  Skript(pty);
  // The line stays open for the tool's next session.
  EXPECT_EQ(pty.Frage("1;1;PARRLNG"), "QoKRLNG;1;1");
}

TEST_F(SteuerungsemulationTest, SerialBytesWithoutCarriageReturnAreCutAtTheBound) {
  PtyMaster pty;
  robot->NetServerSelected = 0;
  optionen.seriellGeraet = pty.pfad;
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  const std::string ohneEnde(600, 'x');
  // 600 bytes are 511 plus 89 left over. The first part is answered without a carriage return, and
  // the rest must not spoil the reply to the next request.
  ASSERT_EQ(::write(pty.fd, ohneEnde.data(), ohneEnde.size()), 600);
  EXPECT_EQ(pty.Antwort(), "QoK");  // the first 511 bytes
  EXPECT_EQ(pty.Frage("1;1;PARRLNG"), "QoKRLNG;1;1");
}

TEST_F(SteuerungsemulationTest, DroppedClientReconnectsAndSilentClientDoesNotBlockTheStop) {
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  const int port = LauschenderPort(*robot);
  {
    TcpClient weg(port);
    EXPECT_EQ(weg.Frage("1;1;PARRLNG"), "QoKRLNG;1;1");
  }
  TcpClient wieder(port);
  EXPECT_EQ(wieder.Frage("1;1;PARRLNG"), "QoKRLNG;1;1");
  // One client is served at a time, so this one and the next are connected but not yet accepted
  // when the stop comes.
  TcpClient zweiter(port);  // waits in the backlog
  TcpClient stumm(port);
  const auto start = Uhr::now();
  BeendeSteuerungsemulation(*robot);
  EXPECT_LT(Uhr::now() - start, std::chrono::milliseconds(1000));
  EXPECT_FALSE(robot->Verbindungsthread.Vorhanden());
}

TEST_F(SteuerungsemulationTest, HostileBytesOverTcpGetAReplyEach) {
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  TcpClient c(LauschenderPort(*robot));
  // The length is given because the text begins with a zero byte, which would otherwise end it at
  // once. 11 counts the ten characters written and the literal's closing zero.
  const std::string binaer("\x00\xff\x01;;;\x80(=)", 11);
  EXPECT_EQ(c.Frage(binaer), "QoK");
  // Far longer than one request may be, yet exactly one "QoK" is expected; a reply per piece would
  // read "QoKQoK".
  EXPECT_EQ(c.Frage("1;1;EDATA" + std::string(4000, 'B')), "QoK");
  EXPECT_EQ(c.Frage("1;1;PARRLNG"), "QoKRLNG;1;1");
  EXPECT_LE(std::atoi(Roboterprogrammpuffer[Index()].Zeilenanzahl[0].c_str()), 1);
}

TEST_F(SteuerungsemulationTest, HandOverWithNoEditorTimesOut) {
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  TcpClient c(LauschenderPort(*robot));
  const auto start = Uhr::now();
  // No editor filled in a name, so the entry starts with the bare extension where the script test
  // gets "PRG1.MB4".
  EXPECT_EQ(c.Frage("1;1;PDIR1").rfind("QoK.MB4;", 0), 0u);
  // 250 of the 300 ms show that the hand-over was waited out, with some room for timer grain.
  EXPECT_GE(Uhr::now() - start, std::chrono::milliseconds(250));
  // The request is withdrawn after the timeout, so an editor starting later does not find a stale
  // one.
  EXPECT_EQ(Roboterprogrammpuffer[Index()].EditorenLesen, 0);
  EXPECT_NE(Trace().find("Keine Antwort vom Roboter-Editor"), std::string::npos);
}

TEST_F(SteuerungsemulationTest, SwitchingOffEndsAWaitingHandOverAndJoins) {
  // A minute, so a quick end below can only come from the stop and not from the timeout.
  optionen.uebergabeMs = 60000;
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  TcpClient c(LauschenderPort(*robot));
  const std::string zeile = "1;1;OPEN";
  // Written directly, since Frage() would block waiting for a reply that does not come.
  ASSERT_EQ(::write(c.fd, zeile.data(), zeile.size()), static_cast<ssize_t>(zeile.size()));
  // Waits up to 200 * 5 ms = 1 s for the request to the editors, so the stop meets the thread
  // inside the hand-over and not before it.
  for (int i = 0; i < 200 && Roboterprogrammpuffer[Index()].EditorenLesen == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(Roboterprogrammpuffer[Index()].EditorenLesen, 1);
  const auto start = Uhr::now();
  BeendeSteuerungsemulation(*robot);
  EXPECT_LT(Uhr::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(robot->VerbindungAktiv, 0);
}

// The reply to a client that dropped while the thread waited for the editors
// goes nowhere; the client waiting behind it is served next.
TEST_F(SteuerungsemulationTest, ADropDuringAHandOverLeavesTheNextClientServed) {
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  const int port = LauschenderPort(*robot);
  auto weg = std::make_unique<TcpClient>(port);
  const std::string zeile = "1;1;PDIR1";
  ASSERT_EQ(::write(weg->fd, zeile.data(), zeile.size()), static_cast<ssize_t>(zeile.size()));
  for (int i = 0; i < 200 && Roboterprogrammpuffer[Index()].EditorenLesen == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(Roboterprogrammpuffer[Index()].EditorenLesen, 1);
  // Connected before the first client goes, so it is already queued when the thread turns to the
  // next one.
  TcpClient naechster(port);
  weg.reset();
  // Answered once the 300 ms wait for the editors has run out. Text from the dropped client's
  // PDIR1 in this reply would fail the comparison.
  EXPECT_EQ(naechster.Frage("1;1;PARRLNG"), "QoKRLNG;1;1");
  EXPECT_EQ(robot->VerbindungAktiv, 1);
}

TEST_F(SteuerungsemulationTest, SwitchingOffJoinsWithinAPollPeriod) {
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  const auto start = Uhr::now();
  BeendeSteuerungsemulation(*robot);
  EXPECT_LT(Uhr::now() - start, std::chrono::milliseconds(optionen.pollMs * 3));
  EXPECT_FALSE(robot->Verbindungsthread.Vorhanden());
}

TEST_F(SteuerungsemulationTest, PortInUseIsReportedAndTheLinkIsOff) {
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  const int port = LauschenderPort(*robot);
  Roboterdaten& zweiter = Robotertabelle[0].Roboter[3];
  zweiter.Station = 0;
  zweiter.Roboterindex = 3;
  zweiter.NetServerSelected = 1;
  // The number the first robot is already listening on, so the second bind has to fail.
  std::strcpy(zweiter.NetServerPort, std::to_string(port).c_str());
  EXPECT_FALSE(StarteSteuerungsemulation(zweiter, false, optionen));
  EXPECT_EQ(zweiter.VerbindungAktiv, 0);
  ASSERT_EQ(meldungen->Count(), 1u);
  EXPECT_NE(meldungen->Last().text.find("ist belegt oder nicht verf\xC3\xBCgbar"), std::string::npos);
}

TEST_F(SteuerungsemulationTest, MissingSerialPortIsReported) {
  robot->NetServerSelected = 0;
  std::strcpy(robot->COM, "COM1");
  // The device does not exist, so the open fails whatever ports the machine has.
  optionen.seriellGeraet = "/dev/gibt-es-nicht-tty";
  EXPECT_FALSE(StarteSteuerungsemulation(*robot, false, optionen));
  EXPECT_EQ(robot->VerbindungAktiv, 0);
  EXPECT_EQ(meldungen->Count(), 1u);
}

TEST_F(SteuerungsemulationTest, ListensOnLoopbackOnlyByDefault) {
  // Checks the default itself; the start below then shows the address really used.
  EXPECT_FALSE(StandardEmulationsoptionen().alleSchnittstellen);
  ASSERT_TRUE(StarteSteuerungsemulation(*robot, false, optionen));
  BeendeSteuerungsemulation(*robot);
  EXPECT_NE(Trace().find(" TCP 127.0.0.1:"), std::string::npos);
}

}  // namespace
