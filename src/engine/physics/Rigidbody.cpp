/*
 * Integrates one body per fixed step and writes the result straight to its transform. Continuous
 * forces gather in _pendingAcceleration until Step consumes them, while impulses alter velocity
 * immediately. Step applies acceleration, then drag, then movement, so the position uses the
 * damped velocity.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

glm::vec3 Rigidbody::gravity{0.0f, -9.81f, 0.0f};

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: _pendingAcceleration += force / mass; break;
    case ForceMode::Acceleration: _pendingAcceleration += force; break;
    case ForceMode::Impulse: velocity += force / mass; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::Step(float seconds) {
  if (isKinematic) {
    // Forces added while kinematic are dropped, so they can't all act at once when the body is
    // released.
    _pendingAcceleration = glm::vec3(0.0f);
    return;
  }
  // Semi-implicit Euler: the new velocity moves the body, which keeps a free fall stable at 50 Hz.
  glm::vec3 acceleration = _pendingAcceleration;
  if (useGravity) acceleration += gravity;
  _pendingAcceleration = glm::vec3(0.0f);
  velocity += acceleration * seconds;
  // With drag 2 and a 0.02 s step, 0.96 of the velocity remains; the floor at 0 stops a large drag
  // from reversing it.
  velocity *= std::max(0.0f, 1.0f - drag * seconds);
  angularVelocity *= std::max(0.0f, 1.0f - angularDrag * seconds);

  Transform& t = transform();
  t.SetPosition(t.position() + velocity * seconds);
  const float degrees = glm::length(angularVelocity) * seconds;
  // normalize of a zero vector would give NaN and spoil the rotation.
  if (degrees > 0) {
    const glm::quat spin = glm::angleAxis(glm::radians(degrees), glm::normalize(angularVelocity));
    // Multiplying spin on the left turns about world axes; renormalising stops rounding errors
    // from building up.
    t.SetRotation(glm::normalize(spin * t.rotation()));
  }
}

void Rigidbody::FixedUpdate() { Step(Time::fixedDeltaTime()); }

}  // namespace engine
