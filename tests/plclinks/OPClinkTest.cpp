// The OPC DA link against a scripted server.
#include <gtest/gtest.h>

#include <map>

#include "LinkTestbasis.h"
#include "plclinks/OPClink.h"

namespace {

// Plays an OPC DA server: a test fills in the answers beforehand and afterwards reads what the
// link added, wrote and logged. Items are known by handles that follow from the order in which
// they were added.
class OpcSkriptServer : public OpcDaServer {
 public:
  std::vector<std::string> ids;
  int browseErgebnis = 0;
  // Number of times BrowseHoch still succeeds; with 2 the third call returns false, which ends a
  // climb to the root.
  int hochErlaubt = 2;
  std::map<std::string, std::uint16_t> typen;
  std::vector<std::string> log;
  std::vector<OpcItemDefinition> hinzugefuegt;
  std::vector<std::uint32_t> geschriebenHandles;
  std::vector<OpcWert> geschrieben;
  // Values that Lese hands out; a handle without an entry reads as 0.
  std::map<std::uint32_t, std::int32_t> ausgaenge;  // by handle
  bool leseOk = true;
  std::string filter;

  bool BrowseHoch() override {
    log.push_back("Hoch");
    return hochErlaubt-- > 0;
  }
  void BrowseRunter(const std::string& n) override { log.push_back("Runter " + n); }
  int DurchsucheFlach(const std::string& f, std::vector<std::string>& aus) override {
    // The filter is only kept for checking and does not narrow the result, so a test has to list
    // exactly the items it wants found.
    filter = f;
    aus = ids;
    return browseErgebnis;
  }
  std::uint16_t KanonischerTyp(const std::string& id) override {
    auto i = typen.find(id);
    // VtLeer means that the server names no type, which leaves the choice to the link.
    return i == typen.end() ? VtLeer : i->second;
  }
  bool ErzeugeGruppe(const std::string& name, std::uint32_t& h) override {
    log.push_back("Gruppe " + name);
    h = 77;
    return true;
  }
  void FuegeItemsHinzu(const std::vector<OpcItemDefinition>& items, std::vector<std::uint32_t>& h) override {
    hinzugefuegt = items;
    // Item i gets handle 1000 + i, the same rule by which Handle finds it again.
    for (std::size_t i = 0; i < items.size(); ++i) h.push_back(static_cast<std::uint32_t>(1000 + i));
  }
  void EntferneItems(const std::vector<std::uint32_t>& h) override {
    log.push_back("EntferneItems " + std::to_string(h.size()));
  }
  void EntferneGruppe(std::uint32_t h) override { log.push_back("EntferneGruppe " + std::to_string(h)); }
  bool Schreibe(const std::vector<std::uint32_t>& h, const std::vector<OpcWert>& w) override {
    geschriebenHandles = h;
    geschrieben = w;
    log.push_back("Schreibe");
    return true;
  }
  bool Lese(const std::vector<std::uint32_t>& h, std::vector<OpcWert>& w) override {
    log.push_back("Lese");
    // On failure w is left untouched, so the caller has only the result to go by.
    if (!leseOk) return false;
    w.clear();
    for (std::uint32_t x : h) w.push_back({VtUI2, ausgaenge[x]});
    return true;
  }
  // The handle of an added item by its full ID.
  std::uint32_t Handle(const std::string& id) const {
    for (std::size_t i = 0; i < hinzugefuegt.size(); ++i)
      if (hinzugefuegt[i].id == id) return static_cast<std::uint32_t>(1000 + i);
    // Item handles start at 1000, so 0 cannot be mistaken for one of them.
    return 0;
  }
};

class OpcSkriptFabrik : public OpcDaFabrik {
 public:
  std::vector<std::string> server = {"Skript.OPC.1", OPCServerHMI};
  // Points to the server last handed out without owning it; it can be used only as long as the
  // link keeps that server.
  OpcSkriptServer* letzter = nullptr;
  std::function<void(OpcSkriptServer&)> einrichten;
  std::vector<std::string> Server() override { return server; }
  std::unique_ptr<OpcDaServer> Verbinde(const std::string&) override {
    auto s = std::make_unique<OpcSkriptServer>();
    // Runs before the link gets the server, because browsing already happens during the start.
    if (einrichten) einrichten(*s);
    letzter = s.get();
    return s;
  }
};

// Builds item names as a server would list them. With bits, number 11 of stem PA becomes PA_1_3,
// that is byte 1, bit 3; without bits the plain number follows, as in PEW2.
std::vector<std::string> Items(const std::string& p, const std::string& stamm, int anzahl, bool bits) {
  std::vector<std::string> v;
  for (int i = 0; i < anzahl; ++i)
    v.push_back(p + stamm + (bits ? "_" + std::to_string(i / 8) + "_" + std::to_string(i % 8) : std::to_string(i)));
  return v;
}

class OPClinkTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // The scripted outside links of the base are taken out; here the tests call the OPC link
    // directly.
    linkdienste::SetzeAussenlinks(nullptr);
    TheOPClink().SetzeFabrik(&fabrik);
  }
  // A station "S1: Band" with the default OPC texts and the given I/O.
  void Station(int de, int da, int ae, int aa, int asiKnoten = 0) {
    Stationen(1, "Skript.OPC.1");
    Stationsdaten& s = Stationstabelle[0];
    s.Stationname = "S1: Band";
    s.AnzahlDE = de;
    s.AnzahlDA = da;
    s.AnzahlAE = ae;
    s.AnzahlAA = aa;
    // Analog channels lie two bytes apart, so channel 1 belongs to the item with number 2.
    for (int i = 0; i < ae; ++i) s.AdrAnaIn[i] = 2 * i;
    for (int i = 0; i < aa; ++i) s.AdrAnaOut[i] = 2 * i;
    s.AnalogMax = 10.0;
    s.AnalogMin = 0.0;
    // A node count of 0 switches ASi off altogether.
    s.ASI_Enabled = asiKnoten > 0;
    s.ASI_Knoten = asiKnoten;
    s.ASI_Adresse = 20;
    projekt::ProjektLinks.OPCApplication[0] = "Application";
    projekt::ProjektLinks.OPCTask[0] = "PLC_PRG";
    projekt::ProjektLinks.OPCTaskVariable[0] = "PLC_PRG.P";
  }
  static constexpr const char* P = "Band.Application.PLC_PRG.";
  OpcSkriptFabrik fabrik;
};

