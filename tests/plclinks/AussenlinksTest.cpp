// The PLCSIM and WinSPS-S7 links against scripted peers on a driven clock.
#include <gtest/gtest.h>

#include <cstdio>

#include "LinkTestbasis.h"
#include "plclinks/LinkService.h"
#include "plclinks/PLCSimlink.h"
#include "plclinks/WinSPSlink.h"

namespace {

// Two uppercase digits per byte without separators; the buffer has room for the digits and the
// terminator.
std::string Hex(const std::vector<std::uint8_t>& b) {
  std::string s;
  char t[4];
  for (std::uint8_t x : b) {
    std::snprintf(t, sizeof t, "%02X", x);
    s += t;
  }
  return s;
}

// A simulator object that logs its calls. Its state turns to "STOP" once the
// clock reaches stopAb after a STOP request (never when stopAb < 0).
class ProSimSkript : public ProSimDriver {
 public:
  // Log and clock are held by reference, so several drivers write into one common call sequence
  // and both objects must outlive them.
  ProSimSkript(std::vector<std::string>& log, ManualClock& uhr) : m_log(log), m_uhr(uhr) {}
  // Switches for refusals: bindet decides Dispid29, bindetLokal decides Dispid6, and austauschOk
  // decides the result of both exchange directions.
  bool bindet = true, bindetLokal = true, austauschOk = true;
  std::string zustand = "RUN";
  std::int64_t stopNachMs = 0;  // after the STOP request
  std::uint8_t ausgabe[PLCSimAbbild] = {};

  bool LeseAusgaenge(int start, int anzahl, int flag, std::vector<std::uint8_t>& bytes) override {
    m_log.push_back("1(" + std::to_string(start) + "," + std::to_string(anzahl) + "," + std::to_string(flag) + ")");
    // The bytes are delivered even when the call then reports failure; start and anzahl have to
    // stay within the image.
    bytes.assign(ausgabe + start, ausgabe + start + anzahl);
    return austauschOk;
  }
  bool SchreibeEingaenge(int start, const std::vector<std::uint8_t>& bytes) override {
    // A single byte is logged by its value and a longer block by its length, giving "2(4,A5)" but
    // "2(0,4096)".
    m_log.push_back("2(" + std::to_string(start) + "," +
                    (bytes.size() == 1 ? Hex(bytes) : std::to_string(bytes.size())) + ")");
    return austauschOk;
  }
  bool Dispid5() override { return Notiere("5"); }
  // Notiere comes first so that a refused call still appears in the log.
  bool Dispid6() override { return Notiere("6") && bindetLokal; }
  bool Dispid7() override { return Notiere("7"); }
  bool Dispid13(int w) override { return Notiere("13(" + std::to_string(w) + ")"); }
  bool LeseZustand(std::string& z) override {
    // The change to STOP is worked out when the state is read, by comparing the clock with the
    // time of the request; no timer is involved.
    if (m_stopAngefordert >= 0 && stopNachMs >= 0 && m_uhr.NowMs() >= m_stopAngefordert + stopNachMs) zustand = "STOP";
    z = zustand;
    return Notiere("19");
  }
  bool SetzeZustand(const std::string& z) override {
    // A STOP request only notes the time, whereas RUN_P takes effect at once.
    if (z == "STOP") m_stopAngefordert = m_uhr.NowMs();
    if (z == "RUN_P") zustand = z;
    return Notiere("20(" + z + ")");
  }
  bool Dispid29(int i) override { return Notiere("29(" + std::to_string(i) + ")") && bindet; }

 private:
  bool Notiere(const std::string& s) {
    m_log.push_back(s);
    return true;
  }
  std::vector<std::string>& m_log;
  ManualClock& m_uhr;
  // -1 means that no STOP has been requested yet, which keeps the delay check from matching at
  // clock time 0.
  std::int64_t m_stopAngefordert = -1;
};

// Hands out scripted drivers in place of a real simulator object and can act as if none were
// available.
class ProSimFabrikSkript : public ProSimFabrik {
 public:
  ProSimFabrikSkript(std::vector<std::string>& log, ManualClock& uhr) : m_log(log), m_uhr(uhr) {}
  bool vorhanden = true;
  std::function<void(ProSimSkript&)> einrichten;
  // Plain pointers to drivers the caller owns, in order of creation; they are valid only while the
  // link keeps its driver.
  std::vector<ProSimSkript*> erzeugt;

