#pragma once
// The run of a robot's eight programs as the program editor drives it from
// its 25 ms run timer: translate all (with the teach points as variables and
// a check of the variable stores) when a run starts, then one instruction
// per tick, the CALLP switches between the programs and the end of the run.
// Headless: the editor view owns one and shows its status; outside program
// files and the teach list come through two hooks.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Roboterdaten.h"
#include "robotlang/RoboterEngine.h"
#include "robotlang/RoboterTranslator.h"

class CProgrammlauf {
 public:
  CProgrammlauf();

  void SetzeRoboter(Roboterdaten* roboter, int roboterindex);
  Roboterdaten* Roboter() const { return roboter_; }
  // The text of program p (0..7), one line per entry.
  void SetzeProgramm(int p, std::vector<std::string> zeilen);
  const std::vector<std::string>& Programm(int p) const { return texte_[static_cast<std::size_t>(p & 7)]; }
  void SetzeAktuellesProgramm(int p) { aktuell_ = p & 7; }
  int AktuellesProgramm() const { return aktuell_; }

  // Translates all eight programs; the result is left in Fehlerzeile and Fehlerprogramm.
  void ErstelleMetacode();
  // One tick of the run timer.
  void Takt();

  int Fehlerzeile() const { return fehlerzeile_; }
  int Fehlerprogramm() const { return fehlerprogramm_; }
  int Anweisungsanzahl(int p) const { return anzahl_[static_cast<std::size_t>(p & 7)]; }
  int NaechsterIndex(int p) const { return naechster_[static_cast<std::size_t>(p & 7)]; }
  const Anweisung* Anweisungen(int p) const { return anweisungen_[static_cast<std::size_t>(p & 7)].data(); }
  bool Beendet() const { return beendet_; }
  const std::string& Statustext() const { return status_; }
  CRoboterEngine& Engine() { return *engine_; }
  const std::string& Programmname(int p) const { return namen_[static_cast<std::size_t>(p & 7)]; }

  // Whether the station's panel shows this robot (only then the status is written and an ended run switched off).
  bool Angezeigt = true;
  // Outside program files and the teach list file: "OK" or the text to report.
  std::function<std::string()> LadeExterneProgramme;
  std::function<std::string()> LeseTeachliste;
  // The panel switches the run off (its "Ausführen" box cleared).
  std::function<void()> SchalteAus;
  // Told before each instruction runs.
  std::function<void(int programm, const Anweisung& a)> VorAnweisung;

 private:
  void Meldung(const std::string& text, int art);
  void Ausschalten();
  void Freigeben();
  void Aufrufwechsel();
  bool Teachpunkte();

  std::unique_ptr<CRoboterEngine> engine_;
  std::unique_ptr<CRoboterMitsubishi> melfa_;
  std::unique_ptr<CRoboterKuka> krl_;
  Roboterdaten* roboter_ = nullptr;
  int roboterindex_ = 0;
  std::array<std::vector<std::string>, RoboterProgramme> texte_;
  std::array<std::vector<Anweisung>, RoboterProgramme> anweisungen_;
  std::array<int, RoboterProgramme> anzahl_{};
  std::array<int, RoboterProgramme> naechster_{};
  std::array<std::string, RoboterProgramme> namen_;
  int fehlerzeile_ = -1;
  int fehlerprogramm_ = -1;
  int aktuell_ = 0;
  bool uebersetzen_ = true;
  bool beschaeftigt_ = false;
  bool beendet_ = false;
  std::string status_;
};
