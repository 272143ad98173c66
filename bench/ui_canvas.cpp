// The UI's per-frame cost: submitting a home-like screen (a masked list of N rows, each a sliced picture
// and two labels) to the renderer, and hit-testing one point against it, as the dispatcher does per
// press. A 60 Hz frame lasts 16.7 ms; the UI should take well under one.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace {

using namespace engine;

// The app member is constructed before this constructor's body runs, so the Application already
// exists when the objects are created, and it lives as long as the Screenful.
struct Screenful {
  explicit Screenful(int rows) {
    Screen::SetSize(1080, 1920);
    RectTransform& root = CreateUIObject("Canvas");
    root.gameObject().AddComponent<Canvas>();
    RectTransform& window = CreateUIObject("list", &root);
    window.SetSizeDelta({900, 1400});
    window.gameObject().AddComponent<UIImage>().color.a = 0.1f;
    window.gameObject().AddComponent<Mask>();
    for (int i = 0; i < rows; ++i) {
      RectTransform& row = CreateUIObject("row", &window);
      row.SetAnchors({0.5f, 1}, {0.5f, 1});
      row.SetSizeDelta({820, 220});
      // Offsets run down from the window's top edge, 260 apart for rows 220 high, leaving gaps of
      // 40. Row 29 sits at -7680, far below the 1400-high masked window.
      row.SetAnchoredPosition({0, -140.0f - 260.0f * float(i)});
      UIImage& image = row.gameObject().AddComponent<UIImage>();
      image.type = UIImage::Type::Sliced;
      // The borders leave a 48 by 48 middle (128 - 40 - 40) to stretch across the larger row.
      image.sprite = {.size = {128, 128}, .border = {40, 40, 40, 40}};
      for (int k = 0; k < 2; ++k) {
        RectTransform& label = CreateUIObject("label", &row);
        label.SetSizeDelta({700, 80});
        // Centres 80 apart match the label height, so the two labels meet without overlapping.
        label.SetAnchoredPosition({0, k == 0 ? 40.0f : -40.0f});
        Text& text = label.gameObject().AddComponent<Text>();
        text.SetText(k == 0 ? "Song number " + std::to_string(i) : "Some Author");
        text.alignment = TextAnchor::MiddleLeft;
      }
    }
  }
  Application app;
};

// The tree is built once, outside the timed loop, and the app is never stepped, so a pass times
// only submission and the renderer's own work.
void BM_DrawScreen(benchmark::State& state) {
  Screenful screen(static_cast<int>(state.range(0)));
  NullDevice device;
  Renderer renderer(device);
  for (auto _ : state) {
    renderer.BeginFrame({1080, 1920});
    Canvas::DrawAll(renderer);
    renderer.EndFrame();
    benchmark::DoNotOptimize(renderer.LastDrawList().vertices.data());
  }
  state.counters["quads"] = static_cast<double>(renderer.LastFrameStats().quads);
}
BENCHMARK(BM_DrawScreen)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);

// RaycastTop gets only a point, so screen is never passed on; it must simply stay alive while the
// loop runs.
void BM_RaycastPress(benchmark::State& state) {
  Screenful screen(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastTop({540, 1200}));
}
BENCHMARK(BM_RaycastPress)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
