#pragma once
// What one camera contributes to a frame: where it looks from, how it projects, which part of the
// screen it fills, what it clears and how its transparent quads are ordered.
//
// The world frame is left-handed: x right, y up, z forward (into the screen). View space keeps that
// frame (the camera looks along +z), so the projections are glm's left-handed ones and no axis is flipped.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/render/Color.h"

namespace engine {

enum class SortMode {
  BackToFront,  // world cameras: within a sorting order, farther quads first (painter's order), then texture
  Submission,   // UI: within a sorting order, the order quads were drawn in (hierarchy order)
};

struct RenderView {
  glm::mat4 view{1.0f};                        // world -> view space (x right, y up, z forward)
  glm::mat4 projection{1.0f};                  // view space -> clip space
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the content area
  std::optional<Color> clearColor;             // cleared over the viewport before drawing, if set
  SortMode sort = SortMode::BackToFront;
  float depth = 0.0f;  // views draw in ascending depth; equal depths in the order they were added

  glm::mat4 ViewProjection() const { return projection * view; }
  // A world point in viewport coordinates: x, y from 0 at the bottom left to 1 at the top right, z the
  // distance ahead of the camera in world units.
  glm::vec3 WorldToViewport(const glm::vec3& world) const;
  // Distance ahead of the camera along its forward axis (what transparent sorting compares).
  float ViewDepth(const glm::vec3& world) const;

  // rotation turns the camera's forward (+z) and up (+y) into the world; fieldOfView is vertical, degrees.
  static RenderView Perspective(const glm::vec3& position, const glm::quat& rotation, float fieldOfViewDegrees,
                                float aspect, float nearPlane, float farPlane);
  // halfHeight: world units from the centre to the top edge of the view.
  static RenderView Orthographic(const glm::vec3& position, const glm::quat& rotation, float halfHeight, float aspect,
                                 float nearPlane, float farPlane);
  // A flat view for screens: layout units with (0, 0) at the bottom left and (width, height) at the top
  // right, drawn in submission order; quads at any z between -1000 and 1000 are visible.
  static RenderView Screen(float width, float height);
  // The view matrix of a camera at position with rotation.
  static glm::mat4 LookFrom(const glm::vec3& position, const glm::quat& rotation);
};

}  // namespace engine
