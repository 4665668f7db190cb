/*
 * Speaks S7 to one controller over a non-blocking TCP socket, each request answered before the
 * next is sent. A public call first claims the busy flag, then Aufrufbeginn sets its deadline and
 * reconnects if the socket is gone. Reads and writes are cut into pieces that fit the negotiated
 * PDU, and Auftrag sends each one and checks its reply. WarteAuf is where the code waits and where
 * the hook runs, so a hook can call back into the same client and is turned away by the busy flag.
 * Errors that leave the byte stream in doubt close the socket, while refusals by the controller
 * keep it open.
 */
#include "platform/s7/S7Client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/services/Services.h"

namespace s7 {

namespace {

constexpr std::size_t kTpktKopf = 4;
// A TPKT frame never needs more than a PDU plus its COTP header.
constexpr std::size_t kMaxRahmen = kTpktKopf + 3 + kGewuenschtePdu;
// While a wait hook is set, waits are cut into slices this long.
constexpr int kScheibeMs = 10;

// The steady clock keeps deadlines unaffected when the system time is set.
std::int64_t Jetzt() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Words travel high byte first: 0x01, 0xE0 reads as 480.
std::uint16_t Wort(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
void SetzeWort(std::uint8_t* p, unsigned w) {
  p[0] = static_cast<std::uint8_t>(w >> 8);
  p[1] = static_cast<std::uint8_t>(w);
}

// The S7 header of a job (10 bytes).
void Kopf(std::uint8_t* p, std::uint8_t rosctr, std::uint16_t referenz, std::size_t par, std::size_t dat) {
  // Auftrag compares this first byte and the reference at offset 4 with the reply. par and dat
  // must equal the bytes the caller puts after the header.
  p[0] = 0x32;
  p[1] = rosctr;
  p[2] = p[3] = 0;
  SetzeWort(p + 4, referenz);
  SetzeWort(p + 6, static_cast<unsigned>(par));
  SetzeWort(p + 8, static_cast<unsigned>(dat));
}

// One item address of a read or write job (12 bytes), byte access.
void Element(std::uint8_t* p, Bereich bereich, int db, int start, int anzahl) {
  p[0] = 0x12;
  p[1] = 0x0A;
  p[2] = 0x10;
  p[3] = 0x02;  // bytes
  SetzeWort(p + 4, static_cast<unsigned>(anzahl));
  // For areas other than data blocks the db argument is ignored and 0 is sent.
  SetzeWort(p + 6, bereich == Bereich::Datenbaustein ? static_cast<unsigned>(db) : 0u);
  // The enum value itself goes on the wire, so the enumerators of Bereich cannot be renumbered
  // freely.
  p[8] = static_cast<std::uint8_t>(bereich);
  // The address is a bit number in 24 bits: byte 300 becomes 2400 and is sent as 00 09 60.
  // GueltigeAdresse bounds start so that the product fits.
  const std::uint32_t bit = static_cast<std::uint32_t>(start) * 8u;
  p[9] = static_cast<std::uint8_t>(bit >> 16);
  p[10] = static_cast<std::uint8_t>(bit >> 8);
  p[11] = static_cast<std::uint8_t>(bit);
}

// Reads two decimal digits from one byte: 0x47 gives 47, while 0x4A is no decimal number and gives
// -1.
int Bcd(std::uint8_t b) {
  const int hi = b >> 4, lo = b & 15;
  if (hi > 9 || lo > 9) return -1;
  return hi * 10 + lo;
}

bool GueltigerBereich(Bereich b) {
  return b == Bereich::Eingaenge || b == Bereich::Ausgaenge || b == Bereich::Merker || b == Bereich::Datenbaustein;
}

}  // namespace

// Packs the type into the high byte, the rack into three bits and the slot into five: type 1, rack
// 1, slot 3 gives 0x0123. Larger values are cut by the masks, so slot 33 would address slot 1.
std::uint16_t FernerTsap(int verbindungstyp, int rack, int slot) {
  return static_cast<std::uint16_t>(((verbindungstyp & 0xFF) << 8) | ((rack & 7) << 5) | (slot & 31));
}

S7Client::~S7Client() { SchliesseSocket(); }

// Keeps the target, so a later call can reconnect. The PDU size is cleared because it was agreed
// for this connection alone; calling this again without a socket changes nothing.
void S7Client::SchliesseSocket() {
  if (m_socket >= 0) ::close(m_socket);
  m_socket = -1;
  m_pdu = 0;
}

// Forgetting the target stops the automatic reconnect: later calls return kFehlerNichtVerbunden
// until Verbinde is called again.
void S7Client::Trenne() {
  SchliesseSocket();
  m_zielBekannt = false;
}

// Passes the result through and closes the socket where a late or half-read reply could be taken
// for the answer to the next request. After kFehlerElement or kFehlerSteuerung the reply was read
// whole, so the connection stays usable.
int S7Client::Fehler(int ergebnis) {
  if (ergebnis == kFehlerZeit || ergebnis == kFehlerProtokoll || ergebnis == kFehlerGeschlossen ||
      ergebnis == kFehlerVerbindung)
    SchliesseSocket();
  return ergebnis;
}

int S7Client::WarteAuf(short ereignis, std::int64_t deadline) {
  for (;;) {
    const std::int64_t rest = deadline - Jetzt();
    if (rest <= 0) return kFehlerZeit;
    // With a hook, a wait of 25 ms is cut into about 10, 10 and 5 ms. Without one, the cap keeps
    // the cast to int from overflowing.
    const int scheibe = m_warten ? static_cast<int>(rest < kScheibeMs ? rest : kScheibeMs)
                                 : static_cast<int>(rest > 1000000 ? 1000000 : rest);
    pollfd p{m_socket, ereignis, 0};
    const int n = ::poll(&p, 1, scheibe);
    if (n < 0) {
      // The remaining time is computed afresh on each round, so signals cannot extend the wait.
      if (errno == EINTR) continue;
      return kFehlerVerbindung;
    }
    if (n > 0) {
      // Readiness is tested before the error flags, so data that arrived ahead of a hang-up is
      // still read. A failed connect may also count as ready here; its caller asks SO_ERROR for
      // the outcome.
      if ((p.revents & ereignis) != 0) return kOk;
      if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return kFehlerGeschlossen;
    }
    if (m_warten) m_warten();
    // Tested right after the hook, which may have cancelled this very call.
    if (m_abgebrochen) return kFehlerGeschlossen;
  }
}

int S7Client::SendeAlles(const std::uint8_t* daten, std::size_t laenge, std::int64_t deadline) {
  std::size_t gesendet = 0;
  while (gesendet < laenge) {
    // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE that would
    // end the process. A short send is continued from where it stopped.
    const ssize_t n = ::send(m_socket, daten + gesendet, laenge - gesendet, MSG_NOSIGNAL);
    if (n > 0) {
      gesendet += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int r = WarteAuf(POLLOUT, deadline);
      if (r != kOk) return r;
      continue;
    }
    return kFehlerGeschlossen;
  }
  return kOk;
}

// Reads exactly laenge bytes, so the start of a following frame stays in the socket. It tries recv
// first and waits only when nothing is there.
int S7Client::EmpfangeGenau(std::uint8_t* daten, std::size_t laenge, std::int64_t deadline) {
  std::size_t erhalten = 0;
  while (erhalten < laenge) {
    const ssize_t n = ::recv(m_socket, daten + erhalten, laenge - erhalten, 0);
    if (n > 0) {
      erhalten += static_cast<std::size_t>(n);
      continue;
    }
    // The peer has closed, possibly in the middle of a frame; the bytes so far are given up.
    if (n == 0) return kFehlerGeschlossen;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      const int r = WarteAuf(POLLIN, deadline);
      if (r != kOk) return r;
      continue;
    }
    return kFehlerGeschlossen;
  }
  return kOk;
}

int S7Client::EmpfangeRahmen(std::uint8_t* rahmen, std::size_t platz, std::size_t& laenge, std::int64_t deadline) {
  std::uint8_t kopf[kTpktKopf];
  int r = EmpfangeGenau(kopf, kTpktKopf, deadline);
  if (r != kOk) return r;
  if (kopf[0] != 3 || kopf[1] != 0) return kFehlerProtokoll;
  // This length includes the four header bytes: 27 here leaves 23 for rahmen.
  const std::size_t gesamt = Wort(kopf + 2);
  // Below a TPKT header and the shortest COTP header, or beyond what we can take.
  if (gesamt < kTpktKopf + 3 || gesamt - kTpktKopf > platz) return kFehlerProtokoll;
  laenge = gesamt - kTpktKopf;
  r = EmpfangeGenau(rahmen, laenge, deadline);
  if (r != kOk) return r;
  // COTP length indicator: the header after it must lie inside the frame.
  if (static_cast<std::size_t>(rahmen[0]) + 1 > laenge || rahmen[0] < 2) return kFehlerProtokoll;
  // Callers may now read rahmen[0] to rahmen[2] without a check, as both the frame and its COTP
  // header are at least 3 bytes long.
  return kOk;
}

int S7Client::SendePdu(const std::uint8_t* pdu, std::size_t laenge, std::int64_t deadline) {
  std::uint8_t rahmen[kMaxRahmen];
  // The 7 bytes are the TPKT header and the COTP data header: a PDU of 18 bytes goes out as 25. An
  // oversized one is refused before anything is sent.
  if (laenge + 7 > sizeof rahmen) return kFehlerArgument;
  rahmen[0] = 3;
  rahmen[1] = 0;
  SetzeWort(rahmen + 2, static_cast<unsigned>(laenge + 7));
  rahmen[4] = 2;     // COTP length indicator
  rahmen[5] = 0xF0;  // data
  rahmen[6] = 0x80;  // last data unit
  std::memcpy(rahmen + 7, pdu, laenge);
  return SendeAlles(rahmen, laenge + 7, deadline);
}

// Joins the payloads of one or more frames into one PDU, until a frame has the last-unit bit set.
int S7Client::EmpfangePdu(std::uint8_t* pdu, std::size_t platz, std::size_t& laenge, std::int64_t deadline) {
  laenge = 0;
  std::uint8_t rahmen[kMaxRahmen];
  for (;;) {
    std::size_t n = 0;
    const int r = EmpfangeRahmen(rahmen, sizeof rahmen, n, deadline);
    if (r != kOk) return r;
    // The data unit's header is as long as its length indicator says.
    if (rahmen[1] != 0xF0) return kFehlerProtokoll;
    const std::size_t kopf = static_cast<std::size_t>(rahmen[0]) + 1;
    // Cannot wrap below zero: EmpfangeRahmen has checked that the header lies inside the frame.
    const std::size_t nutz = n - kopf;
    if (laenge + nutz > platz) return kFehlerProtokoll;
    std::memcpy(pdu + laenge, rahmen + kopf, nutz);
    laenge += nutz;
    if ((rahmen[2] & 0x80) != 0) return kOk;
  }
}

std::uint16_t S7Client::NaechsteReferenz() {
  // Skips 0 when the counter wraps: 65535 is followed by 1.
  if (++m_referenz == 0) m_referenz = 1;
  return m_referenz;
}

// Sends one request and checks the frame of its reply. On kOk par and dat point into antwort, so
// they are valid only as long as the caller's buffer; their contents are left to the caller to
// check.
int S7Client::Auftrag(const std::uint8_t* pdu, std::size_t laenge, std::uint8_t rosctr, std::uint8_t* antwort,
                      std::size_t platz, const std::uint8_t*& par, std::size_t& parLaenge, const std::uint8_t*& dat,
                      std::size_t& datLaenge, std::int64_t deadline) {
  int r = SendePdu(pdu, laenge, deadline);
  if (r != kOk) return r;
  std::size_t n = 0;
  r = EmpfangePdu(antwort, platz, n, deadline);
  if (r != kOk) return r;
  // Reply types 2 and 3 carry two extra error bytes in the header; the clock's type 7 does not.
  const std::size_t kopf = (rosctr == 2 || rosctr == 3) ? 12 : 10;
  if (n < kopf || antwort[0] != 0x32 || antwort[1] != rosctr) return kFehlerProtokoll;
  // The reply must echo the request's reference, otherwise it belongs to some other job.
  if (Wort(antwort + 4) != Wort(pdu + 4)) return kFehlerProtokoll;
  parLaenge = Wort(antwort + 6);
  datLaenge = Wort(antwort + 8);
  // The parts must fill the PDU exactly: 10 bytes read give 12 + 2 + 14 = 28. This bounds par and
  // dat for the callers.
  if (kopf + parLaenge + datLaenge != n) return kFehlerProtokoll;
  // Tested after the lengths, so a malformed reply counts as a protocol error and not as a
  // refusal.
  if (kopf == 12 && (antwort[10] != 0 || antwort[11] != 0)) return kFehlerSteuerung;
  par = antwort + kopf;
  dat = par + parLaenge;
  return kOk;
}

int S7Client::Verbinde(const Ziel& ziel) {
  if (m_inAufruf) return kFehlerBelegt;
  SchliesseSocket();
  // Stored before the attempt, so a later call can try again even if this one fails.
  m_ziel = ziel;
  m_zielBekannt = true;
  // Makes calls from the wait hook fail with kFehlerBelegt while the connection is being set up.
  m_inAufruf = true;
  m_abgebrochen = false;
  const int r = Verbindungsaufbau(Jetzt() + m_ziel.verbindenMs);
  m_inAufruf = false;
  return r;
}

int S7Client::Verbindungsaufbau(std::int64_t deadline) {
  // Stamped before the attempt, so the reconnect pause runs from its start and covers failures
  // too.
  m_letzterVersuch = NowMs();
  const int r = Verbindungsschritte(deadline);
  // Fehler leaves the socket open after a refusal by the controller. Here it must go, since
  // Aufrufbeginn takes an open socket for a finished connection.
  if (r != kOk) SchliesseSocket();
  return r;
}

// Three steps share one deadline: TCP connect, the COTP connection with its TSAPs, and the S7
// setup that settles the PDU size.
int S7Client::Verbindungsschritte(std::int64_t deadline) {
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  // The address must be a dotted IPv4 number; a host name is refused here without a lookup.
  if (m_ziel.port <= 0 || m_ziel.port > 65535 || ::inet_pton(AF_INET, m_ziel.ip.c_str(), &adresse.sin_addr) != 1)
    return kFehlerArgument;
  adresse.sin_port = htons(static_cast<std::uint16_t>(m_ziel.port));

  // Non-blocking, so that connect, send and recv return at once and the waiting is left to
  // WarteAuf with its deadline and hook.
  m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_socket < 0) return kFehlerVerbindung;
  // Sends small requests at once instead of holding them back to be merged with later data.
  const int eins = 1;
  ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &eins, sizeof eins);
  if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
    if (errno != EINPROGRESS) return Fehler(kFehlerVerbindung);
    int r = WarteAuf(POLLOUT, deadline);
    // A cancel from the hook is reported as kFehlerVerbindung here, like a failed connect.
    if (r != kOk) return Fehler(r == kFehlerZeit ? kFehlerZeit : kFehlerVerbindung);
    // Writable only means that the attempt has ended; SO_ERROR says whether it succeeded.
    int fehler = 0;
    socklen_t l = sizeof fehler;
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &fehler, &l) != 0 || fehler != 0) return Fehler(kFehlerVerbindung);
  }

  // Connection request with both TSAPs and a TPDU size of 1024.
  std::uint8_t cr[22] = {3, 0, 0, 22, 17, 0xE0, 0, 0, 0, 1, 0, 0xC1, 2, 0, 0, 0xC2, 2, 0, 0, 0xC0, 1, 0x0A};
  // Offsets 13 and 17 are the value bytes behind the two TSAP headers C1 02 and C2 02.
  SetzeWort(cr + 13, m_ziel.lokalerTsap);
  SetzeWort(cr + 17, m_ziel.fernerTsap);
  int r = SendeAlles(cr, sizeof cr, deadline);
  if (r != kOk) return Fehler(r);
  std::uint8_t rahmen[kMaxRahmen];
  std::size_t n = 0;
  r = EmpfangeRahmen(rahmen, sizeof rahmen, n, deadline);
  if (r != kOk) return Fehler(r);
  // Connection confirm: code D0 and the fixed part of its header.
  if (rahmen[1] != 0xD0) return Fehler(rahmen[1] == 0x80 ? kFehlerVerbindung : kFehlerProtokoll);
  if (rahmen[0] < 6) return Fehler(kFehlerProtokoll);

  // Setup communication.
  std::uint8_t setup[18];
  Kopf(setup, 1, NaechsteReferenz(), 8, 0);
  const std::uint8_t par[8] = {0xF0, 0, 0, 1, 0, 1, 0, 0};
  std::memcpy(setup + 10, par, sizeof par);
  // Overwrites the last two parameter bytes with the PDU size we ask for.
  SetzeWort(setup + 16, kGewuenschtePdu);
  std::uint8_t antwort[kGewuenschtePdu];
  const std::uint8_t* p = nullptr;
  const std::uint8_t* d = nullptr;
  std::size_t pl = 0, dl = 0;
  r = Auftrag(setup, sizeof setup, 3, antwort, sizeof antwort, p, pl, d, dl, deadline);
  if (r != kOk) return Fehler(r);
  if (pl < 8 || p[0] != 0xF0) return Fehler(kFehlerProtokoll);
  const int pdu = Wort(p + 6);
  // The controller may lower the PDU, never raise it.
  if (pdu < kMinPdu || pdu > kGewuenschtePdu) return Fehler(kFehlerProtokoll);
  // Set last, once all steps have passed; InStuecken derives its piece size from it.
  m_pdu = pdu;
  return kOk;
}

