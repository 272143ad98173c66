#include "gameplay/actions/HopActionController.h"

#include <algorithm>

#include "gameplay/main/HopController.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Gameplay::Actions {

namespace {

// Inserting after every record of an equal time gives what a stable re-sort of the appended list gives,
// without re-sorting the whole list per record.
template <class Record>
void InsertOrdered(std::vector<std::shared_ptr<Record>>& list, std::shared_ptr<Record> record) {
  auto at = std::upper_bound(list.begin(), list.end(), record->Timestamp,
                             [](float time, const std::shared_ptr<Record>& r) { return time < r->Timestamp; });
  list.insert(at, std::move(record));
}

template <class Record>
bool Remove(std::vector<std::shared_ptr<Record>>& list, const Record* record) {
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; });
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

template <class Record>
bool Contains(const std::vector<std::shared_ptr<Record>>& list, const Record* record) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; });
}

}  // namespace

std::shared_ptr<HopAction> HopActionController::AddHopAction(float timestamp, std::function<void()> action) {
  auto record = std::make_shared<HopAction>(HopAction{.Timestamp = timestamp, .Action = std::move(action)});
  InsertOrdered(_hopActions, record);
  return record;
}

std::shared_ptr<HopTweenAction> HopActionController::AddHopTweenAction(float timestamp, float duration,
                                                                       HopTweenAction::Pair range,
                                                                       std::function<void(float)> action,
                                                                       std::optional<engine::AnimationCurve> curve) {
  PH_ASSERT(action, "a tween action needs a callback");
  auto record = std::make_shared<HopTweenAction>(HopTweenAction{
      .Timestamp = timestamp, .Duration = duration, .Range = range, .Curve = std::move(curve), .Action = std::move(action)});
  InsertOrdered(_hopTweenActions, record);
  return record;
}

void HopActionController::DeleteAction(const std::shared_ptr<HopAction>& action) {
  if (!action) return;
  if (!Remove(_hopActions, action.get())) Remove(_dueActions, action.get());
}

void HopActionController::DeleteTweenAction(const std::shared_ptr<HopTweenAction>& tweenAction) {
  if (tweenAction) Remove(_hopTweenActions, tweenAction.get());
}

void HopActionController::Update() {
  if (Main::HopController* controller = HopController()) Step(controller->TimePlaying());
}

void HopActionController::Step(float t) {
  // The due actions are a prefix of the ordered list. They leave the list before any of them runs, so a
  // callback that adds or deletes records cannot shift the walk; one that deletes a due record that has
  // not run yet still stops it.
  auto firstLater = std::find_if(_hopActions.begin(), _hopActions.end(),
                                 [t](const auto& action) { return action->Timestamp > t; });
  _dueActions.assign(std::make_move_iterator(_hopActions.begin()), std::make_move_iterator(firstLater));
  _hopActions.erase(_hopActions.begin(), firstLater);
  while (!_dueActions.empty()) {
    std::shared_ptr<HopAction> action = std::move(_dueActions.front());
    _dueActions.erase(_dueActions.begin());
    if (action->Action) action->Action();
  }

  // Started tweens are likewise a prefix; walk a copy of it and skip records deleted meanwhile.
  auto firstUnstarted = std::find_if(_hopTweenActions.begin(), _hopTweenActions.end(),
                                     [t](const auto& tween) { return tween->Timestamp > t; });
  _startedTweens.assign(_hopTweenActions.begin(), firstUnstarted);
  for (const std::shared_ptr<HopTweenAction>& tween : _startedTweens) {
    const HopTweenAction& record = *tween;
    if (record.Timestamp + record.Duration <= t) {
      if (!Remove(_hopTweenActions, &record)) continue;
      record.Action(Vel_Package::FuncMath::Lerp(record.Range.x, record.Range.y, record.GetValue(1)));
    } else {
      if (!Contains(_hopTweenActions, &record)) continue;
      float progress = (t - record.Timestamp) / record.Duration;
      record.Action(Vel_Package::FuncMath::Lerp(record.Range.x, record.Range.y, record.GetValue(progress)));
    }
  }
  _startedTweens.clear();
}

}  // namespace Ryzo::Scripts::Gameplay::Actions
