// From the start scene to a run, headless: the splash, the menu, the loading screen's steps, the run
// scene on top, the run's screen; the first launch's path into its first run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/FuncContentArchive.h"
#include "audio/SongDescription.h"
#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "common/RawServer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "gameplay/bot/AutoplayBot.h"
#include "gameplay/main/GameplayController.h"
#include "gameplay/main/HopController.h"
#include "manager/GamePref.h"
#include "manager/SceneLoader.h"
#include "scenes/StartScene.h"
#include "services/standin/StandInConsent.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "toolkit/ui/VelScreenEvents.h"
#include "ui/endgame/UIGameplay.h"
#include "ui/loading/FirstLoading.h"
#include "ui/loading/UILoading.h"

namespace {

namespace Scenes = Ryzo::Scripts::Scenes;
using Ryzo::Scripts::Audio::FuncContentArchive;
using Ryzo::Scripts::Audio::SongInfo;
using Ryzo::Scripts::Gameplay::Main::GameplayController;
using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::Manager::SceneLoader;
using Ryzo::Scripts::UI::Endgame::UIGameplay;
using Ryzo::Scripts::UI::Loading::FirstLoading;
using Ryzo::Scripts::UI::Loading::UILoading;
using Vel_Package::VelBaseUIController;

class StartFlowTest : public ::testing::Test {
 protected:
  StartFlowTest() {
    engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
    audio = engine::AudioSystem::Open(
        {.device = engine::AudioDeviceKind::Null, .clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); }});
    audioHook = engine::Application::AddPollHook([live = std::weak_ptr(audio)] {
      if (auto a = live.lock()) a->Update();
    });
    Vel_Package::ScreenShown().AddListener([this](std::string_view name) { shown.emplace_back(name); });
    Vel_Package::ScreenHidden().AddListener([this](std::string_view name) { hidden.emplace_back(name); });
    // The player answered the consent form on an earlier start: these starts are about the screens.
    engine::PlayerPrefs::Shared().SetInt(Ryzo::Scripts::Services::StandInConsent::kAnswerKey, 1);
    Scenes::RegisterGameScenes();
  }
  ~StartFlowTest() override {
    engine::Reachability::SetOverride(std::nullopt);
    FuncContentArchive::SetDownloadLimits({});
    Ryzo::Scripts::Audio::SongList::SetContentBaseURL(std::string(Ryzo::Scripts::Audio::SongList::kDefaultContentBaseURL));
    Vel_Package::ScreenShown().RemoveAllListeners();
    Vel_Package::ScreenHidden().RemoveAllListeners();
    engine::Application::RemovePollHook(audioHook);
    engine::Resources::SetRoots({});
  }

  // Steps frames by the real time that passes (the song decodes on a worker), at most maxSeconds.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      app.Step(1.0 / 60);
    }
    return true;
  }
  static bool MenuLoaded() { return engine::SceneManager::GetSceneByName(SceneLoader::MenuScene); }
  static bool RunSceneLoaded() { return engine::SceneManager::GetSceneByName(SceneLoader::GameplaySceneMap); }
  static Ryzo::Scripts::Gameplay::Main::HopController* Run() {
    auto* gameplay = engine::FindObjectOfType<GameplayController>();
    return gameplay ? gameplay->Controller().Get() : nullptr;
  }

  engine::Application app;
  std::shared_ptr<engine::AudioSystem> audio;
  engine::Application::HookId audioHook = 0;
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
};

