#pragma once
// Builds the reward list at creation.
#include <vector>

#include "reward/Reward.h"
#include "reward/RewardData.h"
#include "toolkit/VelMonoSingleton.h"

namespace Ryzo::Scripts::Reward {

class RewardManager : public Vel_Package::VelMonoSingleton<RewardManager> {
 public:
  // Set when authoring (or by GetListRewardData).
  std::vector<RewardData> rewardData;

  // Class-wide, in the order of rewardData; lives for the process, so references stay valid.
  static std::vector<Rewards::Reward>& Rewards();

  // Every RewardData under "Rewards/" of the built-in resources, in path order, into rewardData.
  void GetListRewardData();

 protected:
  void LoadInAwake() override;
};

}  // namespace Ryzo::Scripts::Reward
