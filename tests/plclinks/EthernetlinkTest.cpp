/*
 * Runs the shared Ethernet link against an S7 server on the loopback interface and compares the
 * logged requests, the server's bytes and the station images with expected values. The fixture
 * points the link returned by TheEthernetlink() at a client using the server's port. A test then
 * fills station and project data, connects with StarteEthernet and, where needed, runs
 * TauscheEthernetDb or TauscheEthernetDirekt. A fault set before StarteEthernet hits the connect,
 * one set after it hits the exchange. Tests that look at the requests of an exchange empty the
 * server's log after connecting, so the connect requests don't count.
 */
#include "LinkTestbasis.h"
#include "platform/s7/Ips7.h"
#include "platform/s7/support/LoopbackS7Server.h"
#include "plclinks/Analogpackung.h"
#include "plclinks/Ethernetlink.h"

using s7test::Anfrage;
using s7test::Fehlerart;
using s7test::LoopbackS7Server;

namespace {
// S7 area codes for process inputs, process outputs and data blocks, seen from the controller. The
// link therefore writes into E or a data block and reads from A.
constexpr std::uint8_t E = 0x81, A = 0x82, DB = 0x84;

// Keeps the log order, because callers compare the filtered requests by index and add up their
// start addresses.
std::vector<Anfrage> Nur(const std::vector<Anfrage>& log, Anfrage::Art art) {
  std::vector<Anfrage> r;
  for (const Anfrage& a : log)
    if (a.art == art) r.push_back(a);
  return r;
}
}  // namespace

TEST(PruefeIPAdresse, FourGroupsOfAtMost255) {
  // Leading zeros are accepted and the value of a group counts, not its digits, until the whole
  // text exceeds 31 characters. Blanks, a sign, a line feed or an empty group make the text
  // invalid, even at the very end.
  const std::pair<const char*, bool> faelle[] = {
      {"192.168.0.1", true},
      {"010.0.0.1", true},
      {"0.0.0.0", true},
      {"255.255.255.255", true},
      {"000000000000.0.0.1", true},
      {"10.0.0.256", false},
      {"1.2.3", false},
      {"1.2.3.4.5", false},
      {"1..2.3", false},
      {"a.b.c.d", false},
      {"", false},
      {".1.2.3", false},
      {"1.2.3.", false},
      {"1.2.3.4 ", false},
      {" 1.2.3.4", false},
      {"1.2.-3.4", false},
      {"1.2.3.4\n", false},
      {"0000000000000000000000001.2.3.4", true},    // 31 characters
      {"00000000000000000000000001.2.3.4", false},  // 32 characters
      {"99999999999.1.1.1", false},
  };
  for (const auto& [text, gut] : faelle) EXPECT_EQ(PruefeIPAdresse(text), gut) << text;
}

// Every test starts with one running Ethernet station, a link pointed at the loopback client and a
// limit of 3000 ms. The link is shared between tests, so client, limit and IP are set again here
// each time.
class Ethernet : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    projekt::ProjektLinks.Ethernet.IP = "127.0.0.1";
    TheEthernetlink().SetzeBibliothek(&bib);
    TheEthernetlink().SetzeZeitlimit(3000);
    Stationen(1, "Ethernet", 1);
    Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  }
  void TearDown() override {
    // Runs while bib and server still exist, since members are destroyed only after TearDown. It
    // also follows tests that never connected or already stopped the link, so StoppeEthernet has
    // to cope with repeated calls.
    TheEthernetlink().StoppeEthernet();
    LinkTest::TearDown();
  }
  std::string Meldung() const { return "Verbindungsaufbau zu\n" + projekt::ProjektLinks.Ethernet.IP + " gescheitert."; }

  // Must stay above bib: members are initialised in declaration order, and bib needs the port of a
  // server that already exists.
  LoopbackS7Server server{480};
  Ips7Client bib{server.Port()};
};

