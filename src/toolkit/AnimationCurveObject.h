#pragma once
// A scaled easing curve kept as a data asset, so several settings can share one authored shape.
// JSON: {"valueScale": 1, "curve": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]};
// missing members keep their defaults.
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/AnimationCurve.h"

namespace Vel_Package {

class AnimationCurveObject {
 public:
  float valueScale = 1.0f;
  engine::AnimationCurve curve;

  // The curve's value at time, times valueScale.
  float Evaluate(float time) const { return curve.Evaluate(time) * valueScale; }

  // None when json is not an object or a key is malformed.
  static std::optional<AnimationCurveObject> FromJson(const nlohmann::json& json);
};

}  // namespace Vel_Package
