#include "engine/render/RenderView.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 RenderView::LookFrom(const glm::vec3& position, const glm::quat& rotation) {
  return glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -position);
}

RenderView RenderView::Perspective(const glm::vec3& position, const glm::quat& rotation, float fieldOfViewDegrees,
                                   float aspect, float nearPlane, float farPlane) {
  RenderView result;
  result.view = LookFrom(position, rotation);
  result.projection = glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
  return result;
}

RenderView RenderView::Orthographic(const glm::vec3& position, const glm::quat& rotation, float halfHeight,
                                    float aspect, float nearPlane, float farPlane) {
  RenderView result;
  result.view = LookFrom(position, rotation);
  const float halfWidth = halfHeight * aspect;
  result.projection = glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
  return result;
}

RenderView RenderView::Screen(float width, float height) {
  RenderView result;
  result.projection = glm::orthoLH_NO(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
  result.sort = SortMode::Submission;
  return result;
}

glm::vec3 RenderView::WorldToViewport(const glm::vec3& world) const {
  const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, ViewDepth(world)};
}

float RenderView::ViewDepth(const glm::vec3& world) const { return (view * glm::vec4(world, 1.0f)).z; }

}  // namespace engine
