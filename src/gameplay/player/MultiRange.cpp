/*
 * Converts a hop duration into a fractional table position and that position into a height, so
 * callers chain GetIndex into GetDistance.
 */
#include "gameplay/player/MultiRange.h"

#include <cmath>

#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Gameplay::Player {

using Vel_Package::FuncMath;

// Needs points in ascending time and a nonzero timeScale. With times 0, 0.5 and 1 and timeScale 1,
// a time of 0.75 lies halfway through the second segment and gives 1.5.
float MultiRange::GetIndex(float time) const {
  const auto& curve = _range->curve;
  if (curve.empty()) return 0;
  const float t = time / _range->timeScale;
  if (curve.front().time >= t) return 0;
  if (t >= curve.back().time) return static_cast<float>(curve.size() - 1);
  for (std::size_t i = 1; i < curve.size(); ++i) {
    if (FuncMath::IsBetween(t, curve[i - 1].time, curve[i].time))
      return static_cast<float>(i - 1) + FuncMath::InverseLerp(curve[i - 1].time, curve[i].time, t);
  }
  return 0;
}

float MultiRange::GetDistance(float index) const {
  const auto& curve = _range->curve;
  if (curve.empty()) return 0;
  const std::size_t last = curve.size() - 1;
  if (std::abs(index - static_cast<float>(last)) <= 0.001f) return curve[last].distance * _range->distanceScale;
  const auto i = static_cast<std::size_t>(std::max(0, static_cast<int>(index)));
  // Past the last point there is nothing to blend towards.
  if (i >= last) return curve[last].distance * _range->distanceScale;
  // The whole part picks the segment and the switch curve reshapes the fraction, so equal steps in
  // index need not give equal steps in height.
  const float f = _range->switchCurve.Evaluate(index - static_cast<float>(i));
  return FuncMath::Lerp(curve[i].distance, curve[i + 1].distance, f) * _range->distanceScale;
}

}  // namespace Ryzo::Scripts::Gameplay::Player
