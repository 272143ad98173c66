#pragma once
// SteeringArea: the run's play area as a screen element, a transparent target over the whole screen
// under the run's HUD. The UI input dispatcher hands it the presses nothing above took, so a press on
// a card over the run (pause, revive) or on a button never reaches the steering. It remembers which
// pointers are down on it; the steering input starts a finger only for those.
#include <set>

#include "engine/core/Component.h"
#include "engine/input/PointerId.h"
#include "engine/ui/EventHandlers.h"

namespace Ryzo::Scripts::Gameplay::Console {

class SteeringArea : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // The most recently enabled area that is still enabled, or null (no run HUD: tools, headless runs).
  static SteeringArea* Active();

  bool IsPressed(engine::PointerId pointer) const { return _pressed.contains(pointer); }
  // Some pointer is down on it.
  bool IsPressed() const { return !_pressed.empty(); }

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::set<engine::PointerId> _pressed;
};

}  // namespace Ryzo::Scripts::Gameplay::Console
