#include "scenes/CameraRigTemplate.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "gameplay/camera/CameraTargetFollower.h"

namespace Ryzo::Scripts::Scenes {

namespace {
// World units behind and above the rig's path point. From there the ball (at the rig's point) lies
// about 32 degrees below the horizon, 18 below the centre of the view once the lens is tilted: a quarter
// up a portrait screen, with the path ahead filling the middle. So far back because the rig follows
// the steering slowly and only two thirds of the way: a ball switching between the outer lanes must
// stay inside the narrow portrait width.
constexpr float kLensBehind = 30.0f;
constexpr float kLensHeight = 19.0f;
}  // namespace

float RunCameraHorizon() {
  return 0.5f +
         0.5f * std::tan(glm::radians(kRunCameraPitchDegrees)) / std::tan(glm::radians(kRunCameraFieldOfView * 0.5f));
}

engine::Template<Gameplay::Camera::CameraController> CameraRigTemplate() {
  return []() -> Gameplay::Camera::CameraController& {
    engine::SceneObject& rig = engine::SceneObject::Create("Camera Rig");
    auto& controller = rig.AddComponent<Gameplay::Camera::CameraController>();
    engine::SceneObject& lens = engine::SceneObject::Create("Lens", &rig.transform());
    lens.transform().SetLocalPosition({0, kLensHeight, -kLensBehind});
    lens.transform().SetLocalRotation(engine::EulerDegrees(kRunCameraPitchDegrees, 0, 0));
    controller.cameraTarget = &lens.AddComponent<Gameplay::Camera::CameraTargetFollower>();
    return controller;
  };
}

engine::Transform& RunCamera(engine::Transform& parent) {
  engine::SceneObject& object = engine::SceneObject::Create("Run Camera", &parent);
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = kRunCameraFieldOfView;
  camera.nearClipPlane = 0.5f;
  // The path is drawn up to where the way layers fade out at the horizon.
  camera.farClipPlane = 600.0f;
  camera.backgroundColor = engine::Color::Black();
  object.SetTag("MainCamera");
  return object.transform();
}

}  // namespace Ryzo::Scripts::Scenes
