/*
 * Reads and changes the clock values kept in the current Runtime, holding no state of its own.
 * Each call looks the runtime up again and, when there is none, returns a fixed value or does
 * nothing. Readings come from stored fields, except real time, which may be measured from SDL's
 * counter at the moment of the call.
 */
#include "engine/core/Time.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/detail/Runtime.h"

namespace engine {

using detail::TryCurrentRuntime;

float Time::deltaTime() {
  const auto* runtime = TryCurrentRuntime();
  if (!runtime) return 0.0f;
  return runtime->inFixedStep ? runtime->fixedDeltaTime : runtime->deltaTime;
}

float Time::unscaledDeltaTime() {
  const auto* runtime = TryCurrentRuntime();
  return runtime ? runtime->unscaledDeltaTime : 0.0f;
}

// A float holds about seven digits, so fine steps fade in long sessions; timeAsDouble() keeps
// them.
float Time::time() { return static_cast<float>(timeAsDouble()); }

double Time::timeAsDouble() {
  const auto* runtime = TryCurrentRuntime();
  return runtime ? runtime->time : 0.0;
}

float Time::unscaledTime() {
  const auto* runtime = TryCurrentRuntime();
  return runtime ? static_cast<float>(runtime->unscaledTime) : 0.0f;
}

float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

double Time::realtimeSinceStartupAsDouble() {
  const auto* runtime = TryCurrentRuntime();
  if (!runtime) return 0.0;
  if (runtime->settings.clock == Clock::Simulated) return runtime->realtime;
  // Subtracting the counters first means only the difference becomes a double. At 10,000,000 ticks
  // per second, 25,000,000 elapsed ticks give 2.5 s.
  return static_cast<double>(SDL_GetPerformanceCounter() - runtime->startCounter) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

int Time::frameCount() {
  const auto* runtime = TryCurrentRuntime();
  return runtime ? runtime->frameCount : 0;
}

float Time::timeScale() {
  const auto* runtime = TryCurrentRuntime();
  return runtime ? runtime->timeScale : 0.0f;
}

void Time::SetTimeScale(float scale) {
  auto* runtime = TryCurrentRuntime();
  if (!runtime) return;
  // Written as a negated test so that NaN, for which the comparison is false, is refused too; 0
  // passes.
  if (!(scale >= 0.0f)) {
    Debug::LogWarning("Time scale must be 0 or more; left unchanged.");
    return;
  }
  runtime->timeScale = scale;
}

float Time::fixedDeltaTime() {
  const auto* runtime = TryCurrentRuntime();
  return runtime ? runtime->fixedDeltaTime : 0.0f;
}

void Time::SetFixedDeltaTime(float seconds) {
  auto* runtime = TryCurrentRuntime();
  if (!runtime) return;
  if (!(seconds > 0.0f)) {
    Debug::LogWarning("Fixed time step must be above 0; left unchanged.");
    return;
  }
  runtime->fixedDeltaTime = seconds;
}

float Time::maximumDeltaTime() {
  const auto* runtime = TryCurrentRuntime();
  return runtime ? runtime->maximumDeltaTime : 0.0f;
}

void Time::SetMaximumDeltaTime(float seconds) {
  auto* runtime = TryCurrentRuntime();
  // 0, negatives and NaN leave the old limit in place, without a warning.
  if (runtime && seconds > 0.0f) runtime->maximumDeltaTime = seconds;
}

int Time::targetFrameRate() {
  const auto* runtime = TryCurrentRuntime();
  return runtime ? runtime->targetFrameRate : -1;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
  auto* runtime = TryCurrentRuntime();
  // 0 and negatives collapse to -1, so -30 is stored as -1.
  if (runtime) runtime->targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

}  // namespace engine
