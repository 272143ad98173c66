#pragma once

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

// The phase in which a tile was first seen; a tile changes state at most twice (into it, then NotExist).
enum class TileState { None = 0, Start = 1, Rhythm = 2, End = 3, NotExist = 4 };

// The face effect a tile shows while in view.
enum class TileFaceFX { ChangeColor = 0, Highlight = 1 };

// The effect played when the character lands.
enum class TileHitGroundFX { ChangeColor = 0, Drop = 1, Normal = 2 };

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
