#pragma once
// A small hand-made arena for the tile, decoration and theme components: a run controller with the
// default run settings, its timeline, a straight path, a theme colour controller, and the tween engine
// stepped by the headless application. Tests set the run clock and the game state by hand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/arena/tile/TileFX.h"
#include "gameplay/arena/tile/TileGround.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/arena/tile/TileLandingFX.h"
#include "gameplay/main/HopController.h"
#include "gameplay/map/MapColorController.h"
#include "toolkit/LogCapture.h"
#include "toolkit/fade/FadeGroup.h"

namespace arenatest {

namespace Main = Ryzo::Scripts::Gameplay::Main;
namespace Tile = Ryzo::Scripts::Gameplay::Arena::Tile;
namespace Map = Ryzo::Scripts::Gameplay::Map;
using Ryzo::Scripts::Gameplay::Arena::ArenaPath;
using Ryzo::Scripts::Gameplay::Arena::ArenaPathController;

constexpr float kFrame = 1.0f / 60;

// Objects of one tile built by MakeTile, for the checks.
struct TileParts {
  Tile::TileHop* tile = nullptr;
  engine::Transform* renderers = nullptr;
  std::vector<Tile::TileColor*> variants;
  Tile::TileGround* ground = nullptr;
  Tile::TileFX* fx = nullptr;

  Tile::TileColor& Variant(int id) const {
    for (Tile::TileColor* v : variants)
      if (v->colorID == id) return *v;
    throw std::out_of_range("no variant");
  }
  // What the player sees of a variant: shown, its light or dark sprite on, at the group's alpha.
  static bool LightShown(const Tile::TileColor& v) { return v.LightColor()->gameObject().activeInHierarchy(); }
  static bool DarkShown(const Tile::TileColor& v) { return v.DarkColor()->gameObject().activeInHierarchy(); }
  static float Alpha(const Tile::TileColor& v) { return v.LightColor()->color.a; }
};

class ArenaTest : public ::testing::Test {
 protected:
  ArenaTest() {
    engine::Application::SetTweenStep(engine::tween::TweenEngine::Main().StepFunction());
    hop.actionController = &Child<Ryzo::Scripts::Gameplay::Actions::HopActionController>("Timeline");
    auto& path = Child<ArenaPathController>("Path");
    path.SetPath(std::make_unique<ArenaPath>(0.0f, 0.0f, hop.ConfigFields().runSpeed,
                                             std::vector<ArenaPath::Direction>{{.duration = 200}}, 2.0f, 2.0f));
    hop.arenaPathController = &path;
    map = &Child<Map::Map1ColorController>("Map");
    map->SetCurrentColorID(1);
    hop.mapColorController = map;
    tiles = &Child<Tile::ArenaTileController>("Tiles");
    hop.arenaTileController = tiles;
    // The landing effects each kind of landing plays: a burst of 0.3 s at 55 particles a second, 16 in all.
    landing = &Child<Tile::TileLandingFX>("Landing Effects");
    auto burst = [&](const char* name) {
      auto& system = engine::SceneObject::Create(name, &landing->transform()).AddComponent<engine::ParticleSystem>();
      system.main.duration = 0.3f;
      system.main.loop = false;
      system.emission.rateOverTime = {.constant = 55};
      return engine::Ref<engine::ParticleSystem>(system);
    };
    landing->hitGroundWithColorChangeFX = burst("HitColor");
    landing->hitGroundWithDropFX = burst("HitDrop");
    landing->hitGroundFX = burst("Hit");
    landing->ballHitFX = burst("BallHit");
  }
  ~ArenaTest() override { engine::tween::TweenEngine::Main().KillAll(); }

  template <class T>
  T& Child(const char* name) {
    return engine::SceneObject::Create(name, &root.transform()).AddComponent<T>();
  }

  // Runs frames of game time with the run clock following (as the music would).
  void Play(float seconds) {
    for (float done = 0; done < seconds - 1e-5f; done += kFrame) {
      hop.SetTimePlaying(hop.TimePlaying() + kFrame);
      app.Step(kFrame);
    }
  }
  // Sets the run clock and runs one frame.
  void At(float t) {
    hop.SetTimePlaying(t);
    app.Step(kFrame);
  }

