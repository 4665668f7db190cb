// Signal-list rebuild of one station: a full station (4096 bodies, 512
// signals, 8192 wires) and a quarter-size one. The time must grow linearly.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "model/Globals.h"

namespace {

// Station 0 with the given bodies; `signale` of them carry a PLC-facing
// property, every body carries a property that is not wired to the PLC. Each
// signal is wired to a PLC point, the remaining wires join other stations.
void BaueStation(int koerper, int signale, int wires) {
  ResetGlobals();
  FuelleVokabular();
  Anwendungsdaten.Stationsanzahl = 2;
  Stationsdaten& s = Stationstabelle[0];
  s.AnzahlDE = 12;
  s.AnzahlDA = 12;
  LegeSzenenfelderAn(0);
  s.Koerperanzahl = koerper;
  const int abstand = koerper / signale;
  int n = 0;
  for (int i = 0; i < koerper; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    Eigenschaft achse;
    achse.Kategorie = KategorieTranslation;
    achse.Ausloesung = 6;  // permanent: no signal
    FuegeEigenschaftHinzu(k, achse);
    if (i % abstand == 0 && n < signale) {
      Eigenschaft e;
      e.Kategorie = (n % 2) ? KategorieSensor : KategorieAktor;
      e.Ausloesung = 1;
      e.Kennung = BildeKennung(SignalartListe, 0, n);
      std::snprintf(e.BMK, sizeof e.BMK, "B%04d", (n * 7919) % signale);
      FuegeEigenschaftHinzu(k, e);
      ++n;
    }
  }
  for (int i = 0; i < wires; ++i) {
    Verbindung v;
    if (i < signale) {
      v.KennungA = BildeKennung(SignalartListe, 0, i);
      v.KennungB = BildeKennung(SignalartStationsIO, 0, (signale - 1 - i) % 192);
    } else {
      v.KennungA = BildeKennung(SignalartListe, 1, i % 4096);
      v.KennungB = BildeKennung(SignalartStationsIO, 1, i % 192);
    }
    FuegeVerbindungHinzu(v);
  }
}

// Gives every property signal another key, so each rebuild renumbers all.
void VerwirbleSchluessel(int signale) {
  Stationsdaten& s = Stationstabelle[0];
  for (int i = 0; i < s.Koerperanzahl; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    for (int j = 0; j < k.Eigenschaftsanzahl; ++j) {
      Signalkennung& key = k.Eigenschaften[j].Kennung;
      if (key != KeineKennung) key = BildeKennung(SignalartListe, 0, (KennungIndex(key) + 1) % signale);
    }
  }
  for (int i = 0; i < signale; ++i) {
    Signalkennung& key = Verbindungsliste[i].KennungA;
    key = BildeKennung(SignalartListe, 0, (KennungIndex(key) + 1) % signale);
  }
}

void BM_ErzeugeSignalliste(benchmark::State& state) {
  const int koerper = static_cast<int>(state.range(0));
  const int signale = static_cast<int>(state.range(1));
  const int wires = static_cast<int>(state.range(2));
  BaueStation(koerper, signale, wires);
  for (auto _ : state) {
    state.PauseTiming();
    VerwirbleSchluessel(signale);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ErzeugeSignalliste(0, -1));
  }
  state.counters["Signale"] = Stationstabelle[0].Signalanzahl;
  ResetGlobals();
}

BENCHMARK(BM_ErzeugeSignalliste)
    ->Args({MaxKoerper / 4, MaxSignale / 4, MaxVerbindungen / 4})
    ->Args({MaxKoerper / 2, MaxSignale / 2, MaxVerbindungen / 2})
    ->Args({MaxKoerper, MaxSignale, MaxVerbindungen})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
