// Rewarded adverts from a screen's request to its one result, over every scenario path.
#include <functional>

#include "ServicesFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "services/standin/GameHold.h"

namespace servicestest {
namespace {

class RewardedAdTest : public ServicesTest {
 protected:
  // Starts the services and waits for the first rewarded advert to be ready.
  void StartReady(const std::string& scenarioJson) {
    Start(scenarioJson);
    ASSERT_TRUE(RunUntil([&] { return services().adsManager.isAvailableVideo(); })) << "no rewarded fill";
  }
  bool Show() {
    return services().adsBridge.ShowRewardAds([this] { ++completed; }, [this] { ++failed; });
  }
  AdCard& card() { return *services().network.Card(); }

  int completed = 0;
  int failed = 0;
};

TEST_F(RewardedAdTest, EachShowDeliversExactlyOneResult) {
  struct Case {
    const char* name;
    const char* scenario;
    int completed;
    int failed;
  };
  const Case cases[] = {
      {"watched, reward before hidden", R"({"rewarded": {"rewardOrder": "reward_first"}})", 1, 0},
      // A hidden callback ahead of the reward must not turn a watched advert into a failure.
      {"watched, hidden before reward", R"({"rewarded": {"rewardOrder": "hidden_first"}})", 1, 0},
      {"closed early", R"({"rewarded": {"show": ["closed_early"]}})", 0, 1},
      {"closed early, hidden first", R"({"rewarded": {"show": ["closed_early"], "rewardOrder": "hidden_first"}})", 0,
       1},
      // The screen was told the advert shows: it must hear that nothing came of it.
      {"display failure", R"({"rewarded": {"show": ["display_failure"]}})", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch();
    completed = failed = 0;
    StartReady(c.scenario);
    EXPECT_TRUE(Show());
    Run(10.0);  // the advert, the grace for a late reward, and well beyond
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(failed, c.failed);
    EXPECT_FALSE(card().IsShowing());
    EXPECT_TRUE(RunUntil([&] { return services().adsManager.isAvailableVideo(); })) << "next advert not loaded";
  }
}

TEST_F(RewardedAdTest, NothingReadyRefusesAndNeverCallsBack) {
  Start(R"({"rewarded": {"load": ["no_fill"]}})");
  Run(3.0);
  EXPECT_FALSE(Show());
  Run(10.0);
  EXPECT_EQ(completed + failed, 0);
  EXPECT_TRUE(HasLog("Ad not ready"));
  EXPECT_EQ(trace.back(), "ad.request rewarded");
}

TEST_F(RewardedAdTest, BeforeThePlatformRunsNoAdvertIsReady) {
  Start(StandInScenario{}, /*consentGiven=*/false);  // the consent form waits for an answer
  Run(3.0);
  EXPECT_FALSE(services().network.IsInitialized());
  EXPECT_FALSE(Show());
}

TEST_F(RewardedAdTest, WatchedAdvertTracesRequestShowAndResultWithItsImpression) {
  StartReady("{}");
  trace.clear();
  ASSERT_TRUE(Show());
  EXPECT_TRUE(HasLog("Showing"));
  Run(6.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"ad.request rewarded", "ad.show rewarded", "analytics ad_impression",
                                             "ad.result rewarded 1"}));
}

TEST_F(RewardedAdTest, CardHoldsTheGameAndTakesEveryPress) {
  // A button of the game under the card.
  engine::RectTransform& gameCanvas = engine::CreateUIObject("Game Canvas");
  gameCanvas.gameObject().AddComponent<engine::Canvas>();
  engine::RectTransform& under = engine::CreateUIObject("Game Button", &gameCanvas);
  under.Stretch();
  under.gameObject().AddComponent<engine::UIImage>();
  int gamePresses = 0;
  under.gameObject().AddComponent<engine::Button>().onClick.AddListener([&] { ++gamePresses; });
  TapAt({540, 400});
  ASSERT_EQ(gamePresses, 1);

  StartReady("{}");
  ASSERT_TRUE(Show());
  Frames(2);
  EXPECT_TRUE(card().IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(GameHold::ActiveHolds(), 1);
  TapAt({540, 400});
  EXPECT_EQ(gamePresses, 1);

  Run(6.0);
  EXPECT_FALSE(card().IsShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(GameHold::ActiveHolds(), 0);
  TapAt({540, 400});
  EXPECT_EQ(gamePresses, 2);
}

TEST_F(RewardedAdTest, ClosingTheCardEarlyEarnsNothingAndTappingItIsAClick) {
  StartReady("{}");
  int clicks = 0;
  services().network.onRewardedAdClicked.AddListener([&](const std::string&, const AdInfo&) { ++clicks; });
  ASSERT_TRUE(Show());
  Frames(2);
  TapButton(card().gameObject(), "Your game here");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(card().IsShowing());
  TapButton(card().gameObject(), "Close");
  EXPECT_FALSE(card().IsShowing());
  Run(3.0);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(failed, 1);
}

TEST_F(RewardedAdTest, ShowOutcomesFollowTheListAndItsLastEntryRepeats) {
  StartReady(R"({"rewarded": {"show": ["closed_early", "watched"], "seconds": 1}})");
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 1}, {2, 1}};  // completed, failed after each
  for (const auto& [wantCompleted, wantFailed] : expected) {
    ASSERT_TRUE(RunUntil([&] { return services().adsManager.isAvailableVideo(); }));
    ASSERT_TRUE(Show());
    Run(4.0);
    EXPECT_EQ(completed, wantCompleted);
    EXPECT_EQ(failed, wantFailed);
  }
}

TEST_F(RewardedAdTest, FailedLoadsRetryWithDoublingDelayCappedAtSixtyFourSeconds) {
  // Seven failures, then a fill; the loads fail at once so the gaps are the retry delays.
  Start(R"({"rewarded": {"load": [{"error": 0}, {"no_fill": 0}, {"error": 0}, {"error": 0}, {"error": 0},
                                  {"error": 0}, {"error": 0}, {"fill": 0}, {"error": 0}]}})");
  std::vector<double> failures;
  services().network.onRewardedAdLoadFailed.AddListener(
      [&](const std::string&, const AdError&) { failures.push_back(engine::Time::realtimeSinceStartupAsDouble()); });
  ASSERT_TRUE(RunUntil([&] { return services().adsManager.isAvailableVideo(); }, 200.0));
  ASSERT_EQ(failures.size(), 7u);
  const double delays[] = {2, 4, 8, 16, 32, 64};
  for (std::size_t i = 0; i < std::size(delays); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(failures[i + 1] - failures[i], delays[i], 3 * kFrame);
  }
  EXPECT_EQ(services().adsManager.retryAttemptReward, 0);  // the fill reset the count

  // After a reset the next failure waits 2 s again.
  ASSERT_TRUE(Show());
  ASSERT_TRUE(RunUntil([&] { return failures.size() == 8; }));
  EXPECT_EQ(services().adsManager.retryAttemptReward, 1);
  const int loads = services().network.LoadsStarted(AdFormat::Rewarded);
  Run(1.9);
  EXPECT_EQ(services().network.LoadsStarted(AdFormat::Rewarded), loads);
  Run(0.2);
  EXPECT_EQ(services().network.LoadsStarted(AdFormat::Rewarded), loads + 1);
}

TEST_F(RewardedAdTest, InterstitialsAreRefusedAndNeverClose) {
  Start();
  bool closed = false;
  EXPECT_FALSE(services().adsBridge.ShowInterAds([&] { closed = true; }));
  Run(5.0);
  EXPECT_FALSE(closed);
  EXPECT_FALSE(services().network.Card()->IsShowing());
}

}  // namespace
}  // namespace servicestest
