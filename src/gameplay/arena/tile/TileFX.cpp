/*
 * Switches a tile's face effects on, fades them in, and passes landings to the shared
 * TileLandingFX. Initialize must come first, since PhaseStart and HitGround read the fade time and
 * the ground effect from the tile it finds.
 */
#include "gameplay/arena/tile/TileFX.h"

#include "engine/core/SceneObject.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/main/HopController.h"
#include "toolkit/fade/FadeTween.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

Tile::TileHop* TileFX::TileHop() const { return _tileHop.Get(); }

namespace {
void Activate(const engine::Ref<engine::ParticleSystem>& fx, bool active) {
  if (engine::ParticleSystem* p = fx.Get()) p->gameObject().SetActive(active);
}
}  // namespace

void TileFX::Initialize() {
  _tileHop = GetComponentInParent<Tile::TileHop>(true);
  Activate(changeColorFX, false);
  Activate(highlightFX, false);
}

// Switches one effect on and leaves the other as it is, so calls with both kinds show both.
// Initialize is what turns them off.
void TileFX::SetFaceTileFX(TileFaceFX kind) {
  if (kind == TileFaceFX::Highlight) Activate(highlightFX, true);
  if (kind == TileFaceFX::ChangeColor) Activate(changeColorFX, true);
}

void TileFX::PhaseStart(bool isStartTile) {
  Vel_Package::FadeGroup* group = groupFX.Get();
  if (!group) return;
  if (isStartTile) {
    group->AlphaChanged()(1);
    return;
  }
  Tile::TileHop* tile = _tileHop.Get();
  Main::HopController* controller = tile ? tile->HopController() : nullptr;
  // Without a tile or controller the duration is 0.
  const float duration = controller ? controller->ConfigFields().showColorTileDuration : 0.0f;
  _fade.Kill();
  _fade = Vel_Package::FadeTween(*this, 0, 1, duration, [ref = groupFX](float v) {
    if (Vel_Package::FadeGroup* g = ref.Get()) g->AlphaChanged()(v);
  });
}

void TileFX::HitGround() {
  Tile::TileHop* tile = _tileHop.Get();
  TileLandingFX* landing = landingFX.Get();
  if (tile && landing) landing->HitGround(tile->HitGroundFX(), transform());
}

// Needs no tile, unlike HitGround, which has to ask the tile for its kind of effect.
void TileFX::BallHit(float newPositionX) {
  if (TileLandingFX* landing = landingFX.Get()) landing->BallHit(newPositionX, transform());
}

// Stops the particles but leaves the effect objects switched on or off as they are; Initialize
// switches them off when a look is borrowed again.
void TileFX::Restore() {
  _fade.Kill();
  for (const auto* fx : {&changeColorFX, &highlightFX})
    if (engine::ParticleSystem* p = fx->Get()) p->Stop(false, true);
  if (Vel_Package::FadeGroup* group = groupFX.Get()) group->AlphaChanged()(1);
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
