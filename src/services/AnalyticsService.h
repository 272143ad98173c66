#pragma once
// What the game asks of an analytics and remote-configuration service: check its dependencies, fetch
// and activate remote values (with the outcome and the reason of a failure), read a value by key, and
// log named events with or without parameters. Completions run on the main thread, in a later frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

namespace Ryzo::Scripts::Services {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
constexpr std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      break;
  }
  return "UnavailableOther";
}

// How the fetch task itself ended.
enum class TaskOutcome { Completed, Canceled, Faulted };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Throttled };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
  std::string throttledEndTime;  // UTC, readable; set when throttled
};

struct Parameter {
  using Value = std::variant<std::string, double, std::int64_t>;
  std::string name;
  Value value;
};

class AnalyticsService : public engine::Component {
 public:
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
  virtual void FetchAsync(std::function<void(TaskOutcome)> onDone) = 0;
  virtual const ConfigInfo& Info() const = 0;
  // Makes the last fetched values the ones GetValue reads.
  virtual void ActivateAsync(std::function<void()> onDone) = 0;
  // The active value of key as an integer; 0 when missing or not a number.
  virtual std::int64_t GetLongValue(std::string_view key) const = 0;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace Ryzo::Scripts::Services
