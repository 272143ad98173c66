// One frame of a busy canvas: 30 rows of 12 masked labels, every one wider than its mask and scrolling
// (a running tween moves it each frame), on the null device. A frame steps the tweens, fits the canvas
// to the screen, walks its masks and builds the draw list. Budget: 1 ms a frame in Release.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "toolkit/effects/VelMaskText.h"

namespace {

using namespace engine;

constexpr int kRows = 30;
constexpr int kColumns = 12;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct ScrollingGrid {
  ScrollingGrid() {
    Screen::SetSize(1080, 1920);
    tween::TweenEngine::Main().SetCapacity(kRows * kColumns, kRows * kColumns);
    RectTransform& root = CreateUIObject("Canvas");
    root.gameObject().AddComponent<Canvas>().referenceResolution = {540, 960};
    for (int r = 0; r < kRows; ++r) {
      RectTransform& row = CreateUIObject("row", &root);
      row.SetAnchors({0.5f, 1}, {0.5f, 1});
      row.SetSizeDelta({528, 28});
      row.SetAnchoredPosition({0, -20.0f - 31.0f * float(r)});
      for (int c = 0; c < kColumns; ++c) {
        RectTransform& mask = CreateUIObject("mask", &row);
        mask.SetAnchors({0, 0.5f}, {0, 0.5f});
        mask.SetSizeDelta({40, 24});
        mask.SetAnchoredPosition({24.0f + 44.0f * float(c), 0});
        mask.gameObject().AddComponent<Mask>();
        RectTransform& label = CreateUIObject("label", &mask);
        label.SetSizeDelta({40, 24});
        Text& text = label.gameObject().AddComponent<Text>();
        text.fontSize = 14;
        text.alignment = TextAnchor::MiddleLeft;
        text.horizontalOverflow = HorizontalWrapMode::Overflow;
        auto& scroll = mask.gameObject().AddComponent<Vel_Package::VelMaskText>();
        scroll.startDelay = 0;
        scroll.playAfterInitialize = true;
        scroll.Initialize("Song " + std::to_string(r * kColumns + c) + " - Author");
      }
    }
  }
  Application app;
};

void BM_ScrollingCanvasFrame(benchmark::State& state) {
  ScrollingGrid grid;
  NullDevice device;
  Renderer renderer(device);
  for (auto _ : state) {
    tween::TweenEngine::Main().Step(kFrameSeconds, kFrameSeconds);
    renderer.BeginFrame({1080, 1920});
    Canvas::DrawAll(renderer);
    renderer.EndFrame();
    benchmark::DoNotOptimize(renderer.LastDrawList().vertices.data());
  }
  state.counters["quads"] = static_cast<double>(renderer.LastFrameStats().quads);
  state.counters["tweens"] = static_cast<double>(tween::TweenEngine::Main().ActiveCount());
}
BENCHMARK(BM_ScrollingCanvasFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
