/*
 * Exercises what collecting a reward does to the coin balance and to its collected flag, and
 * checks that the shipped reward assets load. A payment test sets the balance, presses Collect
 * twice and reads the result back. The advert is a callback owned by the test, which completes it
 * at once, late or without success. The flag is kept in the fixture's preferences file under the
 * reward's id, so it survives a relaunch, and rewards sharing an id share their state.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneObject.h"
#include "engine/storage/Resources.h"
#include "game/progress/ProgressFixture.h"
#include "manager/GamePref.h"
#include "reward/RewardManager.h"

namespace {

using progresstest::ProgressTest;
using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::Reward::RewardData;
using Ryzo::Scripts::Reward::RewardGetType;
using Ryzo::Scripts::Reward::RewardManager;
using Ryzo::Scripts::Rewards::Reward;

class RewardTest : public ProgressTest {
 protected:
  // The list is static and outlives a test, so it is emptied on both sides to keep one test's
  // rewards out of the next.
  RewardTest() { RewardManager::Rewards().clear(); }
  ~RewardTest() override { RewardManager::Rewards().clear(); }
};

TEST_F(RewardTest, EachKindPaysAsItIsCollectedAndNeverTwice) {
  struct Case {
    RewardGetType getType;
    bool defaultGet;
    bool adCompletes;
    int paidFirst;  // coins after the first press
    int paidSecond;
  };
  const Case cases[] = {
      {RewardGetType::Gift, false, false, 100, 100},
      {RewardGetType::Free, false, false, 100, 100},
      {RewardGetType::ADS, false, true, 100, 100},
      {RewardGetType::ADS, false, false, 0, 0},
      {RewardGetType::Coin, false, false, 0, 0},
      {RewardGetType::Gift, true, false, 0, 0},
  };
  int id = 0;
  for (const Case& c : cases) {
    // A new id for each case: with a shared one, the flag stored by the first Gift would make the
    // following cases start as collected.
    SCOPED_TRACE(++id);
    GamePref::SetCoinPlayer(0);
    Reward reward({.rewardID = id, .rewardGetType = c.getType, .defaultGet = c.defaultGet, .coinGet = 100});
    int adverts = 0;
    auto advert = [&](std::function<void(bool)> done) {
      ++adverts;
      done(c.adCompletes);
    };
    reward.Collect(advert);
    EXPECT_EQ(GamePref::CoinPlayer(), c.paidFirst);
    reward.Collect(advert);
    EXPECT_EQ(GamePref::CoinPlayer(), c.paidSecond);
    // Either reason is enough: the last case pays 0 but counts as collected through its default,
    // while the failed advert leaves the flag off.
    EXPECT_EQ(reward.GetReward(), c.paidFirst > 0 || c.defaultGet);
    if (c.getType != RewardGetType::ADS) {
      EXPECT_EQ(adverts, 0);
    }
  }
}

TEST_F(RewardTest, AnAdvertReportingLateAfterASecondPressPaysOnce) {
  GamePref::SetCoinPlayer(0);
  Reward reward({.rewardID = 9, .rewardGetType = RewardGetType::ADS, .coinGet = 300});
  std::vector<std::function<void(bool)>> pending;
  auto advert = [&](std::function<void(bool)> done) { pending.push_back(std::move(done)); };
  reward.Collect(advert);
  reward.Collect(advert);
  // However many adverts the two presses asked for, all of them now report success; a balance of
  // 600 would mean that the second report paid again.
  for (auto& done : pending) done(true);
  EXPECT_EQ(GamePref::CoinPlayer(), 300);
}

TEST_F(RewardTest, TheStoredStateWinsOverALaterChangedAsset) {
  { Reward first({.rewardID = 3, .defaultGet = false}); }
  Relaunch();
  Reward changed({.rewardID = 3, .defaultGet = true});
  EXPECT_FALSE(changed.GetReward());
  // The fallback of -1 tells a stored 0 from a missing key, so constructing the first reward must
  // have written the flag.
  EXPECT_EQ(engine::PlayerPrefs::Shared().GetInt("Reward getreward 3", -1), 0);
}

TEST_F(RewardTest, ShippedRewardsLoadInOrderWithDistinctIds) {
  engine::Resources::SetRoots({PH_SOURCE_ASSETS});
  auto& object = engine::SceneObject::Create("Rewards");
  // The component is added to an inactive object so that the list is loaded by the explicit call,
  // while the roots point at the source assets; activation follows once the roots are reset.
  object.SetActive(false);
  auto& manager = object.AddComponent<RewardManager>();
  manager.GetListRewardData();
  engine::Resources::SetRoots({});
  object.SetActive(true);
  ASSERT_GE(RewardManager::Rewards().size(), 4u);
  std::set<int> ids;
  std::set<RewardGetType> kinds;
  for (const Reward& reward : RewardManager::Rewards()) {
    ids.insert(reward.RewardID());
    kinds.insert(reward.RewardGetType());
    EXPECT_GT(reward.CoinGet(), 0);
  }
  // A set drops duplicates, so the sizes agree only when no id is repeated.
  EXPECT_EQ(ids.size(), RewardManager::Rewards().size());
  EXPECT_EQ(kinds, (std::set<RewardGetType>{RewardGetType::Gift, RewardGetType::ADS, RewardGetType::Coin,
                                            RewardGetType::Free}));
}

}  // namespace
