#pragma once
// Keeps its object alive across scene switches.
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace Vel_Package {

class DontDestroy : public engine::Component {
 protected:
  void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
};

}  // namespace Vel_Package
