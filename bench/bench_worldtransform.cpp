// One world-transform pass over a station: every body's world mesh rebuilt
// from its model mesh along its Basis chain (body -> component -> body),
// into the world mesh the body keeps (Neu:0) and, for reference, into a new
// mesh every time (Neu:1).
#include <benchmark/benchmark.h>

#include "model/Globals.h"
#include "model/MeshModel.h"

namespace {

// A box of 24 vertices and 12 faces, as the box builder makes it.
ID3DXMesh* Kiste() {
  ID3DXMesh* m = nullptr;
  if (FAILED(D3DXCreateMeshFVF(12, 24, D3DXMESH_MANAGED, MeshModellFVF, &m))) return nullptr;
  MeshModellVertex* v = nullptr;
  m->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
  for (int i = 0; i < 24; ++i)
    v[i].Position = D3DXVECTOR3(float(i % 2) * 100, float((i / 2) % 2) * 100, float((i / 4) % 2) * 100);
  m->UnlockVertexBuffer();
  WORD* ib = nullptr;
  m->LockIndexBuffer(0, reinterpret_cast<void**>(&ib));
  for (int f = 0; f < 12; ++f) {
    int b = (f / 2) * 4;
    const int quad[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int k = 0; k < 3; ++k) ib[f * 3 + k] = static_cast<WORD>(b + quad[f % 2][k]);
  }
  m->UnlockIndexBuffer();
  return m;
}

void BaueStation(int koerper) {
  ResetGlobals();
  Stationsdaten& s = Stationstabelle[0];
  s.Koerperliste.Anlegen(koerper);
  s.Komponentenliste.Anlegen(koerper / 4 + 1);
  s.Koerperanzahl = koerper;
  s.Komponentenanzahl = koerper / 4 + 1;
  for (int c = 0; c < s.Komponentenanzahl; ++c) {
    Komponentendaten& k = s.Komponentenliste[c];
    k.Index = c;
    k.Basis = (c * 4 < koerper) ? c * 4 : KeinVerweis;
    k.Position[1] = 50;
    k.Versatz[2] = 5;
  }
  for (int i = 0; i < koerper; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    k.Index = i;
    k.Basis = i % 4 == 0 ? KeinVerweis : KomponentenVerweis(i / 4);
    k.Position[0] = float(i % 64) * 200;
    k.Drehung[1] = float(i % 7) * 15;
    k.Eigendrehung[2] = 10;
    k.Render.Modellmesh = Kiste();
    k.Render.Eckpunkte.Anlegen(8);
    k.Render.Eckpunktanzahl = 8;
  }
}

void BM_Weltpass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BaueStation(n);
  const bool neu = state.range(1) != 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      Koerperdaten& k = Stationstabelle[0].Koerperliste[i];
      if (neu) k.Render.Weltmesh.Freigeben();
      TransformiereMeshInWelt(0, k, true);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["s_pro_Koerper"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ResetGlobals();
}
BENCHMARK(BM_Weltpass)
    ->ArgsProduct({{512, 1024, 4096}, {0, 1}})
    ->ArgNames({"Koerper", "Neu"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
