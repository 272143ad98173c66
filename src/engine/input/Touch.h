#pragma once
// One finger on the screen, as seen during one frame.
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  std::int64_t fingerId = 0;      // the platform's id, all 64 bits of it
  glm::vec2 position{0.0f};       // pixels, origin at the bottom-left corner, y up
  glm::vec2 deltaPosition{0.0f};  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
  double pressTime = 0;           // real-clock seconds (Time::realtimeSinceStartupAsDouble) it went down
};

}  // namespace engine