  std::unique_ptr<ProSimDriver> Erzeuge() override {
    m_log.push_back("Erzeuge");
    if (!vorhanden) return nullptr;
    auto d = std::make_unique<ProSimSkript>(m_log, m_uhr);
    // The script is applied before the driver is handed over, so even the link's first call sees
    // it.
    if (einrichten) einrichten(*d);
    erzeugt.push_back(d.get());
    return d;
  }

 private:
  std::vector<std::string>& m_log;
  ManualClock& m_uhr;
};

// Fixture for both outside links. Calls collect in log, waits run on the manual clock, and message
// boxes are recorded, so call order, duration and texts can be compared exactly.
class Aussenpeers : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // Our own links behind the default peers.
    linkdienste::SetzeAussenlinks(nullptr);
    ThePLCSimlink().SetzeFabrik(&fabrik);
    // A wait requested by a link moves the manual clock instead of sleeping, which also lets a
    // scripted STOP become due during the wait.
    umgebung.beimWarten = [this](int ms) { uhr.Advance(ms); };
  }
  std::vector<std::string> Aufrufe() const { return log; }
  std::string Meldung(const char* format, int station) {
    char t[256];
    std::snprintf(t, sizeof t, format, station);
    return t;
  }

  // Declared before fabrik, which is initialised with a reference to it.
  std::vector<std::string> log;
  ProSimFabrikSkript fabrik{log, uhr};
};

using Strings = std::vector<std::string>;

TEST_F(Aussenpeers, PLCSimStartBringtStopDannRunP) {
  Stationen(1, "PLCSim ©");
  fabrik.einrichten = [](ProSimSkript& d) { d.stopNachMs = 2000; };  // STOP seen at the third poll
  const std::int64_t vorher = uhr.NowMs();
  ASSERT_TRUE(ThePLCSimlink().Starte(0, 1));
  EXPECT_EQ(log, (Strings{"Erzeuge", "29(1)", "19", "20(STOP)", "19", "19", "19", "13(0)", "20(RUN_P)"}));
  // The figures fit polls at 0, 1000 and 2000 ms after the request, each followed by a wait of one
  // second: the third poll sees STOP and 3000 ms have passed.
  EXPECT_EQ(uhr.NowMs() - vorher, 3000);
  EXPECT_EQ(boxen.Count(), 0u);
  EXPECT_TRUE(ThePLCSimlink().Gebunden(0));
}

TEST_F(Aussenpeers, PLCSimSchonImStopBekommtKeinStop) {
  Stationen(1, "PLCSim ©");
  // With STOP already present at the first read, neither the STOP request nor any polling follows.
  fabrik.einrichten = [](ProSimSkript& d) { d.zustand = "STOP"; };
  ASSERT_TRUE(ThePLCSimlink().Starte(0, 1));
  EXPECT_EQ(log, (Strings{"Erzeuge", "29(1)", "19", "13(0)", "20(RUN_P)"}));
}

TEST_F(Aussenpeers, PLCSimStartfehler) {
  struct Fall {
    const char* name;
    int stationen;
    std::function<void(ProSimSkript&)> einrichten;
    bool vorhanden;
    bool ok;
    const char* meldung;
  };
  // A refused Dispid29 is made good by Dispid6 only when there is a single station; with two
  // stations the start fails. An empty state also counts as a failed start, while a state that
  // never becomes STOP has its own message.
  const Fall faelle[] = {
      {"kein Objekt", 1, nullptr, false, false, MeldungPLCSimStarten},
      {"29 verweigert, eine Station: 6", 1, [](ProSimSkript& d) { d.bindet = false; }, true, true, nullptr},
      {"29 verweigert, zwei Stationen", 2, [](ProSimSkript& d) { d.bindet = false; }, true, false,
       MeldungPLCSimStarten},
      {"29 und 6 verweigert", 1,
       [](ProSimSkript& d) {
         d.bindet = false;
         d.bindetLokal = false;
       },
       true, false, MeldungPLCSimStarten},
      {"kein Zustand", 1, [](ProSimSkript& d) { d.zustand = ""; }, true, false, MeldungPLCSimStarten},
      {"nie im Stop", 1, [](ProSimSkript& d) { d.stopNachMs = -1; }, true, false, MeldungPLCSimStop},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Stationen(f.stationen, "PLCSim ©");
    // The link keeps its state between starts, so each case resets it, sets the factory again and
    // clears the recorded boxes.
    ThePLCSimlink().Zuruecksetzen();
    ThePLCSimlink().SetzeFabrik(&fabrik);
    boxen.Clear();
    fabrik.vorhanden = f.vorhanden;
    fabrik.einrichten = f.einrichten;
    EXPECT_EQ(ThePLCSimlink().Starte(0, 1), f.ok);
    // A station is bound exactly when its start succeeded, so a failed start must not leave a
    // binding behind.
    EXPECT_EQ(ThePLCSimlink().Gebunden(0), f.ok);
    if (f.meldung == nullptr) {
      EXPECT_EQ(boxen.Count(), 0u);
    } else {
      ASSERT_EQ(boxen.Count(), 1u);
      // Stations are indexed from 0 in the code but numbered from 1 in messages.
      EXPECT_EQ(boxen.Last().text, Meldung(f.meldung, 1));
      EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
    }
  }
}

