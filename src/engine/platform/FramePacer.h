#pragma once
// Holds the frame loop to a target rate when vsync is missing (or runs faster than the target, as on a
// 144 Hz screen or the offscreen driver, which never waits).
#include <cstdint>
#include <optional>

#include "engine/core/PeriodicSchedule.h"

namespace engine {

class FramePacer {
 public:
  explicit FramePacer(int targetFps = 60);
  void SetTargetFps(int fps);  // 0 or less: no limit
  int TargetFps() const { return _targetFps; }
  // Call once per frame after presenting: sleeps away what is left of the frame's time slot.
  void Wait();
  // The schedule behind Wait: at counter tick `now` (ticks of `frequency` per second), the ticks to wait
  // before the next frame may start, 0 for at once (a PeriodicSchedule of one slot a frame).
  std::uint64_t TicksToWait(std::uint64_t now, std::uint64_t frequency);

 private:
  int _targetFps;
  std::optional<PeriodicSchedule<std::uint64_t>> _slots;  // performance-counter ticks
};

}  // namespace engine
