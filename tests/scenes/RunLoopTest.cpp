// The whole loop headless, from the start scene with the autoplay bot: a run that finishes shows the end
// card and pays once, next plays another song; a fall offers a revive, and reviving reloads the run at
// the failure time with the saved score on the run's screen; home goes back to the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "audio/AudioManager.h"
#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "gameplay/console/SteeringArea.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TestFolder.h"
#include "game/audio/SongServer.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/bot/AutoplayBot.h"
#include "gameplay/main/GameplayController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/score/ScoreController.h"
#include "manager/GamePref.h"
#include "manager/SceneLoader.h"
#include "scenes/StartScene.h"
#include "services/standin/StandInConsent.h"
#include "toolkit/MainThread.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/endgame/UIEndgame.h"
#include "ui/endgame/UIGameplay.h"
#include "ui/endgame/UIPause.h"
#include "ui/endgame/UIRevive.h"
#include "ui/home/UIHome.h"
#include "ui/home/UIHomeTop.h"
#include "ui/setting/UISetting.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/loading/UILoading.h"

namespace {

namespace Scenes = Ryzo::Scripts::Scenes;
namespace Bot = Ryzo::Scripts::Gameplay::Bot;
using Ryzo::Scripts::Gameplay::Main::GameplayController;
using Ryzo::Scripts::Gameplay::Main::HopController;
using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::Manager::SceneLoader;
using Ryzo::Scripts::UI::Endgame::UIEndgame;
using Ryzo::Scripts::UI::Endgame::UIGameplay;
using Ryzo::Scripts::UI::Endgame::UIPause;
using Ryzo::Scripts::UI::Endgame::UIRevive;
using Ryzo::Scripts::UI::Home::UIHome;
using Ryzo::Scripts::UI::Loading::UILoading;
using Vel_Package::VelBaseUIController;

// Brings the game from its start scene to the menu before each test and drives it by stepping
// frames. The tests push the loading screen, wait for the run, put a bot on it and then press
// buttons on whichever card comes up. Preferences, resource roots and the song catalogue's address
// outlive a test, so the destructor puts them back.
class RunLoopTest : public ::testing::Test {
 protected:
  RunLoopTest() {
    engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
    // A song drawn at random may be one to download. The catalogue takes its address when it is built,
    // at start, so the content server is there before the start scene.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PH_BUILD_ASSETS) / ".." / "content"))
      content.Put(entry.path().filename(), testing_storage::ReadFile(entry.path()));
    Ryzo::Scripts::Audio::SongList::SetContentBaseURL(content.Base());
    // The null device needs no sound hardware, and the engine's own clock tells it how far
    // playback has come.
    audio = engine::AudioSystem::Open({.device = engine::AudioDeviceKind::Null,
                                       .clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); }});
    // The hook holds a weak pointer so that it does not keep the audio system alive. If the system
    // is already gone, the poll does nothing.
    audioHook = engine::Application::AddPollHook([live = std::weak_ptr(audio)] {
      if (auto a = live.lock()) a->Update();
    });
    // With the consent answer already stored, no form stands between the start scene and the menu.
    engine::PlayerPrefs::Shared().SetInt(Ryzo::Scripts::Services::StandInConsent::kAnswerKey, 1);
    // A first play would go from the splash straight into a run, and the wait for the home screen
    // below would time out.
    GamePref::SetFirstPlay(false);
    Scenes::RegisterGameScenes();
    engine::SceneManager::LoadScene(Scenes::kStartScene);
    EXPECT_TRUE(RunUntil([] { return VelBaseUIController::IsScreenInTopStack<UIHome>(); }, 10)) << "no menu";
  }
  ~RunLoopTest() override {
    // The store is the binary's: the first-start tests that follow expect a first start.
    GamePref::SetFirstPlay(true);
    // The time and score of a failed run would otherwise make the next test's run start as a
    // revive.
    GamePref::PlayingStatus().Reset();
    engine::Application::RemovePollHook(audioHook);
    engine::Resources::SetRoots({});
    Ryzo::Scripts::Audio::SongList::SetContentBaseURL(std::string(Ryzo::Scripts::Audio::SongList::kDefaultContentBaseURL));
  }

  // Steps frames by the real time that passes (songs decode on a worker), at most maxSeconds.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    // The condition is tested before the deadline, so one that already holds costs no frame, and
    // one that comes true on the last step still counts.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      app.Step(1.0 / 60);
    }
    return true;
  }
  template <class T>
  static bool OnTop() {
    return VelBaseUIController::IsScreenInTopStack<T>();
  }
  // Looks the run up afresh on each call and gives null while there is none. A revive or a next
  // song replaces the controller, so call this again after a reload and do not keep the pointer.
  static HopController* Run() {
    auto* gameplay = engine::FindObjectOfType<GameplayController>();
    return gameplay ? gameplay->Controller().Get() : nullptr;
  }
  // Waits for the run's screen, then puts the bot on the run.
  void PlayWith(Bot::BotMode mode) {
    ASSERT_TRUE(RunUntil([] { return OnTop<UIGameplay>() && Run(); })) << "no run";
    // The bot is a child of the run it plays and is given that run's controller. A reloaded run
    // needs a bot of its own, as the revive test shows.
    auto& bot = engine::SceneObject::Create("Bot", &Run()->transform());
    bot.AddComponent<Bot::AutoplayBot>(Run(), mode, 1);
  }
  // Counts, by name, the sound effects the game plays from now on.
  static std::function<int(const char*)> CountSounds() {
    // The listener and the returned function share this map, so counting goes on after this helper
    // has returned.
    auto played = std::make_shared<std::map<std::string, int>>();
    Ryzo::Scripts::Audio::AudioManager::SoundPlayed().AddListener(
        [played](std::string_view name) { ++(*played)[std::string(name)]; });
    // A name that was never played has no entry, and at() would throw for it, so it is reported as
    // 0.
    return [played](const char* name) { return played->contains(name) ? played->at(name) : 0; };
  }
  // Lets 0.6 seconds go by between a card's appearance and a press on it. The wait uses unscaled
  // time, so it also ends while a pause holds the game's clock.
  void LetClicksThrough() {
    const double until = engine::Time::unscaledTime() + 0.6;
    RunUntil([&] { return engine::Time::unscaledTime() > until; });
  }

  // Members are destroyed in reverse order: the audio system goes first, then the application, and
  // the content server last, so it is there for as long as the application might ask it for a
  // song.
  audiotest::SongServer content;
  engine::Application app;
  std::shared_ptr<engine::AudioSystem> audio;
  engine::Application::HookId audioHook = 0;
};

