/*
 * Runs one tile from placement to removal. Calculate derives its times, Init places and hides it,
 * BeginView starts any sideways movement, PhaseStart shows it, Hit plays the landing and PhaseEnd
 * hides it. The ground, effects and visible part are either the tile's own or, when lookPool is
 * set, a look borrowed in PhaseStart and returned in PhaseEnd. Set-up calls are recorded for a
 * borrowing tile and replayed on the look, so lookPool has to be set before them.
 */
#include "gameplay/arena/tile/TileHop.h"

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/FuncArenaPath.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/arena/tile/TileFX.h"
#include "gameplay/arena/tile/TileGround.h"
#include "gameplay/arena/tile/TileLook.h"
#include "gameplay/arena/tile/TileLookPool.h"
#include "gameplay/main/HopController.h"
#include "gameplay/map/MapColorController.h"
#include "toolkit/BlankBehaviour.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

Tile::TileGround* TileHop::TileGround() const { return tileGround.Get(); }
Tile::TileFX* TileHop::TileFX() const { return tileFX.Get(); }

using engine::tween::Ease;
using engine::tween::TweenEngine;

namespace {
// Scale-in of a tile coming into view, and the landing animations (seconds, world units).
constexpr float kAppearSeconds = 0.5f;
constexpr float kHitSeconds = 0.15f;
constexpr float kDropHeight = -2.75f;
constexpr float kDropScale = 0.25f;
constexpr float kBounceHeight = -1.75f;
constexpr float kBounceScale = 0.85f;

void SetUniformScale(engine::Transform& transform, float scale) { transform.SetLocalScale(glm::vec3(scale)); }

void SetWorldHeight(engine::Transform& transform, float height) {
  glm::vec3 position = transform.position();
  position.y = height;
  transform.SetPosition(position);
}
}  // namespace

Vel_Package::BlankBehaviour* TileHop::MoveAction() const { return _moveAction.Get(); }

// Asks the map at the moment of the call, so a tile coming into view late gets the colour of that
// time. Without a controller or map it is 0.
int TileHop::ColorID() {
  Main::HopController* controller = HopController();
  if (!controller) return 0;
  Map::MapColorController* map = controller->MapColorController().Get();
  return map ? map->CurrentColorID() : 0;
}

// A timestamp of 10, start duration of 3, duration of 2 and end duration of 1 give a view from 7,
// an end at 12 and removal at 13.
void TileHop::Calculate() {
  _startTimestamp = _timestamp - _startDuration;
  _endTimestamp = _timestamp + _duration;
  _notExistTimestamp = _endTimestamp + _endDuration;
}

void TileHop::PlaceOnPath() {
  Main::HopController* controller = HopController();
  Arena::ArenaPathController* path = controller ? controller->ArenaPathController().Get() : nullptr;
  // Without a path the tile stays where it is.
  if (!path || !path->HasPath()) return;
  const auto point = path->GetPoint(_timestamp, _xPosition, _yPosition);
  transform().SetPositionAndRotation(point.position, point.rotation);
}

void TileHop::Init() {
  // Both the tile generator and the tile controller call Init. The timestamp and x position must
  // be set before the first call, as later ones do not place the tile again.
  if (_isInitialized) return;
  _isInitialized = true;
  PlaceOnPath();
  // Hidden first: the parts switched off below then only flip their own flag instead of each
  // walking its subtree, which adds up over a whole level of tiles.
  gameObject().SetActive(false);
  if (Tile::TileGround* ground = tileGround.Get()) ground->Initialize();
  if (Tile::TileFX* fx = tileFX.Get()) fx->Initialize();
  _hitGroundFX = TileHitGroundFX::Normal;
}

void TileHop::BeginView() {
  // A second SetMove would add another step to the same event and take the already shifted
  // _xPosition as its origin.
  if (_isBeginView) return;
  _isBeginView = true;
  if (_isMove) SetMove();
}

void TileHop::SetMove() {
  // Copied because each step overwrites _xPosition; the movement is worked out from the starting
  // values, so it does not drift.
  const float originTime = _timestamp;
  const float originX = _xPosition;
  if (!_moveAction) {
    Vel_Package::BlankBehaviour* existing = GetComponent<Vel_Package::BlankBehaviour>();
    _moveAction = existing ? existing : &gameObject().AddComponent<Vel_Package::BlankBehaviour>();
  }
  auto step = [self = engine::Ref<TileHop>(this), originTime, originX] {
    TileHop* tile = self.Get();
    Main::HopController* controller = tile ? tile->HopController() : nullptr;
    if (!controller) return;
    const float range = controller->ArenaTileGenerator() ? controller->ArenaTileGenerator()->TileSwitchPrams().tileGenerateRange
                                                         : 0.0f;
    tile->_xPosition = FuncArenaPath::GetXPosition(controller->TimePlaying(), originTime, originX, range, range);
    tile->PlaceOnPath();
  };
  _moveAction->events.onUpdate.push_back(step);
  // Run once now, so the tile is in place before the first update event.
  step();
}

