#pragma once
// Button: raises onClick when a pointer goes down and up on it without dragging, while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
