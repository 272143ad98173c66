#pragma once
// Application: owns the scenes, the clocks, input state and the routine scheduler, and runs frames.
// Tick() is the one place that says in which order the phases of a frame run. One Application is
// current at a time (the last one constructed that is still alive); static facades (Time, Input,
// SceneManager) act on it.
//
// Headless, on a simulated clock:  Application app;  app.Step(1.0 / 60);
// Real clock (the window loop):    Application app({.clock = Clock::Real});  while (...) app.RunFrame();
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct Runtime;
}
class InputState;

enum class Clock { Simulated, Real };

struct ApplicationSettings {
  Clock clock = Clock::Simulated;
  int targetFrameRate = -1;       // frames per second for the real-clock loop; -1: no pacing
  float fixedDeltaTime = 0.02f;   // seconds per fixed step (50 Hz)
};

class Application {
 public:
  explicit Application(ApplicationSettings settings = {});
  // Unloads every scene (their OnDisable/OnDestroy run) and ends all routines.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Current();

  // Headless: advances the simulated clock by seconds and runs one frame.
  void Step(double seconds);
  // Real clock: measures the time since the last frame, runs one, then waits for the target frame rate.
  // While paused it only keeps the clock from counting the pause as frame time.
  void RunFrame();
  // One frame of unscaledSeconds. The phase order:
  //   poll hooks; input; start pass + fixed steps; start pass + Update; routines; tween step;
  //   LateUpdate; draw hook; end-of-frame routines; deferred destroys; scene-load step; memory release.
  void Tick(double unscaledSeconds);

  // Raises OnApplicationPause(paused) on every awake component of an active object, once per change.
  void SetPaused(bool paused);
  bool isPaused() const;
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  InputState& input();

  // Process-wide hooks, kept across Application instances; the platform pieces register them once.
  using HookId = std::uint64_t;
  // Runs at the start of every frame (HTTP, asynchronous loads, audio position).
  static HookId AddPollHook(std::function<void()> poll);
  static void RemovePollHook(HookId id);
  // The tween engine's step, after the routines of each frame: (scaled dt, unscaled dt) in seconds.
  static void SetTweenStep(std::function<void(float dt, float unscaledDt)> step);
  // Draws the frame, after LateUpdate; empty when headless.
  static void SetDrawHook(std::function<void()> draw);

  detail::Runtime& runtime() { return *runtime_; }

 private:
  std::unique_ptr<detail::Runtime> runtime_;
  Application* previous_ = nullptr;
  bool quitRequested_ = false;
};

}  // namespace engine
