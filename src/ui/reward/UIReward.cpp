#include "ui/reward/UIReward.h"

#include <string>

#include "reward/RewardManager.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Ryzo::Scripts::UI::Reward {

void UIReward::Initialize() {
  if (container && rewardTemplate)
    for (auto& reward : Scripts::Reward::RewardManager::Rewards()) {
      RewardDisplay& row = engine::Instantiate(rewardTemplate, container.Get());
      row.gameObject().SetName("Reward " + std::to_string(reward.RewardID()));
      row.Initialize(reward);
      _listReward.emplace_back(&row);
    }
  if (backButton) backButton->onClick.AddListener(*this, [this] { OnBackButtonClick(); });
}

void UIReward::Show() {
  CheckShowTemplate();
  ShowTemplate();
  ShowAnimation();
}

void UIReward::Hide() {
  CheckHideTemplate();
  HideTemplate();
  HideAnimation();
}

void UIReward::ShowAnimation() {
  for (std::size_t i = 0; i < _listReward.size(); ++i)
    if (_listReward[i]) _listReward[i]->PlayShowAnimation(EntryDelay(static_cast<int>(i)));
}

void UIReward::HideAnimation() {
  for (const auto& row : _listReward)
    if (row) row->PlayHideAnimation(0);
}

void UIReward::OnBackButtonClick() {
  if (CanClick()) Vel_Package::VelBaseUIController::PopScreen(true, true);
}

}  // namespace Ryzo::Scripts::UI::Reward
