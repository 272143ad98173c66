// A screen's show and hide through tween groups of 20 members each (fades, moves and pops of its rows),
// on the null device. ShowHideCalls: the two calls alone, which build the groups' tweens and sequences.
// ShowHideFrames: a whole show and hide played frame by frame (tween step and canvas draw), with the
// worst frame as a counter; the budget is no frame above 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIImage.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/tween/VelTweenControl.h"
#include "toolkit/tween/VelTweenPosition.h"
#include "toolkit/tween/VelTweenScale.h"
#include "toolkit/ui/VelTemplateUI.h"

namespace {

using namespace engine;
using namespace Vel_Package;

constexpr int kMembers = 20;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesPerPass = 40;  // a little longer than the slowest member

class BenchScreen final : public VelTemplateUI {};

// One member of a group on a row: every third fades, moves or pops.
VelTween& AddMember(RectTransform& row, int index, GroupTween group) {
  SceneObject& object = row.gameObject();
  VelTween* tween = nullptr;
  switch (index % 3) {
    case 0: {
      auto& fade = object.AddComponent<VelTweenAlpha>();
      fade.Reset();
      fade.to = 1.0f;
      tween = &fade;
      break;
    }
    case 1: {
      auto& move = object.AddComponent<VelTweenPosition>();
      move.Reset();
      move.from = row.anchoredPosition() + glm::vec2(-600.0f, 0.0f);
      move.to = row.anchoredPosition();
      tween = &move;
      break;
    }
    default: {
      auto& pop = object.AddComponent<VelTweenScale>();
      pop.Reset();
      pop.to = glm::vec3(1.0f);
      tween = &pop;
      break;
    }
  }
  tween->groupTween = group;
  tween->tweenIndex = index;
  tween->duration = 0.3f + 0.02f * static_cast<float>(index % 10);
  tween->delayWhen = DelayWhen::Forward;
  tween->delay = 0.01f * static_cast<float>(index);
  return *tween;
}

struct ShowScene {
  ShowScene() {
    Screen::SetSize(1080, 1920);
    RectTransform& root = CreateUIObject("Canvas");
    root.gameObject().AddComponent<Canvas>().referenceResolution = {540, 960};
    RectTransform& panel = CreateUIObject("Panel", &root);
    panel.Stretch();
    panel.gameObject().SetActive(false);  // hidden until shown, as the controller leaves a screen
    std::vector<Ref<VelTween>> shown, hidden;
    for (int i = 0; i < kMembers; ++i) {
      RectTransform& row = CreateUIObject("Row " + std::to_string(i), &panel);
      row.SetSizeDelta({500, 40});
      row.SetAnchoredPosition({0, 400.0f - 42.0f * static_cast<float>(i)});
      row.gameObject().AddComponent<UIImage>();
      shown.emplace_back(&AddMember(row, i, GroupTween::Show));
      hidden.emplace_back(&AddMember(row, i, GroupTween::Hide));
    }
    screen = &panel.gameObject().AddComponent<BenchScreen>();
    auto& showGroup = panel.gameObject().AddComponent<VelTweenControl>();
    showGroup.listTween = shown;
    auto& hideGroup = panel.gameObject().AddComponent<VelTweenControl>();
    hideGroup.groupTween = GroupTween::Hide;
    hideGroup.listTween = hidden;
    screen->usingTweenShow = screen->usingTweenHide = true;
    screen->tweenShow = &showGroup;
    screen->tweenHide = &hideGroup;
  }
  Application app;
  BenchScreen* screen = nullptr;
};

void BM_ShowHideCalls(benchmark::State& state) {
  ShowScene scene;
  for (auto _ : state) {
    scene.screen->Show();
    scene.screen->Hide();
    tween::TweenEngine::Main().Step(0.0f, 0.0f);  // frees the killed show
  }
  state.counters["tweens"] = static_cast<double>(tween::TweenEngine::Main().ActiveCount());
}
BENCHMARK(BM_ShowHideCalls)->Unit(benchmark::kMicrosecond);

void BM_ShowHideFrames(benchmark::State& state) {
  ShowScene scene;
  NullDevice device;
  Renderer renderer(device);
  double worstMicroseconds = 0.0;
  auto frame = [&] {
    const auto start = std::chrono::steady_clock::now();
    tween::TweenEngine::Main().Step(kFrameSeconds, kFrameSeconds);
    renderer.BeginFrame({1080, 1920});
    Canvas::DrawAll(renderer);
    renderer.EndFrame();
    benchmark::DoNotOptimize(renderer.LastDrawList().vertices.data());
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    worstMicroseconds = std::max(worstMicroseconds, spent.count());
  };
  for (auto _ : state) {
    const auto showStart = std::chrono::steady_clock::now();
    scene.screen->Show();
    const std::chrono::duration<double, std::micro> showCall = std::chrono::steady_clock::now() - showStart;
    worstMicroseconds = std::max(worstMicroseconds, showCall.count());
    for (int i = 0; i < kFramesPerPass; ++i) frame();
    scene.screen->Hide();
    for (int i = 0; i < kFramesPerPass; ++i) frame();
  }
  state.counters["worst_frame_us"] = worstMicroseconds;
  state.counters["frames"] = benchmark::Counter(2.0 * kFramesPerPass * static_cast<double>(state.iterations()));
  state.counters["screen_off_after_hide"] = scene.screen->gameObject().activeSelf() ? 0.0 : 1.0;
}
BENCHMARK(BM_ShowHideFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
