// One frame step of the tween engine with 500 running tweens; budget: 50 microseconds median (Release).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenEngine.h"

namespace {

using engine::Color;
using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::TweenEngine;

constexpr int kTweens = 500;

struct Targets {
  std::vector<float> floats = std::vector<float>(kTweens);
  std::vector<glm::vec3> vectors = std::vector<glm::vec3>(kTweens);
  std::vector<Color> colors = std::vector<Color>(kTweens);
};

// A frame of a busy screen: fades, moves and colour changes with a spread of easings, all mid-flight.
void BM_Step500Tweens(benchmark::State& state) {
  TweenEngine tweens;
  tweens.SetCapacity(kTweens, 0);
  Targets t;
  const Ease eases[] = {Ease::OutQuad, Ease::OutBack, Ease::InOutSine, Ease::OutElastic, Ease::Linear};
  for (int i = 0; i < kTweens; ++i) {
    float duration = 0.5f + 0.01f * static_cast<float>(i % 50);
    Ease ease = eases[i % 5];
    switch (i % 3) {
      case 0:
        tweens.To<float>([&t, i] { return t.floats[i]; }, [&t, i](float v) { t.floats[i] = v; }, 1.0f, duration)
            .SetEase(ease)
            .SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        tweens
            .To<glm::vec3>([&t, i] { return t.vectors[i]; }, [&t, i](glm::vec3 v) { t.vectors[i] = v; },
                           glm::vec3(3.0f, 1.0f, -2.0f), duration)
            .SetEase(ease)
            .SetLoops(-1, LoopType::Yoyo);
        break;
      default:
        tweens.FromTo<Color>(Color::Black(), Color::White(), duration, [&t, i](Color v) { t.colors[i] = v; })
            .SetEase(ease)
            .SetLoops(-1, LoopType::Restart);
        break;
    }
  }
  tweens.Step(0.1f, 0.1f);  // every tween started
  for (auto _ : state) {
    tweens.Step(1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(t.floats.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Step500Tweens)->Unit(benchmark::kMicrosecond);

// The same count spread over 50 looping sequences of 10 tweens, as screen show and hide groups nest them.
void BM_Step500TweensInSequences(benchmark::State& state) {
  TweenEngine tweens;
  tweens.SetCapacity(kTweens, 50);
  Targets t;
  for (int s = 0; s < 50; ++s) {
    auto sequence = tweens.CreateSequence();
    for (int j = 0; j < 10; ++j) {
      int i = s * 10 + j;
      auto member =
          tweens.To<float>([&t, i] { return t.floats[i]; }, [&t, i](float v) { t.floats[i] = v; }, 1.0f, 1.0f);
      sequence.Insert(0.02f * static_cast<float>(j), member);
    }
    sequence.SetLoops(-1, LoopType::Yoyo);
  }
  tweens.Step(0.5f, 0.5f);
  for (auto _ : state) {
    tweens.Step(1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(t.floats.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Step500TweensInSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