TEST_F(RunLoopTest, AFinishedRunShowsTheEndCardPaysOnceAndNextPlaysAnotherSong) {
  // The run starts as a revived one would, a few seconds before the end, so the song finishes soon.
  const auto song = GamePref::SongPlaying();
  ASSERT_TRUE(song);
  auto& status = GamePref::PlayingStatus();
  // This first load serves to learn the song's length, which is read from the run's own data. The
  // run is then taken down and loaded again close to its end.
  VelBaseUIController::PushScreen<UILoading>(true, true);
  ASSERT_TRUE(RunUntil([] { return OnTop<UIGameplay>() && Run(); }));
  const float length = Run()->RawData()->RunDuration();
  VelBaseUIController::PopAllScreen();
  Vel_Package::MainThread::Instance()->StartCoroutine(SceneLoader::UnloadGameplay());
  // The old run must be gone before the next load, or the wait in PlayWith could find it and put
  // the bot on the wrong controller.
  ASSERT_TRUE(RunUntil([] { return !SceneLoader::IsGameplayPresent(); }, 10));
  status.Score = 500;
  // The loader starts a run at the recorded time with the recorded score. For a song of 90 seconds
  // this means a start at 84 with 500 points.
  status.CurrentTime = length - 6;
  const int coinsBefore = GamePref::CoinPlayer();
  VelBaseUIController::PushScreen<UILoading>(true, true);
  PlayWith({});
  ASSERT_TRUE(RunUntil([] { return OnTop<UIEndgame>(); }, 40)) << "the song did not finish";
  const int score = GamePref::PlayingStatus().Score;
  EXPECT_GE(score, 500);
  // The payment is the whole final score, with the 500 carried in: a run that ends on 520 adds 520
  // coins.
  EXPECT_EQ(GamePref::CoinPlayer(), coinsBefore + score);
  auto* end = VelBaseUIController::GetScreen<UIEndgame>();
  end->Show();
  EXPECT_EQ(GamePref::CoinPlayer(), coinsBefore + score) << "a second show pays nothing";

  LetClicksThrough();
  end->OnNextButtonClick();
  EXPECT_NE(GamePref::PlayingSongID(), song->AssetID());
  // A seek time of zero tells the new run from the finished one, which began six seconds before
  // its end.
  ASSERT_TRUE(RunUntil([] { return OnTop<UIGameplay>() && Run() && Run()->SeekTime() == 0; }));
  EXPECT_EQ(Run()->MainData().DataTiles().empty(), false);
}