TEST(OpcNamen, FilterUndPraefix) {
  const OpcNamen n = BildeOpcNamen("S1: Band", "Application", "PLC_PRG", "PLC_PRG.P", false);
  // The part of the station name up to the colon is dropped, leaving Band. The task appears twice
  // because the variable text already contains it.
  EXPECT_EQ(n.filter, "*Band.Application.PLC_PRG.PLC_PRG.P*");
  EXPECT_EQ(n.praefix, "Band.Application.PLC_PRG.");
  EXPECT_EQ(n.stamm[static_cast<int>(OpcKlasse::PAB)], "PLC_PRG.PAB");
  // Empty parts bring no dots with them, so only the two asterisks remain.
  EXPECT_EQ(BildeOpcNamen("S2:  ", "", "", "", false).filter, "**");
  const OpcNamen hmi = BildeOpcNamen("S1: Band", "Application", "PLC_PRG", "PLC_PRG.P", true);
  // For the HMI server the browse takes everything, and item names carry no station prefix.
  EXPECT_EQ(hmi.filter, "*");
  EXPECT_EQ(hmi.praefix, "");
}

TEST(OpcNamen, SortierungNachArtUndNummer) {
  std::vector<std::string> v = {"PEW4", "PA0[1]", "PEW2", "xyz", "PAB1"};
  SortiereOPCItems(v);
  // PA comes before PAB, and PEW2 before PEW4. The name of no known kind stays in the list and is
  // not dropped.
  EXPECT_EQ(v, (std::vector<std::string>{"PA0[1]", "PAB1", "PEW2", "xyz", "PEW4"}));
  struct Fall {
    const char* text;
    bool zahl;
  } faelle[] = {{"12", true}, {"-3", true}, {"+", false}, {"-", false}, {"", false}, {"1a", false}};
  // A sign alone is not a number; at least one digit has to follow, and nothing else.
  for (const Fall& f : faelle) EXPECT_EQ(IstZahl(f.text), f.zahl) << f.text;
}

