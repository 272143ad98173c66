// The home screen over a big song library, on the null device. BuildHome/N: the screen's look built and
// initialised with N songs (every row of every genre page made); budgets 50 ms for 50 songs and 500 ms
// for 1,000. HomeFrame/N: one frame of the shown home screen while its list glides from row to row
// (update, tweens, canvas draw); rows outside the view should cost nothing, so the frame stays flat as
// N grows. HomeFrameGL/N: the same frames drawn by OpenGL ES at 540 x 960 and finished, GPU work
// included. The worst frame is a counter; the budget is 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "audio/SongList.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "scenes/ui/HomeTemplates.h"
#include "scenes/ui/UIKit.h"
#include "ui/home/KindScroll.h"
#include "ui/home/SongVerticalScroller.h"
#include "ui/home/UIHome.h"
#include "ui/home/UIHomeBottom.h"

namespace {

using namespace Ryzo::Scripts;
constexpr double kFrame = 1.0 / 60;

// A catalogue of count made-up songs over the three genres; none needs loading to be listed.
struct Library {
  explicit Library(int count) {
    engine::Screen::SetSize(1080, 1920);
    auto& object = engine::SceneObject::Create("SongList");
    object.SetActive(false);
    auto& list = object.AddComponent<Audio::SongList>();
    for (int i = 0; i < count; ++i) {
      Audio::SongDescription song;
      song.assetID = "Song " + std::to_string(i) + " - Bench Band";
      song.songName = "Song number " + std::to_string(i);
      song.author = "Bench Band";
      song.musicKind = static_cast<Audio::MusicKind>(i % 3);
      song.isBuiltin = true;
      list.songDescriptions.push_back(song);
    }
    object.SetActive(true);
  }
  engine::Application app;
};

UI::Home::UIHome& BuildHome() {
  engine::Canvas& canvas = Scenes::UIKit::ScreenCanvas("Menu Canvas", 0);
  UI::Home::UIHome& home = Scenes::BuildHomeScreen(canvas.rectTransform(), 1);
  home.Initialize();
  return home;
}

void BM_BuildHome(benchmark::State& state) {
  Library library(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    UI::Home::UIHome& home = BuildHome();
    benchmark::DoNotOptimize(&home);
    state.PauseTiming();
    engine::DestroyImmediate(home.transform().parent()->gameObject());
    state.ResumeTiming();
  }
  state.counters["songs"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildHome)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

// Frames of the shown home screen on device while its list glides from row to row, each finished
// before the clock stops (on a GPU device the figure includes the drawing).
void GlideFrames(benchmark::State& state, engine::RenderDevice& device, glm::ivec2 size) {
  Library library(static_cast<int>(state.range(0)));
  engine::Renderer renderer(device);
  engine::Renderer::SetCurrent(&renderer);  // the screen's pictures are made for it as it is built
  engine::Screen::SetSize(size.x, size.y);
  UI::Home::UIHome& home = BuildHome();
  home.gameObject().SetActive(true);
  home.Show();
  auto& scroll = *home.UIHomeBottom()->KindMusicScrolls().front();
  const int rows = static_cast<int>(scroll.HomeSongs().size());
  // The first frames start every component and lay the lists out once.
  for (int i = 0; i < 10; ++i) library.app.Step(kFrame);
  double worst = 0.0;
  int frame = 0;
  for (auto _ : state) {
    // Every half second the list glides on to the next row.
    if (frame++ % 30 == 0) scroll.verticalScroller->SnapSlowly((frame / 30) % rows);
    const auto start = std::chrono::steady_clock::now();
    library.app.Step(kFrame);
    renderer.BeginFrame(size);
    engine::Canvas::DrawAll(renderer);
    renderer.EndFrame();
    device.Finish();
    benchmark::DoNotOptimize(renderer.LastDrawList().vertices.data());
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    worst = std::max(worst, spent.count());
  }
  state.counters["worst_frame_us"] = worst;
  state.counters["songs"] = static_cast<double>(state.range(0));
  engine::Renderer::SetCurrent(nullptr);
}

void BM_HomeFrame(benchmark::State& state) {
  engine::NullDevice device;
  GlideFrames(state, device, {1080, 1920});
}
BENCHMARK(BM_HomeFrame)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same on OpenGL ES in a hidden 540 x 960 window (llvmpipe without a GPU).
void BM_HomeFrameGL(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  static auto window = engine::Window::Create({.size = {540, 960}, .resizable = false, .vsync = false, .hidden = true});
  auto device = window ? engine::GlesDevice::Create() : nullptr;
  if (!device) {
    state.SkipWithError("no OpenGL ES 3.0 context here");
    return;
  }
  GlideFrames(state, *device, window->DrawableSize());
}
BENCHMARK(BM_HomeFrameGL)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
