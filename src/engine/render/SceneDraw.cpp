/*
 * Draws in two stages: Submit walks the scene trees once, filling the sprite, particle and
 * backdrop lists, then SubmitCamera replays those lists for each camera that draws the default
 * layer. Alpha and the backdrop index travel down the walk in WalkState, so an item already
 * carries its faded colour and its target space when it is stored. Items refer to backdrops by
 * index and to particle systems by pointer, so the lists serve only the Submit that filled them.
 * The renderer's frame must be open, because views and quads go straight into it.
 */
#include "engine/render/SceneDraw.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleArt.h"
#include "engine/render/ParticleDraw.h"
#include "engine/render/SkeletonArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

// Reaches ParticleDraw through the camera's facing only; backdrop particles get a default
// ParticleFacing instead.
constexpr float kParticleNearFade = 6.0f;  // world units

// Builds translation * rotation * scale directly: scaling the rotation's columns applies the scale
// first, and the last column then takes the position.
glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.localRotation());
  const glm::vec3& s = t.localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(t.localPosition(), 1.0f);
  return m;
}

// Largest distance from the centre to a corner of the unit square under m.
float QuadRadius(const glm::mat4& m) {
  // Columns 0 and 1 are the square's edge vectors, so this is half the diagonal by Pythagoras,
  // taking the edges as perpendicular: a 3 by 4 quad gives 2.5.
  return 0.5f * std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) + glm::dot(glm::vec3(m[1]), glm::vec3(m[1])));
}

}  // namespace

SceneDrawStats SceneDraw::Submit(Renderer& renderer, float contentAspect) {
  return Submit(renderer, contentAspect, Time::time() + Time::deltaTime());
}

SceneDrawStats SceneDraw::Submit(Renderer& renderer, float contentAspect, float now) {
  SceneDrawStats stats;
  const std::vector<Camera*> cameras = Camera::allCameras();
  const bool anyWorldCamera =
      std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) { return c->DrawsLayer(kDefaultLayer); });
  // Returns before any view is added. The lists keep their old items, which nothing reads before a
  // later Submit clears them.
  if (!anyWorldCamera) return stats;

  _sprites.clear();
  _particles.clear();
  _backdrops.clear();
  const WalkState root{glm::mat4(1.0f), 1.0f, -1};
  for (int i = 0; i < SceneManager::sceneCount(); ++i) {
    const Scene& scene = SceneManager::GetSceneAt(i);
    for (int r = 0; r < scene.rootCount(); ++r) Walk(scene.GetRoot(r), root);
  }
  const Scene& persistent = SceneManager::PersistentScene();
  for (int r = 0; r < persistent.rootCount(); ++r) Walk(persistent.GetRoot(r), root);

  for (const Camera* camera : cameras)
    if (camera->DrawsLayer(kDefaultLayer)) SubmitCamera(renderer, *camera, contentAspect, now, stats);
  return stats;
}

// The state comes by value, so what an object changes reaches its own subtree but not its
// siblings.
void SceneDraw::Walk(const SceneObject& object, WalkState state) {
  if (!object.activeInHierarchy()) return;
  state.world = state.world * LocalMatrix(object.transform());
  // This pass runs before anything is added, so a group's alpha and backdrop also cover sprites on
  // the same object, whatever the order of its components.
  for (int i = 0; i < object.componentCount(); ++i) {
    const Component& component = object.GetComponentAt(i);
    if (!component.IsAlive()) continue;
    if (dynamic_cast<const Canvas*>(&component)) return;  // UI: the canvases draw themselves
    if (const auto* group = dynamic_cast<const CanvasGroup*>(&component)) {
      state.alpha *= group->alpha;
      // Only the outermost group opens a backdrop; one nested inside it just multiplies alpha, so
      // 0.5 within 0.5 gives 0.25. The inverse puts that group's origin at (0, 0) of the layout
      // space and needs a non-zero scale on the whole path to the group.
      if (state.backdrop < 0) {
        _backdrops.push_back(glm::inverse(state.world));
        state.backdrop = static_cast<int>(_backdrops.size()) - 1;
      }
    }
  }
  // Alpha is only multiplied on the way down, so children of a fully faded object could not show
  // either and the subtree is dropped.
  if (state.alpha <= 0.0f) return;

  for (int i = 0; i < object.componentCount(); ++i) {
    const Component& component = object.GetComponentAt(i);
    if (!component.IsAlive() || !component.isActiveAndEnabled()) continue;
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&component)) {
      if (sprite->IsVisible())
        AddSprite(state.world, state, sprite->size, sprite->Uv(), sprite->color, sprite->texture, sprite->blend,
                  sprite->sortingOrder);
    } else if (const auto* system = dynamic_cast<const ParticleSystem*>(&component)) {
      // Local particles move with the object and need its world matrix; world particles already
      // hold world positions, so theirs is the identity.
      const bool local = system->main.simulationSpace == ParticleSystem::SimulationSpace::Local;
      if (system->particleCount() > 0)
        _particles.push_back({system, object.GetComponent<ParticleArt>(), local ? state.world : glm::mat4(1.0f),
                              state.alpha, state.backdrop});
    } else if (const auto* prop = dynamic_cast<const SkeletonAnimation*>(&component)) {
      const auto* art = object.GetComponent<SkeletonArt>();
      if (!art) continue;
      // Idle motion from the animation time: a bob up and down and a sway about the forward axis.
      const float phase = art->period > 0.0f ? prop->skeleton.appliedTime() / art->period * 6.2831853f : 0.0f;
      // The bob spans half its value each way: with bob 0.2 and period 3, the prop is 0.1 up at
      // 0.75 seconds. The sway runs at half the phase, so a full swing takes two periods, and the
      // 1.3 offset keeps it out of step with the bob. A period of zero or less stops the motion
      // but leaves a fixed tilt of about 0.48 * swayDegrees.
      const glm::mat4 motion =
          glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, art->bob * 0.5f * std::sin(phase), 0.0f}),
                      glm::radians(art->swayDegrees * 0.5f * std::sin(phase * 0.5f + 1.3f)), {0.0f, 0.0f, 1.0f});
      for (const Skeleton::Slot& slot : prop->drawnSlots()) {
        const auto part = art->parts.find(slot.attachment);
        if (part == art->parts.end()) continue;
        const SkeletonArt::Part& p = part->second;
        // The offset applies before the motion, so all parts swing together about the object's
        // origin rather than each about its own centre.
        AddSprite(state.world * motion * glm::translate(glm::mat4(1.0f), p.offset), state, p.size, UvRect{}, p.color,
                  p.texture, p.blend, p.sortingOrder);
      }
    }
  }
  // Children inherit the group's alpha and backdrop but not the idle motion, which is never
  // written into state.world.
  for (int c = 0; c < object.childCount(); ++c) Walk(object.GetChild(c), state);
}