TEST(OpcNamen, Klassen) {
  // A class needs its stem followed by a number, with or without an underscore or bracket. PAB3
  // must not count as PA, and a bare PA or the unknown PEX1 gives Anzahl, which stands for no
  // class.
  const OpcNamen n = BildeOpcNamen("S1: Band", "Application", "PLC_PRG", "PLC_PRG.P", false);
  struct Fall {
    const char* name;
    OpcKlasse k;
  } faelle[] = {
      {"PLC_PRG.PA_0_1", OpcKlasse::PA},   {"PLC_PRG.PA[3]", OpcKlasse::PA},  {"PLC_PRG.PAB3", OpcKlasse::PAB},
      {"PLC_PRG.PAW_2", OpcKlasse::PAW},   {"PLC_PRG.PE_1_7", OpcKlasse::PE}, {"PLC_PRG.PEB0", OpcKlasse::PEB},
      {"PLC_PRG.PEW12", OpcKlasse::PEW},   {"PLC_PRG.PA", OpcKlasse::Anzahl}, {"PLC_PRG.PEX1", OpcKlasse::Anzahl},
      {"Anderes.Item", OpcKlasse::Anzahl},
  };
  for (const Fall& f : faelle) EXPECT_EQ(KlassifiziereOPCItem(f.name, n), f.k) << f.name;
}

TEST_F(OPClinkTest, AnzahlpruefungMitMeldungen) {
  struct Fall {
    const char* name;
    int paItems;
    const char* meldung;
  } faelle[] = {{"16 PA fuer 2 Bytes", 16, nullptr}, {"15 PA", 15, MeldungOPCDigitalAus}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Station(0, 2, 0, 0);
    boxen.Clear();
    fabrik.einrichten = [&](OpcSkriptServer& s) { s.ids = Items(P, "PLC_PRG.PA", f.paItems, true); };
    EXPECT_EQ(TheOPClink().Starte(0, "Skript.OPC.1"), f.meldung == nullptr);
    if (f.meldung == nullptr) {
      EXPECT_EQ(boxen.Count(), 0u);
      EXPECT_EQ(fabrik.letzter->filter, "*Band.Application.PLC_PRG.PLC_PRG.P*");
      EXPECT_EQ(fabrik.letzter->hinzugefuegt.size(), 16u);
      EXPECT_EQ(fabrik.letzter->hinzugefuegt[0].id, std::string(P) + "PLC_PRG.PA_0_0");
      // Client handles count from 1, so the item at index 15 has handle 16.
      EXPECT_EQ(fabrik.letzter->hinzugefuegt[15].clientHandle, 16u);
      EXPECT_TRUE(TheOPClink().Verbunden(0));
    } else {
      ASSERT_EQ(boxen.Count(), 1u);
      EXPECT_EQ(boxen.Last().text, std::string("S1: Band:\n\n") + f.meldung);
      EXPECT_FALSE(TheOPClink().Verbunden(0));
    }
    // Also called after a failed start, where there is no connection to end.
    TheOPClink().Stoppe(0);
  }
}

TEST_F(OPClinkTest, HmiEingangswoerterMitASi) {
  Station(2, 0, 1, 0, 6);
  Stationstabelle[0].SimulationName = OPCServerHMI;
  // 6 / 4 + 2 / 2 + 1 + 1 = 4 input words; 6 / 4 + 0 + 1 = 2 output words.
  for (int pew : {3, 4}) {
    SCOPED_TRACE(pew);
    boxen.Clear();
    fabrik.einrichten = [&](OpcSkriptServer& s) {
      s.ids = Items("", "PLC_PRG.PEW", pew, false);
      // The output words always have the right count, so the input words alone decide the result.
      auto paw = Items("", "PLC_PRG.PAW", 2, false);
      s.ids.insert(s.ids.end(), paw.begin(), paw.end());
    };
    EXPECT_EQ(TheOPClink().Starte(0, OPCServerHMI), pew == 4);
    if (pew == 3) {
      EXPECT_EQ(boxen.Last().text, std::string("S1: Band:\n\n") + MeldungOPCAnalogEin);
    }
    TheOPClink().Stoppe(0);
  }
}

