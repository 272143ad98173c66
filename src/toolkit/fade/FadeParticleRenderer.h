#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "toolkit/fade/FadeObjectBase.h"

namespace Vel_Package {

// Fades the particle system on its own object: the particles alive now and the ones emitted later.
class FadeParticleRenderer : public FadeObjectBase {
 public:
  engine::ParticleSystem* MainRender() const { return _mainRender.Get(); }
  // Room for every particle the system can have at once; empty when that is 0. Allocated on first use,
  // since thousands of tiles capture their systems and few of them ever fade live particles.
  const std::vector<engine::Particle>& Particles() const;

  void GetRenderObject() override;
  void UpdateAlpha(float value) override;
  // Looping: the particle cap. One-shot: rate over time (constant, or upper constant) times duration,
  // rounded up; curve rates give 0, which leaves live particles alone.
  int GetMaxParticle() const;

 private:
  engine::Ref<engine::ParticleSystem> _mainRender;
  std::size_t _capacity = 0;
  mutable std::vector<engine::Particle> _particles;
};

}  // namespace Vel_Package
