/*
 * Checks how a run of the PLC links starts, exchanges and stops, mostly through the entries left
 * in the logs of the two doubles. A start closes old links, starts the stations in order and, on
 * success, leaves the run flag and both timers set; a station that fails ends it and the links are
 * closed again. Timer messages then drive the exchanges, guarded by the flags Laeuft and
 * AustauschAktiv, until OnAnhalten releases the links. Ethernet stations bypass the outside-link
 * double, so they run through Ips7Client against a loopback server.
 */
#include <algorithm>

#include "LinkTestbasis.h"
#include "platform/s7/Ips7.h"
#include "platform/s7/support/LoopbackS7Server.h"
#include "plclinks/Ethernetlink.h"

using Linksteuerung = LinkTest;

namespace {
const std::int32_t& Flag(int i) { return Anwendungsdaten.Zustandsflags[i]; }
}  // namespace

TEST_F(Linksteuerung, NoStationsStartAndSetBothTimers) {
  // The OPC timer takes its period from this setting, while the exchange timer keeps its period of
  // 100.
  projekt::ProjektLinks.OPCRefresh = 400;
  EXPECT_TRUE(OnStarten());
  EXPECT_EQ(Flag(Zustand::Laeuft), 1);
  EXPECT_EQ(Flag(Zustand::AustauschAktiv), 0);
  EXPECT_EQ(umgebung.Zaehle("SetzeSimulationZurueck 1"), 1);
  EXPECT_EQ(umgebung.Zaehle("Kombi 0"), 1);
  EXPECT_EQ(timer.Period(Zeitgeberbesitzer(), TimerAustausch), 100);
  EXPECT_EQ(timer.Period(Zeitgeberbesitzer(), TimerOPC), 400);
  EXPECT_EQ(boxen.Count(), 0u);
}

TEST_F(Linksteuerung, SecondDefaultStationIsRefusedUnlessSoftSPSOrPLCSim) {
  // Station 1 keeps its own link, so only stations 0 and 2 compete for the default interface.
  Stationen(3, "SoftSPS");
  Stationstabelle[0].SimulationName = "Default";
  Stationstabelle[2].SimulationName = "Default";
  for (const char* kombi : {"Ethernet", "WinSPS ©", "OPC.Server.1"}) {
    SCOPED_TRACE(kombi);
    umgebung.kombitext = kombi;
    boxen.Clear();
    umgebung.log.clear();
    EXPECT_FALSE(OnStarten());
    ASSERT_EQ(boxen.Count(), 1u);
    // The message counts stations from 1: the second claimant has index 2 and is shown as station
    // 3.
    EXPECT_EQ(boxen.Last().text,
              "Simulationsschnittstelle der Station 3\nist bereits belegt durch eine andere Station!");
    EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
    // Both logs stay empty because the refusal comes before old links are closed and before the
    // shell is touched.
    EXPECT_TRUE(umgebung.log.empty());
    EXPECT_TRUE(peers.log.empty());
    EXPECT_EQ(Flag(Zustand::Laeuft), 0);
  }
  umgebung.kombitext = "SoftSPS";
  EXPECT_TRUE(OnStarten());
  OnAnhalten();
  umgebung.kombitext = "PLCSim ©";
  // The start goes by the stored kind as well as by the combo text, so the test sets both; kind 2
  // belongs to PLCSim.
  Anwendungsdaten.SetzeStandardschnittstelle(2);
  peers.log.clear();
  EXPECT_TRUE(OnStarten());
  // Both default stations may share PLCSim because each gets its own instance, numbered 1 and 2
  // although the stations are 0 and 2.
  EXPECT_EQ(peers.Zaehle("StartePLCSim 0 1"), 1);
  EXPECT_EQ(peers.Zaehle("StartePLCSim 2 2"), 1);
}

TEST_F(Linksteuerung, PLCSimInstancesCountUpInStationOrder) {
  Stationen(4, "PLCSim ©");
  // Station 1 leaves the PLCSim group, and the numbering must not leave a gap for it: station 2
  // gets instance 2, not 3.
  Stationstabelle[1].SimulationName = "SoftSPS";
  EXPECT_TRUE(OnStarten());
  std::vector<std::string> starts;
  for (const std::string& e : peers.log)
    if (e.rfind("StartePLCSim", 0) == 0) starts.push_back(e);
  EXPECT_EQ(starts, (std::vector<std::string>{"StartePLCSim 0 1", "StartePLCSim 2 2", "StartePLCSim 3 3"}));
}

