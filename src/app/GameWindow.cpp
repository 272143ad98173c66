#include "app/GameWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "import/DropImporter.h"

namespace app {

// Outside any unnamed namespace, so the store that keeps it reachable is never optimised away.
engine::Window* gKeptWindow = nullptr;  // see ~GameWindow

namespace {

double Seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(engine::Application& app, const GameWindowOptions& options,
                                             std::string& error) {
  std::unique_ptr<GameWindow> game(new GameWindow());
  game->_app = &app;
  game->_window = engine::Window::Create({.size = options.size,
                                          .fullscreen = options.fullscreen,
                                          .resizable = true,
                                          .vsync = options.vsync,
                                          .hidden = options.hidden});
  if (!game->_window) {
    error = "no window could be opened (see the log; SDL_VIDEODRIVER=offscreen draws without a display)";
    return nullptr;
  }
  game->_device = engine::GlesDevice::Create();
  if (!game->_device) {
    error = "no OpenGL ES 3.0 drawing on this machine";
    return nullptr;
  }
  game->_renderer = std::make_unique<engine::Renderer>(*game->_device);
  engine::Renderer::SetCurrent(game->_renderer.get());
  game->_events = std::make_unique<engine::EventPump>(game->_window.get());
  game->_dot = game->_renderer->CreateTexture(engine::ProceduralTexture::Glow(64, 1.6f));
  game->_sceneDraw.particleTexture = game->_dot;
  game->_targetFps = options.targetFps;
  game->_safeAreaInsets = options.safeAreaInsets;
  game->_finishFrames = options.finishFrames;
  game->_keepFrames = options.keepFrames;
  // Vsync holds the rate by itself; without it (or on the offscreen driver) the loop paces itself.
  game->_paced = !game->_window->HasVsync();

  if (options.sdlAudio) {
    game->_audio = engine::AudioSystem::Open({.device = engine::AudioDeviceKind::Sdl});
  } else {
    game->_audio = engine::AudioSystem::Open(
        {.device = engine::AudioDeviceKind::Null, .clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); }});
  }
  game->_audioHook = engine::Application::AddPollHook([audio = std::weak_ptr(game->_audio)] {
    if (auto live = audio.lock()) live->Update();
  });
  engine::Application::SetDrawHook([raw = game.get()] { raw->Draw(); });
  return game;
}

GameWindow::~GameWindow() {
  engine::Application::SetDrawHook({});
  engine::Application::RemovePollHook(_audioHook);
  if (engine::Renderer::Current() == _renderer.get()) engine::Renderer::SetCurrent(nullptr);
  if (_renderer && _dot != engine::kNoTexture) _renderer->DestroyTexture(_dot);
  _renderer.reset();
  _device.reset();
  // The window and its GL driver stay until the process ends: closing video unloads Mesa, whose own
  // bookkeeping the leak checker would then report. One window per process, so nothing accumulates.
  gKeptWindow = _window.release();
}

glm::vec2 GameWindow::ToContent(glm::vec2 point) const {
  return point - glm::vec2(static_cast<float>(_content.x), static_cast<float>(_content.y));
}

void GameWindow::SetFocus(bool focused) {
  if (focused == _focused) return;
  _focused = focused;
  engine::Debug::Log(focused ? "Window: focus back, the game resumes" : "Window: focus lost, the game pauses");
  if (_audio) _audio->SetOutputPaused(!focused);
  _app->SetPaused(!focused);
}

