// The hardware exchange against fake devices: blocks, search, assignment,
// unplugging, the wiring pass and the layers that are not on this system.
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "LinkTestbasis.h"
#include "platform/usb/EzUsbPort.h"
#include "plclinks/Hardwareaustausch.h"

namespace {

using Block = std::vector<std::uint8_t>;

// State of one simulated device. It lives in the bus and not in the port, so it outlasts the
// short-lived ports, and a test can change or inspect it between two exchanges.
struct FakeGeraet {
  std::uint32_t typ = 2, id = 0;
  bool steckt = true;
  Block antwort = Block(ModulblockGroesse, 0);
  int antwortLaenge = ModulblockGroesse;
  std::vector<Block> geladen;
};

FakeGeraet Geraet(std::uint32_t typ, std::uint32_t id) {
  FakeGeraet g;
  g.typ = typ;
  g.id = id;
  return g;
}

// Hands out ports by number as long as a device is entered there and plugged in. A port only
// refers to the map entry, so an entry must not be erased while a port to it is open.
class FakeBus : public EzUsbBus {
 public:
  std::map<int, FakeGeraet> geraete;
  int geoeffnet = 0;

  class Port : public EzUsbPort {
   public:
    explicit Port(FakeGeraet& g) : m_g(g) {}
    // Answers two kinds of read: the search address yields type and id, any other address the
    // prepared reply. The search branch writes up to byte 15, so n must be at least 16.
    int LeseVendor(std::uint16_t adresse, std::uint8_t* p, int n) override {
      if (adresse == EzUsbSuchAdresse) {
        std::memset(p, 0, static_cast<std::size_t>(n));
        for (int i = 0; i < 4; ++i) {
          // Big-endian, highest byte first: id 0x01020304 puts 01, 02, 03, 04 into bytes 12 to 15,
          // and type 2 puts the 2 into byte 11.
          p[8 + i] = static_cast<std::uint8_t>(m_g.typ >> (24 - 8 * i));
          p[12 + i] = static_cast<std::uint8_t>(m_g.id >> (24 - 8 * i));
        }
        return EzUsbSuchantwort;
      }
      // Returning fewer bytes than requested is how a test simulates a short reply through
      // antwortLaenge.
      const int k = std::min(n, m_g.antwortLaenge);
      std::memcpy(p, m_g.antwort.data(), static_cast<std::size_t>(k));
      return k;
    }
    bool Lade(std::uint16_t adresse, const std::uint8_t* d, int n) override {
      EXPECT_EQ(adresse, EzUsbDownloadAdresse);
      // Copies the block, because the caller's buffer need not outlive the call. The number of
      // entries also tells how many exchanges took place.
      m_g.geladen.emplace_back(d, d + n);
      return true;
    }

   private:
    FakeGeraet& m_g;
  };

  std::unique_ptr<EzUsbPort> Oeffne(int n) override {
    // Counts attempts, including those that find no device.
    ++geoeffnet;
    auto i = geraete.find(n);
    if (i == geraete.end() || !i->second.steckt) return nullptr;
    return std::make_unique<Port>(i->second);
  }
};

// Stands in for the monitor bars and records the calls in order, so tests can check what comes
// before and after the exchange.
class FakeBalken : public IOMonitorbalken {
 public:
  std::map<int, bool> sichtbar;
  std::vector<std::string> log;
  // Tests count() first, since operator[] alone would insert an entry for a station that was only
  // asked about.
  bool Sichtbar(int s) override { return sichtbar.count(s) != 0 && sichtbar[s]; }
  void SchreibeStationsdaten(int s) override { log.push_back("schreibe " + std::to_string(s)); }
  void LeseStationsdaten(int s) override { log.push_back("lese " + std::to_string(s)); }
  void AktualisiereAnzeige(int s) override { log.push_back("zeige " + std::to_string(s)); }
  void ErzeugeTooltips(int s) override { log.push_back("tips " + std::to_string(s)); }
};

// Connects the hardware exchange to the fake bus and the fake bars. Other device kinds are
// supplied by the tests that need them.
class Hardware : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    hardware::SetzeBus(&bus);
    hardware::SetzeBalken(&balken);
  }
  void TearDown() override {
    // The exchange was given pointers to bus and balken, so it is reset before these members are
    // destroyed.
    hardware::Zuruecksetzen();
    LinkTest::TearDown();
  }
  void Station(int s, int typ, int modus) {
    // Only ever raises the number of stations, so stations can be set up in any order and set up
    // again.
    if (Anwendungsdaten.Stationsanzahl <= s) Anwendungsdaten.Stationsanzahl = s + 1;
    BereiteNeueStationVor(s);
    UebernehmeInterfacetypInStation(s, typ);
    Stationstabelle[s].Stationsmodus = modus;
  }
  std::string Pfad(int s) const { return Stationstabelle[s].Geraetepfad; }

  FakeBus bus;
  FakeBalken balken;
};

