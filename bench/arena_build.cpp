// Building the arena of a 1,500-tile level: the level from its beat map, the lateral layout, every tile
// and decoration of the theme's templates and the looks of the tiles ever in view at once, up to the run
// waiting for its first touch. The first build of the process, before any memory pool or cache is warm
// (what a player's first run costs), is reported on its own as cold_ms, budget 10 ms; run one theme
// alone to read it for that theme, in fresh processes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Template.h"
#include "engine/storage/Resources.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/main/GameplayController.h"
#include "levels/OnsetRawData.h"
#include "scenes/ArenaTemplate.h"
#include "support/SyntheticLevel.h"
#include "toolkit/random/Random.h"

namespace {

void BM_ArenaBuild(benchmark::State& state) {
  engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
  const auto raw = std::make_shared<const Ryzo::Scripts::Levels::OnsetRawData>(
      *Ryzo::Scripts::Levels::OnsetRawData::FromText(bench::SyntheticLevel(1500)));
  const auto clip = engine::AudioClip::FromSamples("silence", 48000, 1, std::vector<std::int16_t>(48000, 0));
  const auto theme = static_cast<Ryzo::Scripts::Manager::MapType>(state.range(0));
  const auto prefab = Ryzo::Scripts::Scenes::ArenaTemplate(theme);
  engine::Application app;
  // The arena's music plays on this null output rather than opening one per arena.
  const auto audio = engine::AudioSystem::Open({.device = engine::AudioDeviceKind::Null});
  Vel_Package::Random::Seed(5);
  static double coldMs = 0;  // the process's first build, kept across the library's repeated runs
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto* built = Ryzo::Scripts::Gameplay::Main::GameplayController::BuildArena(prefab, {.clip = clip, .rawData = raw},
                                                                               nullptr);
    state.PauseTiming();
    if (coldMs == 0) coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!built) {
      state.SkipWithError("the arena was refused");
      return;
    }
    engine::DestroyImmediate(built->gameObject());
    app.Step(1.0 / 60);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1500);
  state.counters["cold_ms"] = coldMs;
}
BENCHMARK(BM_ArenaBuild)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
