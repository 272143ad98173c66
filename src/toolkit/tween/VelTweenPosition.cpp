/*
 * Moves a rectangle's anchored position between two ends, or one step further on when a reverse
 * pass is incremental.
 */
#include "toolkit/tween/VelTweenPosition.h"

namespace Vel_Package {

void VelTweenPosition::PlayReverse() {
  if (!reverseIncremental) {
    VelTweenValue::PlayReverse();
    return;
  }
  Pass pass = ReversePass();
  pass.incremental = true;
  PlayPass(pass);
}

engine::tween::Tween VelTweenPosition::BuildTween(const Pass& pass) {
  // The end is absolute: with from 0 and to 100 it is 100 + 100 = 200, wherever the target stands.
  if (pass.incremental) return TweenTo(to + (to - from));
  return VelTweenValue::BuildTween(pass);
}

glm::vec2 VelTweenPosition::Read(Where where) const {
  const engine::RectTransform* rect = RectAt(where);
  return rect ? rect->anchoredPosition() : glm::vec2(0.0f);
}

void VelTweenPosition::Write(Where where, glm::vec2 value) {
  if (engine::RectTransform* rect = RectAt(where)) rect->SetAnchoredPosition(value);
}

}  // namespace Vel_Package
