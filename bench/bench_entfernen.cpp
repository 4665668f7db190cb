// Removing one body from a full station: station sizes up to 4096 bodies
// and 2048 components, the first body removed, so every record behind it
// moves and every reference is renumbered. The reference is the move of all
// body records down one place alone, which no removal can do without.
#include <benchmark/benchmark.h>

#include <string>

#include "model/Globals.h"
#include "model/Modellschleifen.h"
#include "scene3d/D3DrawSystem.h"
#include "simwindow/Elemententfernung.h"
#include "simwindow/Szenenbearbeitung.h"

namespace {

// n bodies: body 0 free-standing, the others in pairs in n / 2 components,
// each body mounted on the one before it.
void BaueStation(int n) {
  Stationsdaten& s = Stationstabelle[0];
  if (!s.Koerperliste.Vorhanden()) {
    Anwendungsdaten.Stationsanzahl = 1;
    LegeSzenenfelderAn(0);
  }
  const int komponenten = n / 2;
  s.Koerperanzahl = n;
  s.Komponentenanzahl = komponenten;
  for (int i = 0; i < n; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    k.Index = i;
    k.Basis = i > 0 ? i - 1 : KeinVerweis;
    k.Mutter = i > 0 && (i - 1) / 2 < komponenten ? KomponentenVerweis((i - 1) / 2) : KeinVerweis;
    k.Position[0] = static_cast<float>(i);
  }
  for (int c = 0; c < komponenten; ++c) {
    Komponentendaten& k = s.Komponentenliste[c];
    k.Index = c;
    k.Basis = KeinVerweis;
    k.Mutter = KeinVerweis;
    if (k.Mitglieder.Groesse() != 2) k.Mitglieder.Anlegen(2);
    k.Mitgliederanzahl = 0;
    for (int m = 0; m < 2; ++m)
      if (2 * c + 1 + m < n) k.Mitglieder[k.Mitgliederanzahl++] = 2 * c + 1 + m;
  }
}

void BM_EinenKoerperEntfernen(benchmark::State& state) {
  ResetGlobals();
  const int n = static_cast<int>(state.range(0));
  CD3DrawSystem szene;
  szene.Stationsindex = 0;
  Auswahl auswahl(0);
  auswahl.SetzeSzene(&szene);
  Elementverweis basis = KeinVerweis;
  std::string name = "Weltkoordinaten";
  GesicherteAuswahl gesichert;
  bool felder = true;
  Szenenbearbeitung bearbeitung(auswahl, basis, name, gesichert, felder);
  for (auto _ : state) {
    state.PauseTiming();
    BaueStation(n);
    auswahl.LoescheAuswahl();
    auswahl.Koerper.Anhaengen(0);
    auswahl.AktuellesElement = 0;
    state.ResumeTiming();
    EntferneAuswahl(bearbeitung);
    benchmark::DoNotOptimize(Stationstabelle[0].Koerperanzahl);
  }
  state.counters["Koerper"] = n;
  state.counters["Komponenten"] = n / 2;
}
BENCHMARK(BM_EinenKoerperEntfernen)->Arg(512)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_Referenz_Koerper_verschieben(benchmark::State& state) {
  ResetGlobals();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    BaueStation(n);
    state.ResumeTiming();
    Stationsdaten& s = Stationstabelle[0];
    for (int i = 0; i + 1 < n; ++i) s.Koerperliste[i] = std::move(s.Koerperliste[i + 1]);
    benchmark::DoNotOptimize(s.Koerperliste[0].Index);
  }
}
BENCHMARK(BM_Referenz_Koerper_verschieben)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