TEST_F(Ethernet, EachPLCTypeOpensWithItsTsaps) {
  const struct {
    int typ, lokal, fern;
  } faelle[] = {
      {0, 0x0100, 0x0101}, {1, 0x0100, 0x0101}, {2, 0x1000, 0x1001}, {3, 0x0100, 0x0200}, {7, 0x0100, 0x0101}};
  projekt::ProjektLinks.Ethernet.Slot = 1;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.typ);
    projekt::ProjektLinks.Ethernet.PLCType = f.typ;
    // Without this, log[0] would still be the first connect request of the previous PLC type.
    server.LeereProtokoll();
    ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
    EXPECT_TRUE(TheEthernetlink().Offen());
    const auto log = server.Protokoll();
    // Fatal on purpose, because log[0] and log.back() below need entries.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].lokalerTsap, f.lokal);
    EXPECT_EQ(log[0].fernerTsap, f.fern);
    // The clock request is the last step of connecting, so finding it at the end shows that the
    // whole sequence ran.
    EXPECT_EQ(log.back().art, Anfrage::Uhr);
    TheEthernetlink().StoppeEthernet();
    EXPECT_FALSE(TheEthernetlink().Offen());
  }
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Ethernet, RackAndSlotReachTheControllerTsap) {
  projekt::ProjektLinks.Ethernet.PLCType = 0;
  projekt::ProjektLinks.Ethernet.Rack = 1;
  projekt::ProjektLinks.Ethernet.Slot = 3;
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
  // The low byte is rack * 32 + slot: 1 * 32 + 3 = 35 = 0x23, below the high byte 0x01.
  EXPECT_EQ(server.Protokoll()[0].fernerTsap, 0x0123);
}

TEST_F(Ethernet, ProbeTwoCountsAsConnected) {
  // Refusing the clock request affects only the probe after the connection is set up. The link
  // then reports status 2, still counts as connected and shows no message.
  server.SetzeFehler(Fehlerart::UhrVerweigert);
  EXPECT_TRUE(TheEthernetlink().StarteEthernet(0));
  EXPECT_EQ(TheEthernetlink().Status(), 2);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Ethernet, FailuresShowTheMessageWithTheIp) {
  TheEthernetlink().SetzeZeitlimit(300);  // a silent peer waits it out
  const Fehlerart faelle[] = {Fehlerart::CCVerweigert, Fehlerart::Stumm, Fehlerart::SetupPduNull, Fehlerart::Muell};
  for (Fehlerart f : faelle) {
    server.SetzeFehler(f);
    // Clearing per round makes the count of 1 below apply to this fault alone.
    boxen.Clear();
    EXPECT_FALSE(TheEthernetlink().StarteEthernet(0));
    ASSERT_EQ(boxen.Count(), 1u);
    EXPECT_EQ(boxen.Last().text, Meldung());
    EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
    EXPECT_EQ(boxen.Last().Icon(), MB::IconWarning);
    TheEthernetlink().StoppeEthernet();
  }
}

TEST_F(Ethernet, NoListenerIsRefused) {
  Ips7Client niemand(1);  // port 1: nobody listens there
  TheEthernetlink().SetzeBibliothek(&niemand);
  EXPECT_FALSE(TheEthernetlink().StarteEthernet(0));
  EXPECT_EQ(boxen.Last().text, Meldung());
  EXPECT_FALSE(TheEthernetlink().Offen());
}

TEST_F(Ethernet, IpFromTheFileIsCheckedLikeTheDialogs) {
  projekt::ProjektLinks.Ethernet.IP = "127.0.0.256";
  EXPECT_FALSE(TheEthernetlink().StarteEthernet(0));
  EXPECT_EQ(boxen.Last().text, "Verbindungsaufbau zu\n127.0.0.256 gescheitert.");
  // The address check rejects group 256 before a socket is opened, so the server sees no
  // connection, while the user gets the same message as for a failed connect.
  EXPECT_EQ(server.Verbindungen(), 0);
}

TEST_F(Ethernet, OpenStlEditorIsClosedWithTheSaveQuestion) {
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 0] = 1;
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
  EXPECT_EQ(umgebung.Zaehle("SchliesseSPSEditor 1"), 1);
}

TEST_F(Ethernet, WindowsKeepDrawingWhileAConnectWaits) {
  TheEthernetlink().SetzeZeitlimit(300);  // a silent peer waits it out
  // The client calls this function while it waits for the peer. With a limit of 300 ms and slices
  // of 10 ms about 30 calls are possible; the test asks for only 3.
  bib.SetzeWarten([] { linkdienste::Umgebung().Pumpe(); });
  server.SetzeFehler(Fehlerart::Stumm);
  EXPECT_FALSE(TheEthernetlink().StarteEthernet(0));
  EXPECT_GE(umgebung.pumpen, 3);  // one per 10 ms slice, fewer on a busy machine
}

