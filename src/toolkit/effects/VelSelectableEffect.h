#pragma once
// VelSelectableEffect: turns pointer down, pointer up and a pointer kept down on its UI element into
// events carrying the pointer's button. Each event is raised only when its switch is on. The held event
// fires once per frame while the pointer stays down, until the release or until the component is disabled.
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace Vel_Package {

class VelSelectableEffect : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
 public:
  class UIButtonEvent : public engine::UIEvent<engine::PointerButton> {};

  bool usingPressEvent = false;
  bool usingReleaseEvent = false;
  bool usingHeldEvent = false;
  UIButtonEvent OnButtonPress;
  UIButtonEvent OnButtonRelease;
  UIButtonEvent OnButtonHeld;

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool _pressed = false;
  std::optional<engine::PointerEventData> _heldEventData;  // the press being held
};

}  // namespace Vel_Package
