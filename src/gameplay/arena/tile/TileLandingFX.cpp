/*
 * Landings only queue a burst with its own place, clock and particle debt; LateUpdate then
 * advances the queued bursts and emits them. Because the system is moved to a burst's spot just
 * before it emits, overlapping landings can share one system. A burst that has run its duration,
 * or whose system is gone, leaves the list in the same pass.
 */
#include "gameplay/arena/tile/TileLandingFX.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

void TileLandingFX::Start(const engine::Ref<engine::ParticleSystem>& system, const glm::vec3& position,
                          const glm::quat& rotation) {
  if (system) _bursts.push_back({.system = system, .position = position, .rotation = rotation});
}

void TileLandingFX::HitGround(TileHitGroundFX kind, const engine::Transform& tile) {
  switch (kind) {
    case TileHitGroundFX::ChangeColor:
      Start(hitGroundWithColorChangeFX, tile.position(), tile.rotation());
      break;
    case TileHitGroundFX::Drop:
      Start(hitGroundWithDropFX, tile.position(), tile.rotation());
      break;
    case TileHitGroundFX::Normal:
      Start(hitGroundFX, tile.position(), tile.rotation());
      break;
  }
}

void TileLandingFX::BallHit(float x, const engine::Transform& tile) {
  glm::vec3 position = tile.position();
  position.x = x;
  Start(ballHitFX, position, tile.rotation());
}

void TileLandingFX::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  std::erase_if(_bursts, [dt](Burst& burst) {
    engine::ParticleSystem* system = burst.system.Get();
    if (!system) return true;
    // The floor keeps the divisions by duration finite for a zero-length system.
    const float duration = std::max(system->main.duration, 1e-4f);
    const float elapsed = dt * system->main.simulationSpeed;
    // Cut to the time left, so a long frame cannot emit past the end.
    const float step = std::min(elapsed, duration - burst.time);
    burst.owed += system->emission.rateOverTime.Evaluate(burst.time / duration) * step;
    // Only whole particles can be emitted: 1.5 owed emits 1 and carries 0.5 on.
    const float whole = std::floor(burst.owed);
    burst.owed -= whole;
    if (whole > 0) {
      system->transform().SetPositionAndRotation(burst.position, burst.rotation);
      system->Emit(static_cast<int>(whole));
    }
    burst.time += elapsed;
    return burst.time >= duration;
  });
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
