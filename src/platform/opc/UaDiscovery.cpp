/*
 * Asks an OPC UA server for its endpoints over a plain TCP connection without security.
 * FrageEndpunkte splits the URL and connects, then runs the exchange in the order the protocol
 * demands: hello, open channel, endpoint request, close. One deadline, set at the start, covers
 * the waits on the socket. The Kanal record carries the buffer limits from the hello, and the
 * channel id, token and running numbers from there on. Each step returns an Ausgang, and the first
 * one that is not Ok ends the exchange.
 */
#include "platform/opc/UaDiscovery.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/opc/UaBinaer.h"

namespace opcua {
namespace {

using Uhr = std::chrono::steady_clock;

// Owns the socket and closes it on destruction, so it cannot be copied. Every wait uses what is
// left until m_frist, so many small delays cannot add up beyond it.
class Verbindung {
 public:
  explicit Verbindung(Uhr::time_point frist) : m_frist(frist) {}
  ~Verbindung() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Verbindung(const Verbindung&) = delete;
  Verbindung& operator=(const Verbindung&) = delete;

  Ausgang Verbinde(const std::string& host, int port);
  Ausgang Sende(const std::vector<std::uint8_t>& bytes);
  // One chunk: its 8-byte header and body. The size must lie in [8, limit].
  Ausgang Empfange(std::vector<std::uint8_t>& chunk, std::uint32_t limit);

 private:
  int RestMs() const {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(m_frist - Uhr::now()).count();
    return rest > 0 ? static_cast<int>(rest) : 0;
  }
  Ausgang Warte(short ereignis);
  Ausgang Lies(std::uint8_t* ziel, std::size_t n);

  Uhr::time_point m_frist;
  int m_fd = -1;
};

// Ok also covers an error or hang-up on the socket, because poll reports those as events; the next
// socket call then brings the actual error. The remaining time is worked out anew after each
// interruption.
Ausgang Verbindung::Warte(short ereignis) {
  for (;;) {
    const int rest = RestMs();
    if (rest <= 0) return Ausgang::Zeit;
    pollfd p{m_fd, ereignis, 0};
    const int n = ::poll(&p, 1, rest);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Ausgang::KeineVerbindung;
    if (n == 0) return Ausgang::Zeit;
    return Ausgang::Ok;
  }
}

Ausgang Verbindung::Verbinde(const std::string& host, int port) {
  addrinfo hinweis{};
  hinweis.ai_family = AF_UNSPEC;
  hinweis.ai_socktype = SOCK_STREAM;
  addrinfo* liste = nullptr;
  const std::string dienst = std::to_string(port);
  if (::getaddrinfo(host.c_str(), dienst.c_str(), &hinweis, &liste) != 0 || liste == nullptr) {
    return Ausgang::KeineVerbindung;
  }
  Ausgang ergebnis = Ausgang::KeineVerbindung;
  // Tries the resolved addresses in order, for instance IPv6 and then IPv4, until one connects.
  for (addrinfo* a = liste; a != nullptr; a = a->ai_next) {
    // Non-blocking from the start, so connect, send and recv return at once and the waiting is
    // done in Warte, under the deadline.
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    m_fd = fd;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      ergebnis = Ausgang::Ok;
      break;
    }
    if (errno == EINPROGRESS) {
      ergebnis = Warte(POLLOUT);
      if (ergebnis == Ausgang::Ok) {
        // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded. On
        // success the loop is left before the close below, and m_fd stays open.
        int fehler = 0;
        socklen_t laenge = sizeof fehler;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &fehler, &laenge) == 0 && fehler == 0) break;
        ergebnis = Ausgang::KeineVerbindung;
      }
    }
    ::close(fd);
    m_fd = -1;
    // After a time-out nothing is left of the deadline for another address. A refused one lets the
    // loop go on.
    if (ergebnis == Ausgang::Zeit) break;
  }
  ::freeaddrinfo(liste);
  return ergebnis;
}

Ausgang Verbindung::Sende(const std::vector<std::uint8_t>& bytes) {
  std::size_t gesendet = 0;
  while (gesendet < bytes.size()) {
    // MSG_NOSIGNAL turns a connection closed by the server into an error code; otherwise SIGPIPE
    // could end the program.
    const ssize_t n = ::send(m_fd, bytes.data() + gesendet, bytes.size() - gesendet, MSG_NOSIGNAL);
    if (n > 0) {
      gesendet += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const Ausgang a = Warte(POLLOUT);
      if (a != Ausgang::Ok) return a;
      continue;
    }
    return Ausgang::KeineVerbindung;
  }
  return Ausgang::Ok;
}

