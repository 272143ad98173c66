/*
 * Connects local scale to the inherited tween and value operations.
 */
#include "toolkit/tween/VelTweenScale.h"

namespace Vel_Package {

glm::vec3 VelTweenScale::Read(Where where) const {
  const engine::Transform* target = TransformAt(where);
  // A missing transform reads as full size, not zero.
  return target ? target->localScale() : glm::vec3(1.0f);
}

void VelTweenScale::Write(Where where, glm::vec3 value) {
  if (engine::Transform* target = TransformAt(where)) target->SetLocalScale(value);
}

}  // namespace Vel_Package
