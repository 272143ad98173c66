/*
 * Passes left clicks on an interactable button to onClick, then Clicked().
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Invoke();
  Clicked().Invoke();
}

}  // namespace engine