// Returns Ok only when all n bytes have arrived, since TCP may deliver them in pieces. With n = 0
// it returns Ok without touching the socket, as for a chunk that is only a header.
Ausgang Verbindung::Lies(std::uint8_t* ziel, std::size_t n) {
  std::size_t gelesen = 0;
  while (gelesen < n) {
    const ssize_t r = ::recv(m_fd, ziel + gelesen, n - gelesen, 0);
    if (r > 0) {
      gelesen += static_cast<std::size_t>(r);
      continue;
    }
    if (r == 0) return Ausgang::Protokoll;  // closed in the middle of a reply
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      const Ausgang a = Warte(POLLIN);
      if (a != Ausgang::Ok) return a;
      continue;
    }
    return Ausgang::KeineVerbindung;
  }
  return Ausgang::Ok;
}

Ausgang Verbindung::Empfange(std::vector<std::uint8_t>& chunk, std::uint32_t limit) {
  chunk.assign(8, 0);
  const Ausgang a = Lies(chunk.data(), 8);
  if (a != Ausgang::Ok) return a;
  // Bytes 4 to 7 hold the size, header included: a size of 28 leaves 20 bytes to read. It is
  // checked before the resize, so the server cannot make us allocate more than limit.
  UaLeser kopf(chunk.data() + 4, 4);
  const std::uint32_t groesse = kopf.U32();
  if (groesse < 8 || groesse > limit) return Ausgang::Protokoll;
  chunk.resize(groesse);
  return Lies(chunk.data() + 8, groesse - 8);
}

// Compares the three letters only. The fourth byte is the chunk kind, which the callers look at
// themselves; the length check here covers it.
bool IstTyp(const std::vector<std::uint8_t>& chunk, const char* typ) {
  return chunk.size() >= 4 && std::memcmp(chunk.data(), typ, 3) == 0;
}

// Drops control characters from text sent by the server and limits its length. Bytes from 0x80 up
// pass, so UTF-8 stays whole. When the first byte to be cut off continues a character, the cut
// moves back to that character's lead byte and removes it as well.
std::string Klartext(std::string s) {
  std::string aus;
  aus.reserve(s.size());
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    aus.push_back(c);
  }
  if (aus.size() > kMaxNamenslaenge) {
    std::size_t ende = kMaxNamenslaenge;
    // Never cut a UTF-8 sequence in two.
    while (ende > 0 && (static_cast<unsigned char>(aus[ende]) & 0xC0) == 0x80) --ende;
    aus.resize(ende);
  }
  return aus;
}

struct Kanal {
  std::uint32_t kanal = 0;
  std::uint32_t token = 0;
  // Sequence number and request id both start at 1 and move on together after each completed
  // exchange: opening uses 1, the endpoint request 2, closing after a success 3.
  std::uint32_t sequenz = 1;
  std::uint32_t anfrage = 1;
  std::uint32_t empfangsgrenze = kEmpfangspuffer;  // largest chunk the server may send us
  std::uint32_t sendegrenze = kEmpfangspuffer;     // largest chunk the server takes
};

void SymmetrischerKopf(UaSchreiber& s, const Kanal& k) {
  s.U32(k.kanal);
  s.U32(k.token);
  s.U32(k.sequenz);
  s.U32(k.anfrage);
}

// Reads a whole MSG reply, chunk after chunk, into its body.
Ausgang EmpfangeNachricht(Verbindung& v, const Kanal& k, std::vector<std::uint8_t>& rumpf) {
  rumpf.clear();
  std::vector<std::uint8_t> chunk;
  for (;;) {
    const Ausgang a = v.Empfange(chunk, k.empfangsgrenze);
    if (a != Ausgang::Ok) return a;
    if (IstTyp(chunk, "ERR")) return Ausgang::Abgewiesen;
    // 24 is the 8-byte message header plus the four 32-bit numbers that SymmetrischerKopf writes
    // for the other direction.
    if (!IstTyp(chunk, "MSG") || chunk.size() < 24) return Ausgang::Protokoll;
    UaLeser kopf(chunk.data() + 8, 16);
    if (kopf.U32() != k.kanal) return Ausgang::Protokoll;
    const char teil = static_cast<char>(chunk[3]);
    // 'A' aborts the message, 'C' announces more chunks and 'F' marks the last one.
    if (teil == 'A') return Ausgang::Abgewiesen;
    if (teil != 'C' && teil != 'F') return Ausgang::Protokoll;
    // Checked before appending, so an endless run of 'C' chunks ends here and rumpf stays within
    // kMaxNachricht.
    if (rumpf.size() + chunk.size() - 24 > kMaxNachricht) return Ausgang::Protokoll;
    rumpf.insert(rumpf.end(), chunk.begin() + 24, chunk.end());
    if (teil == 'F') return Ausgang::Ok;
  }
}

