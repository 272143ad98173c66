/*
 * Builds a headless run of the menu's screens and drives it for the tests. The constructor sets up
 * storage first, then the application, the services, the song catalogue and achievements, and last
 * the canvas with its controller. Tests then write the run's record and emit the run's events, and
 * the screens answer through the controller's stack. Notices and analytics land in the events and
 * trace lists, which the tests read back. Time moves only when a helper steps the application, so
 * a test decides exactly how many frames a tween or countdown gets.
 */
#include "RunScreensFixture.h"

#include "achievement/AchievementManager.h"
#include "audio/SongList.h"
#include "engine/input/Input.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "manager/GamePref.h"
#include "scenes/ui/LoadingTemplates.h"
#include "scenes/ui/MenuListTemplates.h"
#include "scenes/ui/RunScreenTemplates.h"
#include "scenes/ui/UIKit.h"
#include "services/ServiceNotices.h"
#include "services/standin/StandInConsent.h"
#include "toolkit/EventID.h"
#include "toolkit/MainThread.h"
#include "toolkit/VelEventManager.h"

namespace runscreenstest {

namespace {
using Ryzo::Scripts::Achievement::AchievementManager;
using Ryzo::Scripts::Achievement::Achieves;
using Ryzo::Scripts::Audio::MusicKind;
using Ryzo::Scripts::Audio::SongList;
using Ryzo::Scripts::Manager::GamePref;
namespace Endgame = Ryzo::Scripts::UI::Endgame;
namespace Scenes = Ryzo::Scripts::Scenes;

// Owns the notice listeners, so they end with the test's application.
class NoticeOwner : public engine::Component {};
}  // namespace

RunScreensTest::RunScreensTest(const std::string& scenario) {
  // Storage points into the test's own folder before anything can read a preference, so coins,
  // best scores and answers start empty in each test.
  engine::Paths::SetPersistentDataPath(folder.Path());
  engine::PlayerPrefs::OpenShared(folder / "prefs.sqlite");
  engine::Screen::SetSize(1080, 1920);
  app.emplace();
  engine::SceneObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  // The consent answer is stored before the services are created, so it is already there when they
  // start.
  engine::PlayerPrefs::Shared().SetInt(Ryzo::Scripts::Services::StandInConsent::kAnswerKey, 1);
  const auto load = Ryzo::Scripts::Services::ParseScenario(scenario);
  EXPECT_TRUE(load.scenario) << load.error;
  // A scenario that does not parse fails the expectation above, and the default one stands in so
  // that construction can still finish.
  _services.emplace(
      Ryzo::Scripts::Services::CreateServices(load.scenario.value_or(Ryzo::Scripts::Services::StandInScenario{})));
  engine::SceneObject::Create("MainThread").AddComponent<Vel_Package::MainThread>();
  auto& list = engine::SceneObject::Create("SongList").AddComponent<SongList>();
  list.songDescriptions = {{.assetID = kSong,
                            .songName = "Happy Song",
                            .author = "Ann Artist",
                            .musicKind = MusicKind::Edm,
                            .isBuiltin = true},
                           {.assetID = kOther, .songName = "Other Song", .author = "Bo Band", .isBuiltin = true}};
  list.Initialize();
  engine::SceneObject& achievements = engine::SceneObject::Create("Achievements");
  // The object stays inactive while its achievements are filled in, so the manager first wakes
  // with its data in place.
  achievements.SetActive(false);
  auto& manager = achievements.AddComponent<AchievementManager>();
  manager.achieveData = {{.achieveType = Achieves::CompleteOnePlay, .completeValue = 1},
                         {.achieveType = Achieves::GetThousandPoints, .completeValue = 1000}};
  achievements.SetActive(true);
  GamePref::SetPlayingSongID(kSong);
  GamePref::SetSongPlaying(SongList::GetSongWithAssetID(kSong));
  GamePref::PlayingStatus().Reset();

  engine::Canvas& canvas = Scenes::UIKit::ScreenCanvas("Menu Canvas", 0);
  menu = &canvas.gameObject();
  // The menu sleeps until the controller knows its screens and its starting screen. Waking it
  // earlier would start the controller with an empty list.
  menu->SetActive(false);
  engine::Transform& screens = canvas.rectTransform();
  auto& bottom = engine::CreateUIObject("Home", &screens).gameObject().AddComponent<BottomScreen>();
  auto& loading = Scenes::BuildLoadingScreen(screens, 1);
  gameplay = &Scenes::BuildGameplayScreen(screens, 1);
  revive = &Scenes::BuildReviveScreen(screens, 1);
  endgame = &Scenes::BuildEndgameScreen(screens, 1);
  pause = &Scenes::BuildPauseScreen(screens, 1);
  auto& setting = Scenes::BuildSettingScreen(screens, 1);
  rate = &Scenes::BuildRateScreen(screens, 1);
  controller = &menu->AddComponent<Vel_Package::VelBaseUIController>();
  controller->uiScreens = {&bottom, &loading, gameplay, revive, endgame, pause, &setting, rate};
  controller->startingScreen = &bottom;
  menu->SetActive(true);

  auto& owner = engine::SceneObject::Create("Notices").AddComponent<NoticeOwner>();
  // Each listener copies this helper, so nothing refers to the constructor's locals once it
  // returns; only the fixture itself is held by pointer.
  auto note = [this](std::string line) { events.push_back(std::move(line)); };
  Endgame::UIRevive::Offered().AddListener(owner, [note](int from) { note("revive.offer " + std::to_string(from)); });
  Endgame::UIEndgame::Ended().AddListener(owner, [note](int score, int best, int stars, int coins) {
    note("endgame " + std::to_string(score) + " " + std::to_string(best) + " " + std::to_string(stars) + " " +
         std::to_string(coins));
  });
  Endgame::UIEndgame::BonusPaid().AddListener(owner, [note](int coins) { note("bonus " + std::to_string(coins)); });
  Ryzo::Scripts::UI::Rate::UIRate::Offered().AddListener(owner, [note] { note("rate.offer"); });
  Ryzo::Scripts::Services::AnalyticsLogged().AddListener(
      owner, [this](std::string_view name) { trace.push_back("analytics " + std::string(name)); });
  // One frame lets the woken objects start before the test body runs.
  Frames(1);
}

// Taken down in the reverse of the order of use: the services go while the application still
// lives, and the preferences close last because objects may still use them as the application
// ends. The shared record is cleared since it outlives the fixture.
RunScreensTest::~RunScreensTest() {
  GamePref::PlayingStatus().Reset();
  _services.reset();
  app.reset();
  engine::PlayerPrefs::CloseShared();
}

void RunScreensTest::Frames(int count) {
  for (int i = 0; i < count; ++i) app->Step(kFrame);
}

// The song's best score only rises: a stop at 80 after a best of 120 leaves 120.
void RunScreensTest::StopRun(int score, float rank, float currentTime) {
  auto& status = GamePref::PlayingStatus();
  status.Score = score;
  status.Rank = rank;
  status.CurrentTime = currentTime;
  auto song = GamePref::SongPlaying();
  if (song && song->BestScore() < score) song->SetBestScore(score);
}

// The screen is pushed only when it is not already on top, so a second call does not stack it
// twice, but the start event goes out each time.
void RunScreensTest::OpenRunScreen() {
  if (!OnTop<Endgame::UIGameplay>()) Vel_Package::VelBaseUIController::PushScreen<Endgame::UIGameplay>(true, true);
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnStartGameplay);
}

