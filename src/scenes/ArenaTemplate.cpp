#include "scenes/ArenaTemplate.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/decor/ArenaDecorController.h"
#include "gameplay/arena/decor/ArenaDecorGenerator.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "levels/TileSwitchParam.h"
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

void BuildTiles(Gameplay::Main::HopController& hop, SceneObject& root) {
  auto& generator = Child<Gameplay::Arena::Tile::ArenaTileGenerator>(root, "Tile Generator");
  if (const auto* param = Vel_Package::VelScriptableSingleton<Levels::TileSwitchParam>::Instance())
    generator.tileSwitchPrams = *param;
  generator.tileShow = &SceneObject::Create("Tile Show", &root.transform()).transform();
  hop.arenaTileGenerator = &generator;
  hop.arenaTileController = &Child<Gameplay::Arena::Tile::ArenaTileController>(root, "Tile Controller");
}

void BuildDecors(Gameplay::Main::HopController& hop, SceneObject& root) {
  auto& generator = Child<Gameplay::Arena::Decor::ArenaDecorGenerator>(root, "Decor Generator");
  generator.decorShowLeftSide = &SceneObject::Create("Decor Left", &root.transform()).transform();
  generator.decorShowRightSide = &SceneObject::Create("Decor Right", &root.transform()).transform();
  hop.arenaDecorGenerator = &generator;
  hop.arenaDecorController = &Child<Gameplay::Arena::Decor::ArenaDecorController>(root, "Decor Controller");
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
    // No UI input dispatcher yet: the whole screen is the play area.
    hop.swipeConsoleController = &Child<Gameplay::Console::SwipeConsoleController>(root, "Steering", false);
    hop.idlePath = &SceneObject::Create("Idle Path", &root.transform()).transform();
    BuildTiles(hop, root);
    BuildDecors(hop, root);
    return hop;
  };
}

}  // namespace Ryzo::Scripts::Scenes