Ausgang Hallo(Verbindung& v, const std::string& url, Kanal& k) {
  UaSchreiber s;
  s.BeginneNachricht("HEL");
  s.U32(0);  // protocol version
  s.U32(kEmpfangspuffer);
  s.U32(kEmpfangspuffer);
  s.U32(static_cast<std::uint32_t>(kMaxNachricht));
  s.U32(0);  // chunk count: no limit
  s.Text(url);
  s.SchliesseNachricht();
  Ausgang a = v.Sende(s.Bytes());
  if (a != Ausgang::Ok) return a;
  std::vector<std::uint8_t> chunk;
  a = v.Empfange(chunk, kEmpfangspuffer);
  if (a != Ausgang::Ok) return a;
  if (IstTyp(chunk, "ERR")) return Ausgang::Abgewiesen;
  // Empfange has made sure of at least 8 bytes, so chunk[3] and the body start at 8 exist.
  if (!IstTyp(chunk, "ACK") || chunk[3] != 'F') return Ausgang::Protokoll;
  UaLeser l(chunk.data() + 8, chunk.size() - 8);
  (void)l.U32();
  // The names are from the server's side: what it can receive limits what we send, and what it
  // sends limits what we must accept. Less than 8192 bytes is below what the protocol allows.
  const std::uint32_t empfang = l.U32();
  const std::uint32_t senden = l.U32();
  if (l.Fehler() || empfang < 8192 || senden < 8192) return Ausgang::Protokoll;
  k.sendegrenze = empfang;
  // Our own limit only ever shrinks: a server that announces larger chunks is still held to
  // kEmpfangspuffer.
  if (senden < k.empfangsgrenze) k.empfangsgrenze = senden;
  return Ausgang::Ok;
}

Ausgang OeffneKanal(Verbindung& v, Kanal& k, int zeitlimitMs) {
  UaSchreiber s;
  s.BeginneNachricht("OPN");
  // Channel id 0 asks for a new channel; the server gives the real id in its reply.
  s.U32(0);
  s.Text(kPolicyNone);
  s.NullText();  // sender certificate
  s.NullText();  // receiver thumbprint
  s.U32(k.sequenz);
  s.U32(k.anfrage);
  s.Knoten(kOpenSecureChannelRequest);
  s.Anfragekopf(k.anfrage, static_cast<std::uint32_t>(zeitlimitMs));
  s.U32(0);  // client protocol version
  s.I32(0);  // issue
  s.I32(1);  // security mode None
  s.NullText();
  // Requested lifetime of the channel in milliseconds, one minute.
  s.U32(60000);
  s.SchliesseNachricht();
  // Requests are sent as one chunk and never split, so one above the server's limit cannot be sent
  // at all.
  if (s.Bytes().size() > k.sendegrenze) return Ausgang::Protokoll;
  Ausgang a = v.Sende(s.Bytes());
  if (a != Ausgang::Ok) return a;
  std::vector<std::uint8_t> chunk;
  a = v.Empfange(chunk, k.empfangsgrenze);
  if (a != Ausgang::Ok) return a;
  if (IstTyp(chunk, "ERR")) return Ausgang::Abgewiesen;
  if (!IstTyp(chunk, "OPN") || chunk[3] != 'F') return Ausgang::Protokoll;
  UaLeser l(chunk.data() + 8, chunk.size() - 8);
  const std::uint32_t kanal = l.U32();
  // Security policy, server certificate and receiver thumbprint, which are not needed without
  // security but have to be consumed to reach the next field.
  l.UeberspringeText();
  l.UeberspringeText();
  l.UeberspringeText();
  l.Ueberspringe(8);  // sequence number, request id
  const std::uint32_t typ = l.Knoten();
  // Asked before the type is compared, because a failed reader's id means nothing.
  if (l.Fehler()) return Ausgang::Protokoll;
  if (typ == kServiceFault) return Ausgang::Abgewiesen;
  if (typ != kOpenSecureChannelResponse) return Ausgang::Protokoll;
  // A result other than 0 is a refusal by the server, unless the header itself broke off while
  // being read.
  if (l.Antwortkopf() != 0) return l.Fehler() ? Ausgang::Protokoll : Ausgang::Abgewiesen;
  (void)l.U32();  // server protocol version
  const std::uint32_t tokenKanal = l.U32();
  const std::uint32_t token = l.U32();
  // Creation time of the token (8 bytes) and the lifetime granted (4 bytes).
  l.Ueberspringe(8 + 4);
  l.UeberspringeText();  // server nonce
  // The channel id stands in the message header and again in the token; both must agree. k is
  // changed only after this, so a bad reply leaves it as it was.
  if (l.Fehler() || tokenKanal != kanal) return Ausgang::Protokoll;
  k.kanal = kanal;
  k.token = token;
  ++k.sequenz;
  ++k.anfrage;
  return Ausgang::Ok;
}

