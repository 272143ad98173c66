#pragma once
// TileLookPool: the looks of a run's tiles. Tiles borrow one when they come into view and give it back
// when they leave, so the arena makes as many looks as are ever in view at once instead of one per
// tile. The pool's object stays inactive: a look waiting in it never wakes up.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileLook;
class TileLandingFX;

class TileLookPool : public engine::Component {
 public:
  engine::Template<TileLook> lookPrefab;
  engine::Ref<TileLandingFX> landingFX;  // where every look plays its landings

  // Makes looks until count wait in the pool.
  void Fill(int count);
  // A waiting look (a new one when none waits), moved under tile with its local values at rest.
  TileLook& Lend(engine::Transform& tile);
  // Restored and waiting again.
  void GiveBack(TileLook& look);

  int Waiting() const { return static_cast<int>(_waiting.size()); }
  int Made() const { return _made; }

 private:
  TileLook& Make();

  std::vector<engine::Ref<TileLook>> _waiting;
  int _made = 0;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
