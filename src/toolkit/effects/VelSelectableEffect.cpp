/*
 * The pointer handlers record the press that Update repeats each frame as the held event.
 */
#include "toolkit/effects/VelSelectableEffect.h"

namespace Vel_Package {

void VelSelectableEffect::OnPointerDown(const engine::PointerEventData& data) {
  if (usingPressEvent) OnButtonPress.Invoke(data.button);
  _heldEventData = data;
  _pressed = true;
}

void VelSelectableEffect::OnPointerUp(const engine::PointerEventData& data) {
  if (usingReleaseEvent) OnButtonRelease.Invoke(data.button);
  _heldEventData.reset();
  _pressed = false;
}

void VelSelectableEffect::Update() {
  if (_pressed && usingHeldEvent && _heldEventData) OnButtonHeld.Invoke(_heldEventData->button);
}

// The stored press data stays, but Update also needs _pressed, so holding resumes only after a new
// pointer down.
void VelSelectableEffect::OnDisable() { _pressed = false; }

}  // namespace Vel_Package
