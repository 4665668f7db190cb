#pragma once
// The STL compiler of one station: compiles single lines into code lines,
// rewrites them in canonical form or marks them red, registers headers and
// labels, and drives the whole-program parse and the code generation of a run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/SpsSpeicher.h"
#include "softplc/StlBausteintabelle.h"
#include "softplc/StlCode.h"
#include "softplc/StlSyntax.h"
#include "softplc/StlTextModell.h"

// Longest line the compiler reads; longer lines are error lines (their text is
// kept untouched rather than cut).
inline constexpr int StlMaxZeilenlaenge = 255;

// What the compiler needs of the application and the editor. The defaults
// stand for "no run, no window".
class StlCompilerUmfeld {
 public:
  virtual ~StlCompilerUmfeld() = default;
  // The global RUN flag.
  virtual bool RunAn() const { return false; }
  virtual void RunAus() {}
  // Message box captioned "Simulation Korvanta" with an OK button.
  virtual void Meldung(const std::string& /*text*/) {}
  // Yes/No question with the same caption; true for Yes.
  virtual bool FrageJa(const std::string& /*text*/) { return true; }
  // The progress dialog of the whole-program parse.
  virtual void FortschrittStarten(const std::string& /*titel*/) {}
  // True once after the cancel button was pressed.
  virtual bool FortschrittAbgebrochen() { return false; }
  virtual void FortschrittSchritt() {}
  virtual void FortschrittBeenden() {}
  // Many lines are rewritten: keep the editor from scrolling (true) and give
  // it back its selection and scroll bar (false).
  virtual void VieleZeilen(bool /*beginnt*/) {}
};

class StlCompiler {
 public:
  // `station` counts from 0; messages show it from 1.
  StlCompiler(StlTextModell& modell, SpsSpeicher& speicher, int station, StlCompilerUmfeld& umfeld);

  // Code line of one line ("OOOOKKKKVVVVVVVV"), "FFFF" for an error line.
  std::string ParseZeile(int zeile);
  // The same as numbers; nullopt for an error line.
  std::optional<Codezeile> UebersetzeZeile(int zeile);
  // Compiles every line into the block table at the start of a run.
  bool GeneriereProgrammcode();
  // Recompiles and recolours every line behind a cancellable progress dialog.
  void ParseGesamtesProgramm();
  // Recompiles the block around a line (from the "*****" line above to the next one).
  void ParseBausteinUmZeile(int zeile);

  const Tokentabelle& Tokens() const { return tokens_; }
  int Tokenanzahl() const { return anzahl_; }
  StlBausteintabelle& Bausteine() { return tabelle_; }
  StlTextModell& Modell() { return modell_; }
  int Station() const { return station_; }

 private:
  struct Ergebnis;
  Zeilentoken* neuesToken();
  void zerlege(int zeile, const std::string& text);
  bool pruefeAnweisung(int zeile, Ergebnis& ergebnis);
  std::optional<Codezeile> fehlerzeile(int zeile, const std::string& meldung);
  std::string kapazitaetsfehler(int zeile) const;
  std::string bausteinName(int index) const;

  StlTextModell& modell_;
  SpsSpeicher& speicher_;
  const int station_;
  StlCompilerUmfeld& umfeld_;
  StlBausteintabelle tabelle_;
  Tokentabelle tokens_;
  int anzahl_ = 0;
  bool ueberlauf_ = false;
  bool kommentar_ = false;
  std::string markenfehler_;  // message for a label that could not be registered
  bool markeAbgelehnt_ = false;
};