TEST_F(Linksteuerung, FailingStationEndsStartAndClosesWhatItOpened) {
  // Each station plays a part: 0 and 1 start, 2 fails, and 3 must never be reached.
  Stationen(4, "WinSPS ©");
  Stationstabelle[1].SimulationName = "OPC.Server";
  Stationstabelle[2].SimulationName = "PLCSim ©";
  // The entry differs from the station's link text in case and by a suffix, yet it counts as a
  // match; the link is still started with the station's own text.
  umgebung.eintraege.push_back("opc.server.1");
  peers.startErgebnis[2] = false;
  umgebung.kombitext = "SoftSPS";
  EXPECT_FALSE(OnStarten());
  EXPECT_EQ(Flag(Zustand::Laeuft), 0);
  EXPECT_EQ(Flag(Zustand::AustauschAktiv), 0);
  EXPECT_FALSE(timer.HasTimer(Zeitgeberbesitzer(), TimerAustausch));
  EXPECT_FALSE(timer.HasTimer(Zeitgeberbesitzer(), TimerOPC));
  EXPECT_EQ(peers.Zaehle("StarteWinSPS 0"), 1);
  EXPECT_EQ(peers.Zaehle("StarteOPC 1 OPC.Server"), 1);
  EXPECT_EQ(peers.Zaehle("StartePLCSim 2 1"), 1);
  EXPECT_EQ(peers.Zaehle("StarteWinSPS 3"), 0);
  // Closed before the start and again after the failure.
  EXPECT_EQ(peers.Zaehle("StoppeWinSPS"), 2);
  EXPECT_EQ(peers.Zaehle("StoppePLCSim"), 2);
  // Only one stop here, unlike the two above: before the start station 1 had no connection to
  // close.
  EXPECT_EQ(peers.Zaehle("StoppeOPC 1"), 1);
  EXPECT_TRUE(peers.opcOffen.empty());
  EXPECT_EQ(umgebung.Zaehle("Fortschritt Connecting to OPC.Server"), 1);
  // Station 1's connect was made and advanced; its window goes only when the
  // failed Start returns.
  EXPECT_EQ(umgebung.Zaehle("FortschrittSchritt 1"), 1);
  EXPECT_EQ(umgebung.Zaehle("FortschrittZu 1"), 1);
  EXPECT_EQ(umgebung.log.back(), "FortschrittZu 1");
}

// Each connect's progress window is advanced once it is made and stays
// until the Start returns, after every later station has started.
TEST_F(Linksteuerung, ProgressWindowsLiveUntilTheStartReturns) {
  Stationen(3, "OPC.Eins");
  Stationstabelle[1].SimulationName = "SoftSPS";
  Stationstabelle[2].SimulationName = "OPC.Zwei";
  umgebung.eintraege.push_back("opc.eins.1");
  umgebung.eintraege.push_back("opc.zwei.1");
  ASSERT_TRUE(OnStarten());
  const auto& log = umgebung.log;
  // Gives the position of the first matching entry, or the length of the log when there is none.
  // That is why the two closing entries are first asserted to lie below n; otherwise a missing
  // entry would look like a very late one.
  auto stelle = [&](const std::string& e) {
    return static_cast<int>(std::find(log.begin(), log.end(), e) - log.begin());
  };
  const int n = static_cast<int>(log.size());
  ASSERT_LT(stelle("FortschrittZu 0"), n);
  ASSERT_LT(stelle("FortschrittZu 2"), n);
  EXPECT_LT(stelle("Fortschritt Connecting to OPC.Eins"), stelle("FortschrittSchritt 0"));
  // Station 2 has finished connecting before the window of station 0 closes, so the windows
  // overlap.
  EXPECT_LT(stelle("FortschrittSchritt 2"), stelle("FortschrittZu 0"));
  // 21 is station 2 being switched on, so the windows outlast even the last step for the last
  // station.
  EXPECT_GT(stelle("FortschrittZu 0"), stelle("SchalteProgrammlauf 21"));
  EXPECT_EQ(umgebung.Zaehle("FortschrittZu 0"), 1);
  // Station 1 runs on SoftSPS, makes no connection and therefore has no window to close.
  EXPECT_EQ(umgebung.Zaehle("FortschrittZu 1"), 0);
  EXPECT_EQ(umgebung.Zaehle("FortschrittZu 2"), 1);
  // The last entry must be a closing one, but the order among the windows is left open.
  EXPECT_EQ(log.back().rfind("FortschrittZu", 0), 0u);
}