TEST_F(Ethernet, DataBlockLayoutWritesInputsAtZeroSixteenAndThirtyTwo) {
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 3;
  s.AnzahlAE = 2;
  s.AnzahlDA = 0;
  s.AnzahlAA = 0;
  s.ASI_Enabled = 1;
  s.ASI_Knoten = 5;
  s.BildDE[0] = 0x11;
  s.BildDE[1] = 0x22;
  s.BildDE[2] = 0x33;
  s.WertAE[0] = 10.0;
  s.WertAE[1] = 5.0;
  for (int k = 0; k < 5; ++k) s.ASiSlaves[k] = static_cast<std::uint8_t>(k + 1);
  projekt::ProjektLinks.Ethernet.Virtuell = 0;
  projekt::ProjektLinks.Ethernet.DB = 100;
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
  server.LeereProtokoll();
  TheEthernetlink().TauscheEthernetDb();
  const auto w = Nur(server.Protokoll(), Anfrage::Schreiben);
  ASSERT_EQ(w.size(), 3u);
  // Pairs of start and length: three digital bytes at 0, two analog words (4 bytes) at 16, and
  // five AS-i nibbles plus an unused leading one, so 3 bytes, at 32.
  const int erwartet[3][2] = {{0, 3}, {16, 4}, {32, 3}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w[i].bereich, DB);
    EXPECT_EQ(w[i].db, 100);
    EXPECT_EQ(w[i].start, erwartet[i][0]);
    EXPECT_EQ(w[i].anzahl, erwartet[i][1]);
  }
  EXPECT_EQ(server.Lese(DB, 100, 0, 3), std::vector<std::uint8_t>({0x11, 0x22, 0x33}));
  // Words are big-endian and 10 V corresponds to 27648: 10 V gives 0x6C00 and 5 V gives 13824 =
  // 0x3600.
  EXPECT_EQ(server.Lese(DB, 100, 16, 4), std::vector<std::uint8_t>({0x6C, 0x00, 0x36, 0x00}));
  // The first nibble stays 0 and the slaves follow from the low nibble of the first byte on: 0 and
  // 1, then 2 and 3, then 4 and 5.
  EXPECT_EQ(server.Lese(DB, 100, 32, 3), std::vector<std::uint8_t>({0x01, 0x23, 0x45}));
  EXPECT_EQ(umgebung.Zaehle("LeseStationsdaten 0"), 1);
  EXPECT_EQ(umgebung.pumpen, 1);
}

TEST_F(Ethernet, DataBlockLayoutReadsOutputRunsAndWords) {
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 0;
  s.AnzahlAE = 0;
  s.AnzahlDA = 4;
  s.AnzahlAA = 2;
  // Neighbouring addresses are fetched in one request: 0, 1, 2 become one read of 3 bytes, and 5
  // needs its own because 3 and 4 are not used.
  const int adressen[4] = {0, 1, 2, 5};
  std::copy(adressen, adressen + 4, s.AdrDigiOut);
  s.AdrAnaOut[0] = 20;
  s.AdrAnaOut[1] = 30;
  s.ASI_Enabled = 1;
  s.ASI_Knoten = 2;
  s.ASI_Adresse = 40;
  server.Schreibe(A, 0, 0, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5});
  server.Schreibe(A, 0, 20, {0x36, 0x00});
  server.Schreibe(A, 0, 30, {0xFF, 0xFF});
  // Two slaves plus the unused first nibble fill three of four nibbles: slave 1 gets 0xC, slave 2
  // gets 0xD. Outputs are stored in the high nibble of ASiSlaves, while the low nibble carries the
  // inputs.
  server.Schreibe(A, 0, 40, {0x0C, 0xD0});
  projekt::ProjektLinks.Ethernet.Virtuell = 0;
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
  server.LeereProtokoll();
  TheEthernetlink().TauscheEthernetDb();
  const auto r = Nur(server.Protokoll(), Anfrage::Lesen);
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(std::make_pair(r[0].start, r[0].anzahl), std::make_pair(0, 3));
  EXPECT_EQ(std::make_pair(r[1].start, r[1].anzahl), std::make_pair(5, 1));
  EXPECT_EQ(std::make_pair(r[2].start, r[2].anzahl), std::make_pair(20, 2));
  EXPECT_EQ(std::make_pair(r[3].start, r[3].anzahl), std::make_pair(30, 2));
  EXPECT_EQ(std::make_pair(r[4].start, r[4].anzahl), std::make_pair(40, 2));
  for (const Anfrage& a : r) EXPECT_EQ(a.bereich, A);
  EXPECT_EQ(s.BildDA[0], 0xA0);
  EXPECT_EQ(s.BildDA[2], 0xA2);
  // The image is packed by channel, not by address: channel 3 has address 5 and so receives 0xA5.
  EXPECT_EQ(s.BildDA[3], 0xA5);
  EXPECT_DOUBLE_EQ(s.WertAA[0], 5.0);
  // 0xFFFF is read as the signed value -1, not as 65535.
  EXPECT_DOUBLE_EQ(s.WertAA[1], -10.0 / 27648.0);
  EXPECT_EQ(s.ASiSlaves[0] >> 4, 0xC);
  EXPECT_EQ(s.ASiSlaves[1] >> 4, 0xD);
}