TEST_F(Aussenpeers, PLCSimFuenfPollsOhneStopGebenDieStopmeldung) {
  Stationen(3, "PLCSim ©");
  fabrik.einrichten = [](ProSimSkript& d) { d.stopNachMs = -1; };
  // Index 2 is the third station, which is why the text below names station 3.
  EXPECT_FALSE(ThePLCSimlink().Starte(2, 1));
  EXPECT_EQ(std::count(log.begin(), log.end(), "19"), 6);  // the first read and five polls
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text,
            "PLCSim © von Station 3 kann nicht automatisch\nin den STOP -Zustand versetzt werden !\n\nBitte "
            "starten Sie PLCSim © neu.");
}

TEST_F(Aussenpeers, PLCSimStationenBindenInstanzenInStationsfolge) {
  Stationen(2, "PLCSim ©");
  fabrik.einrichten = [](ProSimSkript& d) { d.zustand = "STOP"; };
  ASSERT_TRUE(OnStarten());
  EXPECT_EQ(std::count(log.begin(), log.end(), "29(1)"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "29(2)"), 1);
  // Clearing the log separates the start calls from the stop, where each station in turn gets STOP
  // followed by Dispid7.
  log.clear();
  OnAnhalten();
  EXPECT_EQ(log, (Strings{"20(STOP)", "7", "20(STOP)", "7"}));
  EXPECT_FALSE(ThePLCSimlink().Gebunden(0));
  EXPECT_FALSE(ThePLCSimlink().Gebunden(1));
}

TEST_F(Aussenpeers, PLCSimModus3OeffnetDasSzenenfenster) {
  Stationen(2, "PLCSim ©");
  // Only the station at index 1 gets this mode, and the window requests below must carry the same
  // index.
  Stationstabelle[1].Stationsmodus = ModusSoftSPSMitSimulation;
  fabrik.einrichten = [](ProSimSkript& d) { d.zustand = "STOP"; };
  ASSERT_TRUE(ThePLCSimlink().Starte(1, 1));
  EXPECT_EQ(umgebung.Zaehle("OeffneSimulation 1"), 1);
  EXPECT_EQ(umgebung.Zaehle("MinimiereSimulation 1"), 1);
  EXPECT_EQ(umgebung.Zaehle("AktualisiereStation 1"), 1);
}

TEST_F(Aussenpeers, PLCSimAustauschInDerFolgeDerAufrufe) {
  Stationen(1, "PLCSim ©");
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 1;
  s.AdrDigiIn[0] = 4;
  s.BildDE[0] = 0xA5;
  s.AnzahlAE = 1;
  s.AdrAnaIn[0] = 10;
  s.AnalogMax = 10.0;
  s.AnalogMin = 0.0;
  s.WertAE[0] = 10.0;  // max - min: 27648 = 6C00
  s.AnzahlDA = 1;
  s.AdrDigiOut[0] = 3;
  s.AnzahlAA = 0;
  // Part of the image that goes out as one block; the log shows that block by its length of 4096.
  SpsSpeicherTabelle[0].Daten.PE[0] = 0x11;
  fabrik.einrichten = [](ProSimSkript& d) {
    d.zustand = "STOP";
    d.ausgabe[3] = 0x5A;
    // The last byte of the image shows that the read covers its full length.
    d.ausgabe[4095] = 0x77;
  };
  ASSERT_TRUE(OnStarten());
  // Both logs are cleared after the start, so what follows belongs to one exchange tick.
  log.clear();
  umgebung.log.clear();
  uhr.Advance(100);
  // The complete input image is written first and the station's own inputs after it, so they
  // overlay the image. The analogue word 6C00 at address 10 goes out low byte first: 00 to 11,
  // then 6C to 10. Outputs are read only after call 5.
  EXPECT_EQ(log, (Strings{"2(0,4096)", "2(4,A5)", "2(11,00)", "2(10,6C)", "5", "1(0,4096,2)", "1(3,1,2)"}));
  EXPECT_EQ(s.BildDA[0], 0x5A);
  EXPECT_EQ(SpsSpeicherTabelle[0].Daten.PA[4095], 0x77);
  EXPECT_EQ(umgebung.Zaehle("LeseStationsdaten 0"), 1);
}

