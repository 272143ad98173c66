#include "scenes/RunLooksTemplate.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/camera/CameraTargetFollower.h"
#include "gameplay/looks/LeadInWay.h"
#include "gameplay/looks/RunPulse.h"
#include "scenes/ThemeTemplates.h"

namespace Ryzo::Scripts::Scenes {

using engine::SceneObject;

namespace {

// Lights due at once: the view ahead (2.25 s) over the shortest beat a song has (0.25 s at 240 BPM).
constexpr int kLeadInLights = 10;
// World units across and along the path: a glow nearly a tile wide, drawn out along the path so that
// the long lens's flat view of the road still shows it as a patch of light, not a line.
constexpr glm::vec2 kLeadInLightSize{3.5f, 8.0f};

void BuildLeadIn(const ThemePalette& palette, engine::Transform& parent) {
  auto& object = SceneObject::Create("Lead In", &parent);
  auto& leadIn = object.AddComponent<Gameplay::Looks::LeadInWay>();
  for (const ThemeColorSet& set : palette.sets) leadIn.colorOfSet.push_back(set.glow);
  for (int i = 0; i < kLeadInLights; ++i) {
    auto& light = SceneObject::Create("Lead Light", &object.transform());
    auto& sprite = light.AddComponent<engine::SpriteRenderer>();
    sprite.size = kLeadInLightSize;
    sprite.blend = engine::BlendMode::Additive;
    leadIn.lights.emplace_back(sprite);
    light.SetActive(false);
  }
}

engine::SpriteRenderer& Glow(const char* name, engine::Transform& parent, glm::vec2 size, int sortingOrder) {
  auto& sprite = SceneObject::Create(name, &parent).AddComponent<engine::SpriteRenderer>();
  sprite.size = size;
  sprite.blend = engine::BlendMode::Additive;
  sprite.color = engine::Color::Clear();
  sprite.sortingOrder = sortingOrder;
  return sprite;
}

void BuildPulse(const ThemePalette& palette, Gameplay::Main::HopController& hop, engine::Transform& rig,
                engine::Transform& runCamera) {
  auto& pulse = SceneObject::Create("Run Pulse", &hop.transform()).AddComponent<Gameplay::Looks::RunPulse>();
  for (const ThemeColorSet& set : palette.sets) pulse.glowOfSet.push_back(set.glow);
  pulse.lens = runCamera.gameObject().GetComponent<engine::Camera>();
  // One unit in front of the lens and wider than its view at any window shape; over everything in the
  // world, under the screens.
  engine::SpriteRenderer& flash = Glow("Flash", runCamera, {4.0f, 4.0f}, 1000);
  flash.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  pulse.flash = &flash;
  // On the road from behind the ball to the far end of the tiles in view (2.25 s, 124 units ahead),
  // brightest a second ahead; over the ground, under the tiles.
  engine::SpriteRenderer& way = Glow("Way Glow", rig, {30.0f, 280.0f}, -4);
  way.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  way.transform().SetLocalPosition({0.0f, -0.5f, 55.0f});
  pulse.wayGlow = &way;
}

}  // namespace

void BuildRunLooks(Manager::MapType map, Gameplay::Main::HopController& hop) {
  const ThemePalette& palette = PaletteOf(map);
  BuildLeadIn(palette, hop.transform());
  Gameplay::Camera::CameraController* rig = hop.cameraController.Get();
  Gameplay::Camera::CameraTargetFollower* lens = rig ? rig->CameraTarget().Get() : nullptr;
  if (rig && lens && lens->cameraTargetFollower)
    BuildPulse(palette, hop, rig->transform(), *lens->cameraTargetFollower.Get());
}

}  // namespace Ryzo::Scripts::Scenes
