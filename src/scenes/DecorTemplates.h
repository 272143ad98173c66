#pragma once
// The scenery pieces of each theme, standing on the left of the path as made (the generator turns them
// for the right side): a sprite per colour set, or a skeletal prop whose skin follows the colour.
#include <vector>

#include "engine/core/Template.h"
#include "gameplay/arena/decor/DecorHop.h"
#include "manager/MapType.h"

namespace Ryzo::Scripts::Scenes {

std::vector<engine::Template<Gameplay::Arena::Decor::DecorHop>> DecorTemplates(Manager::MapType map);
// Smaller pieces added half a beat or a beat after a decoration.
std::vector<engine::Template<Gameplay::Arena::Decor::DecorHop>> DecorAboveTemplates(Manager::MapType map);

}  // namespace Ryzo::Scripts::Scenes
