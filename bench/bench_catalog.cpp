// The catalogue scan at start-up over a full catalogue: 32 groups of 64
// component files and 32 group folders of 64 mesh files. Beside it, a bare
// listing of the same folders as the yardstick for the file system's share.
// Upkeep: renaming a group of each catalogue (and a mesh file, which looks
// through every component file) followed by a new scan, over catalogues of
// 4 to 32 groups, to show the cost grows with the number of files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/Katalogpflege.h"
#include "catalog/Katalogtabellen.h"
#include "model/Globals.h"
#include "platform/ini/Profile.h"

namespace fs = std::filesystem;

namespace {

const fs::path& VollerKatalog() {
  static const fs::path ordner = [] {
    std::string vorlage = (fs::temp_directory_path() / "korvanta-katalog-XXXXXX").string();
    if (mkdtemp(vorlage.data()) == nullptr) std::abort();
    const fs::path p(vorlage);
    fs::create_directories(p / "Components");
    fs::create_directories(p / "MyComponents");
    for (int g = 0; g < MaxKataloggruppen; ++g) {
      const fs::path cad = p / (g % 2 ? "MyFilesX" : "FilesX") / ("Gruppe " + std::to_string(g));
      fs::create_directories(cad);
      for (int e = 0; e < MaxKatalogeintraege; ++e) {
        const int n = g * MaxKatalogeintraege + e;
        char name[32];
        std::snprintf(name, sizeof name, "U%08x.cmp", n);
        const fs::path datei = p / (g % 2 ? "MyComponents" : "Components") / (g % 2 ? name : name + 1);
        std::ofstream f(datei, std::ios::binary);
        f << "[Info]\r\nGruppe=Gruppe " << g << "\r\nBezeichnung=Komponente " << n << "\r\nKommentar=\r\nIcon=" << g
          << "\r\n[Station]\r\nKoerperanzahl=2\r\nKomponentenanzahl=0\r\n";
        for (int k = 0; k < 40; ++k) f << "Koerper" << k << "=0#0#0.00#0.00#0.00#100.00#100.00\r\n";
        std::ofstream(cad / ("Modell " + std::to_string(e) + ".x")) << "xof 0303txt 0032\n";
      }
    }
    return p;
  }();
  return ordner;
}

void BM_Katalogscan(benchmark::State& state) {
  const fs::path& p = VollerKatalog();
  for (auto _ : state) {
    FuelleCadDateitabelle(p);
    FuelleKomponententabelle(p);
    benchmark::DoNotOptimize(Komponententabelle.Gruppenanzahl);
  }
  if (Komponententabelle.Gruppenanzahl != MaxKataloggruppen || CadDateitabelle.Gruppenanzahl != MaxKataloggruppen ||
      Komponententabelle.Eintragsanzahl[31] != MaxKatalogeintraege)
    state.SkipWithError("catalogue not full");
  state.counters["Dateien"] = 2.0 * MaxKataloggruppen * MaxKatalogeintraege;
}
BENCHMARK(BM_Katalogscan)->Unit(benchmark::kMillisecond);

// Each file once read by a scan, the first time its profile is not cached.
void BM_KatalogscanErsterStart(benchmark::State& state) {
  const fs::path& p = VollerKatalog();
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* o : {"Components", "MyComponents"})
      for (const auto& e : fs::directory_iterator(p / o)) ForgetProfile(e.path());
    state.ResumeTiming();
    FuelleCadDateitabelle(p);
    FuelleKomponententabelle(p);
    benchmark::DoNotOptimize(Komponententabelle.Gruppenanzahl);
  }
}
BENCHMARK(BM_KatalogscanErsterStart)->Unit(benchmark::kMillisecond);

// Yardstick: listing the same folders and reading every component file whole.
void BM_ListeUndLies(benchmark::State& state) {
  const fs::path& p = VollerKatalog();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const auto& g : fs::directory_iterator(p / "FilesX"))
      for (const auto& e : fs::directory_iterator(g.path())) bytes += e.path().native().size();
    for (const auto& g : fs::directory_iterator(p / "MyFilesX"))
      for (const auto& e : fs::directory_iterator(g.path())) bytes += e.path().native().size();
    for (const char* o : {"Components", "MyComponents"})
      for (const auto& e : fs::directory_iterator(p / o)) {
        std::ifstream f(e.path(), std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(f), {}).size();
      }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ListeUndLies)->Unit(benchmark::kMillisecond);

