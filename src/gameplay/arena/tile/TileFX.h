#pragma once
// A tile's effects: the face effect while in view (highlight or colour change), faded in with the tile
// by the fade group, and on landing the ground effect and the spark where the character actually
// landed, both played on the run's shared landing effects.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/tile/TileEnums.h"
#include "gameplay/arena/tile/TileLandingFX.h"
#include "toolkit/fade/FadeGroup.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileHop;

class TileFX : public engine::Component {
 public:
  engine::Ref<Vel_Package::FadeGroup> groupFX;
  engine::Ref<engine::ParticleSystem> changeColorFX;
  engine::Ref<engine::ParticleSystem> highlightFX;
  engine::Ref<TileLandingFX> landingFX;

  engine::ParticleSystem* ChangeColorFX() const { return changeColorFX.Get(); }
  engine::ParticleSystem* HighlightFX() const { return highlightFX.Get(); }
  TileLandingFX* LandingFX() const { return landingFX.Get(); }
  Tile::TileHop* TileHop() const;

  // Finds the tile; both face effects off.
  void Initialize();
  // The effect stays on for the tile's life.
  void SetFaceTileFX(TileFaceFX kind);
  void PhaseStart(bool isStartTile);
  // Plays the ground effect of the tile's HitGroundFX.
  void HitGround();
  // Plays the spark at world x, at the tile's height and forward position.
  void BallHit(float newPositionX);
  // As the template made it: no fade running, the group at full alpha, no particles.
  void Restore();

 private:
  engine::Ref<Tile::TileHop> _tileHop;
  engine::tween::Tween _fade;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
