/*
 * Builds the achievements screen by adding one row per entry of the manager's list, each bound to
 * its achievement and named after its type.
 */
#include "ui/achievement/UIAchievement.h"

#include <string>

#include "achievement/AchievementManager.h"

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
  // The switch has no default, so a type added without a name here ends up as "Unknown".
  return "Unknown";
}
}  // namespace

void UIAchievement::Initialize() {
  // Without a container or a template the list stays empty, yet the back button still works.
  if (container && achieveTemplate)
    for (auto& achieve : Scripts::Achievement::AchievementManager::Achieves())
      AddRow(achieveTemplate, std::string("Achieve ") + NameOf(achieve.AchieveType())).Initialize(achieve);
  ListenToBackButton();
}

}  // namespace Ryzo::Scripts::UI::Achievement
