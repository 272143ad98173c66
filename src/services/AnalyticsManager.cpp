/*
 * Runs a chain of asynchronous steps at start: dependency check, fetch, activation, then copying
 * one remote number into PlayerPrefs. A step that does not succeed ends the chain, which leaves
 * the previously stored rate type in force. Event logging stands apart from the chain and needs
 * only a service.
 */
#include "services/AnalyticsManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/ServiceNotices.h"

namespace Ryzo::Scripts::Services {

int AnalyticsManager::RateType() { return engine::PlayerPrefs::Shared().GetInt(kRateTypeKey, 0); }

void AnalyticsManager::SetRateType(int value) { engine::PlayerPrefs::Shared().SetInt(kRateTypeKey, value); }

void AnalyticsManager::Start() {
  if (!service) {
    engine::Debug::LogError("AnalyticsManager: no analytics service");
    return;
  }
  service->CheckAndFixDependenciesAsync([self = engine::Ref<AnalyticsManager>(this)](DependencyStatus status) {
    // The answer may come after this component is gone, so the Ref is tested before any member is
    // touched; the later callbacks do the same.
    if (!self) return;
    self->dependencyStatus = status;
    if (status == DependencyStatus::Available) {
      self->FetchDataAsync();
    } else {
      engine::Debug::LogError("Could not resolve all analytics dependencies: " +
                              std::string(DependencyStatusName(status)));
    }
  });
}

void AnalyticsManager::FetchDataAsync() {
  engine::Debug::Log("Fetching data...");
  service->FetchAsync([self = engine::Ref<AnalyticsManager>(this)](TaskOutcome task) {
    if (self) self->FetchComplete(task);
  });
}

void AnalyticsManager::FetchComplete(TaskOutcome task) {
  switch (task) {
    case TaskOutcome::Canceled:
      engine::Debug::Log("Fetch canceled.");
      break;
    case TaskOutcome::Faulted:
      engine::Debug::Log("Fetch encountered an error.");
      break;
    case TaskOutcome::Completed:
      engine::Debug::Log("Fetch completed successfully!");
      break;
  }
  // The task outcome only picks a log line above; the fetch status held by the service decides
  // whether the values are activated.
  const ConfigInfo& info = service->Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      service->ActivateAsync([self = engine::Ref<AnalyticsManager>(this)] {
        // Read inside the activation callback, so the fetched values are in force before one is
        // stored.
        if (self) self->GetData();
      });
      break;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
        engine::Debug::Log("Fetch throttled until " + info.throttledEndTime);
      } else {
        engine::Debug::Log("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Pending:
      engine::Debug::Log("Latest Fetch call still pending.");
      break;
  }
}

void AnalyticsManager::GetData() { SetRateType(static_cast<int>(service->GetLongValue(kRateDialogValue))); }

void AnalyticsManager::LogGameEvent(std::string_view name) {
  // Without a service the event is dropped, and AnalyticsLogged stays silent too, so its listeners
  // hear only of events handed on.
  if (!service) return;
  service->LogEvent(name);
  AnalyticsLogged().Invoke(name);
}

}  // namespace Ryzo::Scripts::Services
