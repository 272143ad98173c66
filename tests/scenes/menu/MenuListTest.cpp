// The screens the home screen's top bar opens: achievements and rewards that pay once however often they
// are pressed, an advert without a fill that leaves its reward waiting, the settings switches kept across
// starts, a featured song's advert that unlocks it once; and a catalogue of a single song.
#include <string>

#include "achievement/AchievementManager.h"
#include "audio/SongInfo.h"
#include "manager/SceneLoader.h"
#include "reward/RewardManager.h"
#include "scenes/menu/MenuFixture.h"
#include "services/standin/StandInScenario.h"
#include "ui/achievement/UIAchievement.h"
#include "ui/home/KindScroll.h"
#include "ui/home/SongHome.h"
#include "ui/home/SongVerticalScroller.h"
#include "ui/home/UIHomeTop.h"
#include "ui/loading/UILoading.h"
#include "ui/reward/UIReward.h"
#include "ui/setting/UISetting.h"

namespace menutest {
namespace {

using Ryzo::Scripts::Achievement::AchievementManager;
using Ryzo::Scripts::Achievement::Achieves;
using Ryzo::Scripts::Reward::RewardGetType;
using Ryzo::Scripts::Reward::RewardManager;
using Ryzo::Scripts::UI::Achievement::UIAchievement;
using Ryzo::Scripts::UI::Home::UIHomeTop;
using Ryzo::Scripts::UI::Reward::UIReward;
using Ryzo::Scripts::UI::Setting::UISetting;

// Top() and Open() need the game already on its home screen, since Home() dereferences that screen
// without a check.
class MenuListTest : public MenuTest {
 protected:
  static UIHomeTop& Top() { return *Home().UIHomeTop(); }
  // Opens a screen from the top bar and lets its rows come in.
  void Open(const engine::Ref<engine::Button>& button) {
    Tap(*button);
    // Ninety steps of 1/60 s on the simulated clock, so the wait costs no real 1.5 seconds.
    Seconds(1.5);
  }
  // Gives the position of the first reward of this type, or -1 when there is none. Callers must
  // check for -1 before casting, because as a std::size_t it would become a huge index. The same
  // number also picks the row in ListReward(), so the tests count on the rows keeping the order of
  // Rewards().
  static int RewardIndex(RewardGetType type) {
    const auto& rewards = RewardManager::Rewards();
    for (std::size_t i = 0; i < rewards.size(); ++i)
      if (rewards[i].RewardGetType() == type) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(MenuListTest, ACompleteAchievementPaysOnceAndStaysCollectedAfterARestart) {
  StartGame();
  auto& achieve = AchievementManager::Achieves().front();
  // Completed before the screen opens, so the row is first seen with its reward ready to collect.
  achieve.SetComplete(true);
  const int paid = achieve.Reward();
  // A known balance makes a double payment visible: one payment gives 100 + paid, two would give
  // 100 + 2 * paid.
  GamePref::SetCoinPlayer(100);
  Open(Top().achieveButton);
  ASSERT_TRUE(VelBaseUIController::IsScreenInTopStack<UIAchievement>());
  auto& row = *VelBaseUIController::GetScreen<UIAchievement>()->ListAchieve().front();
  EXPECT_TRUE(row.coinGO->activeSelf());
  Tap(*row.rewardButton);
  Tap(*row.rewardButton);
  // A second finger presses as well. Each tap takes two frames, so all three presses fall within
  // six frames, a tenth of a second.
  Tap(*row.rewardButton, 1);
  EXPECT_EQ(GamePref::CoinPlayer(), 100 + paid);
  EXPECT_FALSE(row.coinGO->activeSelf());

  // From here on everything is read from the reopened preferences. The row and achieve references
  // belong to the first run, so the achievement is fetched again below.
  Restart();
  EXPECT_EQ(GamePref::CoinPlayer(), 100 + paid);
  EXPECT_TRUE(AchievementManager::Achieves().front().GetReward());
  // An achievement whose reward has been collected must no longer count as one waiting to be
  // collected.
  EXPECT_EQ(AchievementManager::NumOfAchieveFinish(), 0);
}

TEST_F(MenuListTest, AnIncompleteAchievementPaysNothing) {
  StartGame();
  GamePref::SetCoinPlayer(100);
  Open(Top().achieveButton);
  // The same row as in the test above, but on a fresh data folder and with no SetComplete, so the
  // press meets an unfinished achievement.
  auto& row = *VelBaseUIController::GetScreen<UIAchievement>()->ListAchieve().front();
  Tap(*row.rewardButton);
  EXPECT_EQ(GamePref::CoinPlayer(), 100);
  // The coin still showing means the press did not mark the reward as collected.
  EXPECT_TRUE(row.coinGO->activeSelf());
}

TEST_F(MenuListTest, AFreeRewardPaysOnceAndStaysCollectedAfterARestart) {
  StartGame();
  const int index = RewardIndex(RewardGetType::Free);
  ASSERT_GE(index, 0);
  // Copied as a number before the restart, so the later comparison does not depend on the first
  // run's list.
  const int coins = RewardManager::Rewards()[static_cast<std::size_t>(index)].CoinGet();
  GamePref::SetCoinPlayer(0);
  Open(Top().rewardButton);
  auto& row = *VelBaseUIController::GetScreen<UIReward>()->ListReward()[static_cast<std::size_t>(index)];
  Tap(*row.rewardButton);
  Tap(*row.rewardButton);
  EXPECT_EQ(GamePref::CoinPlayer(), coins);
  EXPECT_FALSE(row.coinIconObject->activeSelf());

  Restart();
  EXPECT_EQ(GamePref::CoinPlayer(), coins);
  EXPECT_TRUE(RewardManager::Rewards()[static_cast<std::size_t>(index)].GetReward());
}

// The two cases run in this order on one data folder. The advert without a fill has to leave the
// reward uncollected, or the watched advert after it would have nothing left to pay.
TEST_F(MenuListTest, AnAdvertRewardPaysOnceWhenWatchedAndStaysWaitingWithoutAFill) {
  struct Case {
    const char* name;
    Ryzo::Scripts::Services::LoadOutcome::Kind load;
    bool pays;
  };
  for (const Case& c : {Case{"no fill", Ryzo::Scripts::Services::LoadOutcome::Kind::NoFill, false},
                        Case{"watched", Ryzo::Scripts::Services::LoadOutcome::Kind::Fill, true}}) {
    SCOPED_TRACE(c.name);
    Ryzo::Scripts::Services::StandInScenario scenario;
    scenario.rewarded.loads = {{.kind = c.load, .afterSeconds = 0.2f}};
    // The first case uses the application the fixture has just made. The second needs Restart,
    // which replaces the application and reopens the preferences before starting with the new
    // scenario.
    if (c.pays)
      Restart(scenario);
    else
      StartGame(scenario);
    const int index = RewardIndex(RewardGetType::ADS);
    ASSERT_GE(index, 0);
    const auto& reward = RewardManager::Rewards()[static_cast<std::size_t>(index)];
    GamePref::SetCoinPlayer(0);
    Open(Top().rewardButton);
    auto& row = *VelBaseUIController::GetScreen<UIReward>()->ListReward()[static_cast<std::size_t>(index)];
    Tap(*row.rewardButton);
    Tap(*row.rewardButton);
    // The first two presses come before the load outcome, due after 0.2 s. The press after this
    // wait meets a settled state: a collected reward if the advert was watched, or one still
    // waiting if there was no fill.
    Seconds(8.0);
    Tap(*row.rewardButton);
    Seconds(8.0);
    EXPECT_EQ(GamePref::CoinPlayer(), c.pays ? reward.CoinGet() : 0);
    EXPECT_EQ(reward.GetReward(), c.pays);
    EXPECT_EQ(row.coinIconObject->activeSelf(), !c.pays);
  }
}

TEST_F(MenuListTest, TheSettingsSwitchesKeepTheirStateAcrossARestart) {
  StartGame();
  Open(Top().settingButton);
  auto* settings = VelBaseUIController::GetScreen<UISetting>();
  ASSERT_TRUE(VelBaseUIController::IsScreenInTopStack<UISetting>());
  // The starting values are remembered and the expectations are their opposites, so the test does
  // not depend on the switches' defaults.
  const bool music = Ryzo::Scripts::Audio::AudioManager::BgSoundValue();
  const bool vibration = Ryzo::Scripts::Audio::AudioManager::VibrationValue();
  Tap(*settings->musicButton->thisButton);
  Seconds(0.6);
  Tap(*settings->vibrationButton->thisButton);
  Tap(*settings->vibrationButton->thisButton);  // within the click gap: ignored
  // Gives the filler time to reach its end before it is read. Had the second vibration press
  // counted, the value would be back where it began and the check below would fail.
  Seconds(0.6);
  EXPECT_EQ(Ryzo::Scripts::Audio::AudioManager::BgSoundValue(), !music);
  EXPECT_EQ(Ryzo::Scripts::Audio::AudioManager::VibrationValue(), !vibration);
  // Music that was on is now off, so its filler is expected at 0; music that was off ends at 1.
  EXPECT_FLOAT_EQ(settings->musicButton->fillerImage->fillAmount, music ? 0.0f : 1.0f);

  Restart();
  // The old pointer belongs to the first run, so the screen is fetched again. It is not opened
  // this time: the switches must show the stored state before a player visits them.
  settings = VelBaseUIController::GetScreen<UISetting>();
  EXPECT_EQ(Ryzo::Scripts::Audio::AudioManager::BgSoundValue(), !music);
  EXPECT_EQ(Ryzo::Scripts::Audio::AudioManager::VibrationValue(), !vibration);
  EXPECT_FLOAT_EQ(settings->musicButton->fillerImage->fillAmount, music ? 0.0f : 1.0f);
  EXPECT_FLOAT_EQ(settings->vibrationButton->fillerImage->fillAmount, vibration ? 0.0f : 1.0f);
}

TEST_F(MenuListTest, AFeaturedSongsAdvertUnlocksItOnceHoweverOftenItIsWatched) {
  Ryzo::Scripts::Services::StandInScenario scenario;
  scenario.rewarded.loads = {{.afterSeconds = 0.1f}};
  // Loading takes 0.1 s and the advert 0.5 s, so each round is over well within the 3 s waited in
  // the loop below.
  scenario.rewarded.advertSeconds = 0.5f;
  StartGame(scenario);
  Ryzo::Scripts::UI::Home::SongHome* featured = nullptr;
  for (const auto& row : Home().UIHomeBottom()->KindMusicScrolls().front()->HomeSongs())
    if (row->SongInfo()->IsSpecialSong()) featured = row.Get();
  ASSERT_NE(featured, nullptr);
  // Reads the progress of the song-unlocking achievement, which serves as the count of unlocks. If
  // that achievement were missing, both readings would be -1 and the final check, expecting 0,
  // would fail.
  auto unlocks = [] {
    for (const auto& achieve : AchievementManager::Achieves())
      if (achieve.AchieveType() == Achieves::UnlockASong) return achieve.CurrentValue();
    return -1;
  };
  const int before = unlocks();
  for (int i = 0; i < 3; ++i) {
    // Calls the handler directly instead of tapping, so the later rounds reach it whatever the row
    // shows after the first unlock.
    featured->OnBuyFullSongWithAds();
    Seconds(3.0);
  }
  EXPECT_EQ(unlocks(), before + 1);
}

TEST_F(MenuListTest, ASingleSongCatalogueGivesOnePageOfOneRowThatPlaysAndPreviews) {
  // StartGame() is not used because it runs on to the home screen. A single frame is enough to
  // create the catalogue, which must be cut down before the menu builds its rows.
  Ryzo::Scripts::Scenes::RegisterGameScenes({});
  engine::SceneManager::LoadScene(Ryzo::Scripts::Scenes::kStartScene);
  app->Step(kFrame);
  auto* catalogue = Ryzo::Scripts::Audio::SongList::Instance();
  ASSERT_NE(catalogue, nullptr);
  ASSERT_FALSE(engine::SceneManager::GetSceneByName(Ryzo::Scripts::Manager::SceneLoader::MenuScene));
  auto& descriptions = catalogue->songDescriptions;
  // Leaves one song that is built in and not featured, then initialises the catalogue again to
  // match the shortened list.
  std::erase_if(descriptions, [](const auto& d) { return !d.IsBuiltin() || d.IsSpecialSong(); });
  descriptions.resize(1);
  catalogue->Initialize();
  GamePref::SetPlayingSongID(descriptions.front().AssetID());
  // Cleared along with the stored ID above, so the menu does not start from a song that was just
  // removed.
  GamePref::SetSongPlaying(nullptr);
  ASSERT_TRUE(RunUntil([] { return VelBaseUIController::IsScreenInTopStack<UIHome>(); }, 10));
  Frames(60);  // the splash fades out
  // With a single song there is no other to pick, and the result is null instead of that same
  // song.
  EXPECT_EQ(Ryzo::Scripts::Audio::SongList::GetRandomSong(), nullptr);

  auto& bottom = *Home().UIHomeBottom();
  int rows = 0;
  // The one song is listed twice, 1 row on the All page and 1 on its genre's page, while the other
  // pages add 0.
  for (const auto& page : bottom.KindMusicScrolls()) rows += static_cast<int>(page->HomeSongs().size());
  EXPECT_EQ(rows, 2) << "the All page and its genre's page";
  auto& row = *bottom.KindMusicScrolls().front()->HomeSongs().front();
  ASSERT_TRUE(RunUntil([] { return MenuSongPlaying(); }, 10));
  EXPECT_EQ(GamePref::SongPlaying()->AssetID(), row.SongInfo()->AssetID());
  EXPECT_EQ(bottom.KindMusicScrolls().front()->verticalScroller->FocusedElementIndex(), 0);
  Tap(*row.PreviewButton());
  // The preview button is a toggle: this press stops the song already playing and the next one
  // starts it again.
  EXPECT_TRUE(RunUntil([] { return !MenuSongPlaying(); }, 3));
  Tap(*row.PreviewButton());
  EXPECT_TRUE(RunUntil([] { return MenuSongPlaying(); }, 10));
  // Every page, the empty ones too, then back to the song.
  for (const auto& tab : bottom.KindMusicButtons()) {
    Tap(*tab->thisToggle);
    Seconds(0.6);
  }
  Tap(*bottom.KindMusicButtons().front()->thisToggle);
  Seconds(1.0);
  Tap(*row.PlayButton());
  // The fixture's listener records each screen name as it is shown, so exactly one entry means the
  // song opened loading once.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "UILoading"), 1);
}

}  // namespace
}  // namespace menutest
