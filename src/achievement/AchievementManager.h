#pragma once
// Builds the achievement list at creation and is the one entry point for advancing an achievement.
#include <vector>

#include "achievement/Achieve.h"
#include "achievement/AchieveData.h"
#include "toolkit/VelMonoSingleton.h"

namespace Ryzo::Scripts::Achievement {

class AchievementManager : public Vel_Package::VelMonoSingleton<AchievementManager> {
 public:
  // Set when authoring (or by GetListRewardData).
  std::vector<AchieveData> achieveData;

  // Class-wide, in the order of achieveData; lives for the process.
  static std::vector<Achieve>& Achieves();

  // Adds updateValue to the first achievement of that type; none in the list: ignored.
  static void AchieveUpdate(Achievement::Achieves achieve, int updateValue);
  // Complete and not yet collected.
  static int NumOfAchieveFinish();
  // Pays a complete, uncollected achievement's coins and marks it collected, both in one transaction;
  // false when there was nothing to pay or the store kept neither.
  static bool CollectReward(Achieve& achieve);
  // Every AchieveData under "Achievements/" of the built-in resources, in path order, into achieveData.
  void GetListRewardData();

 protected:
  void LoadInAwake() override;
};

}  // namespace Ryzo::Scripts::Achievement
