/*
 * Draws the particle system on the same object as canvas polygons. PopulateGeometry has
 * ParticleDraw::Build turn the particles into quads and collects each one, through the add
 * callback, as a four-cornered polygon with its own colour and blend. MainTexture picks the
 * texture for them separately.
 */
#include "engine/ui/UIParticleSystem.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleArt.h"
#include "engine/render/ParticleDraw.h"
#include "engine/render/Renderer.h"

namespace engine {

void UIParticleSystem::Awake() {
  Graphic::Awake();
  // Called for its effects: it adds a missing particle system and makes the switch to local space,
  // unless an earlier call has done so.
  system();
}

ParticleSystem& UIParticleSystem::system() {
  auto* own = gameObject().GetComponent<ParticleSystem>();
  if (!own) own = &gameObject().AddComponent<ParticleSystem>();
  // Done once only, so a later change to world space is not undone by the next call.
  if (!_placedLocally) {
    own->main.simulationSpace = ParticleSystem::SimulationSpace::Local;
    _placedLocally = true;
  }
  return *own;
}

TextureId UIParticleSystem::MainTexture(Renderer& renderer) {
  const auto* art = gameObject().GetComponent<ParticleArt>();
  return art && art->texture != kNoTexture ? art->texture : renderer.ParticleTexture();
}

void UIParticleSystem::PopulateGeometry(std::vector<UIPolygon>& out) {
  const ParticleSystem& particles = system();
  if (particles.particleCount() == 0) return;
  const Color own = DrawColor(1.0f);
  // A world-space system's world is the screen's pixels.
  const bool local = particles.main.simulationSpace == ParticleSystem::SimulationSpace::Local;
  // Polygons are given in the element's own space, so world-space particles are brought back into
  // it by the inverse matrix; local ones already are there.
  const glm::mat4 place = local ? glm::mat4(1.0f) : glm::inverse(transform().localToWorldMatrix());
  const auto add = [&](const Quad& quad) {
    static constexpr glm::vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const glm::vec2 uvs[4] = {quad.uv.min, {quad.uv.max.x, quad.uv.min.y}, quad.uv.max, {quad.uv.min.x, quad.uv.max.y}};
    UIPolygon polygon;
    for (int i = 0; i < 4; ++i) polygon.Add({glm::vec2(quad.transform * glm::vec4(kCorners[i], 0.0f, 1.0f)), uvs[i]});
    // A polygon with its own colour does not get the graphic's, so that is multiplied in here.
    polygon.color = quad.color * own;
    polygon.blend = quad.blend;
    out.push_back(polygon);
  };
  // The texture comes from MainTexture; the quads only give shape, colour and blend.
  const glm::vec3 emitter = local ? glm::vec3(0.0f) : transform().position();
  ParticleDraw::Build(particles, gameObject().GetComponent<ParticleArt>(), place, ParticleFacing{}, 1.0f,
                      Time::time() + Time::deltaTime(), kNoTexture, add, emitter);
}

}  // namespace engine