TEST_F(Aussenpeers, PLCSimFehlerImAustauschEinmalGemeldetUndDieAnderenLaufen) {
  Stationen(2, "PLCSim ©");
  fabrik.einrichten = [](ProSimSkript& d) { d.zustand = "STOP"; };
  ASSERT_TRUE(OnStarten());
  // The first driver belongs to station 1; it starts normally and fails only from here on.
  fabrik.erzeugt.at(0)->austauschOk = false;
  log.clear();
  // Three ticks of 100 ms pass, yet the failure is reported once and not at every tick.
  uhr.Advance(300);
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Datenaustausch mit PLCSim © für Station 1 gescheitert !");
  // Station 2 was exchanged at every tick; the busy flag is free again.
  EXPECT_EQ(std::count(log.begin(), log.end(), "5"), 3);
  EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::AustauschAktiv], 0);
}

TEST_F(Aussenpeers, ProduktionOhnePLCSimUndWinSPS) {
  // Without a factory there is no simulator to ask, so the start has to end in a message instead
  // of running.
  ThePLCSimlink().SetzeFabrik(nullptr);
  EXPECT_FALSE(LinkService::PruefePLCSim());
  EXPECT_FALSE(LinkService::LadeWinSPS());
  struct Fall {
    const char* link;
    const char* meldung;
  };
  const Fall faelle[] = {{"PLCSim ©", "Bitte starten Sie PLCSim © für Station 1 !"},
                         {"WinSPS ©", "Bitte WinSPS © starten und auf\nZielsystem Simulator stellen !"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.link);
    Stationen(1, f.link);
    boxen.Clear();
    EXPECT_FALSE(OnStarten());
    ASSERT_EQ(boxen.Count(), 1u);
    EXPECT_EQ(boxen.Last().text, f.meldung);
    // A failed start must leave the running flag at 0.
    EXPECT_EQ(Anwendungsdaten.Zustandsflags[Zustand::Laeuft], 0);
  }
}

// The outside soft PLC with images of a stated size.
class WinSpsSkript : public WinSpsLibrary {
 public:
  // Both images get the same size, which is also what Groesse reports and what the link has to
  // respect as its limit.
  WinSpsSkript(std::vector<std::string>& log, ManualClock& uhr, int groesse)
      : m_log(log), m_uhr(uhr), e(groesse), a(groesse) {}
  std::uint8_t vorhanden = 1;
  std::uint16_t zustand = 1;
  std::int64_t stopNachMs = 0;  // -1: never

  std::uint8_t* S7AG_GetPeriEPtr() override { return e.data(); }
  std::uint8_t* S7AG_GetPeriAPtr() override { return a.data(); }
  std::uint8_t S7AG_IstWinSPSS7Vorhanden() override { return vorhanden; }
  std::uint16_t S7AG_GetCPUZustand() override {
    m_log.push_back("Zustand");
    // Works like the PLCSim script, with 0 as the stopped state, and changes only when the state
    // is queried.
    if (m_stop >= 0 && stopNachMs >= 0 && m_uhr.NowMs() >= m_stop + stopNachMs) zustand = 0;
    return zustand;
  }
  void S7AG_Stop() override {
    m_log.push_back("Stop");
    m_stop = m_uhr.NowMs();
  }
  void S7AG_Start(std::uint8_t w) override { m_log.push_back("Start " + std::to_string(w)); }
  int Groesse() const override { return static_cast<int>(e.size()); }

 private:
  std::vector<std::string>& m_log;
  ManualClock& m_uhr;
  std::int64_t m_stop = -1;

 public:
  // Public so that a test can preset outputs and inspect inputs directly. The link receives raw
  // pointers into them, so they must not be resized while in use.
  std::vector<std::uint8_t> e, a;
};

