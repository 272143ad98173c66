/*
 * Stores each call with its due time and posting frame, then hands over the due ones in order when
 * the owner calls RunDue.
 */
#include "services/standin/CallbackQueue.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Time.h"

namespace Ryzo::Scripts::Services {

void CallbackQueue::Post(float delaySeconds, std::function<void()> call) {
  const double due = engine::Time::realtimeSinceStartupAsDouble() + std::max(0.0f, delaySeconds);
  _pending.push_back({due, engine::Time::frameCount(), std::move(call)});
}

void CallbackQueue::RunDue() {
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  const int frame = engine::Time::frameCount();
  // The frame check holds back a call of delay 0, which is otherwise due at once.
  const auto isWaiting = [&](const Pending& entry) { return entry.due > now || entry.postedInFrame == frame; };
  const auto firstDue = std::stable_partition(_pending.begin(), _pending.end(), isWaiting);
  // Moved out before any runs, since a call may Post and so reallocate _pending.
  std::vector<Pending> due(std::make_move_iterator(firstDue), std::make_move_iterator(_pending.end()));
  _pending.erase(firstDue, _pending.end());
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
  for (Pending& entry : due) entry.call();
}

}  // namespace Ryzo::Scripts::Services
