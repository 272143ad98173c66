/*
 * Passes a component's calls on to its owning object, the lifecycle code and the routine
 * scheduler, adding only early exits for calls that would change nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  detail::Lifecycle::Refresh(*this);
}

Coroutine Component::StartCoroutine(Routine routine) {
  return detail::RoutineScheduler::Start(detail::CurrentRuntime(), *this, std::move(routine));
}

void Component::StopCoroutine(Coroutine routine) {
  if (routine) detail::RoutineScheduler::Stop(detail::CurrentRuntime(), routine.id);
}

void Component::StopAllCoroutines() {
  // routineCount_ counts this component's unstopped routines, so one without any skips the walk
  // over every task in the runtime.
  if (routineCount_ > 0) detail::RoutineScheduler::StopAll(detail::CurrentRuntime(), *this);
}

}  // namespace engine
