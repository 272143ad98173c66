/*
 * Exercises the achievement counters from first start to paid reward. Build starts a manager with
 * given data, which fills a static list of achievements and stores their counters in the
 * preferences. Updates then move a counter and emit events that the log records, and collecting a
 * finished achievement pays coins. Because the list is static, it outlives a manager and has to be
 * cleared between tests and before a simulated relaunch.
 */
#include <gtest/gtest.h>

#include "achievement/AchievementManager.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Resources.h"
#include "game/progress/ProgressFixture.h"
#include "manager/GamePref.h"

namespace {

using progresstest::ProgressTest;
using Ryzo::Scripts::Achievement::AchieveData;
using Ryzo::Scripts::Achievement::AchievementManager;
using Ryzo::Scripts::Achievement::Achieves;
using Ryzo::Scripts::Manager::GamePref;

class AchievementTest : public ProgressTest {
 protected:
  AchievementTest() {
    AchievementManager::Achieves().clear();
    // With false as the last argument the log records bare event names, without the value that was
    // sent.
    log.Listen({"Achieve_OnAchievementComplete_ID:2", "Achieve_OnAchievementComplete_ID:5",
                "Achieve_OnAchievementUpdate"},
               false);
  }
  ~AchievementTest() override { AchievementManager::Achieves().clear(); }