// The output is a 12-bit word: 5 V gives 2048, 10 V and more stop at 4095 instead of overflowing
// to 4096, and negative values give 0. NaN needs care because every ordered comparison with it is
// false; it must end as 0 too.
TEST(Analogwandlung, ZwoelfBitUeberZehnVolt) {
  struct Fall {
    double volt;
    std::uint16_t wort;
  } faelle[] = {{0.0, 0},
                {5.0, 2048},
                {10.0, 4095},
                {12.0, 4095},
                {-1.0, 0},
                {2.5, 1024},
                {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Fall& f : faelle) EXPECT_EQ(WandleAnalogAus(f.volt), f.wort) << f.volt;
  // 0xF800 masked with 0x0FFF leaves 0x800 = 2048, which is 5 V.
  EXPECT_DOUBLE_EQ(WandleAnalogEin(0xF800), 2048 / 4096.0 * 10.0);  // the low 12 bits only
}

// Mode 1 sends the input image and mode 2 the output image, while modes 0 and 3 leave the process
// bytes at 0. Type 9 also carries analog values, low byte first: 5 V = 0x0800 as 00 08 in mode 1,
// 10 V = 0x0FFF as FF 0F in mode 2.
TEST_F(Hardware, ModulblockJeTypUndModus) {
  struct Fall {
    int typ, modus;
    std::map<int, int> bytes;  // every other byte is 0
  };
  const Fall faelle[] = {
      {9, 0, {{18, 0x0F}, {20, 0x0F}, {21, 0x3F}}},
      {9, 1, {{1, 0x11}, {3, 0x22}, {6, 0x00}, {7, 0x08}, {18, 0x05}, {19, 0x03}, {20, 0x0F}, {21, 0x3F}}},
      {9, 2, {{0, 0x33}, {2, 0x44}, {14, 0xFF}, {15, 0x0F}, {18, 0x0A}, {19, 0x04}, {20, 0x0F}, {21, 0x3F}}},
      {9, 3, {{18, 0x0A}, {19, 0x03}, {20, 0x0F}, {21, 0x3F}}},
      {5, 1, {{1, 0x11}, {3, 0x22}, {18, 0x05}, {20, 0x0F}}},
      {5, 2, {{0, 0x33}, {2, 0x44}, {18, 0x0A}, {20, 0x0F}}},
      {4, 1, {{1, 0x11}, {18, 1}, {20, 0x03}}},
      {4, 2, {{1, 0x33}, {18, 1}, {20, 0x03}}},
      {4, 3, {{18, 1}, {20, 0x03}}},
      {2, 2, {{0, 0x33}, {18, 2}, {20, 0x03}}},
      {2, 3, {{18, 2}, {20, 0x03}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.typ) + "/" + std::to_string(f.modus));
    Station(0, f.typ, f.modus);
    Stationsdaten& s = Stationstabelle[0];
    s.BildDE[0] = 0x11;
    s.BildDE[1] = 0x22;
    s.BildDA[0] = 0x33;
    s.BildDA[1] = 0x44;
    s.WertAE[0] = 5.0;
    s.WertAA[0] = 10.0;
    // Deliberately not initialised: FuelleModulblock has to write the whole block, including the
    // zeros.
    std::uint8_t b[ModulblockGroesse];
    FuelleModulblock(s, b);
    // Compares all bytes, so a value in an unexpected place fails as well as a missing one.
    for (int i = 0; i < ModulblockGroesse; ++i) {
      const auto e = f.bytes.find(i);
      EXPECT_EQ(b[i], e == f.bytes.end() ? 0 : e->second) << "byte " << i;
    }
  }
}

// Exact id matches have to be settled before matches by type. Otherwise station 0, which comes
// first and has no id, would take Ezusb-0 away from station 1.
TEST_F(Hardware, SucheUndZuordnung) {
  bus.geraete[0] = Geraet(2, 0x01020304);
  bus.geraete[3] = Geraet(5, 0xA0B0C0D0);
  bus.geraete[4] = Geraet(2, 0x99);
  Station(0, 2, 2);
  Station(1, 2, 2);
  Station(2, 5, 2);
  Station(3, 2, 2);
  Station(4, 1, 2);
  Stationstabelle[1].InterfaceGUID = 0x01020304;  // exact
  Stationstabelle[3].InterfaceGUID = 0x01020304;  // the same id: only the first gets it
  SucheEZUSBGeraete();
  ASSERT_EQ(Anwendungsdaten.Geraeteanzahl, 3);
  // The device list has no gaps: port 3 is entry 1 and port 4 is entry 2.
  EXPECT_EQ(Anwendungsdaten.GeraeteTyp[1], 5);
  // The cast compares the bare bit pattern, since the top bit of this id is set and would make a
  // signed value negative.
  EXPECT_EQ(static_cast<std::uint32_t>(Anwendungsdaten.GeraeteSeriennummer[1]), 0xA0B0C0D0u);
  EXPECT_EQ(Anwendungsdaten.GeraetePfad[2], "\\\\.\\Ezusb-4");
  OrdneInterfacesZu(true);
  EXPECT_EQ(Pfad(1), "\\\\.\\Ezusb-0");
  EXPECT_EQ(Pfad(0), "\\\\.\\Ezusb-4");  // by type, taking the device's id
  EXPECT_EQ(Stationstabelle[0].InterfaceGUID, 0x99);
  EXPECT_EQ(Pfad(2), "\\\\.\\Ezusb-3");
  // Its id belongs to a device already given away, and station 0 took the other one of type 2, so
  // nothing is left.
  EXPECT_EQ(Pfad(3), KeinGeraetText);
  EXPECT_EQ(Pfad(4), KeinGeraetText);
  // A station that ends up without a device still gets its tool tips rebuilt, exactly once.
  EXPECT_EQ(std::count(balken.log.begin(), balken.log.end(), "tips 3"), 1);
}

TEST_F(Hardware, OhneSichtbarenBalkenKeinGeraetUndEinAustauschJeTakt) {
  bus.geraete[0] = Geraet(2, 7);
  Station(0, 2, 2);
  Station(1, 2, 2);
  Station(2, 0, 4);
  SucheEZUSBGeraete();
  OrdneInterfacesZu(false);
  // Search and assignment open ports too; from here on only AktualisiereInterfaces counts.
  bus.geoeffnet = 0;
  AktualisiereInterfaces();
  EXPECT_EQ(bus.geoeffnet, 0);
  balken.sichtbar = {{0, true}, {1, true}, {2, true}};
  AktualisiereInterfaces();
  // One exchange for all three bars: station 0 opens twice, station 1 (offline) searches first.
  EXPECT_EQ(bus.geraete[0].geladen.size(), 1u);
  // The bars hand their values to the stations before the exchange and are redrawn at the end, so
  // a click goes out in the same cycle.
  EXPECT_EQ(balken.log.front(), "schreibe 0");
  EXPECT_EQ(balken.log.back(), "zeige 2");
  EXPECT_EQ(Stationstabelle[2].GeraetFehlt, 0);
}

TEST_F(Hardware, AusgestecktEineMeldungDannNeuZugeordnet) {
  bus.geraete[0] = Geraet(4, 0x10);
  Station(0, 4, 1);
  SucheEZUSBGeraete();
  OrdneInterfacesZu(false);
  balken.sichtbar[0] = true;
  bus.geraete[0].antwort[0] = 0x5A;
  AktualisiereInterfaces();
  EXPECT_EQ(Stationstabelle[0].BildDA[0], 0x5A);
  EXPECT_EQ(Stationstabelle[0].GeraetFehlt, 0);

  // From here the port can't be opened. Two cycles run in this state, yet the error is reported
  // only at the change from present to missing.
  bus.geraete[0].steckt = false;
  AktualisiereInterfaces();
  AktualisiereInterfaces();
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Schreibfehler beim Interface Nr. 1 (Quendralmodul)");
  EXPECT_EQ(Stationstabelle[0].GeraetFehlt, 1);
  EXPECT_EQ(Pfad(0), KeinGeraetText);
  EXPECT_EQ(Stationstabelle[0].BildDA[0], 0);  // the zero reply is stored

  // Plugged in again, now as another device with another id.
  bus.geraete.erase(0);
  bus.geraete[2] = Geraet(4, 0x77);
  bus.geraete[2].antwort[0] = 0x3C;
  balken.log.clear();
  // One cycle is enough to recover: it searches, assigns the device by type although the id is
  // different, takes over the new id and already stores the reply.
  AktualisiereInterfaces();
  EXPECT_EQ(Pfad(0), "\\\\.\\Ezusb-2");
  EXPECT_EQ(Stationstabelle[0].InterfaceGUID, 0x77);
  EXPECT_EQ(Stationstabelle[0].GeraetFehlt, 0);
  EXPECT_EQ(Stationstabelle[0].BildDA[0], 0x3C);
  EXPECT_EQ(std::count(balken.log.begin(), balken.log.end(), "tips 0"), 1);
  EXPECT_EQ(boxen.Count(), 1u);
}

TEST_F(Hardware, KurzeAntwortIstEinLesefehlerUndModus2MeldetNicht) {
  bus.geraete[0] = Geraet(2, 1);
  Station(0, 2, 2);
  SucheEZUSBGeraete();
  OrdneInterfacesZu(false);
  bus.geraete[0].antwort[1] = 0xFF;
  // Byte 1 lies within the ten bytes delivered, yet nothing of it may reach BildDE: a short reply
  // is dropped as a whole.
  bus.geraete[0].antwortLaenge = 10;
  balken.sichtbar[0] = true;
  AktualisiereInterfaces();
  EXPECT_EQ(Stationstabelle[0].GeraetFehlt, 1);
  EXPECT_EQ(Stationstabelle[0].BildDE[0], 0);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Hardware, Modus3SendetNullenUndVerdrahtet) {
  bus.geraete[0] = Geraet(9, 5);
  Station(0, 9, 3);
  Station(1, 1, 3);
  // Set so that the zeros expected in the sent block can't come from an image that was empty
  // anyway.
  Stationstabelle[0].BildDA[0] = 0xFF;
  Stationstabelle[0].BildDE[0] = 0x00;
  // Station 2's output bit 3 to station 1's input bit 5.
  Verbindungsliste[0].KennungA = BildeKennung(SignalartStationsIO, 1, 32 + 3);
  Verbindungsliste[0].KennungB = BildeKennung(SignalartStationsIO, 0, 5);
  Anwendungsdaten.Verbindungsanzahl = 1;
  // 0x08 is bit 3, the source of the wire. Its target, bit 5 of station 0, then reads 0x20.
  Stationstabelle[1].BildDA[0] = 0x08;
  SucheEZUSBGeraete();
  OrdneInterfacesZu(false);
  // A conspicuous value in the whole reply, so that any byte stored from it would be noticed in
  // the images.
  bus.geraete[0].antwort.assign(ModulblockGroesse, 0xEE);
  balken.sichtbar[0] = true;
  AktualisiereInterfaces();
  const Block& b = bus.geraete[0].geladen.at(0);
  // Bytes 0 and 2 are where type 9 carries the output image in mode 2; in mode 3 the device must
  // not receive it.
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[2], 0);
  EXPECT_EQ(Stationstabelle[0].BildDE[0], 0x20);  // from the wire, not from the reply
  EXPECT_NE(Stationstabelle[0].BildDA[0], 0xEE);
  EXPECT_EQ(Stationstabelle[1].GeraetFehlt, 1);  // a wiring-only station shows Offline
}

