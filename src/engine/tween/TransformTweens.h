#pragma once
// Tweens of a transform's local position, rotation and scale. Each is bound to the transform: it dies,
// without completing, when the transform's object is destroyed. Angles are degrees.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

namespace engine::tween {

// Shake settings: strength is the largest offset per axis (world units for positions, degrees for
// rotations, scale units for scales); a zero z keeps the shake in the xy plane.
struct ShakeSettings {
  float durationSeconds = 0.5f;
  glm::vec3 strength{1.0f};
  int vibrato = 10;          // kicks per second
  float randomness = 90.0f;  // degrees 0..180 a kick may stray from straight back
  bool fadeOut = true;       // kicks shrink to nothing by the end
};

Tween MoveLocal(Transform& target, const glm::vec3& to, float duration, TweenEngine& engine = TweenEngine::Main());
Tween ScaleLocal(Transform& target, const glm::vec3& to, float duration, TweenEngine& engine = TweenEngine::Main());
// Turns to the rotation along the shortest arc.
Tween RotateLocal(Transform& target, const glm::quat& to, float duration, TweenEngine& engine = TweenEngine::Main());
// Turns the local Euler angles; Fast goes the short way round on each axis.
Tween RotateLocalEuler(Transform& target, const glm::vec3& toDegrees, float duration,
                       RotateMode mode = RotateMode::Fast, TweenEngine& engine = TweenEngine::Main());

// Shakes around the value at the start of the shake and settles exactly back on it.
Tween ShakeLocalPosition(Transform& target, const ShakeSettings& shake, TweenEngine& engine = TweenEngine::Main());
Tween ShakeScale(Transform& target, const ShakeSettings& shake, TweenEngine& engine = TweenEngine::Main());
// The offsets are Euler degrees applied on top of the rotation at the start.
Tween ShakeLocalRotation(Transform& target, const ShakeSettings& shake, TweenEngine& engine = TweenEngine::Main());

}  // namespace engine::tween