TEST_F(OPClinkTest, AustauschNormal) {
  Station(1, 1, 1, 1);
  Stationsdaten& st = Stationstabelle[0];
  // Bits 0 and 2 are set, which gives the pattern on, off, on in the first three values written
  // below.
  st.BildDE[0] = 0x05;
  st.WertAE[0] = 10.0;
  fabrik.einrichten = [&](OpcSkriptServer& s) {
    s.ids = Items(P, "PLC_PRG.PE", 8, true);
    // Stems ending in W get one word item, the others eight bit items, one for each bit of a byte.
    for (auto* l : {"PLC_PRG.PA", "PLC_PRG.PEW", "PLC_PRG.PAW"}) {
      auto v = Items(P, l, std::string(l).back() == 'W' ? 1 : 8, std::string(l).back() != 'W');
      s.ids.insert(s.ids.end(), v.begin(), v.end());
    }
    // Only this item has a type of its own, and its value must be written in exactly that type.
    s.typen[std::string(P) + "PLC_PRG.PEW0"] = VtI2;
  };
  ASSERT_TRUE(TheOPClink().Starte(0, "Skript.OPC.1"));
  OpcSkriptServer& s = *fabrik.letzter;
  s.ausgaenge[s.Handle(std::string(P) + "PLC_PRG.PA_0_3")] = 1;
  s.ausgaenge[s.Handle(std::string(P) + "PLC_PRG.PAW0")] = 13824;  // half the range
  TheOPClink().Tausche(0);
  ASSERT_EQ(s.geschrieben.size(), 9u);  // 8 PE, 1 PEW
  EXPECT_EQ(s.geschrieben[0].typ, VtBool);
  // A set bit is written as -1, the value OPC uses for true in a VtBool.
  EXPECT_EQ(s.geschrieben[0].wert, -1);
  EXPECT_EQ(s.geschrieben[1].wert, 0);
  EXPECT_EQ(s.geschrieben[2].wert, -1);
  EXPECT_EQ(s.geschrieben[8].typ, VtI2);
  // The upper limit 10.0 maps to 27648; in the other direction 13824 comes back as 5.0.
  EXPECT_EQ(s.geschrieben[8].wert, 27648);
  // PA_0_3 is bit 3 of byte 0, hence 0x08.
  EXPECT_EQ(st.BildDA[0], 0x08);
  EXPECT_DOUBLE_EQ(st.WertAA[0], 5.0);

  // A failed read leaves the outputs as they were.
  s.leseOk = false;
  // The server now offers 0, so a bit that is still set shows that the failed read was not used.
  s.ausgaenge[s.Handle(std::string(P) + "PLC_PRG.PA_0_3")] = 0;
  TheOPClink().Tausche(0);
  EXPECT_EQ(st.BildDA[0], 0x08);

  TheOPClink().Stoppe(0);
  // Stopping an open connection waits through the shell, which makes the pause visible in the log
  // without spending real time.
  EXPECT_EQ(umgebung.Zaehle("Warte 1000"), 1);
  EXPECT_FALSE(TheOPClink().Verbunden(0));
}

