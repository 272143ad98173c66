/*
 * Steps the tiles through their states from the run clock. Init computes their times, sorts them
 * and resets the window; while the game is Playing, LateUpdate has UpdateTiles turn state changes
 * into phase calls on the tiles. UpdateColor does not fade anything itself but queues the change
 * on the action timeline.
 */
#include "gameplay/arena/tile/ArenaTileController.h"

#include <algorithm>

#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/arena/tile/ViewStep.h"
#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

void ArenaTileController::Init() {
  for (const auto& tile : _tileHops)
    if (tile) tile->Calculate();
  // Stable, so tiles with equal timestamps keep the order they were added in; an empty reference
  // sorts as time 0. It needs the times to be in place, and the window walks the resulting order.
  std::ranges::stable_sort(_tileHops, {}, [](const engine::Ref<TileHop>& tile) {
    return tile ? tile->Timestamp() : 0.0f;
  });
  for (const auto& tile : _tileHops)
    if (tile) tile->Init();
  _window.Reset();
}

void ArenaTileController::InitStartColor(int startColorIndex) {
  for (const auto& tile : _tileHops)
    if (tile) tile->InitStartColor(startColorIndex);
}

void ArenaTileController::UpdateColor(int newColorIndex, float timestamp) {
  Main::HopController* controller = HopController();
  Actions::HopActionController* timeline = controller ? controller->ActionController().Get() : nullptr;
  if (!timeline) return;
  for (const auto& ref : _tileHops) {
    TileHop* tile = ref.Get();
    if (!tile || tile->IsTileColorChange()) continue;
    // For a change at 20 and a start duration of 3, tiles timed 20 to 23 fade. One at 24 comes
    // into view at 21 and takes the new colour then.
    if (timestamp <= tile->Timestamp() && tile->Timestamp() <= timestamp + tile->StartDuration()) {
      timeline->AddHopAction(timestamp, [ref, newColorIndex] {
        if (TileHop* t = ref.Get()) t->ChangeColor(newColorIndex);
      });
    }
  }
}

void ArenaTileController::UpdateTiles() {
  Main::HopController* controller = HopController();
  if (!controller) return;
  const float t = controller->TimePlaying();
  _window.Visit(_tileHops, t, [](const TileHop& tile) { return tile.State(); }, [t](TileHop& tile) {
    TileState state = tile.State();
    const ViewChange change = StepViewState(state, t, tile.StartTimestamp(), tile.Timestamp(), tile.EndTimestamp(),
                                            tile.NotExistTimestamp());
    if (change == ViewChange::Stay) return;
    tile.SetState(state);
    if (change == ViewChange::Remove) {
      tile.PhaseEnd();
    } else {
      // BeginView goes first so that a moving tile stands at its place for this moment before
      // PhaseStart shows it.
      tile.BeginView();
      tile.PhaseStart();
    }
  });
}

void ArenaTileController::LateUpdate() {
  Main::HopController* controller = HopController();
  if (controller && controller->CurrentGameState() == Main::GameState::Playing) UpdateTiles();
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
