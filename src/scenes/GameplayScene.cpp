/*
 * Defers all object creation to a builder lambda given to the scene manager, so registering only
 * stores the recipe.
 */
#include "scenes/GameplayScene.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "gameplay/main/GameplayController.h"
#include "scenes/ArenaTemplate.h"

namespace Ryzo::Scripts::Scenes {

void RegisterGameplayScene() {
  // GameplaySceneRun::Prepare registers on every call, so repeats must be harmless.
  if (engine::SceneManager::IsRegistered(kGameplayScene)) return;
  engine::SceneManager::RegisterScene(std::string(kGameplayScene), [](engine::Scene&) {
    auto& controller = engine::SceneObject::Create("Gameplay").AddComponent<Gameplay::Main::GameplayController>();
    // A new MapType must be added here by hand, or the controller gets no prefab for it.
    for (Manager::MapType map : {Manager::MapType::Map1, Manager::MapType::Map2, Manager::MapType::Map3})
      controller.ballControllerPrefabs.push_back({.mapType = map, .prefab = ArenaTemplate(map)});
  });
}

}  // namespace Ryzo::Scripts::Scenes
