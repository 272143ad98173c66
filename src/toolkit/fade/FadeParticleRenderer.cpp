#include "toolkit/fade/FadeParticleRenderer.h"

#include <cmath>

namespace Vel_Package {

using engine::MinMaxCurve;

void FadeParticleRenderer::GetRenderObject() {
  _mainRender = GetComponent<engine::ParticleSystem>();
  if (!_mainRender) return;
  _startColor = _mainRender->main.startColor;
  _startAlphaSelf = _startColor.a;
  const int n = GetMaxParticle();
  _particles.assign(n > 0 ? static_cast<std::size_t>(n) : 0, engine::Particle{});
}

int FadeParticleRenderer::GetMaxParticle() const {
  const engine::ParticleSystem* system = _mainRender.Get();
  if (!system) return 0;
  if (system->main.loop) return system->main.maxParticles;
  const MinMaxCurve& rate = system->emission.rateOverTime;
  float perSecond = 0.0f;
  if (rate.mode == MinMaxCurve::Mode::Constant) perSecond = rate.constant;
  if (rate.mode == MinMaxCurve::Mode::TwoConstants) perSecond = rate.constantMax;
  return static_cast<int>(std::ceil(perSecond * system->main.duration));
}

void FadeParticleRenderer::UpdateAlpha(float value) {
  engine::ParticleSystem* system = _mainRender.Get();
  if (!system) return;
  const engine::Color color = FadedColor(value);
  if (!_particles.empty()) {
    const int live = system->GetParticles(_particles);
    if (live > 0) {
      const auto packed = engine::Color32::From(color);
      for (engine::Particle& particle : _particles) particle.startColor = packed;
    }
    system->SetParticles(_particles, live);
  }
  system->main.startColor = color;
}

}  // namespace Vel_Package
