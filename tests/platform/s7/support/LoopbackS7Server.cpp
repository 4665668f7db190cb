/*
 * Plays an S7 controller on the loopback interface, with one thread that serves one connection at
 * a time. Lauf accepts and hands the socket to Bediene, which answers the connection request, then
 * the setup, then read, write and clock jobs; Antworte frames each job reply and spoils it if a
 * fault is set. The test's thread and the server's share the settings, the memory and the log
 * under m_mutex. A pipe written by the destructor wakes every wait, so a test can end at any point
 * of a conversation.
 */
#include "platform/s7/support/LoopbackS7Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "support/Loopback.h"

namespace s7test {

namespace {

// Reads a big-endian word, the byte order of all three protocol layers here: 0x01, 0xE0 is 480.
std::uint16_t Wort(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
void Anhaengen16(std::vector<std::uint8_t>& v, unsigned w) {
  v.push_back(static_cast<std::uint8_t>(w >> 8));
  v.push_back(static_cast<std::uint8_t>(w));
}
// Two decimal digits in one byte, so 26 becomes 0x26; the value must lie between 0 and 99.
std::uint8_t Bcd(int v) { return static_cast<std::uint8_t>((v / 10) << 4 | (v % 10)); }

// Loops because send may take only part of the bytes. MSG_NOSIGNAL matters: a client that has
// already closed would otherwise raise SIGPIPE and end the whole test process.
bool SendeAlles(int s, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::send(s, p, n, MSG_NOSIGNAL);
    if (k <= 0) {
      if (k < 0 && errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// A TPKT frame around a COTP data unit.
std::vector<std::uint8_t> DtRahmen(const std::vector<std::uint8_t>& pdu, bool letzte = true) {
  // Four bytes of TPKT header and three of COTP come before the PDU. The TPKT length counts itself
  // and everything after it: a PDU of 20 bytes gives 27.
  std::vector<std::uint8_t> r(7 + pdu.size());
  // The last byte carries the end-of-unit bit; with 0x00 the receiver has to wait for another
  // frame before the PDU is complete.
  const std::uint8_t kopf[7] = {3, 0, 0, 0, 2, 0xF0, static_cast<std::uint8_t>(letzte ? 0x80 : 0x00)};
  std::copy(kopf, kopf + 7, r.begin());
  std::copy(pdu.begin(), pdu.end(), r.begin() + 7);
  r[2] = static_cast<std::uint8_t>(r.size() >> 8);
  r[3] = static_cast<std::uint8_t>(r.size());
  return r;
}

// The reply header: ack-data (3, 12 bytes) or user data (7, 10 bytes).
std::vector<std::uint8_t> Antwortkopf(std::uint8_t rosctr, std::uint16_t ref, std::size_t par, std::size_t dat,
                                      std::uint8_t klasse = 0, std::uint8_t code = 0) {
  // par and dat are only the announced lengths. The caller appends the parameter and data bytes
  // itself, in this order.
  std::vector<std::uint8_t> v = {0x32, rosctr, 0, 0};
  Anhaengen16(v, ref);
  Anhaengen16(v, static_cast<unsigned>(par));
  Anhaengen16(v, static_cast<unsigned>(dat));
  if (rosctr != 7) {
    v.push_back(klasse);
    v.push_back(code);
  }
  return v;
}

}  // namespace

// The listener and the pipe must exist before the thread starts, because Lauf polls both at once.
// A client may connect as soon as the constructor returns; its connection waits in the queue until
// it is accepted.
LoopbackS7Server::LoopbackS7Server(int pdu) : m_pdu(pdu) {
  m_listener = testnetz::OeffneZuhoerer(m_port);
  if (::pipe(m_stopp) != 0) throw std::runtime_error("loopback S7 server: no pipe");
  m_thread = std::thread([this] { Lauf(); });
}

LoopbackS7Server::~LoopbackS7Server() {
  // Nobody reads this byte, so the pipe stays readable and ends every poll, present or later. The
  // descriptors are closed only after the join, since the thread uses them until then.
  const char c = 1;
  (void)!::write(m_stopp[1], &c, 1);
  m_thread.join();
  ::close(m_listener);
  ::close(m_stopp[0]);
  ::close(m_stopp[1]);
}

// Takes effect at the next setup; a running connection keeps the size it agreed on.
void LoopbackS7Server::SetzePdu(int pdu) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_pdu = pdu;
}

// abAnfrage is the number of data requests to answer properly first: with 2, the third one is the
// first to be spoilt. This call does not reset the count of requests, so earlier ones count too.
void LoopbackS7Server::SetzeFehler(Fehlerart f, int abAnfrage) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_fehler = f;
  m_fehlerAb = abAnfrage;
}

void LoopbackS7Server::SetzeVerzoegerung(int ms) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_verzoegerungMs = ms;
}

// Waits on the stop pipe instead of sleeping, so the destructor does not have to sit out a long
// delay.
void LoopbackS7Server::Schlafe(int ms) {
  pollfd f{m_stopp[0], POLLIN, 0};
  ::poll(&f, 1, ms);
}

bool LoopbackS7Server::SendeTropfend(int s, const std::uint8_t* p, std::size_t n) {
  int ms;
  {
    // Copied and released before the loop; holding the lock during the delays would block the
    // test's calls to the server.
    std::lock_guard<std::mutex> l(m_mutex);
    ms = m_verzoegerungMs;
  }
  for (std::size_t i = 0; i < n; ++i) {
    Schlafe(ms);
    if (!SendeAlles(s, p + i, 1)) return false;
  }
  return true;
}

std::vector<Anfrage> LoopbackS7Server::Protokoll() {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_protokoll;
}

void LoopbackS7Server::LeereProtokoll() {
  std::lock_guard<std::mutex> l(m_mutex);
  m_protokoll.clear();
}

// Bediene calls this before it answers, so once a client call has its reply, its request is
// already in the log.
void LoopbackS7Server::Notiere(const Anfrage& a) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_protokoll.push_back(a);
}

// The caller must hold m_mutex. Only area 0x84 is split by block: block 100 has the key 0x840064,
// while the other areas ignore db. Each area appears zero-filled at its first use.
std::vector<std::uint8_t>& LoopbackS7Server::Speicher(std::uint8_t bereich, int db) {
  auto& s = m_speicher[bereich << 16 | (bereich == 0x84 ? db : 0)];
  if (s.empty()) s.assign(kSpeicher, 0);
  return s;
}

// Bytes that would go past the end of the area are dropped.
void LoopbackS7Server::Schreibe(std::uint8_t bereich, int db, int start, const std::vector<std::uint8_t>& bytes) {
  std::lock_guard<std::mutex> l(m_mutex);
  auto& s = Speicher(bereich, db);
  for (std::size_t i = 0; i < bytes.size() && start + i < s.size(); ++i) s[start + i] = bytes[i];
}

// The range is not checked here: start and start + anzahl must lie within kSpeicher.
std::vector<std::uint8_t> LoopbackS7Server::Lese(std::uint8_t bereich, int db, int start, int anzahl) {
  std::lock_guard<std::mutex> l(m_mutex);
  auto& s = Speicher(bereich, db);
  return std::vector<std::uint8_t>(s.begin() + start, s.begin() + start + anzahl);
}

void LoopbackS7Server::Lauf() {
  for (;;) {
    pollfd p[2] = {{m_listener, POLLIN, 0}, {m_stopp[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before accept, so a client still in the queue cannot delay the end.
    if (p[1].revents != 0) return;
    const int s = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0) continue;
    // Without Nagle's algorithm each small send leaves at once, which the faults that split a
    // reply into pieces depend on.
    const int eins = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &eins, sizeof eins);
    ++m_verbindungen;
    Bediene(s);
    ::close(s);
  }
}

// Serves one connection until the client or the test ends it.
void LoopbackS7Server::Bediene(int s) {
  bool stopp = false;
  // Reads exactly n bytes and returns false when the client closes, on an error or at the stop. It
  // polls the pipe along with the socket because a plain recv on a silent client would block the
  // destructor's join.
  auto empfange = [&](std::uint8_t* p, std::size_t n) {
    while (n > 0) {
      pollfd f[2] = {{s, POLLIN, 0}, {m_stopp[0], POLLIN, 0}};
      if (::poll(f, 2, -1) < 0) continue;
      if (f[1].revents != 0) {
        stopp = true;
        return false;
      }
      const ssize_t k = ::recv(s, p, n, 0);
      if (k <= 0) return false;
      p += k;
      n -= static_cast<std::size_t>(k);
    }
    return true;
  };
  // The TPKT length includes its own four bytes, so a frame of 22 leaves 18 in r. After that r[0]
  // is the COTP length indicator and r[1] the message code.
  auto empfangeRahmen = [&](std::vector<std::uint8_t>& r) {
    std::uint8_t kopf[4];
    if (!empfange(kopf, 4) || kopf[0] != 3) return false;
    const std::size_t n = Wort(kopf + 2);
    if (n < 7) return false;
    r.assign(n - 4, 0);
    return empfange(r.data(), r.size());
  };

  std::vector<std::uint8_t> r;
  // Connection request.
  if (!empfangeRahmen(r) || r.size() < 7 || r[1] != 0xE0) return;
  Anfrage cr;
  cr.art = Anfrage::Verbindung;
  // The parameters follow seven fixed bytes. The length indicator does not count itself, so they
  // end at r[0] + 1. Each is a code, a length and the value; one that reaches past the frame ends
  // the search.
  for (std::size_t i = 7; i + 1 < r.size() && i < static_cast<std::size_t>(r[0]) + 1;) {
    const std::uint8_t code = r[i], len = r[i + 1];
    if (i + 2 + len > r.size()) break;
    if (code == 0xC1 && len == 2) cr.lokalerTsap = Wort(&r[i + 2]);
    if (code == 0xC2 && len == 2) cr.fernerTsap = Wort(&r[i + 2]);
    i += 2 + len;
  }
  Notiere(cr);
  Fehlerart fehler;
  {
    // Read once per connection, for the handshake. Antworte reads the fault again for each reply,
    // so a test can change it while the connection stands.
    std::lock_guard<std::mutex> l(m_mutex);
    fehler = m_fehler;
  }
  if (fehler == Fehlerart::Stumm) {
    // Swallows input until the client gives up. Returning at once would close the socket, and the
    // client would see a closed connection instead of silence.
    std::uint8_t rest[256];
    while (empfange(rest, 1)) {
    }
    return;
  }
  if (fehler == Fehlerart::CCVerweigert) {
    // A disconnect request in place of the confirm: the regular way to refuse a connection.
    const std::uint8_t dr[] = {3, 0, 0, 11, 6, 0x80, 0, 1, 0, 0, 0};
    SendeAlles(s, dr, sizeof dr);
    return;
  }
  if (fehler == Fehlerart::CCVerstuemmelt) {
    // The length indicator says 17, but only four bytes follow it in this frame of 9. The socket
    // stays open afterwards, so the client must judge by the bytes and not by a close.
    const std::uint8_t cc[] = {3, 0, 0, 9, 0x11, 0xD0, 0, 1, 0};
    SendeAlles(s, cc, sizeof cc);
    std::uint8_t rest[1];
    while (empfange(rest, 1)) {
    }
    return;
  }
  // The connection confirm: 22 bytes, of which the length indicator counts 17 (all but the TPKT
  // header and itself). Code 0xC0 offers units of 2^10 = 1024 bytes; 0xC1 and 0xC2 return the
  // TSAPs the client sent.
  const std::uint8_t cc[] = {3,
                             0,
                             0,
                             22,
                             17,
                             0xD0,
                             0,
                             1,
                             0,
                             1,
                             0,
                             0xC0,
                             1,
                             0x0A,
                             0xC1,
                             2,
                             static_cast<std::uint8_t>(cr.lokalerTsap >> 8),
                             static_cast<std::uint8_t>(cr.lokalerTsap),
                             0xC2,
                             2,
                             static_cast<std::uint8_t>(cr.fernerTsap >> 8),
                             static_cast<std::uint8_t>(cr.fernerTsap)};
  if (!(fehler == Fehlerart::TropfenderAufbau ? SendeTropfend(s, cc, sizeof cc) : SendeAlles(s, cc, sizeof cc))) return;

  // Jobs until the client goes.
  while (!stopp && empfangeRahmen(r)) {
    // Requests must come in one piece with a three-byte COTP header. A request that breaks the
    // framing gets no reply: returning closes the connection, and the client notices that.
    if (r.size() < 3 || r[1] != 0xF0) return;
    std::vector<std::uint8_t> pdu(r.begin() + 3, r.end());
    if (pdu.size() < 10 || pdu[0] != 0x32) return;
    const std::uint16_t ref = Wort(&pdu[4]);
    const std::size_t parl = Wort(&pdu[6]), datl = Wort(&pdu[8]);
    // Header, parameters and data must fill the PDU exactly.
    if (10 + parl + datl != pdu.size()) return;
    const std::uint8_t* par = pdu.data() + 10;
    const std::uint8_t* dat = par + parl;

    if (pdu[1] == 1 && parl >= 8 && par[0] == 0xF0) {
      Anfrage a;
      a.art = Anfrage::Setup;
      a.pdu = Wort(par + 6);
      Notiere(a);
      int eigene;
      {
        std::lock_guard<std::mutex> l(m_mutex);
        eigene = m_pdu;
        // Kept for the size check on later jobs. The false sizes of the setup faults go only into
        // the reply and do not change it.
        m_vereinbart = a.pdu < m_pdu ? a.pdu : m_pdu;
      }
      int gegeben = a.pdu < eigene ? a.pdu : eigene;
      if (fehler == Fehlerart::SetupPduNull) gegeben = 0;
      if (fehler == Fehlerart::SetupPduRiesig) gegeben = 0xF000;
      std::vector<std::uint8_t> p = {0xF0, 0, 0, 1, 0, 1};
      Anhaengen16(p, static_cast<unsigned>(gegeben));
      // Cut before the header is built, so the announced length is 3 and matches; only the
      // parameters themselves are too few.
      if (fehler == Fehlerart::SetupKurz) p.resize(3);
      auto antwort = Antwortkopf(3, ref, p.size(), 0);
      antwort.insert(antwort.end(), p.begin(), p.end());
      if (!Antworte(s, antwort, ref, false)) return;
      continue;
    }

    std::vector<std::uint8_t> antwort;
    // Accepts a single item per job: function code and count, then twelve bytes of item make 14.
    if (pdu[1] == 1 && parl == 14 && (par[0] == 0x04 || par[0] == 0x05) && par[1] == 1) {
      const std::uint8_t* e = par + 2;
      Anfrage a;
      a.art = par[0] == 0x04 ? Anfrage::Lesen : Anfrage::Schreiben;
      a.anzahl = Wort(e + 4);
      a.db = Wort(e + 6);
      a.bereich = e[8];
      // The address is a 24-bit bit number, so byte 16 arrives as 128 and is shifted back by 3.
      a.start = static_cast<int>((static_cast<std::uint32_t>(e[9]) << 16 | e[10] << 8 | e[11]) >> 3);
      Notiere(a);
      // Taken only after Notiere, which locks the same mutex, and released at the end of this
      // branch, before Antworte locks it again.
      std::lock_guard<std::mutex> l(m_mutex);
      // The job must stay inside the memory and the request within the agreed PDU. At 64 a write
      // may carry 64 - 10 - 14 - 4 = 36 bytes.
      const bool passt = a.start + a.anzahl <= kSpeicher && 10 + parl + datl <= static_cast<std::size_t>(m_vereinbart);
      auto& sp = Speicher(a.bereich, a.db);
      if (a.art == Anfrage::Lesen) {
        // Return code 0xFF means success, 0x05 an address out of range; the 0x04 says that the
        // length after it is in bits. Forty bytes are announced as 320; a refused read has length
        // 0 and no bytes.
        std::vector<std::uint8_t> d = {static_cast<std::uint8_t>(passt ? 0xFF : 0x05), 0x04};
        int n = passt ? a.anzahl : 0;
        Anhaengen16(d, static_cast<unsigned>(n * 8));
        if (passt) d.insert(d.end(), sp.begin() + a.start, sp.begin() + a.start + n);
        const std::vector<std::uint8_t> p = {0x04, 1};
        antwort = Antwortkopf(3, ref, p.size(), d.size());
        antwort.insert(antwort.end(), p.begin(), p.end());
        antwort.insert(antwort.end(), d.begin(), d.end());
      } else {
        // The data part has a four-byte header of its own, so its length must be the byte count
        // plus 4. If not, nothing is stored and the item is answered with 0x05.
        const bool ok = passt && datl == 4u + static_cast<std::size_t>(a.anzahl);
        if (ok) std::memcpy(sp.data() + a.start, dat + 4, static_cast<std::size_t>(a.anzahl));
        const std::vector<std::uint8_t> p = {0x05, 1};
        antwort = Antwortkopf(3, ref, p.size(), 1);
        antwort.insert(antwort.end(), p.begin(), p.end());
        antwort.push_back(ok ? 0xFF : 0x05);
      }
    } else if (pdu[1] == 7 && parl == 8 && par[4] == 0x11 && par[5] == 0x47 && par[6] == 0x01) {
      Anfrage a;
      a.art = Anfrage::Uhr;
      Notiere(a);
      const std::vector<std::uint8_t> p = {0x00, 0x01, 0x12, 0x08, 0x12, 0x87, 0x01, 0x01, 0, 0, 0, 0};
      // Four bytes of data header announce ten more (0x0A). The last byte, 0x61, holds the third
      // digit of the milliseconds, 6, and the weekday, 1 for Sunday.
      const std::vector<std::uint8_t> d = {0xFF,    0x09,    0x00,   0x0A,   0x00,   Bcd(20), Bcd(26),
                                           Bcd(12), Bcd(27), Bcd(1), Bcd(2), Bcd(3), Bcd(45), 0x61};
      antwort = Antwortkopf(7, ref, p.size(), d.size());
      antwort.insert(antwort.end(), p.begin(), p.end());
      antwort.insert(antwort.end(), d.begin(), d.end());
    } else {
      // An unknown job leaves an empty entry in the log, so a test can see it, and ends the
      // connection.
      Notiere(Anfrage{});
      return;
    }
    if (!Antworte(s, antwort, ref, true)) return;
  }
}

// Sends a reply, spoilt as the fault says when it applies.
bool LoopbackS7Server::Antworte(int s, const std::vector<std::uint8_t>& pdu, std::uint16_t ref, bool datenanfrage) {
  // Returns false when Bediene has to end the connection. Changes to the PDU come first and the
  // frame is built from the result, so its length still fits; faults of the frame itself follow in
  // the second switch.
  Fehlerart f;
  int verzoegerung;
  {
    std::lock_guard<std::mutex> l(m_mutex);
    f = m_fehler;
    verzoegerung = m_verzoegerungMs;
    if (datenanfrage) {
      // The count goes up for data requests alone, never for the setup. The dripping fault belongs
      // to the handshake, so jobs are answered normally under it; in turn the setup reply ignores
      // faults meant for jobs.
      if (m_datenanfragen++ < m_fehlerAb || f == Fehlerart::TropfenderAufbau) f = Fehlerart::Keiner;
    } else if (f != Fehlerart::SetupPduNull && f != Fehlerart::SetupPduRiesig && f != Fehlerart::SetupKurz &&
               f != Fehlerart::TropfenderAufbau) {
      f = Fehlerart::Keiner;
    }
  }
  std::vector<std::uint8_t> p = pdu;
  const bool userdata = p[1] == 7;
  const std::size_t kopf = userdata ? 10 : 12;
  switch (f) {
    case Fehlerart::AntwortLaenger:
    case Fehlerart::AntwortKuerzer:
      if (!userdata && p.size() >= kopf + 2 && p[kopf] == 0x04) {
        // Changes the item and all lengths that describe it, so the reply is consistent in itself
        // and differs only from what was asked. For a read of 40 bytes it becomes 42 or 39, with
        // 336 or 312 bits and a data length of 46 or 43.
        const std::size_t d = kopf + 2;
        const int bits = Wort(&p[d + 2]);
        const int bytes = (bits + 7) / 8 + (f == Fehlerart::AntwortLaenger ? 2 : -1);
        p.resize(d + 4 + static_cast<std::size_t>(bytes < 0 ? 0 : bytes), 0x5A);
        p[d + 2] = static_cast<std::uint8_t>((bytes * 8) >> 8);
        p[d + 3] = static_cast<std::uint8_t>(bytes * 8);
        p[8] = static_cast<std::uint8_t>((p.size() - d) >> 8);
        p[9] = static_cast<std::uint8_t>(p.size() - d);
      }
      break;
    case Fehlerart::DatenUeberRahmen:
      // Overwrites the high byte of the data length: 44 becomes 0x7F2C, far more than the frame
      // holds.
      p[8] = 0x7F;
      break;
    case Fehlerart::FalscheKennung:
      p[0] = 0x33;
      break;
    case Fehlerart::FalscheSequenz:
      p[4] = static_cast<std::uint8_t>((ref + 7) >> 8);
      p[5] = static_cast<std::uint8_t>(ref + 7);
      break;
    case Fehlerart::KopfFehler:
      if (!userdata) {
        p[10] = 0x85;
        p[11] = 0x00;
      }
      break;
    case Fehlerart::ElementFehler:
      if (!userdata && p.size() > kopf + 2) p[kopf + 2] = 0x0A;
      break;
    case Fehlerart::PduUeberLaengen:
      // The two bytes are inside the frame but in neither of the header's lengths.
      p.push_back(0);
      p.push_back(0);
      break;
    case Fehlerart::DatenNachElement:
    case Fehlerart::BitlaengeKrumm:
      if (!userdata && p.size() >= kopf + 6 && p[kopf] == 0x04) {
        const std::size_t d = kopf + 2;
        if (f == Fehlerart::DatenNachElement) {
          // These two are counted in the data length but not in the item's bit count, so they lie
          // behind the only item.
          p.push_back(0x5A);
          p.push_back(0x5A);
          p[8] = static_cast<std::uint8_t>((p.size() - d) >> 8);
          p[9] = static_cast<std::uint8_t>(p.size() - d);
        } else {
          // Three bits fewer still round up to the same number of bytes: 320 becomes 317.
          const int bits = Wort(&p[d + 2]) - 3;
          p[d + 2] = static_cast<std::uint8_t>(bits >> 8);
          p[d + 3] = static_cast<std::uint8_t>(bits);
        }
      }
      break;
    case Fehlerart::UhrVerweigert:
      // 26 is the ten-byte header, twelve parameter bytes and the four-byte data header; the time
      // after them is cut off.
      if (userdata && p.size() >= 26) {
        p[20] = 0x80;  // parameter error code
        p[21] = 0x01;
        p[22] = 0x0A;  // data: object does not exist
        p.resize(26);
        p[24] = p[25] = 0;
        p[8] = 0;
        p[9] = 4;
      }
      break;
    default:
      break;
  }
  std::vector<std::uint8_t> rahmen = DtRahmen(p);
  switch (f) {
    case Fehlerart::TpktReserviert:
      rahmen[1] = 1;
      return SendeAlles(s, rahmen.data(), rahmen.size());
    case Fehlerart::CotpKennungEins:
      // Without its end-of-unit byte: the PDU follows the data code at once.
      rahmen.erase(rahmen.begin() + 6);
      // The length indicator counts only the data code now, and the frame is one byte shorter.
      rahmen[4] = 1;
      rahmen[2] = static_cast<std::uint8_t>(rahmen.size() >> 8);
      rahmen[3] = static_cast<std::uint8_t>(rahmen.size());
      return SendeAlles(s, rahmen.data(), rahmen.size());
    case Fehlerart::CotpLangerKopf: {
      // A length indicator of 4: two bytes more after the end-of-unit byte.
      rahmen.insert(rahmen.begin() + 7, {0xC0, 0x00});
      rahmen[4] = 4;
      rahmen[2] = static_cast<std::uint8_t>(rahmen.size() >> 8);
      rahmen[3] = static_cast<std::uint8_t>(rahmen.size());
      return SendeAlles(s, rahmen.data(), rahmen.size());
    }
    case Fehlerart::LangsameAntworten:
      Schlafe(verzoegerung);
      return SendeAlles(s, rahmen.data(), rahmen.size());
    case Fehlerart::TropfenderAufbau:
      return SendeTropfend(s, rahmen.data(), rahmen.size());
    case Fehlerart::TpktUeberRahmen:
      // Announces 65520 bytes, so the client would wait for data that never comes if it believed
      // the length.
      rahmen[2] = 0xFF;
      rahmen[3] = 0xF0;
      return SendeAlles(s, rahmen.data(), rahmen.size());
    case Fehlerart::TpktUnterKopf:
      // A length of 5 is less than the seven bytes of headers.
      rahmen[2] = 0;
      rahmen[3] = 5;
      return SendeAlles(s, rahmen.data(), rahmen.size());
    case Fehlerart::FalscheVersion:
      rahmen[0] = 2;
      return SendeAlles(s, rahmen.data(), rahmen.size());
    case Fehlerart::Fragmente: {
      // The first cut, after two bytes, splits even the TPKT header. A frame of 65 bytes goes out
      // as 0 to 2, 2 to 21, 21 to 43 and 43 to 65; the pauses let the client receive them apart.
      const std::size_t a = rahmen.size() / 3, b = 2 * rahmen.size() / 3;
      const std::size_t grenzen[] = {0, 2, a, b, rahmen.size()};
      for (int i = 0; i < 4; ++i) {
        if (!SendeAlles(s, rahmen.data() + grenzen[i], grenzen[i + 1] - grenzen[i])) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return true;
    }
    case Fehlerart::WinzigeFragmente:
      for (std::uint8_t b : rahmen) {
        if (!SendeAlles(s, &b, 1)) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
      return true;
    case Fehlerart::CotpFragmente: {
      // Two complete frames, each with its own headers, and only the second marked as the end:
      // here the client must join PDUs and not just bytes.
      const std::size_t mitte = p.size() / 2;
      auto erste = DtRahmen(std::vector<std::uint8_t>(p.begin(), p.begin() + static_cast<long>(mitte)), false);
      auto zweite = DtRahmen(std::vector<std::uint8_t>(p.begin() + static_cast<long>(mitte), p.end()), true);
      return SendeAlles(s, erste.data(), erste.size()) && SendeAlles(s, zweite.data(), zweite.size());
    }
    case Fehlerart::SchliesstMitten:
      SendeAlles(s, rahmen.data(), rahmen.size() / 2);
      // Makes Bediene return, and Lauf then closes the socket with half the reply sent.
      return false;
    case Fehlerart::Stumm:
    case Fehlerart::StummBeiDaten:
      // True keeps the connection open without an answer, so the client runs into its time-out.
      return true;
    case Fehlerart::Muell: {
      std::vector<std::uint8_t> m(48);
      // The first byte is 11 and not the version 3, so the very start cannot be taken for a frame.
      for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(i * 37 + 11);
      return SendeAlles(s, m.data(), m.size());
    }
    default:
      return SendeAlles(s, rahmen.data(), rahmen.size());
  }
}

}  // namespace s7test
