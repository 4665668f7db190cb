/*
 * Drives CSerialPort against a pseudo-terminal, so open, read, write and close run on real
 * descriptors without serial hardware. The fixture makes a pty pair for each test and gives the
 * port the slave's path, while the test body plays the remote end on the master. The line-setting
 * tests feed numeric codes through the public fields and compare the settings the port reports
 * having asked for.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/serial/SerialPort.h"

namespace {

// A pty pair: the port opens the slave, the test plays the peer on the master.
struct PtyPaar {
  int master = -1;
  int slave = -1;
  std::string pfad;
  // If openpty fails, pfad stays empty and both descriptors stay -1; the fixture's SetUp turns the
  // empty path into a test failure.
  PtyPaar() {
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) pfad = name;
  }
  ~PtyPaar() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  void SchliesseMaster() {
    ::close(master);
    // Without the reset the destructor would close the same number again, which may belong to
    // another descriptor by then.
    master = -1;
  }
};

// The pty hands bytes over asynchronously; wait until the port sees them.
bool WarteAufBytes(const CSerialPort& port, int n) {
  // Gives up after 200 waits of 5 ms, about a second. The check after the loop still counts bytes
  // that came in during the last wait.
  for (int i = 0; i < 200 && port.Wartend() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return port.Wartend() >= n;
}

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pty.pfad.empty());
    port.m_Geraet = pty.pfad;
  }
  // Declared before the port, so the port is destroyed first and the pair outlives it.
  PtyPaar pty;
  CSerialPort port;
};

TEST_F(SerialPortTest, OpensOnceAndOpeningAgainChangesNothing) {
  port.m_Baud = 3;
  ASSERT_EQ(port.Open(), 1);
  EXPECT_TRUE(port.IstOffen());
  // Code 3 asks for 38400 and code 0 for 9600, so a second Open that took up the new code would
  // show in the rate below.
  port.m_Baud = 0;
  EXPECT_EQ(port.Open(), 1);
  EXPECT_EQ(port.Angefordert().baud, 38400u);
}

TEST_F(SerialPortTest, ExclusiveOpenRefusesASecondOpener) {
  ASSERT_EQ(port.Open(), 1);
  CSerialPort zweiter;
  zweiter.m_Geraet = pty.pfad;
  // Linux lets a privileged process open a terminal despite exclusive mode, so as root the refusal
  // is not checked.
  if (geteuid() != 0) {
    EXPECT_EQ(zweiter.Open(), 0);
    EXPECT_FALSE(zweiter.IstOffen());
  }
}

TEST_F(SerialPortTest, MissingDeviceFailsAndStaysClosed) {
  port.m_Geraet = "/dev/gibt-es-nicht-ttyS99";
  EXPECT_EQ(port.Open(), 0);
  EXPECT_FALSE(port.IstOffen());
  EXPECT_EQ(port.Read(nullptr, 10), 0);
}

TEST_F(SerialPortTest, ReadWithNothingWaitingReturnsZero) {
  ASSERT_EQ(port.Open(), 1);
  char puffer[16];
  EXPECT_EQ(port.Read(puffer, sizeof puffer), 0);
}

TEST_F(SerialPortTest, ReadTakesAtMostTheMaximumAndLeavesTheRest) {
  ASSERT_EQ(port.Open(), 1);
  const std::string daten(300, 'x');
  // The data holds no newline. A terminal in line mode would hold it back, so its arrival also
  // shows that the port works in raw mode.
  ASSERT_EQ(::write(pty.master, daten.data(), daten.size()), 300);
  ASSERT_TRUE(WarteAufBytes(port, 300));
  char puffer[512];
  EXPECT_EQ(port.Read(puffer, 256), 256);
  EXPECT_EQ(port.Wartend(), 44);
  EXPECT_EQ(port.Read(puffer, 256), 44);
}

TEST_F(SerialPortTest, WriteReachesThePeerWithoutTranslation) {
  ASSERT_EQ(port.Open(), 1);
  // With output translation on, the terminal would turn "\n" into "\r\n" and six bytes would
  // arrive instead of five.
  const std::string antwort = "QoK\r\n";
  EXPECT_EQ(port.Write(antwort.data(), static_cast<int>(antwort.size())), 5);
  pollfd p{pty.master, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  char puffer[16] = {};
  EXPECT_EQ(::read(pty.master, puffer, sizeof puffer), 5);
  EXPECT_EQ(std::string(puffer, 5), antwort);
}

TEST_F(SerialPortTest, WriteToAClosedPeerReturnsTheBytesThatGotOut) {
  ASSERT_EQ(port.Open(), 1);
  pty.SchliesseMaster();
  EXPECT_EQ(port.Write("abc", 3), 0);
}

TEST_F(SerialPortTest, WriteOnAClosedPortOrWithoutBytesReturnsZero) {
  EXPECT_EQ(port.Write("abc", 3), 0);
  ASSERT_EQ(port.Open(), 1);
  EXPECT_EQ(port.Write("abc", 0), 0);
}

TEST_F(SerialPortTest, CloseAlwaysReturnsOne) {
  EXPECT_EQ(port.Close(), 1);
  ASSERT_EQ(port.Open(), 1);
  EXPECT_EQ(port.Close(), 1);
  EXPECT_FALSE(port.IstOffen());
  EXPECT_EQ(port.Close(), 1);
}

struct Leitungsfall {
  int baud, datenbits, paritaet, stopbits;
  unsigned erwarteteBaud;
  // True for 14400, 56600, 128000 and 256000, which have no termios speed constant on Linux.
  bool eigene;
  int erwarteteDatenbits;
  char erwarteteParitaet;
  int erwarteteStopbits;
};

class SerialLineCodesTest : public SerialPortTest, public ::testing::WithParamInterface<Leitungsfall> {};

TEST_P(SerialLineCodesTest, EachCodeAsksForItsSettings) {
  const Leitungsfall& f = GetParam();
  port.m_Baud = f.baud;
  port.m_Datenbits = f.datenbits;
  port.m_Paritaet = f.paritaet;
  port.m_Stopbits = f.stopbits;
  ASSERT_EQ(port.Open(), 1);
  // Compares the request, not the terminal's state, because a Linux pty keeps eight data bits
  // without parity whatever it is told.
  const SeriellEinstellung& e = port.Angefordert();
  EXPECT_EQ(e.baud, f.erwarteteBaud);
  EXPECT_EQ(e.eigeneBaudrate, f.eigene);
  EXPECT_EQ(e.datenbits, f.erwarteteDatenbits);
  EXPECT_EQ(e.paritaet, f.erwarteteParitaet);
  EXPECT_EQ(e.stopbits, f.erwarteteStopbits);
  EXPECT_TRUE(e.dtrRts);
}

// Codes beyond the known ones fall back: 9 in all four fields gives 9600 baud, 8 data bits, even
// parity and 1 stop bit.
INSTANTIATE_TEST_SUITE_P(Codes, SerialLineCodesTest,
                         ::testing::Values(Leitungsfall{0, 0, 0, 0, 9600, false, 5, 'E', 1},
                                           Leitungsfall{1, 1, 1, 1, 14400, true, 6, 'O', 2},
                                           Leitungsfall{2, 2, 2, 2, 19200, false, 7, 'N', 2},
                                           Leitungsfall{3, 3, 3, 3, 38400, false, 8, 'M', 1},
                                           Leitungsfall{4, 4, 4, 4, 56600, true, 8, 'S', 1},
                                           Leitungsfall{5, 5, 5, 5, 128000, true, 8, 'E', 1},
                                           Leitungsfall{6, 6, 6, 6, 256000, true, 8, 'E', 1},
                                           Leitungsfall{9, 9, 9, 9, 9600, false, 8, 'E', 1},
                                           // parity code 2 means none whatever the data bits
                                           Leitungsfall{0, 3, 2, 0, 9600, false, 8, 'N', 1},
                                           Leitungsfall{0, 0, 2, 0, 9600, false, 5, 'N', 1}));

TEST(SerialPortNameTest, ComNumberMapsToTheLinuxDevice) {
  CSerialPort port;
  // COM numbers count from 1 and ttyS devices from 0, so COM3 becomes ttyS2.
  port.m_Port = ComNummer("COM3");
  EXPECT_EQ(port.Geraetepfad(), "/dev/ttyS2");
  EXPECT_EQ(ComNummer("COM"), 0);
  EXPECT_EQ(ComNummer("COM12"), 12);
  // Number 0, which ComNummer returns for a name without digits, stands for no device, so Open
  // fails.
  port.m_Port = 0;
  EXPECT_EQ(port.Open(), 0);
}

}  // namespace