TEST_F(OPClinkTest, AustauschHmiMitWortenUndASiNibbles) {
  Station(2, 0, 1, 0, 6);
  Stationsdaten& st = Stationstabelle[0];
  st.SimulationName = OPCServerHMI;
  // Word 0 is taken by the two digital input bytes, so the analog channel moves to byte 2.
  st.AdrAnaIn[0] = 2;
  // The first byte is the low half of the word and the second the high half: 0x34 and 0x12 are
  // written as 0x1234.
  st.BildDE[0] = 0x34;
  st.BildDE[1] = 0x12;
  st.WertAE[0] = 5.0;
  // The low nibble holds the inputs of slave k. The high nibble starts as A, a value that the
  // exchange must replace with the outputs.
  for (int k = 0; k < 6; ++k) st.ASiSlaves[k] = static_cast<std::uint8_t>(0xA0 | (k + 1));
  fabrik.einrichten = [](OpcSkriptServer& s) {
    s.ids = {"PLC_PRG.PEW0", "PLC_PRG.PEW2", "PLC_PRG.PEW20", "PLC_PRG.PEW22", "PLC_PRG.PAW20", "PLC_PRG.PAW22"};
  };
  ASSERT_TRUE(TheOPClink().Starte(0, OPCServerHMI));
  OpcSkriptServer& s = *fabrik.letzter;
  EXPECT_EQ(s.hinzugefuegt[0].id, "PLC_PRG.PEW0");  // no prefix for this server
  // Outputs: nibble (k + 1) mod 4 of word (k + 1) / 4 becomes slave k's high nibble.
  s.ausgaenge[s.Handle("PLC_PRG.PAW20")] = 0x0123;
  s.ausgaenge[s.Handle("PLC_PRG.PAW22")] = 0x4567;
  TheOPClink().Tausche(0);
  ASSERT_EQ(s.geschrieben.size(), 4u);
  EXPECT_EQ(s.geschrieben[0].wert, 0x1234);
  EXPECT_EQ(s.geschrieben[1].wert, 13824);
  // The inputs are laid out like the outputs, starting one nibble late: slaves 0 to 2 fill 0x0123.
  EXPECT_EQ(s.geschrieben[2].wert, 0x0123);
  // Slaves 3 to 5 give 4, 5 and 6; the last nibble has no slave and stays 0.
  EXPECT_EQ(s.geschrieben[3].wert, 0x4560);
  const int hoch[] = {0x1, 0x2, 0x3, 0x4, 0x5, 0x6};
  for (int k = 0; k < 6; ++k) {
    // The 7 in the second output word belongs to no slave, so it appears nowhere.
    EXPECT_EQ(st.ASiSlaves[k] >> 4, hoch[k]) << k;
    EXPECT_EQ(st.ASiSlaves[k] & 0x0F, k + 1) << k;
  }
}

TEST_F(OPClinkTest, FehlendesAnalogitemEndetVorDemSchreiben) {
  Station(0, 0, 1, 0);
  // The start only counts items, and one word for one channel is enough. That the address does not
  // fit shows up in the exchange, which then ends before writing and reading.
  Stationstabelle[0].AdrAnaIn[0] = 6;  // no PEW6 among the items
  fabrik.einrichten = [&](OpcSkriptServer& s) { s.ids = Items(P, "PLC_PRG.PEW", 1, false); };
  ASSERT_TRUE(TheOPClink().Starte(0, "Skript.OPC.1"));
  TheOPClink().Tausche(0);
  for (const std::string& e : fabrik.letzter->log) {
    EXPECT_NE(e, "Schreibe");
    EXPECT_NE(e, "Lese");
  }
}

TEST_F(OPClinkTest, NurGelisteteServerUndLeererBrowse) {
  Station(0, 0, 0, 0);
  struct Fall {
    const char* name;
    const char* server;
    int browse;
    bool meldung;
  } faelle[] = {
      {"UA-Name, nicht gelistet", "UA Anlage", 0, true},
      {"Browse ohne Items", "Skript.OPC.1", 1, true},
      {"Browse gescheitert", "Skript.OPC.1", -1, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    boxen.Clear();
    fabrik.einrichten = [&](OpcSkriptServer& s) { s.browseErgebnis = f.browse; };
    EXPECT_FALSE(TheOPClink().Starte(0, f.server));
    EXPECT_EQ(boxen.Count(), f.meldung ? 1u : 0u);
    if (f.meldung) {
      EXPECT_EQ(boxen.Last().text, MeldungOPCFehlt);
    }
  }
  // The system finds no DA server at all.
  TheOPClink().SetzeFabrik(nullptr);
  boxen.Clear();
  EXPECT_FALSE(TheOPClink().Starte(0, "Skript.OPC.1"));
  EXPECT_EQ(boxen.Last().text, MeldungOPCFehlt);
}

}  // namespace
