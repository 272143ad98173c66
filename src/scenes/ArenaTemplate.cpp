#include "scenes/ArenaTemplate.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/decor/ArenaDecorController.h"
#include "gameplay/arena/decor/ArenaDecorGenerator.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/arena/tile/TileLookPool.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "gameplay/camera/CameraTargetFollower.h"
#include "levels/TileSwitchParam.h"
#include "scenes/CameraRigTemplate.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DecorTemplates.h"
#include "scenes/RunLooksTemplate.h"
#include "scenes/ScoreTemplate.h"
#include "scenes/ThemeTemplates.h"
#include "scenes/TileTemplate.h"
#include "toolkit/VelScriptableSingleton.h"

namespace Ryzo::Scripts::Scenes {

namespace {

using engine::SceneObject;
namespace Gameplay = Ryzo::Scripts::Gameplay;

const char* ThemeName(Manager::MapType map) {
  switch (map) {
    case Manager::MapType::Map1: return "Map1";
    case Manager::MapType::Map2: return "Map2";
    case Manager::MapType::Map3: return "Map3";
  }
  return "Map";
}

template <class T, class... Args>
T& Child(SceneObject& parent, const char* name, Args&&... args) {
  return SceneObject::Create(name, &parent.transform()).AddComponent<T>(std::forward<Args>(args)...);
}

void BuildTiles(Manager::MapType map, Gameplay::Main::HopController& hop, SceneObject& root) {
  auto& generator = Child<Gameplay::Arena::Tile::ArenaTileGenerator>(root, "Tile Generator");
  if (const auto* param = Vel_Package::VelScriptableSingleton<Levels::TileSwitchParam>::Instance())
    generator.tileSwitchPrams = *param;
  generator.tileShow = &SceneObject::Create("Tile Show", &root.transform()).transform();
  generator.tilePrefab = TileTemplate();
  // Switched off, so looks waiting for a tile never wake up.
  SceneObject& looks = SceneObject::Create("Tile Looks", &root.transform());
  looks.SetActive(false);
  auto& pool = looks.AddComponent<Gameplay::Arena::Tile::TileLookPool>();
  pool.lookPrefab = TileLookTemplate(map);
  pool.landingFX = &engine::Instantiate(TileLandingTemplate(map), &root.transform());
  generator.tileLookPool = &pool;
  hop.arenaTileGenerator = &generator;
  hop.arenaTileController = &Child<Gameplay::Arena::Tile::ArenaTileController>(root, "Tile Controller");
}

void BuildDecors(Manager::MapType map, Gameplay::Main::HopController& hop, SceneObject& root) {
  auto& generator = Child<Gameplay::Arena::Decor::ArenaDecorGenerator>(root, "Decor Generator");
  generator.decorPrefabs = DecorTemplates(map);
  generator.decorAbovePrefabs = DecorAboveTemplates(map);
  // Every beat-map decoration may bring one or two more on the next beats, and sometimes a smaller
  // piece between them, so the scenery keeps the beat without a mark for each piece.
  generator.spawnMoreDecors = true;
  generator.spawnAboveDecors = !generator.decorAbovePrefabs.empty();
  generator.decorShowLeftSide = &SceneObject::Create("Decor Left", &root.transform()).transform();
  generator.decorShowRightSide = &SceneObject::Create("Decor Right", &root.transform()).transform();
  hop.arenaDecorGenerator = &generator;
  hop.arenaDecorController = &Child<Gameplay::Arena::Decor::ArenaDecorController>(root, "Decor Controller");
}

// The character, its camera rig (carrying the arena's run camera) and the judgement labels, each from
// its own template, placed under the arena root.
void BuildPlayer(Gameplay::Main::HopController& hop, SceneObject& root) {
  auto& character = engine::Instantiate(CharacterTemplate(), &root.transform());
  hop.characterMainController = &character;
  auto& rig = engine::Instantiate(CameraRigTemplate(), &root.transform());
  // What the scene is drawn from; the rig's lens carries it along.
  engine::Transform& runCamera = RunCamera(root.transform());
  if (auto* follower = rig.CameraTarget().Get()) follower->cameraTargetFollower = &runCamera;
  hop.cameraController = &rig;
  hop.scoreController = &engine::Instantiate(ScoreTemplate(), &runCamera);
}

}  // namespace

engine::Template<Gameplay::Main::HopController> ArenaTemplate(Manager::MapType map) {
  return [map]() -> Gameplay::Main::HopController& {
    SceneObject& root = SceneObject::Create(std::string(ThemeName(map)) + " Arena");
    // Inactive until the song is handed over: nothing wakes up half set.
    root.SetActive(false);
    auto& hop = root.AddComponent<Gameplay::Main::HopController>();
    hop.mapType = map;
    hop.actionController = &Child<Gameplay::Actions::HopActionController>(root, "Timeline");
    hop.arenaPathController = &Child<Gameplay::Arena::ArenaPathController>(root, "Path");
    hop.audioPlayer = &Child<Gameplay::Audio::AudioPlayer>(root, "Music");
    // Presses start steering on the run HUD's play area (the whole screen when there is no HUD).
    hop.swipeConsoleController = &Child<Gameplay::Console::SwipeConsoleController>(root, "Steering");
    hop.idlePath = &SceneObject::Create("Idle Path", &root.transform()).transform();
    BuildTiles(map, hop, root);
    BuildDecors(map, hop, root);
    BuildPlayer(hop, root);
    // The scenery rides with the camera rig, so it stays in view along the whole path.
    hop.mapColorController = &BuildTheme(map, hop.cameraController->transform());
    BuildRunLooks(map, hop);
    return hop;
  };
}

}  // namespace Ryzo::Scripts::Scenes
