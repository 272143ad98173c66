#include "ui/achievement/UIAchievement.h"

#include <string>

#include "achievement/AchievementManager.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Ryzo::Scripts::UI::Achievement {

namespace {
using Scripts::Achievement::Achieves;

const char* NameOf(Achieves type) {
  switch (type) {
    case Achieves::UnlockASong: return "UnlockASong";
    case Achieves::CompleteOnePlay: return "CompleteOnePlay";
    case Achieves::CompleteFivePlays: return "CompleteFivePlays";
    case Achieves::PerfectTenTimes: return "PerfectTenTimes";
    case Achieves::GetThousandPoints: return "GetThousandPoints";
    case Achieves::UnlockOneBall: return "UnlockOneBall";
    case Achieves::UnlockThreeBalls: return "UnlockThreeBalls";
  }
  return "Unknown";
}
}  // namespace

void UIAchievement::Initialize() {
  if (container && achieveTemplate)
    for (auto& achieve : Scripts::Achievement::AchievementManager::Achieves()) {
      AchieveDisplay& row = engine::Instantiate(achieveTemplate, container.Get());
      row.gameObject().SetName(std::string("Achieve ") + NameOf(achieve.AchieveType()));
      row.Initialize(achieve);
      _listAchieve.emplace_back(&row);
    }
  if (backButton) backButton->onClick.AddListener(*this, [this] { OnBackButtonClick(); });
}

void UIAchievement::Show() {
  CheckShowTemplate();
  ShowTemplate();
  ShowAnimation();
}

void UIAchievement::Hide() {
  CheckHideTemplate();
  HideTemplate();
  HideAnimation();
}

void UIAchievement::ShowAnimation() {
  for (std::size_t i = 0; i < _listAchieve.size(); ++i)
    if (_listAchieve[i]) _listAchieve[i]->PlayShowAnimation(EntryDelay(static_cast<int>(i)));
}

void UIAchievement::HideAnimation() {
  for (const auto& row : _listAchieve)
    if (row) row->PlayHideAnimation(0);
}

void UIAchievement::OnBackButtonClick() {
  if (CanClick()) Vel_Package::VelBaseUIController::PopScreen(true, true);
}

}  // namespace Ryzo::Scripts::UI::Achievement
