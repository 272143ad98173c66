/*
 * Turns each frame's platform input into start, drag and end calls on the touch controller. Live
 * touches take the whole frame; the mouse is read only when there are none. Presses are filtered
 * here, while which finger steers is left to the controller's callbacks.
 */
#include "gameplay/console/MultipleTouchBehaviour.h"

#include <cmath>

#include "engine/input/Input.h"
#include "gameplay/console/SteeringArea.h"

namespace Ryzo::Scripts::Gameplay::Console {

void MultipleTouchBehaviour::Awake() { multipleTouchController = std::make_unique<MultipleTouchController>(); }

bool MultipleTouchBehaviour::MayStart(engine::PointerId pointer) const {
  if (!useEventTrigger) return true;
  const SteeringArea* area = SteeringArea::Active();
  return !area || area->IsPressed(pointer);
}

void MultipleTouchBehaviour::LateUpdate() {
  if (delayFrame > 0) {
    --delayFrame;
    return;
  }
  if (engine::Input::touchCount() > 0) {
    for (const engine::Touch& touch : engine::Input::touches()) {
      // Only the start is filtered. Later phases of a refused finger pass through harmlessly,
      // since the controller ignores ids it does not track.
      if (touch.phase == engine::TouchPhase::Began && !MayStart(touch.fingerId)) continue;
      multipleTouchController->TouchUpdate(touch);
    }
    return;
  }
  const engine::PointerId mouseId = engine::PointerId::Mouse();
  const glm::vec3 mouse = engine::Input::mousePosition();
  const glm::vec2 position(mouse.x, mouse.y);
  const bool released = engine::Input::GetMouseButtonUp(0);
  // Release comes before press, so when both fall in one frame the old mouse touch ends before the
  // new one registers.
  if (released) multipleTouchController->TouchEnd(mouseId, position);
  if (engine::Input::GetMouseButtonDown(0) && MayStart(mouseId)) {
    multipleTouchController->RegisterNewTouch(mouseId, position);
    _lastMousePosition = mouse;
  } else if (!released && engine::Input::GetMouseButton(0) &&
             (std::abs(mouse.x - _lastMousePosition.x) > 0.001f || std::abs(mouse.y - _lastMousePosition.y) > 0.001f)) {
    multipleTouchController->Dragging(mouseId, position);
  }
}

void MultipleTouchBehaviour::OnDisable() {
  if (multipleTouchController) multipleTouchController->ReleaseAllTouch();
}

}  // namespace Ryzo::Scripts::Gameplay::Console
