// The end card over a stopped run: stars and their delays, the payout, achievements and the analytics
// event once per run, the bonus once per completed advert, the rating prompt on the fifth end, and the
// ways on (next, replay, home), also from a first run that never passed the loading screen.
#include "RunScreensFixture.h"
#include "achievement/AchievementManager.h"
#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "manager/GamePref.h"
#include "services/AnalyticsManager.h"
#include "ui/loading/UILoading.h"

namespace runscreenstest {
namespace {

using Ryzo::Scripts::Achievement::AchievementManager;
using Ryzo::Scripts::Audio::SongList;
using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::UI::Endgame::UIEndgame;
using Ryzo::Scripts::UI::Endgame::UIGameplay;
using Ryzo::Scripts::UI::Loading::UILoading;
using Ryzo::Scripts::UI::Rate::UIRate;

TEST_F(RunScreensTest, EndCardShowsWholeStarsWithTheirDelaysAndTheButtonsAfterThem) {
  struct Case {
    float rank;
    int stars;
    // 1.5 s plus 0.1 s for each whole star: rank 2.5 gives two stars and so 1.7 s.
    float buttonsDelay;
  };
  // A run at 0.95 lit one star on the revive bar; the end card counts whole stars only.
  const Case cases[] = {{0.0f, 0, 1.5f}, {0.95f, 0, 1.5f}, {1.95f, 1, 1.6f}, {2.5f, 2, 1.7f}, {3.0f, 3, 1.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    UIEndgame& end = ShowEnd(100, c.rank);
    ASSERT_TRUE(OnTop<UIEndgame>());
    EXPECT_EQ(end.NumberOfStarShow(), c.stars);
    EXPECT_FLOAT_EQ(end.tweenButtons->delay, c.buttonsDelay);
    for (int i = 0; i < 3; ++i) {
      const auto& star = end.stars[static_cast<std::size_t>(i)];
      // Earned stars start 0.15 s apart, at 0.75, 0.90 and 1.05 s. The delay of a star that was
      // not earned is left unchecked.
      if (i < c.stars) {
        EXPECT_FLOAT_EQ(star->tweenControl->delay, 0.75f + 0.15f * static_cast<float>(i));
      }
    }
    // Long enough to pass the longest delay, 1.8 s, so each star has reached its final scale: 1
    // when earned, 0 when not.
    Run(2.5);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(end.stars[static_cast<std::size_t>(i)]->transform().localScale().x, i < c.stars ? 1.0f : 0.0f, 1e-3);
    // Back to the bottom screen, so that the next rank opens a newly pushed end card.
    controller->PopAllScreen();
    Frames(30);
  }
}

TEST_F(RunScreensTest, TheScoreIsPaidOnceAndCountedUpOnTheCoinLabel) {
  GamePref::SetCoinPlayer(1000);
  UIEndgame& end = ShowEnd(120, 2.0f);
  // The balance is paid in full at once, 1000 + 120, while the label still shows the old 1000 and
  // climbs to it afterwards.
  EXPECT_EQ(GamePref::CoinPlayer(), 1120);
  // The bonus on offer is twice the score, 2 * 120.
  EXPECT_EQ(end.bonusCoinText->text(), "240");
  EXPECT_EQ(end.currentScore->text(), "120");
  EXPECT_EQ(end.playingSong->text(), "Happy Song");
  EXPECT_EQ(end.playerCoins->text(), "1000");
  Run(1.0);
  // Strictly between both ends after one second, which proves that the label counts up and does
  // not jump.
  const int midway = std::stoi(end.playerCoins->text());
  EXPECT_GT(midway, 1000);
  EXPECT_LT(midway, 1120);
  Run(1.0);
  EXPECT_EQ(end.playerCoins->text(), "1120");

  // Shown again (an overlay's pop, a second pass): the looks again, nothing paid or counted again.
  end.Show();
  end.Show();
  Run(2.0);
  EXPECT_EQ(GamePref::CoinPlayer(), 1120);
  EXPECT_EQ(end.playerCoins->text(), "1120");
  // Score, best, stars and coins. The best equals the score because StopRun raised it before the
  // card opened. A single entry shows that the two further shows sent no notice.
  EXPECT_EQ(events, (std::vector<std::string>{"endgame 120 120 2 1120"}));
  EXPECT_EQ(Count(trace, "analytics Song_"), 1);
  for (const auto& achieve : AchievementManager::Achieves()) {
    // One achievement adds up points and gets the score, the other counts finished runs and gets
    // 1. Paying again on a later show would leave 240 and 2 here.
    const int expected = achieve.AchieveType() == Ryzo::Scripts::Achievement::Achieves::GetThousandPoints ? 120 : 1;
    EXPECT_EQ(achieve.CurrentValue(), expected);
  }
  // The song card is the kind's own, made once per show.
  ASSERT_NE(end.SongCard(), nullptr);
  EXPECT_EQ(end.SongCard()->gameObject().name(), "Song Card EDM");
  EXPECT_EQ(end.songInstantiate->childCount(), 1);
}

// The name is cut or padded to ten characters, with spaces and hyphens turned into underscores, so
// "one-two three" becomes "one_two_th" and "Abc" gains seven underscores before the separator.
// Times are rounded to whole seconds and padded to at least four digits: 9.6 gives 0010, while
// 12345 keeps its five.
TEST_F(RunScreensTest, TheAnalyticsEventNamesTheSongByCharactersAndTheTimesInFourDigits) {
  struct Case {
    const char* name;
    float time;
    float length;
    const char* event;
  };
  const Case cases[] = {
      {"Happy Song", 37.4f, 120.0f, "Song_Happy_Song_0037_0120"},
      {"one-two three", 5.0f, 60.0f, "Song_one_two_th_0005_0060"},
      {"Abc", 0.0f, 9.6f, "Song_Abc________0000_0010"},
      {"Žluťoučký kůň", 36.5f, 12345.0f, "Song_Žluťoučký__0036_12345"},  // ten characters, halves to even
      {"夜に駆ける", 1.5f, 200.0f, "Song_夜に駆ける______0002_0200"},
  };
  for (const Case& c : cases) EXPECT_EQ(UIEndgame::AnalyticsEventName(c.name, c.time, c.length), c.event) << c.name;

  ShowEnd(50, 1.0f);
  // The 0012 is StopRun's default time of 12 s. The prefix ends there, so the song's length does
  // not matter to the check.
  EXPECT_EQ(Count(trace, "analytics Song_Happy_Song_0012_"), 1) << ::testing::PrintToString(trace);
}

TEST_F(RunScreensTest, ABonusPaysOncePerCompletedAdvert) {
  // The advert has to be loaded before the tap, otherwise the bonus would have nothing to show.
  ASSERT_TRUE(RunUntil([&] { return services().adsManager.isAvailableVideo(); }));
  GamePref::SetCoinPlayer(0);
  UIEndgame& end = ShowEnd(120, 3.0f);
  Wait();
  Tap(end.gameObject(), "bonusButton");
  Tap(end.gameObject(), "bonusButton");  // while the advert is up
  Run(10.0);
  // 120 paid for the score when the card opened, and 240 once for the advert.
  EXPECT_EQ(GamePref::CoinPlayer(), 120 + 240);
  EXPECT_FALSE(end.bonusButton->interactable());
  // Another advert is ready before the next attempt, so a missing advert cannot be the reason that
  // nothing is paid.
  ASSERT_TRUE(RunUntil([&] { return services().adsManager.isAvailableVideo(); }));
  // Calls the handler directly, past the disabled button, to check that the handler itself refuses
  // a second bonus.
  end.OnBonusButtonClick();
  Run(10.0);
  EXPECT_EQ(GamePref::CoinPlayer(), 120 + 240);
  EXPECT_EQ(Count(events, "bonus 240"), 1);
}

class NoFillTest : public RunScreensTest {
 protected:
  // Makes the rewarded advert's load come back without a fill, so no video is there to watch.
  NoFillTest() : RunScreensTest(R"({"rewarded": {"load": ["no_fill"]}})") {}
};

TEST_F(NoFillTest, ABonusWithoutAnAdvertPaysNothingAndStaysOffered) {
  GamePref::SetCoinPlayer(0);
  UIEndgame& end = ShowEnd(120, 3.0f);
  // Passes the 1.8 s delay that the buttons have after three stars.
  Run(2.0);
  Tap(end.gameObject(), "bonusButton");
  Run(10.0);
  EXPECT_EQ(GamePref::CoinPlayer(), 120);
  // The button stays usable because no advert was completed, and the balance holds only the 120
  // for the score.
  EXPECT_TRUE(end.bonusButton->interactable());
  EXPECT_EQ(Count(events, "bonus"), 0);
}

TEST_F(RunScreensTest, TheRatingPromptComesOnTheFifthEndAfterTheShowGroup) {
  // The ends are counted across cards, so the first four are popped and the fifth is left open for
  // the checks after the loop.
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE(run);
    ShowEnd(10, 1.0f);
    EXPECT_FALSE(OnTop<UIRate>()) << "not before the show group has finished";
    Run(1.0);
    EXPECT_EQ(OnTop<UIRate>(), run == 5);
    if (run < 5) controller->PopAllScreen();
  }
  EXPECT_EQ(Count(events, "rate.offer"), 1);
  // The prompt lies over the end card, which stays shown.
  EXPECT_TRUE(endgame->IsShow());
  // Neither a rate type nor a reward has been set in this test, so the prompt shows the text for
  // zero and zero.
  EXPECT_EQ(rate->rateText->text(), UIRate::PromptText(0, 0));
}

TEST_F(RunScreensTest, NextPlaysAnotherSongAndIsOffOnAOneSongCatalogue) {
  UIEndgame& end = ShowEnd(10, 1.0f);
  EXPECT_TRUE(end.nextButton->interactable());
  Wait();
  Tap(end.gameObject(), "nextButton");
  // A second accepted tap would move on from the other song, and with two in the catalogue that
  // leads back to the first. The song checked below would then be wrong.
  Tap(end.gameObject(), "nextButton");
  EXPECT_EQ(GamePref::PlayingSongID(), kOther);
  EXPECT_EQ(GamePref::SongPlaying()->AssetID(), kOther);
  // This run never passed the loading screen (a first run): it is pushed over the bottom one.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"BottomScreen", "UILoading"}));
  controller->PopAllScreen();

  // Leaves a single entry and gives it the ID of the song now playing, so the current song is in
  // the catalogue and there is no different one to choose. Initialize runs again to take in the
  // changed list.
  SongList::Instance()->songDescriptions.resize(1);
  SongList::Instance()->songDescriptions[0].assetID = kOther;
  SongList::Instance()->Initialize();
  ShowEnd(10, 1.0f);
  EXPECT_FALSE(end.nextButton->interactable());
  Wait();
  // The button is off, so the handler is called directly to check its own refusal.
  end.OnNextButtonClick();
  EXPECT_TRUE(OnTop<UIEndgame>()) << "no song to go on to";
  EXPECT_EQ(GamePref::PlayingSongID(), kOther);
}

TEST_F(RunScreensTest, ReplayReloadsTheSameSongAndHomeGoesBackToTheBottom) {
  // Puts the loading screen under the run, so replay has one to go back to, unlike the first run
  // in the test above.
  Vel_Package::VelBaseUIController::PushScreen<UILoading>(true, true);
  UIEndgame& end = ShowEnd(10, 1.0f);
  Tap(end.SongCard()->gameObject(), "playButton");
  // The repeated tap must not push a second loading screen, which the stack check below would
  // show.
  Tap(end.SongCard()->gameObject(), "playButton");
  Frames(3);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"BottomScreen", "UILoading"}));
  EXPECT_EQ(GamePref::PlayingSongID(), kSong);
  // Leaving through replay clears the record of 10 points, so the song starts again from nothing.
  EXPECT_EQ(GamePref::PlayingStatus().Score, 0);

  controller->PopAllScreen();
  ShowEnd(10, 1.0f);
  Wait();
  Tap(end.gameObject(), "homeButton");
  EXPECT_EQ(Stack(), (std::vector<std::string>{"BottomScreen"}));
  EXPECT_EQ(GamePref::PlayingStatus().Score, 0) << "hiding the end card clears the run's record";
}

