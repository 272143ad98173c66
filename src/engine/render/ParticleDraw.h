#pragma once
// Turns a particle system's live particles into quads: camera-facing squares (or streaks along their
// motion), sized and faded over their life as its ParticleArt says.
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;
class ParticleArt;

struct ParticleFacing {
  glm::vec3 right{1.0f, 0.0f, 0.0f};  // the viewer's right and up, in the space quads are made in
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  // Particles closer to the eye than nearFade (world units ahead along forward) fade out, and vanish
  // at a third of it: a glow drifting past the lens would otherwise fill the screen. 0: no fade.
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  float nearFade = 0.0f;
};

class ParticleDraw {
 public:
  // Calls emit with one quad per visible particle. place maps the system's simulation space into the
  // target space (identity for world particles in world views); alpha multiplies every particle (fade groups); now is
  // the game time at the end of this frame's simulation (Time::time() + Time::deltaTime()), which keeps each particle's
  // drift direction the same from frame to frame. Returns how many quads it emitted.
  // emitter: the system's position now in its simulation space (used by followsEmitter).
  static int Build(const ParticleSystem& system, const ParticleArt* art, const glm::mat4& place,
                   const ParticleFacing& facing, float alpha, float now, TextureId defaultTexture,
                   const std::function<void(const Quad&)>& emit, glm::vec3 emitter = glm::vec3(0.0f));
};

}  // namespace engine
