/*
 * Captures a particle system's start colour and, on each fade, recolours both the living particles
 * and the colour new ones start with. Capture only records how large the particle buffer must be;
 * the first fade that finds living particles allocates it.
 */
#include "toolkit/fade/FadeParticleRenderer.h"

#include <algorithm>
#include <cmath>

namespace Vel_Package {

using engine::MinMaxCurve;

void FadeParticleRenderer::GetRenderObject() {
  _mainRender = GetComponent<engine::ParticleSystem>();
  if (!_mainRender) return;
  _startColor = _mainRender->main.startColor;
  _startAlphaSelf = _startColor.a;
  _capacity = static_cast<std::size_t>(std::max(GetMaxParticle(), 0));
  // Drops the old buffer, so the next use allocates it at the new capacity.
  _particles.clear();
}

const std::vector<engine::Particle>& FadeParticleRenderer::Particles() const {
  if (_particles.size() != _capacity) _particles.assign(_capacity, engine::Particle{});
  return _particles;
}

int FadeParticleRenderer::GetMaxParticle() const {
  const engine::ParticleSystem* system = _mainRender.Get();
  if (!system) return 0;
  if (system->main.loop) return system->main.maxParticles;
  const MinMaxCurve& rate = system->emission.rateOverTime;
  float perSecond = 0.0f;
  if (rate.mode == MinMaxCurve::Mode::Constant) perSecond = rate.constant;
  if (rate.mode == MinMaxCurve::Mode::TwoConstants) perSecond = rate.constantMax;
  // A one-shot system emitting 2.5 per second for 3 seconds gives 7.5, rounded up to 8.
  return static_cast<int>(std::ceil(perSecond * system->main.duration));
}

void FadeParticleRenderer::UpdateAlpha(float value) {
  engine::ParticleSystem* system = _mainRender.Get();
  if (!system) return;
  const engine::Color color = FadedColor(value);
  // Most faded systems are idle: the buffer is only needed once there are particles to recolour.
  if (_capacity > 0 && system->particleCount() > 0) {
    Particles();
    const int live = system->GetParticles(_particles);
    if (live > 0) {
      const auto packed = engine::Color32::From(color);
      // The whole buffer is recoloured, but only the first live entries are handed back below.
      for (engine::Particle& particle : _particles) particle.startColor = packed;
    }
    system->SetParticles(_particles, live);
  }
  // Set even when nothing is alive, so particles emitted later match the fade.
  system->main.startColor = color;
}

}  // namespace Vel_Package
