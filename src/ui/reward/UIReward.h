#pragma once
// UIReward: the list of rewards; each row pays its coins once.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "toolkit/ui/VelBaseUI.h"
#include "ui/reward/RewardDisplay.h"

namespace Ryzo::Scripts::UI::Reward {

class UIReward : public Vel_Package::VelBaseUI {
 public:
  engine::Template<RewardDisplay> rewardTemplate;  // the row
  engine::Ref<engine::Transform> container;        // the rows' parent
  engine::Ref<engine::Button> backButton;

  const std::vector<engine::Ref<RewardDisplay>>& ListReward() const { return _listReward; }

  void Initialize() override;
  void Show() override;
  void Hide() override;
  void ShowAnimation();
  void HideAnimation();
  void OnBackButtonClick();

  // Seconds after the show at which row i starts its entry.
  static float EntryDelay(int i) { return 0.15f + 0.05f * static_cast<float>(i); }

 private:
  std::vector<engine::Ref<RewardDisplay>> _listReward;
};

}  // namespace Ryzo::Scripts::UI::Reward
