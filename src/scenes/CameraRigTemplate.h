#pragma once
// The run camera's rig as an object template: the CameraController rides the path; its "Lens" child sits
// behind and above the character, tilted down the path. The scene's camera ("Run Camera", built by
// RunCamera) is a separate object the lens's CameraTargetFollower carries; the theme's scenery (way
// layers, sky, props, ambient effects, floor) is built under the rig so it stays in view along the path.
#include "engine/core/Template.h"
#include "gameplay/camera/CameraController.h"

namespace engine {
class Transform;
}

namespace Ryzo::Scripts::Scenes {

// Vertical field of view (degrees) the lens layout is authored for: a long lens, so the tiles a hop or
// two ahead come out large while the ball, nearer, keeps the room it needs to swing sideways.
inline constexpr float kRunCameraFieldOfView = 30.0f;
// Downward tilt of the lens, degrees.
inline constexpr float kRunCameraPitchDegrees = 10.5f;

// Where the far end of a level path meets the sky on screen (0 bottom, 1 top): skies are painted and
// placed for it.
float RunCameraHorizon();

engine::Template<Gameplay::Camera::CameraController> CameraRigTemplate();

// The object the run is drawn from: a perspective camera tagged "MainCamera" under parent. Point the
// rig's CameraTargetFollower at its transform.
engine::Transform& RunCamera(engine::Transform& parent);

}  // namespace Ryzo::Scripts::Scenes
