#pragma once
// An editor view stand-in for the run driver: records what the driver does
// to the editor and keeps its timers on a clock that the test drives.

#include <functional>
#include <map>
#include <string>
#include <vector>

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
  std::map<int, int> intervall;  // running timers: number -> interval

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

  void starteTimer(int timer, int ms) override {
    intervall[timer] = ms;
    faellig_[timer] = jetzt_ + ms;
  }
  void stoppeTimer(int timer) override {
    intervall.erase(timer);
    faellig_.erase(timer);
  }

  // Advances the clock to 'bis' ms, firing every timer that falls due on the
  // way in time order (at the same moment: lower number first).
  void laufeBis(long long bis, SpsLauf*& lauf) {
    for (;;) {
      int naechster = -1;
      long long zeit = bis + 1;
      for (const auto& [t, f] : faellig_)
        if (f < zeit) {
          zeit = f;
          naechster = t;
        }
      if (naechster < 0) break;
      jetzt_ = zeit;
      faellig_[naechster] += intervall[naechster];
      if (!lauf) return;
      lauf->OnTimer(naechster);
    }
    jetzt_ = bis;
  }
  long long jetzt() const { return jetzt_; }

 private:
  std::map<int, long long> faellig_;
  long long jetzt_ = 0;
};
