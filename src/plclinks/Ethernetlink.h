#pragma once
// The S7 Ethernet link: one connection for the project, opened at Start for
// the stations on "Ethernet", exchanged by timer 4 in either layout (the
// controller's own input and output areas, or inputs into a data block and
// outputs from the output area), closed at Stop.

#include <cstdint>
#include <memory>
#include <string>

class IIps7;
class Ips7Client;
struct Stationsdaten;

// Four dot-separated groups of decimal digits, each at most 255, the whole
// text at most 31 characters.
bool PruefeIPAdresse(const std::string& text);

inline constexpr const char* MeldungVerbindungsaufbau = "Verbindungsaufbau zu\n%s gescheitert.";
inline constexpr int EthernetPuffer = 1024;  // bytes of the direct layout's images
inline constexpr int DbStartDigital = 0;     // data block layout
inline constexpr int DbStartAnalog = 16;
inline constexpr int DbStartASi = 32;

class Ethernetlink {
 public:
  Ethernetlink();
  ~Ethernetlink();

  bool StarteEthernet(int station);
  void StoppeEthernet();
  void TauscheEthernetDirekt();
  void TauscheEthernetDb();

  bool Offen() const { return m_handle >= 0; }
  int Handle() const { return m_handle; }
  // The result of the library call made last.
  int Status() const { return m_status; }

  // The library the link calls (nullptr: our own client on port 102).
  void SetzeBibliothek(IIps7* bibliothek);
  IIps7& Bibliothek();
  // The three time-outs passed to the open call.
  void SetzeZeitlimit(int ms) { m_zeitlimit = ms; }
  // Back to no connection, our own library, the standard time-out.
  void Zuruecksetzen();

 private:
  void Tausche(bool direkt);
  void TauscheDirekt(Stationsdaten& s);
  void TauscheDb(Stationsdaten& s);
  bool Scheitert(const std::string& ip);

  std::unique_ptr<Ips7Client> m_eigene;
  IIps7* m_bibliothek = nullptr;
  int m_handle = -1;
  int m_status = 0;
  int m_zeitlimit;
  std::uint8_t m_eingaenge[EthernetPuffer] = {};
};

Ethernetlink& TheEthernetlink();
