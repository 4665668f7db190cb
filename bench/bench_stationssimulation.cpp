// Simulation step of one station: box bodies in a grid, one in eight with a
// property (PLC-driven slides, running belts with a part on them, proximity
// sensors), at three sizes up to the full 4096 bodies with 512 properties;
// the collision queries through the broad phase (Breitphase:1) and by the
// walk over every body (Breitphase:0). Reference: one pass over every body's
// world frame. BM_Schiebeschritt: the full station with 64 pushers and
// 256 free parts in contact.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "simulation/support/Grossstation.h"

namespace {

double Heapbytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

void BM_Simulationsschritt(benchmark::State& state) {
  ResetGlobals();
  const double vorher = Heapbytes();
  BaueGrossstation(static_cast<int>(state.range(0)));
  // The station's records, meshes and properties, per body.
  state.counters["HeapJeKoerper"] = (Heapbytes() - vorher) / static_cast<double>(state.range(0));
  Stationssimulation& sim = Simulation(0);
  Szenenkollision alleKoerper;
  alleKoerper.Erkennung.NutzeBreitphase = false;
  if (state.range(1) == 0) sim.Kollision = &alleKoerper;
  int bild = 0;
  for (auto _ : state) {
    SetzeTaktausgaenge(bild);
    sim.AktualisiereSimulation();
    ++bild;
  }
  state.counters["Eigenschaften"] = static_cast<double>(state.range(0) / 8);
  sim.Kollision = nullptr;
  SetzeSimulationenZurueck();
  ResetGlobals();
}
BENCHMARK(BM_Simulationsschritt)
    ->ArgsProduct({{1024, 2048, 4096}, {0, 1}})
    ->ArgNames({"Koerper", "Breitphase"})
    ->Unit(benchmark::kMillisecond);

void BM_Schiebeschritt(benchmark::State& state) {
  BaueSchiebestation();
  Stationssimulation& sim = Simulation(0);
  int bild = 0;
  for (auto _ : state) {
    SetzeTaktausgaenge(bild);
    sim.AktualisiereSimulation();
    ++bild;
  }
  state.counters["Schieber"] = 64;
  state.counters["Freie"] = 256;
  SetzeSimulationenZurueck();
  ResetGlobals();
}
BENCHMARK(BM_Schiebeschritt)->Unit(benchmark::kMillisecond);

void BM_ReferenzWeltlagen(benchmark::State& state) {
  BaueGrossstation(static_cast<int>(state.range(0)));
  Elementbeziehungen b(0);
  for (auto _ : state) {
    float summe = 0.0f;
    for (int i = 0; i < Stationstabelle[0].Koerperanzahl; ++i) {
      Einheitsvektoren w;
      b.ErmittleEinheitsvektor(i, 1, w);
      summe += w.Ursprung.x;
    }
    benchmark::DoNotOptimize(summe);
  }
  SetzeSimulationenZurueck();
  ResetGlobals();
}
BENCHMARK(BM_ReferenzWeltlagen)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
