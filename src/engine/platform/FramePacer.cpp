#include "engine/platform/FramePacer.h"

#include <SDL2/SDL.h>

namespace engine {

FramePacer::FramePacer(int targetFps) : _targetFps(targetFps) {}

void FramePacer::SetTargetFps(int fps) {
  _targetFps = fps;
  _next = 0;
}

void FramePacer::Wait() {
  if (_targetFps <= 0) return;
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t slot = frequency / static_cast<std::uint64_t>(_targetFps);
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (_next == 0 || now > _next + slot) {
    // First frame, or far behind (a hitch): restart the schedule rather than rush to catch up.
    _next = now + slot;
    return;
  }
  // Sleep in whole milliseconds, then spin the last one: SDL_Delay overshoots by up to a millisecond.
  const std::uint64_t milliseconds = (_next - now) * 1000 / frequency;
  if (milliseconds > 1) SDL_Delay(static_cast<Uint32>(milliseconds - 1));
  now = SDL_GetPerformanceCounter();
  while (now < _next) now = SDL_GetPerformanceCounter();
  _next += slot;
}

}  // namespace engine
