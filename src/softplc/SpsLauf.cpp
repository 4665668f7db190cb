/*
 * Drives a station's program from timer ticks. The cycle timer keeps running between runs and
 * compares the RUN flag with laufInitialisiert_: flag on and not initialised starts a run, flag
 * off and initialised ends it, otherwise a cycle may be executed. ersterTakt saves the editor's
 * state and laufBeenden gives it back, so the two belong together.
 */
#include "softplc/SpsLauf.h"

#include "platform/services/Services.h"
#include "softplc/SpsUmgebung.h"

SpsLauf::SpsLauf(int station, SpsSpeicher& speicher, SpsLaufUmfeld& umfeld)
    : station_(station), sp_(speicher), umfeld_(umfeld), executor_(station, speicher) {
  executor_.setzeAnsicht(&umfeld_);
}

// The timer callbacks hold a bare this pointer, so they must be gone before the object is.
SpsLauf::~SpsLauf() { services::Timers().KillTimers(this); }

void SpsLauf::starte() {
  laufInitialisiert_ = false;
  umfeld_.setzeNurLesen(false);
  timerStarten(TimerZyklus, ZyklusMs);
}

void SpsLauf::OnTimer(int timer) {
  if (timer >= TimerTaktErster && timer <= TimerTaktLetzter) {
    // Each clock timer flips its own bit: timer 8 gives 1 << 2 and toggles the value 4. During a
    // pause the bits keep their state.
    if (!SpsUmgebung::pausiert())
      sp_.Daten.M[SpsTaktmerkerByte] =
          static_cast<uint8_t>(sp_.Daten.M[SpsTaktmerkerByte] ^ (1u << (timer - TimerTaktErster)));
    return;
  }
  if (timer != TimerZyklus) return;
  if (!SpsUmgebung::laeuft()) {
    if (laufInitialisiert_) laufBeenden();
    return;
  }
  if (!laufInitialisiert_) {
    ersterTakt();
    // A failed start has switched RUN off again; the next tick then finds the run initialised and
    // calls laufBeenden to restore the editor.
    if (!SpsUmgebung::laeuft()) return;
  }
  if (executor_.timerLaufen() && !SpsUmgebung::pausiert()) executor_.ZaehleTimerAb();
  if (executor_.zyklusFertig()) {
    umfeld_.setzeWarteCursor(false);
    umfeld_.zeigeStatustext("Programm wird ausgeführt ...");
    // The view (and this driver with it) may be closed while the cycle lets
    // a message through; then nothing more of it may be touched.
    executor_.FuehreZyklusAus();
  }
}

void SpsLauf::ersterTakt() {
  umfeld_.merkeAnsicht(ersteZeile_, auswahlAnfang_, auswahlEnde_);
  umfeld_.aktiviereParseKnopf(false);
  umfeld_.zeigeStatustext("Initialisiere SPS, bitte warten ...");
  umfeld_.setzeWarteCursor(true);
  // Read before the run touches the document, so that laufBeenden can put the same changed mark
  // back.
  gespeichertGeaendert_ = umfeld_.dokumentGeaendert();
  umfeld_.setzeNurLesen(true);
  // Set before compiling, since the clean-up after a failure depends on it.
  laufInitialisiert_ = true;
  executor_.setzeTimerLaufen(false);

  auto roboterHalt = [this] {
    // A failed start takes the robots of each station out of program run, not just this one's.
    const int n = SpsUmgebung::stationsanzahl();
    for (int s = 0; s < n; ++s) umfeld_.roboterAusProgrammlauf(s);
  };
  if (!umfeld_.GeneriereProgrammcode()) {
    SpsUmgebung::meldung("Konnte Programmcode nicht generieren !");
    SpsUmgebung::setzeLaeuft(false);
    roboterHalt();
    return;
  }
  if (!executor_.InitialisiereSPS()) {
    SpsUmgebung::setzeLaeuft(false);
    SpsUmgebung::meldung("Fehler in der Programmstruktur von Station Nr. " + std::to_string(station_ + 1) + "!");
    roboterHalt();
    return;
  }
  executor_.setzeZyklusFertig(true);
  sp_.Daten.M[SpsTaktmerkerByte] = 0;
  // Intervals double from bit to bit: 500 ms for bit 0, 1000 for bit 1, up to 64000 for bit 7. A
  // full on and off period lasts twice that.
  for (int t = TimerTaktErster; t <= TimerTaktLetzter; ++t) timerStarten(t, taktIntervallMs(t - TimerTaktErster));
}

void SpsLauf::laufBeenden() {
  umfeld_.aktiviereParseKnopf(true);
  umfeld_.zeigeStatustext("Keine Meldungen");
  umfeld_.setzeNurLesen(false);
  umfeld_.setzeDokumentGeaendert(gespeichertGeaendert_);
  umfeld_.debugAnsichtLoeschen();
  laufInitialisiert_ = false;
  umfeld_.stelleAnsichtWiederHer(ersteZeile_, auswahlAnfang_, auswahlEnde_);
  // The clock timers stop here, but the cycle timer goes on so that the next RUN is noticed.
  for (int t = TimerTaktErster; t <= TimerTaktLetzter; ++t) timerStoppen(t);
}

void SpsLauf::timerStarten(int timer, int ms) {
  services::Timers().SetTimer(this, timer, ms, [this](int id) { OnTimer(id); });
}

void SpsLauf::timerStoppen(int timer) { services::Timers().KillTimer(this, timer); }
