// App-open adverts on returning to the game: shown when ready, requested when not, and never on the
// resume that ends our own advert nor in the middle of a run.
#include "ServicesFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "manager/SceneLoader.h"

namespace servicestest {
namespace {

class AppOpenAdTest : public ServicesTest {
 protected:
  // Services running, the first app-open advert loaded.
  void StartReady(const std::string& scenario = "{}") {
    Start(scenario);
    ASSERT_TRUE(RunUntil([&] { return services().network.IsAppOpenAdReady(services().adsManager.AppOpenAdUnitId); }));
    trace.clear();
  }
  void LeaveAndReturn() {
    app->SetPaused(true);
    Frames(1);
    app->SetPaused(false);
    Frames(1);
  }
  AdCard& card() { return *services().network.Card(); }
};

TEST_F(AppOpenAdTest, ReturningWithOneReadyShowsItAndLoadsTheNext) {
  StartReady();
  const int loads = services().network.LoadsStarted(AdFormat::AppOpen);
  LeaveAndReturn();
  EXPECT_TRUE(card().IsShowing());
  Run(4.0);
  EXPECT_FALSE(card().IsShowing());
  EXPECT_EQ(trace, (std::vector<std::string>{"ad.request app_open", "ad.show app_open", "analytics ad_impression",
                                             "ad.result app_open 1"}));
  EXPECT_EQ(services().network.LoadsStarted(AdFormat::AppOpen), loads + 1);
}

TEST_F(AppOpenAdTest, ReturningWithNoneReadyRequestsOne) {
  Start(R"({"appOpen": {"load": [{"no_fill": 0.5}, "fill"]}})");
  Run(2.0);
  ASSERT_EQ(services().network.LoadsStarted(AdFormat::AppOpen), 1);
  LeaveAndReturn();
  EXPECT_FALSE(card().IsShowing());
  EXPECT_EQ(services().network.LoadsStarted(AdFormat::AppOpen), 2);
  Run(2.0);
  LeaveAndReturn();
  EXPECT_TRUE(card().IsShowing());
}

TEST_F(AppOpenAdTest, TheResumeThatEndsOurOwnAdvertShowsNoAppOpenAdvert) {
  StartReady();
  ASSERT_TRUE(services().adsManager.isAvailableVideo());
  // On a phone our advert takes the screen: the game is paused under it and resumes as it closes.
  ASSERT_TRUE(services().adsBridge.ShowRewardAds({}, {}));
  app->SetPaused(true);
  Run(6.0);
  EXPECT_FALSE(card().IsShowing());
  app->SetPaused(false);
  Frames(2);
  EXPECT_FALSE(card().IsShowing());
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "ad.show app_open"), 0);

  // A later trip away is a real return.
  LeaveAndReturn();
  EXPECT_TRUE(card().IsShowing());
}

TEST_F(AppOpenAdTest, NoAppOpenAdvertInTheMiddleOfARun) {
  using Ryzo::Scripts::Manager::SceneLoader;
  engine::SceneManager::RegisterScene(std::string(SceneLoader::GameplaySceneMap), [](engine::Scene&) {});
  StartReady();
  engine::SceneManager::LoadScene(SceneLoader::GameplaySceneMap, engine::LoadSceneMode::Additive);
  Frames(2);
  LeaveAndReturn();
  EXPECT_FALSE(card().IsShowing());
  engine::SceneManager::UnloadSceneAsync(SceneLoader::GameplaySceneMap);
  Run(0.5);
  LeaveAndReturn();
  EXPECT_TRUE(card().IsShowing());
}

TEST_F(AppOpenAdTest, ADisplayFailureLeavesTheNextReturnFree) {
  StartReady(R"({"appOpen": {"show": ["display_failure", "watched"], "load": [{"fill": 0}]}})");
  LeaveAndReturn();
  Frames(2);
  EXPECT_FALSE(card().IsShowing());
  EXPECT_EQ(trace.back(), "ad.result app_open 0");
  Run(0.5);
  LeaveAndReturn();
  EXPECT_TRUE(card().IsShowing());
}

}  // namespace
}  // namespace servicestest
