#include "engine/render/ParticleDraw.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleArt.h"

namespace engine {

namespace {

// World units a flat particle floats above its emitter's plane, clear of the surface it spreads over.
constexpr float kFlatLift = 0.1f;

std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

float Unit(std::uint32_t& state) {
  state = Mix(state + 0x9e3779b9u);
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// A direction on the unit sphere, the same for the same seed.
glm::vec3 Direction(std::uint32_t seed) {
  const float z = Unit(seed) * 2.0f - 1.0f;
  const float angle = Unit(seed) * 6.2831853f;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

float LifeAlpha(const ParticleArt& art, float life) {
  float alpha = 1.0f;
  if (art.fadeIn > 0.0f) alpha = std::min(alpha, life / art.fadeIn);
  if (art.fadeOut > 0.0f) alpha = std::min(alpha, (1.0f - life) / art.fadeOut);
  return std::clamp(alpha, 0.0f, 1.0f);
}

thread_local std::vector<Particle> scratch;

}  // namespace

int ParticleDraw::Build(const ParticleSystem& system, const ParticleArt* art, const glm::mat4& place,
                        const ParticleFacing& facing, float alpha, float now, TextureId defaultTexture,
                        const std::function<void(const Quad&)>& emit, glm::vec3 emitter) {
  static const ParticleArt kDefault;
  const ParticleArt& look = art ? *art : kDefault;
  const int count = system.particleCount();
  if (count == 0 || alpha <= 0.0f) return 0;
  scratch.resize(static_cast<std::size_t>(count));
  system.GetParticles(scratch);

  ParticleFacing face = facing;
  glm::vec3 lift{0.0f};
  if (look.flat) {
    const glm::quat turn = system.transform().rotation();
    face.right = turn * glm::vec3(1.0f, 0.0f, 0.0f);
    face.up = turn * glm::vec3(0.0f, 0.0f, 1.0f);
    // A local system's positions (the lift among them) are still to be placed; its quads are not.
    const bool local = system.main.simulationSpace == ParticleSystem::SimulationSpace::Local;
    lift = local ? glm::vec3(0.0f, kFlatLift, 0.0f) : turn * glm::vec3(0.0f, kFlatLift, 0.0f);
  }
  int emitted = 0;
  std::int64_t previousBirth = INT64_MIN;
  std::uint32_t sameBirth = 0;  // particles of one burst are born identical; this tells them apart
  for (const Particle& p : scratch) {
    const float lifetime = std::max(p.startLifetime, 1e-4f);
    const float age = std::clamp(p.startLifetime - p.remainingLifetime, 0.0f, lifetime);
    const float life = age / lifetime;
    const auto birth = static_cast<std::int64_t>(std::llround((now - age) * 2000.0));
    sameBirth = birth == previousBirth ? sameBirth + 1 : 0;
    previousBirth = birth;

    Color color = p.startColor.ToColor() * look.tint;
    color.a *= alpha * LifeAlpha(look, life);
    if (color.a <= 0.0f) continue;

    const std::uint32_t seed = Mix(static_cast<std::uint32_t>(birth) * 31u + sameBirth);
    glm::vec3 world = look.followsEmitter ? emitter + p.velocity * age : p.position;
    glm::vec3 motion = p.velocity;
    if (look.flat) {  // spreads where it was born instead of flying off
      world -= p.velocity * age;
      motion = glm::vec3(0.0f);
    }
    if (look.area != glm::vec3(0.0f)) {
      std::uint32_t state = seed ^ 0xa511e9b3u;
      world += look.areaCentre +
               glm::vec3(Unit(state) * 2.0f - 1.0f, Unit(state) * 2.0f - 1.0f, Unit(state) * 2.0f - 1.0f) * look.area;
    }
    if (look.spread != 0.0f) {
      const glm::vec3 drift = Direction(seed) * look.spreadAxes;
      world += drift * (look.spread * age);
      motion += drift * look.spread;
    }
    if (look.gravity != 0.0f) {
      world.y -= 0.5f * look.gravity * age * age;
      motion.y -= look.gravity * age;
    }
    const glm::vec3 centre = glm::vec3(place * glm::vec4(world + lift, 1.0f));
    if (facing.nearFade > 0.0f) {
      const float ahead = glm::dot(centre - facing.eye, facing.forward);
      const float cut = facing.nearFade / 3.0f;
      if (ahead <= cut) continue;
      color.a *= std::min(1.0f, (ahead - cut) / (facing.nearFade - cut));
    }
    const float size = p.startSize * look.sizeScale * (1.0f + (look.endSize - 1.0f) * life);
    if (size <= 0.0f) continue;

    glm::vec3 across = face.right * size;
    glm::vec3 along = face.up * size;
    if (look.stretch) {
      // Streak along the motion as seen by the viewer; a particle moving at the viewer stays square.
      const glm::vec3 moved = glm::vec3(place * glm::vec4(motion, 0.0f));
      const glm::vec2 onScreen{glm::dot(moved, face.right), glm::dot(moved, face.up)};
      const float speed = glm::length(onScreen);
      if (speed > 1e-3f) {
        const glm::vec2 d = onScreen / speed;
        const glm::vec3 dir = face.right * d.x + face.up * d.y;
        const glm::vec3 side = face.right * -d.y + face.up * d.x;
        along = dir * (size * 4.0f);
        across = side * size;
      }
    }
    Quad quad;
    quad.transform = glm::mat4(glm::vec4(across, 0.0f), glm::vec4(along, 0.0f),
                               glm::vec4(glm::cross(face.right, face.up), 0.0f), glm::vec4(centre, 1.0f));
    quad.color = color;
    quad.texture = look.texture != kNoTexture ? look.texture : defaultTexture;
    quad.blend = look.blend;
    quad.sortingOrder = look.sortingOrder;
    emit(quad);
    ++emitted;
  }
  return emitted;
}

}  // namespace engine
