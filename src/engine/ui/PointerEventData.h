#pragma once
// What the UI input dispatcher knows about one pointer (a finger or a mouse button) while it routes
// events for it.
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/input/PointerId.h"

namespace engine {

class SceneObject;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  PointerId pointerId;               // a finger, or one of the mouse's buttons
  glm::vec2 position{0.0f};          // screen pixels, from the bottom left
  glm::vec2 delta{0.0f};             // pixels moved since the previous event for this pointer
  glm::vec2 pressPosition{0.0f};     // where the press began
  double pressTime = 0;              // when: real-clock seconds (Time::realtimeSinceStartupAsDouble)
  PointerButton button = PointerButton::Left;
  bool dragging = false;             // past the drag threshold and a drag handler took it
  Ref<SceneObject> pointerPress;     // the object that took the pointer down (or would take the click)
  Ref<SceneObject> pointerDrag;      // the object that takes drag events
  Ref<SceneObject> pointerCurrent;   // top-most raycast target under the pointer now
};

}  // namespace engine