TEST_F(RunLoopTest, AFallOffersAReviveThatReloadsTheRunWhereItFailedAndHomeGoesBack) {
  // Counting starts before the run is loaded, so the totals below cover the whole run.
  const auto sounds = CountSounds();
  VelBaseUIController::PushScreen<UILoading>(true, true);
  PlayWith({.play = Bot::BotPlay::MissAt, .missAt = 4});
  ASSERT_TRUE(RunUntil([] { return OnTop<UIRevive>(); }, 40)) << "no fall";
  EXPECT_EQ(sounds("fall"), 1);
  // A copy, not a reference: the checks after the revive compare the reloaded run with the record
  // as it stood at the fall.
  const auto failed = GamePref::PlayingStatus();
  EXPECT_GT(failed.CurrentTime, 0);
  EXPECT_GT(failed.Score, 0);
  VelBaseUIController::GetScreen<UIRevive>()->OnReviveButtonClick();
  EXPECT_EQ(sounds("revive"), 1);
  // The failed run started at zero, so a positive seek time shows that the reloaded run is the one
  // found.
  ASSERT_TRUE(RunUntil([] { return OnTop<UIGameplay>() && Run() && Run()->SeekTime() > 0; }));
  EXPECT_FLOAT_EQ(Run()->SeekTime(), failed.CurrentTime);
  // No bot has been put on the reloaded run yet, so no landing can have raised the score shown.
  EXPECT_EQ(VelBaseUIController::GetScreen<UIGameplay>()->ScoreText()->text(), std::to_string(failed.Score));

  // A second fall, ended: the end card's home leaves the run.
  auto& bot = engine::SceneObject::Create("Bot", &Run()->transform());
  // Tile numbers count from the start of the song, not from the revive. The first fall at tile 4
  // leaves index 3, so this bot misses tile 6, which still lies ahead of the restart.
  bot.AddComponent<Bot::AutoplayBot>(Run(), Bot::BotMode{.play = Bot::BotPlay::MissAt, .missAt = failed.OnsetIndex + 3},
                                     1);
  ASSERT_TRUE(RunUntil([] { return OnTop<UIRevive>(); }, 40)) << "no second fall";
  VelBaseUIController::GetScreen<UIRevive>()->OnEndButtonClick();
  ASSERT_TRUE(OnTop<UIEndgame>());
  LetClicksThrough();
  VelBaseUIController::GetScreen<UIEndgame>()->OnHomeButtonClick();
  // The menu is on top as soon as the click returns, while the unloading of the run takes some
  // frames more.
  EXPECT_TRUE(OnTop<UIHome>());
  EXPECT_TRUE(RunUntil([] { return !SceneLoader::IsGameplayPresent(); }, 10));
}

