#pragma once
// What the PLC links need of the shell and of the links that come with their
// own peers (WinSPS-S7, PLCSIM, OPC DA). The shell installs its own at
// start-up; without one, a headless default answers (no windows, no combo
// box, every outside peer unavailable).

#include <string>
#include <vector>

class Linkumgebung {
 public:
  virtual ~Linkumgebung() = default;

  // The main tool bar's link combo box.
  virtual bool KombiVorhanden() { return false; }
  virtual bool KombiAufgeklappt() { return false; }
  virtual std::string Kombitext() { return {}; }
  virtual std::vector<std::string> Kombieintraege() { return {}; }
  virtual void AktiviereKombi(bool ein) {}

  // Station windows and the I/O monitor bar.
  virtual void OeffneSPSEditor(int station) {}
  virtual void MinimiereSPSEditor(int station) {}
  // frage 1: a modified program gets the save question.
  virtual void SchliesseSPSEditor(int station, int frage) {}
  virtual void OeffneSimulation(int station) {}
  virtual void MinimiereSimulation(int station) {}
  virtual void AktualisiereStation(int station) {}
  virtual void LeseStationsdaten(int station) {}

  // Simulation state.
  virtual void SetzeSimulationZurueck(int neuAufbauen) {}
  virtual void HebePauseAuf() {}
  virtual void LoescheProzessabbilder(int eingaenge) {}

  // Robots of a station: open the program editors at Start (unless the
  // robots are linked outside), switch the panel into or out of program run.
  virtual void OeffneRoboterEditoren(int station) {}
  virtual void SchalteProgrammlauf(int station, int ein) {}

  // The progress dialog of a station whose OPC server connects: shown
  // before the connect, advanced once it is made, closed when the Start
  // returns.
  virtual void ZeigeVerbindungsfortschritt(int station, const std::string& text) {}
  virtual void SchreiteVerbindungsfortschrittFort(int station) {}
  virtual void SchliesseVerbindungsfortschritt(int station) {}

  // Serves waiting window messages between stations of an exchange.
  virtual void Pumpe();
  // The pauses of the PLCSIM and WinSPS-S7 starts and stops.
  virtual void Warte(int ms);
};

// The links that come through their own peers; by default our own WinSPS-S7
// and PLCSIM links on the system's peers.
class Aussenlinks {
 public:
  virtual ~Aussenlinks() = default;
  virtual bool StarteWinSPS(int station);
  virtual bool StartePLCSim(int station, int instanz);
  virtual bool StarteOPC(int station, const std::string& server);
  virtual void StoppeWinSPS();
  virtual void StoppePLCSim();
  virtual void StoppeOPC(int station);
  virtual bool HatOPCVerbindung(int station);
  virtual void TauscheWinSPS();
  virtual void TauschePLCSim();
  virtual void TauscheOPC(int station);
};

namespace linkdienste {
// Install (nullptr: the headless default); returns the previous one.
Linkumgebung* SetzeUmgebung(Linkumgebung* u);
Aussenlinks* SetzeAussenlinks(Aussenlinks* a);
bool UmgebungInstalliert();
Linkumgebung& Umgebung();
Aussenlinks& Peers();
}  // namespace linkdienste
