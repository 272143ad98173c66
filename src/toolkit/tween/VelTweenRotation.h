#pragma once
// VelTweenRotation: turns the target's local rotation; from and to are Euler degrees. An endless forward
// loop interpolates the Euler angles themselves (each axis the short way, never beyond 360); every other
// pass turns to the end rotation along the shortest arc.
#include <glm/vec3.hpp>

#include "toolkit/tween/VelTweenValue.h"

namespace Vel_Package {

class VelTweenRotation : public VelTweenValue<glm::vec3> {
 public:
  VelTweenRotation() : VelTweenValue(glm::vec3(0.0f), glm::vec3(0.0f)) {}

 protected:
  // Euler degrees, each in [0, 360).
  glm::vec3 Read(Where where) const override;
  void Write(Where where, glm::vec3 value) override;
  engine::tween::Tween BuildTween(const Pass& pass) override;
};

}  // namespace Vel_Package