TEST_F(RunLoopTest, LosingFocusPausesThePlayingRunAndResumeCountsInBeforeTheClockGoesOn) {
  VelBaseUIController::PushScreen<UILoading>(true, true);
  PlayWith({});
  ASSERT_TRUE(RunUntil([] { return Run()->TimePlaying() > 2; }));
  // Pausing and unpausing the application stands for losing focus and getting it back. The card
  // must still be there after the return, since the run waits for the player.
  app.SetPaused(true);
  app.SetPaused(false);
  ASSERT_TRUE(OnTop<UIPause>());
  const float held = Run()->TimePlaying();
  LetClicksThrough();
  EXPECT_FLOAT_EQ(Run()->TimePlaying(), held) << "the run stands still behind the card";
  auto* card = VelBaseUIController::GetScreen<UIPause>();
  card->OnResumeButtonClick();
  // The count shows its first number within the click itself, before another frame is stepped.
  EXPECT_EQ(card->countText->text(), "3");
  const double pressed = engine::Time::unscaledTime();
  ASSERT_TRUE(RunUntil([] { return OnTop<UIGameplay>(); }, 10));
  // The count-in lasts three beats of the song: with a beat of 0.5 seconds it takes 1.5. The
  // tolerance of 0.05 leaves room for about three frames at 60 per second.
  EXPECT_NEAR(engine::Time::unscaledTime() - pressed, 3 * Run()->BeatDuration(), 0.05);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Passing the held time by more than 1 shows that the clock runs on after the count-in and does
  // not stay where the pause left it.
  ASSERT_TRUE(RunUntil([&] { return Run()->TimePlaying() > held + 1; }, 10)) << "the music did not go on";
}

TEST_F(RunLoopTest, TheBotsFingerStartsTheRunOnThePlayAreaAndACardOverTheRunKeepsItsPresses) {
  using Ryzo::Scripts::Gameplay::Console::SteeringArea;
  VelBaseUIController::PushScreen<UILoading>(true, true);
  PlayWith({});
  ASSERT_TRUE(RunUntil([] { return Run()->TimePlaying() > 1; })) << "the bot's press did not start the run";
  const SteeringArea* area = SteeringArea::Active();
  ASSERT_NE(area, nullptr) << "the run's screen has a play area";
  EXPECT_TRUE(area->IsPressed()) << "the bot's finger is down on it, as a player's would be";

  app.SetPaused(true);
  app.SetPaused(false);
  ASSERT_TRUE(OnTop<UIPause>());
  const glm::vec2 middle = glm::vec2(engine::Screen::size()) / 2.0f;
  // A second finger with its own number, next to the bot's, so that the area can be asked about
  // this press alone.
  engine::Input::state().FingerDown(900, middle);
  app.Step(1.0 / 60);
  EXPECT_FALSE(area->IsPressed(900)) << "the pause card takes the press; the run never hears of it";
  // The input state is shared, so the finger is lifted again and does not stay down for whatever
  // runs next.
  engine::Input::state().FingerUp(900, middle);
}

TEST_F(RunLoopTest, HomeFromThePauseCardLeavesAMenuThatAnswersTouches) {
  VelBaseUIController::PushScreen<UILoading>(true, true);
  PlayWith({});
  ASSERT_TRUE(RunUntil([] { return Run()->TimePlaying() > 1; }));
  app.SetPaused(true);
  app.SetPaused(false);
  ASSERT_TRUE(OnTop<UIPause>());
  LetClicksThrough();
  VelBaseUIController::GetScreen<UIPause>()->OnHomeButtonClick();
  ASSERT_TRUE(OnTop<UIHome>());
  ASSERT_TRUE(RunUntil([] { return !SceneLoader::IsGameplayPresent(); }, 10));
  // The run was left while paused, so the time scale has to be back at 1 for the menu to move.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  LetClicksThrough();
  // A click on the settings button opens the settings: no finger of the run is left down to hide it.
  const auto* button = VelBaseUIController::GetScreen<UIHome>()->UIHomeTop()->SettingButton();
  // The click goes through the input state at the button's centre, not through its handler, so
  // anything still covering the button or holding the pointer would make the test fail.
  const glm::vec2 at = dynamic_cast<const engine::RectTransform&>(button->transform()).WorldRect().center();
  EXPECT_TRUE(engine::Input::touches().empty());
  engine::Input::state().MouseMove(at);
  engine::Input::state().MouseButtonDown(0);
  app.Step(1.0 / 60);
  // Press and release each get a frame of their own, because the interface reads the input once
  // per step.
  engine::Input::state().MouseButtonUp(0);
  app.Step(1.0 / 60);
  EXPECT_TRUE(OnTop<Ryzo::Scripts::UI::Setting::UISetting>());
}

