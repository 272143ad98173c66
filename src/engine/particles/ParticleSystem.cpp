/*
 * Keeps a list of live particles and advances it by the frame time on each Update. The public
 * calls pick their target systems first and then act on each one alone, through the private
 * per-system methods. Simulate moves and expires existing particles before it emits new ones, so a
 * newborn stays at its origin until the next step. Emission state (_emitting, _time, _emitDebt) is
 * separate from the particle list, which keeps ageing after emission stops.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

Color32 Color32::From(const Color& color) {
  // Clamping first keeps the cast in range for colours beyond 0..1; 0.5 becomes 127.5 and rounds
  // to 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

Color Color32::ToColor() const {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

float MinMaxCurve::Evaluate(float t) const {
  switch (mode) {
    case Mode::Constant:
      return constant;
    case Mode::TwoConstants:
      return constantMax;
    case Mode::Curve:
    case Mode::TwoCurves:
      return curve.Evaluate(t) * curveMultiplier;
  }
  return constant;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren)) system->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (ParticleSystem* system : Targets(withChildren)) system->StopSelf(clear);
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Targets(withChildren)) system->_particles.clear();
}

void ParticleSystem::PlaySelf() {
  // The cycle restarts only from the stopped state; calling this on a playing system keeps its
  // time and debt but still counts as a play.
  if (!_playing) {
    _time = 0.0f;
    _emitDebt = 0.0f;
  }
  _playing = true;
  _emitting = true;
  ++_playCount;
}

void ParticleSystem::StopSelf(bool clear) {
  _emitting = false;
  _playing = false;
  if (clear) _particles.clear();
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t n = std::min(out.size(), _particles.size());
  std::copy_n(_particles.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> in, int size) {
  // The clamp covers a negative size and a size larger than the span, so the end iterator stays
  // inside in.
  const auto n =
      static_cast<std::size_t>(std::clamp(size, 0, std::min(main.maxParticles, static_cast<int>(in.size()))));
  _particles.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::Emit(int count) {
  const bool local = main.simulationSpace == SimulationSpace::Local;
  // A local particle starts at the object's own origin and moves along its own y axis; a world one
  // takes the transform's position and up direction at this moment.
  const glm::vec3 origin = local ? glm::vec3(0.0f) : transform().position();
  const glm::vec3 up = local ? glm::vec3(0.0f, 1.0f, 0.0f) : transform().up();
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < main.maxParticles; ++i) {
    _particles.push_back({.position = origin,
                          .velocity = up * main.startSpeed,
                          .startLifetime = main.startLifetime,
                          .remainingLifetime = main.startLifetime,
                          .startSize = main.startSize,
                          .startColor = Color32::From(main.startColor)});
  }
}

void ParticleSystem::Simulate(float seconds) {
  const float dt = seconds * main.simulationSpeed;
  if (dt <= 0.0f) return;
  for (Particle& p : _particles) {
    p.position += p.velocity * dt;
    p.remainingLifetime -= dt;
  }
  // Runs before emission so that expired particles free room under maxParticles in the same step.
  std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

  if (_emitting) {
    // The floor keeps a zero duration from dividing by zero below or reaching fmod as a zero
    // divisor.
    const float duration = std::max(main.duration, 1e-4f);
    // step is the share of dt that may emit. With duration 5, _time 4.99 and dt 0.02, a one-shot
    // emits for only 0.01 s, though its particles moved for the full 0.02.
    float step = dt;
    // A non-looping cycle emits only up to its end.
    if (!main.loop) step = std::min(step, duration - _time);
    if (emission.enabled && step > 0.0f) {
      // Carries the fraction between steps so that low rates still emit. At 10 per second and
      // 0.016 s a step adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
      _emitDebt += emission.rateOverTime.Evaluate(_time / duration) * step;
      const int whole = static_cast<int>(std::floor(_emitDebt));
      _emitDebt -= static_cast<float>(whole);
      Emit(whole);
    }
    _time += dt;
    if (_time >= duration) {
      if (main.loop) {
        // Keeps the overshoot so loops don't drift: 5.01 in a 5 s cycle continues at 0.01.
        _time = std::fmod(_time, duration);
      } else {
        _time = duration;
        _emitting = false;
      }
    }
  }
  // A finished one-shot counts as playing until its last particle is gone.
  if (_playing && !_emitting && !main.loop && _particles.empty()) _playing = false;
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace engine