void GameWindow::HandleEvents() {
  engine::InputState& input = engine::Input::state();
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  const Uint32 ticks = SDL_GetTicks();
  for (const engine::PlatformEvent& event : _events->Poll()) {
    using engine::PlatformEventType;
    // A press keeps the moment it happened, not the frame that took it in: timing screens need it.
    const double at = now - static_cast<double>(static_cast<Uint32>(ticks - event.timestamp)) / 1000.0;
    switch (event.type) {
      case PlatformEventType::Quit: _closed = true; break;
      case PlatformEventType::FocusLost: SetFocus(false); break;
      case PlatformEventType::FocusGained: SetFocus(true); break;
      // Keys go to the game: Escape closes its top screen there, and quitting is the game's question.
      case PlatformEventType::KeyDown: input.KeyDown(event.key, at); break;
      case PlatformEventType::KeyUp: input.KeyUp(event.key); break;
      case PlatformEventType::Wheel: input.MouseScroll(event.position); break;
      case PlatformEventType::FileDropped:
        if (auto* importer = Ryzo::Scripts::Import::DropImporter::Current()) importer->Drop(event.path);
        break;
      case PlatformEventType::PointerDown:
      case PlatformEventType::PointerMove:
      case PlatformEventType::PointerUp: {
        const glm::vec2 position = ToContent(event.position);
        const bool down = event.type == PlatformEventType::PointerDown;
        const bool up = event.type == PlatformEventType::PointerUp;
        if (!event.finger) {
          input.MouseMove(position);
          if (down) input.MouseButtonDown(event.button - 1, at);
          if (up) input.MouseButtonUp(event.button - 1);
        } else {
          const std::int64_t finger = *event.finger;
          if (down) input.FingerDown(finger, position, at);
          else if (up) input.FingerUp(finger, position);
          else input.FingerMove(finger, position);
        }
        break;
      }
      default: break;
    }
  }
}

void GameWindow::Draw() {
  if (!_drawThisFrame) return;
  const glm::ivec2 framebuffer = _window->DrawableSize();
  _content = engine::FitAspect(framebuffer, kContentAspect);
  engine::Screen::SetSize(std::max(1, _content.z), std::max(1, _content.w));
  if (_safeAreaInsets) {
    const glm::vec4 inset(*_safeAreaInsets);  // left, top, right, bottom
    const glm::vec2 size = engine::Screen::size();
    engine::Screen::SetSafeArea({inset.x, inset.w, std::max(0.0f, size.x - inset.x - inset.z),
                                 std::max(0.0f, size.y - inset.y - inset.w)});
  }
  engine::Renderer& renderer = *_renderer;
  renderer.BeginFrame(framebuffer, _content);
  renderer.SetBorderColor(engine::Color::Black());
  _sceneDraw.Submit(renderer, kContentAspect);
  engine::Canvas::DrawAll(renderer);
  renderer.EndFrame();
  _lastDrawCalls = renderer.LastFrameStats().drawCalls;
}

bool GameWindow::RunFrame() {
  const std::uint64_t polled = SDL_GetPerformanceCounter();
  HandleEvents();
  if (_closed || _app->quitRequested()) return false;
  if (_app->isPaused()) {
    _lastFrameStart = 0;  // time spent away is not frame time
    SDL_Delay(16);        // nothing to draw while in the background
    return true;
  }
  // The frame starts once its input is in; the application samples the audio position right after, so
  // the run clock and the frame time step by the same amount however long the events took.
  const std::uint64_t start = SDL_GetPerformanceCounter();
  const double elapsed = _lastFrameStart == 0 ? 0.0 : Seconds(start - _lastFrameStart);
  _lastFrameStart = start;
  _drawThisFrame = true;
  _lastDrawCalls = 0;
  _app->Tick(elapsed);
  if (_captureNext && _drawThisFrame) {
    _capture = ContentPixels();
    _captureNext = false;
  }
  // Inside the recorded time and before the pacing, which then only sleeps what is left of the slot.
  double finished = 0;
  if (_finishFrames && _drawThisFrame) {
    const std::uint64_t before = SDL_GetPerformanceCounter();
    _device->Finish();
    finished = Seconds(SDL_GetPerformanceCounter() - before);
  }
  _window->SwapBuffers();
  if (_drawThisFrame) _device->LimitFramesAhead();
  Record({Seconds(SDL_GetPerformanceCounter() - polled), _lastDrawCalls, elapsed});
  // The vsync probe looks for swaps that wait for the display; the last frame's wait for the GPU is
  // not one, or a slow GPU would pass for vsync and leave the loop unpaced.
  Pace(elapsed - _lastFinishSeconds);
  _lastFinishSeconds = finished;
  return true;
}

void GameWindow::Record(const FrameRecord& frame) {
  ++_frameCount;
  _lastFrame = frame;
  if (_keepFrames) _frames.push_back(frame);
}

