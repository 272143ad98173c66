#pragma once
// A keyframed easing curve as authored in the data assets: cubic Hermite between keys, the end values
// held outside them.
#include <vector>

namespace Ryzo::Scripts::Levels {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key, value per unit of time
  float outTangent = 0;  // slope leaving the key
};

struct KeyframeCurve {
  std::vector<Keyframe> keys;  // sorted by time

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  // Straight from (0, 0) to (1, 1).
  static KeyframeCurve Linear();
};

}  // namespace Ryzo::Scripts::Levels