TEST_F(Linksteuerung, StartClosesWhatAnEarlierStartLeftOpen) {
  Stationen(1, "OPC.Server");
  // Stands for a connection that survived an earlier run; without it StoppeOPC would not be called
  // for this station.
  peers.opcOffen[0] = true;
  umgebung.eintraege.push_back("OPC.Server");
  EXPECT_TRUE(OnStarten());
  ASSERT_GE(peers.log.size(), 4u);
  // The first four entries are compared by position, because the old connection has to be closed
  // before the same station connects again.
  EXPECT_EQ(peers.log[0], "StoppeWinSPS");
  EXPECT_EQ(peers.log[1], "StoppePLCSim");
  EXPECT_EQ(peers.log[2], "StoppeOPC 0");
  EXPECT_EQ(peers.log[3], "StarteOPC 0 OPC.Server");
}

TEST_F(Linksteuerung, OpcServerMissingFromTheComboIsReported) {
  // This link text matches none of the combo entries, so the start ends with a message before the
  // outside link is asked.
  Stationen(1, "Other.Server");
  EXPECT_FALSE(OnStarten());
  ASSERT_EQ(boxen.Count(), 1u);
  EXPECT_EQ(boxen.Last().text, "Verbindung zum OPC © Server konnte\nnicht hergestellt werden !");
  EXPECT_EQ(boxen.Last().caption, "Simulation Korvanta");
  EXPECT_EQ(peers.Zaehle("StarteOPC 0 Other.Server"), 0);
}

TEST_F(Linksteuerung, DefaultWithOpcUsesTheComboText) {
  Stationen(1, "Default");
  // Kind 4 is the one for any text that names no built-in link. The server name then comes from
  // the combo text, and it need not appear among the entries.
  Anwendungsdaten.SetzeStandardschnittstelle(4);
  umgebung.kombitext = "Mein.OPC";
  EXPECT_TRUE(OnStarten());
  EXPECT_EQ(peers.Zaehle("StarteOPC 0 Mein.OPC"), 1);
  // Timer 6 serves the station that has a connection.
  peers.log.clear();
  EXPECT_TRUE(timer.Fire(Zeitgeberbesitzer(), TimerOPC));
  EXPECT_EQ(peers.Zaehle("TauscheOPC 0"), 1);
}

TEST_F(Linksteuerung, TimersDoNothingWhileStoppedOrBusy) {
  Stationen(1, "OPC.Server");
  umgebung.eintraege.push_back("OPC.Server");
  ASSERT_TRUE(OnStarten());
  // After the stop the OPC timer lives on, so its messages still arrive; it is the cleared run
  // flag that has to keep them from exchanging.
  OnAnhalten();
  peers.log.clear();
  EXPECT_TRUE(timer.HasTimer(Zeitgeberbesitzer(), TimerOPC));  // nothing kills it
  EXPECT_FALSE(timer.HasTimer(Zeitgeberbesitzer(), TimerAustausch));
  uhr.Advance(2000);
  OnTimer(TimerAustausch);
  EXPECT_TRUE(peers.log.empty());

  ASSERT_TRUE(OnStarten());
  peers.log.clear();
  // Pretends that an exchange is under way; both timers must then drop their message and not queue
  // it.
  Anwendungsdaten.Zustandsflags[Zustand::AustauschAktiv] = 1;
  OnTimer(TimerAustausch);
  OnTimer(TimerOPC);
  EXPECT_TRUE(peers.log.empty());
  Anwendungsdaten.Zustandsflags[Zustand::AustauschAktiv] = 0;
  // These two numbers belong to neither exchange, so they do nothing even while the run is active
  // and idle.
  OnTimer(5);
  OnTimer(2);
  EXPECT_TRUE(peers.log.empty());
  // Exactly one period of the exchange timer passes. A single tick serves WinSPS and PLCSim
  // together, even though the only station here uses OPC.
  uhr.Advance(100);
  EXPECT_EQ(peers.log, (std::vector<std::string>{"TauscheWinSPS", "TauschePLCSim"}));
}