void GameWindow::Pace(double elapsed) {
  // The game asks for a rate (60 by default); vsync holds it where the display has it.
  const int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : _targetFps;
  constexpr int kProbeFrames = 30;
  if (!_paced && fps > 0 && elapsed > 0 && _vsyncProbe < kProbeFrames) {
    // Some drivers accept a swap interval and never wait (offscreen, a virtual X server): frames a
    // display could not show would only burn the machine and shrink every frame step.
    _vsyncProbeSeconds += elapsed;
    if (++_vsyncProbe == kProbeFrames && _vsyncProbeSeconds / kProbeFrames < 0.5 / fps) {
      engine::Debug::Log("Display: vsync does not hold the frame rate here, the loop paces itself");
      _paced = true;
    }
  }
  if (!_paced || fps <= 0) return;
  if (_pacer.TargetFps() != fps) _pacer.SetTargetFps(fps);
  _pacer.Wait();
}

void GameWindow::StepFrame(double seconds, bool draw) {
  const std::uint64_t start = SDL_GetPerformanceCounter();
  _events->Poll();  // keeps the window responsive; a simulated run takes no input from it
  _drawThisFrame = draw;
  _lastDrawCalls = 0;
  _app->Step(seconds);
  if (draw) {
    if (_finishFrames) _device->Finish();
    _window->SwapBuffers();
    _device->LimitFramesAhead();
    Record({Seconds(SDL_GetPerformanceCounter() - start), _lastDrawCalls, seconds});
  }
}

bool GameWindow::SaveScreenshot(const std::string& path) {
  const engine::Image frame = ContentPixels();
  return !frame.Empty() && engine::Screenshot::WritePng(frame, path);
}

std::optional<engine::Image> GameWindow::TakeCapture() { return std::exchange(_capture, std::nullopt); }

glm::vec2 GameWindow::WindowPointOf(glm::vec2 pictureFraction) const {
  const glm::vec2 pixel(static_cast<float>(_content.x) + pictureFraction.x * static_cast<float>(_content.z),
                        static_cast<float>(_content.y) + (1.0f - pictureFraction.y) * static_cast<float>(_content.w));
  const glm::vec2 points(_window->Size());
  const glm::vec2 pixels(_window->DrawableSize());
  if (pixels.x <= 0 || pixels.y <= 0) return pixel;
  return {pixel.x * points.x / pixels.x, (pixels.y - pixel.y) * points.y / pixels.y};
}

std::uint32_t GameWindow::WindowId() const { return _window->Id(); }

engine::Image GameWindow::ContentPixels() {
  engine::Image frame = _device->ReadPixels();
  if (frame.Empty()) return frame;
  // Only the game's picture, without the letterbox bars.
  if (_content.z > 0 && _content.w > 0 && (_content.z != frame.Width() || _content.w != frame.Height())) {
    engine::Image cropped(_content.z, _content.w);
    const int top = frame.Height() - (_content.y + _content.w);
    for (int y = 0; y < _content.w; ++y)
      for (int x = 0; x < _content.z; ++x) cropped.At(x, y) = frame.At(_content.x + x, top + y);
    frame = std::move(cropped);
  }
  return frame;
}

std::optional<glm::ivec4> ParseSafeAreaInsets(std::string_view text) {
  glm::ivec4 insets{0};
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',');
    if ((comma == std::string_view::npos) != (i == 3)) return std::nullopt;
    const std::string_view number = text.substr(0, comma);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), insets[i]);
    if (error != std::errc{} || end != number.data() + number.size() || insets[i] < 0) return std::nullopt;
    text = i == 3 ? std::string_view{} : text.substr(comma + 1);
  }
  return insets;
}

double FramePercentileMs(const std::vector<FrameRecord>& frames, double p) {
  std::vector<double> times;
  times.reserve(frames.size());
  for (const FrameRecord& f : frames) times.push_back(f.seconds);
  return PercentileMs(std::move(times), p);
}

double PercentileMs(std::vector<double> seconds, double p) {
  if (seconds.empty()) return 0.0;
  std::sort(seconds.begin(), seconds.end());
  // Nearest rank: the smallest value at or above p percent of them.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(seconds.size())));
  return seconds[std::clamp<std::size_t>(rank, 1, seconds.size()) - 1] * 1000.0;
}

}  // namespace app
