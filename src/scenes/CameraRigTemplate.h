#pragma once
// The run camera's rig as an object template: the CameraController rides the path; its "Lens" child sits
// behind and above the character, tilted down the path, and carries the scene's camera through its
// CameraTargetFollower. Set the follower's cameraTargetFollower to the camera the arena draws with.
#include "engine/core/Template.h"
#include "gameplay/camera/CameraController.h"

namespace Ryzo::Scripts::Scenes {

// Vertical field of view (degrees) the lens layout is authored for.
inline constexpr float kRunCameraFieldOfView = 60.0f;

engine::Template<Gameplay::Camera::CameraController> CameraRigTemplate();

}  // namespace Ryzo::Scripts::Scenes