int S7Client::Aufrufbeginn(std::int64_t& deadline) {
  m_abgebrochen = false;
  const std::int64_t beginn = Jetzt();
  // One deadline covers sending and receiving, so the longer time-out counts: 500 and 2000 ms give
  // 2000. With a reconnect limit of 1000 ms it moves to 3000, of which connecting may use the
  // first 1000.
  const int datenMs = m_ziel.sendenMs > m_ziel.empfangenMs ? m_ziel.sendenMs : m_ziel.empfangenMs;
  deadline = beginn + datenMs;
  // An open socket is taken as connected. If the peer has dropped it, this call fails and closes
  // it, and a later one reconnects.
  if (m_socket >= 0) return kOk;
  if (!m_zielBekannt) return kFehlerNichtVerbunden;
  // Within the pause calls fail at once, so an unreachable controller does not cost each of them a
  // full connect time-out.
  if (NowMs() - m_letzterVersuch < kWiederverbindenMs) return kFehlerNichtVerbunden;
  // Connecting again first: the call's deadline lies that much later.
  deadline += m_ziel.verbindenMs;
  return Verbindungsaufbau(beginn + m_ziel.verbindenMs);
}

int S7Client::LeseTeil(Bereich bereich, int db, int start, int anzahl, std::uint8_t* ziel, std::int64_t deadline) {
  std::uint8_t auftrag[24];
  Kopf(auftrag, 1, NaechsteReferenz(), 14, 0);
  auftrag[10] = 0x04;
  auftrag[11] = 1;
  Element(auftrag + 12, bereich, db, start, anzahl);
  std::uint8_t antwort[kGewuenschtePdu];
  const std::uint8_t* p = nullptr;
  const std::uint8_t* d = nullptr;
  std::size_t pl = 0, dl = 0;
  int r = Auftrag(auftrag, sizeof auftrag, 3, antwort, sizeof antwort, p, pl, d, dl, deadline);
  if (r != kOk) return r;
  if (pl != 2 || p[0] != 0x04 || p[1] != 1 || dl < 4) return kFehlerProtokoll;
  // Any other code is the controller's refusal of this item; the connection survives it.
  if (d[0] != 0xFF) return kFehlerElement;
  std::size_t bytes = Wort(d + 2);
  // 10 bytes may be announced as 80 bits, and (80 + 7) / 8 gives 10 again.
  if (d[1] == 0x03 || d[1] == 0x04)  // length given in bits
    bytes = (bytes + 7) / 8;
  else if (d[1] != 0x09 && d[1] != 0x07)
    return kFehlerProtokoll;
  // Exactly what was asked; a longer item is refused as well as a short one.
  if (bytes != static_cast<std::size_t>(anzahl) || 4 + bytes != dl) return kFehlerProtokoll;
  std::memcpy(ziel, d + 4, bytes);
  return kOk;
}

