#pragma once
// Runs one soft-PLC cycle of a station: station inputs into the store, OB 100
// once per run, OB 1 with every block it calls, outputs back into the station
// record. Owned by the run driver (SpsLauf), which the STL editor view owns.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "model/SpsSpeicher.h"

// Register state per visible editor line, as the debug view draws it.
inline constexpr int StlAnzeigeZeilen = 256;
struct StlStatusAnzeige {
  int sichtbareZeilen = 0;
  std::array<std::array<int32_t, SpsStatussatzGroesse / 4>, StlAnzeigeZeilen> satz{};
  std::array<uint8_t, StlAnzeigeZeilen> gueltig{};
};

// What the executor asks of the editor view beside it. Every member has a
// harmless default so a headless owner only overrides what it has.
class StlAnsicht {
 public:
  virtual ~StlAnsicht() = default;
  virtual int ersteSichtbareZeile() const { return 0; }
  // Bottom of the editor's formatting rectangle in pixels (16 per line).
  virtual int formatUnterkante() const { return 0; }
  // Debug-view records; null when no debug view is shown.
  virtual StlStatusAnzeige* statusAnzeige() { return nullptr; }
  virtual void statusAnzeigeNeuZeichnen() {}
  // After the outputs were written (the I/O monitor bar reads them).
  virtual void ausgaengeGeschrieben(int /*station*/) {}
};

// Largest time an S5T# literal can give: 24H_59M_59S_999MS.
inline constexpr uint32_t StlMaxZeitwert = 24u * 3600000u + 59u * 60000u + 59u * 1000u + 999u;

class StlExecutor {
 public:
  StlExecutor(int station, SpsSpeicher& speicher);
  ~StlExecutor();
  StlExecutor(const StlExecutor&) = delete;
  StlExecutor& operator=(const StlExecutor&) = delete;

  void setzeAnsicht(StlAnsicht* ansicht) { ansicht_ = ansicht; }
  // Messages are let through at most once per time slice of executed code;
  // the clock is read every pruefAbstand instructions.
  void setzeZeitscheibe(std::chrono::nanoseconds scheibe, int pruefAbstand);

  // Prepares the store for the first cycle of a run; false without OB 1.
  bool InitialisiereSPS();
  // One cycle. False when the owner was destroyed during a let-through
  // message: the caller must not touch its members then.
  bool FuehreZyklusAus();
  // Counts the running timers down by one 100 ms tick.
  void ZaehleTimerAb();

  bool zyklusFertig() const { return zyklusFertig_; }
  void setzeZyklusFertig(bool fertig) { zyklusFertig_ = fertig; }
  bool timerLaufen() const { return timerLaufen_; }
  void setzeTimerLaufen(bool laufen) { timerLaufen_ = laufen; }

  int station() const { return station_; }
  SpsSpeicher& speicher() { return sp_; }
  // Full remaining time of timer n in ms (the store's 16-bit value saturates).
  uint32_t restzeit(int timer) const;
  // Instructions executed since construction (for measurements).
  uint64_t ausgefuehrteAnweisungen() const { return ausgefuehrt_; }

  // Instruction handlers, called by the cycle with kind or opcode and operand.
  void BearbeiteUnd(uint16_t art, uint32_t operand);
  void BearbeiteUndNicht(uint16_t art, uint32_t operand);
  void BearbeiteOder(uint16_t art, uint32_t operand);
  void BearbeiteOderNicht(uint16_t art, uint32_t operand);
  void BearbeiteExklusivOder(uint16_t art, uint32_t operand);
  void BearbeiteExklusivOderNicht(uint16_t art, uint32_t operand);
  void BearbeiteZuweisung(uint16_t art, uint32_t operand);
  void BearbeiteSetzen(uint16_t art, uint32_t operand);
  void BearbeiteRuecksetzen(uint16_t art, uint32_t operand);
  void BearbeiteFlankePositiv(uint16_t art, uint32_t operand);
  void BearbeiteFlankeNegativ(uint16_t art, uint32_t operand);
  void BearbeiteKlammerZu();

  void BearbeiteLaden(uint16_t art, uint32_t operand);
  void BearbeiteTransferieren(uint16_t art, uint32_t operand);
  void BearbeiteAkkuBefehl(uint16_t opcode);
  void BearbeiteGanzzahlArithmetik(uint16_t opcode, uint32_t operand);
  void BearbeiteGleitpunkt(uint16_t opcode);
  void BearbeiteVergleich(uint16_t opcode);
  void BearbeiteUmwandlung(uint16_t opcode);
  void BearbeiteWortlogik(uint16_t opcode);
  void BearbeiteSchieben(uint16_t opcode);

  void BearbeiteZeitglied(uint16_t art, uint32_t operand);
  void BearbeiteZaehler(uint16_t opcode, uint32_t operand);
  void BearbeiteFreigabe(uint16_t art, uint32_t operand);

  void BearbeiteCALL(uint16_t art, uint32_t operand);
  void BearbeiteCC(uint16_t art, uint32_t operand);
  void BearbeiteUC(uint16_t art, uint32_t operand);
  void BearbeiteParameter(uint16_t opcode, uint16_t art, uint32_t operand);
  void BerechneFC105();
  // Whether a text such as "CALLFC105" names one of the station's special blocks.
  bool IstSonderbaustein(const std::string& text) const;

 private:
  enum class Abbruch { Keiner, Sofort };

