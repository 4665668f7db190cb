// Translation of a robot program before a run: a full program of 2048
// assignment lines against a quarter of it, on a fresh variable memory each
// time. Every line declares its literals and expressions, and every lookup
// scans the stores, so the time per line grows with the program; the ratio
// of the two sizes shows by how much.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Roboterdaten.h"
#include "robotlang/RoboterEngine.h"
#include "robotlang/RoboterTranslator.h"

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

}  // namespace

BENCHMARK_MAIN();
