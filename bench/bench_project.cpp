// Saving and loading a whole project of 16 stations: at full capacity
// (4096 bodies and 2048 components per station) and at a quarter of it. The
// time must grow linearly with the number of scene records. Saving is
// measured with the files flushed to the disk and without.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Speichermessung.h"
#include "model/Globals.h"
#include "project/Dateizugriff.h"
#include "project/Projekt.h"
#include "project/Projektbefehle.h"

namespace fs = std::filesystem;

namespace {

struct Ordner {
  Ordner() {
    std::string vorlage = (fs::temp_directory_path() / "korvanta-bench-XXXXXX").string();
    if (mkdtemp(vorlage.data()) == nullptr) std::abort();
    pfad = vorlage;
    fs::create_directories(pfad / "Projects");
  }
  ~Ordner() {
    std::error_code ec;
    fs::remove_all(pfad, ec);
  }
  fs::path pfad;
};

void BaueProjekt(const fs::path& programm, int koerper, int komponenten) {
  ResetGlobals();
  Anwendungsdaten.Programmordner = programm.string();
  Anwendungsdaten.Interfacetypanzahl = FuelleInterfacetabelle(Anwendungsdaten.Interfacetabelle);
  Anwendungsdaten.Projektname = "Gross";
  Anwendungsdaten.Projektordner = (programm / "Projects").string() + "/";
  Anwendungsdaten.Stationsanzahl = MaxStationen;
  for (int s = 0; s < MaxStationen; ++s) {
    BereiteNeueStationVor(s);
    LegeSzenenfelderAn(s);
    Stationsdaten& st = Stationstabelle[s];
    st.Koerperanzahl = koerper;
    st.Komponentenanzahl = komponenten;
    for (int i = 0; i < koerper; ++i) {
      Koerperdaten& k = st.Koerperliste[i];
      std::snprintf(k.Name, sizeof k.Name, "K\xF6rper %d", i);
      k.Basis = i > 0 ? i - 1 : -1;
      k.Mutter = KomponentenVerweis(i % komponenten);
      k.Form = 0x00000000;
      k.Parameteranzahl = 3;
      for (int p = 0; p < 3; ++p) k.Parameter[p] = 100.0f + static_cast<float>(p);
      k.Position[0] = static_cast<float>(i);
      k.Drehung[1] = 90.0f;
      if (i % 8 == 0) {
        Eigenschaft e;
        std::strcpy(e.Bezeichnung, "Achse");
        e.Kategorie = KategorieTranslation;
        FuegeEigenschaftHinzu(k, e);
        ++st.Eigenschaftsanzahl;
      }
    }
    for (int i = 0; i < komponenten; ++i) {
      Komponentendaten& k = st.Komponentenliste[i];
      std::snprintf(k.Texte[2], sizeof k.Texte[2], "Baugruppe %d", i);
      k.Mitglieder.Anlegen(2);
      k.Mitgliederanzahl = 2;
      k.Mitglieder[0] = (2 * i) % koerper;
      k.Mitglieder[1] = (2 * i + 1) % koerper;
    }
  }
}

void BM_SpeichernUndLaden(benchmark::State& state) {
  const int koerper = static_cast<int>(state.range(0));
  const int komponenten = koerper / 2;
  Ordner ordner;
  BaueProjekt(ordner.pfad, koerper, komponenten);
  for (auto _ : state) {
    if (projekt::SpeicherProjekt(0) != 1) state.SkipWithError("Speichern fehlgeschlagen");
    if (projekt::LadeProjekt() != 1) state.SkipWithError("Laden fehlgeschlagen");
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(MaxStationen) * (koerper + komponenten));
  state.counters["Datensaetze"] = static_cast<double>(MaxStationen) * (koerper + komponenten);
}

// The second argument: 1 flushes every file before its rename and the folder
// after the last (as the program saves), 0 leaves the flushing to the system.
void BM_Speichern(benchmark::State& state) {
  const int koerper = static_cast<int>(state.range(0));
  Ordner ordner;
  BaueProjekt(ordner.pfad, koerper, koerper / 2);
  projekt::SetzeSpuelen(state.range(1) != 0);
  for (auto _ : state)
    if (projekt::SpeicherProjekt(0) != 1) state.SkipWithError("Speichern fehlgeschlagen");
  projekt::SetzeSpuelen(true);
  state.SetComplexityN(static_cast<benchmark::IterationCount>(MaxStationen) * (koerper + koerper / 2));
}

void BM_Laden(benchmark::State& state) {
  const int koerper = static_cast<int>(state.range(0));
  Ordner ordner;
  BaueProjekt(ordner.pfad, koerper, koerper / 2);
  if (projekt::SpeicherProjekt(0) != 1) state.SkipWithError("Speichern fehlgeschlagen");
  for (auto _ : state)
    if (projekt::LadeProjekt() != 1) state.SkipWithError("Laden fehlgeschlagen");
  state.SetComplexityN(static_cast<benchmark::IterationCount>(MaxStationen) * (koerper + koerper / 2));
}

// The baseline: the very lines and bytes a save writes, written with plain
// streams one line at a time under a temporary name, flushed (second
// argument 1) and renamed into place with the folder flushed after the last
// rename, as the save does; then read back line by line.
void BM_Klartextbasis(benchmark::State& state) {
  const int koerper = static_cast<int>(state.range(0));
  const bool spuelen = state.range(1) != 0;
  Ordner ordner;
  BaueProjekt(ordner.pfad, koerper, koerper / 2);
  if (projekt::SpeicherProjekt(0) != 1) state.SkipWithError("Speichern fehlgeschlagen");
  struct Datei {
    fs::path ziel;
    std::vector<std::string> zeilen;  // each with its line end
  };
  std::vector<Datei> dateien;
  const fs::path kopie = ordner.pfad / "Klartext";
  std::size_t bytes = 0, zeilen = 0;
  for (const auto& e : fs::recursive_directory_iterator(ordner.pfad / "Projects")) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream puffer;
    puffer << in.rdbuf();
    const std::string text = puffer.str();
    Datei d;
    d.ziel = kopie / fs::relative(e.path(), ordner.pfad);
    fs::create_directories(d.ziel.parent_path());
    for (std::size_t a = 0; a < text.size();) {
      std::size_t b = text.find('\n', a);
      b = b == std::string::npos ? text.size() : b + 1;
      d.zeilen.push_back(text.substr(a, b - a));
      a = b;
    }
    bytes += text.size();
    zeilen += d.zeilen.size();
    dateien.push_back(std::move(d));
  }
  auto spuele = [](const fs::path& p, int art) {
    const int fd = ::open(p.c_str(), art);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  };
  for (auto _ : state) {
    for (const Datei& d : dateien) {
      fs::path tmp = d.ziel;
      tmp += ".~neu";
      {
        std::ofstream out(tmp, std::ios::binary);
        for (const std::string& z : d.zeilen) out << z;
      }
      if (spuelen) spuele(tmp, O_RDONLY);
      fs::rename(tmp, d.ziel);
    }
    if (spuelen) spuele(kopie / "Projects", O_RDONLY | O_DIRECTORY);
    std::size_t gelesen = 0;
    for (const Datei& d : dateien) {
      std::ifstream in(d.ziel, std::ios::binary);
      std::string z;
      while (std::getline(in, z)) gelesen += z.size() + 1;
    }
    benchmark::DoNotOptimize(gelesen);
  }
  state.counters["Zeilen"] = static_cast<double>(zeilen);
  state.counters["Bytes"] = static_cast<double>(bytes);
}

