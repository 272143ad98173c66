/*
 * Collects what screens, scenes, loading, services and the event bus announce into one growing
 * list of events, and writes each as a line when a file is given. Open makes the trace and then
 * subscribes through Watch and WatchMenu; from there every listener ends in Record, the screen
 * listeners by way of OnScreen, which also keeps the stack of shown screens. Listeners reach the
 * trace through a weak handle and do nothing once it is gone. The scene watcher alone captures a
 * plain pointer, so the destructor has to unregister it.
 */
#include "app/drive/DriveTrace.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>

#include "audio/AudioManager.h"
#include "audio/SongInfo.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "manager/GamePref.h"
#include "services/ServiceNotices.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/ui/VelScreenEvents.h"
#include "ui/endgame/UIEndgame.h"
#include "ui/endgame/UIPause.h"
#include "ui/endgame/UIRevive.h"
#include "ui/rate/UIRate.h"
#include "ui/setting/UICalibration.h"
#include "ui/achievement/AchieveDisplay.h"
#include "ui/home/UIHomeBottom.h"
#include "ui/loading/UILoading.h"
#include "ui/reward/RewardDisplay.h"

namespace app::drive {
namespace {

using nlohmann::json;
using Vel_Package::EventID;
using Vel_Package::VelEventManager;

using Fields = std::function<json()>;

json NoFields() { return json::object(); }

int SenderInt(std::string_view event) {
  // The pointer form of any_cast gives null instead of throwing, so an empty sender or one that is
  // not an int reads as 0.
  const std::any sender = VelEventManager::GetSender(event);
  const int* value = std::any_cast<int>(&sender);
  return value ? *value : 0;
}

// The score the run controller wrote into the run's record just before it announced the end.
json RunEnd(const char* result) {
  return {{"result", result}, {"score", Ryzo::Scripts::Manager::GamePref::PlayingStatus().Score}};
}

}  // namespace

std::unique_ptr<DriveTrace> DriveTrace::Open(const std::optional<std::string>& file, std::string& error) {
  std::unique_ptr<DriveTrace> trace(new DriveTrace());
  if (file) {
    // Append mode keeps the lines of earlier games in the same file.
    trace->_file.emplace(*file, std::ios::app);
    if (!*trace->_file) {
      error = "cannot write the trace " + *file;
      return nullptr;
    }
  }
  // Must be set before Watch, which copies it into the listeners as a weak pointer; made
  // afterwards, every one of those copies would be expired and record nothing.
  trace->_self = std::make_shared<DriveTrace*>(trace.get());
  trace->Watch();
  return trace;
}

// The watcher holds a raw this, so a scene change after the trace is gone would otherwise call
// into freed memory.
DriveTrace::~DriveTrace() { engine::SceneManager::RemoveSceneWatcher(_sceneWatcher); }

double DriveTrace::Now() { return static_cast<double>(engine::Time::unscaledTime()); }
double DriveTrace::RealNow() { return engine::Time::realtimeSinceStartupAsDouble(); }

void DriveTrace::Watch() {
  const std::weak_ptr<DriveTrace*> self = _self;
  // Subscribes to one bus event. The first callback tells whether the trace is still alive, the
  // second records. The fields come from a function called when the event fires, not here, so a
  // score or coin count is the one of that moment.
  auto bus = [self](std::string_view source, std::string event, Fields fields = NoFields) {
    VelEventManager::StartListening(source, Vel_Package::VelCallback([self] { return !self.expired(); },
                                                                     [self, event, fields] {
                                                                       if (auto trace = self.lock())
                                                                         (*trace)->Record(event, fields());
                                                                     }));
  };
  auto screens = [self](engine::UIEvent<std::string_view>& notice, bool shown) {
    notice.AddListener([self, shown](std::string_view name) {
      if (auto trace = self.lock()) (*trace)->OnScreen(name, shown);
    });
  };

  screens(Vel_Package::ScreenShown(), true);
  screens(Vel_Package::ScreenHidden(), false);
  // Unlike the listeners around it this one captures this, which is why its id is kept for
  // removal.
  _sceneWatcher = engine::SceneManager::AddSceneWatcher([this](std::string_view name, bool loaded) {
    Record(loaded ? "scene.load" : "scene.unload", {{"name", name}});
  });
  bus(EventID::Gameplay_OnInitializedGameplay, "run.init");
  bus(EventID::Gameplay_OnStartGameplay, "run.start");
  bus(EventID::Gameplay_OnEndGameplay, "run.end", [] { return RunEnd("finished"); });
  // A revive notice also closes the run in the trace, so it leaves both a run.end with result
  // "revive" and a run.revive. A script waiting for run.end therefore matches a revive as well as
  // a finish.
  bus(EventID::Gameplay_OnReviveGameplay, "run.end", [] { return RunEnd("revive"); });
  bus(EventID::Gameplay_OnReviveGameplay, "run.revive");
  using Ryzo::Scripts::UI::Loading::UILoading;
  UILoading::Progressed().AddListener([self](float fill, std::string_view status) {
    if (auto trace = self.lock())
      (*trace)->Record("loading", {{"fill", std::round(fill * 1000.0f) / 1000.0f}, {"status", status}});
  });
  UILoading::Downloaded().AddListener([self](std::string_view song, bool ok) {
    if (auto trace = self.lock()) (*trace)->Record("download", {{"song", song}, {"ok", ok}});
  });
  namespace Services = Ryzo::Scripts::Services;
  // Forwards a notice that carries one text, under the given field. Only a field called "name"
  // becomes the name an until can ask for: a script can wait for analytics with a name, while
  // ad.request keeps its format in the file line alone.
  auto named = [self](engine::UIEvent<std::string_view>& notice, std::string event, std::string field) {
    notice.AddListener([self, event, field](std::string_view value) {
      if (auto trace = self.lock()) (*trace)->Record(event, {{field, value}});
    });
  };
  named(Services::AdRequested(), "ad.request", "format");
  named(Services::AdShown(), "ad.show", "format");
  Services::AdResult().AddListener([self](std::string_view format, bool completed) {
    if (auto trace = self.lock()) (*trace)->Record("ad.result", {{"format", format}, {"completed", completed}});
  });
  named(Services::AnalyticsLogged(), "analytics", "name");
  named(Services::ConsentFinished(), "consent", "status");
  bus(EventID::GamePref_OnCoinPlayerChange, "coins", [] {
    // The amount is read back from the bus while the event is being delivered, since the callback
    // itself receives no argument.
    return json{{"value", SenderInt(EventID::GamePref_OnCoinPlayerChange)}};
  });
  // The run's screens.
  namespace Endgame = Ryzo::Scripts::UI::Endgame;
  auto record = [self](std::string_view event, json fields) {
    if (auto trace = self.lock()) (*trace)->Record(event, std::move(fields));
  };
  Endgame::UIRevive::Offered().AddListener(
      [record](int countdown) { record("revive.offer", {{"countdown", countdown}}); });
  Endgame::UIEndgame::Ended().AddListener([record](int score, int best, int stars, int coins) {
    record("endgame", {{"score", score}, {"best", best}, {"stars", stars}, {"coins", coins}});
  });
  Endgame::UIEndgame::BonusPaid().AddListener([record](int coins) { record("bonus", {{"coins", coins}}); });
  Ryzo::Scripts::UI::Rate::UIRate::Offered().AddListener([record] { record("rate.offer", json::object()); });
  Ryzo::Scripts::Audio::AudioManager::SoundPlayed().AddListener(
      [record](std::string_view name) { record("sound", {{"name", name}}); });
  Endgame::UIPause::Paused().AddListener([record] { record("pause", json::object()); });
  Endgame::UIPause::Resumed().AddListener([record] { record("resume", json::object()); });
  namespace Setting = Ryzo::Scripts::UI::Setting;
  // The field is called "at" on purpose: Record takes it as the moment of the event, so a timed
  // tap after this click counts from the click's own time and not from when it was recorded.
  Setting::UICalibration::Clicked().AddListener([record](double at) { record("calibration.click", {{"at", at}}); });
  Setting::UICalibration::Measured().AddListener([record](int offset, int spread) {
    record("calibration.result", {{"offset_ms", offset}, {"spread_ms", spread}});
  });
  WatchMenu();
}

// The menu's notices: previews (a stop only of a preview that started), the selected row, payouts.
void DriveTrace::WatchMenu() {
  const std::weak_ptr<DriveTrace*> self = _self;
  auto record = [self](std::string_view event, json fields) {
    if (auto trace = self.lock()) (*trace)->Record(event, std::move(fields));
  };
  auto alive = [self] { return !self.expired(); };
  // Shared by the start and stop callbacks, which copy the pointer and not the string; it names
  // the preview now playing and is empty when none is.
  auto previewing = std::make_shared<std::string>();
  VelEventManager::StartListening(EventID::UIHome_OnPreviewSongStart, Vel_Package::VelCallback(alive, [=] {
                                    const auto* audio = Ryzo::Scripts::Audio::AudioManager::Instance();
                                    // Without a current song there is nothing to name, so no start
                                    // is recorded and the remembered preview stays as it was.
                                    if (!audio || !audio->CurrentSongInfo()) return;
                                    *previewing = audio->CurrentSongInfo()->AssetID();
                                    record("preview.start", {{"song", *previewing}});
                                  }));
  VelEventManager::StartListening(EventID::UIHome_OnPreviewSongStop, Vel_Package::VelCallback(alive, [=] {
                                    if (previewing->empty()) return;
                                    record("preview.stop", {{"song", *previewing}});
                                    // A second stop in a row then finds the name empty and records
                                    // nothing.
                                    previewing->clear();
                                  }));
  Ryzo::Scripts::UI::Home::UIHomeBottom::Selected().AddListener(
      [=](std::string_view song, int page) { record("select", {{"song", song}, {"page", page}}); });
  Ryzo::Scripts::UI::Achievement::AchieveDisplay::Paid().AddListener(
      [=](int id, int coins) { record("achieve", {{"id", id}, {"coins", coins}}); });
  Ryzo::Scripts::UI::Reward::RewardDisplay::Paid().AddListener(
      [=](int id, int coins) { record("reward", {{"id", id}, {"coins", coins}}); });
}

void DriveTrace::OnScreen(std::string_view name, bool shown) {
  // Removing the name first keeps each screen in the stack once and moves one shown again to the
  // top: with A, B shown, another show of A gives B, A, and hiding A then leaves B on top.
  std::erase(_shown, name);
  if (shown) _shown.emplace_back(name);
  Record(shown ? "screen.show" : "screen.hide", {{"name", name}});
}

// Keeps the event in memory and, with a file, writes it. Two clocks are stored: t is the frame
// clock, the same for all events of one frame, while at is the real clock, replaced by a numeric
// "at" field when the source gives one. A "name" that is not a string is left out of the kept
// event but still written.
void DriveTrace::Record(std::string_view event, json fields) {
  const double t = Now();
  TraceEvent kept{.t = t, .event = std::string(event), .at = RealNow()};
  if (const auto name = fields.find("name"); name != fields.end() && name->is_string()) kept.name = *name;
  if (const auto at = fields.find("at"); at != fields.end() && at->is_number()) kept.at = *at;
  // Events are only ever added at the end, so the index at which the driver's until resumes stays
  // valid.
  _events.push_back(std::move(kept));
  if (!_file) return;
  // The ordered type keeps t and event at the front of the line, with the other fields after them.
  // The time is rounded to milliseconds: 12.34567 becomes 12.346.
  nlohmann::ordered_json line = {{"t", std::round(t * 1000.0) / 1000.0}, {"event", event}};
  for (const auto& [key, value] : fields.items()) line[key] = value;
  *_file << line.dump() << '\n' << std::flush;
}

}  // namespace app::drive
