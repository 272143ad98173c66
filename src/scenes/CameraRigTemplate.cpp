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
// about 19 degrees below the horizon, 8.5 below the centre of the view once the lens is tilted: a
// fifth up a portrait screen, with the path ahead filling the middle. So far back because the rig
// follows the steering slowly and only two thirds of the way: the ball strays up to about 11.5 world
// units from the rig's line while switching between the outer lanes, and must stay inside the narrow
// portrait width (12.7 world units either side at the ball). The long lens then makes a tile 0.6 s
// ahead span about 62 pixels of a 540-wide screen.
constexpr float kLensBehind = 80.5f;
constexpr float kLensHeight = 27.8f;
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
  // The path is drawn up to where the way layers meet the sky.
  camera.farClipPlane = 600.0f;
  camera.backgroundColor = engine::Color::Black();
  object.SetTag("MainCamera");
  return object.transform();
}

}  // namespace Ryzo::Scripts::Scenes
