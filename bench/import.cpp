// Importing a player's music. Budget: a 4-minute song (the longest reference song, 3:44, its own Ogg
// file) imports in at most 2 s on one core: decode, analysis, level, copy ("CPU" column; the benchmark
// runs on one thread). Quality: for each reference chart, the F-measure at 50 ms against its Hard notes
// (chords as one, thinned to 0.15 s) of the tiles an import makes of the mixed stems, at Hard and at
// Expert, beside aubio's stock onsets of the same mix ("f_stock"); "f_dense" picks the tiles at the
// reference's own 0.15 s gap. Goal: ours beats stock by 0.10 on average.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "audio/ImportedSongs.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "import/AudioFile.h"
#include "import/SongAnalysis.h"
#include "import/SongImporter.h"
#include "import/TilePicker.h"
#include "import/chart/ChartFolder.h"
#include "import/chart/ChartNotes.h"
#include "import/chart/OnsetScore.h"
#include "import/chart/StockOnsets.h"
#include "levels/FuncString.h"
#include "levels/OnsetRawData.h"

namespace {

namespace fs = std::filesystem;
using namespace Ryzo::Scripts::Import;
using Ryzo::Scripts::Audio::ImportedSongs;

const fs::path kCharts = "/usr/share/games/fretsonfire/data/songs/muldjord";
constexpr const char* kSongs[] = {"armygeddon", "chaos_god", "internal_degeneration", "mutilated_mime"};
constexpr double kReferenceGap = 0.15;

struct Setup {
  Setup() {
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    std::string pattern = (fs::temp_directory_path() / "pulsehop-bench-XXXXXX").string();
    dataDir = ::mkdtemp(pattern.data());
    engine::Paths::SetPersistentDataPath(dataDir);
  }
  ~Setup() { fs::remove_all(dataDir); }
  fs::path dataDir;
};
Setup& Shared() {
  static Setup setup;
  return setup;
}

std::vector<double> TilesOf(const std::string& assetID) {
  const auto text = engine::Files::ReadText(ImportedSongs::SongFolder(assetID) / ImportedSongs::kBeatMapFile);
  const auto map = Ryzo::Scripts::Levels::OnsetRawData::FromText(text.value_or(""));
  std::vector<double> tiles;
  const auto* mark = map ? map->GetMark("Tile") : nullptr;
  for (int row = 0; mark && row < mark->GetValueVariableCount(); ++row)
    tiles.push_back(Ryzo::Scripts::Levels::FuncString::ParseFloat(mark->GetValue("timestamp", row)));
  return tiles;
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

// One iteration: the chart's mix written as a WAV file and imported at Hard and at Expert.
void BM_ChartFMeasure(benchmark::State& state) {
  Shared();
  const fs::path folder = kCharts / kSongs[state.range(0)];
  state.SetLabel(kSongs[state.range(0)]);
  auto notes = ReadChartNotes(folder, Difficulty::Hard);
  auto chart = ReadChartFolder(folder, Difficulty::Hard);
  if (!std::holds_alternative<ChartSong>(chart)) return state.SkipWithError("the muldjord charts are not installed");
  const auto reference = ThinToGap(std::get<std::vector<double>>(notes), kReferenceGap);
  auto mixed = MixStems(std::get<ChartSong>(chart).stems);
  const MixedStems& mix = std::get<MixedStems>(mixed);
  const fs::path wav = Shared().dataDir / (std::string(kSongs[state.range(0)]) + ".wav");
  {
    SF_INFO info{.samplerate = mix.rate, .channels = mix.channels, .format = SF_FORMAT_WAV | SF_FORMAT_FLOAT};
    SNDFILE* out = sf_open(wav.c_str(), SFM_WRITE, &info);
    sf_set_string(out, SF_STR_TITLE, kSongs[state.range(0)]);
    sf_writef_float(out, mix.samples.data(), static_cast<sf_count_t>(mix.samples.size() / mix.channels));
    sf_close(out);
  }
  double hard = 0, expert = 0, dense = 0;
  for (auto _ : state) {
    for (auto [difficulty, score] : {std::pair{Difficulty::Hard, &hard}, std::pair{Difficulty::Expert, &expert}}) {
      auto result = ImportSong(wav, difficulty);
      if (!std::holds_alternative<ImportedSong>(result)) return state.SkipWithError(std::get<std::string>(result).c_str());
      *score = ScoreOnsets(TilesOf(std::get<ImportedSong>(result).assetID), reference).fMeasure;
    }
    state.PauseTiming();
    const AudioTrack track{.rate = mix.rate, .channels = mix.channels, .samples = mix.samples};
    const auto mono = track.Mono();
    dense = ScoreOnsets(PickTiles(AnalyseSong(mono, mix.rate), {.minGap = kReferenceGap}), reference).fMeasure;
    state.ResumeTiming();
  }
  state.counters["f_stock"] = ScoreOnsets(StockOnsets(mix), reference).fMeasure;
  state.counters["f_hard"] = hard;
  state.counters["f_expert"] = expert;
  state.counters["f_dense"] = dense;
}
BENCHMARK(BM_ChartFMeasure)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
