/*
 * Evaluates a curve by finding the two keys around a time and blending their values and tangents;
 * the search relies on ascending key times.
 */
#include "levels/KeyframeCurve.h"

namespace Ryzo::Scripts::Levels {

float KeyframeCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  std::size_t i = 1;
  while (time > keys[i].time) ++i;
  const Keyframe& a = keys[i - 1];
  const Keyframe& b = keys[i];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, while s runs from 0 to 1 between the keys, so span
  // rescales them.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}

KeyframeCurve KeyframeCurve::Linear() { return {{{0, 0, 1, 1}, {1, 1, 1, 1}}}; }

}  // namespace Ryzo::Scripts::Levels
