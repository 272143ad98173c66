/*
 * Fits a throw of fixed duration to given distances and returns its height at any fraction of that
 * time. The constructor splits the total time into a steady rise, a slowing climb, a quickening
 * fall and a steady drop, using one factor _a for both curves. GetYPosition then picks the phase
 * from the stored fractions.
 */
#include "gameplay/player/ShotMultiplier.h"

#include <cmath>

namespace Ryzo::Scripts::Gameplay::Player {

ShotMultiplier::ShotMultiplier(float totalTime, float upFreeDistance, float upDistance, float fallDistance,
                               float fallFreeDistance, float pow)
    : _totalTime(totalTime),
      _upFreeDistance(upFreeDistance),
      _upDistance(upDistance),
      _fallDistance(fallDistance),
      _fallFreeDistance(fallFreeDistance),
      _pow(pow) {
  // A throw without height (or time) has no curve to fit; the divisions below would make it NaN.
  if (totalTime <= 0 || (upDistance == 0 && fallDistance == 0)) return;
  if (upDistance == 0) {
    CalculateDown(totalTime, fallDistance, fallFreeDistance, pow);
  } else if (fallDistance == 0) {
    CalculateUp(totalTime, upFreeDistance, upDistance, pow);
  } else {
    CalculateShotAccelerator(totalTime, upFreeDistance, upDistance, fallDistance, fallFreeDistance, pow);
  }
  // The phase borders are kept as fractions of the total time, because GetYPosition receives its
  // time as a fraction too.
  _upAmount = _upFreeTime / totalTime;
  _downAmount = (_upFreeTime + _upTime) / totalTime;
  _downFreeAmount = (_upFreeTime + _upTime + _downTime) / totalTime;
}

// Both curves obey distance = 2 * _a * (time / 2)^(pow + 1), so r is the ratio of climb time to
// fall time. With pow 1, total 3, up 4, fall 1 and no free distances, r is 2, the fall takes 1,
// the climb 2, and _a is 2.
void ShotMultiplier::CalculateShotAccelerator(float totalTime, float upFreeDistance, float upDistance,
                                              float fallDistance, float fallFreeDistance, float pow) {
  const float r = std::pow(upDistance / fallDistance, 1.0f / (pow + 1.0f));
  // The steady part moves at twice the climb's average speed, hence the 2 in the ratio of their
  // times.
  const float q = upFreeDistance / (2.0f * upDistance);
  _downTime = totalTime / (fallFreeDistance / (2.0f * fallDistance) + r + q * r + 1.0f);
  _upTime = r * _downTime;
  _upFreeTime = q * _upTime;
  _a = upDistance / (2.0f * std::pow(_upTime / 2.0f, pow + 1.0f));
}

void ShotMultiplier::CalculateUp(float totalTime, float upFreeDistance, float upDistance, float pow) {
  _upTime = totalTime / (upFreeDistance / (2.0f * upDistance) + 1.0f);
  _upFreeTime = totalTime - _upTime;
  _a = upDistance / (2.0f * std::pow(_upTime / 2.0f, pow + 1.0f));
  _downTime = 0;
  // Zeroing the fall keeps GetYPosition in its rising branch.
  _fallDistance = 0;
  _fallFreeDistance = 0;
}

void ShotMultiplier::CalculateDown(float totalTime, float downDistance, float downFreeDistance, float pow) {
  // With the rise zeroed, the fall starts at height 0 and runs into negative heights.
  _upFreeDistance = 0;
  _upDistance = 0;
  _upFreeTime = 0;
  _upTime = 0;
  _downTime = totalTime / (downFreeDistance / (2.0f * downDistance) + 1.0f);
  _a = downDistance / (2.0f * std::pow(_downTime / 2.0f, pow + 1.0f));
}

float ShotMultiplier::GetYPosition(float amount) const {
  if (_totalTime <= 0 || (_upDistance == 0 && _fallDistance == 0)) return 0;
  const float t = _totalTime;
  if (amount <= _downAmount || _fallDistance == 0) {
    if (_upFreeDistance != 0 && amount < _upAmount)
      return _upFreeDistance - _a * 2.0f * std::pow(_upTime / 2.0f, _pow) * (_upAmount * t - amount * t);
    // Here s is the time left to the top, so the subtracted term shrinks to 0 there; in the fall,
    // s is the time since the top.
    const float s = _downAmount * t - amount * t;
    return _upFreeDistance + _upDistance - _a * s * std::pow(s / 2.0f, _pow);
  }
  if (_fallFreeDistance != 0 && amount > _downFreeAmount)
    return _upFreeDistance + _upDistance - _fallDistance -
           _a * 2.0f * std::pow(_downTime / 2.0f, _pow) * (amount * t - _downFreeAmount * t);
  const float s = amount * t - _downAmount * t;
  return _upFreeDistance + _upDistance - _a * s * std::pow(s / 2.0f, _pow);
}

}  // namespace Ryzo::Scripts::Gameplay::Player
