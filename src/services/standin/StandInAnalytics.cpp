/*
 * Answers the analytics calls from local files and the scenario. The three asynchronous calls only
 * post to _queue, which Update drains, so the scenario is read and the callback made at that
 * point. Remote values pass through two stages: Fetch fills _fetched, ActivateAsync copies it to
 * _active, and GetLongValue reads _active alone, so a fetched value stays unseen until it is
 * activated. LogEvent skips the queue and writes before it returns.
 */
#include "services/standin/StandInAnalytics.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"

namespace Ryzo::Scripts::Services {
namespace {

using nlohmann::json;

// UTC, ISO 8601 with milliseconds: "2026-12-25T02:31:45.120Z".
std::string UtcStamp(std::chrono::system_clock::time_point when) {
  // The calendar time below holds whole seconds, so the milliseconds are taken separately: 1500 ms
  // since the epoch leaves 500, printed as ".500Z".
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
  return std::string(text, length) + fraction;
}

nlohmann::ordered_json ToJson(const Parameter::Value& value) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

std::filesystem::path StandInAnalytics::EventsPath() { return engine::Paths::PersistentDataPath() / kEventsFile; }

std::filesystem::path StandInAnalytics::RemoteConfigPath() {
  return engine::Paths::PersistentDataPath() / kRemoteConfigFile;
}

void StandInAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  _queue.Post(0.0f, [this, onDone = std::move(onDone)] {
    onDone(scenario.dependenciesAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
  });
}

void StandInAnalytics::FetchAsync(std::function<void(TaskOutcome)> onDone) {
  _queue.Post(0.0f, [this, onDone = std::move(onDone)] { onDone(Fetch()); });
}

TaskOutcome StandInAnalytics::Fetch() {
  // Cleared first, so a throttle reason or end time from an earlier fetch does not linger; Pending
  // returns with the info in just this state.
  _info = {};
  switch (scenario.fetch) {
    case FetchOutcome::Pending:
      return TaskOutcome::Completed;
    case FetchOutcome::Canceled:
      _info.lastFetchStatus = LastFetchStatus::Failure;
      return TaskOutcome::Canceled;
    case FetchOutcome::Failure:
      _info.lastFetchStatus = LastFetchStatus::Failure;
      return TaskOutcome::Faulted;
    case FetchOutcome::Throttled:
      _info.lastFetchStatus = LastFetchStatus::Failure;
      _info.lastFetchFailureReason = FetchFailureReason::Throttled;
      _info.throttledEndTime = UtcStamp(std::chrono::system_clock::now() + std::chrono::seconds(kThrottleSeconds));
      return TaskOutcome::Faulted;
    case FetchOutcome::Success:
      break;
  }
  const std::filesystem::path file = RemoteConfigPath();
  // When no file can be opened this stays an empty object and the fetch still succeeds; once
  // activated, every key then reads as 0.
  json values = json::object();
  if (std::ifstream in{file, std::ios::binary}) {
    std::ostringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: bad JSON comes back as a discarded value, refused below
    // together with valid JSON that is not an object. _fetched keeps its earlier values in both
    // cases.
    values = json::parse(text.str(), nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
      engine::Debug::LogError(file.string() + ": not a JSON object of remote values");
      _info.lastFetchStatus = LastFetchStatus::Failure;
      return TaskOutcome::Faulted;
    }
  }
  _fetched = std::move(values);
  _info.lastFetchStatus = LastFetchStatus::Success;
  return TaskOutcome::Completed;
}

void StandInAnalytics::ActivateAsync(std::function<void()> onDone) {
  _queue.Post(0.0f, [this, onDone = std::move(onDone)] {
    _active = _fetched;
    onDone();
  });
}

std::int64_t StandInAnalytics::GetLongValue(std::string_view key) const {
  const auto found = _active.find(key);
  if (found == _active.end()) return 0;
  // A fraction is cut towards zero: 2.9 reads as 2.
  if (found->is_number()) return found->get<std::int64_t>();
  if (found->is_string()) {
    const std::string& text = found->get_ref<const std::string&>();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range: "42" gives 42, while "42x" falls through to 0.
    if (error == std::errc() && end == text.data() + text.size()) return value;
  }
  return 0;
}

void StandInAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  nlohmann::ordered_json line;
  line["time"] = UtcStamp(std::chrono::system_clock::now());
  line["name"] = name;
  // Set before the loop so an event without parameters still writes {}. A name given twice keeps
  // its last value.
  line["parameters"] = nlohmann::ordered_json::object();
  for (const Parameter& parameter : parameters) line["parameters"][parameter.name] = ToJson(parameter.value);
  const std::filesystem::path file = EventsPath();
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << line.dump() << '\n';
  // Flushed before the check, so that a failed write already shows in the stream state.
  out.flush();
  if (!out) engine::Debug::LogWarning("Analytics stand-in: cannot append to " + file.string());
}

}  // namespace Ryzo::Scripts::Services
