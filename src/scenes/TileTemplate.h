#pragma once
// The tile of every theme (the record the run keeps for each tile), the look a theme's tiles borrow
// while in view (one colour variant per colour set, ids 1 to 4, and the face effects) and the landing
// effects all its tiles share.
#include "engine/core/Template.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/arena/tile/TileLandingFX.h"
#include "gameplay/arena/tile/TileLook.h"
#include "manager/MapType.h"

namespace Ryzo::Scripts::Scenes {

engine::Template<Gameplay::Arena::Tile::TileHop> TileTemplate();
engine::Template<Gameplay::Arena::Tile::TileLook> TileLookTemplate(Manager::MapType map);
engine::Template<Gameplay::Arena::Tile::TileLandingFX> TileLandingTemplate(Manager::MapType map);

}  // namespace Ryzo::Scripts::Scenes
