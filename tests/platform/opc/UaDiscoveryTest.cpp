/*
 * Runs the endpoint query against a loopback server on its own thread and checks both the outcome
 * and the names drawn from the answer. Each server test first sets endpoints, and a fault where
 * wanted, then calls FrageEndpunkte with the server's URL. The remaining tests need no server:
 * they cover splitting a URL and the binary reader on cut or deeply nested input.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/opc/UaBinaer.h"
#include "platform/opc/UaDiscovery.h"
#include "platform/opc/support/LoopbackUaServer.h"
#include "support/Loopback.h"

namespace {

using opcua::Ausgang;
using opcua::Endpunkt;
using uatest::Fehlerart;

// Three endpoints of one server that differ only in security: mode 1 goes with policy None, modes
// 2 and 3 share the second policy. Tests change single fields of the result to build their own
// case.
std::vector<Endpunkt> DreiModi(const std::string& name) {
  std::vector<Endpunkt> e;
  const char* politik[] = {opcua::kPolicyNone, "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256",
                           "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256"};
  for (int modus = 1; modus <= 3; ++modus) {
    Endpunkt p;
    p.EndpointUrl = "opc.tcp://localhost:4870";
    p.ApplicationName = name;
    p.ApplicationType = 0;
    p.SecurityMode = modus;
    p.SecurityPolicyUri = politik[modus - 1];
    e.push_back(p);
  }
  return e;
}

TEST(UaDiscovery, ServerMitDreiModiWirdDreimalGelistet) {
  uatest::LoopbackUaServer server;
  server.SetzeEndpunkte(DreiModi("Prüfserver"));
  const opcua::Ergebnis r = opcua::FrageEndpunkte(server.Url());
  ASSERT_EQ(r.ausgang, Ausgang::Ok);
  ASSERT_EQ(r.endpunkte.size(), 3u);
  EXPECT_EQ(r.endpunkte[1].SecurityMode, 2);
  EXPECT_EQ(r.endpunkte[2].SecurityPolicyUri, "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256");
  // Names are not merged: one server with three endpoints yields its name three times.
  EXPECT_EQ(opcua::Servernamen(r.endpunkte), (std::vector<std::string>{"Prüfserver", "Prüfserver", "Prüfserver"}));
  EXPECT_EQ(opcua::Endpunkttext(r.endpunkte[0]),
            "opc.tcp://localhost:4870 (None) http://opcfoundation.org/UA/SecurityPolicy#None");
  // The close is sent without a reply: give the server a moment to see it.
  for (int i = 0; i < 200 && server.Empfangen().size() < 4; ++i) ::usleep(5000);
  // The wait above ends after at most 200 rounds of 5 ms, about one second, so a missing CLO fails
  // here instead of hanging.
  EXPECT_EQ(server.Empfangen(), (std::vector<std::string>{"HEL", "OPN", "MSG", "CLO"}));
}

TEST(UaDiscovery, NurServerWerdenGelistet) {
  uatest::LoopbackUaServer server;
  std::vector<Endpunkt> e = DreiModi("A");
  e[0].ApplicationType = 1;  // client
  e[1].ApplicationType = 3;  // discovery server
  e[2].ApplicationName = "B";
  server.SetzeEndpunkte(e);
  const opcua::Ergebnis r = opcua::FrageEndpunkte(server.Url());
  ASSERT_EQ(r.ausgang, Ausgang::Ok);
  // Client and discovery server drop out of the names, though the query itself succeeds; only the
  // endpoint left at type 0 remains.
  EXPECT_EQ(opcua::Servernamen(r.endpunkte), std::vector<std::string>{"B"});
}

TEST(UaDiscovery, AntwortInTeilstueckenWirdZusammengesetzt) {
  uatest::LoopbackUaServer server;
  server.SetzeEndpunkte(DreiModi("Geteilt"));
  // The answer arrives as two chunks, sent byte by byte, so both short reads and the joining of
  // chunks are exercised.
  server.SetzeFehler(Fehlerart::Teilstuecke);
  const opcua::Ergebnis r = opcua::FrageEndpunkte(server.Url());
  ASSERT_EQ(r.ausgang, Ausgang::Ok);
  EXPECT_EQ(opcua::Servernamen(r.endpunkte).size(), 3u);
}

TEST(UaDiscovery, OhneZuhoererNichtsGelistet) {
  const auto vorher = std::chrono::steady_clock::now();
  const opcua::Ergebnis r = opcua::FrageEndpunkte("opc.tcp://127.0.0.1:" + std::to_string(testnetz::FreierPort()));
  EXPECT_EQ(r.ausgang, Ausgang::KeineVerbindung);
  EXPECT_TRUE(r.endpunkte.empty());
  // A refused connection has to be reported at once, not after a long wait.
  EXPECT_LT(std::chrono::steady_clock::now() - vorher, std::chrono::seconds(2));
}

TEST(UaDiscovery, FehlerhafteAntwortenEndenOhneNamen) {
  struct Fall {
    Fehlerart fehler;
    Ausgang ausgang;
  };
  // An error message or a service fault counts as a refusal, a malformed or cut answer as a
  // protocol error, and silence as a timeout.
  const Fall faelle[] = {
      {Fehlerart::Err, Ausgang::Abgewiesen},
      {Fehlerart::ErrAufAnfrage, Ausgang::Abgewiesen},
      {Fehlerart::FalscherTyp, Ausgang::Protokoll},
      {Fehlerart::FalscheAntwort, Ausgang::Protokoll},
      {Fehlerart::ServiceFault, Ausgang::Abgewiesen},
      {Fehlerart::ChunkZuGross, Ausgang::Protokoll},
      {Fehlerart::AnzahlZuGross, Ausgang::Protokoll},
      {Fehlerart::TextZuLang, Ausgang::Protokoll},
      {Fehlerart::Abgeschnitten, Ausgang::Protokoll},
      {Fehlerart::KleinerPuffer, Ausgang::Protokoll},
      {Fehlerart::Stumm, Ausgang::Zeit},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(static_cast<int>(f.fehler));
    // A new server for each case, so no fault or open connection carries over to the next.
    uatest::LoopbackUaServer server;
    server.SetzeEndpunkte(DreiModi("X"));
    server.SetzeFehler(f.fehler);
    const auto vorher = std::chrono::steady_clock::now();
    // The short timeout matters for Stumm, which always uses it up; the limit below leaves room
    // for a slow machine.
    const opcua::Ergebnis r = opcua::FrageEndpunkte(server.Url(), 300);
    EXPECT_EQ(r.ausgang, f.ausgang);
    EXPECT_TRUE(r.endpunkte.empty());
    EXPECT_TRUE(opcua::Servernamen(r.endpunkte).empty());
    // One deadline for the whole call.
    EXPECT_LT(std::chrono::steady_clock::now() - vorher, std::chrono::milliseconds(1500));
  }
}

TEST(UaDiscovery, NamenSindKlartextBegrenzterLaenge) {
  uatest::LoopbackUaServer server;
  // Of 312 bytes the three control characters are dropped. The 9 letters of "Zeilezwei" and 300
  // times 'a' remain, which are then cut to kMaxNamenslaenge.
  std::vector<Endpunkt> e = DreiModi(std::string("Zeile\r\nzwei\x01") + std::string(300, 'a'));
  e.resize(1);
  server.SetzeEndpunkte(e);
  const opcua::Ergebnis r = opcua::FrageEndpunkte(server.Url());
  ASSERT_EQ(r.ausgang, Ausgang::Ok);
  const std::string name = opcua::Servernamen(r.endpunkte).at(0);
  EXPECT_EQ(name.substr(0, 9), "Zeilezwei");
  EXPECT_EQ(name.size(), opcua::kMaxNamenslaenge);
}

TEST(UaDiscovery, UrlZerlegung) {
  struct Fall {
    const char* url;
    bool ok;
    const char* host;
    int port;
  };
  // A missing port becomes 4840, a path is ignored and the brackets around an IPv6 address are
  // removed. Port 0, ports above 65535, stray characters in the port, an empty host and another
  // scheme are refused.
  const Fall faelle[] = {
      {"opc.tcp://localhost:4870", true, "localhost", 4870},
      {"opc.tcp://localhost:4870/UA/Discovery", true, "localhost", 4870},
      {"opc.tcp://127.0.0.1", true, "127.0.0.1", 4840},
      {"opc.tcp://[::1]:4870", true, "::1", 4870},
      {"http://localhost:4870", false, "", 0},
      {"opc.tcp://localhost:0", false, "", 0},
      {"opc.tcp://localhost:70000", false, "", 0},
      {"opc.tcp://localhost:48x0", false, "", 0},
      {"opc.tcp://:4870", false, "", 0},
      {"opc.tcp://", false, "", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.url);
    std::string host;
    int port = 0;
    // Host and port are compared only on success; a refused URL makes no promise about them.
    EXPECT_EQ(opcua::ZerlegeUrl(f.url, host, port), f.ok);
    if (f.ok) {
      EXPECT_EQ(host, f.host);
      EXPECT_EQ(port, f.port);
    }
  }
}

// Damaged bytes of every length never read past their end.
TEST(UaBinaer, LeserBleibtInSeinenBytes) {
  opcua::UaSchreiber w;
  w.Knoten(opcua::kGetEndpointsResponse);
  w.Antwortkopf(1);
  w.I32(2);
  w.Text("opc.tcp://x");
  w.LokalText("Name");
  const std::vector<std::uint8_t> voll = w.Bytes();
  // Each prefix is copied into a vector of its own, so a read past n leaves the allocation. The
  // error must stick: the reads go on after the first failure and only the end is checked. Only
  // the full length, n == voll.size(), reads without error.
  for (std::size_t n = 0; n <= voll.size(); ++n) {
    std::vector<std::uint8_t> teil(voll.begin(), voll.begin() + static_cast<long>(n));
    opcua::UaLeser l(teil.data(), teil.size());
    (void)l.Knoten();
    (void)l.Antwortkopf();
    (void)l.Anzahl(4);
    (void)l.Text();
    (void)l.LokalText();
    EXPECT_EQ(l.Fehler(), n < voll.size()) << n;
  }
}

TEST(UaBinaer, VerschachtelteDiagnoseIstBegrenzt) {
  // A level with just this bit set has no other field, so each byte is one level and 100 bytes
  // nest 100 deep.
  std::vector<std::uint8_t> b(100, 0x40);  // every level says: an inner one follows
  opcua::UaLeser l(b.data(), b.size());
  l.UeberspringeDiagnose();
  EXPECT_TRUE(l.Fehler());
}

}  // namespace