  void eingaengeLesen();
  void ausgaengeSchreiben();
  // What an instruction asks of the cycle next.
  enum Folge : int { Weiter, Springen, Bausteinende, Abbrechen };
  [[gnu::always_inline]] inline Folge ausfuehren(uint16_t op, uint16_t art, uint32_t operand);
  Folge springen(uint16_t op, uint32_t operand);
  void sprungliste(uint32_t operand);
  void klammerAuf(uint16_t opcode);
  void zeigeStatus(uint16_t opcode, Folge folge, int zeile);
  void loescheMarken(int von, int bis);
  void loescheRegistermarken();
  void ansichtAbfragen();
  void rufeAuf(const char* befehl, int32_t typ, uint32_t nummer, bool sonderbausteine, bool& gefunden);
  int sucheBaustein(int32_t typ, int32_t nummer) const;
  bool sonderbaustein(int32_t typ, int32_t nummer) const;

  // Fault: RUN off, German message; Sofort ends the cycle without outputs.
  void fehler(const std::string& text, Abbruch abbruch);
  void bereichsfehler();
  enum class Programmfehler { ZuvieleKlammern, Klammerstack, Sprungziel, Aufruftiefe };
  [[gnu::noinline, gnu::cold]] void programmfehler(Programmfehler art, int zeile);
  void wandlungsfehler();

  // Store access with run-time bounds checks; a bad address is a fault.
  // The common cases stay here so every family gets them inline.
  bool bitLesen(uint16_t bereich, uint32_t operand) {
    // A, E and M (kinds 0 to 2) directly; data-block bits and faults below.
    const uint32_t byte = operand >> 16;
    if (bereich < 3 && byte < bitGroesse_[bereich]) return (bitBasis_[bereich][byte] & operand & 0xFFu) != 0;
    return bitLesenLangsam(bereich, operand);
  }
  bool bitLesenLangsam(uint16_t bereich, uint32_t operand);
  bool abfrage(uint16_t art, uint32_t operand);
  void bitSchreiben(uint16_t bereich, uint32_t operand, bool wert) {
    const uint32_t byte = operand >> 16;
    if (bereich < 3 && byte < bitGroesse_[bereich]) {
      uint8_t& ziel = bitBasis_[bereich][byte];
      const auto maske = static_cast<uint8_t>(operand & 0xFFu);
      ziel = wert ? static_cast<uint8_t>(ziel | maske) : static_cast<uint8_t>(ziel & ~maske);
      return;
    }
    bitSchreibenLangsam(bereich, operand, wert);
  }
  void bitSchreibenLangsam(uint16_t bereich, uint32_t operand, bool wert);
  uint8_t* bytes(uint16_t bereich, int& groesse);
  bool timerGueltig(uint32_t operand) {
    if ((operand >> 16) < static_cast<uint32_t>(SpsAnzahlTimer)) return true;
    bereichsfehler();
    return false;
  }
  bool zaehlerGueltig(uint32_t operand) {
    if ((operand >> 16) < static_cast<uint32_t>(SpsAnzahlZaehler)) return true;
    bereichsfehler();
    return false;
  }
  bool timerAusgang(int t) const {
    const uint8_t s = sp_.Timerstatus[t];
    const uint8_t art = s & SpsTimerArtMaske;
    if (art == SpsTimerArtSE || art == SpsTimerArtSS) return (s & SpsTimerAbgelaufen) != 0;
    return (s & SpsTimerLaeuft) != 0;
  }
  void setzeTimerwert(int t, uint32_t wert);
  void timerEinreihen(int t);
  void timerAustragen(int t);
  void zeigeWert(uint16_t wert) {
    sp_.Daten.AnzeigeZeitZaehlerwert = wert;
    sp_.Daten.AnzeigeZeitZaehlerGueltig = 1;
  }

  void setzeBit(uint16_t maske, bool an) {
    uint16_t& s = sp_.Daten.Statuswort;
    s = an ? static_cast<uint16_t>(s | maske) : static_cast<uint16_t>(s & ~maske);
  }
  bool bit(uint16_t maske) const { return (sp_.Daten.Statuswort & maske) != 0; }

  const int station_;
  SpsSpeicher& sp_;
  uint8_t* const bitBasis_[3];
  const uint32_t bitGroesse_[3];
  StlAnsicht* ansicht_ = nullptr;
  std::shared_ptr<bool> lebt_;

  // Snapshot of the data the cycle may change (the block table stays fixed during a run),
  // restored when the cycle ends in pause. The data blocks are copied only when the
  // cycle first writes one, and the rest of them before anything outside may run
  // (message pump, message box): until then an unwritten block still holds its
  // value from the start of the cycle.
  struct Abbild;
  std::unique_ptr<Abbild> abbild_;
  std::array<bool, SpsAnzahlDatenbausteine> dbGesichert_{};
  bool alleDbGesichert_ = false;
  void vorDbSchreiben(uint32_t db) {
    if (db < static_cast<uint32_t>(SpsAnzahlDatenbausteine) && !dbGesichert_[db]) sichereDb(db);
  }
  void sichereDb(uint32_t db);
  void sichereAlleDb();
  void stelleAbbildHer();
  std::array<uint32_t, SpsAnzahlTimer> restzeit_{};

  bool zyklusFertig_ = true;
  bool timerLaufen_ = false;
  bool aufrufAnstehend_ = false;
  int anstehenderBaustein_ = 0;
  int32_t sprungziel_ = 0;
  Abbruch abbruch_ = Abbruch::Keiner;

  // Status display state of one cycle.
  StlStatusAnzeige* anzeige_ = nullptr;
  int ersteZeile_ = 0;
  int sichtbar_ = 0;
  bool ersterDurchlauf_ = false;
  bool ersteSchleife_ = true;

  std::chrono::nanoseconds scheibe_{std::chrono::milliseconds(1)};
  int pruefAbstand_ = 1024;
  uint64_t ausgefuehrt_ = 0;
};
