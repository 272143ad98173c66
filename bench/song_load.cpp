// Making a song playable: a built-in full song (beat map read and checked, clip decoded and ready) and a
// downloaded one from its archive on the device. Budgets: built-in <= 150 ms, archive <= 200 ms median,
// and a loaded song costs <= 40 MB (the "MB" counter: what the clip holds, its encoded file once it streams).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "audio/SongDescription.h"
#include "audio/SongInfo.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Ryzo::Scripts::Audio::SongDescription;
using Ryzo::Scripts::Audio::SongInfo;

constexpr const char* kBuiltIn = "Glass Horizon - Voltmere";
constexpr const char* kDownloaded = "Skyline Sprint - Voltmere";

struct Setup {
  Setup() {
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Paths::SetPersistentDataPath(dataDir);
    engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
    fs::create_directories(dataDir / "Music Game");
    fs::copy_file(fs::path(PH_BUILD_ASSETS) / ".." / "content" / (std::string(kDownloaded) + ".txt"),
                  dataDir / "Music Game" / kDownloaded, fs::copy_options::overwrite_existing);
  }
  bench::TempFolder folder;
  const fs::path& dataDir = folder.path;
};

// Runs frames as fast as they come until the load has reported its end.
template <class Start>
std::shared_ptr<SongInfo> LoadOnce(engine::Application& app, const SongDescription& description, Start start) {
  auto song = std::make_shared<SongInfo>();
  song->Initialize(description);
  bool done = false;
  start(*song, [&done](const std::string&) { done = true; });
  while (!done) app.Step(0.0005);
  return song;
}

void Report(benchmark::State& state, const SongInfo& song) {
  const auto& clip = *song.ClipFullSong();
  state.counters["song_s"] = clip.length();
  state.counters["MB"] = static_cast<double>(clip.memoryBytes()) / (1 << 20);
  if (!song.IsFullSongPlayable()) state.SkipWithError("the song did not become playable");
}

void BM_LoadBuiltInSong(benchmark::State& state) {
  Setup setup;
  engine::Application app;
  const SongDescription description{.assetID = kBuiltIn, .songName = "Glass Horizon", .isBuiltin = true};
  std::shared_ptr<SongInfo> song;
  for (auto _ : state) {
    song = LoadOnce(app, description, [](SongInfo& s, auto finish) { s.LoadFullSongInResource({}, {}, finish); });
  }
  Report(state, *song);
}
BENCHMARK(BM_LoadBuiltInSong)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9)->Repetitions(3);

void BM_LoadDownloadedSong(benchmark::State& state) {
  Setup setup;
  engine::Application app;
  const SongDescription description{.assetID = kDownloaded, .songName = "Skyline Sprint"};
  std::shared_ptr<SongInfo> song;
  for (auto _ : state) {
    song = LoadOnce(app, description,
                    [](SongInfo& s, auto finish) { s.LoadFullSongWithBundle({0, 0.5f, 1}, {}, {}, finish); });
  }
  Report(state, *song);
}
BENCHMARK(BM_LoadDownloadedSong)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
