#pragma once
// Feeds a MultipleTouchController from the platform's touches every frame after all per-frame updates,
// or from the mouse when no finger is down. With useEventTrigger, a new finger or mouse press counts only
// when it went down on the run's play area (SteeringArea), so presses on cards and buttons over the run
// never steer; without a play area on screen (no run HUD) every press counts.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/input/PointerId.h"
#include "gameplay/console/MultipleTouchController.h"

namespace Ryzo::Scripts::Gameplay::Console {

class MultipleTouchBehaviour : public engine::Component {
 public:
  explicit MultipleTouchBehaviour(bool useEventTrigger = true) : useEventTrigger(useEventTrigger) {}

  bool UseEventTrigger() const { return useEventTrigger; }
  int DelayFrame() const { return delayFrame; }
  void SetDelayFrame(int frames) { delayFrame = frames; }
  MultipleTouchController& Controller() const { return *multipleTouchController; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  bool useEventTrigger = true;
  int delayFrame = 2;  // frames ignored after creation, so a touch left over from the menu does not steer
  std::unique_ptr<MultipleTouchController> multipleTouchController;

 private:
  // A press that went down this frame may start steering.
  bool MayStart(engine::PointerId pointer) const;

  glm::vec3 _lastMousePosition{0.0f};
};

}  // namespace Ryzo::Scripts::Gameplay::Console
