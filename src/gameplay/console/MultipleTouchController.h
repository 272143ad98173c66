#pragma once
// Tracks any number of fingers by finger id and hands each one's start, drags and end to callbacks its
// owner attaches when the finger arrives. A finger nobody claims (no start callback) is not tracked.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/PointerId.h"
#include "engine/input/Touch.h"

namespace Ryzo::Scripts::Gameplay::Console {

class MultipleTouchController {
 public:
  using PositionCallback = std::function<void(glm::vec2)>;  // screen pixels

  struct Touch {
    engine::PointerId fingerID;  // a finger by its platform id, or the mouse
    bool freezing = false;  // a frozen touch reports no drags
    PositionCallback onTouchStart;
    PositionCallback onDragging;
    PositionCallback onTouchEnd;
    glm::vec2 lastPosition{0.0f};  // pixels
  };

  // Must be set before the first finger arrives; it attaches the callbacks of each new touch.
  std::function<void(Touch&)> registerNewTouch;

  const std::vector<std::shared_ptr<Touch>>& Touches() const { return touches; }

  void RegisterNewTouch(engine::PointerId id, glm::vec2 screenPosition);
  void Dragging(engine::PointerId id, glm::vec2 screenPosition);
  void TouchEnd(engine::PointerId id, glm::vec2 screenPosition);
  void TouchUpdate(engine::TouchPhase phase, engine::PointerId fingerID, glm::vec2 screenPosition);
  void TouchUpdate(const engine::Touch& touch);
  // Ends every live finger at its last position.
  void ReleaseAllTouch();

 private:
  // Shared so a callback that ends its own touch never leaves the caller holding freed memory.
  std::shared_ptr<Touch> Find(engine::PointerId id) const;

  std::vector<std::shared_ptr<Touch>> touches;
};

}  // namespace Ryzo::Scripts::Gameplay::Console
