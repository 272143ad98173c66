#include "scenes/MenuScene.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "manager/GamePref.h"
#include "manager/SceneLoader.h"
#include "scenes/ui/LoadingTemplates.h"
#include "scenes/ui/UIKit.h"
#include "ui/UIController.h"

namespace Ryzo::Scripts::Scenes {

namespace {

void BuildMenuScene(engine::Scene&) {
  const int theme = Manager::GamePref::PlayingMapID();
  engine::Canvas& canvas = UIKit::ScreenCanvas("Menu Canvas", 0);
  engine::Transform& screens = canvas.rectTransform();

  auto& loading = BuildLoadingScreen(screens, theme);
  auto& gameplay = BuildGameplayScreen(screens, theme);

  auto& controller = canvas.gameObject().AddComponent<UI::UIController>();
  controller.eventSystem = engine::EventSystem::current();
  controller.uiScreens = {&loading, &gameplay};
  // The very first start opens on the loading screen with the selected song, so the first run begins
  // straight after the splash.
  controller.firstPlayScreens = {&loading};
}

}  // namespace

void RegisterMenuScene() {
  if (engine::SceneManager::IsRegistered(Manager::SceneLoader::MenuScene)) return;
  engine::SceneManager::RegisterScene(std::string(Manager::SceneLoader::MenuScene), BuildMenuScene);
}

}  // namespace Ryzo::Scripts::Scenes