TEST_F(Hardware, SystemschichtenOhneGeraete) {
  hardware::SetzeBus(nullptr);  // the real libusb bus: no EZ-USB device here
  Station(0, 2, 0);
  Station(1, 3, 1);
  Station(2, 3, 2);
  Station(3, 7, 1);
  Station(4, 11, 2);
  SucheEZUSBGeraete();
  OrdneInterfacesZu(false);
  EXPECT_EQ(Anwendungsdaten.Geraeteanzahl, 0);
  balken.sichtbar = {{0, true}};
  AktualisiereInterfaces();
  AktualisiereInterfaces();
  // Only the bar of station 0 is visible, yet the cycle covers all stations and marks each as
  // missing.
  for (int s = 0; s < 5; ++s) EXPECT_EQ(Stationstabelle[s].GeraetFehlt, 1) << s;
  std::vector<std::string> texte;
  for (const auto& c : boxen.Calls()) texte.push_back(c.text);
  // Two cycles give one message per reporting station. The CompuLAB text comes twice because
  // stations 1 and 2 are both of type 3.
  EXPECT_EQ(texte,
            (std::vector<std::string>{"Schreibfehler beim Interface Nr. 1 (EZUSB)", MeldungCompuLAB, MeldungCompuLAB}));
}

// Always reports success and keeps the last request, so the test sees both directions of one
// exchange.
class FakeCompuLab : public CompuLabGeraet {
 public:
  std::uint8_t antwort[8] = {};
  std::uint8_t anfrage[4] = {};
  bool Tausche(const std::uint8_t a[4], std::uint8_t r[8]) override {
    std::memcpy(anfrage, a, 4);
    std::memcpy(r, antwort, 8);
    return true;
  }
};

