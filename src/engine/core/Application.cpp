/*
 * Runs the game's frames and tracks which Application is current. RunFrame and Step each hand a
 * duration to Tick, which advances the clocks in the shared Runtime and then runs the phases
 * against them. Constructing an Application puts it on top of the previous one, and destroying it
 * uncovers that one again. Poll, tween and draw hooks sit outside the Runtime, in one process-wide
 * set.
 */
#include "engine/core/Application.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/detail/Guarded.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {
namespace {

Application* gCurrent = nullptr;

struct Hooks {
  std::vector<std::pair<Application::HookId, std::function<void()>>> polls;
  Application::HookId nextId = 1;
  std::function<void(float, float)> tweenStep;
  std::function<void()> draw;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

double CounterSeconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

namespace detail {

Runtime* TryCurrentRuntime() { return gCurrent ? &gCurrent->runtime() : nullptr; }

Runtime& CurrentRuntime() {
  PH_ASSERT(gCurrent, "no Application is running; create one before touching scenes, time or input");
  return gCurrent->runtime();
}

}  // namespace detail

Application::Application(ApplicationSettings settings) : runtime_(std::make_unique<detail::Runtime>()) {
  detail::Runtime& runtime = *runtime_;
  runtime.settings = settings;
  runtime.fixedDeltaTime = settings.fixedDeltaTime;
  runtime.targetFrameRate = settings.targetFrameRate;
  runtime.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  // Some scene is always loaded, so new objects always have a home.
  runtime.scenes.push_back(std::make_unique<Scene>("Default Scene"));
  runtime.active = runtime.scenes.back().get();
  runtime.startCounter = runtime.lastCounter = SDL_GetPerformanceCounter();
  previous_ = gCurrent;
  gCurrent = this;
}

Application::~Application() {
  // Teardown runs with this instance as current, so callbacks that go through CurrentRuntime reach
  // the runtime being dismantled. Afterwards the one that was current comes back, or previous_ if
  // that was this instance.
  Application* outer = gCurrent;
  gCurrent = this;
  detail::Runtime& runtime = *runtime_;
  runtime.sceneRequests.clear();
  while (!runtime.scenes.empty()) detail::Lifecycle::RemoveScene(runtime, *runtime.scenes.front());
  detail::Lifecycle::ClearScene(*runtime.persistent);
  detail::RoutineScheduler::Clear(runtime);
  runtime.graveyard.clear();
  runtime.persistent.reset();
  gCurrent = outer == this ? previous_ : outer;
}

Application* Application::Current() { return gCurrent; }

bool Application::isPaused() const { return runtime_->paused; }
InputState& Application::input() { return runtime_->input; }

void Application::Step(double seconds) {
  runtime_->realtime += seconds;
  Tick(seconds);
}

void Application::RunFrame() {
  detail::Runtime& runtime = *runtime_;
  const std::uint64_t frameStart = SDL_GetPerformanceCounter();
  const double elapsed = CounterSeconds(frameStart - runtime.lastCounter);
  // Stored before the pause check, so a loop that keeps calling RunFrame through a 10 s pause
  // resumes with the time since its last call, not 10 s.
  runtime.lastCounter = frameStart;
  if (runtime.paused) return;
  Tick(elapsed);
  if (runtime.targetFrameRate > 0) {
    const double budget = 1.0 / runtime.targetFrameRate;
    const double spent = CounterSeconds(SDL_GetPerformanceCounter() - frameStart);
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

void Application::Tick(double unscaledSeconds) {
  using detail::Lifecycle;
  using detail::Phase;
  using detail::RoutineScheduler;
  PH_ASSERT(gCurrent == this, "only the current Application can run a frame");
  detail::Runtime& runtime = *runtime_;
  PH_ASSERT(!runtime.inFrame, "a frame cannot start inside another frame");
  runtime.inFrame = true;

  ++runtime.frameCount;
  const float unscaled = static_cast<float>(std::max(0.0, unscaledSeconds));
  runtime.unscaledDeltaTime = unscaled;
  runtime.unscaledTime += unscaled;
  // The cap comes before the scale and touches scaled time alone: with maximumDeltaTime 0.1 and
  // timeScale 0.5, a 2 s frame gives deltaTime 0.05 while unscaledTime gains the full 2 s.
  runtime.deltaTime = std::min(unscaled, runtime.maximumDeltaTime) * runtime.timeScale;
  runtime.time += runtime.deltaTime;

  {
    // Iterating a copy also means that a hook removed by an earlier one still runs this frame, and
    // one added here first runs in the next.
    const auto polls = TheHooks().polls;  // a hook may remove itself
    for (const auto& [id, poll] : polls) detail::Guarded("a poll hook", poll);
  }

  runtime.input.BeginFrame();

  Lifecycle::StartPass(runtime);
  runtime.fixedAccumulator += runtime.deltaTime;
  // The small tolerance keeps steps of exactly fixedDeltaTime from losing one to rounding.
  while (runtime.fixedAccumulator + 1e-7 >= runtime.fixedDeltaTime) {
    // The remainder carries over: with 0.02 s steps, a deltaTime of 0.05 runs two and leaves 0.01
    // for the next frame. fixedDeltaTime has to be positive for the loop to end.
    runtime.fixedAccumulator -= runtime.fixedDeltaTime;
    runtime.inFixedStep = true;
    Lifecycle::RunPhase(runtime, Phase::FixedUpdate);
    runtime.inFixedStep = false;
  }
  runtime.fixedAccumulator = std::max(0.0, runtime.fixedAccumulator);

  Lifecycle::StartPass(runtime);
  Lifecycle::RunPhase(runtime, Phase::Update);

  RoutineScheduler::Run(runtime, false);

  // The step is called in place, not copied as the polls are, so it must not replace itself
  // through SetTweenStep while it runs.
  if (const auto& tween = TheHooks().tweenStep)
    detail::Guarded("the tween step", [&] { tween(runtime.deltaTime, runtime.unscaledDeltaTime); });

  Lifecycle::RunPhase(runtime, Phase::LateUpdate);

  if (const auto& draw = TheHooks().draw) detail::Guarded("the draw hook", draw);

  RoutineScheduler::Run(runtime, true);

  Lifecycle::ProcessDestroys(runtime);
  Lifecycle::SceneStep(runtime);

  runtime.graveyard.clear();
  runtime.inFrame = false;
}

void Application::SetPaused(bool paused) {
  detail::Runtime& runtime = *runtime_;
  if (runtime.paused == paused) return;
  // Set before SendPause, so a callback asking isPaused sees the new state. The flag holds back
  // RunFrame alone; Step and Tick still run frames.
  runtime.paused = paused;
  // Fingers and buttons down when the game lost the screen never come back up: they end, canceled, in
  // the first frame after the return, so whatever they steered or pressed lets go without a jump.
  if (paused) runtime.input.CancelAll();
  detail::Lifecycle::SendPause(runtime, paused);
}

Application::HookId Application::AddPollHook(std::function<void()> poll) {
  Hooks& hooks = TheHooks();
  // Ids count up and are not reused, so removing a stale one cannot take out a newer hook.
  const HookId id = hooks.nextId++;
  hooks.polls.emplace_back(id, std::move(poll));
  return id;
}

void Application::RemovePollHook(HookId id) {
  std::erase_if(TheHooks().polls, [id](const auto& entry) { return entry.first == id; });
}

void Application::SetTweenStep(std::function<void(float, float)> step) { TheHooks().tweenStep = std::move(step); }
void Application::SetDrawHook(std::function<void()> draw) { TheHooks().draw = std::move(draw); }

}  // namespace engine
