/*
 * Places the character on the arena path and judges its landings. Init poses it and queues one
 * timed check per remaining tile; StartPlay hooks up the steering, which just stores a lateral
 * position. LateUpdate then applies that position at the current run time while the game is
 * playing. A queued check goes through CheckCollisionImpact, which either hits the tile or starts
 * the fall.
 */
#include "gameplay/player/CharacterMainController.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundEffects.h"
#include "engine/core/Assert.h"
#include "engine/core/Rotation.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/player/CharacterActionController.h"
#include "gameplay/player/ProgressLink.h"
#include "gameplay/score/ScoreController.h"

namespace Ryzo::Scripts::Gameplay::Player {

namespace {
// The index is a position in the tile list, while Init passes tile->Index(), so the two numberings
// must agree.
Arena::Tile::TileHop& TileAt(Main::HopController& hop, int index) {
  const auto& tiles = hop.ArenaTileController();
  PH_ASSERT(tiles, "landing checks need the arena's tile controller");
  const auto& list = tiles->TileHops();
  PH_ASSERT(index >= 0 && index < static_cast<int>(list.size()), "tile index past the tile list");
  const auto& tile = list[static_cast<std::size_t>(index)];
  PH_ASSERT(tile, "a tile of the list was destroyed during the run");
  return *tile;
}
}  // namespace

void CharacterMainController::Init() {
  const int look = ProgressLink::PlayerRendererID();
  for (const CharacterRenderer& renderer : characterRenderers)
    if (renderer.characterObject) renderer.characterObject->SetActive(renderer.characterID == look);

  // The flags are reset before anything else so that a new run does not inherit the end state of
  // the last one.
  _checkImpact = true;
  _isEnd = false;
  _isFinish = false;
  UpdatePosition();
  if (actionController) actionController->Init();
  if (ballFlyFX) ballFlyFX->Stop(true);

  if (Main::HopController* hop = HopController(); hop && hop->ActionController() && hop->ArenaTileController()) {
    const float seekTime = hop->SeekTime();
    engine::Ref<CharacterMainController> self(this);
    // A revived run resumes on a tile's time: that tile was judged in the failed run.
    for (const auto& tile : hop->ArenaTileController()->TileHops()) {
      // The comparison is strict: with a seek time of 12, a tile at 12 is skipped and one at 12.5
      // is scheduled.
      if (!tile || tile->Timestamp() <= seekTime) continue;
      const int index = tile->Index();
      hop->ActionController()->AddHopAction(tile->Timestamp(), [self, index] {
        // _checkImpact is read when the action fires, so clearing it silences checks already
        // queued without removing them.
        if (self && self->_checkImpact) self->CheckCollisionImpact(index);
      });
    }
  }
  _isInitialized = true;
}

// The callback clamps before storing, so the character and the camera get the same value: with
// manScaleX 2, a position of 3 becomes 2. manScaleX must not be negative, as std::clamp needs its
// bounds in order.
void CharacterMainController::StartPlay() {
  Main::HopController* hop = HopController();
  if (!hop || !hop->SwipeConsoleController()) return;
  engine::Ref<CharacterMainController> self(this);
  engine::Ref<Main::HopController> hopRef(hop);
  hop->SwipeConsoleController()->OnPositionChanged = [self, hopRef](float position) {
    if (!self || !hopRef) return;
    const float limit = hopRef->ConfigFields().manScaleX;
    self->_xPosition = std::clamp(position, -limit, limit);
    if (const auto& camera = hopRef->CameraController()) camera->SetXPosition(self->_xPosition);
  };
}

void CharacterMainController::PlaceAt(float t) {
  Main::HopController* hop = HopController();
  if (!hop || !hop->ArenaPathController()) return;
  const auto& path = *hop->ArenaPathController();
  const auto p = path.GetPoint(t, _xPosition, _yPosition);
  // The second point lies lockAt further along with the same lateral offset and height, so the
  // facing follows the path and not the steering or the hop. With lockAt at 0 both points would
  // coincide and leave no direction.
  const auto q = path.GetPoint(t + hop->ConfigFields().lockAt, _xPosition, _yPosition);
  transform().SetPositionAndRotation(p.position, engine::LookRotation(q.position - p.position, p.Upward()));
  PlaceIdleAt(t);
}

// GetPoint is called without offsets here, so the idle path stays on the path itself while the
// character steers and hops above it.
void CharacterMainController::PlaceIdleAt(float t) {
  Main::HopController* hop = HopController();
  if (!hop || !hop->ArenaPathController() || !hop->IdlePath()) return;
  const auto bare = hop->ArenaPathController()->GetPoint(t);
  hop->IdlePath()->SetPositionAndRotation(bare.position, bare.rotation);
}

void CharacterMainController::UpdatePosition() {
  if (Main::HopController* hop = HopController()) PlaceAt(hop->TimePlaying());
}

// Uses the stored end time in place of the run clock; lateral position and height are still read
// live, so they can go on changing.
void CharacterMainController::UpdatePositionEnd() { PlaceAt(_timeEnd); }

void CharacterMainController::UpdateIdlePath() {
  if (Main::HopController* hop = HopController()) PlaceIdleAt(hop->TimePlaying());
}

void CharacterMainController::CheckCollisionImpact(int index) {
  Main::HopController* hop = HopController();
  if (!hop) return;
  // IsImpact stands first so that it runs, and reports its judgement, even when isImmortal would
  // let the landing pass anyway.
  if (IsImpact(index) || hop->ConfigFields().isImmortal) {
    HitTile(index);
  } else if (actionController) {
    actionController->Die();
  }
}

// Turns the lateral gap into world units with viewRange and sorts it into nested bands. With a
// tile size of 7, up to 2 is Perfect, up to 3.5 Great and up to 7 Cool. A gap of 0.5 at viewRange
// 6 gives 3, hence Great. The tests must run from narrow to wide, or the wider band would swallow
// the others.
bool CharacterMainController::IsImpact(int index) {
  Main::HopController* hop = HopController();
  PH_ASSERT(hop, "a landing check outside an arena");
  const Arena::Tile::TileHop& tile = TileAt(*hop, index);
  const auto& config = hop->ConfigFields();
  const float d = std::abs(tile.XPosition() - _xPosition) * config.viewRange;
  const float s = config.worldSpaceTileSize;
  const auto& score = hop->ScoreController();
  if (d <= s / 3.5f) {
    if (score) {
      score->SetStatus(Score::ScoreStatus::Perfect);
      // The status is set before the streak is asked for, so this landing is already reported by
      // then.
      if (score->IsPerfectConsecutive() && ballFlyFX) ballFlyFX->Play(true);
    }
  } else if (d <= s / 2.0f) {
    if (score) score->SetStatus(Score::ScoreStatus::Great);
    if (ballFlyFX) ballFlyFX->Stop(true);
  } else if (d <= s) {
    if (score) score->SetStatus(Score::ScoreStatus::Cool);
    if (ballFlyFX) ballFlyFX->Stop(true);
  }
  return d <= s;
}

void CharacterMainController::HitTile(int index) {
  Main::HopController* hop = HopController();
  PH_ASSERT(hop, "a landing outside an arena");
  Arena::Tile::TileHop& tile = TileAt(*hop, index);
  tile.Hit(_xPosition);
  ProgressLink::PlaySound(Scripts::Audio::SoundEffect::Land);
  if (const auto& score = hop->ScoreController()) score->SetOnsetIndex(tile.Index());
}

void CharacterMainController::LateUpdate() {
  // Once _isEnd is set, placement is left to explicit calls such as UpdatePositionEnd; updating
  // here as well would pull the character back to the run clock.
  if (!_isInitialized || _isEnd) return;
  Main::HopController* hop = HopController();
  if (hop && hop->CurrentGameState() == Main::GameState::Playing) UpdatePosition();
}

}  // namespace Ryzo::Scripts::Gameplay::Player
