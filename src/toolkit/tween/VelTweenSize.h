#pragma once
// VelTweenSize: tweens the target rectangle's size delta (layout units, not snapped).
#include <glm/vec2.hpp>

#include "toolkit/tween/VelTweenValue.h"

namespace Vel_Package {

class VelTweenSize : public VelTweenValue<glm::vec2> {
 public:
  VelTweenSize() : VelTweenValue(glm::vec2(0.0f), glm::vec2(0.0f)) {}

 protected:
  glm::vec2 Read(Where where) const override;
  void Write(Where where, glm::vec2 value) override;
};

}  // namespace Vel_Package
