/*
 * Works out the two ends of a tween and writes the blend between them through the setter. MakeFrom
 * fixes both ends early; otherwise Startup reads the start and derives the end, and from then on
 * MakeRelative refuses. Render never changes the stored ends: it shifts copies of them by whole
 * loop changes, so each frame is computed from the same base.
 */
#include "engine/tween/detail/ValueTween.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/quaternion_exponential.hpp>
#include <type_traits>

namespace engine::tween::detail {
namespace {

// An angle step in degrees brought into [-180, 180).
float WrapDegrees(float step) { return step - 360.0f * std::floor((step + 180.0f) / 360.0f); }

}  // namespace

int ValueTraits<int>::Lerp(int a, int b, float t) {
  return static_cast<int>(std::nearbyint(static_cast<float>(a) + static_cast<float>(b - a) * t));
}

glm::quat ValueTraits<glm::quat>::Lerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

glm::quat ValueTraits<glm::quat>::Delta(const glm::quat& from, const glm::quat& to) {
  // Offset multiplies the delta on the left, so applying this once to from gives to again.
  return glm::normalize(to * glm::inverse(from));
}

glm::quat ValueTraits<glm::quat>::Offset(const glm::quat& value, const glm::quat& delta, int times) {
  if (times == 0) return value;
  return glm::normalize(glm::pow(delta, static_cast<float>(times)) * value);
}

template <class T>
bool ValueTween<T>::MakeRelative(bool isRelative) {
  if (endResolved) return false;
  relative = isRelative;
  return true;
}

template <class T>
bool ValueTween<T>::MakeFrom(bool isRelative) {
  if (!getter || started) return false;
  T current = getter();
  // With a current value of 10 and a relative 5, the tween starts at 15 and returns to 10.
  start = isRelative ? ValueTraits<T>::Offset(current, given, 1) : given;
  end = current;
  startFixed = true;
  endResolved = true;
  if (setter) setter(start);
  return true;
}

template <class T>
void ValueTween<T>::Startup() {
  if (!startFixed && getter) start = getter();
  if (!endResolved) end = relative ? ValueTraits<T>::Offset(start, given, 1) : given;
  if constexpr (std::is_same_v<T, glm::vec3>) {
    if (shortestAngles) {
      // From 350 to 10 the step of -340 wraps to 20, so the end becomes 370.
      glm::vec3 step = end - start;
      end = start + glm::vec3(WrapDegrees(step.x), WrapDegrees(step.y), WrapDegrees(step.z));
    }
  }
  endResolved = true;
}

template <class T>
int ValueTween<T>::NetUnitsPerCycle() const {
  // How many single-loop changes one whole run of this tween leaves behind.
  switch (loopType) {
    case LoopType::Incremental:
      // Loop counts below 1 count as one run.
      return std::max(loops, 1);
    case LoopType::Yoyo:
      // An even number of passes ends back at the start and leaves no change.
      return std::max(loops, 1) % 2;
    case LoopType::Restart:
      break;
  }
  return 1;
}

template <class T>
void ValueTween<T>::Render(int loop, double, double f, bool) {
  if (loopType == LoopType::Yoyo && loop % 2 == 1) f = 1.0 - f;
  float eased = Eased(f);
  // Incremental with 3 loops, in loop 1 of cycle 2, is shifted by 1 + 2 * 3 = 7 changes.
  int units = (loopType == LoopType::Incremental ? loop : 0) + cycle * NetUnitsPerCycle();
  T from = start;
  T to = end;
  if (units != 0) {
    T delta = ValueTraits<T>::Delta(start, end);
    from = ValueTraits<T>::Offset(start, delta, units);
    to = ValueTraits<T>::Offset(end, delta, units);
  }
  // The ends are handed over as they are: a blend at 1 can miss the end value by a rounding step.
  T value = eased == 1.0f ? to : eased == 0.0f ? from : ValueTraits<T>::Lerp(from, to, eased);
  if (setter) setter(value);
}

// The templates are defined in this source file, so a new value type needs a line here and an
// extern one in the header.
template class ValueTween<float>;
template class ValueTween<int>;
template class ValueTween<glm::vec2>;
template class ValueTween<glm::vec3>;
template class ValueTween<Color>;
template class ValueTween<glm::quat>;

}  // namespace engine::tween::detail
