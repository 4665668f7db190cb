/*
 * Gives the link tests a fixture whose doubles write calls from the link code into two text logs,
 * one for the shell and one for the outside links, which tests compare by entry, count or order.
 * The shell double also feeds state back, since opening or closing an editor changes the global
 * flags. SetUp installs both doubles in linkdienste and TearDown takes them out again. In between,
 * a test describes its stations with Stationen and then adjusts single fields.
 */
#pragma once
// A clean model with the interface table filled, recording services, a
// recording shell and scripted outside links for the PLC link tests.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Linkumgebung.h"
#include "project/Projektdatei.h"

// Records what Start, Stop and the exchanges ask of the shell.
class Aufzeichnungsumgebung : public Linkumgebung {
 public:
  bool kombiVorhanden = true;
  bool aufgeklappt = false;
  std::string kombitext = "SoftSPS";
  std::vector<std::string> eintraege = {"SoftSPS", "PLCSim ©", "Ethernet"};
  std::vector<std::string> log;
  int pumpen = 0;
  // Runs inside each Pumpe call when set, so a test can act in the middle of a wait, for example
  // by stopping the run.
  std::function<void()> beimPumpen;

  bool KombiVorhanden() override { return kombiVorhanden; }
  bool KombiAufgeklappt() override { return aufgeklappt; }
  std::string Kombitext() override { return kombitext; }
  std::vector<std::string> Kombieintraege() override { return eintraege; }
  void AktiviereKombi(bool ein) override { Notiere("Kombi", ein); }
  void OeffneSPSEditor(int s) override {
    Notiere("OeffneSPSEditor", s);
    // Keeps the global state in step with the call: from here on the editor of station s counts as
    // open.
    Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + s] = 1;
  }
  void MinimiereSPSEditor(int s) override { Notiere("MinimiereSPSEditor", s); }
  void SchliesseSPSEditor(int s, int frage) override {
    // Packs both arguments into one number: station 3 with frage 1 is logged as 31, station 0 with
    // frage 1 as plain 1.
    Notiere("SchliesseSPSEditor", s * 10 + frage);
    Anwendungsdaten.Zustandsflags[Zustand::EditorOffen + s] = 0;
  }
  void OeffneSimulation(int s) override { Notiere("OeffneSimulation", s); }
  void MinimiereSimulation(int s) override { Notiere("MinimiereSimulation", s); }
  void AktualisiereStation(int s) override { Notiere("AktualisiereStation", s); }
  void LeseStationsdaten(int s) override { Notiere("LeseStationsdaten", s); }
  void SetzeSimulationZurueck(int n) override { Notiere("SetzeSimulationZurueck", n); }
  void HebePauseAuf() override { log.push_back("HebePauseAuf"); }
  void LoescheProzessabbilder(int e) override { Notiere("LoescheProzessabbilder", e); }
  void OeffneRoboterEditoren(int s) override { Notiere("OeffneRoboterEditoren", s); }
  // Packed in the same way: 21 is station 2 switched on, 10 is station 1 switched off.
  void SchalteProgrammlauf(int s, int ein) override { Notiere("SchalteProgrammlauf", s * 10 + ein); }
  void ZeigeVerbindungsfortschritt(int s, const std::string& t) override { log.push_back("Fortschritt " + t); }
  void SchreiteVerbindungsfortschrittFort(int s) override { Notiere("FortschrittSchritt", s); }
  void SchliesseVerbindungsfortschritt(int s) override { Notiere("FortschrittZu", s); }
  void Pumpe() override {
    // Pumping is counted but not logged, so exact comparisons of the log do not depend on how
    // often a wait pumps.
    ++pumpen;
    if (beimPumpen) beimPumpen();
  }
  std::function<void(int)> beimWarten;
  void Warte(int ms) override {
    Notiere("Warte", ms);
    if (beimWarten) beimWarten(ms);
  }

  void Notiere(const std::string& was, int wert) { log.push_back(was + " " + std::to_string(wert)); }
  int Zaehle(const std::string& eintrag) const { return static_cast<int>(std::count(log.begin(), log.end(), eintrag)); }
};

// Outside links whose starts answer from a script.
class SkriptLinks : public Aussenlinks {
 public:
  std::map<int, bool> startErgebnis;  // by station; missing: true
  std::vector<std::string> log;
  std::map<int, bool> opcOffen;

  bool Ergebnis(int s) const {
    auto i = startErgebnis.find(s);
    return i == startErgebnis.end() || i->second;
  }
  bool StarteWinSPS(int s) override {
    log.push_back("StarteWinSPS " + std::to_string(s));
    return Ergebnis(s);
  }
  bool StartePLCSim(int s, int instanz) override {
    log.push_back("StartePLCSim " + std::to_string(s) + " " + std::to_string(instanz));
    return Ergebnis(s);
  }
  bool StarteOPC(int s, const std::string& server) override {
    log.push_back("StarteOPC " + std::to_string(s) + " " + server);
    // A refused start leaves no entry, so HatOPCVerbindung stays false for that station.
    if (Ergebnis(s)) opcOffen[s] = true;
    return Ergebnis(s);
  }
  void StoppeWinSPS() override { log.push_back("StoppeWinSPS"); }
  void StoppePLCSim() override { log.push_back("StoppePLCSim"); }
  void StoppeOPC(int s) override {
    log.push_back("StoppeOPC " + std::to_string(s));
    // The key is erased, not set to false, because HatOPCVerbindung only asks whether it exists.
    opcOffen.erase(s);
  }
  bool HatOPCVerbindung(int s) override { return opcOffen.count(s) != 0; }
  void TauscheWinSPS() override { log.push_back("TauscheWinSPS"); }
  void TauschePLCSim() override { log.push_back("TauschePLCSim"); }
  void TauscheOPC(int s) override { log.push_back("TauscheOPC " + std::to_string(s)); }
  int Zaehle(const std::string& eintrag) const { return static_cast<int>(std::count(log.begin(), log.end(), eintrag)); }
};

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals are reset before the interface table is filled, as the table lives in them.
    ResetGlobals();
    Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
    projekt::ProjektLinks = projekt::Linkeinstellungen();
    SetzeLinksZurueck();
    linkdienste::SetzeUmgebung(&umgebung);
    linkdienste::SetzeAussenlinks(&peers);
  }
  void TearDown() override {
    // The links are reset while the doubles are still installed; the pointers are cleared
    // afterwards because both doubles die with the fixture.
    SetzeLinksZurueck();
    linkdienste::SetzeUmgebung(nullptr);
    linkdienste::SetzeAussenlinks(nullptr);
    ResetGlobals();
  }
  // n stations of interface type typ on link text link.
  void Stationen(int n, const std::string& link = "SoftSPS", int typ = 1) {
    Anwendungsdaten.Stationsanzahl = n;
    for (int s = 0; s < n; ++s) {
      BereiteNeueStationVor(s);
      UebernehmeInterfacetypInStation(s, typ);
      Stationstabelle[s].SimulationName = link;
    }
  }

  // The declaration order matters: timer is built on uhr, and the ScopedService members come after
  // the objects they point to, so they are destroyed first.
  ManualClock uhr{1000};
  ManualTimers timer{uhr};
  RecordingMessageBoxes boxen;
  ScopedService<IClock> mitUhr{&uhr};
  ScopedService<ITimerService> mitTimern{&timer};
  ScopedService<IMessageBoxService> mitBoxen{&boxen};
  Aufzeichnungsumgebung umgebung;
  SkriptLinks peers;
};
