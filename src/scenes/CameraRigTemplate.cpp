#include "scenes/CameraRigTemplate.h"

#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "gameplay/camera/CameraTargetFollower.h"

namespace Ryzo::Scripts::Scenes {

namespace {
// World units behind and above the rig's path point. From there the ball (at the rig's point) lies
// about 29 degrees below the horizon; tilting the lens 16 degrees down puts it 13 degrees below the
// centre of a 60 degree view, in the lower third of a portrait screen, with the path ahead filling the
// rest.
constexpr float kLensBehind = 16.0f;
constexpr float kLensHeight = 9.0f;
constexpr float kLensPitchDegrees = 16.0f;
}  // namespace

engine::Template<Gameplay::Camera::CameraController> CameraRigTemplate() {
  return []() -> Gameplay::Camera::CameraController& {
    engine::SceneObject& rig = engine::SceneObject::Create("Camera Rig");
    auto& controller = rig.AddComponent<Gameplay::Camera::CameraController>();
    engine::SceneObject& lens = engine::SceneObject::Create("Lens", &rig.transform());
    lens.transform().SetLocalPosition({0, kLensHeight, -kLensBehind});
    lens.transform().SetLocalRotation(engine::EulerDegrees(kLensPitchDegrees, 0, 0));
    controller.cameraTarget = &lens.AddComponent<Gameplay::Camera::CameraTargetFollower>();
    return controller;
  };
}

}  // namespace Ryzo::Scripts::Scenes
