#pragma once
// Keeps the run's tiles in time order, moves each through its states as the run clock advances (after
// every per-frame update, while Playing) and schedules the colour fades of tiles already in view.
#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/arena/tile/ViewWindow.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileHop;

class ArenaTileController : public Main::HopChild {
 public:
  // Ascending Timestamp after Init.
  std::vector<engine::Ref<TileHop>>& TileHops() { return _tileHops; }
  const std::vector<engine::Ref<TileHop>>& TileHops() const { return _tileHops; }

  void Init();
  void InitStartColor(int startColorIndex);
  // Fades to newColorIndex at timestamp the tiles that are in view then and still ahead of the character.
  void UpdateColor(int newColorIndex, float timestamp);
  void Begin() { UpdateTiles(); }
  // The state step at the current run time.
  void UpdateTiles();

 protected:
  void LateUpdate() override;

 private:
  std::vector<engine::Ref<TileHop>> _tileHops;
  ViewWindow<TileHop> _window;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