TEST_F(Linksteuerung, ExchangesDoNotNestWhilePumping) {
  Stationen(2, "OPC.Server");
  umgebung.eintraege.push_back("OPC.Server");
  ASSERT_TRUE(OnStarten());
  int verschachtelt = 0;
  // Sends both timer messages from within an exchange. If the guard failed, the inner OPC message
  // would call TauscheOPC again and recurse without end.
  struct Nester : SkriptLinks {
    int* zaehler;
    void TauscheOPC(int s) override {
      SkriptLinks::TauscheOPC(s);
      ++*zaehler;
      OnTimer(TimerAustausch);  // a timer message arriving while an exchange pumps
      OnTimer(TimerOPC);
    }
  } nester;
  nester.zaehler = &verschachtelt;
  // The start was recorded in peers, so the open connections are copied; otherwise
  // HatOPCVerbindung would be false here and no exchange would run.
  nester.opcOffen = peers.opcOffen;
  linkdienste::SetzeAussenlinks(&nester);
  OnTimer(TimerOPC);
  // Two stations give exactly two calls, one each from the outer message and none from the nested
  // ones.
  EXPECT_EQ(verschachtelt, 2);
  EXPECT_EQ(nester.Zaehle("TauscheWinSPS"), 0);
  EXPECT_EQ(Flag(Zustand::AustauschAktiv), 0);
  // nester is local and dies before TearDown, which still resets the links through the installed
  // pointer.
  linkdienste::SetzeAussenlinks(&peers);
}

TEST_F(Linksteuerung, StartIsRefusedWhileAnExchangeRuns) {
  Anwendungsdaten.Zustandsflags[Zustand::AustauschAktiv] = 1;
  EXPECT_FALSE(OnStarten());
  // The refusal comes before old links are closed, as that would pull them away from the running
  // exchange.
  EXPECT_TRUE(peers.log.empty());
  EXPECT_EQ(Flag(Zustand::Laeuft), 0);
}

TEST_F(Linksteuerung, StopReleasesLinksClearsImagesAndResets) {
  Stationen(2, "WinSPS ©");
  ASSERT_TRUE(OnStarten());
  // Both logs are emptied because the start itself also stops old links and resets the simulation,
  // which would blur the counts below.
  umgebung.log.clear();
  peers.log.clear();
  OnAnhalten();
  EXPECT_EQ(Flag(Zustand::Laeuft), 0);
  // The whole log is compared, so order counts too. The last two entries are stations 0 and 1
  // switched off; a start logs 1 and 11 for them instead.
  EXPECT_EQ(umgebung.log,
            (std::vector<std::string>{"Kombi 1", "HebePauseAuf", "LoescheProzessabbilder 1", "SetzeSimulationZurueck 1",
                                      "SchalteProgrammlauf 0", "SchalteProgrammlauf 10"}));
  EXPECT_EQ(peers.Zaehle("StoppeWinSPS"), 1);
  EXPECT_EQ(peers.Zaehle("StoppePLCSim"), 1);
}

TEST_F(Linksteuerung, CompleteStartSwitchesRobotsAndResets) {
  Stationen(2, "SoftSPS");
  ASSERT_TRUE(OnStarten());
  const auto& l = umgebung.log;
  const auto pos = [&](const std::string& e) { return std::find(l.begin(), l.end(), e) - l.begin(); };
  // Pause is lifted first, then the robot editors open, then the simulation is reset, and only
  // after that do the programs run.
  EXPECT_LT(pos("HebePauseAuf"), pos("OeffneRoboterEditoren 0"));
  EXPECT_LT(pos("OeffneRoboterEditoren 1"), pos("SetzeSimulationZurueck 1"));
  EXPECT_LT(pos("SetzeSimulationZurueck 1"), pos("SchalteProgrammlauf 1"));
  EXPECT_EQ(umgebung.Zaehle("SchalteProgrammlauf 11"), 1);
}

// One row of the table: the mode and which windows are already open, followed by the exact shell
// calls expected for that station.
struct SoftSPSFall {
  int modus;
  bool editor, simulation;
  int station;
  std::vector<std::string> erwartet;
};

