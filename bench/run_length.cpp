// A frame of a run against the song's length: songs of 60, 180 and 600 seconds at the same density
// (three tiles a second), each played by the perfect bot for its first 50 seconds, so the tiles and
// decorations in view are the same and only the ones waiting further on differ. A frame should cost what
// is on screen: the 600-second median within 1.2x of the 60-second one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/storage/Resources.h"
#include "gameplay/bot/AutoplayBot.h"
#include "gameplay/main/GameplayController.h"
#include "gameplay/main/HopController.h"
#include "levels/OnsetRawData.h"
#include "scenes/ArenaTemplate.h"
#include "support/SyntheticLevel.h"
#include "toolkit/random/Random.h"

namespace {

using Ryzo::Scripts::Gameplay::Main::GameplayController;

constexpr int kTilesPerSecond = 3;
constexpr double kPlayedSeconds = 50;
constexpr int kSampleRate = 8000;

void BM_RunFrameBySongLength(benchmark::State& state) {
  engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
  const auto seconds = static_cast<int>(state.range(0));
  const auto raw = std::make_shared<const Ryzo::Scripts::Levels::OnsetRawData>(
      *Ryzo::Scripts::Levels::OnsetRawData::FromText(bench::SyntheticLevel(seconds * kTilesPerSecond)));
  const auto clip = engine::AudioClip::FromSamples(
      "silence", kSampleRate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(kSampleRate) * (seconds + 10), 0));
  const auto prefab = Ryzo::Scripts::Scenes::ArenaTemplate(Ryzo::Scripts::Manager::MapType::Map1);
  std::vector<double> frames;
  for (auto _ : state) {
    engine::Application app;
    const auto audio = engine::AudioSystem::Open({.device = engine::AudioDeviceKind::Null, .clock = [] {
                                                    return engine::Time::realtimeSinceStartupAsDouble();
                                                  }});
    const auto poll = engine::Application::AddPollHook([&audio] { audio->Update(); });
    Vel_Package::Random::Seed(5);
    auto* built = GameplayController::BuildArena(prefab, {.clip = clip, .rawData = raw}, nullptr);
    if (!built) {
      engine::Application::RemovePollHook(poll);
      state.SkipWithError("the arena was refused");
      return;
    }
    engine::SceneObject::Create("Autoplay Bot")
        .AddComponent<Ryzo::Scripts::Gameplay::Bot::AutoplayBot>(engine::Ref(built),
                                                                 Ryzo::Scripts::Gameplay::Bot::BotMode{}, 7);
    for (int frame = 0; frame < kPlayedSeconds * 60; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      app.Step(1.0 / 60);
      frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (built->TimePlaying() < kPlayedSeconds - 5) state.SkipWithError("the run did not get going");
    engine::Application::RemovePollHook(poll);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_us"] = frames[frames.size() / 2];
  state.counters["p99_us"] = frames[frames.size() * 99 / 100];
}
BENCHMARK(BM_RunFrameBySongLength)->Arg(60)->Arg(180)->Arg(600)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
