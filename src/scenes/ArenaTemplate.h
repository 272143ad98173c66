#pragma once
// The arena of one theme as an object template: the run controller on the root and every run component
// under it, with all references set, built inactive so the gameplay controller can hand it the song
// before anything wakes up.
#include "engine/core/Template.h"
#include "gameplay/main/HopController.h"
#include "manager/MapType.h"

namespace Ryzo::Scripts::Scenes {

engine::Template<Gameplay::Main::HopController> ArenaTemplate(Manager::MapType map);

}  // namespace Ryzo::Scripts::Scenes
