#pragma once
// The real game from its start scene to the home screen, headless, on a fresh data folder with the
// consent form answered and the first play behind it; helpers that tap buttons through the engine's
// pointer input and step frames on the simulated clock (or on real time while songs decode).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SongList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TestFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "manager/GamePref.h"
#include "scenes/StartScene.h"
#include "services/standin/StandInConsent.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "toolkit/ui/VelScreenEvents.h"
#include "ui/home/UIHome.h"
#include "ui/home/UIHomeBottom.h"

namespace menutest {

using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::UI::Home::UIHome;
using Vel_Package::VelBaseUIController;

constexpr double kFrame = 1.0 / 60;

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    engine::Paths::SetPersistentDataPath(folder.Path());
    engine::PlayerPrefs::OpenShared(folder / "prefs.sqlite");
    engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
    audio = engine::AudioSystem::Open({.device = engine::AudioDeviceKind::Null,
                                       .clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); }});
    audioHook = engine::Application::AddPollHook([live = std::weak_ptr(audio)] {
      if (auto a = live.lock()) a->Update();
    });
    Vel_Package::ScreenShown().AddListener([this](std::string_view name) { shown.emplace_back(name); });
    engine::PlayerPrefs::Shared().SetInt(Ryzo::Scripts::Services::StandInConsent::kAnswerKey, 1);
    GamePref::SetFirstPlay(false);
  }
  ~MenuTest() override {
    Vel_Package::ScreenShown().RemoveAllListeners();
    Vel_Package::VelEventManager::StopAllListeners();
    engine::Application::RemovePollHook(audioHook);
    app.reset();
    engine::Resources::SetRoots({});
    engine::PlayerPrefs::CloseShared();
  }

  // Starts the game with the stand-ins of scenario and steps until the home screen is on top.
  void StartGame(Ryzo::Scripts::Services::StandInScenario scenario = {}) {
    Ryzo::Scripts::Scenes::RegisterGameScenes(scenario);
    engine::SceneManager::LoadScene(Ryzo::Scripts::Scenes::kStartScene);
    ASSERT_TRUE(RunUntil([] { return VelBaseUIController::IsScreenInTopStack<UIHome>(); }, 10)) << "no home screen";
    // The splash fades out and the screen's show glide ends.
    Frames(60);
  }
  // A second start of the game on the same data folder: a fresh application and preferences store.
  void Restart(Ryzo::Scripts::Services::StandInScenario scenario = {}) {
    Vel_Package::VelEventManager::StopAllListeners();
    app.reset();
    engine::PlayerPrefs::CloseShared();
    engine::PlayerPrefs::OpenShared(folder / "prefs.sqlite");
    app = std::make_unique<engine::Application>();
    StartGame(scenario);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step(kFrame);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  // Steps frames as real time passes (songs decode on a worker), until done or maxSeconds.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app->Step(kFrame);
    }
    return true;
  }

  // A finger down and up on the middle of the element, one frame apart.
  void Tap(const engine::Component& element, int finger = 0) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&element.transform());
    ASSERT_NE(rect, nullptr) << element.gameObject().name() << " is not on a canvas";
    const glm::vec2 at = rect->WorldRect().center();
    engine::Input::state().FingerDown(finger, at);
    app->Step(kFrame);
    engine::Input::state().FingerUp(finger, at);
    app->Step(kFrame);
  }
  // A drag from one point to another (pixels) over frames steps, then a release.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 8) {
    engine::Input::state().FingerDown(0, from);
    app->Step(kFrame);
    for (int i = 1; i <= steps; ++i) {
      engine::Input::state().FingerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      app->Step(kFrame);
    }
    engine::Input::state().FingerUp(0, to);
    app->Step(kFrame);
  }

  static UIHome& Home() { return *VelBaseUIController::GetScreen<UIHome>(); }
  static Ryzo::Scripts::UI::Home::UIHomeBottom& Bottom() { return *Home().UIHomeBottom(); }
  static bool MenuSongPlaying() {
    const auto* player = Ryzo::Scripts::Audio::AudioManager::Instance();
    return player && player->IsPlayingBGMSong();
  }

  testing_storage::TestFolder folder;
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
  std::shared_ptr<engine::AudioSystem> audio;
  engine::Application::HookId audioHook = 0;
  std::vector<std::string> shown;
};

}  // namespace menutest
