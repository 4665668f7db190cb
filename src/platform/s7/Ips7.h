#pragma once
// The S7 link library's call table as the PLC links call it: open by
// controller kind, clock read, byte write and read, word read, close.
// Handles are connection slots (0 and above); negative results are failures
// (the kFehler values of S7Client.h).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/s7/S7Client.h"

class IIps7 {
 public:
  virtual ~IIps7() = default;
  // S7-300/400 and S7-1200/1500.
  virtual int IPS7Open(const std::string& ip, int rack, int slot, int verbindenMs, int sendenMs, int empfangenMs) = 0;
  virtual int IPS7OpenS7200(const std::string& ip, int rack, int slot, int verbindenMs, int sendenMs,
                            int empfangenMs) = 0;
  // lokalerTsap / fernerTsap 0: taken from the connection type (3: LOGO).
  virtual int IPS7OpenEx(const std::string& ip, int rack, int slot, int lokalerTsap, int fernerTsap, int verbindungstyp,
                         int verbindenMs, int sendenMs, int empfangenMs) = 0;
  // 0 with the clock filled, 2 when the controller refuses the clock.
  virtual int IPS7GetPLCTime(int handle, int* jahr, int* monat, int* tag, int* stunde, int* minute, int* sekunde,
                             int* millisekunde) = 0;
  // Area letters: 'E' inputs, 'A' outputs, 'M' flags, 'D' data block.
  virtual int IPS7WrB(int handle, int bereich, int db, int start, int anzahl, const void* daten) = 0;
  virtual int IPS7RdB(int handle, int bereich, int db, int start, int anzahl, void* puffer) = 0;
  // anzahl words, the word at start first, each the PLC's (big-endian) value.
  virtual int IPS7RdPlcW(int handle, int bereich, int db, int start, int anzahl, std::uint16_t* worte) = 0;
  virtual int IPS7Close(int handle) = 0;
};

// The call table over our own client. Tests pass the port of their server.
class Ips7Client final : public IIps7 {
 public:
  static constexpr int kMaxVerbindungen = 16;

  explicit Ips7Client(int port = s7::kStandardPort) : m_port(port) {}
  // Runs while a call waits (see S7Client).
  void SetzeWarten(s7::S7Client::Warten warten);

  int IPS7Open(const std::string& ip, int rack, int slot, int verbindenMs, int sendenMs, int empfangenMs) override;
  int IPS7OpenS7200(const std::string& ip, int rack, int slot, int verbindenMs, int sendenMs, int empfangenMs) override;
  int IPS7OpenEx(const std::string& ip, int rack, int slot, int lokalerTsap, int fernerTsap, int verbindungstyp,
                 int verbindenMs, int sendenMs, int empfangenMs) override;
  int IPS7GetPLCTime(int handle, int* jahr, int* monat, int* tag, int* stunde, int* minute, int* sekunde,
                     int* millisekunde) override;
  int IPS7WrB(int handle, int bereich, int db, int start, int anzahl, const void* daten) override;
  int IPS7RdB(int handle, int bereich, int db, int start, int anzahl, void* puffer) override;
  int IPS7RdPlcW(int handle, int bereich, int db, int start, int anzahl, std::uint16_t* worte) override;
  // A close from the wait hook of a running call ends that call's wait
  // and frees the slot when the call returns.
  int IPS7Close(int handle) override;

  // The client behind a handle, nullptr for a free or invalid one.
  s7::S7Client* Client(int handle);

 private:
  int Bytezugriff(int handle, int bereich, s7::S7Client*& client, s7::Bereich& b);
  int Oeffne(const std::string& ip, std::uint16_t lokal, std::uint16_t fern, int verbindenMs, int sendenMs,
             int empfangenMs);

  int m_port;
  s7::S7Client::Warten m_warten;
  // Lets go of a slot whose close came while one of its calls was waiting.
  int Nachher(int handle, int ergebnis);

  std::unique_ptr<s7::S7Client> m_slots[kMaxVerbindungen];
  bool m_schliessen[kMaxVerbindungen] = {};
};
