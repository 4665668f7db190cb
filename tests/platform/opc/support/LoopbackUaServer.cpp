/*
 * Plays a small OPC UA server for the tests on a thread of its own, one connection at a time. Lauf
 * accepts and hands the socket to Bediene, which reads a framed request, logs its type and answers
 * by type until the client closes, a fault ends the talk or the stop arrives. The chosen fault
 * spoils one step and leaves the rest well formed, so a test sees the client's reaction to just
 * that. Endpoints and log are shared with the test thread under m_mutex; a pipe wakes both poll
 * loops for the stop.
 */
#include "platform/opc/support/LoopbackUaServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "platform/opc/UaBinaer.h"
#include "support/Loopback.h"

namespace uatest {
namespace {

// Handed out in the OPN answer and repeated in every MSG answer. Fixed values suffice, as
// connections are served one after another.
constexpr std::uint32_t kKanal = 7;
constexpr std::uint32_t kToken = 1;

// Loops because recv may return fewer bytes than asked for. False means the peer closed or an
// error came up; n == 0 succeeds without a read, as for a message without a body.
bool LiesGenau(int s, std::uint8_t* ziel, std::size_t n) {
  std::size_t gelesen = 0;
  while (gelesen < n) {
    const ssize_t r = ::recv(s, ziel + gelesen, n - gelesen, 0);
    if (r <= 0) return false;
    gelesen += static_cast<std::size_t>(r);
  }
  return true;
}

// MSG_NOSIGNAL keeps a client that has already hung up from ending the test process with SIGPIPE.
// A failed send just stops; the next read in Bediene then ends the connection.
void SendeAlles(int s, const std::vector<std::uint8_t>& b, bool einzeln = false) {
  std::size_t gesendet = 0;
  while (gesendet < b.size()) {
    const std::size_t stueck = einzeln ? 1 : b.size() - gesendet;
    const ssize_t n = ::send(s, b.data() + gesendet, stueck, MSG_NOSIGNAL);
    if (n <= 0) return;
    gesendet += static_cast<std::size_t>(n);
  }
}

// The encoding carries no field names, so the order of these calls is the format: a field left out
// or swapped shifts everything after it. Absent strings still need their NullText, and arrays
// start with their count.
void SchreibeEndpunkt(opcua::UaSchreiber& w, const opcua::Endpunkt& e) {
  w.Text(e.EndpointUrl);
  w.Text("urn:test:" + e.ApplicationName);
  w.Text("urn:test:product");
  w.LokalText(e.ApplicationName);
  w.I32(e.ApplicationType);
  w.NullText();
  w.NullText();
  w.I32(1);
  w.Text(e.EndpointUrl);
  w.NullText();  // certificate
  w.I32(e.SecurityMode);
  w.Text(e.SecurityPolicyUri);
  w.I32(1);  // one anonymous token policy
  w.Text("anonymous");
  w.I32(0);
  w.NullText();
  w.NullText();
  w.NullText();
  w.Text("http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary");
  w.Byte(static_cast<std::uint8_t>(e.SecurityMode));
}

// Starts a message and leaves it open: the caller appends the body and calls SchliesseNachricht.
// 'C' announces further chunks, 'F' marks the last.
void Symmetrisch(opcua::UaSchreiber& w, char teil, std::uint32_t sequenz, std::uint32_t anfrage) {
  w.BeginneNachricht("MSG", teil);
  w.U32(kKanal);
  w.U32(kToken);
  w.U32(sequenz);
  w.U32(anfrage);
}

std::vector<std::uint8_t> Fehlermeldung() {
  opcua::UaSchreiber w;
  w.BeginneNachricht("ERR");
  w.U32(0x80010000);
  w.Text("nein");
  w.SchliesseNachricht();
  return w.Bytes();
}

}  // namespace

LoopbackUaServer::LoopbackUaServer() {
  m_listener = testnetz::OeffneZuhoerer(m_port);
  // Listener and pipe must exist before the thread starts, since Lauf polls both at once.
  if (::pipe(m_stopp) != 0) throw std::runtime_error("loopback UA server: no pipe");
  m_thread = std::thread([this] { Lauf(); });
}

LoopbackUaServer::~LoopbackUaServer() {
  // The byte is never read, so the pipe stays readable: it ends Bediene first and then Lauf,
  // whichever loop is waiting.
  const char c = 0;
  (void)!::write(m_stopp[1], &c, 1);
  // Joined before the descriptors are closed, as the thread still polls them.
  m_thread.join();
  ::close(m_listener);
  ::close(m_stopp[0]);
  ::close(m_stopp[1]);
}

void LoopbackUaServer::SetzeEndpunkte(std::vector<opcua::Endpunkt> e) {
  std::lock_guard<std::mutex> sperre(m_mutex);
  m_endpunkte = std::move(e);
}

std::vector<std::string> LoopbackUaServer::Empfangen() {
  std::lock_guard<std::mutex> sperre(m_mutex);
  return m_empfangen;
}

void LoopbackUaServer::Lauf() {
  for (;;) {
    pollfd p[2] = {{m_listener, POLLIN, 0}, {m_stopp[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) continue;
    // The stop is checked before the listener, so a waiting connection cannot delay the end.
    if (p[1].revents) return;
    const int s = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0) continue;
    Bediene(s);
    ::close(s);
  }
}

void LoopbackUaServer::Bediene(int s) {
  // Read once per connection: a fault set later takes effect from the next one.
  const Fehlerart fehler = m_fehler.load();
  for (;;) {
    // Wait for a request, or for the stop.
    pollfd p[2] = {{s, POLLIN, 0}, {m_stopp[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0 || p[1].revents) return;
    std::uint8_t kopf[8];
    if (!LiesGenau(s, kopf, 8)) return;
    opcua::UaLeser groesse(kopf + 4, 4);
    const std::uint32_t n = groesse.U32();
    // The length counts the 8 header bytes too, so a smaller value would wrap around in n - 8. The
    // upper bound of 1 MiB limits the allocation.
    if (n < 8 || n > 1u << 20) return;
    std::vector<std::uint8_t> rumpf(n - 8);
    if (!LiesGenau(s, rumpf.data(), rumpf.size())) return;
    const std::string typ(reinterpret_cast<const char*>(kopf), 3);
    {
      std::lock_guard<std::mutex> sperre(m_mutex);
      // Logged before any fault applies, so requests that get no answer are listed as well.
      m_empfangen.push_back(typ);
    }
    if (fehler == Fehlerart::Stumm) continue;
    opcua::UaSchreiber w;
    if (typ == "HEL") {
      if (fehler == Fehlerart::Err) {
        SendeAlles(s, Fehlermeldung());
        return;
      }
      if (fehler == Fehlerart::FalscherTyp) {
        w.BeginneNachricht("XYZ");
        w.U32(0);
      } else {
        w.BeginneNachricht("ACK");
        w.U32(0);
        // KleinerPuffer announces 1024 bytes, which the client has to turn down as a protocol
        // error.
        w.U32(fehler == Fehlerart::KleinerPuffer ? 1024 : 65536);
        w.U32(65536);
        w.U32(1u << 20);
        w.U32(0);
      }
      w.SchliesseNachricht();
      SendeAlles(s, w.Bytes());
    } else if (typ == "OPN") {
      opcua::UaLeser l(rumpf.data(), rumpf.size());
      // Skips the channel id and the three length-prefixed security fields to reach the sequence
      // number and request id, which the answer repeats.
      l.Ueberspringe(4);
      l.UeberspringeText();
      l.UeberspringeText();
      l.UeberspringeText();
      const std::uint32_t sequenz = l.U32();
      const std::uint32_t anfrage = l.U32();
      w.BeginneNachricht("OPN");
      w.U32(kKanal);
      w.Text(opcua::kPolicyNone);
      w.NullText();
      w.NullText();
      w.U32(sequenz);
      w.U32(anfrage);
      w.Knoten(opcua::kOpenSecureChannelResponse);
      w.Antwortkopf(anfrage);
      w.U32(0);
      w.U32(kKanal);
      w.U32(kToken);
      w.I64(0);
      w.U32(60000);
      w.NullText();
      w.SchliesseNachricht();
      SendeAlles(s, w.Bytes());
    } else if (typ == "MSG") {
      opcua::UaLeser l(rumpf.data(), rumpf.size());
      // Channel id and token id, four bytes each.
      l.Ueberspringe(8);
      const std::uint32_t sequenz = l.U32();
      const std::uint32_t anfrage = l.U32();
      if (fehler == Fehlerart::ErrAufAnfrage) {
        SendeAlles(s, Fehlermeldung());
        return;
      }
      std::vector<opcua::Endpunkt> endpunkte;
      {
        std::lock_guard<std::mutex> sperre(m_mutex);
        // Copied so that the lock is not held while encoding and sending.
        endpunkte = m_endpunkte;
      }
      opcua::UaSchreiber inhalt;
      if (fehler == Fehlerart::ServiceFault) {
        inhalt.Knoten(opcua::kServiceFault);
        inhalt.Antwortkopf(anfrage, 0x80340000);
      } else {
        inhalt.Knoten(fehler == Fehlerart::FalscheAntwort ? 632 : opcua::kGetEndpointsResponse);
        inhalt.Antwortkopf(anfrage);
        if (fehler == Fehlerart::AnzahlZuGross) {
          // Claims a million endpoints but sends one, so a client must not trust the count.
          inhalt.I32(1000000);
          SchreibeEndpunkt(inhalt, endpunkte.empty() ? opcua::Endpunkt{} : endpunkte.front());
        } else if (fehler == Fehlerart::TextZuLang) {
          inhalt.I32(1);
          // A text length of almost 2 GiB with only 11 bytes behind it.
          inhalt.I32(0x7FFFFFF0);
          inhalt.Roh("opc.tcp://x");
        } else {
          inhalt.I32(static_cast<std::int32_t>(endpunkte.size()));
          for (const opcua::Endpunkt& e : endpunkte) SchreibeEndpunkt(inhalt, e);
        }
      }
      const auto& b = inhalt.Bytes();
      if (fehler == Fehlerart::Teilstuecke && b.size() > 2) {
        // An odd size gives the second chunk the extra byte: 101 splits into 50 and 51. Both
        // chunks carry the same request id, while the sequence number rises by one.
        const std::size_t halb = b.size() / 2;
        Symmetrisch(w, 'C', sequenz, anfrage);
        w.Roh(std::string_view(reinterpret_cast<const char*>(b.data()), halb));
        w.SchliesseNachricht();
        SendeAlles(s, w.Bytes(), true);
        opcua::UaSchreiber zweiter;
        Symmetrisch(zweiter, 'F', sequenz + 1, anfrage);
        zweiter.Roh(std::string_view(reinterpret_cast<const char*>(b.data()) + halb, b.size() - halb));
        zweiter.SchliesseNachricht();
        SendeAlles(s, zweiter.Bytes(), true);
        continue;
      }
      Symmetrisch(w, 'F', sequenz, anfrage);
      w.Roh(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
      // Added before the message is closed, so its length field is right but exceeds the 65536
      // bytes agreed in the ACK.
      if (fehler == Fehlerart::ChunkZuGross) w.Roh(std::string(70000, '\0'));
      w.SchliesseNachricht();
      if (fehler == Fehlerart::Abgeschnitten) {
        // The header already states the full length. Half of it is sent, then the connection
        // closes while the client still expects the rest.
        w.Bytes().resize(w.Bytes().size() / 2);
        SendeAlles(s, w.Bytes());
        return;
      }
      SendeAlles(s, w.Bytes());
    } else if (typ == "CLO") {
      // CLO gets no reply; returning lets Lauf close the socket and accept the next client.
      return;
    } else {
      return;
    }
  }
}

}  // namespace uatest
