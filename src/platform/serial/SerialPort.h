#pragma once
// One serial line opened with termios: the robot's port number and its four
// line codes (baud, data bits, parity, stop bits, the codes of the robot
// record). Reads return at once with what is waiting; writes wait up to one
// second for the line to take more bytes.
#include <string>

// What the port asked the driver for when it opened (a pty keeps only part
// of it, so tests look here).
struct SeriellEinstellung {
  unsigned baud = 0;
  bool eigeneBaudrate = false;  // set through BOTHER, not a standard speed
  int datenbits = 8;
  char paritaet = 'N';  // N, E, O, M (mark) or S (space)
  int stopbits = 1;
  bool dtrRts = false;
};

class CSerialPort {
 public:
  CSerialPort() = default;
  ~CSerialPort();
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  int m_Port = 0;  // "COMn" stands for /dev/ttyS(n-1)
  int m_Baud = 0;
  int m_Datenbits = 0;
  int m_Paritaet = 0;
  int m_Stopbits = 0;
  // A device path that replaces the one of m_Port (a pty, /dev/ttyUSB0).
  std::string m_Geraet;

  // 1 when the port is open afterwards (also when it already was).
  int Open();
  // Bytes placed in buffer; 0 when nothing waits, the port is closed or the
  // read failed.
  int Read(char* buffer, int maximum);
  // The bytes that actually got out; 0 when closed or length <= 0.
  int Write(const char* bytes, int length);
  // Always 1.
  int Close();

  bool IstOffen() const { return m_offen != 0; }
  // Waits up to ms for input; true when bytes wait.
  bool WarteAufDaten(int ms) const;
  // Bytes waiting in the input queue.
  int Wartend() const;
  std::string Geraetepfad() const;
  const SeriellEinstellung& Angefordert() const { return m_angefordert; }
  // The codes of the line table.
  static unsigned Baudrate(int code);
  static SeriellEinstellung Einstellung(int baud, int datenbits, int paritaet, int stopbits);

 private:
  int m_fd = -1;
  int m_offen = 0;
  SeriellEinstellung m_angefordert;
};

// "COM3" -> 3, a text without a number -> 0.
int ComNummer(const std::string& com);
