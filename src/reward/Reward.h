#pragma once
// The runtime state of one reward: available -> collected, never back. The collected flag is read from
// and written to the preferences store on every access.
#include <functional>
#include <string>
#include <string_view>

#include "reward/RewardData.h"

namespace Ryzo::Scripts::Rewards {

class Reward {
 public:
  static constexpr std::string_view kGetRewardKey = "Reward getreward ";

  // Copies the asset; a first start stores its defaultGet.
  explicit Reward(const Scripts::Reward::RewardData& data);

  int RewardID() const { return _rewardID; }
  const std::string& Description() const { return _description; }
  Scripts::Reward::RewardType RewardType() const { return _rewardType; }
  Scripts::Reward::RewardGetType RewardGetType() const { return _rewardGetType; }
  int CoinGet() const { return _coinGet; }

  // True only for a stored 1.
  bool GetReward() const;
  void SetGetReward(bool value);

  // Asks for a rewarded advert; calls done(true) when it was watched to its end, done(false) otherwise.
  using ShowRewardedAd = std::function<void(std::function<void(bool completed)> done)>;
  // Collects as the rewards screen does: Free and Gift pay at once, ADS pays once showAd reports
  // completion, Coin never pays; a collected reward pays nothing. Returns whether it paid now.
  bool Collect(const ShowRewardedAd& showAd = {});

 private:
  std::string Key() const;
  // The coins and the collected flag, in one transaction; false when the store kept neither.
  bool Pay();

  int _rewardID;
  std::string _description;
  Scripts::Reward::RewardType _rewardType;
  Scripts::Reward::RewardGetType _rewardGetType;
  int _coinGet;
};

}  // namespace Ryzo::Scripts::Rewards