TEST_F(Ethernet, FailedReadLeavesTheImages) {
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 0;
  s.AnzahlAE = 0;
  s.AnzahlDA = 2;
  s.AdrDigiOut[0] = 0;
  s.AdrDigiOut[1] = 1;
  s.AnzahlAA = 1;
  s.AdrAnaOut[0] = 4;
  // These values differ from the bytes in the controller, so any store after a failed read would
  // show.
  s.BildDA[0] = 0x42;
  s.BildDA[1] = 0x43;
  s.WertAA[0] = 1.25;
  server.Schreibe(A, 0, 0, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
  // Set after connecting, so that the connection stands and only the data requests fail.
  server.SetzeFehler(Fehlerart::ElementFehler);
  TheEthernetlink().TauscheEthernetDb();
  EXPECT_EQ(s.BildDA[0], 0x42);
  EXPECT_EQ(s.BildDA[1], 0x43);
  EXPECT_EQ(s.WertAA[0], 1.25);
  TheEthernetlink().TauscheEthernetDirekt();
  EXPECT_EQ(s.BildDA[0], 0x42);
  EXPECT_EQ(s.WertAA[0], 1.25);
  EXPECT_LT(TheEthernetlink().Status(), 0);
}

TEST_F(Ethernet, DirectLayoutPlacesItemsAtTheirAddresses) {
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 2;
  s.AdrDigiIn[0] = 4;
  // 1023 is the last byte of the 1024-byte image, which makes the write below span all of it.
  s.AdrDigiIn[1] = 1023;
  s.BildDE[0] = 0x5A;
  s.BildDE[1] = 0xA5;
  s.AnzahlAE = 2;
  s.AdrAnaIn[0] = 100;
  s.AdrAnaIn[1] = 1023;  // its low byte would lie at 1024: left out
  s.WertAE[0] = 10.0;
  s.WertAE[1] = 10.0;
  s.AnzahlDA = 1;
  s.AdrDigiOut[0] = 1020;
  s.AnzahlAA = 0;
  // A PDU of 64 leaves 36 data bytes per write. 1024 bytes then take 29 requests: 28 full ones
  // with 1008 bytes and a last one with 16.
  server.SetzePdu(64);
  server.Schreibe(A, 0, 1020, {0x77});
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
  server.LeereProtokoll();
  TheEthernetlink().TauscheEthernetDirekt();
  const auto w = Nur(server.Protokoll(), Anfrage::Schreiben);
  const auto r = Nur(server.Protokoll(), Anfrage::Lesen);
  // 1024 bytes in pieces of the small PDU, each piece after the last.
  ASSERT_EQ(w.size(), static_cast<std::size_t>((1024 + 35) / 36));
  int summe = 0;
  for (const Anfrage& a : w) {
    EXPECT_EQ(a.bereich, E);
    // Each piece must begin where the previous one ended, so a gap or an overlap fails here.
    EXPECT_EQ(a.start, summe);
    summe += a.anzahl;
  }
  EXPECT_EQ(summe, 1024);
  EXPECT_EQ(server.Lese(E, 0, 4, 1)[0], 0x5A);
  EXPECT_EQ(server.Lese(E, 0, 1023, 1)[0], 0xA5);
  EXPECT_EQ(server.Lese(E, 0, 100, 2), std::vector<std::uint8_t>({0x6C, 0x00}));
  int gelesen = 0;
  for (const Anfrage& a : r) gelesen += a.anzahl;
  // Reading ends at the highest output address in use: bytes 0 to 1020 are 1021 bytes.
  EXPECT_EQ(gelesen, 1021);
  EXPECT_GT(r.size(), 1u);
  EXPECT_EQ(s.BildDA[0], 0x77);
}

TEST_F(Ethernet, StopDuringAnExchangeNeverCallsTheClosedLink) {
  Stationen(3, "Ethernet", 1);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
  // Stops the simulation from inside the exchange, as a user clicking Stop would while messages
  // are being pumped. It is installed after StarteEthernet so that connecting is not disturbed.
  umgebung.beimPumpen = [] { OnAnhalten(); };
  server.LeereProtokoll();
  TheEthernetlink().TauscheEthernetDirekt();
  EXPECT_EQ(umgebung.Zaehle("LeseStationsdaten 0"), 1);
  // The loop over the stations has to notice the closed link after pumping and must not go on to
  // station 1.
  EXPECT_EQ(umgebung.Zaehle("LeseStationsdaten 1"), 0);
  EXPECT_FALSE(TheEthernetlink().Offen());
  // Station 0's write and read only.
  EXPECT_EQ(Nur(server.Protokoll(), Anfrage::Schreiben).size(), 1u);
}

TEST_F(Ethernet, OnlyEthernetStationsAreServed) {
  Stationen(3, "SoftSPS", 1);
  Stationstabelle[1].SimulationName = "Ethernet";
  Stationstabelle[2].SimulationName = "Default";
  // Station 2 has no interface of its own and follows the default one. With 3 as default it is
  // served like station 1, which names Ethernet directly.
  Anwendungsdaten.SetzeStandardschnittstelle(3);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(1));
  TheEthernetlink().TauscheEthernetDb();
  EXPECT_EQ(umgebung.Zaehle("LeseStationsdaten 0"), 0);
  EXPECT_EQ(umgebung.Zaehle("LeseStationsdaten 1"), 1);
  EXPECT_EQ(umgebung.Zaehle("LeseStationsdaten 2"), 1);
}

