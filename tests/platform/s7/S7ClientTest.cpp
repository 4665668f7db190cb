/*
 * Drives the S7 client, and the handle-based call table above it, against a scripted controller on
 * the loopback interface. A typical test starts the server, connects with ZielFuer, then compares
 * the result code, the server's memory and the server's log of requests. Fault tests pick the
 * moment of SetzeFehler with care: set before Verbinde it can spoil the handshake, set after it
 * only the replies to later jobs. Byte patterns from Muster show whether data arrived whole and in
 * the right place.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/s7/Ips7.h"
#include "platform/s7/S7Client.h"
#include "platform/s7/support/LoopbackS7Server.h"
#include "platform/services/TestServices.h"
#include "support/Loopback.h"

using namespace s7;
using s7test::Anfrage;
using s7test::Fehlerart;
using s7test::LoopbackS7Server;

namespace {

// Area codes as the server keys its memory. The tests pass them to server.Lese and
// server.Schreibe, while the client is given the Bereich values.
constexpr std::uint8_t E = 0x81, A = 0x82, DB = 0x84;

// One time serves for connecting, sending and receiving alike, so a test that expects a time-out
// has a single number to reckon with.
Ziel ZielFuer(const LoopbackS7Server& server, int zeitMs = 300) {
  Ziel z;
  z.ip = "127.0.0.1";
  z.port = server.Port();
  z.verbindenMs = z.sendenMs = z.empfangenMs = zeitMs;
  return z;
}

// Gives the bytes i * 7 + saat modulo 256; Muster(3, 9) is 9, 16, 23. As 7 is odd, a value returns
// only after 256 bytes, so a piece stored a few bytes off cannot pass for the right one. Different
// seeds tell two transfers apart.
std::vector<std::uint8_t> Muster(int n, int saat = 0) {
  std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + saat);
  return v;
}

int Anzahl(const std::vector<Anfrage>& log, Anfrage::Art art) {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [art](const Anfrage& a) { return a.art == art; }));
}

}  // namespace

// The server offers 240 and answers with the smaller of its own size and the one asked for. The
// log must show the connection request first and the setup second, as the size can only be agreed
// on an open transport connection.
TEST(S7Client, ConnectsWithTsapsAndAgreesOnTheSmallerPdu) {
  LoopbackS7Server server(240);
  S7Client c;
  Ziel z = ZielFuer(server);
  z.fernerTsap = FernerTsap(kVerbindungPG, 0, 2);
  ASSERT_EQ(c.Verbinde(z), kOk);
  EXPECT_TRUE(c.Verbunden());
  EXPECT_EQ(c.Pdu(), 240);
  const auto log = server.Protokoll();
  // The entries are indexed below, so a shorter log has to end the test here.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].art, Anfrage::Verbindung);
  EXPECT_EQ(log[0].lokalerTsap, kTsapLokalPG);
  EXPECT_EQ(log[0].fernerTsap, 0x0102);
  EXPECT_EQ(log[1].art, Anfrage::Setup);
  EXPECT_EQ(log[1].pdu, kGewuenschtePdu);
}

// The high byte is the connection type, the low byte is rack * 32 + slot. Type 2, rack 1, slot 3
// gives 0x02 and 32 + 3 = 35 = 0x23; rack 7 with slot 31 fills all eight bits.
TEST(S7Client, RemoteTsapCarriesTypeRackAndSlot) {
  EXPECT_EQ(FernerTsap(kVerbindungPG, 0, 1), 0x0101);
  EXPECT_EQ(FernerTsap(kVerbindungOP, 1, 3), 0x0223);
  EXPECT_EQ(FernerTsap(kVerbindungLogo, 7, 31), 0x03FF);
}

TEST(S7Client, WritesAndReadsEveryArea) {
  LoopbackS7Server server;
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server)), kOk);
  const auto daten = Muster(20);
  EXPECT_EQ(c.Schreibe(Bereich::Eingaenge, 0, 3, 20, daten.data()), kOk);
  EXPECT_EQ(server.Lese(E, 0, 3, 20), daten);
  EXPECT_EQ(c.Schreibe(Bereich::Datenbaustein, 100, 16, 4, daten.data()), kOk);
  EXPECT_EQ(server.Lese(DB, 100, 16, 4), std::vector<std::uint8_t>(daten.begin(), daten.begin() + 4));
  // The neighbouring block still reads as zeros, so the block number reached the server and was
  // not dropped on the way.
  EXPECT_EQ(server.Lese(DB, 101, 16, 4), std::vector<std::uint8_t>(4, 0));

  server.Schreibe(A, 0, 5, Muster(9, 3));
  std::vector<std::uint8_t> gelesen(9);
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 5, 9, gelesen.data()), kOk);
  EXPECT_EQ(gelesen, Muster(9, 3));
}

// Checks piece size, count and order at a PDU of 64. The server refuses a write request larger
// than the agreed size, so kOk also shows that each piece fits together with its headers.
TEST(S7Client, SplitsLargeTransfersToTheNegotiatedPdu) {
  LoopbackS7Server server(64);
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server)), kOk);
  ASSERT_EQ(c.Pdu(), 64);
  // Drops the connection and setup entries, so that the loop over the log sees write jobs alone.
  server.LeereProtokoll();
  const auto daten = Muster(1024, 1);
  ASSERT_EQ(c.Schreibe(Bereich::Eingaenge, 0, 0, 1024, daten.data()), kOk);
  EXPECT_EQ(server.Lese(E, 0, 0, 1024), daten);
  auto log = server.Protokoll();
  const int stueck = 64 - kSchreibRahmen;
  // Rounds up, because the last piece may be short: with pieces of 36 bytes, for instance, 1024
  // bytes need (1024 + 35) / 36 = 29 jobs.
  EXPECT_EQ(Anzahl(log, Anfrage::Schreiben), (1024 + stueck - 1) / stueck);
  int erwarteterStart = 0;
  // Each job must start where the one before it ended, which rules out gaps, overlaps and a
  // changed order.
  for (const Anfrage& a : log) {
    EXPECT_LE(a.anzahl, stueck);
    EXPECT_EQ(a.start, erwarteterStart);
    erwarteterStart += a.anzahl;
  }

  server.LeereProtokoll();
  server.Schreibe(A, 0, 0, daten);
  std::vector<std::uint8_t> gelesen(1024);
  ASSERT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 1024, gelesen.data()), kOk);
  EXPECT_EQ(gelesen, daten);
  log = server.Protokoll();
  EXPECT_EQ(Anzahl(log, Anfrage::Lesen), (1024 + 64 - kLeseRahmen - 1) / (64 - kLeseRahmen));
}

// The server sends the time as BCD bytes. The milliseconds are spread over two of them: 45 gives
// the first two digits, the high half of 0x61 the third, so 456; the low half is not part of the
// time.
TEST(S7Client, ReadsTheClock) {
  LoopbackS7Server server;
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server)), kOk);
  Uhrzeit u;
  ASSERT_EQ(c.LeseUhr(u), kOk);
  EXPECT_EQ(u.jahr, 2026);
  EXPECT_EQ(u.monat, 12);
  EXPECT_EQ(u.tag, 27);
  EXPECT_EQ(u.stunde, 1);
  EXPECT_EQ(u.minute, 2);
  EXPECT_EQ(u.sekunde, 3);
  EXPECT_EQ(u.millisekunde, 456);
}

// A refusal comes in a well-formed reply, so the byte stream is still in step and the connection
// can stay. The fault may be set before Verbinde here because the server leaves the handshake
// alone for it.
TEST(S7Client, RefusedClockIsTwoAndKeepsTheConnection) {
  LoopbackS7Server server;
  server.SetzeFehler(Fehlerart::UhrVerweigert);
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server)), kOk);
  Uhrzeit u;
  EXPECT_EQ(c.LeseUhr(u), kUhrVerweigert);
  EXPECT_TRUE(c.Verbunden());
}

// The first read fails for want of a connection; the later ones run on an open one, so their error
// can only come from the arguments. The empty log proves that they were turned down before
// anything went out.
TEST(S7Client, RefusesBadArgumentsWithoutSending) {
  LoopbackS7Server server;
  S7Client c;
  std::uint8_t b[4] = {};
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kFehlerNichtVerbunden);
  ASSERT_EQ(c.Verbinde(ZielFuer(server)), kOk);
  server.LeereProtokoll();
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, -1, 4, b), kFehlerArgument);
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 0, b), kFehlerArgument);
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, nullptr), kFehlerArgument);
  // A block number has 16 bits in the request; 70000 would wrap to 4464 and address another block.
  EXPECT_EQ(c.Schreibe(Bereich::Datenbaustein, 70000, 0, 4, b), kFehlerArgument);
  EXPECT_EQ(c.Lese(static_cast<Bereich>(0x10), 0, 0, 4, b), kFehlerArgument);
  EXPECT_TRUE(server.Protokoll().empty());
  Ziel z = ZielFuer(server);
  // Text that is not a numeric address counts as a bad argument, not as a failed connection.
  z.ip = "keine.adresse";
  EXPECT_EQ(c.Verbinde(z), kFehlerArgument);
}

// On loopback a port without a listener refuses at once, so the result is the connection error and
// not the time-out.
TEST(S7Client, NoListenerFailsToConnect) {
  S7Client c;
  Ziel z;
  z.ip = "127.0.0.1";
  z.port = testnetz::FreierPort();
  z.verbindenMs = 300;
  EXPECT_EQ(c.Verbinde(z), kFehlerVerbindung);
  EXPECT_FALSE(c.Verbunden());
}

// One way for the handshake to fail. The name becomes part of the test's name, so it must be
// unique and may hold only letters and digits.
struct Aufbaufall {
  const char* name;
  Fehlerart fehler;
  int erwartet;
};

class S7Verbindungsaufbau : public ::testing::TestWithParam<Aufbaufall> {};

// The fault is in place before Verbinde, since the server looks at it right after the connection
// request. Whatever the cause, a failed attempt must leave no connection and a PDU size of 0.
TEST_P(S7Verbindungsaufbau, EndsInADefinedError) {
  LoopbackS7Server server;
  server.SetzeFehler(GetParam().fehler);
  S7Client c;
  EXPECT_EQ(c.Verbinde(ZielFuer(server, 200)), GetParam().erwartet);
  EXPECT_FALSE(c.Verbunden());
  EXPECT_EQ(c.Pdu(), 0);
  std::uint8_t b[4];
  // Within the second after the attempt nothing is tried again.
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kFehlerNichtVerbunden);
}

// Silence ends as a time-out and a proper refusal as a connection error. Replies that break the
// rules end as protocol errors: a header longer than its frame, an agreed size of 0 or one of
// 0xF000, a setup reply cut to three parameter bytes.
INSTANTIATE_TEST_SUITE_P(Fehler, S7Verbindungsaufbau,
                         ::testing::Values(Aufbaufall{"StummerPartner", Fehlerart::Stumm, kFehlerZeit},
                                           Aufbaufall{"CCVerweigert", Fehlerart::CCVerweigert, kFehlerVerbindung},
                                           Aufbaufall{"CCVerstuemmelt", Fehlerart::CCVerstuemmelt, kFehlerProtokoll},
                                           Aufbaufall{"PduNull", Fehlerart::SetupPduNull, kFehlerProtokoll},
                                           Aufbaufall{"PduRiesig", Fehlerart::SetupPduRiesig, kFehlerProtokoll},
                                           Aufbaufall{"SetupKurz", Fehlerart::SetupKurz, kFehlerProtokoll}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way to spoil a reply to a job, with the result of a read and whether the connection outlives
// it.
struct Antwortfall {
  const char* name;
  Fehlerart fehler;
  int erwartet;
  bool bleibtVerbunden;
};

class S7Antwort : public ::testing::TestWithParam<Antwortfall> {};

// The fault is set only once the connection stands; a silent server, for example, would otherwise
// never confirm it.
TEST_P(S7Antwort, ReadEndsInADefinedResult) {
  LoopbackS7Server server;
  server.Schreibe(A, 0, 0, Muster(40, 9));
  S7Client c;
  // Only the silent peer waits out its time; the others answer at once.
  ASSERT_EQ(c.Verbinde(ZielFuer(server, GetParam().fehler == Fehlerart::Stumm ? 300 : 3000)), kOk);
  server.SetzeFehler(GetParam().fehler);
  // None of the 40 expected bytes is 0xEE, so a byte the client left unwritten would show in the
  // comparison.
  std::vector<std::uint8_t> b(40, 0xEE);
  const int r = c.Lese(Bereich::Ausgaenge, 0, 0, 40, b.data());
  EXPECT_EQ(r, GetParam().erwartet);
  EXPECT_EQ(c.Verbunden(), GetParam().bleibtVerbunden);
  if (r == kOk) {
    EXPECT_EQ(b, Muster(40, 9));
  }
}

// Several faults alter read replies only, so a write may succeed where the read fails. The test
// therefore asks just for a defined code: never a positive one for the write, and for the clock
// zero, the refusal or a negative error. After a failed write the clock is asked on a closed
// connection, which must also end in an error.
TEST_P(S7Antwort, WriteAndClockEndInADefinedResult) {
  LoopbackS7Server server;
  S7Client c;
  // Only the silent peer waits out its time; the others answer at once.
  ASSERT_EQ(c.Verbinde(ZielFuer(server, GetParam().fehler == Fehlerart::Stumm ? 300 : 3000)), kOk);
  server.SetzeFehler(GetParam().fehler);
  const auto d = Muster(12);
  const int r = c.Schreibe(Bereich::Eingaenge, 0, 0, 12, d.data());
  EXPECT_LE(r, kOk);
  Uhrzeit u;
  const int uhr = c.LeseUhr(u);
  EXPECT_TRUE(uhr == kOk || uhr == kUhrVerweigert || uhr < 0);
}

// The connection survives when the reply is well formed, even if it reports an error, and when a
// valid reply merely comes in parts. It closes when the client can no longer trust where the next
// reply begins. BitlaengeKrumm is valid: 40 bytes are 320 bits, the server sends 317, and (317 +
// 7) / 8 is 40 again.
INSTANTIATE_TEST_SUITE_P(
    Fehler, S7Antwort,
    ::testing::Values(Antwortfall{"Laenger", Fehlerart::AntwortLaenger, kFehlerProtokoll, false},
                      Antwortfall{"Kuerzer", Fehlerart::AntwortKuerzer, kFehlerProtokoll, false},
                      Antwortfall{"DatenUeberRahmen", Fehlerart::DatenUeberRahmen, kFehlerProtokoll, false},
                      Antwortfall{"TpktUeberRahmen", Fehlerart::TpktUeberRahmen, kFehlerProtokoll, false},
                      Antwortfall{"TpktUnterKopf", Fehlerart::TpktUnterKopf, kFehlerProtokoll, false},
                      Antwortfall{"FalscheVersion", Fehlerart::FalscheVersion, kFehlerProtokoll, false},
                      Antwortfall{"FalscheKennung", Fehlerart::FalscheKennung, kFehlerProtokoll, false},
                      Antwortfall{"FalscheSequenz", Fehlerart::FalscheSequenz, kFehlerProtokoll, false},
                      Antwortfall{"KopfFehler", Fehlerart::KopfFehler, kFehlerSteuerung, true},
                      Antwortfall{"ElementFehler", Fehlerart::ElementFehler, kFehlerElement, true},
                      Antwortfall{"Fragmente", Fehlerart::Fragmente, kOk, true},
                      Antwortfall{"WinzigeFragmente", Fehlerart::WinzigeFragmente, kOk, true},
                      Antwortfall{"CotpFragmente", Fehlerart::CotpFragmente, kOk, true},
                      Antwortfall{"SchliesstMitten", Fehlerart::SchliesstMitten, kFehlerGeschlossen, false},
                      Antwortfall{"Muell", Fehlerart::Muell, kFehlerProtokoll, false},
                      Antwortfall{"Stumm", Fehlerart::Stumm, kFehlerZeit, false},
                      Antwortfall{"TpktReserviert", Fehlerart::TpktReserviert, kFehlerProtokoll, false},
                      Antwortfall{"CotpKennungEins", Fehlerart::CotpKennungEins, kFehlerProtokoll, false},
                      Antwortfall{"PduUeberLaengen", Fehlerart::PduUeberLaengen, kFehlerProtokoll, false},
                      Antwortfall{"DatenNachElement", Fehlerart::DatenNachElement, kFehlerProtokoll, false},
                      Antwortfall{"BitlaengeKrumm", Fehlerart::BitlaengeKrumm, kOk, true},
                      Antwortfall{"CotpLangerKopf", Fehlerart::CotpLangerKopf, kOk, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests the upper edge of one piece: the longest read and the longest write that fit the wanted
// PDU must each go out as exactly one job. One byte more would need a second one.
TEST(S7Client, AFullPduFillsTheReplyBufferExactly) {
  LoopbackS7Server server(kGewuenschtePdu);
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server)), kOk);
  ASSERT_EQ(c.Pdu(), kGewuenschtePdu);
  const int lesen = kGewuenschtePdu - kLeseRahmen, schreiben = kGewuenschtePdu - kSchreibRahmen;
  server.Schreibe(A, 0, 0, Muster(lesen, 5));
  server.LeereProtokoll();
  std::vector<std::uint8_t> b(static_cast<std::size_t>(lesen));
  ASSERT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, lesen, b.data()), kOk);
  EXPECT_EQ(b, Muster(lesen, 5));
  const auto d = Muster(schreiben, 2);
  ASSERT_EQ(c.Schreibe(Bereich::Eingaenge, 0, 0, schreiben, d.data()), kOk);
  EXPECT_EQ(server.Lese(E, 0, 0, schreiben), d);
  const auto log = server.Protokoll();
  EXPECT_EQ(Anzahl(log, Anfrage::Lesen), 1);
  EXPECT_EQ(Anzahl(log, Anfrage::Schreiben), 1);
}

// Ten pieces, each answered after 100 ms: within one time-out of 400 ms the
// call gives up; with room for all of them it succeeds.
TEST(S7Client, ASplitTransferEndsByOneDeadline) {
  // Ten replies of 100 ms take a second. The time of 400 ms covers the whole call and not each
  // piece, so about four are answered and a fifth request may be under way, hence the limit of 5.
  LoopbackS7Server server(64);
  server.SetzeVerzoegerung(100);
  const int anzahl = 10 * (64 - kLeseRahmen);
  server.Schreibe(A, 0, 0, Muster(anzahl, 4));
  std::vector<std::uint8_t> b(static_cast<std::size_t>(anzahl));
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server, 400)), kOk);
  server.SetzeFehler(Fehlerart::LangsameAntworten);
  server.LeereProtokoll();
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, anzahl, b.data()), kFehlerZeit);
  EXPECT_LE(Anzahl(server.Protokoll(), Anfrage::Lesen), 5);

  // The time-out closed the connection. An explicit Verbinde is not held back by the pause between
  // automatic attempts, so it can follow at once.
  ASSERT_EQ(c.Verbinde(ZielFuer(server, 400)), kOk);
  server.LeereProtokoll();
  const auto d = Muster(10 * (64 - kSchreibRahmen));
  EXPECT_EQ(c.Schreibe(Bereich::Eingaenge, 0, 0, static_cast<int>(d.size()), d.data()), kFehlerZeit);
  EXPECT_LE(Anzahl(server.Protokoll(), Anfrage::Schreiben), 5);

  // With 5000 ms the same delays fit easily, which shows that the earlier failures came from the
  // deadline and not from the splitting.
  ASSERT_EQ(c.Verbinde(ZielFuer(server, 5000)), kOk);
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, anzahl, b.data()), kOk);
  EXPECT_EQ(b, Muster(anzahl, 4));
}

// Confirm and setup reply arrive a byte each 15 ms: about 330 and 400 ms,
// each within a time-out of 500 ms, both together not.
TEST(S7Client, TheConnectPhasesEndByOneDeadline) {
  // The confirm has 22 bytes and the setup reply 27, so at 15 ms a byte they need 330 and 405 ms,
  // 735 together. A deadline begun anew for the second phase would let the first attempt succeed.
  LoopbackS7Server server;
  server.SetzeFehler(Fehlerart::TropfenderAufbau);
  server.SetzeVerzoegerung(15);
  S7Client c;
  EXPECT_EQ(c.Verbinde(ZielFuer(server, 500)), kFehlerZeit);
  EXPECT_FALSE(c.Verbunden());
  EXPECT_EQ(c.Verbinde(ZielFuer(server, 5000)), kOk);
  EXPECT_EQ(c.Pdu(), 480);
}

TEST(S7Client, AnAbortedClientWorksAgainAfterReconnecting) {
  LoopbackS7Server server;
  server.Schreibe(A, 0, 0, {1, 2, 3, 4});
  // The delay keeps the read waiting long enough for the hook to run and abort it.
  server.SetzeVerzoegerung(50);
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server, 2000)), kOk);
  server.SetzeFehler(Fehlerart::LangsameAntworten);
  // Set only after Verbinde, as the hook would abort the connection attempt as well.
  c.SetzeWarten([&] { c.Abbrechen(); });
  std::uint8_t b[4] = {};
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kFehlerGeschlossen);
  EXPECT_FALSE(c.Verbunden());
  int bilder = 0;
  // Replaces the aborting hook before the next attempt; left in place it would end that one too.
  c.SetzeWarten([&] { ++bilder; });
  ASSERT_EQ(c.Verbinde(ZielFuer(server, 2000)), kOk);
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kOk);
  EXPECT_GT(bilder, 0);
  EXPECT_EQ(b[3], 4);
  Uhrzeit u;
  EXPECT_EQ(c.LeseUhr(u), kOk);
}

// The manual clock moves only through Advance, so the pause can be tested to the millisecond. Time
// stands at 10000 when the connection breaks; reads at 10000 and 10999 are refused, the one at
// 11000 connects again by itself.
TEST(S7Client, ReconnectsAtMostOnceASecond) {
  ManualClock uhr(10000);
  ScopedService<IClock> mitUhr(&uhr);
  LoopbackS7Server server;
  server.Schreibe(A, 0, 0, {1, 2, 3, 4});
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server)), kOk);
  server.SetzeFehler(Fehlerart::Muell);
  std::uint8_t b[4] = {};
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kFehlerProtokoll);
  // From here the server would answer properly, so only the pause can make the next reads fail.
  server.SetzeFehler(Fehlerart::Keiner);
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kFehlerNichtVerbunden);
  uhr.Advance(999);
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kFehlerNichtVerbunden);
  // Still the first connection: the refused reads did not even try to open another.
  EXPECT_EQ(server.Verbindungen(), 1);
  uhr.Advance(1);
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kOk);
  EXPECT_EQ(b[3], 4);
  EXPECT_EQ(server.Verbindungen(), 2);
}

TEST(S7Client, WaitHookRunsWhileAPeerIsSilent) {
  LoopbackS7Server server;
  server.SetzeFehler(Fehlerart::Stumm);
  S7Client c;
  int bilder = 0;
  c.SetzeWarten([&] { ++bilder; });
  EXPECT_EQ(c.Verbinde(ZielFuer(server, 200)), kFehlerZeit);
  EXPECT_GE(bilder, 3);  // one per 10 ms slice, fewer on a busy machine
}

// The hook runs in the middle of a call, when the client's connection is in use. A nested read
// must be refused without disturbing the outer one, which still ends by its own time-out.
TEST(S7Client, CallsFromTheWaitHookAreRefused) {
  LoopbackS7Server server;
  S7Client c;
  ASSERT_EQ(c.Verbinde(ZielFuer(server, 100)), kOk);
  server.SetzeFehler(Fehlerart::Stumm);
  int verschachtelt = 1, aufrufe = 0;
  c.SetzeWarten([&] {
    std::uint8_t b[2];
    ++aufrufe;
    verschachtelt = c.Lese(Bereich::Ausgaenge, 0, 0, 2, b);
  });
  std::uint8_t b[4];
  EXPECT_EQ(c.Lese(Bereich::Ausgaenge, 0, 0, 4, b), kFehlerZeit);
  EXPECT_GT(aufrufe, 0);
  EXPECT_EQ(verschachtelt, kFehlerBelegt);
  EXPECT_FALSE(c.Verbunden());
}

// The call table.

TEST(Ips7, EachControllerKindOpensWithItsTsaps) {
  // A TSAP of 0 in IPS7OpenEx leaves the choice to the connection type, rack and slot: OP with
  // rack 1 and slot 4 gives 0x02 and 32 + 4 = 0x24. Values given explicitly win over these.
  LoopbackS7Server server;
  Ips7Client bib(server.Port());
  struct Fall {
    std::function<int()> oeffne;
    int lokal, fern;
  };
  const std::vector<Fall> faelle = {
      {[&] { return bib.IPS7Open("127.0.0.1", 0, 2, 500, 500, 500); }, 0x0100, 0x0102},
      {[&] { return bib.IPS7OpenS7200("127.0.0.1", 0, 1, 500, 500, 500); }, kTsapLokalS7200, kTsapFernS7200},
      {[&] { return bib.IPS7OpenEx("127.0.0.1", 0, 1, 0, 0, kVerbindungLogo, 500, 500, 500); }, kTsapLokalLogo,
       kTsapFernLogo},
      {[&] { return bib.IPS7OpenEx("127.0.0.1", 1, 4, 0, 0, kVerbindungOP, 500, 500, 500); }, 0x0100, 0x0224},
      {[&] { return bib.IPS7OpenEx("127.0.0.1", 0, 1, 0x4D57, 0x4D58, kVerbindungPG, 500, 500, 500); }, 0x4D57, 0x4D58},
  };
  for (const Fall& f : faelle) {
    // Makes log[0] the connection request of this very open.
    server.LeereProtokoll();
    const int h = f.oeffne();
    // Closing at the end of each round frees the slot, so every open gets handle 0 again.
    ASSERT_EQ(h, 0);
    const auto log = server.Protokoll();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].art, Anfrage::Verbindung);
    EXPECT_EQ(log[0].lokalerTsap, f.lokal);
    EXPECT_EQ(log[0].fernerTsap, f.fern);
    EXPECT_EQ(bib.IPS7Close(h), kOk);
  }
  EXPECT_EQ(bib.IPS7OpenEx("127.0.0.1", 0, 1, 0, 0, 0, 500, 500, 500), kFehlerArgument);
}

// The refused clock is the positive value 2, apart from the negative errors, so a caller can tell
// a controller that answers from one that does not.
TEST(Ips7, ClockProbeAnswersZeroOrTwo) {
  LoopbackS7Server server;
  Ips7Client bib(server.Port());
  const int h = bib.IPS7Open("127.0.0.1", 0, 1, 500, 500, 500);
  ASSERT_GE(h, 0);
  int j = 0, mo = 0, t = 0, st = 0, mi = 0, s = 0, ms = 0;
  EXPECT_EQ(bib.IPS7GetPLCTime(h, &j, &mo, &t, &st, &mi, &s, &ms), 0);
  EXPECT_EQ(j, 2026);
  EXPECT_EQ(ms, 456);
  server.SetzeFehler(Fehlerart::UhrVerweigert);
  EXPECT_EQ(bib.IPS7GetPLCTime(h, &j, &mo, &t, &st, &mi, &s, &ms), 2);
  EXPECT_EQ(bib.IPS7GetPLCTime(h + 5, &j, &mo, &t, &st, &mi, &s, &ms), kFehlerHandle);
}

// Words are big-endian on the wire and counted in words, while the start is counted in bytes: two
// words from byte 4 cover bytes 4 to 7, and 0x6C, 0x00 becomes 0x6C00. Byte 6 is then the high
// half of w[1].
TEST(Ips7, ByteAndWordAccessByAreaLetter) {
  LoopbackS7Server server;
  Ips7Client bib(server.Port());
  const int h = bib.IPS7Open("127.0.0.1", 0, 1, 500, 500, 500);
  ASSERT_GE(h, 0);
  const std::uint8_t ein[3] = {0x11, 0x22, 0x33};
  EXPECT_EQ(bib.IPS7WrB(h, 'D', 100, 0, 3, ein), 0);
  EXPECT_EQ(server.Lese(DB, 100, 0, 3), std::vector<std::uint8_t>({0x11, 0x22, 0x33}));
  EXPECT_EQ(bib.IPS7WrB(h, 'E', 0, 7, 1, ein), 0);
  EXPECT_EQ(server.Lese(E, 0, 7, 1)[0], 0x11);
  server.Schreibe(A, 0, 4, {0x6C, 0x00, 0xFF, 0xFE});
  std::uint16_t w[2] = {};
  EXPECT_EQ(bib.IPS7RdPlcW(h, 'A', 0, 4, 2, w), 0);
  EXPECT_EQ(w[0], 0x6C00);
  EXPECT_EQ(w[1], 0xFFFE);
  std::uint8_t b[2] = {};
  EXPECT_EQ(bib.IPS7RdB(h, 'A', 0, 6, 2, b), 0);
  EXPECT_EQ(b[1], 0xFE);
  EXPECT_EQ(bib.IPS7RdB(h, 'X', 0, 6, 2, b), kFehlerArgument);
  EXPECT_EQ(bib.IPS7Close(h), 0);
  EXPECT_EQ(bib.IPS7Close(h), kFehlerHandle);
  EXPECT_EQ(bib.IPS7RdB(h, 'A', 0, 6, 2, b), kFehlerHandle);
}

// An open that fails must not keep its slot, so Client(0) is null afterwards.
TEST(Ips7, RefusedOpenIsNegative) {
  Ips7Client bib(testnetz::FreierPort());
  EXPECT_LT(bib.IPS7Open("127.0.0.1", 0, 1, 300, 300, 300), 0);
  LoopbackS7Server server;
  server.SetzeFehler(Fehlerart::CCVerweigert);
  Ips7Client bib2(server.Port());
  EXPECT_LT(bib2.IPS7OpenS7200("127.0.0.1", 0, 1, 300, 300, 300), 0);
  EXPECT_EQ(bib2.Client(0), nullptr);
}

// Closing inside the hook meets a client whose call is still running. The handle becomes invalid
// at once, the outer read ends as closed, and only then must the slot be free for the next open,
// which gets 0 again.
TEST(Ips7, CloseFromTheWaitHookEndsTheRunningCallAndFreesTheSlot) {
  LoopbackS7Server server;
  Ips7Client bib(server.Port());
  const int h = bib.IPS7Open("127.0.0.1", 0, 1, 2000, 2000, 2000);
  ASSERT_EQ(h, 0);
  server.SetzeFehler(Fehlerart::Stumm);
  int geschlossen = 1, waehrend = 0;
  bib.SetzeWarten([&] {
    // The start value 1 marks that no close has happened yet; a second one would overwrite kOk
    // with the handle error.
    if (geschlossen == 1) geschlossen = bib.IPS7Close(h);
    std::uint8_t b[2];
    waehrend = bib.IPS7RdB(h, 'A', 0, 0, 2, b);
  });
  std::uint8_t b[4];
  EXPECT_EQ(bib.IPS7RdB(h, 'A', 0, 0, 4, b), kFehlerGeschlossen);
  EXPECT_EQ(geschlossen, kOk);
  EXPECT_EQ(waehrend, kFehlerHandle);
  EXPECT_EQ(bib.Client(h), nullptr);
  EXPECT_EQ(bib.IPS7Close(h), kFehlerHandle);
  bib.SetzeWarten({});
  // Needed before the open: a silent server would not confirm the new connection.
  server.SetzeFehler(Fehlerart::Keiner);
  EXPECT_EQ(bib.IPS7Open("127.0.0.1", 0, 1, 2000, 2000, 2000), 0);
}
