#include "toolkit/detail/RealClock.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "toolkit/VelEventManager.h"

namespace Vel_Package::detail {

double RealSeconds() { return engine::Time::realtimeSinceStartupAsDouble(); }

void EnsurePolled() {
  // Poll hooks are process-wide and outlive each Application, so one registration serves them all.
  [[maybe_unused]] static const auto hook = engine::Application::AddPollHook([] { VelEventManager::Poll(); });
}

}  // namespace Vel_Package::detail
