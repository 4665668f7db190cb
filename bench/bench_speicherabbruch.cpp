// The kill test of a save at length: a 16-station project saved in a child
// process that is killed at a random time, as many times as asked
// (--versuche=N, 500 without), each folder checked afterwards. Reports the
// trials, how many left the old files, the new ones or a mix, and what was
// wrong (the counter "befunde" must be 0).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "project/SpeicherabbruchSupport.h"

namespace {

int versuche = 500;

void BM_Speicherabbruch(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string vorlage = (fs::temp_directory_path() / "korvanta-abbruch-XXXXXX").string();
  if (mkdtemp(vorlage.data()) == nullptr) std::abort();
  speicherabbruch::Ergebnis r;
  for (auto _ : state) r = speicherabbruch::Pruefe(vorlage, versuche, 7u + static_cast<unsigned>(versuche));
  for (const std::string& b : r.befunde) std::fprintf(stderr, "%s\n", b.c_str());
  state.counters["versuche"] = r.versuche;
  state.counters["alt"] = r.alt;
  state.counters["neu"] = r.neu;
  state.counters["gemischt"] = r.gemischt;
  state.counters["befunde"] = static_cast<double>(r.befunde.size());
  state.counters["speichern_ms"] = r.speichernMs;
  std::error_code ec;
  fs::remove_all(vorlage, ec);
}

}  // namespace

BENCHMARK(BM_Speicherabbruch)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--versuche=", 11) == 0) versuche = std::atoi(argv[i] + 11);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
