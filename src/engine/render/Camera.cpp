/*
 * Keeps a process-wide list of enabled cameras and turns a camera's settings and transform into a
 * RenderView. Aspect feeds View, and View feeds the point projection, so both use the same lens.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// In the order cameras were enabled; sorting by depth is stable over it.
std::vector<Camera*>& Enabled() {
  // The pointers do not own: a camera has to leave through OnDisable before it dies, or the list
  // would dangle.
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() { std::erase(Enabled(), this); }

std::vector<Camera*> Camera::allCameras() {
  // Sorts a copy, so the list itself keeps the order of enabling.
  std::vector<Camera*> cameras = Enabled();
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Camera* Camera::main() {
  const std::vector<Camera*> cameras = allCameras();
  for (Camera* camera : cameras)
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}

float Camera::Aspect(float contentAspect) const {
  // Keeps a rect of zero height from dividing by zero.
  const float height = std::max(rect.w, 1e-6f);
  return contentAspect * rect.z / height;
}

RenderView Camera::View(float contentAspect) const {
  const Transform& t = transform();
  const float aspect = Aspect(contentAspect);
  RenderView view = orthographic
                        ? RenderView::Orthographic(t.position(), t.rotation(), orthographicSize, aspect,
                                                   nearClipPlane, farClipPlane)
                        : RenderView::Perspective(t.position(), t.rotation(), fieldOfView, aspect, nearClipPlane,
                                                  farClipPlane);
  view.viewport = rect;
  view.depth = depth;
  // Depth and Nothing leave clearColor as the factory function set it.
  if (clearFlags == ClearFlags::SolidColor || clearFlags == ClearFlags::Skybox) view.clearColor = backgroundColor;
  return view;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float contentAspect) const {
  return View(contentAspect).WorldToViewport(world);
}

}  // namespace engine
