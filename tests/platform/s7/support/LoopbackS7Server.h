#pragma once
// An S7 controller on the loopback interface for tests: input, output, flag
// and data-block memory, a log of every request, and faults to inject into
// the connection set-up or into the replies. It serves one connection at a
// time on its own thread and takes the next when the client goes.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace s7test {

enum class Fehlerart {
  Keiner,
  Stumm,           // takes the connection, never answers
  StummBeiDaten,   // sets up the connection, then answers no request
  CCVerweigert,    // answers the connection request with a disconnect
  CCVerstuemmelt,  // a confirm whose COTP header overruns the frame
  SetupPduNull,
  SetupPduRiesig,     // more than the client asked for
  SetupKurz,          // the setup reply's parameters cut short
  AntwortLaenger,     // a read item longer than asked
  AntwortKuerzer,     // a read item shorter than asked
  DatenUeberRahmen,   // parameter / data lengths beyond the frame
  TpktUeberRahmen,    // a TPKT length far beyond any PDU
  TpktUnterKopf,      // a TPKT length below its own header
  FalscheVersion,     // TPKT version 2
  FalscheKennung,     // S7 protocol id other than 0x32
  FalscheSequenz,     // PDU reference of another request
  KopfFehler,         // error class / code in the reply header
  ElementFehler,      // item return code "object does not exist"
  Fragmente,          // a valid reply in three TCP pieces
  WinzigeFragmente,   // a valid reply one byte at a time
  CotpFragmente,      // a valid reply as two COTP data units
  SchliesstMitten,    // closes half-way through a reply
  Muell,              // bytes that are no frame at all
  UhrVerweigert,      // the clock request answered with an error
  TpktReserviert,     // a TPKT header whose reserved byte is not 0
  CotpKennungEins,    // a data unit whose COTP length indicator is 1
  PduUeberLaengen,    // PDU bytes beyond header, parameter and data lengths
  DatenNachElement,   // a read reply with bytes after the item's data
  BitlaengeKrumm,     // a read item's bit length not a multiple of 8 (valid)
  CotpLangerKopf,     // a data unit with a longer COTP header (valid)
  LangsameAntworten,  // every data reply after the delay (valid)
  TropfenderAufbau,   // confirm and setup reply a byte per delay (valid)
};

struct Anfrage {
  enum Art { Verbindung, Setup, Lesen, Schreiben, Uhr, Unbekannt } art = Unbekannt;
  std::uint16_t lokalerTsap = 0, fernerTsap = 0;  // Verbindung
  int pdu = 0;                                    // Setup: asked for
  std::uint8_t bereich = 0;
  int db = 0, start = 0, anzahl = 0;  // bytes
};

class LoopbackS7Server {
 public:
  // pdu: the largest PDU this controller accepts.
  explicit LoopbackS7Server(int pdu = 480);
  ~LoopbackS7Server();
  LoopbackS7Server(const LoopbackS7Server&) = delete;
  LoopbackS7Server& operator=(const LoopbackS7Server&) = delete;

  int Port() const { return m_port; }
  void SetzePdu(int pdu);
  // Reply faults hit the data requests (read, write, clock) from the one
  // with this number on (counted from 0 over the server's life);
  // connection and setup faults hit every connection.
  void SetzeFehler(Fehlerart f, int abAnfrage = 0);
  // The delay of the slow faults, in ms.
  void SetzeVerzoegerung(int ms);

  std::vector<Anfrage> Protokoll();
  void LeereProtokoll();
  int Verbindungen() const { return m_verbindungen.load(); }

  // Memory by area code (0x81 E, 0x82 A, 0x83 M, 0x84 DB) and DB number.
  void Schreibe(std::uint8_t bereich, int db, int start, const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> Lese(std::uint8_t bereich, int db, int start, int anzahl);

  static constexpr int kSpeicher = 65536;

 private:
  void Lauf();
  void Bediene(int s);
  bool Antworte(int s, const std::vector<std::uint8_t>& pdu, std::uint16_t referenz, bool datenanfrage);
  std::vector<std::uint8_t>& Speicher(std::uint8_t bereich, int db);
  void Notiere(const Anfrage& a);
  // Sleeps, but ends early when the server is told to stop.
  void Schlafe(int ms);
  bool SendeTropfend(int s, const std::uint8_t* p, std::size_t n);

  int m_listener = -1;
  int m_port = 0;
  int m_stopp[2] = {-1, -1};
  std::thread m_thread;
  std::mutex m_mutex;
  int m_pdu;
  int m_vereinbart = 0;
  Fehlerart m_fehler = Fehlerart::Keiner;
  int m_fehlerAb = 0;
  int m_verzoegerungMs = 0;
  int m_datenanfragen = 0;
  std::vector<Anfrage> m_protokoll;
  std::map<int, std::vector<std::uint8_t>> m_speicher;  // key: area << 16 | db
  std::atomic<int> m_verbindungen{0};
};

}  // namespace s7test
