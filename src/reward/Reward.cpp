#include "reward/Reward.h"

#include "engine/storage/PlayerPrefs.h"
#include "manager/GamePref.h"

namespace Ryzo::Scripts::Rewards {
namespace {

using Scripts::Reward::RewardGetType;

engine::PlayerPrefs& Store() { return engine::PlayerPrefs::Shared(); }

}  // namespace

Reward::Reward(const Scripts::Reward::RewardData& data)
    : _rewardID(data.rewardID),
      _description(data.description),
      _rewardType(data.rewardType),
      _rewardGetType(data.rewardGetType),
      _coinGet(data.coinGet) {
  if (!Store().HasKey(Key())) SetGetReward(data.defaultGet);
}

std::string Reward::Key() const { return std::string(kGetRewardKey) + std::to_string(_rewardID); }

bool Reward::GetReward() const { return Store().GetInt(Key()) == 1; }
void Reward::SetGetReward(bool value) { Store().SetInt(Key(), value ? 1 : 0); }

bool Reward::Pay() {
  // Coins and flag land together: a process killed between them neither pays twice nor loses the payout.
  engine::PlayerPrefs::Transaction payout(Store());
  Manager::GamePref::SetCoinPlayer(Manager::GamePref::CoinPlayer() + _coinGet);
  SetGetReward(true);
  return payout.Commit();
}

bool Reward::Collect(const ShowRewardedAd& showAd) {
  if (GetReward()) return false;
  switch (_rewardGetType) {
    case RewardGetType::Free:
    case RewardGetType::Gift:
      return Pay();
    case RewardGetType::ADS:
      if (showAd) {
        const int id = _rewardID;
        showAd([this, id](bool completed) {
          // The advert reports later; a second press in the meantime must not pay twice.
          if (completed && _rewardID == id && !GetReward()) Pay();
        });
      }
      return false;
    case RewardGetType::Coin:
      return false;
  }
  return false;
}

}  // namespace Ryzo::Scripts::Rewards