// What the game asked the speakers for, by effect: the start's tap, a landing per tile landed, a click per
// press of a button, and none of them once sound effects are switched off, while the music plays on.
TEST_F(RunLoopTest, EffectsFollowTheTouchTheLandingsAndThePressesAndTheSoundSettingSilencesThem) {
  using Ryzo::Scripts::Audio::AudioManager;
  const auto count = CountSounds();

  VelBaseUIController::PushScreen<UILoading>(true, true);
  PlayWith({});
  ASSERT_TRUE(RunUntil([] { return Run()->ScoreController()->OnsetIndex() > 3; }));
  EXPECT_EQ(count("tap"), 1);
  const int landed = Run()->ScoreController()->OnsetIndex();
  // The index rises by one with each landing and starts at zero, so at index 4 four landings must
  // have been heard.
  EXPECT_EQ(count("land"), landed);

  auto click = [this](engine::Button* button) {
    const glm::vec2 at = dynamic_cast<const engine::RectTransform&>(button->transform()).WorldRect().center();
    engine::Input::state().MouseMove(at);
    engine::Input::state().MouseButtonDown(0);
    app.Step(1.0 / 60);
    engine::Input::state().MouseButtonUp(0);
    app.Step(1.0 / 60);
  };
  app.SetPaused(true);
  app.SetPaused(false);
  ASSERT_TRUE(OnTop<UIPause>());
  LetClicksThrough();
  // Switched off before the resume button is pressed, so both that click and the landings after it
  // fall in the silent stretch.
  AudioManager::SetUxSoundValue(false);
  const int landings = count("land");
  click(VelBaseUIController::GetScreen<UIPause>()->resumeButton.Get());
  // Waits until more than three further tiles have been landed on. Without them an unchanged count
  // would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return OnTop<UIGameplay>() && Run()->ScoreController()->OnsetIndex() > landed + 3; }, 10));
  EXPECT_EQ(count("button"), 0) << "a press with sound effects off";
  EXPECT_EQ(count("land"), landings) << "landings with sound effects off";

  AudioManager::SetUxSoundValue(true);
  app.SetPaused(true);
  app.SetPaused(false);
  ASSERT_TRUE(OnTop<UIPause>());
  LetClicksThrough();
  click(VelBaseUIController::GetScreen<UIPause>()->resumeButton.Get());
  // The total is 1, not 2: the first press of resume came while effects were off and was not
  // counted.
  EXPECT_EQ(count("button"), 1);
  const int resumedAt = Run()->ScoreController()->OnsetIndex();
  ASSERT_TRUE(RunUntil([&] { return Run()->ScoreController()->OnsetIndex() > resumedAt + 2; }, 10));
  // Compares growth with growth, since the index also counts the silent landings. If it goes from
  // 9 to 12 after the resume, three new sounds are due.
  EXPECT_EQ(count("land") - landings, Run()->ScoreController()->OnsetIndex() - resumedAt);
  EXPECT_EQ(Run()->AudioPlayer()->AudioState(), Ryzo::Scripts::Gameplay::Audio::AudioState::Playing)
      << "the music plays on under the effects";
}

}  // namespace
