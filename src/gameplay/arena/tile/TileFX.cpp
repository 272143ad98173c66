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
void ActivateAndPlay(const engine::Ref<engine::ParticleSystem>& fx) {
  if (engine::ParticleSystem* p = fx.Get()) {
    p->gameObject().SetActive(true);
    p->Play();
  }
}
}  // namespace

void TileFX::Initialize() {
  _tileHop = GetComponentInParent<Tile::TileHop>(true);
  for (const auto* fx : {&changeColorFX, &highlightFX, &hitGroundWithColorChangeFX, &hitGroundWithDropFX,
                         &hitGroundFX, &ballHitFX})
    Activate(*fx, false);
}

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
  const float duration = controller ? controller->ConfigFields().showColorTileDuration : 0.0f;
  _fade.Kill();
  _fade = Vel_Package::FadeTween(*this, 0, 1, duration, [ref = groupFX](float v) {
    if (Vel_Package::FadeGroup* g = ref.Get()) g->AlphaChanged()(v);
  });
}

void TileFX::HitGround() {
  Tile::TileHop* tile = _tileHop.Get();
  if (!tile) return;
  switch (tile->HitGroundFX()) {
    case TileHitGroundFX::ChangeColor: ActivateAndPlay(hitGroundWithColorChangeFX); break;
    case TileHitGroundFX::Drop: ActivateAndPlay(hitGroundWithDropFX); break;
    case TileHitGroundFX::Normal: ActivateAndPlay(hitGroundFX); break;
  }
}

void TileFX::BallHit(float newPositionX) {
  engine::ParticleSystem* spark = ballHitFX.Get();
  if (!spark) return;
  glm::vec3 position = spark->transform().position();
  position.x = newPositionX;
  spark->transform().SetPosition(position);
  ActivateAndPlay(ballHitFX);
}

void TileFX::Restore() {
  _fade.Kill();
  for (const auto* fx : {&changeColorFX, &highlightFX, &hitGroundWithColorChangeFX, &hitGroundWithDropFX,
                         &hitGroundFX, &ballHitFX})
    if (engine::ParticleSystem* p = fx->Get()) p->Stop(false, true);
  if (engine::ParticleSystem* spark = ballHitFX.Get()) spark->transform().SetLocalPosition(glm::vec3(0.0f));
  if (Vel_Package::FadeGroup* group = groupFX.Get()) group->AlphaChanged()(1);
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
