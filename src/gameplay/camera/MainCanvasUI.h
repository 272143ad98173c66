#pragma once
// Binds its UI canvas to the UI camera, and binds it again whenever a scene switch took the camera away.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace Ryzo::Scripts::Gameplay::Camera {

class MainCanvasUI : public engine::Component {
 public:
  engine::Ref<engine::Canvas> thisCanvas;  // looked up on its own object when unset

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Ryzo::Scripts::Gameplay::Camera