TEST_F(Aussenpeers, WinSPSStartfolgen) {
  struct Fall {
    const char* name;
    std::uint8_t vorhanden;
    std::uint16_t zustand;
    std::int64_t stopNachMs;
    bool ok;
    Strings aufrufe;
    std::int64_t dauer;
    const char* meldung;
  };
  // The first query decides whether Stop is needed. After it each poll costs one second: a STOP
  // due after 1000 ms is seen by the second poll, 2000 ms in all, and five polls without success
  // give up after 5000 ms. Outside simulator mode no call is made at all.
  const Fall faelle[] = {
      {"schon gestoppt", 1, 0, 0, true, {"Zustand", "Start 100"}, 0, nullptr},
      {"Stop beim zweiten Poll",
       1,
       1,
       1000,
       true,
       {"Zustand", "Stop", "Zustand", "Zustand", "Start 100"},
       2000,
       nullptr},
      {"nie gestoppt",
       1,
       1,
       -1,
       false,
       {"Zustand", "Stop", "Zustand", "Zustand", "Zustand", "Zustand", "Zustand"},
       5000,
       MeldungWinSPSStop},
      {"nicht im Simulatorbetrieb", 0, 0, 0, false, {}, 0, MeldungWinSPSStarten},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Stationen(1, "WinSPS ©");
    WinSpsSkript b(log, uhr, 256);
    b.vorhanden = f.vorhanden;
    b.zustand = f.zustand;
    b.stopNachMs = f.stopNachMs;
    // The link only borrows this local object, so the pointer is withdrawn at the end of each
    // round before the object is destroyed.
    TheWinSPSlink().SetzeBibliothek(&b);
    log.clear();
    boxen.Clear();
    const std::int64_t vorher = uhr.NowMs();
    EXPECT_EQ(TheWinSPSlink().Starte(0), f.ok);
    EXPECT_EQ(log, f.aufrufe);
    EXPECT_EQ(uhr.NowMs() - vorher, f.dauer);
    if (f.meldung == nullptr) {
      EXPECT_EQ(boxen.Count(), 0u);
    } else {
      ASSERT_EQ(boxen.Count(), 1u);
      EXPECT_EQ(boxen.Last().text, f.meldung);
    }
    TheWinSPSlink().SetzeBibliothek(nullptr);
  }
}

TEST_F(Aussenpeers, WinSPSAustauschMitFuenfASiKnotenUndAdressenAusserhalb) {
  Stationen(1, "WinSPS ©");
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 2;
  s.AdrDigiIn[0] = 0;
  s.AdrDigiIn[1] = 64;  // beyond the 64-byte images: skipped
  s.BildDE[0] = 0x81;
  s.BildDE[1] = 0xFF;
  s.AnzahlDA = 1;
  s.AdrDigiOut[0] = 2;
  s.AnzahlAE = s.AnzahlAA = 0;
  s.ASI_Enabled = 1;
  // Five nodes need 5 / 2 + 1 = 3 bytes, so the AS-i data covers addresses 20 to 22 in both
  // images.
  s.ASI_Knoten = 5;
  s.ASI_Adresse = 20;
  for (int k = 0; k < 5; ++k) s.ASiSlaves[k] = static_cast<std::uint8_t>(k + 1);
  WinSpsSkript b(log, uhr, 64);
  // Already stopped, so the start goes through without polling.
  b.zustand = 0;
  // The fill value marks input bytes the link has not written, which makes a write past the AS-i
  // block visible.
  std::fill(b.e.begin(), b.e.end(), 0xEE);
  b.a[2] = 0x3C;
  b.a[20] = 0x12;
  b.a[21] = 0x34;
  b.a[22] = 0x56;
  b.a[23] = 0x78;
  TheWinSPSlink().SetzeBibliothek(&b);
  ASSERT_TRUE(OnStarten());
  // One exchange tick carries inputs and outputs together.
  uhr.Advance(100);
  EXPECT_EQ(b.e[0], 0x81);
  EXPECT_EQ(s.BildDA[0], 0x3C);
  // Three AS-i bytes each way; the byte after them stays.
  EXPECT_NE(b.e[20], 0xEE);
  EXPECT_NE(b.e[22], 0xEE);
  EXPECT_EQ(b.e[23], 0xEE);
  EXPECT_EQ(s.ASiSlaves[4] >> 4, 0x6);  // low nibble of the third output byte
  // Stopping still calls into the library, so it has to come before the pointer is withdrawn.
  OnAnhalten();
  EXPECT_EQ(log.back(), "Stop");
  TheWinSPSlink().SetzeBibliothek(nullptr);
}

}  // namespace
