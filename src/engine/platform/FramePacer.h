#pragma once
// Holds the frame loop to a target rate when vsync is missing (or runs faster than the target, as on a
// 144 Hz screen or the offscreen driver, which never waits).
#include <cstdint>

namespace engine {

class FramePacer {
 public:
  explicit FramePacer(int targetFps = 60);
  void SetTargetFps(int fps);  // 0 or less: no limit
  int TargetFps() const { return _targetFps; }
  // Call once per frame after presenting: sleeps away what is left of the frame's time slot.
  void Wait();

 private:
  int _targetFps;
  std::uint64_t _next = 0;  // performance-counter tick at which the next frame may start
};

}  // namespace engine
