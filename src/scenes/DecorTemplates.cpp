#include "scenes/DecorTemplates.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "gameplay/arena/decor/DecorColorObject.h"
#include "scenes/ThemeTemplates.h"

namespace Ryzo::Scripts::Scenes {

using engine::SceneObject;
using Manager::MapType;
namespace Decor = Gameplay::Arena::Decor;
using DecorTemplate = engine::Template<Decor::DecorHop>;

namespace {

// Pieces stand 16 or more units out (the run's decoration band); at most 10 wide, so even the nearest
// keeps clear of the outer tiles' edges, 10.7 units out. The long lens draws them large: the city's
// towers reach 40 units, not higher, or a few of them would cover half the screen.
struct Piece {
  const char* name;
  glm::vec2 size;  // world units
};

Decor::DecorHop& DecorRoot(const char* name) {
  auto& object = SceneObject::Create(name);
  Decor::DecorHop& decor = object.AddComponent<Decor::DecorHop>();
  decor.renderers = &SceneObject::Create("Renderers", &object.transform()).transform();
  return decor;
}

// A sprite per colour set, tinted with the set's way colour brightened a little so it stands out.
Decor::DecorHop& SpriteDecor(const ThemePalette& palette, Piece piece) {
  Decor::DecorHop& decor = DecorRoot(piece.name);
  for (const ThemeColorSet& set : palette.sets) {
    auto& object = SceneObject::Create("Color " + std::to_string(set.id), decor.renderers.Get());
    object.transform().SetLocalPosition({0.0f, piece.size.y / 2, 0.0f});
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.size = piece.size;
    sprite.color = engine::Color::Lerp(set.way, set.glow, 0.4f);
    auto& color = object.AddComponent<Decor::DecorColorSprite>();
    color.Reset();
    color.colorID = set.id;
    decor.decorColors.emplace_back(color);
  }
  return decor;
}

// One skeletal prop; a colour object per set switches its skin.
Decor::DecorHop& SkeletonDecor(const ThemePalette& palette, Piece piece, const char* (&skinOf)[4]) {
  Decor::DecorHop& decor = DecorRoot(piece.name);
  auto& propObject = SceneObject::Create("Prop", decor.renderers.Get());
  auto& prop = propObject.AddComponent<engine::SkeletonAnimation>();
  prop.skeleton.slots = {{.name = "body", .setupAttachment = "body"}};
  for (const char* skin : skinOf) prop.skeleton.skins[skin] = {{"body", std::string("body_") + skin}};
  prop.state.SetAnimation("idle", true);
  for (const ThemeColorSet& set : palette.sets) {
    auto& color = propObject.AddComponent<Decor::DecorColorSkeleton>();
    color.colorID = set.id;
    color.skeletonAnimation = &prop;
    color.colorSkin = skinOf[set.id - 1];
    decor.decorColors.emplace_back(color);
  }
  return decor;
}

std::vector<DecorTemplate> SpriteTemplates(MapType map, std::initializer_list<Piece> pieces) {
  std::vector<DecorTemplate> templates;
  for (Piece piece : pieces)
    templates.push_back([map, piece]() -> Decor::DecorHop& { return SpriteDecor(PaletteOf(map), piece); });
  return templates;
}

// Skins of the garden trees: white for sets 1 and 4, pink for 2 and 3, like the branches.
const char* kTreeSkins[4] = {"white", "pink", "pink", "white"};

}  // namespace

std::vector<DecorTemplate> DecorTemplates(MapType map) {
  switch (map) {
    case MapType::Map1: return SpriteTemplates(map, {{"Tower", {7, 40}}, {"Block", {9, 20}}, {"Antenna", {2.5f, 28}}});
    case MapType::Map2: return SpriteTemplates(map, {{"Reed", {5, 13}}, {"Rock", {9, 8}}, {"Pier", {10, 6}}});
    case MapType::Map3: {
      std::vector<DecorTemplate> templates = SpriteTemplates(map, {{"Lantern", {3, 9}}, {"Stone", {8, 5}}});
      templates.push_back([]() -> Decor::DecorHop& {
        return SkeletonDecor(PaletteOf(MapType::Map3), {"Blossom Tree", {12, 17}}, kTreeSkins);
      });
      return templates;
    }
  }
  return {};
}

std::vector<DecorTemplate> DecorAboveTemplates(MapType map) {
  switch (map) {
    case MapType::Map1: return SpriteTemplates(map, {{"Drone", {2, 1}}});
    case MapType::Map2: return SpriteTemplates(map, {{"Gull", {2, 1}}});
    case MapType::Map3: return SpriteTemplates(map, {{"Butterfly", {1, 1}}});
  }
  return {};
}

}  // namespace Ryzo::Scripts::Scenes
