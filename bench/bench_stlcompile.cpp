// Code generation of a whole STL program at a run start: 64 blocks of 4096
// lines (the store's capacity) against a quarter of that. The time per line
// should stay the same: the work grows linearly with the program.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "model/SpsSpeicher.h"
#include "softplc/StlCompiler.h"
#include "softplc/StlTextModell.h"

namespace {

struct LaufUmfeld : StlCompilerUmfeld {
  bool RunAn() const override { return true; }
};

// A block of realistic lines: bit logic, timers, counters, loads and
// transfers, comments and a forward jump to a label every 64 lines.
std::string programm(int bausteine, int zeilenProBaustein) {
  static const char* muster[] = {"      U     E 0.1",
                                 "      UN    M 10.3",
                                 "      O(",
                                 "      U     A 1.0",
                                 ")",
                                 "      =     A 2.7",
                                 "      L     S5T#2S",
                                 "      SE    T 12",
                                 "      U     T 12",
                                 "      ZV    Z 3",
                                 "      L     MW 20",
                                 "      L     W#16#00FF",
                                 "      UW",
                                 "      T     DB2.DBW 10",
                                 "// Kommentar zum Ablauf",
                                 ""};
  std::string text;
  text.reserve(static_cast<size_t>(bausteine) * static_cast<size_t>(zeilenProBaustein) * 20);
  for (int b = 0; b < bausteine; ++b) {
    text += b == 0 ? "***** OB 1 *****\r\n" : "***** FC " + std::to_string(b) + " *****\r\n";
    for (int z = 1; z < zeilenProBaustein; ++z) {
      char zeile[64];
      if (z % 64 == 0) {
        std::snprintf(zeile, sizeof zeile, "M%03d: NOP 0\r\n", z / 64);
      } else if (z % 64 == 1 && z + 63 < zeilenProBaustein) {
        std::snprintf(zeile, sizeof zeile, "      SPB   M%03d\r\n", z / 64 + 1);
      } else {
        std::snprintf(zeile, sizeof zeile, "%s\r\n", muster[z % 16]);
      }
      text += zeile;
    }
  }
  text.resize(text.size() - 2);  // no empty line behind the last block: it would be its 4097th line
  return text;
}

void GeneriereProgrammcode(benchmark::State& state) {
  const int bausteine = 64;
  const int zeilen = static_cast<int>(state.range(0));
  const std::string quelle = programm(bausteine, zeilen);
  auto speicher = std::make_unique<SpsSpeicher>();
  LaufUmfeld umfeld;
  for (auto _ : state) {
    state.PauseTiming();
    StlTextModell modell(quelle);
    StlCompiler compiler(modell, *speicher, 0, umfeld);
    state.ResumeTiming();
    if (!compiler.GeneriereProgrammcode()) state.SkipWithError("Programm nicht uebersetzt");
    benchmark::DoNotOptimize(speicher->Bausteine[63].Anweisungsanzahl);
  }
  const double anzahl = static_cast<double>(bausteine) * zeilen;
  state.counters["Zeilen"] = anzahl;
  // Seconds per line (printed with its SI prefix, e.g. "1.04us").
  state.counters["s_pro_Zeile"] =
      benchmark::Counter(anzahl, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(GeneriereProgrammcode)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
