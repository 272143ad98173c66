#pragma once
// A tile's effects: the face effect while in view (highlight or colour change), the ground effect on
// landing and the spark where the character actually landed. The fade group fades them in with the tile.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/tile/TileEnums.h"
#include "toolkit/fade/FadeGroup.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileHop;

class TileFX : public engine::Component {
 public:
  engine::Ref<Vel_Package::FadeGroup> groupFX;
  engine::Ref<engine::ParticleSystem> changeColorFX;
  engine::Ref<engine::ParticleSystem> highlightFX;
  engine::Ref<engine::ParticleSystem> hitGroundWithColorChangeFX;
  engine::Ref<engine::ParticleSystem> hitGroundWithDropFX;
  engine::Ref<engine::ParticleSystem> hitGroundFX;
  engine::Ref<engine::ParticleSystem> ballHitFX;

  engine::ParticleSystem* ChangeColorFX() const { return changeColorFX.Get(); }
  engine::ParticleSystem* HighlightFX() const { return highlightFX.Get(); }
  engine::ParticleSystem* HitGroundWithColorChangeFX() const { return hitGroundWithColorChangeFX.Get(); }
  engine::ParticleSystem* HitGroundWithDropFX() const { return hitGroundWithDropFX.Get(); }
  engine::ParticleSystem* HitGroundFX() const { return hitGroundFX.Get(); }
  engine::ParticleSystem* BallHitFX() const { return ballHitFX.Get(); }
  Tile::TileHop* TileHop() const;

  // Finds the tile; every effect off.
  void Initialize();
  // The effect stays on for the tile's life.
  void SetFaceTileFX(TileFaceFX kind);
  void PhaseStart(bool isStartTile);
  // Plays the ground effect of the tile's HitGroundFX.
  void HitGround();
  // Plays the spark at world x, keeping its height and forward position.
  void BallHit(float newPositionX);
  // As the template made it: no fade running, the group at full alpha, no particles, the spark back in
  // its place.
  void Restore();

 private:
  engine::Ref<Tile::TileHop> _tileHop;
  engine::tween::Tween _fade;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
