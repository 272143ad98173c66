#pragma once
// Runs the lateral layout on the run's level and creates one tile object per tile, handing them to the
// tile controller, and fills the look pool with as many looks as the level ever has tiles in view.
// Second of the run components the controller starts.
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "gameplay/main/HopChild.h"
#include "levels/TileSwitchParam.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileHop;
class TileLookPool;

class ArenaTileGenerator : public Main::HopChild {
 public:
  Levels::TileSwitchParam tileSwitchPrams;
  engine::Ref<engine::Transform> tileShow;  // parent of the tile objects
  engine::Template<TileHop> tilePrefab;
  engine::Ref<TileLookPool> tileLookPool;  // what the tiles show while in view; none: tiles carry their own

  const Levels::TileSwitchParam& TileSwitchPrams() const { return tileSwitchPrams; }
  engine::Transform* TileShow() const { return tileShow.Get(); }
  const engine::Template<TileHop>& TilePrefab() const { return tilePrefab; }

  void Init();
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
