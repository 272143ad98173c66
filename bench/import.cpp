// Importing a player's music. Budget: a 4-minute song (the longest reference song, 3:44, its own Ogg
// file) imports in at most 2 s on one core: decode, analysis, level, copy ("CPU" column; the benchmark
// runs on one thread). Quality: for each reference chart, the F-measure at 50 ms against its Hard notes
// (chords as one, thinned to 0.15 s) of the tiles an import makes of the mixed stems at Hard and at
// Expert ("f_hard", "f_expert") and kept 0.15 s apart as the notes are ("f_dense", the headline figure),
// beside aubio's stock onsets of the same mix ("f_stock"). Goal: the mean's "margin", f_dense less
// f_stock over the four songs, at least 0.10.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "import/SongImporter.h"
#include "import/chart/ChartScores.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Ryzo::Scripts::Import;

const fs::path kCharts = "/usr/share/games/fretsonfire/data/songs/muldjord";
constexpr const char* kSongs[] = {"armygeddon", "chaos_god", "internal_degeneration", "mutilated_mime"};

struct Setup {
  Setup() {
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Paths::SetPersistentDataPath(dataDir);
  }
  bench::TempFolder folder;
  const fs::path& dataDir = folder.path;
};
Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_ImportFourMinuteSong(benchmark::State& state) {
  Shared();
  const fs::path file = kCharts / "internal_degeneration" / "song.ogg";
  if (!fs::exists(file)) return state.SkipWithError("the muldjord charts are not installed");
  for (auto _ : state) {
    auto result = ImportSong(file, Difficulty::Hard);
    if (!std::holds_alternative<ImportedSong>(result)) return state.SkipWithError(std::get<std::string>(result).c_str());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ImportFourMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

// Each chart scored once, as `pulsehop chartscore` scores it; the mean over the four reuses them.
const std::variant<ChartScores, std::string>& Scored(std::size_t song) {
  static std::map<std::size_t, std::variant<ChartScores, std::string>> scored;
  if (!scored.contains(song)) scored.emplace(song, ScoreChart(kCharts / kSongs[song]));
  return scored.at(song);
}

void BM_ChartFMeasure(benchmark::State& state) {
  const auto song = static_cast<std::size_t>(state.range(0));
  state.SetLabel(kSongs[song]);
  for (auto _ : state) benchmark::DoNotOptimize(Scored(song));
  if (const auto* problem = std::get_if<std::string>(&Scored(song))) return state.SkipWithError(problem->c_str());
  const ChartScores& scores = std::get<ChartScores>(Scored(song));
  state.counters["f_stock"] = scores.stock.fMeasure;
  state.counters["f_dense"] = scores.dense.fMeasure;
  state.counters["f_hard"] = scores.hard.fMeasure;
  state.counters["f_expert"] = scores.expert.fMeasure;
}
BENCHMARK(BM_ChartFMeasure)->DenseRange(0, std::size(kSongs) - 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The headline: the means over the four songs, and "margin", ours at 0.15 s less stock (the goal: 0.10).
void BM_ChartFMeasureMean(benchmark::State& state) {
  double stock = 0, dense = 0, hard = 0, expert = 0;
  for (auto _ : state)
    for (std::size_t song = 0; song < std::size(kSongs); ++song) {
      if (const auto* problem = std::get_if<std::string>(&Scored(song))) return state.SkipWithError(problem->c_str());
      const ChartScores& scores = std::get<ChartScores>(Scored(song));
      stock += scores.stock.fMeasure / std::size(kSongs);
      dense += scores.dense.fMeasure / std::size(kSongs);
      hard += scores.hard.fMeasure / std::size(kSongs);
      expert += scores.expert.fMeasure / std::size(kSongs);
    }
  state.counters["f_stock"] = stock;
  state.counters["f_dense"] = dense;
  state.counters["f_hard"] = hard;
  state.counters["f_expert"] = expert;
  state.counters["margin"] = dense - stock;
}
BENCHMARK(BM_ChartFMeasureMean)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
