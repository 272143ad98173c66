/*
 * Makes tweens for a transform's local values out of the engine's generic ones. Each function
 * supplies a getter, a setter and a small maker that picks the engine call; Bound wraps the first
 * two around a Ref, runs the maker and sets the transform as owner. Shakes take the same path
 * through ShakeOf, which unpacks the settings.
 */
#include "engine/tween/TransformTweens.h"

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Rotation.h"

namespace engine::tween {
namespace {

// Getter and setter of one transform value through a Ref, so a late call after destruction is harmless.
template <class T, class Get, class Set>
Tween Bound(TweenEngine& engine, Transform& target, Get get, Set set, auto make) {
  // The lambdas below copy this Ref, and never hold the raw reference, because they outlive this
  // call.
  Ref<Transform> ref(target);
  auto getter = [ref, get]() -> T {
    Transform* t = ref.Get();
    // With the transform gone the getter still has to return something, so it hands back a
    // value-initialized T.
    return t ? get(*t) : T{};
  };
  auto setter = [ref, set](T value) {
    if (Transform* t = ref.Get()) set(*t, value);
  };
  return make(engine, getter, setter).SetOwner(ref);
}

Tween ShakeOf(TweenEngine& engine, Transform& target, const ShakeSettings& shake, auto get, auto set) {
  // Capturing by reference is enough for a maker, since Bound runs it before returning.
  return Bound<glm::vec3>(engine, target, get, set, [&](TweenEngine& e, auto getter, auto setter) {
    return e.Shake(getter, setter, shake.durationSeconds, shake.strength, shake.vibrato, shake.randomness,
                   shake.fadeOut);
  });
}

auto LocalPosition = [](const Transform& t) { return t.localPosition(); };
auto SetLocalPosition = [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); };
auto LocalScale = [](const Transform& t) { return t.localScale(); };
auto SetLocalScale = [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); };

}  // namespace

Tween MoveLocal(Transform& target, const glm::vec3& to, float duration, TweenEngine& engine) {
  return Bound<glm::vec3>(engine, target, LocalPosition, SetLocalPosition,
                          [&](TweenEngine& e, auto g, auto s) { return e.To<glm::vec3>(g, s, to, duration); });
}

Tween ScaleLocal(Transform& target, const glm::vec3& to, float duration, TweenEngine& engine) {
  return Bound<glm::vec3>(engine, target, LocalScale, SetLocalScale,
                          [&](TweenEngine& e, auto g, auto s) { return e.To<glm::vec3>(g, s, to, duration); });
}

// Works on quaternions throughout, so no Euler angles are read or written on the way.
Tween RotateLocal(Transform& target, const glm::quat& to, float duration, TweenEngine& engine) {
  return Bound<glm::quat>(
      engine, target, [](const Transform& t) { return t.localRotation(); },
      [](Transform& t, glm::quat q) { t.SetLocalRotation(q); },
      [&](TweenEngine& e, auto g, auto s) { return e.To<glm::quat>(g, s, to, duration); });
}

// Reads and writes Euler angles, so the mode can matter: from 10 to 350 degrees, Fast turns back
// by 20 while FastBeyond360 turns forward by 340.
Tween RotateLocalEuler(Transform& target, const glm::vec3& toDegrees, float duration, RotateMode mode,
                       TweenEngine& engine) {
  return Bound<glm::vec3>(
      engine, target, [](const Transform& t) { return t.localEulerAngles(); },
      [](Transform& t, glm::vec3 degrees) { t.SetLocalEulerAngles(degrees); },
      [&](TweenEngine& e, auto g, auto s) { return e.RotateEuler(g, s, toDegrees, duration, mode); });
}

Tween ShakeLocalPosition(Transform& target, const ShakeSettings& shake, TweenEngine& engine) {
  return ShakeOf(engine, target, shake, LocalPosition, SetLocalPosition);
}

Tween ShakeScale(Transform& target, const ShakeSettings& shake, TweenEngine& engine) {
  return ShakeOf(engine, target, shake, LocalScale, SetLocalScale);
}

Tween ShakeLocalRotation(Transform& target, const ShakeSettings& shake, TweenEngine& engine) {
  // The shake moves an Euler offset from zero; the rotation it sits on is read when the shake starts, and
  // the last offset of zero puts back exactly that rotation.
  auto origin = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
  // The getter and setter share origin through the pointer, as each is copied into the tween. The
  // getter has to run before the first set: until then origin is the identity, and the setter
  // would discard the transform's own rotation.
  return ShakeOf(
      engine, target, shake,
      [origin](const Transform& t) {
        *origin = t.localRotation();
        // Reports zero rather than the real angles, so the shake swings around no offset.
        return glm::vec3(0.0f);
      },
      [origin](Transform& t, glm::vec3 offset) { t.SetLocalRotation(*origin * EulerDegrees(offset)); });
}

}  // namespace engine::tween
