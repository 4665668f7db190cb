// Robot programs: translating a full program of 2048 lines against a quarter
// of it, on a fresh variable memory each time (every literal and expression
// adds an entry, so the stores grow with the program and the name lookups
// must not), and running a mix of assignments, conditions, loops, GOSUB and
// built-in functions one instruction per call, with typical and with nearly
// full stores.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Roboterdaten.h"
#include "platform/services/Services.h"
#include "robotlang/RoboterEngine.h"
#include "robotlang/RoboterTranslator.h"
#include "robotlang/Roboterkinematik.h"

namespace {

std::vector<std::string> Programm(int zeilen) {
  static const char* muster[] = {"M1 = M2 + 5", "MI% = MI * 2 + 1", "M_OUT(3) = 1 DLY 0.5", "P5 = (1,2,3,4,5,6)",
                                 "DLY 0.5",     "MOV P5",           "' Kommentar",          "REM Ende"};
  std::vector<std::string> p;
  for (int i = 0; i < zeilen; ++i) p.push_back(std::to_string(10 * (i + 1)) + " " + muster[i % 8]);
  return p;
}

void UebersetzeProgramm(benchmark::State& state) {
  const std::vector<std::string> zeilen = Programm(static_cast<int>(state.range(0)));
  auto roboter = std::make_unique<Roboterdaten>();
  roboter->AnzahlDigiOut = 1;
  auto engine = std::make_unique<CRoboterEngine>();
  engine->SetzeRoboter(roboter.get(), 0);
  CRoboterMitsubishi translator;
  translator.SetzeRoboter(roboter.get());
  translator.SetzeEngine(engine.get());
  std::vector<Anweisung> anweisungen;
  for (auto _ : state) {
    state.PauseTiming();
    engine->InitialisiereVariablen();
    const float r = 1.0f;
    engine->DeklariereVariable("M2", Werttyp::Real, &r);
    state.ResumeTiming();
    if (translator.UebersetzeProgramm(zeilen, anweisungen) != -1) state.SkipWithError(translator.Fehlertext().c_str());
    benchmark::DoNotOptimize(anweisungen.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UebersetzeProgramm)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

// The mix runs for ever: a loop of assignments with built-ins, a condition and a subroutine.
const std::vector<std::string> Mischung = {
    "10 DEF INTE I",
    "12 M2 = 0.5",
    "14 C1 = \"ABC\"",
    "20 M1 = 0",
    "30 FOR I = 1 TO 100",
    "40 M1 = M1 + SIN(M2) * 2",
    "50 IF M1 > 100000 THEN GOTO 20",
    "60 GOSUB 200",
    "70 NEXT",
    "80 GOTO 20",
    "200 M3 = ABS(M1 - 5) + LEN(C1)",
    "210 SELECT I",
    "220 CASE 1",
    "230 M4 = MAX(M1, M3, 7)",
    "240 END SELECT",
    "250 RETURN",
};

// Instructions a second; range(0) 1: the stores filled to a few entries below capacity first.
void FuehreAus(benchmark::State& state) {
  auto roboter = std::make_unique<Roboterdaten>();
  BaueKartesischenRoboter(*roboter, "Portal");
  CKartesischeKinematik kinematik;
  CRoboterEngine engine;
  engine.SetzeKinematik(&kinematik);
  engine.SetzeRoboter(roboter.get(), 0);
  engine.SetzeProgrammbit(1);
  engine.InitialisiereVariablen();
  if (state.range(0) == 1) {
    // Entries of other programs and constants in front of the program's own.
    const int fuellung[] = {Werttyp::Ganzzahl, Werttyp::Real, Werttyp::Ausdruck, Werttyp::Text, Werttyp::Bit};
    for (int s : fuellung) {
      engine.SetzeProgrammbit(2);
      const int bis = Speicherkapazitaet(s) - 200;
      for (int i = engine.Eintragsanzahl(s); i < bis; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'F');
        engine.DeklariereVariable(name, s, s == Werttyp::Ausdruck ? "#C#3#0 " : nullptr);
      }
    }
    engine.SetzeProgrammbit(1);
  }
  CRoboterMitsubishi translator;
  translator.SetzeRoboter(roboter.get());
  translator.SetzeEngine(&engine);
  std::vector<Anweisung> anweisungen;
  if (translator.UebersetzeProgramm(Mischung, anweisungen) != -1) {
    state.SkipWithError(translator.Fehlertext().c_str());
    return;
  }
  engine.Aufruftiefe = 1;
  int index = 0;
  const int n = static_cast<int>(anweisungen.size());
  for (auto _ : state) {
    const int r = engine.FuehreAnweisungAus(anweisungen.data(), index, n);
    if (r != Bleiben) index = (r & 0xFFFF) < n ? (r & 0xFFFF) : 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["Eintraege"] = engine.Eintragsanzahl(Werttyp::Real);
}
BENCHMARK(FuehreAus)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
