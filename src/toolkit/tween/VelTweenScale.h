#pragma once
// VelTweenScale: tweens the target's local scale, all three axes.
#include <glm/vec3.hpp>

#include "toolkit/tween/VelTweenValue.h"

namespace Vel_Package {

class VelTweenScale : public VelTweenValue<glm::vec3> {
 public:
  VelTweenScale() : VelTweenValue(glm::vec3(0.0f), glm::vec3(0.0f)) {}

 protected:
  glm::vec3 Read(Where where) const override;
  void Write(Where where, glm::vec3 value) override;
};

}  // namespace Vel_Package
