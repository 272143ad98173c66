#pragma once
// A keyframed curve: cubic Hermite between neighbouring keys, held flat before the first key and after the
// last. Used as a custom easing (time and value 0..1) and for authored shapes such as hop heights.
#include <span>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;  // curve time (seconds or a 0..1 fraction, as the owner decides)
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key, value per unit of time; infinite means a step
  float outTangent = 0.0f;  // slope leaving the key, value per unit of time; infinite means a step
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time (equal times keep their order).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends, S-shaped between: the usual ease in and out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Adds a key in time order, after any keys at the same time; returns its index.
  int AddKey(const Keyframe& key);
  std::span<const Keyframe> Keys() const { return _keys; }
  int Length() const { return static_cast<int>(_keys.size()); }
  // Time of the first and last key (0 for an empty curve).
  float StartTime() const;
  float EndTime() const;

  // The curve's value at time t: 0 without keys, the first or last key's value outside the keys.
  float Evaluate(float t) const;

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