  // A tile object carrying its own look: one colour variant per id and both face effects.
  TileParts MakeTile(std::vector<int> colorIds = {1, 2, 3, 4});
  // A tile added to the controller with its times set.
  TileParts AddTile(int index, float timestamp, float duration, std::vector<int> colorIds = {1, 2, 3, 4});

  engine::Application app;
  toolkit_test::LogCapture log;
  engine::SceneObject& root = engine::SceneObject::Create("Arena");
  Main::HopController& hop = root.AddComponent<Main::HopController>();
  Map::Map1ColorController* map = nullptr;
  Tile::ArenaTileController* tiles = nullptr;
  Tile::TileLandingFX* landing = nullptr;
};

// The visible parts of a tile on object: one colour variant per id and both face effects, as the tile
// look template builds them, landing on the given shared effects (none: set later, as the pool does).
inline TileParts BuildTileParts(engine::SceneObject& object, const std::vector<int>& colorIds,
                                Tile::TileLandingFX* landing) {
  TileParts parts;
  auto& visible = engine::SceneObject::Create("Renderers", &object.transform());
  parts.renderers = &visible.transform();
  auto& ground = object.AddComponent<Tile::TileGround>();
  for (int id : colorIds) {
    auto& variantObject = engine::SceneObject::Create("Color " + std::to_string(id), &visible.transform());
    auto& partsObject = engine::SceneObject::Create("Parts", &variantObject.transform());
    engine::SceneObject::Create("Glow", &partsObject.transform()).AddComponent<engine::ParticleSystem>();
    engine::SceneObject::Create("Light", &partsObject.transform()).AddComponent<engine::SpriteRenderer>();
    engine::SceneObject::Create("Dark", &partsObject.transform()).AddComponent<engine::SpriteRenderer>();
    auto& group = variantObject.AddComponent<Vel_Package::FadeGroup>();
    group.Reset();
    auto& variant = variantObject.AddComponent<Tile::TileColor>();
    variant.Reset();
    ground.tileColors.emplace_back(variant);
    parts.variants.push_back(&variant);
  }
  parts.ground = &ground;
  auto& fx = object.AddComponent<Tile::TileFX>();
  auto& effects = engine::SceneObject::Create("Effects", &object.transform());
  auto effect = [&](const char* name) {
    return engine::Ref<engine::ParticleSystem>(
        engine::SceneObject::Create(name, &effects.transform()).AddComponent<engine::ParticleSystem>());
  };
  fx.changeColorFX = effect("ChangeColor");
  fx.highlightFX = effect("Highlight");
  fx.landingFX = landing;
  auto& groupFX = effects.AddComponent<Vel_Package::FadeGroup>();
  groupFX.Reset();
  fx.groupFX = &groupFX;
  parts.fx = &fx;
  return parts;
}

inline TileParts ArenaTest::MakeTile(std::vector<int> colorIds) {
  engine::BuildScope scope;
  auto& object = engine::SceneObject::Create("Tile", &root.transform());
  Tile::TileHop& tile = object.AddComponent<Tile::TileHop>();
  TileParts parts = BuildTileParts(object, colorIds, landing);
  parts.tile = &tile;
  tile.renderers = parts.renderers;
  tile.tileGround = parts.ground;
  tile.tileFX = parts.fx;
  return parts;
}

inline TileParts ArenaTest::AddTile(int index, float timestamp, float duration, std::vector<int> colorIds) {
  TileParts parts = MakeTile(std::move(colorIds));
  parts.tile->SetIndex(index);
  parts.tile->SetTimestamp(timestamp);
  parts.tile->SetDuration(duration);
  parts.tile->SetStartDuration(hop.ConfigFields().startTileDuration);
  parts.tile->SetEndDuration(hop.ConfigFields().endTileDuration);
  tiles->TileHops().emplace_back(parts.tile);
  return parts;
}

}  // namespace arenatest
