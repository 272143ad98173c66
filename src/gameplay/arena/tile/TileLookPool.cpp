/*
 * Keeps idle looks as a stack: lending takes the one on top or makes a new one, and giving back
 * resets the look before stacking it again.
 */
#include "gameplay/arena/tile/TileLookPool.h"

#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"
#include "gameplay/arena/tile/TileFX.h"
#include "gameplay/arena/tile/TileLook.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

TileLook& TileLookPool::Make() {
  PH_ASSERT(lookPrefab, "a tile look pool needs the look template");
  ++_made;
  TileLook& look = engine::Instantiate(lookPrefab, &transform());
  // Wired here because looks filled ahead and looks made on demand both pass through Make.
  if (TileFX* fx = look.tileFX.Get()) fx->landingFX = landingFX;
  return look;
}

void TileLookPool::Fill(int count) {
  _waiting.reserve(static_cast<std::size_t>(count));
  while (Waiting() < count) _waiting.emplace_back(Make());
}

// Looks destroyed while waiting are dropped from the back first, so the one taken is alive.
TileLook& TileLookPool::Lend(engine::Transform& tile) {
  while (!_waiting.empty() && !_waiting.back()) _waiting.pop_back();
  TileLook* look = nullptr;
  if (_waiting.empty()) {
    look = &Make();
  } else {
    look = _waiting.back().Get();
    _waiting.pop_back();
  }
  look->transform().SetParent(&tile, false);
  return *look;
}

void TileLookPool::GiveBack(TileLook& look) {
  look.Restore();
  look.transform().SetParent(&transform(), false);
  _waiting.emplace_back(look);
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