TEST_F(RunScreensTest, TheRatingPromptPaysOnlyForRateTypeOne) {
  struct Case {
    int rateType;
    const char* text;
    int paid;
  };
  const Case cases[] = {{0, "Like our game?\nPlease let us know", 0},
                        {1, "Having fun?\nRate us for 8000 coins", 8000},
                        {2, "Having fun?\nRate us for 8000 coins", 0}};
  // The flag and the balance are zeroed for each rate type, so what is read after the tap comes
  // from that tap alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rateType);
    EXPECT_EQ(UIRate::PromptText(c.rateType, 8000), c.text);
    Ryzo::Scripts::Services::AnalyticsManager::SetRateType(c.rateType);
    GamePref::SetRateTheGame(0);
    GamePref::SetCoinPlayer(0);
    Vel_Package::VelBaseUIController::PushScreen<UIRate>(true, false);
    Wait();
    Tap(rate->gameObject(), "rateButton");
    EXPECT_EQ(GamePref::CoinPlayer(), c.paid);
    EXPECT_EQ(GamePref::RateTheGame(), 1);
    EXPECT_FALSE(OnTop<UIRate>());
  }
  // Closing also removes the prompt but leaves the flag at 0, so a closed prompt does not count as
  // an answer.
  GamePref::SetRateTheGame(0);
  Vel_Package::VelBaseUIController::PushScreen<UIRate>(true, false);
  Wait();
  Tap(rate->gameObject(), "closeButton");
  EXPECT_EQ(GamePref::RateTheGame(), 0);
  EXPECT_FALSE(OnTop<UIRate>());
}

}  // namespace
}  // namespace runscreenstest
