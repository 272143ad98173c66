#pragma once
// A tween of one value between a start and an end, read and written through a getter and a setter.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Color.h"
#include "engine/tween/detail/Playable.h"

namespace engine::tween::detail {

// Arithmetic a tweened value needs: blend, the change between two values, and that change applied n times
// (Incremental loops, relative ends).
template <class T>
struct ValueTraits {
  static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T Delta(const T& from, const T& to) { return to - from; }
  static T Offset(const T& value, const T& delta, int times) { return value + delta * static_cast<float>(times); }
};

template <>
struct ValueTraits<int> {
  static int Lerp(int a, int b, float t);  // rounded half to even
  static int Delta(int from, int to) { return to - from; }
  static int Offset(int value, int delta, int times) { return value + delta * times; }
};

template <>
struct ValueTraits<Color> {
  static Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
  static Color Delta(const Color& from, const Color& to) { return to - from; }
  static Color Offset(const Color& value, const Color& delta, int times) {
    return value + delta * static_cast<float>(times);
  }
};

// Rotations blend along the shortest arc; their change is the rotation that turns one into the other.
template <>
struct ValueTraits<glm::quat> {
  static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
  static glm::quat Delta(const glm::quat& from, const glm::quat& to);
  static glm::quat Offset(const glm::quat& value, const glm::quat& delta, int times);
};

template <class T>
class ValueTween final : public Playable {
 public:
  using Playable::Playable;

  std::function<T()> getter;  // empty for a tween between fixed values
  std::function<void(T)> setter;
  double duration = 0.0;  // seconds per loop
  T start{};
  T end{};
  T given{};                    // the end value asked for, or the offset when relative
  bool startFixed = false;      // start given, not read from the getter
  bool endResolved = false;     // end already worked out (a From tween)
  bool relative = false;        // given is an offset from the start
  bool shortestAngles = false;  // Euler degrees: each axis turns the short way

  double LoopDuration() const override { return duration; }
  bool MakeRelative(bool isRelative) override;
  // Swaps ends: the value jumps to the given value now and tweens back to the current one.
  bool MakeFrom(bool isRelative) override;

 protected:
  void Startup() override;
  void Render(int loop, double t, double f, bool callbacks) override;
  int NetUnitsPerCycle() const;
};

extern template class ValueTween<float>;
extern template class ValueTween<int>;
extern template class ValueTween<glm::vec2>;
extern template class ValueTween<glm::vec3>;
extern template class ValueTween<Color>;
extern template class ValueTween<glm::quat>;

}  // namespace engine::tween::detail
