// The structure tree's rebuild of a station: its items from the station's
// records, and with them the tree widget filled as the bar shows it. Beside
// them, as references in the same run: one plain pass over the records that
// reads each element's name, and the rebuild as nested loops over every
// entry and every element.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "model/ElementRelations.h"
#include "model/Globals.h"
#include "simwindow/Strukturbaum.h"
#include "simwindow/ui/StructureTreeCtrl.h"

namespace {

// n bodies: groups of four make a component (a conveyor: its first body a
// belt); a quarter of the components stand on the previous group's first
// body, every eighth body is a free part resting on a belt.
void BaueStation(int koerper) {
  ResetGlobals();
  Anwendungsdaten.Stationsanzahl = 1;
  Stationsdaten& s = Stationstabelle[0];
  const int komponenten = koerper / 4;
  s.Koerperliste.Anlegen(koerper);
  s.Komponentenliste.Anlegen(komponenten);
  s.Koerperanzahl = koerper;
  s.Komponentenanzahl = komponenten;
  for (int c = 0; c < komponenten; ++c) {
    Komponentendaten& k = s.Komponentenliste[c];
    k.Index = c;
    std::snprintf(k.Texte[2], sizeof k.Texte[2], "Band %d", c);
    k.Basis = c % 4 == 1 ? KoerperVerweis((c - 1) * 4) : KeinVerweis;
    k.Mitglieder.Anlegen(3);
    k.Mitgliederanzahl = 3;
    for (int m = 0; m < 3; ++m) k.Mitglieder[m] = c * 4 + m + 1;
  }
  for (int i = 0; i < koerper; ++i) {
    Koerperdaten& k = s.Koerperliste[i];
    k.Index = i;
    std::snprintf(k.Name, sizeof k.Name, "Teil %d", i);
    const int gruppe = i / 4;
    if (i % 4 != 0 && gruppe < komponenten) k.Mutter = KomponentenVerweis(gruppe);
    if (i % 8 == 0 && gruppe + 1 < komponenten) {
      k.Flags = FlagFrei;
      k.Basis = KoerperVerweis((gruppe + 1) * 4 + 1);
    }
  }
}

class Ansicht final : public Leistenansicht {
 public:
  int Station() const override { return 0; }
  int MarkierteKoerperzahl() const override { return 1; }
  Elementverweis MarkierterKoerper(int) const override { return 5; }
  Elementverweis GewaehlterKoerper() const override { return 5; }
  void SetzeGewaehlterKoerper(Elementverweis) override {}
  Elementverweis AktuellesElement() const override { return KomponentenVerweis(1); }
  Elementverweis LoeseAuf(Elementverweis, int& n) override {
    n = 3;
    return KomponentenVerweis(1);
  }
  void AktualisiereAuswahl() override {}
  bool TeileMarkieren() const override { return false; }
  int Markiertiefe() const override { return 0; }
  void BeendeTeileMarkieren() override {}
  bool Tooltips() const override { return false; }
  bool EigenschaftsdialogOffen() const override { return false; }
  Elementverweis AktiveBasis() const override { return KeinVerweis; }
  bool Messen() const override { return false; }
  float Nachbarabstand(int) const override { return Unendlich; }
  bool FelderGeladen() const override { return true; }
  void SetzeFelderGeladen(bool) override {}
  void FuehreBefehlAus(int) override {}
  void EntferneAuswahl() override {}
  void SetzeBasisMitLage(Elementverweis, Elementverweis) override {}
  void TransformiereAuswahl() override {}
  void TransformiereKoerper(int) override {}
  void TransformiereAssoziierte(Elementverweis) override {}
  void AktualisiereArbeitsraeume(Elementverweis) override {}
  void AktualisiereAusdehnung(Elementverweis) override {}
};

void Zeiten(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["s_pro_Koerper"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Struktureintraege(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BaueStation(n);
  Ansicht ansicht;
  Strukturinhalt inhalt;
  for (auto _ : state) {
    ErzeugeStruktureintraege(0, &ansicht, inhalt);
    benchmark::DoNotOptimize(inhalt.Anzahl);
  }
  Zeiten(state, n);
  ResetGlobals();
}
BENCHMARK(BM_Struktureintraege)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

// CreateItems as the bar runs it: the items and the tree widget's rows.
void BM_CreateItems(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BaueStation(n);
  Anwendungsdaten.Projektname = "Bench";
  Ansicht ansicht;
  CStructureTreeCtrl baum;
  baum.SetzeAnsichtssuche([&](int) -> Leistenansicht* { return &ansicht; });
  baum.SetzeStation(0);
  for (auto _ : state) {
    baum.CreateItems();
    benchmark::DoNotOptimize(baum.topLevelItemCount());
  }
  Zeiten(state, n);
  ResetGlobals();
}
BENCHMARK(BM_CreateItems)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

// Reference: one pass over the records reading every element's name.
void BM_Referenz_Namensdurchlauf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BaueStation(n);
  std::vector<std::string> namen;
  for (auto _ : state) {
    namen.clear();
    for (int i = 0; i < Stationstabelle[0].Koerperanzahl; ++i) namen.push_back(Elementname(0, i));
    for (int i = 0; i < Stationstabelle[0].Komponentenanzahl; ++i)
      namen.push_back(Elementname(0, KomponentenVerweis(i)));
    benchmark::DoNotOptimize(namen.data());
  }
  Zeiten(state, n);
  ResetGlobals();
}
BENCHMARK(BM_Referenz_Namensdurchlauf)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

// Reference: the rebuild as nested loops, every entry against every element.
void BM_Referenz_Verschachtelt(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BaueStation(n);
  const Stationsdaten& st = Stationstabelle[0];
  Elementbeziehungen b(0);
  std::vector<Elementverweis> e;
  for (auto _ : state) {
    e.assign(1, KeinVerweis);
    for (std::size_t k = 0; k < e.size(); ++k) {
      for (int i = 0; i < st.Koerperanzahl; ++i) {
        const Koerperdaten& x = st.Koerperliste[i];
        const Elementverweis eltern = (x.Flags & FlagFrei) ? b.ErmittleMutter(x.Basis) : x.Basis;
        if (x.Mutter == KeinVerweis && eltern == e[k] && !x.Verborgen) e.push_back(i);
      }
      for (int i = 0; i < st.Komponentenanzahl; ++i) {
        const Komponentendaten& x = st.Komponentenliste[i];
        const Elementverweis eltern = (x.Flags & FlagFrei) ? b.ErmittleMutter(x.Basis) : x.Basis;
        if (x.Mutter == KeinVerweis && eltern == e[k] && !x.Verborgen) e.push_back(KomponentenVerweis(i));
      }
    }
    benchmark::DoNotOptimize(e.data());
  }
  Zeiten(state, n);
  ResetGlobals();
}
BENCHMARK(BM_Referenz_Verschachtelt)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
