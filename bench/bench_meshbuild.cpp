// Building every mesh of a station of mixed bodies; time per body must stay
// flat from 512 to 4096 bodies.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/Globals.h"
#include "model/MeshModel.h"
#include "scene3d/MeshBuilder.h"

namespace {

// Station 0 is filled with bodies taken in turn from a fixed table of shape words and parameters,
// and CreateMeshes is then timed over the whole station. Cycling through the table gives each size
// nearly the same mix of shapes, which makes the times per body comparable. The filling resets the
// globals and sets up the scene fields before it writes to a body, so it has to come before the
// timed loop.
struct Vorlage {
  uint32_t form;
  std::vector<float> parameter;
};

// One body of every shape with the parts table's defaults, a few of them cut to sectors.
const std::vector<Vorlage>& Vorlagen() {
  static const std::vector<Vorlage> v = {
      {FormWort(0, 0), {200, 100, 100}},
      {FormWort(0, 1), {100, 100, 0, 360}},
      {FormWort(0, 2), {100, 100, 200}},
      {FormWort(0, 3), {200, 100, 60, 100}},
      {FormWort(0, 4), {200, 100, 60, 60, 100}},
      {FormWort(0, 5), {100, 100, 0, 360}},
      {FormWort(0, 6), {100, 0, 360, 0, 180}},
      {FormWort(0, 7), {100, 50, 0, 360, 0, 360}},
      {FormWort(1, 4), {500, 20, 40}},
      {FormWort(2, 0), {200, 100, 100, 0, 360, 0, 0}},
      {FormWort(2, 1), {200, 200, 100, 100, 100, 0, 0}},
      {FormWort(2, 2), {200, 200, 50, 100, 0, 360}},
      {FormWort(2, 3), {200, 100, 100, 100, 30, 120}},
      {FormWort(3, 0), {500, 100, 100, 10, 10}},
      {FormWort(3, 1), {500, 100, 100, 10, 10, 10}},
      {FormWort(3, 2), {500, 100, 100, 10, 10}},
      {FormWort(3, 3), {500, 100, 100, 10, 10, 10}},
      {FormWort(4, 0), {100, 50, 100, 0, 90}},
      {FormWort(4, 1), {100, 100, 50, 50, 200}},
      {FormWort(0, 6), {100, 0, 90, 0, 90}},
  };
  return v;
}

void FuelleStation(int anzahl) {
  ResetGlobals();
  LegeSzenenfelderAn(0);
  Stationstabelle[0].Koerperanzahl = anzahl;
  const std::vector<Vorlage>& v = Vorlagen();
  for (int i = 0; i < anzahl; ++i) {
    Koerperdaten& k = *Koerper(0, i);
    // With 20 rows, body 20 starts again at the first; 512 bodies make 25 full rounds and 12 more.
    const Vorlage& t = v[static_cast<size_t>(i) % v.size()];
    k.Form = t.form;
    int n = 0;
    // Parameter needs room for the longest row, which has seven values.
    for (float p : t.parameter) k.Parameter[n++] = p;
    k.Parameteranzahl = n;
    // Places 64 bodies per row, 300 apart: body 130 gets x = 600 and z = 600.
    k.Position[0] = static_cast<float>(i % 64) * 300.0f;
    k.Position[2] = static_cast<float>(i / 64) * 300.0f;
  }
}

void BM_CreateMeshes(benchmark::State& state) {
  const int anzahl = static_cast<int>(state.range(0));
  FuelleStation(anzahl);
  for (auto _ : state) {
    // Nothing is released between iterations, so from the second one on the call finds the station
    // as the previous call left it.
    benchmark::DoNotOptimize(CreateMeshes(0));
  }
  state.SetComplexityN(anzahl);
  // Seconds per body (printed with its SI prefix, e.g. "19.5us").
  state.counters["s_pro_Koerper"] = benchmark::Counter(
      static_cast<double>(anzahl), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ReleaseMeshes(0);
  ResetGlobals();
}

BENCHMARK(BM_CreateMeshes)->Arg(512)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
