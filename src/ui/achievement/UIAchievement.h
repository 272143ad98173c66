#pragma once
// UIAchievement: the list of achievements; each row pays its coins once it is complete.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "ui/MenuListScreen.h"
#include "ui/achievement/AchieveDisplay.h"

namespace Ryzo::Scripts::UI::Achievement {

class UIAchievement : public MenuListScreen<UIAchievement, AchieveDisplay> {
 public:
  engine::Template<AchieveDisplay> achieveTemplate;  // the row

  const std::vector<engine::Ref<AchieveDisplay>>& ListAchieve() const { return Rows(); }

  void Initialize() override;

  // Seconds after the show at which row i starts its entry.
  static float EntryDelay(int i) { return 0.15f + 0.075f * static_cast<float>(i); }
};

}  // namespace Ryzo::Scripts::UI::Achievement