TEST_F(Hardware, CompuLabAnalogHoechstensFuenfVolt) {
  FakeCompuLab c;
  hardware::SetzeCompuLab(&c);
  Station(0, 3, 2);
  Stationstabelle[0].BildDA[0] = 0x42;
  c.antwort[1] = 0x81;
  // Each analog value has ten bits, eight from its own byte and two from byte 4, where all bits
  // are set here. Channel 0 gives 255 * 4 + 3 = 1023, thus 5 V, and channel 1 gives 0 * 4 + 3 = 3.
  c.antwort[2] = 255;
  c.antwort[3] = 0;
  c.antwort[4] = 0xFF;
  balken.sichtbar[0] = true;
  AktualisiereInterfaces();
  EXPECT_EQ(c.anfrage[0], 6);
  EXPECT_EQ(c.anfrage[1], 0x42);
  EXPECT_EQ(Stationstabelle[0].BildDE[0], 0x81);
  EXPECT_DOUBLE_EQ(Stationstabelle[0].WertAE[0], 5.0);
  EXPECT_DOUBLE_EQ(Stationstabelle[0].WertAE[1], 3 / 1023.0 * 5.0);
  EXPECT_EQ(Stationstabelle[0].GeraetFehlt, 0);
}

// Writes every access into the log as text, so a test can compare the whole sequence at once. Each
// plain property reads as bereit, whatever its number.
class FakeBosch : public BoschModul {
 public:
  std::vector<std::string> log;
  std::int32_t bereit = 1, gelesen = 0x0F;
  bool Erzeuge() override {
    log.push_back("erzeuge");
    return true;
  }
  std::int32_t LeseEigenschaft(int n) override {
    log.push_back("lies " + std::to_string(n));
    return bereit;
  }
  bool SetzeEigenschaft(int n, std::int32_t w) override {
    log.push_back("setze " + std::to_string(n) + "=" + std::to_string(w));
    return true;
  }
  bool Rufe(int n) override {
    log.push_back("rufe " + std::to_string(n));
    return true;
  }
  bool LeseIndiziert(int n, std::int16_t i, std::int32_t& w) override {
    log.push_back("lies " + std::to_string(n) + "[" + std::to_string(i) + "]");
    w = gelesen;
    return true;
  }
  bool SetzeIndiziert(int n, std::int16_t i, std::int32_t w) override {
    log.push_back("setze " + std::to_string(n) + "[" + std::to_string(i) + "]=" + std::to_string(w));
    return true;
  }
};

