#pragma once
// What the rest of the program uses of the soft PLC's compiler side: the
// compiler's environment wired to the RUN flag and the platform services,
// the whole-program parse and code generation of a station, clearing the
// block tables when an editor opens, and bounded access to the peripheral
// areas for the scene's read/write heads and the PLCSIM link.

#include <cstdint>
#include <functional>
#include <string>

#include "softplc/StlCompiler.h"
#include "softplc/StlTextModell.h"

// The compiler's environment in the program: the global RUN flag, message
// boxes and the progress dialog through the platform services.
class StlProgrammUmfeld : public StlCompilerUmfeld {
 public:
  bool RunAn() const override;
  void RunAus() override;
  void Meldung(const std::string& text) override;
  bool FrageJa(const std::string& text) override;
  void FortschrittStarten(const std::string& titel) override;
  bool FortschrittAbgebrochen() override;
  void FortschrittSchritt() override;
  void FortschrittBeenden() override;
  void VieleZeilen(bool beginnt) override;

  // The editor hooks in here to lock its scroll bar and keep its selection.
  std::function<void(bool)> BeiVielenZeilen;

 private:
  int prozent_ = 0;
};

// Recompiles and recolours a station's program (the editor's "Parse
// Programm" and opening a station's editor); registers headers and labels in
// the station's store.
void ParseGesamtesProgramm(int station, StlTextModell& modell);
// Compiles a station's program into its store at a run start; false after an
// error line (its message has been shown).
bool GeneriereProgrammcode(int station, StlTextModell& modell);

// Opening any STL editor empties the block tables of every station's store;
// they are filled again by the next run start.
void LeereAlleBausteintabellen();

// Peripheral areas of a station's store. Bytes outside the area are not
// touched (writes) or read as 0; the result tells how many bytes were in range.
int SchreibePeripherieEingaenge(int station, int adresse, const uint8_t* bytes, int anzahl);
int LiesPeripherieAusgaenge(int station, int adresse, uint8_t* bytes, int anzahl);
