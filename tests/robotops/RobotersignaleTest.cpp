// Robot-controller I/O through the signal keys of the robots' key tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "model/Globals.h"
#include "model/Signals.h"
#include "robotops/Robotersignale.h"

namespace {

// Robotertabelle and Anwendungsdaten are global, so the state is reset before and after a test;
// keys set up in one test would otherwise be found by the next.
class Robotersignal : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    // Three stations make 2 the highest station index, the one Roboter() fills.
    Anwendungsdaten.Stationsanzahl = 3;
  }
  void TearDown() override { ResetGlobals(); }
  static Signalkennung Sig(int station, int i) { return BildeKennung(SignalartListe, station, i); }
  // A robot of station 2 with two word-wide output groups and one byte-wide input group.
  Roboterdaten& Roboter(int r = 0) {
    Roboterbestand& b = Robotertabelle[2];
    // Grows the count but does not shrink it: Roboter(1) raises it to 2, and a later Roboter(0)
    // leaves it there.
    b.Roboteranzahl = std::max(b.Roboteranzahl, r + 1);
    Roboterdaten& d = b.Roboter[r];
    d.Station = 2;
    d.TypDigiOut = 1;
    d.AnzahlDigiOut = 2;
    d.TypDigiIn = 0;
    d.AnzahlDigiIn = 1;
    return d;
  }
};

TEST_F(Robotersignal, AusgangNachGruppeUndBit) {
  Roboterdaten& d = Roboter();
  // A word-wide group takes 16 key slots, so the slot is group * 16 + bit: 16 + 3 = 19 here.
  d.SignaleDigiOut[16 + 3] = Sig(2, 40);  // group 1, bit 3
  d.SignaleDigiOut[5] = Sig(2, 41);       // group 0, bit 5
  d.DigiOut[1] = 1u << 3;
  int gefunden = -1;
  EXPECT_EQ(Robotersignale::LeseRoboterAusgang(Sig(2, 40), gefunden), 1);
  // The return value 0 can mean "off" or "no such key"; gefunden tells the two apart.
  EXPECT_EQ(gefunden, 1);
  EXPECT_EQ(Robotersignale::LeseRoboterAusgang(Sig(2, 41), gefunden), 0);
  EXPECT_EQ(gefunden, 1);
  // Another station's key, a key no robot carries, no key.
  for (Signalkennung k : {Sig(1, 40), Sig(2, 42), KeineKennung}) {
    // Preset to -1 so that the 0 checked below must have been written by the call.
    gefunden = -1;
    EXPECT_EQ(Robotersignale::LeseRoboterAusgang(k, gefunden), 0);
    EXPECT_EQ(gefunden, 0);
  }
}

TEST_F(Robotersignal, KeineSucheUeberDieGenutztenGruppenHinaus) {
  Roboterdaten& d = Roboter();
  d.AnzahlDigiOut = 1;
  d.SignaleDigiOut[16] = Sig(2, 40);  // in a group beyond the count
  d.DigiOut[1] = 1;
  int gefunden = -1;
  EXPECT_EQ(Robotersignale::LeseRoboterAusgang(Sig(2, 40), gefunden), 0);
  EXPECT_EQ(gefunden, 0);
  d.AnzahlDigiOut = 1000;  // a count beyond the table is bounded
  d.TypDigiOut = 2;
  // No robot carries key 99, so the search has to walk the whole bounded range before it gives up.
  EXPECT_EQ(Robotersignale::LeseRoboterAusgang(Sig(2, 99), gefunden), 0);
}

TEST_F(Robotersignal, EingangSetzenUndLoeschen) {
  // Robot 0 carries no input keys, so the search must go on to robot 1.
  Roboter();
  Roboterdaten& zweiter = Roboter(1);
  zweiter.SignaleDigiIn[6] = Sig(2, 50);
  int gefunden = -1;
  // A value other than 0 sets just the signal's own bit: 7 at bit 6 gives 64, not 7 shifted.
  Robotersignale::SetzeRoboterEingang(Sig(2, 50), 7, gefunden);
  EXPECT_EQ(gefunden, 1);
  EXPECT_EQ(zweiter.DigiIn[0], 1u << 6);
  Robotersignale::SetzeRoboterEingang(Sig(2, 50), 0, gefunden);
  EXPECT_EQ(zweiter.DigiIn[0], 0u);
  Robotersignale::SetzeRoboterEingang(Sig(2, 51), 1, gefunden);
  EXPECT_EQ(gefunden, 0);
  EXPECT_EQ(Robotertabelle[2].Roboter[0].DigiIn[0], 0u);
}

TEST_F(Robotersignal, BefehlszustandDesErstenBefehlsDesNamens) {
  Roboterdaten& d = Roboter();
  d.Roboterelement = KomponentenVerweis(4);
  d.Befehlsanzahl = 2;
  std::strcpy(d.Befehlsname[0], "HCLOSE 1");
  std::strcpy(d.Befehlsname[1], "HCLOSE 1");
  // Both commands have the same name but different states, so the result shows which one was
  // taken.
  d.Befehlszustand[0] = 0;
  d.Befehlszustand[1] = 1;
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(2, KomponentenVerweis(4), "HCLOSE 1"), 0);
  // The state comes back as 0 or 1, so a stored 5 reads as 1.
  d.Befehlszustand[0] = 5;
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(2, KomponentenVerweis(4), "HCLOSE 1"), 1);
  // From here on one condition at a time fails: the case of the name, the element, the station,
  // then a null name. Each gives 0.
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(2, KomponentenVerweis(4), "hclose 1"), 0);
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(2, KomponentenVerweis(3), "HCLOSE 1"), 0);
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(1, KomponentenVerweis(4), "HCLOSE 1"), 0);
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(2, KomponentenVerweis(4), nullptr), 0);
  d.Befehlsanzahl = 500;  // bounded by the table
  EXPECT_EQ(Robotersignale::ErmittleBefehlszustand(2, KomponentenVerweis(4), "NICHTDA"), 0);
}

}  // namespace