TEST_F(Linksteuerung, SoftSPSStationIsPreparedByItsMode) {
  // Mode 2 only needs the editor. Mode 3 always ends with AktualisiereStation and opens at most
  // one window before it: the editor if that is closed, otherwise the simulation. With both
  // closed, only the editor opens. In the rows for station 1 the new window is minimised, in those
  // for station 0 it is not. Modes 1 and 4 do nothing.
  const SoftSPSFall faelle[] = {
      {2, false, false, 1, {"OeffneSPSEditor 1"}},
      {2, true, false, 1, {}},
      {3, true, true, 1, {"AktualisiereStation 1"}},
      {3, true, false, 1, {"OeffneSimulation 1", "MinimiereSimulation 1", "AktualisiereStation 1"}},
      {3, true, false, 0, {"OeffneSimulation 0", "AktualisiereStation 0"}},
      {3, false, true, 1, {"OeffneSPSEditor 1", "MinimiereSPSEditor 1", "AktualisiereStation 1"}},
      {3, false, false, 0, {"OeffneSPSEditor 0", "AktualisiereStation 0"}},
      {1, false, false, 1, {}},
      {4, false, false, 1, {}},
  };
  Stationen(2, "SoftSPS");
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.modus * 100 + f.editor * 10 + f.simulation);
    Stationstabelle[f.station].Stationsmodus = f.modus;
    // Set afresh for each row, because the shell double marks an editor as open when a row opens
    // it.
    Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + f.station] = f.editor;
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + f.station] = f.simulation;
    umgebung.log.clear();
    StarteSoftSPS(f.station);
    EXPECT_EQ(umgebung.log, f.erwartet);
  }
}

TEST_F(Linksteuerung, ChoosingADefaultKindClosesTheStlEditors) {
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 0] = 1;
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 3] = 1;
  umgebung.kombitext = "SoftSPS";
  // SoftSPS is already the default, so nothing is closed; the result is 1 because editors are
  // open.
  EXPECT_EQ(SetzeStandardSchnittstelle(), 1);
  EXPECT_TRUE(umgebung.log.empty());
  umgebung.kombitext = "Ethernet";
  EXPECT_EQ(SetzeStandardSchnittstelle(), 1);
  EXPECT_EQ(Anwendungsdaten.Standardschnittstelle(), 3);
  // The entries are stations 0 and 3, each closed with frage 1; stations without an open editor
  // are not asked.
  EXPECT_EQ(umgebung.log, (std::vector<std::string>{"SchliesseSPSEditor 1", "SchliesseSPSEditor 31"}));
  // The same kind again changes nothing.
  Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + 2] = 1;
  umgebung.log.clear();
  EXPECT_EQ(SetzeStandardSchnittstelle(), 1);
  EXPECT_TRUE(umgebung.log.empty());
  const std::pair<const char*, int> arten[] = {{"WinSPS ©", 1}, {"PLCSim ©", 2}, {"Irgendein.OPC", 4}};
  for (const auto& [text, art] : arten) {
    umgebung.kombitext = text;
    // For these kinds the result is 1 even when no editor is open any more, unlike for SoftSPS
    // below.
    EXPECT_EQ(SetzeStandardSchnittstelle(), 1);
    EXPECT_EQ(Anwendungsdaten.Standardschnittstelle(), art);
  }
  umgebung.kombitext = "SoftSPS";
  EXPECT_EQ(SetzeStandardSchnittstelle(), 0);  // every editor is closed by now
  EXPECT_EQ(Anwendungsdaten.Standardschnittstelle(), 0);
  // An empty text, an opened list and a missing combo are each ignored. Ethernet would store kind
  // 3, so the kind 0 at the end shows that nothing was taken over.
  umgebung.kombitext = "";
  EXPECT_EQ(SetzeStandardSchnittstelle(), 0);
  umgebung.kombitext = "Ethernet";
  umgebung.aufgeklappt = true;
  EXPECT_EQ(SetzeStandardSchnittstelle(), 0);
  umgebung.aufgeklappt = false;
  umgebung.kombiVorhanden = false;
  EXPECT_EQ(SetzeStandardSchnittstelle(), 0);
  EXPECT_EQ(Anwendungsdaten.Standardschnittstelle(), 0);
}

