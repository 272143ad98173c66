#include "scenes/ThemeTemplates.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/map/EnvironmentController.h"
#include "gameplay/map/MapBackgroundColor.h"
#include "gameplay/map/MapWayColor.h"
#include "gameplay/map/MovingTexture.h"
#include "scenes/CameraRigTemplate.h"
#include "toolkit/fade/FadeGroup.h"

namespace Ryzo::Scripts::Scenes {

using engine::ColorFromHex;
using engine::ParticleSystem;
using engine::SceneObject;
using Manager::MapType;
namespace Map = Gameplay::Map;

namespace {

// Layout units of the screen-space backdrop the skies are drawn in.
constexpr float kBackdropWidth = 1080.0f;
constexpr float kBackdropHeight = 1920.0f;

// Map1, night city in neon: cold cyan and violet, then hot magenta, then the deep blue night in which
// the meteors fall. Saturated light tiles over dark ground read well at speed.
const ThemePalette kMap1{MapType::Map1,
                         {{{1, ColorFromHex(0x1b3a4bff), ColorFromHex(0x0b1d2aff), ColorFromHex(0x3ef2ffff),
                            ColorFromHex(0x128a99ff), ColorFromHex(0x9ffcffff)},
                           {2, ColorFromHex(0x2d1b4eff), ColorFromHex(0x150c2bff), ColorFromHex(0xb37bffff),
                            ColorFromHex(0x5a2fa0ff), ColorFromHex(0xdcc4ffff)},
                           {3, ColorFromHex(0x4a1235ff), ColorFromHex(0x24081aff), ColorFromHex(0xff4fb8ff),
                            ColorFromHex(0x9c1f6bff), ColorFromHex(0xffb3e0ff)},
                           {4, ColorFromHex(0x101a3cff), ColorFromHex(0x04081cff), ColorFromHex(0x6f8cffff),
                            ColorFromHex(0x2b3d99ff), ColorFromHex(0xffe9a8ff)}}}};

// Map2, a river crossed by a boat over one day: dawn mauve, noon deep blue, sunset rust, moonlit navy.
// Each id is a time of day, so the boat's four skins follow it. The water is always a good deal darker
// than the pale tiles on it (3:1 at least), however bright the sky above.
const ThemePalette kMap2{MapType::Map2,
                         {{{1, ColorFromHex(0x6a5a7aff), ColorFromHex(0xffe4cfff), ColorFromHex(0xfff4e8ff),
                            ColorFromHex(0xd9936aff), ColorFromHex(0xffd7b8ff)},
                           {2, ColorFromHex(0x1f6a98ff), ColorFromHex(0xa8ddffff), ColorFromHex(0xffffffff),
                            ColorFromHex(0x6fb6e0ff), ColorFromHex(0xd8f1ffff)},
                           {3, ColorFromHex(0x963216ff), ColorFromHex(0xffa25cff), ColorFromHex(0xffe0b0ff),
                            ColorFromHex(0xd8703cff), ColorFromHex(0xffc48aff)},
                           {4, ColorFromHex(0x1c2a55ff), ColorFromHex(0x0e1633ff), ColorFromHex(0xc9d6ffff),
                            ColorFromHex(0x6a7cc0ff), ColorFromHex(0xf0f4ffff)}}}};

// Map3, a blossom garden: snow white, cherry pink, deep rose, moonlit silver. Ids 1 and 4 are the white
// sets (white branches and petals), 2 and 3 the pink ones. The skies are pale, so the ground is a deep
// lawn, a moss or a dusk shade well below the tiles: a light tile far ahead must read at a glance.
const ThemePalette kMap3{MapType::Map3,
                         {{{1, ColorFromHex(0x4c6a48ff), ColorFromHex(0xf8fbffff), ColorFromHex(0xffffffff),
                            ColorFromHex(0x9fb0b8ff), ColorFromHex(0xffffffff)},
                           {2, ColorFromHex(0x3e6234ff), ColorFromHex(0xffe3efff), ColorFromHex(0xffd1e6ff),
                            ColorFromHex(0xd9709eff), ColorFromHex(0xffe8f2ff)},
                           {3, ColorFromHex(0x4e2a3eff), ColorFromHex(0x7a2240ff), ColorFromHex(0xff9cbaff),
                            ColorFromHex(0xc8406cff), ColorFromHex(0xffc2d4ff)},
                           {4, ColorFromHex(0x4a5478ff), ColorFromHex(0x2a3050ff), ColorFromHex(0xeef0ffff),
                            ColorFromHex(0x8a93bbff), ColorFromHex(0xf4f6ffff)}}}};

ParticleSystem& Effect(const char* name, engine::Transform& parent, engine::Color color, float rate, bool loop = true) {
  auto& fx = SceneObject::Create(name, &parent).AddComponent<ParticleSystem>();
  fx.main.startColor = color;
  fx.main.loop = loop;
  fx.main.duration = loop ? 5.0f : 1.5f;
  fx.main.startLifetime = 3.0f;
  fx.main.maxParticles = 200;
  fx.emission.rateOverTime = {.constant = rate};
  return fx;
}

engine::SkeletonAnimation& Prop(const char* name, engine::Transform& parent, glm::vec3 position,
                                std::initializer_list<const char*> skins, const char* animation) {
  auto& object = SceneObject::Create(name, &parent);
  object.transform().SetLocalPosition(position);
  auto& prop = object.AddComponent<engine::SkeletonAnimation>();
  prop.skeleton.slots = {{.name = "body", .setupAttachment = "body"}};
  for (const char* skin : skins) prop.skeleton.skins[skin] = {{"body", std::string("body_") + skin}};
  prop.state.SetAnimation(animation, true);
  return prop;
}

void AddLayers(Map::MapColorController& controller, const ThemePalette& palette, bool wayIdleFx) {
  engine::Transform& root = controller.transform();
  const float skyBottom = SkyBottom();
  for (const ThemeColorSet& set : palette.sets) {
    auto& way = SceneObject::Create("Way " + std::to_string(set.id), &root);
    // The ground under the path, from below the lens's view to past the far clip plane, and wide enough
    // there to reach both edges of the long lens's view.
    auto& groundObject = SceneObject::Create("Ground", &way.transform());
    groundObject.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    groundObject.transform().SetLocalPosition({0.0f, -0.6f, 270.0f});
    auto& ground = groundObject.AddComponent<engine::SpriteRenderer>();
    ground.color = set.way;
    ground.size = {200.0f, 600.0f};
    ground.sortingOrder = -10;
    Map::MapWayColor& wayColor = way.AddComponent<Map::MapWayColor>();
    if (wayIdleFx) {
      wayColor.usingFXIdleWay = true;
      wayColor.fxIdleWay = &Effect("Idle Sparks", way.transform(), set.glow, 6);
    }
    way.AddComponent<Vel_Package::FadeGroup>().Reset();
    wayColor.Reset();
    controller.mapWayColors.emplace_back(wayColor);

    auto& background = SceneObject::Create("Background " + std::to_string(set.id), &root);
    background.AddComponent<engine::CanvasGroup>();
    // Only the part of the screen above the way's far edge: the way covers the rest, and every pixel of a
    // full-screen layer costs fill.
    auto& skyObject = SceneObject::Create("Sky", &background.transform());
    skyObject.transform().SetLocalPosition({0.0f, kBackdropHeight * skyBottom / 2, 0.0f});
    auto& sky = skyObject.AddComponent<engine::SpriteRenderer>();
    sky.color = set.background;
    sky.size = {kBackdropWidth, kBackdropHeight * (1 - skyBottom)};
    sky.sortingOrder = -100;
    Map::MapBackgroundColor& backgroundColor = background.AddComponent<Map::MapBackgroundColor>();
    backgroundColor.Reset();
    backgroundColor.usingFXBackground = true;
    backgroundColor.fxBackground = &Effect("Dust", background.transform(), set.glow.WithAlpha(0.5f), 3);
    backgroundColor.disableFXBgAfterHide = true;
    controller.mapBackgroundColors.emplace_back(backgroundColor);
  }
}

void AddFloor(engine::Transform& parent) {
  auto& floor = SceneObject::Create("Floor", &parent);
  floor.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto& sprite = floor.AddComponent<engine::SpriteRenderer>();
  sprite.size = {200.0f, 600.0f};
  sprite.color = engine::Color::White().WithAlpha(0.15f);
  sprite.sortingOrder = -5;
  floor.AddComponent<Map::MovingTexture>();
}

template <class T>
T& Environment(engine::Transform& parent, const ThemePalette& palette) {
  auto& object = SceneObject::Create("Environment", &parent);
  T& environment = object.AddComponent<T>();
  environment.highLightFX = &Effect("Highlight", object.transform(), palette.sets[0].glow, 10);
  return environment;
}

}  // namespace

float SkyBottom() { return RunCameraHorizon() - 0.1f; }

const ThemePalette& PaletteOf(MapType map) {
  switch (map) {
    case MapType::Map2:
      return kMap2;
    case MapType::Map3:
      return kMap3;
    case MapType::Map1:
      break;
  }
  return kMap1;
}

Map::MapColorController& BuildTheme(MapType map, engine::Transform& parent) {
  engine::BuildScope scope;
  const ThemePalette& palette = PaletteOf(map);
  auto& object = SceneObject::Create("Map Colors", &parent);
  Map::MapColorController* controller = nullptr;
  switch (map) {
    case MapType::Map1: {
      auto& theme = object.AddComponent<Map::Map1ColorController>();
      auto& environment = Environment<Map::EnvironmentMap1Controller>(parent, palette);
      ParticleSystem& meteors = Effect("Meteors", environment.transform(), palette.sets[3].glow, 8, false);
      meteors.gameObject().SetActive(false);
      environment.meteorFX = &meteors;
      theme.environmentController = &environment;
      controller = &theme;
      break;
    }
    case MapType::Map2: {
      auto& theme = object.AddComponent<Map::Map2ColorController>();
      theme.color1Skin = "dawn";
      theme.color2Skin = "noon";
      theme.color3Skin = "dusk";
      theme.color4Skin = "night";
      theme.boatSkeleton =
          &Prop("Boat", object.transform(), {-18.0f, 0.0f, 60.0f}, {"dawn", "noon", "dusk", "night"}, "float");
      auto& environment = Environment<Map::EnvironmentMap2Controller>(parent, palette);
      environment.leftFX = &Effect("Spray Left", environment.transform(), engine::Color::White(), 20, false);
      environment.rightFX = &Effect("Spray Right", environment.transform(), engine::Color::White(), 20, false);
      environment.leftFX->transform().SetLocalPosition({-30.0f, 0.0f, 80.0f});
      environment.rightFX->transform().SetLocalPosition({30.0f, 0.0f, 80.0f});
      theme.environmentController = &environment;
      controller = &theme;
      break;
    }
    case MapType::Map3: {
      auto& theme = object.AddComponent<Map::Map3ColorController>();
      theme.whiteSkin = "white";
      theme.pinkSkin = "pink";
      // High in the upper corners, close to the lens: a canopy over the view that leaves the path clear.
      theme.branchLeftSkeletons =
          &Prop("Branch Left", object.transform(), {-20.0f, 29.0f, 8.0f}, {"white", "pink"}, "sway");
      theme.branchRightSkeletons =
          &Prop("Branch Right", object.transform(), {20.0f, 29.0f, 8.0f}, {"white", "pink"}, "sway");
      auto& environment = Environment<Map::EnvironmentMap3Controller>(parent, palette);
      environment.whitePetalFX = &Effect("White Petals", environment.transform(), ColorFromHex(0xffffffff), 12);
      environment.pinkPetalFX = &Effect("Pink Petals", environment.transform(), ColorFromHex(0xffb7d5ff), 12);
      theme.environmentController = &environment;
      controller = &theme;
      break;
    }
  }
  // Colour changes on Map1 go round in order so the meteor set comes back regularly; the others draw.
  controller->changeColorSequentially = map == MapType::Map1;
  AddLayers(*controller, palette, map != MapType::Map3);
  AddFloor(parent);
  return *controller;
}

}  // namespace Ryzo::Scripts::Scenes
