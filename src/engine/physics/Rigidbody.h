#pragma once
// Rigidbody: a free body under gravity, integrated at the fixed physics step (50 Hz). It moves its own
// transform in world space; nothing collides with it. Velocities are world units per second, angular
// velocity degrees per second about the world axes.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
 public:
  // World units per second squared, shared by every body.
  static glm::vec3 gravity;

  float mass = 1;         // > 0
  float drag = 0;         // fraction of velocity lost per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved by code only
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};

  // Applied at the next fixed step (Force, Acceleration) or at once (Impulse, VelocityChange).
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // One fixed step of seconds.
  void Step(float seconds);

 protected:
  void FixedUpdate() override;

 private:
  glm::vec3 _pendingAcceleration{0.0f};
};

}  // namespace engine