// n groups of 64 component files (four bodies each, one on a mesh) and n
// group folders of 64 mesh files, in the files' own format.
fs::path Pflegekatalog(int gruppen) {
  std::string vorlage = (fs::temp_directory_path() / "korvanta-katalogpflege-XXXXXX").string();
  if (mkdtemp(vorlage.data()) == nullptr) std::abort();
  const fs::path p(vorlage);
  for (int g = 0; g < gruppen; ++g) {
    const fs::path cad = p / (g % 2 ? "MyFilesX" : "FilesX") / ("Gruppe " + std::to_string(g));
    fs::create_directories(cad);
    fs::create_directories(p / "Components");
    fs::create_directories(p / "MyComponents");
    for (int e = 0; e < MaxKatalogeintraege; ++e) {
      const int n = g * MaxKatalogeintraege + e;
      char name[32];
      std::snprintf(name, sizeof name, "U%08x.cmp", n);
      std::ofstream f(p / (g % 2 ? "MyComponents" : "Components") / (g % 2 ? name : name + 1), std::ios::binary);
      f << "[Info]\r\nGruppe=Gruppe " << g << "\r\nBezeichnung=Komponente " << n << "\r\nKommentar=\r\nIcon=" << g
        << "\r\n[Koerperdaten]\r\nAnzahl=4\r\n";
      for (int k = 0; k < 3; ++k)
        f << "K" << k
          << "=Block##0#0#0#3#60.00#20.00#60.00#0.00#100.00#0.00#0.00#0.00#0.00#0.00#0.00#0.00#1#-1#0##\r\n";
      f << "K3=Napf##0#0#327680#0#30.00#20.00#30.00#0.00#0.00#0.00#0.00#0.00#0.00#-1#-1#0#Modell " << e << "#\r\n";
      f << "[Komponentendaten]\r\nAnzahl=0\r\n";
      std::ofstream(cad / ("Modell " + std::to_string(e) + ".x")) << "xof 0303txt 0032\n";
      fs::create_directories(cad / ("Modell " + std::to_string(e)));
    }
  }
  return p;
}

// Renames a name of the maintenance catalogue to "<name> neu" and back,
// each followed by a scan; umbenennen answers whether the rename went through.
template <typename Umbenennen>
void UmbenennenUndScan(benchmark::State& state, const std::string& name, Umbenennen umbenennen) {
  const fs::path p = Pflegekatalog(static_cast<int>(state.range(0)));
  Anwendungsdaten.Programmordner = p.string();
  FuelleCadDateitabelle(p);
  FuelleKomponententabelle(p);
  const std::string neuerName = name + " neu";
  bool hin = true;
  for (auto _ : state) {
    const std::string& alt = hin ? name : neuerName;
    const std::string& neu = hin ? neuerName : name;
    if (!umbenennen(alt, neu)) {
      state.SkipWithError("rename refused");
      break;
    }
    FuelleCadDateitabelle(p);
    FuelleKomponententabelle(p);
    hin = !hin;
  }
  state.SetComplexityN(state.range(0) * 2 * MaxKatalogeintraege);
  std::error_code ec;
  fs::remove_all(p, ec);
}

// Renames group 0 of both catalogues there and back, each followed by a scan.
void BM_GruppeUmbenennenUndScan(benchmark::State& state) {
  UmbenennenUndScan(state, "Gruppe 0", [](const std::string& alt, const std::string& neu) {
    return BenenneKomponentengruppeUm(alt, neu) == 1 && BenenneCadGruppeUm(alt, neu) == 1;
  });
  state.counters["Dateien"] = 2.0 * static_cast<double>(state.range(0)) * MaxKatalogeintraege;
}
BENCHMARK(BM_GruppeUmbenennenUndScan)
    ->RangeMultiplier(2)
    ->Range(4, MaxKataloggruppen)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Renames a mesh file there and back: every component file is looked through
// for bodies using it; then a scan.
void BM_MeshUmbenennenUndScan(benchmark::State& state) {
  UmbenennenUndScan(state, "Modell 5", [](const std::string& alt, const std::string& neu) {
    return BenenneCadFileUm("Gruppe 0", alt, neu) == 1;
  });
}
BENCHMARK(BM_MeshUmbenennenUndScan)
    ->RangeMultiplier(2)
    ->Range(4, MaxKataloggruppen)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
