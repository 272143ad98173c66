/*
 * Keeps one achievement's progress in the shared preferences store and announces changes as
 * events. Objects of the same type share their stored state, since only the fixed data is copied
 * into the object. UpdateValue drives the counter to completion, while the reward flag changes
 * separately through SetGetReward.
 */
#include "achievement/Achieve.h"

#include <algorithm>
#include <limits>

#include "engine/storage/PlayerPrefs.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace Ryzo::Scripts::Achievement {
namespace {

using Vel_Package::EventID;
using Vel_Package::VelEventManager;

engine::PlayerPrefs& Store() { return engine::PlayerPrefs::Shared(); }

}  // namespace

Achieve::Achieve(const AchieveData& data)
    : _achieveType(data.achieveType),
      _description(data.description),
      _reward(data.reward),
      _completeValue(data.completeValue) {
  if (!Store().HasKey(Key(kCurrentValueKey))) SetCurrentValue(data.defaultValue);
  // Must follow the counter's seeding, because completion is derived from the stored value.
  if (!Store().HasKey(Key(kCompleteKey))) SetComplete(CurrentValue() == _completeValue);
  if (!Store().HasKey(Key(kGetRewardKey))) SetGetReward(false);
}

// The enum's number is part of the key, so type 3 gives "Achieve currentvalue 3"; renumbering the
// enum would detach saved progress.
std::string Achieve::Key(std::string_view prefix) const {
  return std::string(prefix) + std::to_string(static_cast<int>(_achieveType));
}

int Achieve::CurrentValue() const { return Store().GetInt(Key(kCurrentValueKey)); }
void Achieve::SetCurrentValue(int value) { Store().SetInt(Key(kCurrentValueKey), value); }

bool Achieve::Complete() const { return Store().GetInt(Key(kCompleteKey)) == 1; }
void Achieve::SetComplete(bool value) {
  // Stored before the event, so a listener calling Complete() reads the new value.
  Store().SetInt(Key(kCompleteKey), value ? 1 : 0);
  VelEventManager::EmitEvent(std::string(EventID::Achieve_OnAchievementComplete) +
                             std::to_string(static_cast<int>(_achieveType)));
}

bool Achieve::GetReward() const { return Store().GetInt(Key(kGetRewardKey)) == 1; }
void Achieve::SetGetReward(bool value) { Store().SetInt(Key(kGetRewardKey), value ? 1 : 0); }

void Achieve::UpdateValue(int value) {
  if (Complete()) return;
  // Saturates instead of wrapping: a wrapped counter would fall back below its goal.
  const long long sum = static_cast<long long>(CurrentValue()) + value;
  SetCurrentValue(static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
  // With a goal of 10, a counter of 8 plus 5 stores 13 and completes; the completion event
  // precedes the update event.
  if (CurrentValue() >= _completeValue) SetComplete(true);
  VelEventManager::EmitEvent(EventID::Achieve_OnAchievementUpdate);
}

}  // namespace Ryzo::Scripts::Achievement
