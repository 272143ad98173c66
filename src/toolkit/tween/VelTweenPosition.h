#pragma once
// VelTweenPosition: tweens the target's anchored position (layout units, not snapped). With
// reverseIncremental a reverse pass moves on by one more step of the same displacement instead of
// going back: from wherever it stands to to + (to - from), once, whatever the styles say.
#include <glm/vec2.hpp>

#include "toolkit/tween/VelTweenValue.h"

namespace Vel_Package {

class VelTweenPosition : public VelTweenValue<glm::vec2> {
 public:
  VelTweenPosition() : VelTweenValue(glm::vec2(0.0f), glm::vec2(0.0f)) {}

  bool reverseIncremental = false;

  void PlayReverse() override;

 protected:
  glm::vec2 Read(Where where) const override;
  void Write(Where where, glm::vec2 value) override;
  engine::tween::Tween BuildTween(const Pass& pass) override;
};

}  // namespace Vel_Package
