#pragma once
// Copies its own world pose onto one other transform (the scene's camera), so the lens can be authored as
// a child of the camera rig while the camera itself lives elsewhere.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Ryzo::Scripts::Gameplay::Camera {

class CameraTargetFollower : public engine::Component {
 public:
  // The transform to move; may be empty.
  engine::Ref<engine::Transform> cameraTargetFollower;

  void ForceUpdate();
};

}  // namespace Ryzo::Scripts::Gameplay::Camera
