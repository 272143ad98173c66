#include "scenes/ArenaTemplate.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/decor/ArenaDecorController.h"
#include "gameplay/arena/decor/ArenaDecorGenerator.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "gameplay/score/ScoreController.h"
#include "levels/TileSwitchParam.h"
#include "scenes/DecorTemplates.h"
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
  generator.tilePrefab = TileTemplate(map);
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

// The judgement labels over the play area and their two effects.
void BuildScore(Gameplay::Main::HopController& hop, SceneObject& root) {
  auto& score = Child<Gameplay::Score::ScoreController>(root, "Score");
  SceneObject& group = SceneObject::Create("Status Labels", &score.transform());
  group.transform().SetLocalScale(glm::vec3(0.0f));  // popped up by each judgement
  score.groupText = &group;
  auto label = [&group](const char* name, const char* text) {
    auto& made = Child<engine::Text>(group, name);
    made.SetText(text);
    made.gameObject().SetActive(false);
    return engine::Ref<engine::Text>(made);
  };
  score.statusPerfectText = label("Perfect", Gameplay::Score::ScoreController::PerfectText);
  score.statusGreatText = label("Great", "Great");
  score.statusCoolText = label("Cool", "Cool");
  score.fxPerfectStatus = &Child<engine::ParticleSystem>(score.gameObject(), "Perfect FX");
  score.fxGreatStatus = &Child<engine::ParticleSystem>(score.gameObject(), "Great FX");
  hop.scoreController = &score;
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
    hop.mapColorController = &BuildTheme(map, root.transform());
    BuildTiles(map, hop, root);
    BuildDecors(map, hop, root);
    BuildScore(hop, root);
    return hop;
  };
}

}  // namespace Ryzo::Scripts::Scenes