// Memory of the opened 16-station project per body, and what closing gives
// back: every iteration closes the project and opens it again; the counters
// hold the first open, the last open against it and the heap after a close
// against the heap before the first open.
void BM_SpeicherOffenUndGeschlossen(benchmark::State& state) {
  const int koerper = static_cast<int>(state.range(0));
  Ordner ordner;
  BaueProjekt(ordner.pfad, koerper, koerper / 2);
  if (projekt::SpeicherProjekt(0) != 1) state.SkipWithError("Speichern fehlgeschlagen");
  projekt::SchliesseProjekt(0);
  malloc_trim(0);
  const double leer = Heapbytes(), leerResident = Residentbytes();
  double erstes = 0, letztes = 0, zu = 0, erstesResident = 0, letztesResident = 0, zuResident = 0;
  for (auto _ : state) {
    Anwendungsdaten.Projektname = "Gross";
    if (projekt::LadeProjekt() != 1) state.SkipWithError("Laden fehlgeschlagen");
    letztes = Heapbytes();
    letztesResident = Residentbytes();
    if (erstes == 0) erstes = letztes, erstesResident = letztesResident;
    projekt::SchliesseProjekt(0);
    zu = Heapbytes();
    zuResident = Residentbytes();
  }
  const double n = static_cast<double>(MaxStationen) * koerper;
  state.counters["HeapJeKoerper"] = (erstes - leer) / n;
  state.counters["ResidentJeKoerper"] = (erstesResident - leerResident) / n;
  state.counters["HeapOffen"] = erstes;
  state.counters["ResidentOffen"] = erstesResident;
  state.counters["LetztesZuErstem"] = letztes / erstes;
  state.counters["HeapNachSchliessen"] = zu - leer;
  state.counters["ResidentNachSchliessen"] = zuResident - leerResident;
}

}  // namespace

BENCHMARK(BM_Klartextbasis)
    ->ArgsProduct({{MaxKoerper / 4, MaxKoerper / 2, MaxKoerper}, {1, 0}})
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_SpeichernUndLaden)
    ->Arg(MaxKoerper / 4)
    ->Arg(MaxKoerper / 2)
    ->Arg(MaxKoerper)
    ->Unit(benchmark::kSecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Speichern)->ArgsProduct({{MaxKoerper / 4, MaxKoerper / 2, MaxKoerper}, {1, 0}})->Unit(benchmark::kSecond);
BENCHMARK(BM_Laden)
    ->Arg(MaxKoerper / 4)
    ->Arg(MaxKoerper / 2)
    ->Arg(MaxKoerper)
    ->Unit(benchmark::kSecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_SpeicherOffenUndGeschlossen)->Arg(MaxKoerper)->Iterations(4)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
