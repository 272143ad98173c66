#pragma once
// Feeds a MultipleTouchController from the platform's touches every frame after all per-frame updates,
// or from the mouse (as finger -1) when no finger is down. With useEventTrigger, a new finger counts only
// while a pointer is down on this object's own screen element.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "gameplay/console/MultipleTouchController.h"

namespace Ryzo::Scripts::Gameplay::Console {

class MultipleTouchBehaviour : public engine::Component {
 public:
  explicit MultipleTouchBehaviour(bool useEventTrigger = true) : useEventTrigger(useEventTrigger) {}

  bool UseEventTrigger() const { return useEventTrigger; }
  int DelayFrame() const { return delayFrame; }
  void SetDelayFrame(int frames) { delayFrame = frames; }
  MultipleTouchController& Controller() const { return *multipleTouchController; }
  int PointerCount() const { return _pointerCount; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  bool useEventTrigger = true;
  int delayFrame = 2;  // frames ignored after creation, so a touch left over from the menu does not steer
  std::unique_ptr<MultipleTouchController> multipleTouchController;

 private:
  glm::vec3 _lastMousePosition{0.0f};
  int _pointerCount = 0;
};

}  // namespace Ryzo::Scripts::Gameplay::Console