// The record is written after the start event and before the end event, because the end card reads
// it when it opens. The returned card is the one built by the constructor, so references from
// earlier calls stay good.
Endgame::UIEndgame& RunScreensTest::ShowEnd(int score, float rank) {
  OpenRunScreen();
  StopRun(score, rank);
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnEndGameplay);
  return *endgame;
}

std::vector<std::string> RunScreensTest::Stack() const {
  std::vector<std::string> names;
  for (const auto& screen : controller->uiStack)
    if (screen) names.push_back(screen->ScreenName());
  return names;
}

// Takes the first button with this name in the tree and presses the centre of its world rectangle.
// Down and up get a frame each, so the event system sees a press and then a release; a tap thus
// costs two frames, about 0.03 s. A name that is not found fails the test instead of passing
// unnoticed.
void RunScreensTest::Tap(engine::SceneObject& screen, const std::string& button) {
  for (engine::Button* found : screen.GetComponentsInChildren<engine::Button>()) {
    if (found->gameObject().name() != button) continue;
    const glm::vec2 at = static_cast<engine::RectTransform&>(found->transform()).WorldRect().center();
    engine::Input::state().FingerDown(0, at);
    Frames(1);
    engine::Input::state().FingerUp(0, at);
    Frames(1);
    return;
  }
  ADD_FAILURE() << "no active button " << button;
}

}  // namespace runscreenstest