// Reads the fields in the order of the encoding. The unwanted ones must be skipped one by one, as
// their lengths vary and the next field is found only behind them.
bool LiesEndpunkt(UaLeser& l, Endpunkt& e) {
  e.EndpointUrl = Klartext(l.Text(1024));
  l.UeberspringeText();  // application uri
  l.UeberspringeText();  // product uri
  e.ApplicationName = Klartext(l.LokalText(1024));
  e.ApplicationType = l.I32();
  l.UeberspringeText();  // gateway server uri
  l.UeberspringeText();  // discovery profile uri
  l.UeberspringeTextfeld();
  l.UeberspringeText();  // server certificate
  e.SecurityMode = l.I32();
  e.SecurityPolicyUri = Klartext(l.Text(1024));
  // A token policy takes at least 20 bytes: four strings with a 4-byte length each and a 4-byte
  // token type.
  const std::int32_t tokens = l.Anzahl(20);
  for (std::int32_t i = 0; i < tokens && !l.Fehler(); ++i) {
    l.UeberspringeText();
    l.Ueberspringe(4);
    l.UeberspringeText();
    l.UeberspringeText();
    l.UeberspringeText();
  }
  l.UeberspringeText();  // transport profile
  l.Ueberspringe(1);     // security level
  return !l.Fehler();
}

Ausgang FrageEndpunkteAb(Verbindung& v, Kanal& k, const std::string& url, int zeitlimitMs,
                         std::vector<Endpunkt>& endpunkte) {
  UaSchreiber s;
  s.BeginneNachricht("MSG");
  SymmetrischerKopf(s, k);
  s.Knoten(kGetEndpointsRequest);
  s.Anfragekopf(k.anfrage, static_cast<std::uint32_t>(zeitlimitMs));
  s.Text(url);
  s.I32(0);  // locale ids
  s.I32(0);  // profile uris
  s.SchliesseNachricht();
  if (s.Bytes().size() > k.sendegrenze) return Ausgang::Protokoll;
  Ausgang a = v.Sende(s.Bytes());
  if (a != Ausgang::Ok) return a;
  std::vector<std::uint8_t> rumpf;
  a = EmpfangeNachricht(v, k, rumpf);
  if (a != Ausgang::Ok) return a;
  UaLeser l(rumpf.data(), rumpf.size());
  const std::uint32_t typ = l.Knoten();
  if (l.Fehler()) return Ausgang::Protokoll;
  if (typ == kServiceFault) return Ausgang::Abgewiesen;
  if (typ != kGetEndpointsResponse) return Ausgang::Protokoll;
  if (l.Antwortkopf() != 0) return l.Fehler() ? Ausgang::Protokoll : Ausgang::Abgewiesen;
  // The least bytes one endpoint description can take.
  const std::int32_t n = l.Anzahl(50);
  // The 50 above is twelve 4-byte lengths, counts and enumerations, the mask byte of the name and
  // the security level: 12 * 4 + 1 + 1. The list is collected here first, so endpunkte stays
  // untouched when a later entry is broken.
  std::vector<Endpunkt> gelesen;
  for (std::int32_t i = 0; i < n; ++i) {
    Endpunkt e;
    if (!LiesEndpunkt(l, e)) return Ausgang::Protokoll;
    gelesen.push_back(std::move(e));
  }
  if (l.Fehler()) return Ausgang::Protokoll;
  endpunkte = std::move(gelesen);
  ++k.sequenz;
  ++k.anfrage;
  return Ausgang::Ok;
}