void SceneDraw::AddSprite(const glm::mat4& world, const WalkState& state, glm::vec2 size, UvRect uv, Color color,
                          TextureId texture, BlendMode blend, int sortingOrder) {
  color.a *= state.alpha;
  if (color.a <= 0.0f) return;
  glm::mat4 transform = world;
  // Scaling the first two columns applies the size in the sprite's own axes, ahead of the world
  // transform, and leaves its position alone.
  transform[0] *= size.x;
  transform[1] *= size.y;
  if (state.backdrop >= 0) transform = _backdrops[static_cast<std::size_t>(state.backdrop)] * transform;
  _sprites.push_back({transform, uv, color, texture, blend, sortingOrder, state.backdrop, glm::vec3(transform[3]),
                      QuadRadius(transform)});
}

void SceneDraw::SubmitCamera(Renderer& renderer, const Camera& camera, float contentAspect, float now,
                             SceneDrawStats& stats) {
  ++stats.cameras;
  RenderView world = camera.View(contentAspect);
  std::optional<ViewId> backdrop;
  if (!_backdrops.empty()) {
    RenderView screen = RenderView::Screen(kBackdropSize.x, kBackdropSize.y);
    // Moves the layout origin to the middle: a point at (0, 0) enters the screen view at (540,
    // 960).
    screen.view = screen.view * glm::translate(glm::mat4(1.0f), glm::vec3(kBackdropSize * 0.5f, 0.0f));
    screen.viewport = world.viewport;
    screen.clearColor = world.clearColor;
    // Just below the camera's own depth, so the backdrop orders before this world view without
    // falling behind cameras spaced further apart. The clear colour has to be copied before the
    // reset below.
    screen.depth = world.depth - 1e-3f;
    world.clearColor.reset();
    backdrop = renderer.AddView(screen);
  }
  const ViewId worldView = renderer.AddView(world);

  const glm::quat rotation = camera.transform().rotation();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  // An orthographic view is also kept behind the eye, as far as its far distance; a perspective
  // one starts at the eye.
  const float nearPlane = camera.orthographic ? -camera.farClipPlane : 0.0f;

  for (const SpriteItem& item : _sprites) {
    // Backdrop items skip the distance test, since their centres are in layout units. The optional
    // is set here because an index of 0 or more means _backdrops is not empty.
    if (item.backdrop >= 0) {
      renderer.DrawQuad(*backdrop, {item.transform, item.uv, item.color, item.texture, item.blend, item.sortingOrder});
      ++stats.sprites;
      continue;
    }
    const float ahead = glm::dot(item.centre - eye, forward);
    // The radius widens both limits so a quad straddling a plane stays: with an orthographic far
    // plane of 100 and radius 2, centres from -102 to 102 are drawn.
    if (ahead < nearPlane - item.radius || ahead > camera.farClipPlane + item.radius) {
      ++stats.culled;
      continue;
    }
    renderer.DrawQuad(worldView, {item.transform, item.uv, item.color, item.texture, item.blend, item.sortingOrder});
    ++stats.sprites;
  }

  const ParticleFacing cameraFacing{.right = rotation * glm::vec3(1.0f, 0.0f, 0.0f),
                                    .up = rotation * glm::vec3(0.0f, 1.0f, 0.0f),
                                    .eye = eye,
                                    .forward = forward,
                                    .nearFade = kParticleNearFade};
  for (const ParticleItem& item : _particles) {
    const bool onBackdrop = item.backdrop >= 0;
    // Composed with item.space below, this takes particles from simulation space through the world
    // into the group's layout space.
    const glm::mat4 toView = onBackdrop ? _backdrops[static_cast<std::size_t>(item.backdrop)] : glm::mat4(1.0f);
    const ViewId view = onBackdrop ? *backdrop : worldView;
    const bool local = item.system->main.simulationSpace == ParticleSystem::SimulationSpace::Local;
    stats.particles += ParticleDraw::Build(
        *item.system, item.art, toView * item.space, onBackdrop ? ParticleFacing{} : cameraFacing, item.alpha, now,
        particleTexture, [&](const Quad& quad) { renderer.DrawQuad(view, quad); },
        local ? glm::vec3(0.0f) : item.system->transform().position());
  }
}

}  // namespace engine
