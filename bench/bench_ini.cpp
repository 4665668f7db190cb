// Writing then reading n INI keys through the profile functions, the way a
// project save and load does: one batch of writes, then reads of every key.
// Both sizes' times are printed; the time per key must stay flat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini/Profile.h"

namespace {

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "korvanta-bench-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    return std::filesystem::path(templ);
  }();
  return folder;
}

struct Keys {
  std::vector<std::string> sections;
  std::vector<std::string> keys;
  std::vector<std::string> values;
};

// 50 keys per section, as station sections of a project file hold many keys.
Keys MakeKeys(int n) {
  Keys k;
  for (int i = 0; i < n; ++i) {
    k.sections.push_back("STATION_" + std::to_string(i / 50));
    k.keys.push_back("Koerper" + std::to_string(i));
    k.values.push_back("1#" + std::to_string(i) + "#0.00#10.50#F\xF6rderband");
  }
  return k;
}

void WriteThenRead(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Keys k = MakeKeys(n);
  const std::filesystem::path file = BenchFolder() / ("keys" + std::to_string(n) + ".ini");
  for (auto _ : state) {
    state.PauseTiming();
    ForgetProfile(file);
    std::filesystem::remove(file);
    state.ResumeTiming();
    {
      ProfileBatch batch(file);
      for (int i = 0; i < n; ++i)
        WritePrivateProfileString(k.sections[i].c_str(), k.keys[i].c_str(), k.values[i].c_str(), file);
      if (!batch.Commit()) state.SkipWithError("write failed");
    }
    ForgetProfile(file);  // read back from the disk, as another session would
    std::size_t total = 0;
    for (int i = 0; i < n; ++i)
      total += GetPrivateProfileString(k.sections[i].c_str(), k.keys[i].c_str(), "", 256, file).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["s_per_key"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Updates of keys already in the file, each going straight to the disk: the
// cost of a single write-through grows with the file, so this is measured
// on its own and kept out of save loops (they use a batch).
void SingleWriteThrough(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Keys k = MakeKeys(n);
  const std::filesystem::path file = BenchFolder() / ("single" + std::to_string(n) + ".ini");
  {
    ProfileBatch batch(file);
    for (int i = 0; i < n; ++i)
      WritePrivateProfileString(k.sections[i].c_str(), k.keys[i].c_str(), k.values[i].c_str(), file);
  }
  int i = 0;
  for (auto _ : state) {
    WritePrivateProfileString(k.sections[i % n].c_str(), k.keys[i % n].c_str(), "0", file);
    ++i;
  }
}

}  // namespace

BENCHMARK(WriteThenRead)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SingleWriteThrough)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(BenchFolder(), ec);
  return 0;
}
