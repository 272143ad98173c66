#pragma once
// The tile of a theme: one colour variant per colour set (ids 1 to 4) and its effects.
#include "engine/core/Template.h"
#include "gameplay/arena/tile/TileHop.h"
#include "manager/MapType.h"

namespace Ryzo::Scripts::Scenes {

engine::Template<Gameplay::Arena::Tile::TileHop> TileTemplate(Manager::MapType map);

}  // namespace Ryzo::Scripts::Scenes
