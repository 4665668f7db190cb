#pragma once
// An S7 client over ISO-on-TCP: RFC 1006 TPKT frames carrying COTP, the S7
// setup communication, read and write of variables split to the negotiated
// PDU, and the clock read. Sockets are non-blocking and every wait is a poll
// with a deadline, so a silent or broken controller only ever costs the
// time-out: a call has one deadline for all its pieces and phases (connect:
// the connect time-out; read, write, clock: the longer of the send and
// receive time-outs, plus the connect time-out when it has to connect
// again). Every length a reply carries is checked against the frame, the
// request and the PDU before it is used.
//
// While a call waits, the wait hook (if any) runs every few milliseconds, so
// the user interface can keep drawing; calls must not be nested from it.

#include <cstdint>
#include <functional>
#include <string>

namespace s7 {

inline constexpr int kStandardPort = 102;
inline constexpr int kStandardZeitlimitMs = 5000;

// TSAPs: the client side and the controller side of the connection.
inline constexpr std::uint16_t kTsapLokalPG = 0x0100;
inline constexpr std::uint16_t kTsapLokalS7200 = 0x1000;
inline constexpr std::uint16_t kTsapFernS7200 = 0x1001;
inline constexpr std::uint16_t kTsapLokalLogo = 0x0100;
inline constexpr std::uint16_t kTsapFernLogo = 0x0200;
// Connection types as the controller's TSAP carries them in its high byte.
inline constexpr int kVerbindungPG = 1;
inline constexpr int kVerbindungOP = 2;
inline constexpr int kVerbindungLogo = 3;
// The controller's TSAP for a connection type, rack and slot.
std::uint16_t FernerTsap(int verbindungstyp, int rack, int slot);

// The PDU we ask for, and the least one we work with (room for a few bytes
// of data in both directions).
inline constexpr int kGewuenschtePdu = 960;
inline constexpr int kMinPdu = 32;
// Bytes of a request or reply around the data of one read or write item.
inline constexpr int kLeseRahmen = 18;
inline constexpr int kSchreibRahmen = 28;

// Results: 0 done; the clock read gives 2 when the controller answered but
// refused the clock; negative values are failures.
inline constexpr int kOk = 0;
inline constexpr int kUhrVerweigert = 2;
inline constexpr int kFehlerArgument = -1;
inline constexpr int kFehlerVerbindung = -2;   // no TCP connection / refused
inline constexpr int kFehlerZeit = -3;         // a wait ran out
inline constexpr int kFehlerProtokoll = -4;    // a reply that breaks the protocol
inline constexpr int kFehlerGeschlossen = -5;  // the peer closed the connection
inline constexpr int kFehlerSteuerung = -6;    // error class / code in the reply header
inline constexpr int kFehlerElement = -7;      // the controller refused the item
inline constexpr int kFehlerNichtVerbunden = -8;
inline constexpr int kFehlerHandle = -9;
inline constexpr int kFehlerBelegt = -10;  // called again from the wait hook

// Memory areas as the S7 protocol numbers them.
enum class Bereich : std::uint8_t {
  Eingaenge = 0x81,
  Ausgaenge = 0x82,
  Merker = 0x83,
  Datenbaustein = 0x84,
};

struct Ziel {
  std::string ip;
  int port = kStandardPort;
  std::uint16_t lokalerTsap = kTsapLokalPG;
  std::uint16_t fernerTsap = 0x0101;
  int verbindenMs = kStandardZeitlimitMs;
  int sendenMs = kStandardZeitlimitMs;
  int empfangenMs = kStandardZeitlimitMs;
};

// Clock as the controller reports it.
struct Uhrzeit {
  int jahr = 0, monat = 0, tag = 0, stunde = 0, minute = 0, sekunde = 0, millisekunde = 0;
};

class S7Client {
 public:
  using Warten = std::function<void()>;

  S7Client() = default;
  ~S7Client();
  S7Client(const S7Client&) = delete;
  S7Client& operator=(const S7Client&) = delete;

  void SetzeWarten(Warten warten) { m_warten = std::move(warten); }

  // TCP connect, connection request / confirm and setup communication.
  int Verbinde(const Ziel& ziel);
  // Closes the connection and forgets the target.
  void Trenne();
  bool Verbunden() const { return m_socket >= 0; }
  // The PDU length agreed with the controller, 0 while not connected.
  int Pdu() const { return m_pdu; }
  // True while a call runs (its wait hook may be running).
  bool ImAufruf() const { return m_inAufruf; }
  // Ends the running call's wait at once (from its wait hook); the call
  // reports the connection closed. The next call starts afresh.
  void Abbrechen() { m_abgebrochen = true; }

  int Lese(Bereich bereich, int db, int start, int anzahl, std::uint8_t* ziel);
  int Schreibe(Bereich bereich, int db, int start, int anzahl, const std::uint8_t* quelle);
  int LeseUhr(Uhrzeit& uhr);

  // After a time-out or a protocol error the connection is dropped; the
  // next call re-makes it, but not sooner than this after the last attempt.
  static constexpr int kWiederverbindenMs = 1000;

 private:
  int Verbindungsaufbau(std::int64_t deadline);
  int Verbindungsschritte(std::int64_t deadline);
  // The start of a data call: clears an abort, gives the call's deadline and
  // connects again when the connection was dropped.
  int Aufrufbeginn(std::int64_t& deadline);
  void SchliesseSocket();
  // Drops the connection after errors that leave the stream in an unknown state.
  int Fehler(int ergebnis);
  int SendeAlles(const std::uint8_t* daten, std::size_t laenge, std::int64_t deadline);
  int EmpfangeGenau(std::uint8_t* daten, std::size_t laenge, std::int64_t deadline);
  // One TPKT frame; its COTP and payload go to rahmen (size in laenge).
  int EmpfangeRahmen(std::uint8_t* rahmen, std::size_t platz, std::size_t& laenge, std::int64_t deadline);
  // A whole S7 PDU from one or more COTP data frames.
  int EmpfangePdu(std::uint8_t* pdu, std::size_t platz, std::size_t& laenge, std::int64_t deadline);
  int SendePdu(const std::uint8_t* pdu, std::size_t laenge, std::int64_t deadline);
  // Sends a job and checks the reply header; par/dat point into antwort.
  int Auftrag(const std::uint8_t* pdu, std::size_t laenge, std::uint8_t rosctr, std::uint8_t* antwort,
              std::size_t platz, const std::uint8_t*& par, std::size_t& parLaenge, const std::uint8_t*& dat,
              std::size_t& datLaenge, std::int64_t deadline);
  int LeseTeil(Bereich bereich, int db, int start, int anzahl, std::uint8_t* ziel, std::int64_t deadline);
  int SchreibeTeil(Bereich bereich, int db, int start, int anzahl, const std::uint8_t* quelle, std::int64_t deadline);
  // Splits a transfer into pieces that fit the PDU with rahmen bytes around them.
  template <class Teil>
  int InStuecken(Bereich bereich, int db, int start, int anzahl, const void* puffer, int rahmen, Teil teil);
  std::uint16_t NaechsteReferenz();
  int WarteAuf(short ereignis, std::int64_t deadline);

  int m_socket = -1;
  int m_pdu = 0;
  Ziel m_ziel;
  bool m_zielBekannt = false;
  bool m_inAufruf = false;
  bool m_abgebrochen = false;
  std::int64_t m_letzterVersuch = 0;
  std::uint16_t m_referenz = 0;
  Warten m_warten;
};

}  // namespace s7
