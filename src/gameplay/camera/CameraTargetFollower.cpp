/*
 * Puts the linked transform, if there is one, at this object's world position and rotation on each
 * call.
 */
#include "gameplay/camera/CameraTargetFollower.h"

namespace Ryzo::Scripts::Gameplay::Camera {

void CameraTargetFollower::ForceUpdate() {
  if (!cameraTargetFollower) return;
  const engine::Transform& own = transform();
  cameraTargetFollower->SetPositionAndRotation(own.position(), own.rotation());
}

}  // namespace Ryzo::Scripts::Gameplay::Camera