int S7Client::SchreibeTeil(Bereich bereich, int db, int start, int anzahl, const std::uint8_t* quelle,
                           std::int64_t deadline) {
  std::uint8_t auftrag[kGewuenschtePdu];
  // The payload starts at offset 28: header 10, function and count 2, address 12, data header 4.
  // kSchreibRahmen has to match this sum, and InStuecken keeps anzahl small enough for the buffer.
  const std::size_t laenge = static_cast<std::size_t>(kSchreibRahmen) + static_cast<std::size_t>(anzahl);
  Kopf(auftrag, 1, NaechsteReferenz(), 14, 4u + static_cast<unsigned>(anzahl));
  auftrag[10] = 0x05;
  auftrag[11] = 1;
  Element(auftrag + 12, bereich, db, start, anzahl);
  auftrag[24] = 0;
  auftrag[25] = 0x04;  // length in bits
  // This length is in bits, 80 for 10 bytes, while the one in the address element counts bytes.
  SetzeWort(auftrag + 26, static_cast<unsigned>(anzahl) * 8u);
  std::memcpy(auftrag + 28, quelle, static_cast<std::size_t>(anzahl));
  std::uint8_t antwort[kGewuenschtePdu];
  const std::uint8_t* p = nullptr;
  const std::uint8_t* d = nullptr;
  std::size_t pl = 0, dl = 0;
  int r = Auftrag(auftrag, laenge, 3, antwort, sizeof antwort, p, pl, d, dl, deadline);
  if (r != kOk) return r;
  // A write is answered with a single data byte, the result code of its one item.
  if (pl != 2 || p[0] != 0x05 || p[1] != 1 || dl != 1) return kFehlerProtokoll;
  return d[0] == 0xFF ? kOk : kFehlerElement;
}