TEST_F(Ethernet, NoExchangeWithoutAConnection) {
  TheEthernetlink().TauscheEthernetDirekt();
  TheEthernetlink().TauscheEthernetDb();
  EXPECT_EQ(server.Verbindungen(), 0);
  EXPECT_EQ(umgebung.pumpen, 0);
}

TEST_F(Ethernet, StopWhileAnExchangeWaitsEndsItAtOnce) {
  Stationen(2, "Ethernet", 1);
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  // The stop reaches the link through this wait function: the client waits for an answer, pumps,
  // and beimPumpen closes the link in the middle of the request.
  bib.SetzeWarten([] { linkdienste::Umgebung().Pumpe(); });
  TheEthernetlink().SetzeZeitlimit(2000);
  ASSERT_TRUE(TheEthernetlink().StarteEthernet(0));
  // The probe was request 0; the controller falls silent from the first write on.
  server.SetzeFehler(Fehlerart::StummBeiDaten, 1);
  Stationstabelle[0].BildDA[0] = 0x42;
  umgebung.beimPumpen = [] { OnAnhalten(); };
  TheEthernetlink().TauscheEthernetDirekt();
  EXPECT_FALSE(TheEthernetlink().Offen());
  EXPECT_EQ(TheEthernetlink().Status(), s7::kFehlerGeschlossen);  // the write, cut short
  EXPECT_EQ(umgebung.Zaehle("LeseStationsdaten 1"), 0);
  // After the aborted write the exchange must not send the read that would normally follow.
  EXPECT_EQ(Nur(server.Protokoll(), Anfrage::Lesen).size(), 0u);
}
