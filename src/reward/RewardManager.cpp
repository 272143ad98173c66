#include "reward/RewardManager.h"

#include "engine/storage/Resources.h"

namespace Ryzo::Scripts::Reward {

std::vector<Rewards::Reward>& RewardManager::Rewards() {
  static std::vector<Rewards::Reward> rewards;
  return rewards;
}

void RewardManager::LoadInAwake() {
  // The list is the process's: a manager made again (a new start) replaces it instead of doubling it.
  Rewards().clear();
  for (const RewardData& data : rewardData) Rewards().emplace_back(data);
}

void RewardManager::GetListRewardData() {
  rewardData.clear();
  for (auto& loaded : engine::Resources::LoadAll<RewardData>("Rewards")) rewardData.push_back(std::move(loaded.asset));
}

}  // namespace Ryzo::Scripts::Reward
