// Cost of one frame of the engine loop: a scene of many components through every phase, routines
// waiting each frame, and instantiating then destroying template copies.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Template.h"

namespace {

// Each instance does work in two phases a frame: Update advances the angle by one degree and
// LateUpdate writes it to the transform, so no frame finds the transforms unchanged.
class Spinner : public engine::Component {
 public:
  float angle = 0.0f;

 protected:
  void Update() override { angle += 1.0f; }
  void LateUpdate() override { transform().SetLocalEulerAngles({0.0f, angle, 0.0f}); }
};

// objects roots with 4 children each, one Spinner per object.
void BuildArena(int roots) {
  for (int i = 0; i < roots; ++i) {
    engine::SceneObject& root = engine::SceneObject::Create("tile");
    root.AddComponent<Spinner>();
    for (int c = 0; c < 4; ++c) engine::SceneObject::Create("part", &root.transform()).AddComponent<Spinner>();
  }
}

void BM_FrameWithComponents(benchmark::State& state) {
  engine::Application app;
  // A root and its 4 children make 5 Spinners, so an argument of 500 builds 100 roots. Keep
  // arguments multiples of 5, or the item count below no longer matches the components built.
  BuildArena(static_cast<int>(state.range(0)) / 5);
  // One untimed step keeps first-frame work out of the measurement.
  app.Step(1.0 / 60);
  for (auto _ : state) app.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithComponents)->Arg(500)->Arg(2000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::Application app;
  auto& host = engine::SceneObject::Create("MainThread").AddComponent<Spinner>();
  int ticks = 0;
  for (int i = 0; i < state.range(0); ++i) {
    // The counter comes in as a parameter, not a capture: the coroutine frame keeps its
    // parameters, while the lambda object is gone before the routine next resumes.
    host.StartCoroutine([](int& ticks) -> engine::Routine {
      while (true) {
        co_await engine::NextFrame{};
        ++ticks;
      }
    }(ticks));
  }
  for (auto _ : state) app.Step(1.0 / 60);
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(200);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  engine::Application app;
  const engine::Template<Spinner> tile = []() -> Spinner& {
    engine::SceneObject& root = engine::SceneObject::Create("tile");
    for (int c = 0; c < 4; ++c) engine::SceneObject::Create("part", &root.transform()).AddComponent<Spinner>();
    return root.AddComponent<Spinner>();
  };
  engine::SceneObject& parent = engine::SceneObject::Create("arena");
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) engine::Destroy(engine::Instantiate(tile, &parent.transform()).gameObject());
    // Stepping inside the timed loop charges any work that Destroy leaves for the frame to the
    // same 100 copies.
    app.Step(1.0 / 60);
  }
  // An item is one whole copy of 5 objects, not one object.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace

BENCHMARK_MAIN();