  void Build(std::vector<AchieveData> data) {
    auto& object = engine::SceneObject::Create("Achievements");
    // The object stays inactive while the component is added, so the manager does not start before
    // its data is in place. Activating it afterwards starts it with the full list.
    object.SetActive(false);
    object.AddComponent<AchievementManager>().achieveData = std::move(data);
    object.SetActive(true);
  }
  static int Key(const std::string& prefix, int id) {
    // A missing key reads as -1, which keeps it apart from a stored 0.
    return engine::PlayerPrefs::Shared().GetInt(prefix + std::to_string(id), -1);
  }
};

TEST_F(AchievementTest, FirstStartStoresTheCountersAndAnnouncesCompletionOnce) {
  Build({{.achieveType = Achieves::CompleteOnePlay, .reward = 100, .completeValue = 5, .defaultValue = 0}});
  EXPECT_EQ(Key("Achieve currentvalue ", 2), 0);
  EXPECT_EQ(Key("Achieve complete ", 2), 0);
  EXPECT_EQ(Key("Achieve getreward ", 2), 0);
  // The event comes with the first store although the counter is 0 of 5 and the complete flag is
  // 0, so on its own it does not mean that the goal was reached.
  EXPECT_EQ(log.Events(), std::vector<std::string>{"Achieve_OnAchievementComplete_ID:2"});

  AchievementManager::Achieves().clear();
  log.Clear();
  Relaunch();
  // The default is now 3 while the store holds 0, so the counter shows which of the two was used.
  Build({{.achieveType = Achieves::CompleteOnePlay, .reward = 100, .completeValue = 5, .defaultValue = 3}});
  EXPECT_TRUE(log.Events().empty());
  EXPECT_EQ(AchievementManager::Achieves().front().CurrentValue(), 0) << "the stored counter wins over the asset";
}

TEST_F(AchievementTest, PointsAddUpPastTheGoalThenTheAchievementStopsCounting) {
  Build({{.achieveType = Achieves::GetThousandPoints, .reward = 500, .completeValue = 1000}});
  // Drops the event from the first start, leaving only those caused by updates.
  log.Clear();
  struct Step {
    int add;
    int counter;
    bool complete;
    std::vector<std::string> events;
  };
  // The rows build on one another. Adding 0 still announces an update, 800 + 300 passes the goal
  // and is kept as 1100 rather than cut to 1000, and completion is announced before the update.
  // After that, another 300 changes nothing and emits nothing.
  const Step steps[] = {
      {400, 400, false, {"Achieve_OnAchievementUpdate"}},
      {0, 400, false, {"Achieve_OnAchievementUpdate"}},
      {400, 800, false, {"Achieve_OnAchievementUpdate"}},
      {300, 1100, true, {"Achieve_OnAchievementComplete_ID:5", "Achieve_OnAchievementUpdate"}},
      {300, 1100, true, {}},
  };
  for (const Step& step : steps) {
    log.Clear();
    AchievementManager::AchieveUpdate(Achieves::GetThousandPoints, step.add);
    const auto& achieve = AchievementManager::Achieves().front();
    EXPECT_EQ(achieve.CurrentValue(), step.counter) << "after adding " << step.add;
    EXPECT_EQ(achieve.Complete(), step.complete);
    EXPECT_EQ(log.Events(), step.events);
  }
  AchievementManager::AchieveUpdate(Achieves::UnlockThreeBalls, 1);  // not in the list: ignored
}

TEST_F(AchievementTest, CompletedAchievementsWaitForCollectionWhichPaysOnce) {
  GamePref::SetCoinPlayer(50);
  // The three entries cover the possible states: one that a single update completes, one complete
  // from the start, and one that stays at 0 of 5.
  Build({{.achieveType = Achieves::UnlockASong, .reward = 200, .completeValue = 1},
         {.achieveType = Achieves::CompleteOnePlay, .reward = 100, .completeValue = 0, .defaultValue = 0},
         {.achieveType = Achieves::CompleteFivePlays, .reward = 300, .completeValue = 5}});
  EXPECT_EQ(AchievementManager::NumOfAchieveFinish(), 1) << "a default equal to its goal starts complete";
  AchievementManager::AchieveUpdate(Achieves::UnlockASong, 1);
  EXPECT_EQ(AchievementManager::NumOfAchieveFinish(), 2);

  auto& unlock = AchievementManager::Achieves()[0];
  EXPECT_TRUE(AchievementManager::CollectReward(unlock));
  // The second attempt is refused and pays nothing, so the coins end at 50 + 200 = 250. Collecting
  // also takes the entry out of the finished count, which leaves only the one that started
  // complete.
  EXPECT_FALSE(AchievementManager::CollectReward(unlock));
  EXPECT_FALSE(AchievementManager::CollectReward(AchievementManager::Achieves()[2])) << "not complete yet";
  EXPECT_EQ(GamePref::CoinPlayer(), 250);
  EXPECT_EQ(AchievementManager::NumOfAchieveFinish(), 1);
}

TEST_F(AchievementTest, ShippedAchievementsCoverEveryIdOnceWithReachableGoals) {
  engine::Resources::SetRoots({PH_SOURCE_ASSETS});
  auto& object = engine::SceneObject::Create("Achievements");
  object.SetActive(false);
  auto& manager = object.AddComponent<AchievementManager>();
  // The object is never activated, so the list is loaded by this direct call and no counters are
  // started.
  manager.GetListRewardData();
  // The roots are global, so they are emptied again once the assets are loaded.
  engine::Resources::SetRoots({});
  std::vector<int> ids;
  for (const AchieveData& data : manager.achieveData) {
    ids.push_back(static_cast<int>(data.achieveType));
    // A goal at or below the default would be complete on the first start.
    EXPECT_GT(data.completeValue, data.defaultValue);
    EXPECT_GT(data.reward, 0);
    EXPECT_FALSE(data.description.empty());
  }
  std::sort(ids.begin(), ids.end());
  // Comparing the whole sorted list catches a missing id as well as a repeated one, whatever order
  // the assets load in.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(AchieveData, IdComesFromTheSecondWordOfTheAssetName) {
  // Only the second word counts: "A 7 extra" gives 7, while a word that is not a number, or no
  // second word, gives 0.
  const std::pair<const char*, int> cases[] = {{"Achieve 4", 4}, {"Achieve x", 0}, {"Achieve", 0}, {"A 7 extra", 7}};
  for (const auto& [name, id] : cases) {
    AchieveData data;
    data.SetID(name);
    EXPECT_EQ(static_cast<int>(data.achieveType), id) << name;
  }
}

}  // namespace
