/*
 * Turns a target rate into a slot length in counter ticks and lets a PeriodicSchedule say how long
 * to wait, then sleeps and spins for that time.
 */
#include "engine/platform/FramePacer.h"

#include <SDL2/SDL.h>

namespace engine {

FramePacer::FramePacer(int targetFps) : _targetFps(targetFps) {}

void FramePacer::SetTargetFps(int fps) {
  _targetFps = fps;
  _slots.reset();
}

std::uint64_t FramePacer::TicksToWait(std::uint64_t now, std::uint64_t frequency) {
  if (_targetFps <= 0) return 0;
  const std::uint64_t slot = frequency / static_cast<std::uint64_t>(_targetFps);
  // A changed rate or counter frequency needs a new schedule; otherwise the old one is kept, with
  // its state.
  if (!_slots || _slots->Period() != slot) _slots.emplace(slot);
  return _slots->WaitAt(now);
}

void FramePacer::Wait() {
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t start = SDL_GetPerformanceCounter();
  const std::uint64_t wait = TicksToWait(start, frequency);
  if (wait == 0) return;
  const std::uint64_t until = start + wait;
  // Sleep in whole milliseconds, then spin the last one: SDL_Delay overshoots by up to a millisecond.
  const std::uint64_t milliseconds = wait * 1000 / frequency;
  // A wait of 16.67 ms counts as 16, sleeps 15 and spins about 1.67.
  if (milliseconds > 1) SDL_Delay(static_cast<Uint32>(milliseconds - 1));
  while (SDL_GetPerformanceCounter() < until) {
  }
}

}  // namespace engine
