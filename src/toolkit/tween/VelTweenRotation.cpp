/*
 * Reads and writes local rotation as Euler degrees for the value operations, but builds its tweens
 * in one of two ways: on the three angles or on the quaternion.
 */
#include "toolkit/tween/VelTweenRotation.h"

#include "engine/core/Rotation.h"
#include "engine/tween/TweenEngine.h"

namespace Vel_Package {

glm::vec3 VelTweenRotation::Read(Where where) const {
  const engine::Transform* target = TransformAt(where);
  return target ? target->localEulerAngles() : glm::vec3(0.0f);
}

void VelTweenRotation::Write(Where where, glm::vec3 value) {
  if (engine::Transform* target = TransformAt(where)) target->SetLocalEulerAngles(value);
}

engine::tween::Tween VelTweenRotation::BuildTween(const Pass& pass) {
  const glm::vec3 end = pass.forward ? to : from;
  engine::tween::TweenEngine& tweens = engine::tween::TweenEngine::Main();
  // Both conditions must hold, so a reverse pass takes the quaternion tween below even when its
  // style is Loop.
  if (pass.forward && pass.style == Style::Loop)
    return tweens.RotateEuler([this] { return Read(Where::Target); },
                              [this](glm::vec3 degrees) { Write(Where::Target, degrees); }, end, duration,
                              engine::tween::RotateMode::Fast);
  return tweens.To<glm::quat>(
      [this] {
        const engine::Transform* target = TransformAt(Where::Target);
        // Identity keeps the getter's result a valid rotation once the target is gone; the setter
        // then writes nothing.
        return target ? target->localRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      },
      [this](glm::quat rotation) {
        if (engine::Transform* target = TransformAt(Where::Target)) target->SetLocalRotation(rotation);
      },
      engine::EulerDegrees(end), duration);
}

}  // namespace Vel_Package
