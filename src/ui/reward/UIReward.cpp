/*
 * Builds one row per reward if both container and template are set, and listens to the back button
 * either way.
 */
#include "ui/reward/UIReward.h"

#include <string>

#include "reward/RewardManager.h"

namespace Ryzo::Scripts::UI::Reward {

void UIReward::Initialize() {
  if (container && rewardTemplate)
    for (auto& reward : Scripts::Reward::RewardManager::Rewards())
      AddRow(rewardTemplate, "Reward " + std::to_string(reward.RewardID())).Initialize(reward);
  ListenToBackButton();
}

}  // namespace Ryzo::Scripts::UI::Reward
