#include "achievement/AchievementManager.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "manager/GamePref.h"

namespace Ryzo::Scripts::Achievement {

std::vector<Achieve>& AchievementManager::Achieves() {
  static std::vector<Achieve> achieves;
  return achieves;
}

void AchievementManager::LoadInAwake() {
  // The list is the process's: a manager made again (a new start) replaces it instead of doubling it.
  Achieves().clear();
  for (const AchieveData& data : achieveData) Achieves().emplace_back(data);
}

void AchievementManager::AchieveUpdate(Achievement::Achieves achieve, int updateValue) {
  for (Achieve& entry : Achieves()) {
    if (entry.AchieveType() == achieve) {
      entry.UpdateValue(updateValue);
      return;
    }
  }
}

int AchievementManager::NumOfAchieveFinish() {
  int count = 0;
  for (const Achieve& entry : Achieves())
    if (entry.Complete() && !entry.GetReward()) ++count;
  return count;
}

bool AchievementManager::CollectReward(Achieve& achieve) {
  if (!achieve.Complete() || achieve.GetReward()) return false;
  // Coins and flag land together: a process killed between them neither pays twice nor loses the payout.
  engine::PlayerPrefs::Transaction payout(engine::PlayerPrefs::Shared());
  Manager::GamePref::SetCoinPlayer(Manager::GamePref::CoinPlayer() + achieve.Reward());
  achieve.SetGetReward(true);
  return payout.Commit();
}

void AchievementManager::GetListRewardData() {
  achieveData.clear();
  for (auto& loaded : engine::Resources::LoadAll<AchieveData>("Achievements"))
    achieveData.push_back(std::move(loaded.asset));
}

}  // namespace Ryzo::Scripts::Achievement
