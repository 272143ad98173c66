/*
 * Connects a rectangle's size delta to the inherited tween and value operations.
 */
#include "toolkit/tween/VelTweenSize.h"

namespace Vel_Package {

glm::vec2 VelTweenSize::Read(Where where) const {
  const engine::RectTransform* rect = RectAt(where);
  // Zero also when the transform isn't a RectTransform.
  return rect ? rect->sizeDelta() : glm::vec2(0.0f);
}

void VelTweenSize::Write(Where where, glm::vec2 value) {
  if (engine::RectTransform* rect = RectAt(where)) rect->SetSizeDelta(value);
}

}  // namespace Vel_Package
