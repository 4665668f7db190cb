/*
 * Resolves each station's configured link to a kind, connects the stations one after another at
 * Start and then drives the cyclic exchange from two timers. OnStarten closes what is open,
 * connects, and sets Laeuft only when every station succeeded; OnTimer exchanges data only while
 * Laeuft is set; OnAnhalten clears it and closes the links. Connects and exchanges can serve
 * window messages, so these functions may be entered again midway: AustauschAktiv locks out a
 * nested Start or tick, and anhaltezaehler tells a running Start that a Stop came in between.
 */
#include "plclinks/Linksteuerung.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model/Globals.h"
#include "platform/services/Services.h"
#include "plclinks/Ethernetlink.h"
#include "plclinks/Hardwareaustausch.h"
#include "plclinks/Interfacetypen.h"
#include "plclinks/Linkumgebung.h"
#include "plclinks/OPClink.h"
#include "plclinks/PLCSimlink.h"
#include "plclinks/WinSPSlink.h"
#include "project/Projektdatei.h"

namespace {

const char zeitgeber = 0;
// Counts the Stops, so a Start whose connects served a Stop gives up.
int anhaltezaehler = 0;

std::int32_t& Flag(int i) { return Anwendungsdaten.Zustandsflags[i]; }
int Stationszahl() { return std::clamp(Anwendungsdaten.Stationsanzahl, 0, MaxStationen); }

// An empty anfang matches every text. The casts keep bytes above 127, such as those of the © in
// the link names, from reaching tolower as negative values, which is undefined.
bool BeginntMitOhneGross(const std::string& text, const std::string& anfang) {
  if (anfang.size() > text.size()) return false;
  for (std::size_t i = 0; i < anfang.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(anfang[i])))
      return false;
  return true;
}

// Every link that may still be open, whoever opened it.
void SchliesseAlleLinks() {
  Aussenlinks& p = linkdienste::Peers();
  p.StoppeWinSPS();
  p.StoppePLCSim();
  TheEthernetlink().StoppeEthernet();
  // Runs over MaxStationen rather than the current station count, so a link of a station that is
  // no longer counted is closed too.
  for (int s = 0; s < MaxStationen; ++s)
    if (p.HatOPCVerbindung(s)) p.StoppeOPC(s);
}

// The progress dialogs a Start shows live until it returns.
struct Startfortschritt {
  Linkumgebung& umgebung;
  bool gezeigt[MaxStationen] = {};
  // Runs on each way out of OnStarten, so a failed connect or a Stop in between leaves no dialog
  // behind.
  ~Startfortschritt() {
    for (int s = 0; s < MaxStationen; ++s)
      if (gezeigt[s]) umgebung.SchliesseVerbindungsfortschritt(s);
  }
};

bool StarteStation(int s, int& plcsimInstanz, const std::string& kombi, Startfortschritt& fortschritt) {
  Aussenlinks& p = linkdienste::Peers();
  Linkumgebung& u = linkdienste::Umgebung();
  switch (LinkartDerStation(s)) {
    case Linkart::SoftSPS:
      StarteSoftSPS(s);
      return true;
    case Linkart::WinSPS:
      return p.StarteWinSPS(s);
    case Linkart::PLCSim:
      if (!p.StartePLCSim(s, plcsimInstanz)) return false;
      // Counts only successful PLCSim starts: with stations 0 and 2 on PLCSim and station 1 on
      // SoftSPS, the two get instances 1 and 2.
      ++plcsimInstanz;
      return true;
    case Linkart::Ethernet:
      return TheEthernetlink().StarteEthernet(s);
    case Linkart::OPCStandard:
      return p.StarteOPC(s, kombi);
    case Linkart::OPCName: {
      const std::string& name = Stationstabelle[s].SimulationName;
      const auto eintraege = u.Kombieintraege();
      const bool gefunden = std::any_of(eintraege.begin(), eintraege.end(),
                                        [&](const std::string& e) { return BeginntMitOhneGross(e, name); });
      if (!gefunden) {
        ShowMessageBox(MeldungOPCFehlt, Linkmeldungstitel, MB::Ok | MB::IconWarning);
        return false;
      }
      u.ZeigeVerbindungsfortschritt(s, TextVerbindeMit + name);
      fortschritt.gezeigt[s] = true;
      if (!p.StarteOPC(s, name)) return false;
      u.SchreiteVerbindungsfortschrittFort(s);
      return true;
    }
  }
  return false;
}

}  // namespace

