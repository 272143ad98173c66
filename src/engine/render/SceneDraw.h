#pragma once
// SceneDraw: the scene's side of the draw step. It walks every loaded scene (and the persistent one) in
// hierarchy order, skipping inactive subtrees and UI canvases (they draw themselves), gathers what is visible (sprites,
// particle systems, skeletal props) and submits it once per world camera into the renderer's open frame.
//
// Subtrees under a CanvasGroup are screen-space backdrops (skies): they draw behind the camera's world
// view in layout units of a 1080 x 1920 screen centred on the group's object, faded by the group's alpha
// (groups multiply down the tree). The camera's clear moves to that backdrop view so it stays visible.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class SceneObject;
class ParticleSystem;
class ParticleArt;
class Camera;

struct SceneDrawStats {
  int cameras = 0;
  int sprites = 0;    // quads of sprites and skeleton parts, summed over cameras
  int particles = 0;  // quads of particles, summed over cameras
  int culled = 0;     // world quads left out for lying behind a camera or past its far plane
};

class SceneDraw {
 public:
  static constexpr glm::vec2 kBackdropSize{1080.0f, 1920.0f};  // layout units of a backdrop view

  // Drawn for particle systems without their own texture.
  TextureId particleTexture = kNoTexture;

  // Submits the scene for every enabled camera that draws the default layer. contentAspect: width over
  // height of the frame's content area; now: game time at the end of this frame (see ParticleDraw).
  SceneDrawStats Submit(Renderer& renderer, float contentAspect, float now);
  // The same, with the running Application's clock.
  SceneDrawStats Submit(Renderer& renderer, float contentAspect);

 private:
  struct SpriteItem {
    glm::mat4 transform;  // unit square to world (or to the backdrop's layout space)
    UvRect uv;
    Color color;
    TextureId texture;
    BlendMode blend;
    int sortingOrder;
    int backdrop;  // index into _backdrops, -1 for the world
    glm::vec3 centre;
    float radius;
  };
  struct ParticleItem {
    const ParticleSystem* system;
    const ParticleArt* art;
    glm::mat4 space;  // the system's simulation space to the world (identity for world particles)
    float alpha;
    int backdrop;
  };
  struct WalkState {
    glm::mat4 world;
    float alpha;
    int backdrop;
  };
  void Walk(const SceneObject& object, WalkState state);
  void AddSprite(const glm::mat4& world, const WalkState& state, glm::vec2 size, UvRect uv, Color color,
                 TextureId texture, BlendMode blend, int sortingOrder);
  void SubmitCamera(Renderer& renderer, const Camera& camera, float contentAspect, float now, SceneDrawStats& stats);

  std::vector<SpriteItem> _sprites;
  std::vector<ParticleItem> _particles;
  std::vector<glm::mat4> _backdrops;  // world to the backdrop's layout space, per group root
};

}  // namespace engine
