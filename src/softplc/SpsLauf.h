#pragma once
// Run driver of one station's soft PLC: starts a run when RUN comes on
// (compile, initialise, clock-memory timers), runs one cycle per 100 ms tick,
// counts the timers down, toggles MB 100 and ends the run when RUN goes off.
// The STL editor view owns it; its timers run on the timer service under the
// view's numbers (4, and 6 to 13) and come back through OnTimer.

#include <memory>
#include <string>

#include "softplc/StlExecutor.h"

// What the driver needs of the editor view and its frame. Defaults do nothing.
class SpsLaufUmfeld : public StlAnsicht {
 public:
  // Compiles the program into the store's block table; false on an error line.
  virtual bool GeneriereProgrammcode() = 0;
  virtual void merkeAnsicht(int& ersteZeile, int& auswahlAnfang, int& auswahlEnde) {
    ersteZeile = auswahlAnfang = auswahlEnde = 0;
  }
  virtual void stelleAnsichtWiederHer(int /*ersteZeile*/, int /*auswahlAnfang*/, int /*auswahlEnde*/) {}
  virtual void setzeNurLesen(bool /*nurLesen*/) {}
  virtual void aktiviereParseKnopf(bool /*aktiv*/) {}
  virtual void zeigeStatustext(const std::string& /*text*/) {}
  virtual void setzeWarteCursor(bool /*warten*/) {}
  virtual bool dokumentGeaendert() const { return false; }
  virtual void setzeDokumentGeaendert(bool /*geaendert*/) {}
  virtual void debugAnsichtLoeschen() {}
  // The robots of a station leave program run (after a failed run start).
  virtual void roboterAusProgrammlauf(int /*station*/) {}
};

class SpsLauf {
 public:
  // Timer numbers of the editor view.
  static constexpr int TimerZyklus = 4;
  static constexpr int TimerTaktErster = 6;  // 6..13 drive bits 0..7 of MB 100
  static constexpr int TimerTaktLetzter = 13;
  static constexpr int ZyklusMs = 100;

  SpsLauf(int station, SpsSpeicher& speicher, SpsLaufUmfeld& umfeld);
  ~SpsLauf();
  SpsLauf(const SpsLauf&) = delete;
  SpsLauf& operator=(const SpsLauf&) = delete;

  // Starts the 100 ms timer (the view's initial update).
  void starte();
  // Serves timer 4 and the clock-memory timers 6 to 13.
  void OnTimer(int timer);

  bool laufInitialisiert() const { return laufInitialisiert_; }
  StlExecutor& executor() { return executor_; }

  static int taktIntervallMs(int bit) { return 500 << bit; }

 private:
  void ersterTakt();
  void laufBeenden();
  void timerStarten(int timer, int ms);
  void timerStoppen(int timer);

  const int station_;
  SpsSpeicher& sp_;
  SpsLaufUmfeld& umfeld_;
  StlExecutor executor_;
  bool laufInitialisiert_ = false;
  bool gespeichertGeaendert_ = false;
  int ersteZeile_ = 0, auswahlAnfang_ = 0, auswahlEnde_ = 0;
};
