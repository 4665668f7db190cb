/*
 * Lets a test compile a text and then look at everything the compiler said or asked. The compiler
 * reaches its surroundings through the recording environment, which stores messages, questions and
 * progress and gives preset answers, while the program itself lands in the store.
 */
#pragma once
// Shared pieces of the compiler tests: a store on the heap (it is large), a
// recording environment and a compiler over a text model.

#include <memory>
#include <string>
#include <vector>

#include "model/SpsSpeicher.h"
#include "softplc/StlCompiler.h"
#include "softplc/StlTextModell.h"

struct AufzeichnendesUmfeld : StlCompilerUmfeld {
  bool Run = false;
  std::vector<std::string> Meldungen;
  std::vector<std::string> Fragen;
  bool Antwort = true;
  int Abbruchbeiaufruf = -1;  // FortschrittAbgebrochen answers true on this call
  int Abfragen = 0;
  int Schritte = 0;
  std::vector<std::string> Fortschritt;
  // Back at 0 when every beginning has had its end.
  int VieleZeilenOffen = 0;

  bool RunAn() const override { return Run; }
  void RunAus() override { Run = false; }
  void Meldung(const std::string& text) override { Meldungen.push_back(text); }
  bool FrageJa(const std::string& text) override {
    Fragen.push_back(text);
    return Antwort;
  }
  void FortschrittStarten(const std::string& titel) override { Fortschritt.push_back("start " + titel); }
  // Counts from 0: with Abbruchbeiaufruf = 1 the second call cancels, and -1 never matches.
  bool FortschrittAbgebrochen() override { return Abfragen++ == Abbruchbeiaufruf; }
  void FortschrittSchritt() override { ++Schritte; }
  void FortschrittBeenden() override { Fortschritt.push_back("ende"); }
  void VieleZeilen(bool beginnt) override { VieleZeilenOffen += beginnt ? 1 : -1; }
};

inline std::unique_ptr<SpsSpeicher> NeuerSpeicher() { return std::make_unique<SpsSpeicher>(); }

struct CompilerAufbau {
  std::unique_ptr<SpsSpeicher> Speicher = NeuerSpeicher();
  StlTextModell Modell;
  AufzeichnendesUmfeld Umfeld;
  // Declared last because members are built in this order, and its constructor takes the model,
  // store and environment.
  StlCompiler Compiler;
  explicit CompilerAufbau(const std::string& text, int station = 0)
      : Modell(text), Compiler(Modell, *Speicher, station, Umfeld) {}
};

inline std::string Markenname(const Baustein& b, int i) { return std::string(b.Markenname[i]); }
