// Collision detection over a station of boxes: the convex distance of one
// pair, one sensor ray, and one linear sweep against the whole station, at
// 512, 1024 and 4096 bodies, through the broad phase (Breitphase:1) and by
// the walk over every body (Breitphase:0). The reference is a bare loop over
// the world boxes, the least any test that looks at every body costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "model/Globals.h"
#include "scene3d/D3DrawSystem.h"
#include "scene3d/MeshBuilder.h"
#include "simulation/CollisionDetection.h"

namespace {

// Boxes of 20 to 80 mm in random orientations on a 16 x 16 x 16 grid of 150 mm.
void BaueStation(int koerper) {
  ResetGlobals();
  LegeSzenenfelderAn(0);
  Stationsdaten& s = Stationstabelle[0];
  s.Koerperanzahl = koerper;
  std::mt19937 rng(4711u);
  std::uniform_real_distribution<float> groesse(20, 80), winkel(0, 360);
  for (int i = 0; i < koerper; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    k.Index = i;
    k.Form = FormWort(0, 0);
    k.Parameter[0] = groesse(rng);
    k.Parameter[1] = groesse(rng);
    k.Parameter[2] = groesse(rng);
    k.Parameteranzahl = 3;
    k.Position[0] = float(i % 16) * 150.0f;
    k.Position[1] = float((i / 16) % 16) * 150.0f;
    k.Position[2] = float(i / 256) * 150.0f;
    for (float& d : k.Drehung) d = winkel(rng);
    CreatePartMesh(0, i);
  }
}

CCollisionDetection Kollision() {
  CCollisionDetection kd;
  kd.Station = 0;
  kd.SetzeParameter(Kollisionseinstellungen{0.0001f, 1e-7f, 1e-5f});
  return kd;
}

void BM_KonvexerAbstandQuaderpaar(benchmark::State& state) {
  BaueStation(512);
  CCollisionDetection kd = Kollision();
  const float schritt[3] = {1, 0, 0};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kd.GjkLinearDistance(i, i + 1, schritt));
    i = (i + 1) % 510;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KonvexerAbstandQuaderpaar);

// Rays from outside the grid through it, in a fixed set of directions.
void BM_Sensorstrahl(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BaueStation(n);
  CCollisionDetection kd = Kollision();
  kd.NutzeBreitphase = state.range(1) != 0;
  std::mt19937 rng(99u);
  std::uniform_real_distribution<float> z(0, 2250);
  struct Strahl {
    float org[3], dir[3];
  };
  Strahl strahlen[64];
  for (Strahl& s : strahlen) {
    s = {{-200, z(rng) * float(n >= 256 ? 1 : 0.1f), z(rng) * float(n / 256) / 16.0f}, {1, 0.01f, 0.02f}};
  }
  int k = 0;
  float d = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kd.RayCastBodies(-1, 0, strahlen[k].dir, strahlen[k].org, d, StrahlAlle));
    k = (k + 1) & 63;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Sensorstrahl)->ArgsProduct({{512, 1024, 4096}, {0, 1}})->ArgNames({"Koerper", "Breitphase"});

// One body of the grid stepping 50 mm towards its neighbour.
void BM_Linearbewegung(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BaueStation(n);
  CCollisionDetection kd = Kollision();
  kd.NutzeBreitphase = state.range(1) != 0;
  Anwendungsdaten.Zustandsflags[Zustand::GJKErlaubt] = 1;
  const float schritt[3] = {50, 0, 0};
  const int mover = n / 2 + 7;
  for (auto _ : state) benchmark::DoNotOptimize(kd.CheckLinearMotion(mover, 1, schritt));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Linearbewegung)->ArgsProduct({{512, 1024, 4096}, {0, 1}})->ArgNames({"Koerper", "Breitphase"});

void BM_ReferenzBoxschleife(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BaueStation(n);
  const float lo[3] = {1000, 1000, 0}, hi[3] = {1100, 1100, 100};
  for (auto _ : state) {
    int treffer = 0;
    for (int i = 0; i < n; ++i) {
      const float* b = Stationstabelle[0].Koerperliste[i].Weltbox;
      treffer += b[0] <= hi[0] && lo[0] <= b[3] && b[1] <= hi[1] && lo[1] <= b[4] && b[2] <= hi[2] && lo[2] <= b[5];
    }
    benchmark::DoNotOptimize(treffer);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenzBoxschleife)->Arg(512)->Arg(1024)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
