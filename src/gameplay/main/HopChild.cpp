#include "gameplay/main/HopChild.h"

#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Main {

Main::HopController* HopChild::HopController() {
  if (Main::HopController* found = _hopController.Get()) return found;
  // Inactive parents count too: arena templates are built inactive and activated afterwards.
  Main::HopController* found = GetComponentInParent<Main::HopController>(true);
  if (found) _hopController = found;
  return found;
}

void HopChild::SetHopController(Main::HopController* controller) { _hopController = controller; }

}  // namespace Ryzo::Scripts::Gameplay::Main