TEST_F(Linksteuerung, EthernetStationsRunAgainstTheLoopbackController) {
  s7test::LoopbackS7Server server;
  Ips7Client bib(server.Port());
  TheEthernetlink().SetzeBibliothek(&bib);
  projekt::ProjektLinks.Ethernet.IP = "127.0.0.1";
  Stationen(2, "Ethernet", 2);  // one byte each way, no analog channels
  Stationstabelle[0].BildDE[0] = 0x81;
  Stationstabelle[0].AdrDigiIn[0] = 0;
  // The two stations write to different bytes of the input area, 0 and 8, so that neither can hide
  // a lost write of the other.
  Stationstabelle[1].AdrDigiIn[0] = 8;
  Stationstabelle[1].BildDE[0] = 0x18;
  // Area 0x82 holds the outputs, in contrast to 0x81 for the inputs; this byte should come back as
  // the output image of station 0.
  server.Schreibe(0x82, 0, 0, {0x0F});
  ASSERT_TRUE(OnStarten());
  // Both stations share a single connection to the controller.
  EXPECT_EQ(server.Verbindungen(), 1);
  uhr.Advance(100);
  // Each station writes the input area from byte 0; the later write keeps
  // the earlier station's bytes.
  EXPECT_EQ(server.Lese(0x81, 0, 0, 1)[0], 0x81);
  EXPECT_EQ(server.Lese(0x81, 0, 8, 1)[0], 0x18);
  EXPECT_EQ(Stationstabelle[0].BildDA[0], 0x0F);
  OnAnhalten();
  EXPECT_FALSE(TheEthernetlink().Offen());
}

TEST_F(Linksteuerung, RefusedControllerEndsStart) {
  s7test::LoopbackS7Server server;
  server.SetzeFehler(s7test::Fehlerart::CCVerweigert);
  Ips7Client bib(server.Port());
  TheEthernetlink().SetzeBibliothek(&bib);
  projekt::ProjektLinks.Ethernet.IP = "127.0.0.1";
  Stationen(2, "WinSPS ©");
  Stationstabelle[1].SimulationName = "Ethernet";
  EXPECT_FALSE(OnStarten());
  EXPECT_EQ(boxen.Last().text, "Verbindungsaufbau zu\n127.0.0.1 gescheitert.");
  EXPECT_EQ(Flag(Zustand::Laeuft), 0);
  // WinSPS had already started for station 0, so it is stopped once before the start and once more
  // after the failure.
  EXPECT_EQ(peers.Zaehle("StoppeWinSPS"), 2);
}

TEST_F(Linksteuerung, StopWhileAnEthernetStationConnectsEndsTheStart) {
  s7test::LoopbackS7Server server;
  Ips7Client bib(server.Port());
  // Routes the waiting of the client through the shell's Pumpe; this is the way the stop below
  // gets in while the connect is still blocking.
  bib.SetzeWarten([] { linkdienste::Umgebung().Pumpe(); });
  TheEthernetlink().SetzeBibliothek(&bib);
  TheEthernetlink().SetzeZeitlimit(2000);
  projekt::ProjektLinks.Ethernet.IP = "127.0.0.1";
  Stationen(2, "Ethernet", 1);
  // The controller takes the connection but never answers the clock probe.
  server.SetzeFehler(s7test::Fehlerart::StummBeiDaten);
  bool angehalten = false;
  umgebung.beimPumpen = [&] {
    // Waits until the connection is open, so the stop lands between connecting and the missing
    // answer. The flag is set before OnAnhalten so that pumping during the stop cannot trigger a
    // second one.
    if (!angehalten && TheEthernetlink().Offen()) {
      angehalten = true;
      OnAnhalten();
    }
  };
  EXPECT_FALSE(OnStarten());
  EXPECT_TRUE(angehalten);
  EXPECT_EQ(Flag(Zustand::Laeuft), 0);
  EXPECT_EQ(Flag(Zustand::AustauschAktiv), 0);
  EXPECT_FALSE(TheEthernetlink().Offen());
  EXPECT_FALSE(timer.HasTimer(Zeitgeberbesitzer(), TimerAustausch));
  // A start ended by a stop is no failure to report, so no message may appear.
  EXPECT_EQ(boxen.Count(), 0u);
  // The client must have given up its connection too, not just the link's own state.
  EXPECT_EQ(bib.Client(0), nullptr);
}
