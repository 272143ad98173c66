#pragma once
// Base of every run component (path, tiles, decorations, timeline, colours, character, camera, score).
// A run component lives under the arena root, so it finds the run's controller on its own object or a
// parent the first time it asks, and keeps it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ryzo::Scripts::Gameplay::Main {

class HopController;

class HopChild : public engine::Component {
 public:
  // The run's controller; null only when the component sits outside an arena.
  Main::HopController* HopController();
  // Lets a test or a builder point the component at a controller that is not among its parents.
  void SetHopController(Main::HopController* controller);

 protected:
  engine::Ref<Main::HopController> _hopController;
};

}  // namespace Ryzo::Scripts::Gameplay::Main
