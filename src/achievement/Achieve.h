#pragma once
// The runtime state of one achievement: counting -> complete -> collected, never back. The three stored
// values are read from and written to the preferences store on every access.
#include <string>

#include "achievement/AchieveData.h"

namespace Ryzo::Scripts::Achievement {

class Achieve {
 public:
  static constexpr std::string_view kCurrentValueKey = "Achieve currentvalue ";
  static constexpr std::string_view kCompleteKey = "Achieve complete ";
  static constexpr std::string_view kGetRewardKey = "Achieve getreward ";

  // Copies the asset and writes its first-start state for every key the store lacks.
  explicit Achieve(const AchieveData& data);

  Achieves AchieveType() const { return _achieveType; }
  const std::string& Description() const { return _description; }
  int Reward() const { return _reward; }
  int CompleteValue() const { return _completeValue; }

  int CurrentValue() const;
  void SetCurrentValue(int value);
  // True only for a stored 1.
  bool Complete() const;
  // Emits "Achieve_OnAchievementComplete_ID:" + the number, whatever the value.
  void SetComplete(bool value);
  // The coins have been collected.
  bool GetReward() const;
  void SetGetReward(bool value);

  // Adds to the counter unless complete; completes at the goal; emits "Achieve_OnAchievementUpdate".
  void UpdateValue(int value);

 private:
  std::string Key(std::string_view prefix) const;

  Achieves _achieveType;
  std::string _description;
  int _reward;
  int _completeValue;
};

}  // namespace Ryzo::Scripts::Achievement