// Both directions are inverted: BildDE 0x0F goes out as 0xF0 = 240, and the 0x0F read back is
// stored as 0xF0. The log also fixes that reading comes before writing.
TEST_F(Hardware, BoschFolgeUndMeldung) {
  FakeBosch m;
  hardware::SetzeBosch(&m);
  Station(0, 7, 1);
  Stationstabelle[0].BildDE[0] = 0x0F;
  balken.sichtbar[0] = true;
  AktualisiereInterfaces();
  EXPECT_EQ(m.log, (std::vector<std::string>{"erzeuge", "lies 1", "setze 3=1", "setze 6=1", "setze 5=0", "lies 1",
                                             "rufe 15", "lies 17[1]", "setze 14[2]=240"}));
  EXPECT_EQ(Stationstabelle[0].BildDA[0], 0xF0);
  // The module now answers 0 when asked for its state. Two failing cycles must again give only one
  // message.
  m.bereit = 0;
  AktualisiereInterfaces();
  AktualisiereInterfaces();
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Schreib-/Lese- Fehler beim Interface Nr. 1 \n(Bosch Best.: 1 827 003 621)");
  EXPECT_EQ(Stationstabelle[0].GeraetFehlt, 1);
}

// Device numbers end at 31. A higher number, text instead of digits and the placeholder for a
// missing device all give -1, so callers can test for one value.
TEST(EzUsbNamen, NummerUndName) {
  EXPECT_EQ(EzUsbName(7), "\\\\.\\Ezusb-7");
  EXPECT_EQ(EzUsbNummer("\\\\.\\Ezusb-31"), 31);
  EXPECT_EQ(EzUsbNummer("\\\\.\\Ezusb-32"), -1);
  EXPECT_EQ(EzUsbNummer(KeinGeraetText), -1);
  EXPECT_EQ(EzUsbNummer("\\\\.\\Ezusb-x"), -1);
}

}  // namespace
