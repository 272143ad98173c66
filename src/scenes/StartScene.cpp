/*
 * Builds what the menus rely on: the process-wide managers, the services and the loading screen.
 * RegisterGameScenes only stores a callback holding its own copy of the scenario; the objects are
 * made when the start scene is loaded. Managers that need data as they wake are added to a
 * switched-off object, filled and then switched on, while simpler ones go through Persistent. The
 * loading screen is built last, once everything else is in place.
 */
#include "scenes/StartScene.h"

#include <string>

#include "achievement/AchievementManager.h"
#include "audio/AudioManager.h"
#include "audio/SongList.h"
#include "audio/SoundEffects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "manager/GamePref.h"
#include "reward/RewardManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/MenuScene.h"
#include "engine/ui/Text.h"
#include "scenes/ui/ImportCardTemplates.h"
#include "scenes/ui/LoadingTemplates.h"
#include "scenes/ui/Symbols.h"
#include "services/ServicesTemplate.h"
#include "toolkit/MainThread.h"

namespace Ryzo::Scripts::Scenes {

namespace {

using engine::SceneObject;

template <class T>
T& Persistent(const std::string& name) {
  // The object is already active here, so the flag is set only after the component has been added.
  // Components that need fields before they wake cannot be made this way.
  auto& component = SceneObject::Create(name).AddComponent<T>();
  component.dontDestroyOnLoad = true;
  return component;
}

void BuildStartScene(const Services::StandInScenario& services) {
  // The catalogue first: the preferences look the selected song up in it.
  auto& catalogueObject = SceneObject::Create("SongList");
  catalogueObject.SetActive(false);
  auto& catalogue = catalogueObject.AddComponent<Audio::SongList>();
  catalogue.dontDestroyOnLoad = true;
  catalogue.GetListSongDescriptions();
  catalogueObject.SetActive(true);

  // Files dropped on the window become songs of that catalogue.
  BuildDropImporter();

  Persistent<Manager::GamePref>("GamePref");
  Persistent<Vel_Package::MainThread>("MainThread");

  CreateAudioManager();

  // Both managers share this object and wake together, after both reward lists are filled.
  auto& progress = SceneObject::Create("Progress");
  progress.SetActive(false);
  auto& achievements = progress.AddComponent<Achievement::AchievementManager>();
  achievements.dontDestroyOnLoad = true;
  achievements.GetListRewardData();
  progress.AddComponent<Reward::RewardManager>().GetListRewardData();
  progress.SetActive(true);

  // One input dispatcher for every scene's buttons.
  auto& input = SceneObject::Create("EventSystem");
  input.AddComponent<engine::EventSystem>();
  engine::DontDestroyOnLoad(input);

  for (auto style : {engine::FontStyle::Normal, engine::FontStyle::Bold})
    if (engine::Font* font = engine::Text::DefaultFont(style)) font->Measure(UIKit::kSymbols, {});
  Services::CreateServices(services);
  BuildFirstLoading();
}

}  // namespace

Audio::AudioManager& CreateAudioManager() {
  auto& object = SceneObject::Create("AudioManager");
  object.SetActive(false);
  auto& audio = object.AddComponent<Audio::AudioManager>();
  audio.dontDestroyOnLoad = true;
  // The clip name is read from the component's own field, so the component has to exist first.
  audio.sounds.push_back({.audioGroup = Audio::AudioGroupType::BgSound, .clipName = audio.bgSoundName, .loop = true});
  for (Audio::Sound& effect : Audio::BuiltInSoundEffects()) audio.sounds.push_back(std::move(effect));
  object.SetActive(true);
  return audio;
}

// A later call with another scenario changes nothing for the start scene: the first registration
// stays.
void RegisterGameScenes(Services::StandInScenario services) {
  RegisterGameplayScene();
  RegisterMenuScene();
  if (engine::SceneManager::IsRegistered(kStartScene)) return;
  engine::SceneManager::RegisterScene(std::string(kStartScene),
                                      [services](engine::Scene&) { BuildStartScene(services); });
}

}  // namespace Ryzo::Scripts::Scenes
