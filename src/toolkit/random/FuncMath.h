#pragma once
// Small number helpers shared by the level generator: the inclusive interval test, the game's rounding
// (halves to the even neighbour) and its clamped interpolation.
#include <algorithm>
#include <cmath>

namespace Vel_Package {

class FuncMath {
 public:
  // True when param lies between a and b, both ends included, in either order.
  static bool IsBetween(float param, float a, float b) {
    return a <= b ? (param >= a && param <= b) : (param >= b && param <= a);
  }
  // Nearest integer, a fraction of exactly one half going to the even neighbour. value must be finite
  // and fit an int.
  static int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
  static float Round(float value) { return std::nearbyint(value); }
  // a to b at fraction t, t clamped to 0 .. 1.
  static float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
  // The fraction of value between a and b, clamped to 0 .. 1; 0 when a equals b.
  static float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : std::clamp((value - a) / (b - a), 0.0f, 1.0f);
  }
};

}  // namespace Vel_Package
