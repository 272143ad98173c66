#pragma once
// DriveTrace: what happened in the game, as the screens, scenes and the event bus announce it. Each
// event is kept for the driver's `until` and, with a file, appended to it as one JSON object a line:
// {"t": seconds of game time since start, "event": "run.end", ...its fields}. Lines are flushed as they
// are written, so a game that is killed leaves every line before that.
//
// An event of a new source is one line in Watch(), at that source's subscription.
#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::drive {

struct TraceEvent {
  double t = 0;       // game seconds since start
  std::string event;  // "screen.show"
  std::string name;   // its "name" field, empty without one
  double at = 0;      // the moment it happened, real-clock seconds: its "at" field, else when recorded
};

class DriveTrace {
 public:
  // Keeps events in memory only without a file; null with a reason when the file cannot be opened.
  static std::unique_ptr<DriveTrace> Open(const std::optional<std::string>& file, std::string& error);
  ~DriveTrace();
  DriveTrace(const DriveTrace&) = delete;
  DriveTrace& operator=(const DriveTrace&) = delete;

  // The game clock the trace and the driver share: unscaled seconds of the frames run so far.
  static double Now();
  // The real clock of moments (Time::realtimeSinceStartupAsDouble), which moves between frames too.
  static double RealNow();

  void Record(std::string_view event, nlohmann::json fields = nlohmann::json::object());
  const std::vector<TraceEvent>& Events() const { return _events; }
  // The screen shown last that is still shown: the top of the stack, as the screen notices tell it.
  // Empty while no screen is shown.
  std::string TopScreen() const { return _shown.empty() ? std::string() : _shown.back(); }

 private:
  DriveTrace() = default;
  // Subscribes to every source of events.
  void Watch();
  void WatchMenu();
  void OnScreen(std::string_view name, bool shown);

  std::optional<std::ofstream> _file;
  std::vector<TraceEvent> _events;
  std::vector<std::string> _shown;
  // The listeners (never removed from the bus) hold this weakly and fall silent with the trace.
  std::shared_ptr<DriveTrace*> _self;
  std::uint64_t _sceneWatcher = 0;
};

}  // namespace app::drive