namespace {
// Guards against a call from the wait hook of another call.
struct Aufrufsperre {
  bool& flag;
  bool frei;
  // frei records the old state before the flag is raised. A nested guard therefore finds it taken
  // and leaves it set for the outer call.
  explicit Aufrufsperre(bool& f) : flag(f), frei(!f) { flag = true; }
  ~Aufrufsperre() {
    if (frei) flag = false;
  }
};
bool GueltigeAdresse(int db, int start, int anzahl) {
  // The sum is formed in 64 bits, so a start close to the int limit cannot overflow past the test.
  return db >= 0 && db <= 0xFFFF && start >= 0 && anzahl > 0 && anzahl <= 0xFFFF &&
         static_cast<std::int64_t>(start) + anzahl <= 0x1FFFFF;
}
}  // namespace

// Shared frame of reads and writes: claims the client, checks the arguments, makes sure of a
// connection and calls teil for each piece with its address, size, buffer offset and the deadline.
template <class Teil>
int S7Client::InStuecken(Bereich bereich, int db, int start, int anzahl, const void* puffer, int rahmen, Teil teil) {
  Aufrufsperre sperre(m_inAufruf);
  if (!sperre.frei) return kFehlerBelegt;
  // Checked before Aufrufbeginn, so a bad argument causes no reconnect.
  if (puffer == nullptr || !GueltigerBereich(bereich) || !GueltigeAdresse(db, start, anzahl)) return kFehlerArgument;
  std::int64_t deadline = 0;
  int r = Aufrufbeginn(deadline);
  if (r != kOk) return Fehler(r);
  if (m_pdu < kMinPdu) return Fehler(kFehlerProtokoll);
  // With a PDU of 240 and 28 bytes of overhead a piece holds 212 bytes, and 500 bytes go as 212,
  // 212 and 76. kMinPdu must stay above the overhead, or the loop would make no progress.
  const int stueck = m_pdu - rahmen;
  // Every piece shares the call's one deadline.
  for (int erledigt = 0; erledigt < anzahl;) {
    const int n = anzahl - erledigt < stueck ? anzahl - erledigt : stueck;
    r = teil(start + erledigt, n, erledigt, deadline);
    // Pieces already done are not undone: after a failed write the controller may hold the first
    // part of the new data, after a failed read ziel holds the first part of the reply.
    if (r != kOk) return Fehler(r);
    erledigt += n;
  }
  return kOk;
}

