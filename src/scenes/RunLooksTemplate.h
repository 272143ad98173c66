#pragma once
// The run's looks beyond the theme's scenery: the lights that lead the way over long gaps between
// tiles, and the drop's and highlights' pulse (flash, lens kick, the way's glow).
#include "gameplay/main/HopController.h"
#include "manager/MapType.h"

namespace Ryzo::Scripts::Scenes {

// Builds them into an arena whose camera rig (with its run camera) is already set up: the lead-in
// lights under the arena root (they are placed in the world), the way's glow under the rig, the flash
// on the run camera.
void BuildRunLooks(Manager::MapType map, Gameplay::Main::HopController& hop);

}  // namespace Ryzo::Scripts::Scenes
