#pragma once
// Rotation helpers in the game's world frame: x right, y up, z forward, angles in degrees. Euler angles
// apply z first, then x, then y (roll, pitch, yaw), and read back in [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Rotation from Euler angles in degrees.
glm::quat EulerDegrees(const glm::vec3& degrees);
inline glm::quat EulerDegrees(float x, float y, float z) { return EulerDegrees({x, y, z}); }
// Euler angles in degrees, each in [0, 360).
glm::vec3 ToEulerDegrees(const glm::quat& rotation);
// Rotation whose +z points along forward and +y as close to up as possible; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

}  // namespace engine
