/*
 * Keeps keys sorted by time and blends between the two around the requested time. The constructor
 * and AddKey both maintain that order, which the binary search in Evaluate depends on.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Both tangents equal the slope, which makes the cubic a straight line; equal times would divide
  // by zero, so they get slope 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at =
      std::upper_bound(_keys.begin(), _keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
  auto inserted = _keys.insert(at, key);
  return static_cast<int>(inserted - _keys.begin());
}

float AnimationCurve::StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
float AnimationCurve::EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

float AnimationCurve::Evaluate(float t) const {
  if (_keys.empty()) return 0.0f;
  if (t <= _keys.front().time) return _keys.front().value;
  if (t >= _keys.back().time) return _keys.back().value;

  // First key strictly after t; t lies inside (k0.time, k1.time], so the span is never zero.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  if (next == _keys.end()) return _keys.back().value;  // only reachable with a NaN time
  // Among keys sharing a time, k0 is the last, so the value jumps there.
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  // An infinite tangent on either side holds k0's value until k1's time.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // stepped key

  float span = k1.time - k0.time;
  float s = (t - k0.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Tangents are per unit of time while s runs 0 to 1, hence the factor span. EaseInOut(0, 0, 2,
  // 10) at t = 0.5 has s = 0.25, h01 = 0.15625 and gives 1.5625.
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace engine
