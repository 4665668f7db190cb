#pragma once
// The compiler's surroundings in a run test: RUN and its messages are the
// soft PLC's own. And a station's STL program compiled and run by the run
// driver on a driven clock.
#include <memory>
#include <string>

#include "SpsLaufUhr.h"
#include "StlTestHilfen.h"
#include "platform/services/TestServices.h"
#include "softplc/SpsUmgebung.h"
#include "softplc/StlCompiler.h"
#include "softplc/StlTextModell.h"

class CompilerUmfeld : public StlCompilerUmfeld {
 public:
  bool RunAn() const override { return SpsUmgebung::laeuft(); }
  void RunAus() override { SpsUmgebung::setzeLaeuft(false); }
  void Meldung(const std::string& text) override { SpsUmgebung::meldung(text); }
};

struct Spsprogrammlauf {
  GetriebeneUhr uhr;
  RecordingPump pump;
  ScopedService<IMessagePump> pumpDienst{&pump};
  std::unique_ptr<SpsSpeicher> sp = NeuerSpeicher();
  StlTextModell text;
  CompilerUmfeld compilerUmfeld;
  std::unique_ptr<StlCompiler> compiler;
  TestUmfeld umfeld;
  std::unique_ptr<SpsLauf> lauf;

  void Starte(const char* programm, int station = 0) {
    text.SetzeText(programm);
    Starte(station);
  }
  // The program already in text.
  void Starte(int station = 0) {
    compiler = std::make_unique<StlCompiler>(text, *sp, station, compilerUmfeld);
    umfeld.kompilieren = [this] { return compiler->GeneriereProgrammcode(); };
    lauf = std::make_unique<SpsLauf>(station, *sp, umfeld);
    lauf->starte();
  }
};
