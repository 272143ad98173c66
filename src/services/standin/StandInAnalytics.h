#pragma once
// The analytics and remote-configuration service of desktops; nothing leaves the machine. Events are
// appended to "analytics.jsonl" in the data folder, one JSON object a line: {"time": UTC, "name": ...,
// "parameters": {...}} with the parameters in the order given. Remote values come from
// "remote-config.json" in the data folder (an object of key: value), read at each fetch; the scenario
// decides the dependency check and the fetch outcome, and a broken file fails the fetch.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "services/AnalyticsService.h"
#include "services/standin/CallbackQueue.h"
#include "services/standin/StandInScenario.h"

namespace Ryzo::Scripts::Services {

class StandInAnalytics : public AnalyticsService {
 public:
  static constexpr std::string_view kEventsFile = "analytics.jsonl";
  static constexpr std::string_view kRemoteConfigFile = "remote-config.json";
  // How long a throttled fetch is refused.
  static constexpr int kThrottleSeconds = 3600;

  AnalyticsScenario scenario;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override;
  void FetchAsync(std::function<void(TaskOutcome)> onDone) override;
  const ConfigInfo& Info() const override { return _info; }
  void ActivateAsync(std::function<void()> onDone) override;
  std::int64_t GetLongValue(std::string_view key) const override;
  void LogEvent(std::string_view name) override { LogEvent(name, {}); }
  void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) override;

  static std::filesystem::path EventsPath();
  static std::filesystem::path RemoteConfigPath();

 protected:
  void Update() override { _queue.RunDue(); }

 private:
  // The outcome of one fetch by the scenario and the remote file; fills _fetched on success.
  TaskOutcome Fetch();

  ConfigInfo _info;
  nlohmann::json _fetched = nlohmann::json::object();
  nlohmann::json _active = nlohmann::json::object();
  CallbackQueue _queue;
};

}  // namespace Ryzo::Scripts::Services