// A courtesy to the server: no reply is awaited and a failed send is ignored, as the outcome of
// the query is already settled.
void SchliesseKanal(Verbindung& v, const Kanal& k) {
  UaSchreiber s;
  s.BeginneNachricht("CLO");
  SymmetrischerKopf(s, k);
  s.Knoten(kCloseSecureChannelRequest);
  s.Anfragekopf(k.anfrage, 0);
  s.SchliesseNachricht();
  (void)v.Sende(s.Bytes());
}

}  // namespace

bool ZerlegeUrl(const std::string& url, std::string& host, int& port) {
  static constexpr std::string_view schema = "opc.tcp://";
  if (url.size() <= schema.size() || url.compare(0, schema.size(), schema) != 0) return false;
  std::string rest = url.substr(schema.size());
  const std::size_t pfad = rest.find('/');
  if (pfad != std::string::npos) rest.resize(pfad);
  std::size_t doppelpunkt = rest.rfind(':');
  std::string portText = "4840";
  // An IPv6 address contains colons itself, so it stands in brackets and the port is looked for
  // behind the closing one.
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t zu = rest.find(']');
    if (zu == std::string::npos) return false;
    host = rest.substr(1, zu - 1);
    if (zu + 1 < rest.size()) {
      if (rest[zu + 1] != ':') return false;
      portText = rest.substr(zu + 2);
    }
  } else if (doppelpunkt != std::string::npos) {
    host = rest.substr(0, doppelpunkt);
    portText = rest.substr(doppelpunkt + 1);
  } else {
    host = rest;
  }
  // At most five digits keep p at 99999 or less, so the sum below cannot overflow. A colon without
  // a port is refused.
  if (host.empty() || portText.empty() || portText.size() > 5) return false;
  int p = 0;
  for (const char c : portText) {
    if (c < '0' || c > '9') return false;
    p = p * 10 + (c - '0');
  }
  if (p <= 0 || p > 65535) return false;
  port = p;
  return true;
}

Ergebnis FrageEndpunkte(const std::string& url, int zeitlimitMs) {
  Ergebnis ergebnis;
  std::string host;
  int port = 0;
  // A URL that cannot be split returns the Ergebnis as constructed, without any network access.
  if (!ZerlegeUrl(url, host, port)) return ergebnis;
  // A limit of 0 or less sets the deadline to now, so the first wait ends in Ausgang::Zeit.
  Verbindung v(Uhr::now() + std::chrono::milliseconds(zeitlimitMs > 0 ? zeitlimitMs : 0));
  ergebnis.ausgang = v.Verbinde(host, port);
  if (ergebnis.ausgang != Ausgang::Ok) return ergebnis;
  Kanal k;
  ergebnis.ausgang = Hallo(v, url, k);
  if (ergebnis.ausgang != Ausgang::Ok) return ergebnis;
  ergebnis.ausgang = OeffneKanal(v, k, zeitlimitMs);
  if (ergebnis.ausgang != Ausgang::Ok) return ergebnis;
  ergebnis.ausgang = FrageEndpunkteAb(v, k, url, zeitlimitMs, ergebnis.endpunkte);
  // Sent after a failed query too, since the channel is open by then.
  SchliesseKanal(v, k);
  if (ergebnis.ausgang != Ausgang::Ok) ergebnis.endpunkte.clear();
  return ergebnis;
}

// One name per matching endpoint, in the given order and with repeats: a server with three
// endpoints appears three times. Type 0 is a plain server; clients and discovery servers are left
// out.
std::vector<std::string> Servernamen(const std::vector<Endpunkt>& endpunkte) {
  std::vector<std::string> namen;
  for (const Endpunkt& e : endpunkte) {
    if (e.ApplicationType == 0 && !e.ApplicationName.empty()) namen.push_back(e.ApplicationName);
  }
  return namen;
}

// Mode 3 gives "<url> (SignAndEncrypt) <policy>"; a mode outside 1 to 3 is shown as "Invalid".
std::string Endpunkttext(const Endpunkt& e) {
  const char* modus = "Invalid";
  switch (e.SecurityMode) {
    case 1:
      modus = "None";
      break;
    case 2:
      modus = "Sign";
      break;
    case 3:
      modus = "SignAndEncrypt";
      break;
    default:
      break;
  }
  return e.EndpointUrl + " (" + modus + ") " + e.SecurityPolicyUri;
}

}  // namespace opcua
