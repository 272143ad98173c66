// A payout and the flag that records it are one write: a process killed between the coins and the
// collected flag neither pays twice nor loses the payout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "achievement/AchievementManager.h"
#include "game/progress/ProgressFixture.h"
#include "manager/GamePref.h"
#include "reward/Reward.h"
#include "toolkit/EventID.h"

namespace {

using progresstest::ProgressTest;
using Ryzo::Scripts::Achievement::Achieve;
using Ryzo::Scripts::Achievement::AchievementManager;
using Ryzo::Scripts::Achievement::Achieves;
using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::Reward::RewardGetType;
using Ryzo::Scripts::Rewards::Reward;
using Vel_Package::VelEventManager;

struct Payout {
  const char* what;
  int coins;
  // Builds the item from its asset (its stored state, once written) and collects it: true when it paid.
  std::function<bool()> collect;
  std::function<bool()> collected;
};

bool CollectAchievement() {
  Achieve achieve({.achieveType = Achieves::CompleteOnePlay, .reward = 300, .completeValue = 1, .defaultValue = 1});
  return AchievementManager::CollectReward(achieve);
}
bool AchievementCollected() {
  return Achieve({.achieveType = Achieves::CompleteOnePlay, .completeValue = 1, .defaultValue = 1}).GetReward();
}
Reward GiftReward() { return Reward({.rewardID = 4, .rewardGetType = RewardGetType::Gift, .coinGet = 500}); }

class PayoutTest : public ProgressTest {
 protected:
  // Runs collect in a child that is killed the moment the coin balance has been written.
  static void CollectAndDieBetweenTheWrites(const Payout& payout, const std::filesystem::path& file) {
    engine::PlayerPrefs::CloseShared();  // a database connection must not cross a fork
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::PlayerPrefs::OpenShared(file);
      VelEventManager::StartListening(std::string(Vel_Package::EventID::GamePref_OnCoinPlayerChange),
                                      [] { raise(SIGKILL); });
      payout.collect();
      _exit(0);  // not reached: the kill comes first
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << payout.what;
    engine::PlayerPrefs::OpenShared(file);
  }
};

TEST_F(PayoutTest, AProcessKilledBetweenCoinsAndFlagPaysOnceOnTheNextCollection) {
  const Payout payouts[] = {
      {"achievement", 300, CollectAchievement, AchievementCollected},
      {"reward", 500, [] { return GiftReward().Collect(); }, [] { return GiftReward().GetReward(); }},
  };
  for (const Payout& payout : payouts) {
    GamePref::SetCoinPlayer(1000);
    ASSERT_FALSE(payout.collected()) << payout.what;  // first start: stored as not collected
    CollectAndDieBetweenTheWrites(payout, folder / "prefs.sqlite");
    EXPECT_EQ(GamePref::CoinPlayer(), 1000) << payout.what << ": the coins went with the flag";
    EXPECT_FALSE(payout.collected()) << payout.what << ": still there to collect";

    EXPECT_TRUE(payout.collect()) << payout.what;
    EXPECT_FALSE(payout.collect()) << payout.what;
    EXPECT_EQ(GamePref::CoinPlayer(), 1000 + payout.coins) << payout.what;
    EXPECT_TRUE(payout.collected()) << payout.what;
  }
}

TEST_F(PayoutTest, AFailureBetweenTheWritesUndoesBoth) {
  GamePref::SetCoinPlayer(1000);
  Reward reward = GiftReward();
  VelEventManager::StartListening(std::string(Vel_Package::EventID::GamePref_OnCoinPlayerChange),
                                  [] { throw std::runtime_error("a listener failed"); });
  EXPECT_THROW(reward.Collect(), std::runtime_error);
  VelEventManager::StopAllListeners();
  EXPECT_EQ(GamePref::CoinPlayer(), 1000);
  EXPECT_FALSE(reward.GetReward());
  EXPECT_TRUE(reward.Collect());
  EXPECT_EQ(GamePref::CoinPlayer(), 1500);
}

}  // namespace
