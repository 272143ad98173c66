// Preferences speed: every game setter writes through to disk and every getter reads the database, so
// both sit on the frame path. Budgets: a set within 1 ms, a get within 20 us (medians, Release).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace {

// A store shaped like a played install: a few hundred keys of every kind.
void Fill(engine::PlayerPrefs& prefs) {
  for (int i = 0; i < 300; ++i) {
    prefs.SetInt("SongInfo bestscore Song " + std::to_string(i), i * 10);
    prefs.SetInt("Achieve currentvalue " + std::to_string(i), i);
  }
  prefs.SetString("GamePref playingsongid", "Neon Tide - Kaiyo Lane");
}

void BM_SetInt(benchmark::State& state) {
  bench::TempFolder folder;
  engine::PlayerPrefs prefs(folder.path / "prefs.sqlite");
  Fill(prefs);
  int value = 0;
  for (auto _ : state) prefs.SetInt("GamePref coinplayer", ++value);
}
BENCHMARK(BM_SetInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
  bench::TempFolder folder;
  engine::PlayerPrefs prefs(folder.path / "prefs.sqlite");
  Fill(prefs);
  const std::string ids[] = {"Neon Tide - Kaiyo Lane", "everybody move - leval polka"};
  int i = 0;
  for (auto _ : state) prefs.SetString("GamePref currentplayingsongid", ids[++i & 1]);
}
BENCHMARK(BM_SetString)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  bench::TempFolder folder;
  engine::PlayerPrefs prefs(folder.path / "prefs.sqlite");
  Fill(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("SongInfo bestscore Song 150"));
}
BENCHMARK(BM_GetInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
  bench::TempFolder folder;
  engine::PlayerPrefs prefs(folder.path / "prefs.sqlite");
  Fill(prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.GetString("GamePref playingsongid"));
}
BENCHMARK(BM_GetString)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