const void* Zeitgeberbesitzer() { return &zeitgeber; }

int OPCRefresh() { return projekt::ProjektLinks.OPCRefresh; }

// A name that is none of the fixed texts is taken as an OPC server's name; an invalid station
// counts as SoftSPS.
Linkart LinkartDerStation(int station) {
  if (!StationGueltig(station)) return Linkart::SoftSPS;
  const std::string& k = Stationstabelle[station].SimulationName;
  if (k == LinkDefault) {
    switch (Anwendungsdaten.Standardschnittstelle()) {
      case 1:
        return Linkart::WinSPS;
      case 2:
        return Linkart::PLCSim;
      case 3:
        return Linkart::Ethernet;
      case 4:
        return Linkart::OPCStandard;
      default:
        return Linkart::SoftSPS;
    }
  }
  if (k == LinkSoftSPS) return Linkart::SoftSPS;
  if (k == LinkWinSPS) return Linkart::WinSPS;
  if (k == LinkPLCSim) return Linkart::PLCSim;
  if (k == LinkEthernet) return Linkart::Ethernet;
  return Linkart::OPCName;
}

int SetzeStandardSchnittstelle() {
  Linkumgebung& u = linkdienste::Umgebung();
  if (!u.KombiVorhanden() || u.KombiAufgeklappt()) return 0;
  const std::string text = u.Kombitext();
  if (text.empty()) return 0;
  if (text == LinkSoftSPS) {
    Anwendungsdaten.SetzeStandardschnittstelle(0);
    for (int s = 0; s < MaxStationen; ++s)
      if (Flag(Zustand::EditorOffen + s) != 0) return 1;
    return 0;
  }
  std::uint8_t art = 4;
  if (text == LinkWinSPS)
    art = 1;
  else if (text == LinkPLCSim)
    art = 2;
  else if (text == LinkEthernet)
    art = 3;
  // Changing from one OPC server to another keeps kind 4, so it ends here and open editors stay
  // open.
  if (Anwendungsdaten.Standardschnittstelle() == art) return 1;
  Anwendungsdaten.SetzeStandardschnittstelle(art);
  for (int s = 0; s < MaxStationen; ++s)
    if (Flag(Zustand::EditorOffen + s) != 0) u.SchliesseSPSEditor(s, 1);
  return 1;
}

void StarteSoftSPS(int s) {
  if (!StationGueltig(s)) return;
  Linkumgebung& u = linkdienste::Umgebung();
  const bool editor = Flag(Zustand::EditorOffen + s) != 0;
  const bool simulation = Flag(Zustand::SimulationOffen + s) != 0;
  switch (Stationstabelle[s].Stationsmodus) {
    case ModusSoftSPSMitStation:
      if (!editor) u.OeffneSPSEditor(s);
      break;
    case ModusSoftSPSMitSimulation:
      // With the editor open only the simulation window is added; with it closed only the editor
      // is opened. A window opened for a station other than 0 is minimised at once.
      if (editor && !simulation) {
        u.OeffneSimulation(s);
        if (s != 0) u.MinimiereSimulation(s);
      } else if (!editor) {
        u.OeffneSPSEditor(s);
        if (s != 0) u.MinimiereSPSEditor(s);
      }
      u.AktualisiereStation(s);
      break;
    default:
      break;
  }
}

