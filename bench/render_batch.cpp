// A busy frame: collecting, sorting and batching quads and laying out text. BusyFrame runs on the null
// device and so measures the CPU side alone (budget: a busy run frame well under 2 ms); BusyFrameDrawn
// draws the same frame with GL ES in a hidden window (the offscreen driver unless SDL_VIDEODRIVER names
// another) and finishes it on the GPU every pass, so its time includes the drawing, as a player's
// frame does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

enum class Scene { Path, Crowd };

// A run frame: tiles lying on the path with glows (one atlas texture), particles, then a HUD with text.
// Crowd is the worst case: billboards of three textures stacked on top of each other. The device's
// Finish runs after every frame (nothing on the null device).
void RunBusyFrames(benchmark::State& state, RenderDevice& device, Scene scene, glm::ivec2 framebuffer) {
  Renderer renderer(device);
  const TextureId textures[] = {renderer.CreateTexture(Image(8, 8)), renderer.CreateTexture(Image(8, 8)),
                                renderer.CreateTexture(Image(8, 8))};
  auto font = Font::Load(Font::DefaultPath());
  const auto worldQuads = static_cast<int>(state.range(0));
  const RenderView camera = RenderView::Perspective(
      {0, 9, -14}, glm::angleAxis(glm::radians(22.0f), glm::vec3(1, 0, 0)), 60, 0.5625f, 0.3f, 500);
  const RenderView screen = [] {
    RenderView view = RenderView::Screen(1080, 1920);
    view.depth = 1;
    return view;
  }();
  const glm::mat4 flat = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
  for (auto _ : state) {
    renderer.BeginFrame(framebuffer);
    const ViewId world = renderer.AddView(camera);
    const ViewId ui = renderer.AddView(screen);
    for (int i = 0; i < worldQuads; ++i) {
      if (scene == Scene::Path) {
        const glm::vec3 at{float(i % 5) * 2.0f - 4.0f, float(i % 7) * 0.01f, float(i / 2) * 0.8f};
        renderer.DrawQuad(world, {.transform = glm::translate(glm::mat4(1.0f), at) * flat,
                                  .texture = textures[0],
                                  .blend = i % 2 ? BlendMode::Additive : BlendMode::Alpha});
      } else {
        const glm::vec3 at{float(i % 9) - 4.0f, 0.0f, float(i) * 0.05f};
        renderer.DrawQuad(world, {.transform = glm::translate(glm::mat4(1.0f), at), .texture = textures[i % 3]});
      }
    }
    for (int i = 0; i < 40; ++i)
      renderer.DrawQuad(ui, {.transform = glm::translate(glm::mat4(1.0f), {float(i) * 20, 100, 0})});
    renderer.DrawText(ui, *font, "Score 12345", glm::translate(glm::mat4(1.0f), {540, 1800, 0}),
                      {.size = 72, .align = TextAlign::Center});
    renderer.DrawText(ui, *font, "Perfect!", glm::translate(glm::mat4(1.0f), {540, 1200, 0}), {.size = 96});
    renderer.EndFrame();
    device.Finish();
    benchmark::DoNotOptimize(renderer.LastFrameStats());
  }
  state.counters["drawCalls"] = renderer.LastFrameStats().drawCalls;
  state.counters["quads"] = renderer.LastFrameStats().quads;
  renderer.ReleaseFont(*font);
  for (const TextureId texture : textures) renderer.DestroyTexture(texture);
}

void BusyFrame(benchmark::State& state, Scene scene) {
  NullDevice device;
  RunBusyFrames(state, device, scene, {1080, 1920});
}
BENCHMARK_CAPTURE(BusyFrame, path, Scene::Path)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BusyFrame, crowd, Scene::Crowd)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The phone-sized window of the game (540x960), drawn and finished on the GPU; wall time, since the
// driver may draw on threads of its own.
void BusyFrameDrawn(benchmark::State& state, Scene scene) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  static const auto window = Window::Create({.size = {540, 960}, .vsync = false, .hidden = true});
  static const auto device = window ? GlesDevice::Create() : nullptr;
  if (!device) {
    state.SkipWithError("no GL ES 3 window here");
    return;
  }
  RunBusyFrames(state, *device, scene, window->DrawableSize());
}
BENCHMARK_CAPTURE(BusyFrameDrawn, path, Scene::Path)
    ->Arg(1000)
    ->Arg(5000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BusyFrameDrawn, crowd, Scene::Crowd)
    ->Arg(1000)
    ->Arg(5000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TextLayout(benchmark::State& state) {
  auto font = Font::Load(Font::DefaultPath());
  const char* text = "Unlock this song to play it anytime, and earn coins with every star you collect.";
  for (auto _ : state) benchmark::DoNotOptimize(font->Layout(text, {.size = 36, .wrapWidth = 600}));
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
