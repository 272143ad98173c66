#pragma once
// Put on screens that must show no banner: hides its background and asks the platform to hide the banner.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Ryzo::Scripts::Services {

class HiddenBanner : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> bg;

 protected:
  void OnEnable() override;
};

}  // namespace Ryzo::Scripts::Services
