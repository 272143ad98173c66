#pragma once
// GameWindow: the game on a screen. It opens the SDL window with its GL ES device and renderer, opens the
// audio output and hooks its per-frame update, and runs the real-clock loop: platform events into the
// engine's input, one application frame (drawn through the draw hook: the scene's cameras, then the UI
// canvases, letterboxed to 9:16), present, pacing. Losing focus pauses the application and the audio
// output, so the music and the run clock it drives stand still until focus returns.
//
// For screenshots it can also step a simulated clock, drawing only the frames asked for.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/render/Image.h"
#include "engine/render/SceneDraw.h"

namespace engine {
class AudioSystem;
class EventPump;
class RenderDevice;
class Renderer;
class Window;
}  // namespace engine

namespace app {

struct GameWindowOptions {
  glm::ivec2 size{540, 960};  // window points
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;
  int targetFps = 60;  // pacing when vsync is missing and the game asks for no rate; 0: as fast as it can
  bool sdlAudio = true;  // false: the null device on the application's clock (simulated runs)
  // Each drawn frame is finished on the GPU before the swap, so the recorded frame times include its
  // drawing; without it a driver may queue frames and the times show the CPU side only (--stats).
  bool finishFrames = false;
  // Every frame's figures kept (for --stats); otherwise only the last frame's, so a long session does not
  // grow by a record a frame.
  bool keepFrames = false;
  // Insets of the safe area from the picture's left, top, right and bottom edges, pixels; none: the
  // whole picture is safe.
  std::optional<glm::ivec4> safeAreaInsets;
};

// Per-frame figures of the loop, for --stats.
struct FrameRecord {
  double seconds;  // work of the frame: events, the application frame, its drawing (GPU included when
                   // finishFrames is set), present
  int drawCalls;
  double step = 0;  // seconds: the frame time handed to the application (real time since the last frame)
};

class GameWindow {
 public:
  static constexpr float kContentAspect = 9.0f / 16.0f;

  // The application must be current and outlive the window. Null with a reason when no window opens.
  static std::unique_ptr<GameWindow> Open(engine::Application& app, const GameWindowOptions& options,
                                          std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // One real-clock frame: the application's frame on the time since the last one, presented, then
  // paced. Its recorded work time leaves the pacing out. False once the window was closed (or the
  // application asked to quit).
  bool RunFrame();
  // One frame of a simulated clock; draws (and presents) it only when draw is set.
  void StepFrame(double seconds, bool draw);
  // The frame drawn last, as a PNG.
  bool SaveScreenshot(const std::string& path);
  // Keeps the picture of the next frame drawn by RunFrame, read before it is presented; TakeCapture
  // hands it over once (none until that frame was drawn).
  void CaptureNextFrame() { _captureNext = true; }
  std::optional<engine::Image> TakeCapture();

  engine::Renderer& renderer() { return *_renderer; }
  engine::SceneDraw& sceneDraw() { return _sceneDraw; }
  const std::shared_ptr<engine::AudioSystem>& audio() const { return _audio; }
  bool HasFocus() const { return _focused; }
  // The letterboxed content rectangle of the last frame (pixels from the bottom left).
  glm::ivec4 Content() const { return _content; }
  // Every frame's figures when keepFrames is set, else none.
  const std::vector<FrameRecord>& Frames() const { return _frames; }
  // Frames ended so far, and the figures of the last (zero before the first).
  std::size_t FrameCount() const { return _frameCount; }
  const FrameRecord& LastFrame() const { return _lastFrame; }
  // A point of the picture, as fractions of its width and height from its top left, in window points
  // (where SDL's mouse events place the pointer).
  glm::vec2 WindowPointOf(glm::vec2 pictureFraction) const;
  std::uint32_t WindowId() const;

 private:
  GameWindow() = default;
  void Draw();
  void HandleEvents();
  void SetFocus(bool focused);
  void Pace(double elapsed);
  glm::vec2 ToContent(glm::vec2 framebufferPoint) const;
  // The last frame's pixels inside the letterbox.
  engine::Image ContentPixels();

  engine::Application* _app = nullptr;
  std::unique_ptr<engine::Window> _window;
  std::unique_ptr<engine::RenderDevice> _device;
  std::unique_ptr<engine::Renderer> _renderer;
  std::unique_ptr<engine::EventPump> _events;
  std::shared_ptr<engine::AudioSystem> _audio;
  engine::Application::HookId _audioHook = 0;
  engine::SceneDraw _sceneDraw;
  engine::TextureId _dot = engine::kNoTexture;
  int _targetFps = 60;
  bool _paced = false;
  bool _finishFrames = false;
  double _lastFinishSeconds = 0;  // the last frame's wait for the GPU (finishFrames)
  bool _drawThisFrame = true;
  bool _focused = true;
  bool _closed = false;
  int _lastDrawCalls = 0;
  glm::ivec4 _content{0};
  std::optional<glm::ivec4> _safeAreaInsets;
  bool _captureNext = false;
  std::optional<engine::Image> _capture;
  engine::FramePacer _pacer{0};
  int _vsyncProbe = 0;           // frames watched to see whether vsync really holds the rate
  double _vsyncProbeSeconds = 0;
  std::uint64_t _lastFrameStart = 0;
  void Record(const FrameRecord& frame);
  bool _keepFrames = false;
  std::vector<FrameRecord> _frames;
  std::size_t _frameCount = 0;
  FrameRecord _lastFrame{.seconds = 0, .drawCalls = 0};
};

// Parses "L,T,R,B" (whole pixels, at least 0) as given to --safe-area.
std::optional<glm::ivec4> ParseSafeAreaInsets(std::string_view text);

// Percentile p (0..100) of the frames' work times, milliseconds; 0 without frames.
double FramePercentileMs(const std::vector<FrameRecord>& frames, double p);
// Percentile p (0..100) by nearest rank of durations in seconds, in milliseconds; 0 when empty.
double PercentileMs(std::vector<double> seconds, double p);

}  // namespace app