bool OnStarten() {
  // A Start pressed while an exchange or another Start serves messages waits for its turn.
  if (Flag(Zustand::AustauschAktiv) != 0) return false;
  Linkumgebung& u = linkdienste::Umgebung();
  const std::string kombi = LeseStandardSchnittstelle();
  const int n = Stationszahl();
  if (kombi != LinkPLCSim && kombi != LinkSoftSPS) {
    int defaults = 0;
    // Checked before anything is closed, so a refused Start leaves running links alone. With
    // Ethernet as the default and stations 0 and 2 set to Default, the second hit is s = 2 and the
    // message names station 3.
    for (int s = 0; s < n; ++s)
      if (Stationstabelle[s].SimulationName == LinkDefault && ++defaults == 2) {
        char text[160];
        std::snprintf(text, sizeof text, MeldungDefaultBelegt, s + 1);
        ShowMessageBox(text, Linkmeldungstitel, MB::Ok);
        return false;
      }
  }
  // Whatever an earlier Start left open goes first.
  SchliesseAlleLinks();
  Flag(Zustand::Laeuft) = 0;
  u.HebePauseAuf();

  // The busy flag keeps the exchange timers out while connects serve messages.
  Flag(Zustand::AustauschAktiv) = 1;
  Startfortschritt fortschritt{u};
  int plcsimInstanz = 1;
  const int anhaltenVorher = anhaltezaehler;
  for (int s = 0; s < n; ++s) {
    // The counter is compared even after a successful connect: a Stop served meanwhile has already
    // closed the links, and this station's may have been opened after it.
    if (!StarteStation(s, plcsimInstanz, kombi, fortschritt) || anhaltezaehler != anhaltenVorher) {
      SchliesseAlleLinks();
      Flag(Zustand::AustauschAktiv) = 0;
      return false;
    }
    u.OeffneRoboterEditoren(s);
  }
  u.SetzeSimulationZurueck(1);
  Flag(Zustand::Laeuft) = 1;
  Flag(Zustand::AustauschAktiv) = 0;
  u.AktiviereKombi(false);
  for (int s = 0; s < n; ++s) u.SchalteProgrammlauf(s, 1);
  ITimerService& t = services::Timers();
  t.SetTimer(Zeitgeberbesitzer(), TimerAustausch, AustauschperiodeMs, [](int id) { OnTimer(id); });
  t.SetTimer(Zeitgeberbesitzer(), TimerOPC, OPCRefresh(), [](int id) { OnTimer(id); });
  return true;
}

// Leaves AustauschAktiv alone, since it belongs to the Start or exchange that may be running
// around this call. Ticks that still arrive do nothing once Laeuft is 0.
void OnAnhalten() {
  ++anhaltezaehler;
  Linkumgebung& u = linkdienste::Umgebung();
  if (u.KombiVorhanden()) u.AktiviereKombi(true);
  SchliesseAlleLinks();
  Flag(Zustand::Laeuft) = 0;
  u.HebePauseAuf();
  u.LoescheProzessabbilder(1);
  u.SetzeSimulationZurueck(1);
  for (int s = 0; s < Stationszahl(); ++s) u.SchalteProgrammlauf(s, 0);
}

void OnTimer(int id) {
  if (id != TimerAustausch && id != TimerOPC) return;
  // A tick that arrives while another exchange pumps messages is dropped, not queued; the next
  // period exchanges again.
  if (Flag(Zustand::Laeuft) == 0 || Flag(Zustand::AustauschAktiv) != 0) return;
  Flag(Zustand::AustauschAktiv) = 1;
  Aussenlinks& p = linkdienste::Peers();
  if (id == TimerAustausch) {
    p.TauscheWinSPS();
    p.TauschePLCSim();
    // Read again, because a Stop may have been served during the exchanges above.
    if (Flag(Zustand::Laeuft) != 0) {
      if (projekt::ProjektLinks.Ethernet.Virtuell != 0)
        TheEthernetlink().TauscheEthernetDirekt();
      else
        TheEthernetlink().TauscheEthernetDb();
    }
  } else {
    for (int s = 0; s < MaxStationen && Flag(Zustand::Laeuft) != 0; ++s)
      if (p.HatOPCVerbindung(s)) p.TauscheOPC(s);
  }
  Flag(Zustand::AustauschAktiv) = 0;
}

void SetzeLinksZurueck() {
  services::Timers().KillTimers(Zeitgeberbesitzer());
  TheEthernetlink().Zuruecksetzen();
  hardware::Zuruecksetzen();
  ThePLCSimlink().Zuruecksetzen();
  TheOPClink().Zuruecksetzen();
  TheWinSPSlink().SetzeBibliothek(nullptr);
}

namespace {
// Initialised at program start, which registers the reset. The links are reset while the installed
// environment and peers are still in place; only then do the defaults take over.
const bool angemeldet = MeldeRuecksetzer([] {
  SetzeLinksZurueck();
  linkdienste::SetzeUmgebung(nullptr);
  linkdienste::SetzeAussenlinks(nullptr);
});
}  // namespace
