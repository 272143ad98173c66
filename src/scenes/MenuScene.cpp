#include "scenes/MenuScene.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "manager/GamePref.h"
#include "manager/SceneLoader.h"
#include "scenes/ui/HomeTemplates.h"
#include "scenes/ui/LoadingTemplates.h"
#include "scenes/ui/MenuListTemplates.h"
#include "scenes/ui/RunScreenTemplates.h"
#include "scenes/ui/UIKit.h"
#include "ui/UIController.h"
#include "ui/home/MenuKeys.h"

namespace Ryzo::Scripts::Scenes {

namespace {

void BuildMenuScene(engine::Scene&) {
  const int theme = Manager::GamePref::PlayingMapID();
  engine::Canvas& canvas = UIKit::ScreenCanvas("Menu Canvas", 0);
  engine::Transform& screens = canvas.rectTransform();
  // Cards that lie over a run sit above the run's own labels (its judgement words draw at order 5).
  engine::Transform& overlays = UIKit::ScreenCanvas("Menu Overlay Canvas", 10).rectTransform();

  // Hierarchy order is drawing order: overlays come after the screens they lie over.
  auto& home = BuildHomeScreen(screens, theme);
  auto& achievement = BuildAchievementScreen(screens, theme);
  auto& reward = BuildRewardScreen(screens, theme);
  auto& loading = BuildLoadingScreen(screens, theme);
  auto& gameplay = BuildGameplayScreen(screens, theme);
  auto& revive = BuildReviveScreen(overlays, theme);
  auto& endgame = BuildEndgameScreen(overlays, theme);
  auto& pause = BuildPauseScreen(overlays, theme);
  auto& setting = BuildSettingScreen(overlays, theme);
  auto& calibration = BuildCalibrationScreen(overlays, theme);
  auto& rate = BuildRateScreen(overlays, theme);
  auto& quit = BuildQuitScreen(overlays, theme);

  auto& controller = canvas.gameObject().AddComponent<UI::UIController>();
  controller.eventSystem = engine::EventSystem::current();
  controller.uiScreens = {&home,    &achievement, &reward, &loading, &gameplay, &revive,
                         &endgame, &pause,       &setting, &calibration, &rate, &quit};
  controller.startingScreen = &home;
  canvas.gameObject().AddComponent<UI::Home::MenuKeys>().home = &home;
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
