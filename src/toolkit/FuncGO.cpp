/*
 * Attaches pointer callbacks to an object's event trigger and wraps delayed or conditional actions
 * in coroutines; an empty action is accepted and does nothing.
 */
#include "toolkit/FuncGO.h"

#include "toolkit/VelExtensions.h"

namespace Vel_Package {

void FuncGO::AddEventTrigger(engine::Transform& transform, engine::EventTriggerType type,
                             std::function<void()> action) {
  auto& trigger = VelExtensions::GetOrAddComponent<engine::EventTrigger>(&transform.gameObject());
  engine::EventTrigger::Entry entry{.eventID = type};
  entry.callback.push_back([action = std::move(action)](const engine::PointerEventData&) {
    if (action) action();
  });
  trigger.triggers.push_back(std::move(entry));
}

// Taking action by value lets the coroutine frame own it; a reference could dangle once the caller
// returns during the wait.
engine::Routine FuncGO::DelayCoroutine(std::function<void()> action, float delay) {
  co_await engine::WaitForSeconds{delay};
  if (action) action();
}

engine::Routine FuncGO::WaitCoroutine(std::function<bool()> condition, std::function<void()> action) {
  co_await engine::WaitUntil{std::move(condition)};
  if (action) action();
}

}  // namespace Vel_Package
