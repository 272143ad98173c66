#pragma once
// A shake: the value jitters around where it stood when the shake began and settles back there exactly.
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/tween/detail/Playable.h"

namespace engine::tween::detail {

class ShakeTween final : public Playable {
 public:
  using Playable::Playable;

  std::function<glm::vec3()> getter;
  std::function<void(glm::vec3)> setter;
  double duration = 0.0;     // seconds per loop
  glm::vec3 strength{1.0f};  // largest offset per axis, in the value's own units; 0 keeps an axis still
  int vibrato = 10;          // direction changes per second
  float randomness = 90.0f;  // degrees a new direction may stray from straight back (0..180)
  bool fadeOut = true;       // offsets shrink to nothing over the shake

  double LoopDuration() const override { return duration; }

 protected:
  void Startup() override;
  void Render(int loop, double t, double f, bool callbacks) override;

 private:
  glm::vec3 _origin{0.0f};
  std::vector<glm::vec3> _points;  // offsets from the origin; first and last are zero
};

}  // namespace engine::tween::detail
