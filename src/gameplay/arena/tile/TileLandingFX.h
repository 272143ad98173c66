#pragma once
// The landing effects of a run's tiles: one particle system per kind of landing, shared by every tile,
// and a burst of it emitted where each landing happened. A burst plays out even when its tile leaves
// the view before the particles die.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "gameplay/arena/tile/TileEnums.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileLandingFX : public engine::Component {
 public:
  // Each emits one burst per landing: its rate over its duration, from the landing point along the
  // tile's up. They never play on their own.
  engine::Ref<engine::ParticleSystem> hitGroundWithColorChangeFX;
  engine::Ref<engine::ParticleSystem> hitGroundWithDropFX;
  engine::Ref<engine::ParticleSystem> hitGroundFX;
  engine::Ref<engine::ParticleSystem> ballHitFX;

  // The ground effect of kind, on the tile.
  void HitGround(TileHitGroundFX kind, const engine::Transform& tile);
  // The spark at world x on the tile, at the tile's height and forward position.
  void BallHit(float x, const engine::Transform& tile);
  // Bursts still emitting.
  int Emitting() const { return static_cast<int>(_bursts.size()); }

 protected:
  // After the landings of the frame, as a system's own emission comes after its particles moved.
  void LateUpdate() override;

 private:
  struct Burst {
    engine::Ref<engine::ParticleSystem> system;
    glm::vec3 position;
    glm::quat rotation;
    float time = 0;  // seconds into the system's duration
    float owed = 0;  // fraction of a particle owed to the next frame
  };
  void Start(const engine::Ref<engine::ParticleSystem>& system, const glm::vec3& position, const glm::quat& rotation);

  std::vector<Burst> _bursts;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
