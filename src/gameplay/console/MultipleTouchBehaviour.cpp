#include "gameplay/console/MultipleTouchBehaviour.h"

#include <cmath>

#include "engine/input/Input.h"
#include "toolkit/FuncGO.h"

namespace Ryzo::Scripts::Gameplay::Console {

void MultipleTouchBehaviour::Awake() {
  multipleTouchController = std::make_unique<MultipleTouchController>();
  if (useEventTrigger) {
    engine::Ref<MultipleTouchBehaviour> self(this);
    Vel_Package::FuncGO::AddEventTrigger(transform(), engine::EventTriggerType::PointerDown, [self] {
      if (self) ++self->_pointerCount;
    });
    Vel_Package::FuncGO::AddEventTrigger(transform(), engine::EventTriggerType::PointerUp, [self] {
      if (self) --self->_pointerCount;
    });
  }
}

void MultipleTouchBehaviour::LateUpdate() {
  if (delayFrame > 0) {
    --delayFrame;
    return;
  }
  if (engine::Input::touchCount() > 0) {
    for (const engine::Touch& touch : engine::Input::touches()) {
      if (useEventTrigger && touch.phase == engine::TouchPhase::Began && _pointerCount == 0) continue;
      multipleTouchController->TouchUpdate(touch);
    }
    return;
  }
  const glm::vec3 mouse = engine::Input::mousePosition();
  const glm::vec2 position(mouse.x, mouse.y);
  const bool released = engine::Input::GetMouseButtonUp(0);
  if (released) multipleTouchController->TouchEnd(-1, position);
  if (engine::Input::GetMouseButtonDown(0) && (!useEventTrigger || _pointerCount > 0)) {
    multipleTouchController->RegisterNewTouch(-1, position);
    _lastMousePosition = mouse;
  } else if (!released && engine::Input::GetMouseButton(0) &&
             (std::abs(mouse.x - _lastMousePosition.x) > 0.001f || std::abs(mouse.y - _lastMousePosition.y) > 0.001f)) {
    multipleTouchController->Dragging(-1, position);
  }
}

void MultipleTouchBehaviour::OnDisable() {
  if (multipleTouchController) multipleTouchController->ReleaseAllTouch();
}

}  // namespace Ryzo::Scripts::Gameplay::Console
