#pragma once
// Delayed and conditional actions as routines, and pointer events on an object. The caller starts a
// routine on a component of its choice; stopping that component's routines cancels it.
#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"

namespace Vel_Package {

class FuncGO {
 public:
  // Adds an entry of that kind to the object's trigger (added when missing); existing entries stay.
  static void AddEventTrigger(engine::Transform& transform, engine::EventTriggerType type,
                              std::function<void()> action);
  // Waits delay seconds of game time, then runs action once.
  static engine::Routine DelayCoroutine(std::function<void()> action, float delay);
  // Checks condition once per frame and runs action once, in the first frame it holds.
  static engine::Routine WaitCoroutine(std::function<bool()> condition, std::function<void()> action);
};

}  // namespace Vel_Package