bool TileHop::BorrowsLook() const { return static_cast<bool>(lookPool); }

void TileHop::BorrowLook() {
  TileLook& look = lookPool->Lend(transform());
  _look = &look;
  tileGround = look.tileGround;
  tileFX = look.tileFX;
  renderers = look.renderers;
  // The look as Init and the run's set-up would have left it, had the tile carried it all along.
  if (Tile::TileGround* ground = tileGround.Get()) ground->Initialize();
  if (Tile::TileFX* fx = tileFX.Get()) fx->Initialize();
  // Replayed after both Initialize calls, which switch off every variant and face effect and would
  // undo the set-up. The recorded order matters too: a first-setup colour replaces the start
  // colour shown before it.
  for (const LookSetUp& setUp : _lookSetUps) ApplySetUp(setUp);
}

void TileHop::GiveBackLook() {
  // The animations hold the visible part; the next tile to borrow it must not inherit them.
  _scaleTween.Kill();
  _moveTween.Kill();
  // Kept in a local, so the tile has dropped its own references before the look goes back to the
  // pool.
  TileLook* look = _look.Get();
  _look.Reset();
  tileGround.Reset();
  tileFX.Reset();
  renderers.Reset();
  if (look && lookPool) lookPool->GiveBack(*look);
}

// The value is a colour id for the two colour kinds and a TileFaceFX for FaceFX.
void TileHop::ApplySetUp(const LookSetUp& setUp) {
  switch (setUp.kind) {
    case LookSetUp::Kind::StartColor:
      if (Tile::TileGround* ground = tileGround.Get()) ground->InitStartColor(setUp.value);
      break;
    case LookSetUp::Kind::FirstSetupColor:
      if (Tile::TileGround* ground = tileGround.Get()) ground->ChangeColorFirstSetup(setUp.value);
      break;
    case LookSetUp::Kind::FaceFX:
      if (Tile::TileFX* fx = tileFX.Get()) fx->SetFaceTileFX(static_cast<TileFaceFX>(setUp.value));
      break;
  }
}

void TileHop::SetUpLook(LookSetUp setUp) {
  // Kept even while a look is at hand, so that a look borrowed again would get it too.
  if (BorrowsLook()) _lookSetUps.push_back(setUp);
  // While the tile has no look, the references are empty and this does nothing; the record above
  // does the work later.
  ApplySetUp(setUp);
}

void TileHop::PhaseStart() {
  if (BorrowsLook() && !_look) BorrowLook();
  engine::Transform* visible = renderers.Get();
  // The first tile appears at once, at full size and alpha, and skips the landed check below.
  if (_index == 0) {
    if (visible) SetUniformScale(*visible, 1);
    gameObject().SetActive(true);
    if (Tile::TileGround* ground = tileGround.Get()) ground->PhaseStart(true);
    if (Tile::TileFX* fx = tileFX.Get()) fx->PhaseStart(true);
    return;
  }
  // Scaled to 0 before the object is switched on, so it does not flash at full size.
  if (visible) SetUniformScale(*visible, 0);
  gameObject().SetActive(true);
  if (visible) {
    _scaleTween.Kill();
    _scaleTween = TweenEngine::Main()
                      .To<float>([r = renderers] { return r ? r->localScale().x : 1.0f; },
                                 [r = renderers](float s) {
                                   if (r) SetUniformScale(*r, s);
                                 },
                                 1.0f, kAppearSeconds)
                      .SetEase(Ease::OutQuad)
                      .SetOwner([self = engine::Ref<TileHop>(this)] { return static_cast<bool>(self); });
  }
  if (Tile::TileGround* ground = tileGround.Get()) ground->PhaseStart(false);
  if (Tile::TileFX* fx = tileFX.Get()) fx->PhaseStart(false);
  Main::HopController* controller = HopController();
  // A tile may first be seen after its own time, as when a run starts partway through it. With a
  // timestamp of 10 and a duration of 4, one first seen at 12 gets the landed look at once. This
  // follows the ground's PhaseStart, which picks the variant and turns its light sprite on.
  if (controller && _timestamp <= controller->TimePlaying()) {
    if (Tile::TileGround* ground = tileGround.Get()) ground->ChangeTypeColor();
  }
}

