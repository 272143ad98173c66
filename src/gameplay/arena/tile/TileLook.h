#pragma once
// TileLook: the visible part of a tile (its colour variants, its effects and their fades), kept apart
// from the tile's record so that a level of a thousand tiles makes only as many looks as are ever in
// view at once. A look is lent to a tile when it comes into view and given back when it leaves.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileGround;
class TileFX;

class TileLook : public engine::Component {
 public:
  engine::Ref<Tile::TileGround> tileGround;
  engine::Ref<Tile::TileFX> tileFX;
  engine::Ref<engine::Transform> renderers;  // what the tile's animations scale and move

  // Back to the state the template made it in: fades stopped and undone, particles dropped, the visible
  // part at rest. The next tile then sees a look no other tile has touched.
  void Restore();
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
