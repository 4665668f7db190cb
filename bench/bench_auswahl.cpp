// The selection on a full station: a rubber band over the whole window of a
// 4096-body station that takes in 1024 of them, resolving a component of
// 1024 bodies, and as the reference the world origins of all 4096 bodies
// (what the band cannot do without).
#include <benchmark/benchmark.h>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "model/WorldTransform.h"
#include "scene3d/D3DrawSystem.h"
#include "simwindow/Auswahl.h"

namespace {

constexpr int kBreite = 800, kHoehe = 600;

// n free bodies; the first 1024 on a grid in front of the camera, the rest
// behind it. One component holds bodies 1024 .. 2047.
void BaueStation(int n) {
  ResetGlobals();
  Stationsdaten& s = Stationstabelle[0];
  s.Koerperliste.Anlegen(n);
  s.Komponentenliste.Anlegen(1);
  s.Koerperanzahl = n;
  s.Komponentenanzahl = 1;
  for (int i = 0; i < n; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    k.Index = i;
    k.Position[0] = static_cast<float>(i % 32) * 20.0f - 310.0f;
    k.Position[2] = static_cast<float>((i / 32) % 32) * 20.0f - 310.0f;
    if (i >= 1024) k.Position[1] = 5000.0f;
  }
  Komponentendaten& c = s.Komponentenliste[0];
  c.Mitglieder.Anlegen(1024);
  c.Mitgliederanzahl = 1024;
  for (int i = 0; i < 1024 && 1024 + i < n; ++i) {
    c.Mitglieder[i] = 1024 + i;
    s.Koerperliste[1024 + i].Mutter = KomponentenVerweis(0);
  }
}

void Kamera(CD3DrawSystem& szene) {
  szene.Stationsindex = 0;
  szene.Augpunkt = D3DXVECTOR3(0, 1200, -1200);
  szene.Zielpunkt = D3DXVECTOR3(0, 0, 0);
  szene.Seitenverhaeltnis = static_cast<float>(kBreite) / static_cast<float>(kHoehe);
}

void BM_Rahmenauswahl(benchmark::State& state) {
  BaueStation(static_cast<int>(state.range(0)));
  CD3DrawSystem szene;
  Kamera(szene);
  Auswahl auswahl(0);
  auswahl.SetzeSzene(&szene);
  for (auto _ : state) {
    auswahl.LoescheAuswahl();
    auswahl.StrgGehalten = true;
    auswahl.MausGedrueckt(1, 1, kBreite, kHoehe, true);
    auswahl.MausBewegt(kBreite - 2, kHoehe - 2, true);
    auswahl.MausLosgelassen(true, kBreite, kHoehe);
    if (auswahl.Koerper.Anzahl != 1024) state.SkipWithError("the band did not take in 1024 bodies");
  }
}
BENCHMARK(BM_Rahmenauswahl)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_KomponenteAufloesen(benchmark::State& state) {
  BaueStation(4096);
  Auswahl auswahl(0);
  for (auto _ : state) {
    auswahl.SelektiereElement(1024);
    benchmark::DoNotOptimize(auswahl.Mitgliedskoerper.Anzahl);
  }
}
BENCHMARK(BM_KomponenteAufloesen)->Unit(benchmark::kMicrosecond);

// Reference: the world origin of every body, as the band looks at them.
void BM_Weltursprung(benchmark::State& state) {
  BaueStation(static_cast<int>(state.range(0)));
  Elementbeziehungen b(0);
  for (auto _ : state) {
    float summe = 0;
    for (int i = 0; i < Stationstabelle[0].Koerperanzahl; ++i) {
      Einheitsvektoren w;
      b.ErmittleEinheitsvektor(i, MitBewegung, w);
      summe += w.Ursprung.x;
    }
    benchmark::DoNotOptimize(summe);
  }
}
BENCHMARK(BM_Weltursprung)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
