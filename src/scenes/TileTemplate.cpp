/*
 * Builds the objects a run draws its tiles with: a bare record for each tile, the looks that carry
 * the renderers, and the landing effects. Each public function returns a closure that makes a new
 * object on every call. The two themed closures share the constant palette of their map, and
 * BuildLook turns its colour sets into variants. The links between components and their fade
 * groups are filled in by hand here, so a renderer added to a look must also be registered with
 * its group.
 */
#include "scenes/TileTemplate.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/arena/tile/TileFX.h"
#include "gameplay/arena/tile/TileGround.h"
#include "gameplay/arena/tile/TileLandingFX.h"
#include "gameplay/arena/tile/TileLook.h"
#include "scenes/ThemeTemplates.h"
#include "toolkit/fade/FadeGroup.h"
#include "toolkit/fade/FadeParticleRenderer.h"
#include "toolkit/fade/FadeSpriteRenderer.h"

namespace Ryzo::Scripts::Scenes {

using engine::ParticleSystem;
using engine::SceneObject;
namespace Tile = Gameplay::Arena::Tile;

namespace {

constexpr float kTileSize = 3.975f;  // world units: the landing check's tile width

// Spreads count particles evenly over the 0.3 second duration: a count of 12 gives a rate of 40
// per second, and 40 x 0.3 = 12. Since the effect does not loop by default, count is the size of
// one burst.
ParticleSystem& Burst(const char* name, engine::Transform& parent, engine::Color color, int count) {
  auto& fx = SceneObject::Create(name, &parent).AddComponent<ParticleSystem>();
  fx.main.loop = false;
  fx.main.duration = 0.3f;
  fx.main.startLifetime = 0.5f;
  fx.main.startColor = color;
  fx.emission.rateOverTime = {.constant = static_cast<float>(count) / 0.3f};
  return fx;
}

engine::SpriteRenderer& Sprite(const char* name, engine::Transform& parent, engine::Color color) {
  auto& object = SceneObject::Create(name, &parent);
  object.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // lies flat on the path
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.size = {kTileSize, kTileSize};
  sprite.color = color;
  return sprite;
}

// What FadeGroup::Reset would find below the group, set up directly: searching every object of every
// tile for renderers was a third of building a level.
template <class Fade>
void FadeIn(Vel_Package::FadeGroup& group, engine::Component& renderer) {
  // The fade component goes on the renderer's own object, and the group keeps a reference to it.
  // Fade has to be the type that matches the renderer: one for particles, another for sprites.
  group.allFadedObject.emplace_back(&renderer.gameObject().AddComponent<Fade>());
}

// The look has two branches: "Renderers" holds one variant for each colour set, and "Effects"
// beside it holds the face effects. look.renderers points at the first branch only, so the effects
// are reached through tileFX instead.
Tile::TileLook& BuildLook(const ThemePalette& palette) {
  auto& object = SceneObject::Create("Look");
  Tile::TileLook& look = object.AddComponent<Tile::TileLook>();
  auto& visible = SceneObject::Create("Renderers", &object.transform());
  look.renderers = &visible.transform();

  Tile::TileGround& ground = object.AddComponent<Tile::TileGround>();
  ground.tileColors.reserve(palette.sets.size());
  for (const ThemeColorSet& set : palette.sets) {
    // Laid out as the variant's authoring convention expects: glow, light, dark under the first child.
    auto& variant = SceneObject::Create("Color " + std::to_string(set.id), &visible.transform());
    auto& parts = SceneObject::Create("Parts", &variant.transform());
    ParticleSystem& glow = SceneObject::Create("Glow", &parts.transform()).AddComponent<ParticleSystem>();
    glow.main.startColor = set.glow.WithAlpha(0.6f);
    glow.main.maxParticles = 12;
    glow.emission.rateOverTime = {.constant = 4};
    engine::SpriteRenderer& light = Sprite("Light", parts.transform(), set.tileLight);
    engine::SpriteRenderer& dark = Sprite("Dark", parts.transform(), set.tileDark);
    // Light and dark have the same place and size, so the sorting order decides which one is seen:
    // the dark sprite covers the light one for as long as it is opaque.
    dark.sortingOrder = 1;
    auto& group = variant.AddComponent<Vel_Package::FadeGroup>();
    group.allFadedObject.reserve(3);
    FadeIn<Vel_Package::FadeParticleRenderer>(group, glow);
    FadeIn<Vel_Package::FadeSpriteRenderer>(group, light);
    FadeIn<Vel_Package::FadeSpriteRenderer>(group, dark);
    // What TileColor::Reset reads from the names and the layout above, set without searching for it.
    Tile::TileColor& color = variant.AddComponent<Tile::TileColor>();
    // The id is taken from the palette, not from the position in tileColors, so the colour sets
    // and the variants keep matching ids.
    color.colorID = set.id;
    color.fxColor = &glow;
    color.lightColor = &light;
    color.darkColor = &dark;
    color.groupColor = &group;
    ground.tileColors.emplace_back(color);
  }
  look.tileGround = &ground;

  Tile::TileFX& fx = object.AddComponent<Tile::TileFX>();
  auto& effects = SceneObject::Create("Effects", &object.transform());
  // A face effect stays on while the tile is in view.
  fx.changeColorFX = &Burst("Change Color", effects.transform(), engine::Color::White(), 10);
  // Burst made this a one-shot; looping turns its count into a steady rate. A count of 10 gives
  // about 33 particles per second, and with a lifetime of 0.5 seconds about 17 are alive at once.
  fx.changeColorFX->main.loop = true;
  fx.highlightFX = &Burst("Highlight", effects.transform(), palette.sets[0].glow, 4);
  fx.highlightFX->main.loop = true;
  auto& groupFX = effects.AddComponent<Vel_Package::FadeGroup>();
  groupFX.allFadedObject.reserve(2);
  // Both face effects fade through this one group, apart from the groups of the colour variants.
  for (ParticleSystem* face : {fx.changeColorFX.Get(), fx.highlightFX.Get()})
    FadeIn<Vel_Package::FadeParticleRenderer>(groupFX, *face);
  fx.groupFX = &groupFX;
  look.tileFX = &fx;
  return look;
}

}  // namespace

engine::Template<Tile::TileHop> TileTemplate() {
  // The record gets no renderers of its own; those belong to the look.
  return []() -> Tile::TileHop& { return SceneObject::Create("Tile").AddComponent<Tile::TileHop>(); };
}

engine::Template<Tile::TileLook> TileLookTemplate(Manager::MapType map) {
  // The palette is picked once, when the template is made. Capturing it by reference is enough
  // because PaletteOf returns one of the namespace-level constants, which outlive the template.
  return [&palette = PaletteOf(map)]() -> Tile::TileLook& { return BuildLook(palette); };
}

engine::Template<Tile::TileLandingFX> TileLandingTemplate(Manager::MapType map) {
  return [&palette = PaletteOf(map)]() -> Tile::TileLandingFX& {
    auto& object = SceneObject::Create("Landing Effects");
    auto& landing = object.AddComponent<Tile::TileLandingFX>();
    // One set of landing effects serves tiles of every colour id, so the glow comes from the
    // theme's first colour set and does not follow the current colour.
    const engine::Color glow = palette.sets[0].glow;
    // Played in bursts by the landings only.
    landing.hitGroundWithColorChangeFX = &Burst("Hit Color Change", object.transform(), engine::Color::White(), 30);
    landing.hitGroundWithDropFX = &Burst("Hit Drop", object.transform(), glow, 20);
    landing.hitGroundFX = &Burst("Hit", object.transform(), glow, 12);
    landing.ballHitFX = &Burst("Ball Hit", object.transform(), engine::Color::White(), 8);
    return landing;
  };
}

}  // namespace Ryzo::Scripts::Scenes
