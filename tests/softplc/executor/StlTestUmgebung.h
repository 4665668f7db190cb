#pragma once
// Test fixture: station 1 (index 0) with 2 input bytes at E 0/1 and 2 output
// bytes at A 0/1, RUN on, a store of its own and an executor on it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StlTestHilfen.h"
#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "softplc/SpsUmgebung.h"

class StlTest : public ::testing::Test {
 public:
  std::unique_ptr<SpsSpeicher> sp = NeuerSpeicher();
  std::unique_ptr<StlExecutor> ex;
  // false: the next cycle starts without InitialisiereSPS (keeps counters).
  bool neuerLauf = true;
  RecordingMessageBoxes boxen;
  RecordingPump pump;
  // Runs whenever the executor lets messages through.
  std::function<void()> pumpeHook;

  void SetUp() override {
    ResetGlobals();
    pump.OnPump([this] {
      if (pumpeHook) pumpeHook();
    });
    Anwendungsdaten.Stationsanzahl = 1;
    Stationsdaten& s = Stationstabelle[0];
    s.AnzahlDE = 2;
    s.AnzahlDA = 2;
    s.AdrDigiIn[0] = 0;
    s.AdrDigiIn[1] = 1;
    s.AdrDigiOut[0] = 0;
    s.AdrDigiOut[1] = 1;
    setzeLaeuft(true);
    ex = std::make_unique<StlExecutor>(0, *sp);
  }
  void TearDown() override {
    // Every message of the soft PLC is an OK box with the program's caption.
    for (const auto& c : boxen.Calls()) {
      EXPECT_EQ(c.caption, "Simulation Korvanta") << c.text;
      EXPECT_EQ(c.style, MB::Ok) << c.text;
    }
  }

  void programm(const std::vector<TestBaustein>& bausteine) {
    LadeProgramm(*sp, bausteine);
    initialisiert_ = false;
  }
  void ob1(const std::vector<Anw>& anweisungen) { programm({{SpsTypOB, 1, anweisungen}}); }

  // One cycle (the first after loading a program starts a run); true when it
  // ended normally with RUN still on.
  bool zyklus() { return zyklusMit(nullptr); }
  bool zyklusMit(const std::function<void()>& vorher) {
    if (!initialisiert_) {
      if (neuerLauf) {
        EXPECT_TRUE(ex->InitialisiereSPS());
      }
      initialisiert_ = true;
    }
    if (vorher) vorher();
    ex->FuehreZyklusAus();
    return ex->zyklusFertig() && laeuft();
  }
  // One 100 ms tick: count-down, then a cycle.
  bool takt() {
    if (initialisiert_ && ex->timerLaufen()) ex->ZaehleTimerAb();
    return zyklus();
  }

  void eingang(int byte, uint8_t wert) { Stationstabelle[0].BildDE[byte] = wert; }
  uint8_t ausgang(int byte) const { return Stationstabelle[0].BildDA[byte]; }
  bool laeuft() const { return Anwendungsdaten.Zustandsflags[Zustand::Laeuft] != 0; }
  void setzeLaeuft(bool an) { Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = an ? 1 : 0; }
  void setzePause(bool an) { Anwendungsdaten.Zustandsflags[Zustand::Pause] = an ? 1 : 0; }
  bool wandlungsfehler() const { return Anwendungsdaten.Zustandsflags[Zustand::Wandlungsfehler] != 0; }
  std::vector<std::string> meldungen() const {
    std::vector<std::string> texte;
    for (const auto& c : boxen.Calls()) texte.push_back(c.text);
    return texte;
  }
  void vergissMeldungen() { boxen.Clear(); }

 private:
  ScopedService<IMessageBoxService> boxenDienst_{&boxen};
  ScopedService<IMessagePump> pumpDienst_{&pump};
  bool initialisiert_ = false;
};
