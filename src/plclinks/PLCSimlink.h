#pragma once
// The PLCSIM link: one automation object of the simulator per station, bound
// to its instance at Start, brought to STOP and then to RUN_P, exchanged by
// timer 4 through whole images and per-item calls, put back to STOP and
// released at Stop. The simulator itself is outside: the link reaches it
// through a factory, which on this system finds none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Kapazitaeten.h"

inline constexpr const char* MeldungPLCSimStarten = "Bitte starten Sie PLCSim © für Station %d !";
inline constexpr const char* MeldungPLCSimStop =
    "PLCSim © von Station %d kann nicht automatisch\nin den STOP -Zustand versetzt werden !\n\nBitte starten Sie "
    "PLCSim © neu.";
inline constexpr const char* MeldungPLCSimAustausch = "Datenaustausch mit PLCSim © für Station %d gescheitert !";
inline constexpr int PLCSimAbbild = 4096;  // bytes of the whole-image calls
inline constexpr int PLCSimStopVersuche = 5;
inline constexpr int PLCSimWarteMs = 1000;

// One automation object of the simulator; each call is false when it failed.
class ProSimDriver {
 public:
  virtual ~ProSimDriver() = default;
  // dispid 1: output bytes from start; the link passes flag 2.
  virtual bool LeseAusgaenge(int start, int anzahl, int flag, std::vector<std::uint8_t>& bytes) = 0;
  // dispid 2: input bytes from start.
  virtual bool SchreibeEingaenge(int start, const std::vector<std::uint8_t>& bytes) = 0;
  virtual bool Dispid5() = 0;
  virtual bool Dispid6() = 0;
  virtual bool Dispid7() = 0;
  virtual bool Dispid13(int wert) = 0;
  // dispid 19: "STOP" when stopped, empty when no simulator answers.
  virtual bool LeseZustand(std::string& zustand) = 0;
  // dispid 20: "STOP" or "RUN_P".
  virtual bool SetzeZustand(const std::string& zustand) = 0;
  // dispid 29: binds the object to a simulator instance.
  virtual bool Dispid29(int instanz) = 0;
};

class ProSimFabrik {
 public:
  virtual ~ProSimFabrik() = default;
  // A new automation object, or nullptr when none can be created.
  virtual std::unique_ptr<ProSimDriver> Erzeuge() = 0;
};

class PLCSimlink {
 public:
  // The start-up probe: true when an object could be created once.
  bool Pruefe();
  bool Starte(int station, int instanz);
  void Stoppe();
  void Tausche();
  bool Gebunden(int station) const;

  // nullptr: the system's, which has no simulator.
  void SetzeFabrik(ProSimFabrik* fabrik) { m_fabrik = fabrik; }
  void Zuruecksetzen();

 private:
  ProSimFabrik& Fabrik();
  bool Scheitert(const char* meldung, int station);
  bool TauscheStation(int station, ProSimDriver& d);

  std::unique_ptr<ProSimDriver> m_treiber[MaxStationen];
  ProSimFabrik* m_fabrik = nullptr;
  bool m_austauschGemeldet = false;
};

PLCSimlink& ThePLCSimlink();
