/*
 * Opens one serial line through the kernel's termios2 interface and moves raw bytes over it
 * without blocking. Open turns the four line codes into concrete settings with Einstellung, claims
 * the device, programs it and only then publishes the descriptor and the open flag, which the
 * transfer methods test first. Reads take what the input queue already holds, while writes loop
 * and poll until the line accepts more. Close resets the same state, so the port can be opened
 * again.
 */
#include "platform/serial/SerialPort.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

// glibc's <sys/ioctl.h> clashes with the kernel's termios2 headers.
extern "C" int ioctl(int fd, unsigned long request, ...);

#ifndef TIOCM_DTR
#define TIOCM_DTR 0x002
#endif
#ifndef TIOCM_RTS
#define TIOCM_RTS 0x004
#endif

namespace {
constexpr int kSchreibWarteMs = 1000;

// Leaves code untouched for a rate outside this table. The false result sends Open down the BOTHER
// path and makes Einstellung set eigeneBaudrate; 14400 takes that way, 19200 does not.
bool StandardBaud(unsigned baud, tcflag_t& code) {
  switch (baud) {
    case 9600:
      code = B9600;
      return true;
    case 19200:
      code = B19200;
      return true;
    case 38400:
      code = B38400;
      return true;
    default:
      return false;
  }
}
}  // namespace

CSerialPort::~CSerialPort() { Close(); }

unsigned CSerialPort::Baudrate(int code) {
  switch (code) {
    case 0:
      return 9600;
    case 1:
      return 14400;
    case 2:
      return 19200;
    case 3:
      return 38400;
    case 4:
      return 56600;
    case 5:
      return 128000;
    case 6:
      return 256000;
    default:
      return 9600;
  }
}

SeriellEinstellung CSerialPort::Einstellung(int baud, int datenbits, int paritaet, int stopbits) {
  SeriellEinstellung e;
  e.baud = Baudrate(baud);
  tcflag_t code = 0;
  e.eigeneBaudrate = !StandardBaud(e.baud, code);
  // Codes 0 to 3 give 5 to 8 bits and every other code gives 8, so the result always fits the
  // kGroesse lookup in Open.
  static constexpr int kBits[] = {5, 6, 7, 8, 8, 8, 8};
  e.datenbits = datenbits >= 0 && datenbits <= 6 ? kBits[datenbits] : 8;
  static constexpr char kParitaet[] = {'E', 'O', 'N', 'M', 'S', 'E', 'E'};
  e.paritaet = paritaet >= 0 && paritaet <= 6 ? kParitaet[paritaet] : 'E';
  // termios has no 1.5 stop bits; 2 is the nearer safe choice.
  e.stopbits = stopbits == 1 || stopbits == 2 ? 2 : 1;
  e.dtrRts = true;
  return e;
}

std::string CSerialPort::Geraetepfad() const {
  if (!m_Geraet.empty()) return m_Geraet;
  char name[32];
  // Port 3 becomes /dev/ttyS2. Ports below 1 also yield ttyS0 here, but Open rejects them first
  // unless a device path is set.
  std::snprintf(name, sizeof name, "/dev/ttyS%d", m_Port > 0 ? m_Port - 1 : 0);
  return name;
}

int CSerialPort::Open() {
  if (m_offen) return 1;
  if (m_Geraet.empty() && m_Port < 1) return 0;
  const SeriellEinstellung e = Einstellung(m_Baud, m_Datenbits, m_Paritaet, m_Stopbits);
  const int fd = ::open(Geraetepfad().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  // Not shared: a second opener (even root) is refused while we hold it.
  if (ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return 0;
  }
  // Starts from the driver's current settings, so flags not named below keep their values.
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) {
    ::close(fd);
    return 0;
  }
  // Raw bytes: no line editing, no echo, no translation.
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | INPCK);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // With both at zero a read returns at once, even when the queue is empty.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  // Size and speed are multi-bit fields, so the old values must be cleared before new ones are
  // ORed in.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CBAUD);
  t.c_cflag |= CREAD | CLOCAL;
  static constexpr tcflag_t kGroesse[] = {CS5, CS6, CS7, CS8};
  t.c_cflag |= kGroesse[e.datenbits - 5];
  switch (e.paritaet) {
    case 'E':
      t.c_cflag |= PARENB;
      break;
    case 'O':
      t.c_cflag |= PARENB | PARODD;
      // CMSPAR makes the parity bit constant: with PARODD it is mark, without it space.
      break;
    case 'M':
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case 'S':
      t.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }
  if (e.stopbits == 2) t.c_cflag |= CSTOPB;
  tcflag_t code = 0;
  if (StandardBaud(e.baud, code)) {
    t.c_cflag |= code;
  } else {
    t.c_cflag |= BOTHER;
  }
  t.c_ispeed = e.baud;
  t.c_ospeed = e.baud;
  t.c_cflag &= ~(CBAUD << IBSHIFT);  // input speed follows the output speed
  // Recorded before the driver is asked, so it holds the requested settings even when TCSETS2 then
  // fails.
  m_angefordert = e;
  if (ioctl(fd, TCSETS2, &t) != 0) {
    ::close(fd);
    return 0;
  }
  int leitungen = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &leitungen);  // a pty has no modem lines: not an error
  m_fd = fd;
  m_offen = 1;
  return 1;
}

int CSerialPort::Wartend() const {
  if (!m_offen) return 0;
  int n = 0;
  if (ioctl(m_fd, FIONREAD, &n) != 0) return 0;
  return n;
}

bool CSerialPort::WarteAufDaten(int ms) const {
  if (!m_offen) return false;
  pollfd p{m_fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0 && (p.revents & POLLIN) != 0;
}

int CSerialPort::Read(char* buffer, int maximum) {
  if (!m_offen || buffer == nullptr || maximum <= 0) return 0;
  const int wartend = Wartend();
  if (wartend <= 0) return 0;
  // Asks for no more than the smaller of queue and buffer: 10 waiting bytes and a maximum of 4
  // read 4 and leave 6.
  const int n = ::read(m_fd, buffer, static_cast<size_t>(wartend < maximum ? wartend : maximum));
  return n > 0 ? n : 0;
}

int CSerialPort::Write(const char* bytes, int length) {
  if (!m_offen || bytes == nullptr || length <= 0) return 0;
  int draussen = 0;
  while (draussen < length) {
    const ssize_t n = ::write(m_fd, bytes + draussen, static_cast<size_t>(length - draussen));
    if (n > 0) {
      draussen += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;  // the peer is gone (EIO on a pty)
    pollfd p{m_fd, POLLOUT, 0};
    // The second applies to each stall, not to the whole call, so a slow line can take longer in
    // total. Giving up still returns the bytes already written.
    if (::poll(&p, 1, kSchreibWarteMs) <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
  }
  return draussen;
}

int CSerialPort::Close() {
  if (m_offen) {
    ::close(m_fd);
    m_fd = -1;
    m_offen = 0;
  }
  return 1;
}

int ComNummer(const std::string& com) {
  size_t i = 0;
  while (i < com.size() && (com[i] < '0' || com[i] > '9')) ++i;
  if (i == com.size()) return 0;
  // Conversion starts at the first digit and stops at the next other character, so "COM12:" gives
  // 12.
  return std::atoi(com.c_str() + i);
}
