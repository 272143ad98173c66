// The scene's side of drawing one frame of a run: the walk over every loaded object, the sprites,
// particles and props submitted for the run camera, and the renderer's sort and batch, on the null device,
// over a whole run of the busiest built-in song. The GPU's part is measured by `pulsehop play --stats`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDraw.h"
#include "engine/storage/Resources.h"
#include "gameplay/main/HopController.h"
#include "scenes/GameplaySceneRun.h"

namespace {

constexpr const char* kBusiestSong = "Glass Horizon - Voltmere";

engine::SceneObject* Find(engine::SceneObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (int i = 0; i < root.childCount(); ++i)
    if (engine::SceneObject* found = Find(root.GetChild(i), name)) return found;
  return nullptr;
}

void BM_SceneDraw(benchmark::State& state) {
  engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
  std::vector<double> frames;
  double quads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Ryzo::Scripts::Scenes::GameplaySceneRun run(
        {.songID = kBusiestSong, .theme = static_cast<Ryzo::Scripts::Manager::MapType>(state.range(0)), .seed = 42});
    std::string error;
    if (!run.Prepare(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::SceneObject* lens = Find(run.Controller()->gameObject(), "Run Camera");
    if (!lens) {
      state.SkipWithError("the arena has no run camera");
      return;
    }
    if (!lens->GetComponent<engine::Camera>()) {
      state.SkipWithError("the run camera has no lens");
      return;
    }
    engine::NullDevice device;
    engine::Renderer renderer(device);
    engine::SceneDraw draw;
    state.ResumeTiming();
    while (run.Step()) {
      const auto start = std::chrono::steady_clock::now();
      renderer.BeginFrame({540, 960});
      draw.Submit(renderer, 9.0f / 16.0f);
      renderer.EndFrame();
      frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      quads += renderer.LastFrameStats().quads;
    }
  }
  std::sort(frames.begin(), frames.end());
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["quads_per_frame"] = quads / static_cast<double>(frames.size());
  state.counters["median_us"] = frames[frames.size() / 2];
  state.counters["p99_us"] = frames[frames.size() * 99 / 100];
  state.counters["worst_us"] = frames.back();
}
BENCHMARK(BM_SceneDraw)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
