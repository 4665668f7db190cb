#pragma once
// An editor view stand-in for the run driver: records what the driver does
// to the editor. The driver's timers run on manual timers of a driven clock.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/TestServices.h"
#include "softplc/SpsLauf.h"

class TestUmfeld : public SpsLaufUmfeld {
 public:
  std::function<bool()> kompilieren = [] { return true; };
  std::vector<std::string> statustexte;
  std::vector<int> roboterHalt;
  bool nurLesen = false;
  bool parseKnopf = true;
  bool warteCursor = false;
  bool geaendert = false;
  int debugGeloescht = 0;
  int ersteZeile = 7, auswahlAnfang = 11, auswahlEnde = 13;
  int wiederhergestellt = 0;

  bool GeneriereProgrammcode() override { return kompilieren(); }
  void merkeAnsicht(int& erste, int& anfang, int& ende) override {
    erste = ersteZeile;
    anfang = auswahlAnfang;
    ende = auswahlEnde;
  }
  void stelleAnsichtWiederHer(int erste, int anfang, int ende) override {
    ersteZeile = erste;
    auswahlAnfang = anfang;
    auswahlEnde = ende;
    ++wiederhergestellt;
  }
  void setzeNurLesen(bool n) override { nurLesen = n; }
  void aktiviereParseKnopf(bool a) override { parseKnopf = a; }
  void zeigeStatustext(const std::string& t) override { statustexte.push_back(t); }
  void setzeWarteCursor(bool w) override { warteCursor = w; }
  bool dokumentGeaendert() const override { return geaendert; }
  void setzeDokumentGeaendert(bool g) override { geaendert = g; }
  void debugAnsichtLoeschen() override { ++debugGeloescht; }
  void roboterAusProgrammlauf(int station) override { roboterHalt.push_back(station); }
};

// The clock and timer services of a test, installed for its lifetime.
struct GetriebeneUhr {
  ManualClock uhr;
  ManualTimers timer{uhr};
  ScopedService<IClock> uhrDienst{&uhr};
  ScopedService<ITimerService> timerDienst{&timer};
  void bis(long long ms) { uhr.AdvanceTo(ms); }
};
