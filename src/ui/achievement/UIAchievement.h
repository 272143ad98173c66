#pragma once
// UIAchievement: the list of achievements; each row pays its coins once it is complete.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "toolkit/ui/VelBaseUI.h"
#include "ui/achievement/AchieveDisplay.h"

namespace Ryzo::Scripts::UI::Achievement {

class UIAchievement : public Vel_Package::VelBaseUI {
 public:
  engine::Template<AchieveDisplay> achieveTemplate;  // the row
  engine::Ref<engine::Transform> container;          // the rows' parent
  engine::Ref<engine::Button> backButton;

  const std::vector<engine::Ref<AchieveDisplay>>& ListAchieve() const { return _listAchieve; }

  void Initialize() override;
  void Show() override;
  void Hide() override;
  void ShowAnimation();
  void HideAnimation();
  void OnBackButtonClick();

  // Seconds after the show at which row i starts its entry.
  static float EntryDelay(int i) { return 0.15f + 0.075f * static_cast<float>(i); }

 private:
  std::vector<engine::Ref<AchieveDisplay>> _listAchieve;
};

}  // namespace Ryzo::Scripts::UI::Achievement
