#pragma once
// UIReward: the list of rewards; each row pays its coins once.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "ui/MenuListScreen.h"
#include "ui/reward/RewardDisplay.h"

namespace Ryzo::Scripts::UI::Reward {

class UIReward : public MenuListScreen<UIReward, RewardDisplay> {
 public:
  engine::Template<RewardDisplay> rewardTemplate;  // the row

  const std::vector<engine::Ref<RewardDisplay>>& ListReward() const { return Rows(); }

  void Initialize() override;

  // Seconds after the show at which row i starts its entry.
  static float EntryDelay(int i) { return 0.15f + 0.05f * static_cast<float>(i); }
};

}  // namespace Ryzo::Scripts::UI::Reward