TEST_F(StartFlowTest, TheFirstLaunchGoesFromTheSplashThroughTheLoadingScreenIntoItsRun) {
  engine::SceneManager::LoadScene(Scenes::kStartScene);
  ASSERT_TRUE(RunUntil(MenuLoaded, 5)) << "no menu";

  // The loading screen is the first-play screen: it makes the full song playable, then loads the run.
  std::vector<float> fills;
  std::vector<std::string> lines;
  UILoading::Progressed().AddListener([&](float fill, std::string_view line) {
    fills.push_back(fill);
    if (lines.empty() || lines.back() != line) lines.emplace_back(line);
  });
  ASSERT_TRUE(RunUntil([] { return VelBaseUIController::IsScreenInTopStack<UIGameplay>(); }))
      << "no run screen; the loading screen said: " << ::testing::PrintToString(lines) << " last fill "
      << (fills.empty() ? -1.0f : fills.back());
  UILoading::Progressed().RemoveAllListeners();
  EXPECT_TRUE(RunSceneLoaded());
  ASSERT_NE(Run(), nullptr);
  EXPECT_EQ(Run()->MapType(), static_cast<Ryzo::Scripts::Manager::MapType>(GamePref::PlayingMapID()));
  ASSERT_FALSE(fills.empty());
  EXPECT_FLOAT_EQ(fills.back(), 1.0f);
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(UILoading::kLoadingMap)), lines.end());
  EXPECT_EQ(engine::FindObjectOfType<FirstLoading>(), nullptr) << "the splash goes once the menu is there";
  EXPECT_TRUE(GamePref::FirstPlay()) << "first play ends with the run's start, not before";

  // The bot's first touch starts the run: from then on the game is past its first play.
  auto& bot = engine::SceneObject::Create("Bot", &Run()->transform());
  bot.AddComponent<Ryzo::Scripts::Gameplay::Bot::AutoplayBot>(Run(), Ryzo::Scripts::Gameplay::Bot::BotMode{}, 1);
  ASSERT_TRUE(RunUntil([] { return !GamePref::FirstPlay(); }, 10));
  EXPECT_EQ(GamePref::CurrentPlayingSongID(), GamePref::PlayingSongID());
}

TEST_F(StartFlowTest, ALaterLaunchLoadsNoRunAndShowsTheMenuOnceItIsThere) {
  GamePref::SetFirstPlay(false);
  engine::SceneManager::LoadScene(Scenes::kStartScene);
  ASSERT_TRUE(RunUntil(MenuLoaded, 5));
  ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<FirstLoading>() == nullptr; }, 3));
  for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
  EXPECT_FALSE(RunSceneLoaded());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "UILoading"), shown.end());
}

TEST_F(StartFlowTest, AFailedDownloadSaysTheServerIsAtFaultAndReturnsToTheLastConfirmedSong) {
  GamePref::SetFirstPlay(false);
  // Where no server answers; the catalogue takes the address as it is built, at start.
  Ryzo::Scripts::Audio::SongList::SetContentBaseURL("http://127.0.0.1:9/");
  engine::SceneManager::LoadScene(Scenes::kStartScene);
  ASSERT_TRUE(RunUntil(MenuLoaded, 5));
  const std::string confirmed = GamePref::PlayingSongID();
  GamePref::SetCurrentPlayingSongID(confirmed);
  // A server that never answers, and one dripping a byte every few milliseconds: never still long enough
  // for the stall limit, far below the minimum rate (shrunk here to a fraction of a second).
  testing_net::RawServer drip([](testing_net::RawConnection& connection) {
    if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n")) return;
    while (connection.Send("d") && connection.Wait(0.005)) {
    }
  });
  FuncContentArchive::SetDownloadLimits({.minBytesPerSecond = 5000, .rateWindowSeconds = 0.4f});
  engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  for (const std::string& base : {std::string("http://127.0.0.1:9/"), drip.Url("/")}) {
    SCOPED_TRACE(base);
    // A song that is nowhere on the device, so it must come from the server.
    Ryzo::Scripts::Audio::SongDescription description{
        .assetID = "Far Away - Nobody Yet", .songName = "Far Away", .author = "Nobody Yet"};
    description.SetupPathURL(base);
    auto song = std::make_shared<SongInfo>();
    song->Initialize(description);
    ASSERT_FALSE(song->IsFullSongAvailable());
    GamePref::SetPlayingSongID(song->AssetID());
    GamePref::SetSongPlaying(song);
    VelBaseUIController::PushScreen<UILoading>(true, true);
    std::vector<std::string> lines;
    UILoading::Progressed().AddListener([&](float, std::string_view text) {
      if (lines.empty() || lines.back() != text) lines.emplace_back(text);
    });
    ASSERT_TRUE(RunUntil([] { return !VelBaseUIController::IsScreenInTopStack<UILoading>(); }, 20));
    UILoading::Progressed().RemoveAllListeners();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Downloading"), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), UILoading::kServerError) << ::testing::PrintToString(lines);
    EXPECT_EQ(GamePref::PlayingSongID(), confirmed);
    EXPECT_FALSE(RunSceneLoaded());
  }
}

}  // namespace
