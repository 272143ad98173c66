#pragma once
#include <functional>
#include <optional>

#include "engine/math/AnimationCurve.h"

namespace Ryzo::Scripts::Gameplay::Actions {

// A value fed every frame of a span of the run clock, from Range.x at Timestamp to Range.y at its end.
struct HopTweenAction {
  struct Pair {
    float x = 0;
    float y = 0;
  };

  float Timestamp = 0;  // run-time seconds, start of the span
  float Duration = 0;   // seconds
  Pair Range;
  std::optional<engine::AnimationCurve> Curve;  // shapes the progress; none is linear
  std::function<void(float)> Action;

  // The shaped progress: the curve at percent, else percent itself.
  float GetValue(float percent) const { return Curve ? Curve->Evaluate(percent) : percent; }
};

}  // namespace Ryzo::Scripts::Gameplay::Actions