int S7Client::Lese(Bereich bereich, int db, int start, int anzahl, std::uint8_t* ziel) {
  // ab is the address in the controller, versatz the place in the buffer: with start 100 and
  // pieces of 212, the second has 312 and 212.
  return InStuecken(bereich, db, start, anzahl, ziel, kLeseRahmen,
                    [&](int ab, int n, int versatz, std::int64_t deadline) {
                      return LeseTeil(bereich, db, ab, n, ziel + versatz, deadline);
                    });
}

int S7Client::Schreibe(Bereich bereich, int db, int start, int anzahl, const std::uint8_t* quelle) {
  // quelle is copied piece by piece while the hook may run in between, so its bytes must stay
  // unchanged until the call returns.
  return InStuecken(bereich, db, start, anzahl, quelle, kSchreibRahmen,
                    [&](int ab, int n, int versatz, std::int64_t deadline) {
                      return SchreibeTeil(bereich, db, ab, n, quelle + versatz, deadline);
                    });
}

int S7Client::LeseUhr(Uhrzeit& uhr) {
  Aufrufsperre sperre(m_inAufruf);
  if (!sperre.frei) return kFehlerBelegt;
  std::int64_t deadline = 0;
  int r = Aufrufbeginn(deadline);
  if (r != kOk) return Fehler(r);
  // User data, function group 4 (time), sub-function 1 (read clock).
  std::uint8_t auftrag[22];
  Kopf(auftrag, 7, NaechsteReferenz(), 8, 4);
  const std::uint8_t par[8] = {0x00, 0x01, 0x12, 0x04, 0x11, 0x47, 0x01, 0x00};
  std::memcpy(auftrag + 10, par, sizeof par);
  const std::uint8_t dat[4] = {0x0A, 0x00, 0x00, 0x00};
  std::memcpy(auftrag + 18, dat, sizeof dat);
  std::uint8_t antwort[kGewuenschtePdu];
  const std::uint8_t* p = nullptr;
  const std::uint8_t* d = nullptr;
  std::size_t pl = 0, dl = 0;
  r = Auftrag(auftrag, sizeof auftrag, 7, antwort, sizeof antwort, p, pl, d, dl, deadline);
  if (r != kOk) return Fehler(r);
  // Only the low half of p[5] is compared, so its upper half may differ from the request's 0x47.
  // The minimum of 12 parameter bytes covers the error word read from p[10] below.
  if (pl < 12 || p[0] != 0x00 || p[1] != 0x01 || p[2] != 0x12 || p[4] != 0x12 || (p[5] & 0x0F) != 0x07 ||
      p[6] != 0x01 || dl < 4)
    return Fehler(kFehlerProtokoll);
  // The controller understood the request but gives no clock.
  if (Wort(p + 10) != 0 || d[0] != 0xFF) return kUhrVerweigert;
  // Ten clock bytes follow the 4-byte data header, which makes 14.
  if (Wort(d + 2) != 10 || dl != 14) return Fehler(kFehlerProtokoll);
  const std::uint8_t* z = d + 4;
  // Decoding starts at z[1]. The low half of z[9] is no part of the time and is masked out, so it
  // cannot fail the digit test.
  const int werte[] = {Bcd(z[1]), Bcd(z[2]), Bcd(z[3]),
                       Bcd(z[4]), Bcd(z[5]), Bcd(z[6]),
                       Bcd(z[7]), Bcd(z[8]), Bcd(static_cast<std::uint8_t>(z[9] & 0xF0))};
  // All values are tested before uhr is written, so a failed call leaves it unchanged.
  for (int w : werte)
    if (w < 0) return Fehler(kFehlerProtokoll);
  // The first two values join to the year: 20 and 24 give 2024. With a leading 0 the next lines
  // decide, so 95 gives 1995 and 24 gives 2024.
  uhr.jahr = werte[0] * 100 + werte[1];
  if (werte[0] == 0)  // two-digit year: 90..99 are the 1990s
    uhr.jahr = werte[1] >= 90 ? 1900 + werte[1] : 2000 + werte[1];
  uhr.monat = werte[2];
  uhr.tag = werte[3];
  uhr.stunde = werte[4];
  uhr.minute = werte[5];
  uhr.sekunde = werte[6];
  // Three digits spread over two bytes: 0x45 and 0x6 in the upper half of the next give 45 * 10 +
  // 60 / 10 = 456.
  uhr.millisekunde = werte[7] * 10 + werte[8] / 10;
  return kOk;
}

}  // namespace s7