void TileHop::PhaseEnd() {
  gameObject().SetActive(false);
  if (_look) GiveBackLook();
}

void TileHop::Hit() { Hit(_xPosition); }

void TileHop::Hit(float characterXPosition) {
  // Removing the mover stops the sideways steps, so the tile stays where the last one put it while
  // the landing plays.
  if (Vel_Package::BlankBehaviour* move = _moveAction.Get()) engine::DestroyImmediate(*move);
  _moveAction.Reset();

  Main::HopController* controller = HopController();
  Arena::ArenaPathController* path = controller ? controller->ArenaPathController().Get() : nullptr;
  Tile::TileFX* fx = tileFX.Get();
  if (fx) {
    // The character's x is relative to the path, so the path turns it into a world x at the tile's
    // time. Without a path the tile's own world x is used.
    const float landingX = path && path->HasPath()
                               ? path->GetPoint(_timestamp, characterXPosition, _yPosition).position.x
                               : transform().position().x;
    fx->BallHit(landingX);
    fx->HitGround();
  }
  if (Tile::TileGround* ground = tileGround.Get()) ground->ChangeTypeColor();

  engine::Transform* visible = renderers.Get();
  // The effects and the landed colour come before this, so they do not depend on a visible part.
  if (!visible) return;
  // The scale-in may still be running when the landing comes soon after the tile appears, and two
  // tweens would then set the same scale.
  _scaleTween.Kill();
  _moveTween.Kill();
  auto alive = [self = engine::Ref<TileHop>(this)] { return static_cast<bool>(self); };
  // Read and written in world space, so the drop and bounce heights are absolute, not offsets from
  // the tile.
  auto height = [r = renderers] { return r ? r->position().y : 0.0f; };
  auto setHeight = [r = renderers](float y) {
    if (r) SetWorldHeight(*r, y);
  };
  auto scale = [r = renderers] { return r ? r->localScale().x : 1.0f; };
  auto setScale = [r = renderers](float s) {
    if (r) SetUniformScale(*r, s);
  };
  TweenEngine& tweens = TweenEngine::Main();
  // A drop has no way back: the visible part sinks to -2.75, shrinks to a quarter and stays so.
  if (_hitGroundFX == TileHitGroundFX::Drop) {
    _moveTween = tweens.To<float>(height, setHeight, kDropHeight, kHitSeconds).SetEase(Ease::Linear).SetOwner(alive);
    _scaleTween = tweens.To<float>(scale, setScale, kDropScale, kHitSeconds).SetEase(Ease::Linear).SetOwner(alive);
    return;
  }
  // One bounce: down and back, squashed and back, each leg as long as the other.
  _moveTween = tweens.To<float>(height, setHeight, kBounceHeight, kHitSeconds).SetEase(Ease::Linear).SetOwner(alive);
  // The return leg goes into the same field, so that a kill in GiveBackLook reaches whichever leg
  // is running. With 0.15 seconds a leg, the bounce is over after 0.3.
  _moveTween.OnComplete([this, height, setHeight, alive] {
    _moveTween = TweenEngine::Main().To<float>(height, setHeight, 0.0f, kHitSeconds).SetEase(Ease::Linear).SetOwner(alive);
  });
  _scaleTween = tweens.To<float>(scale, setScale, kBounceScale, kHitSeconds).SetEase(Ease::Linear).SetOwner(alive);
  _scaleTween.OnComplete([this, scale, setScale, alive] {
    _scaleTween = TweenEngine::Main().To<float>(scale, setScale, 1.0f, kHitSeconds).SetEase(Ease::Linear).SetOwner(alive);
  });
}

void TileHop::SetTileFaceFX(TileFaceFX kind) {
  _faceFX = kind;
  SetUpLook({LookSetUp::Kind::FaceFX, static_cast<int>(kind)});
}

// Stored on the tile and not on the look, so it needs no replay; TileFX reads it on landing. Call
// it after Init, which sets Normal.
void TileHop::SetTileHitGroundFX(TileHitGroundFX kind) { _hitGroundFX = kind; }

void TileHop::InitStartColor(int id) { SetUpLook({LookSetUp::Kind::StartColor, id}); }

void TileHop::ChangeColorFirstSetup(int id) { SetUpLook({LookSetUp::Kind::FirstSetupColor, id}); }

// A tile not yet in view has no look to fade: it takes the map's colour when it comes into view, which
// is this colour by then (the map changes first).
void TileHop::ChangeColor(int id) {
  if (Tile::TileGround* ground = tileGround.Get()) ground->ChangeColor(id);
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
