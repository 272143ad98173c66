#pragma once
// Picks and switches a tile's colour variant. The variant of id c is the first of tileColors with
// colorID c; every tile template holds one per colour set of its theme.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/arena/tile/TileColor.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileHop;

class TileGround : public engine::Component {
 public:
  std::vector<engine::Ref<TileColor>> tileColors;

  const std::vector<engine::Ref<TileColor>>& TileColors() const { return tileColors; }
  Tile::TileHop* TileHop() const;
  TileColor* CurrentTile() const { return _currentTile.Get(); }

  void Initialize();
  void InitStartColor(int colorID);
  // A colour-change tile keeps the colour set up for it; any other shows the map's current colour.
  void PhaseStart(bool isStartTile);
  // Cross-fade to another variant.
  void ChangeColor(int newColorID);
  // Instant switch, used while the run is set up.
  void ChangeColorFirstSetup(int newColorID);
  void ChangeTypeColor();
  // Every variant as the template made it, none in use.
  void Restore();

  // The variant of that id, or null (logged: the template lacks a colour set).
  TileColor* Find(int colorID) const;

 private:
  engine::Ref<Tile::TileHop> _tileHop;
  engine::Ref<TileColor> _currentTile;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
