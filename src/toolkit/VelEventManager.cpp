/*
 * Keeps named listener lists and two value tables in one process-wide State() and runs the lists
 * either at once or from a real-time queue. An emit that carries a sender or data stores it before
 * looking the name up, so listeners can fetch the value while they run. Immediate emits call
 * Event::Invoke directly; delayed ones go through DelayedInvoke into a queue sorted by due time,
 * which Poll drains. Events are shared between the map and the queue, and a callback list is
 * replaced, not edited, while an emission reads it.
 */
#include "toolkit/VelEventManager.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <functional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "toolkit/detail/RealClock.h"
#include "toolkit/detail/TypeName.h"

namespace Vel_Package {
namespace {

// Together with std::equal_to<> in NameMap, this lets find and contains take a string_view
// directly, so an emit builds no std::string just to look a name up.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

struct PendingInvoke {
  // An absolute time on the detail::RealSeconds() clock, not a remaining delay.
  double dueSeconds;  // real time
  // Shared ownership keeps the event valid here after StopAllListeners drops it from the map.
  std::shared_ptr<VelEventManager::Event> event;
};

// Created on first use and never destroyed, so emits from static destructors stay harmless.
struct Tables {
  NameMap<std::shared_ptr<VelEventManager::Event>> eventDictionary;
  // Values from SetData. An entry stays until the same name is written again, so a late reader
  // still sees the last one.
  NameMap<std::any> storage;
  NameMap<std::any> sender;
  std::deque<PendingInvoke> pending;  // sorted by due time, equal times in call order
};

Tables& State() {
  static auto* tables = new Tables;
  return *tables;
}

// Looks up first so that the key string is built only for a new name; an existing entry is
// overwritten.
template <class V>
void Put(NameMap<V>& map, std::string_view name, V value) {
  if (auto it = map.find(name); it != map.end()) {
    it->second = std::move(value);
  } else {
    map.emplace(std::string(name), std::move(value));
  }
}

// Returns a shared copy, so the event stays alive during Invoke even if one of its callbacks calls
// StopAllListeners and empties the map.
std::shared_ptr<VelEventManager::Event> Find(std::string_view eventName) {
  auto& events = State().eventDictionary;
  auto it = events.find(eventName);
  return it == events.end() ? nullptr : it->second;
}

const std::any* Stored(std::string_view eventName) {
  auto& storage = State().storage;
  auto it = storage.find(eventName);
  return it == storage.end() ? nullptr : &it->second;
}

// std::to_chars ignores the locale and gives the shortest text that reads back as the same value,
// so 0.25f becomes "0.25".
std::string NumberText(auto value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

// Emits a registered event now or after a delay; the caller has stored any sender already.
void EmitDelayed(std::string_view eventName, float delay, const std::string* senderText, bool logEvent) {
  // The name must be registered when the emit is made: a listener that first registers it during
  // the delay is not reached.
  auto event = Find(eventName);
  if (!event) return;
  // A tiny positive delay such as 0.0005f truncates to 0 ms but still enters the queue, so it runs
  // in Poll and not here.
  if (delay <= 0.0f) {
    event->Invoke();
  } else {
    // Truncation toward zero, computed in float like the delay itself.
    VelEventManager::DelayedInvoke(event, static_cast<int>(delay * 1000.0f));
  }
  // Written after Invoke, so for an immediate emit the lines of nested emits come first.
  if (logEvent) {
    std::string line = "Emit event: " + std::string(eventName) + ", delay: " + NumberText(delay);
    if (senderText) line += ", sender: " + *senderText;
    engine::Debug::Log(line);
  }
}

}  // namespace

void VelEventManager::Event::Add(VelCallback callback) {
  // Copy only while an emission holds the list; a screen adding thousands of listeners stays linear.
  if (callbacks_ && callbacks_.use_count() == 1) {
    // The cast is allowed because each list is created as a non-const vector; the const in the
    // type only keeps readers from editing it.
    std::const_pointer_cast<std::vector<VelCallback>>(callbacks_)->push_back(std::move(callback));
    return;
  }
  // Reached for the first listener or during an emission. In the second case the running pass
  // keeps the old list, and the new callback is first called by the next emission.
  auto next = callbacks_ ? std::make_shared<std::vector<VelCallback>>(*callbacks_)
                         : std::make_shared<std::vector<VelCallback>>();
  next->push_back(std::move(callback));
  callbacks_ = std::move(next);
}

// Searching first avoids a copy when nothing matches. A pass already running keeps its snapshot
// and still calls the removed callback if its turn has not come.
void VelEventManager::Event::RemoveAll(const VelCallback& callback) {
  if (!callbacks_ || std::find(callbacks_->begin(), callbacks_->end(), callback) == callbacks_->end()) return;
  auto next = std::make_shared<std::vector<VelCallback>>(*callbacks_);
  std::erase(*next, callback);
  callbacks_ = std::move(next);
}

void VelEventManager::Event::Clear() { callbacks_.reset(); }

void VelEventManager::Event::Invoke() const {
  // Holding the snapshot keeps it alive even if a callback replaces the list.
  auto snapshot = callbacks_;
  if (!snapshot) return;
  for (const auto& callback : *snapshot) {
    // Tested right before each call, so an owner destroyed by an earlier callback in the same pass
    // is skipped.
    if (callback.IsAlive()) callback();
  }
}

void VelEventManager::StartListening(std::string_view eventName, VelCallback callBack, bool logEvent) {
  auto& events = State().eventDictionary;
  auto it = events.find(eventName);
  if (it == events.end()) it = events.emplace(std::string(eventName), std::make_shared<Event>()).first;
  it->second->Add(std::move(callBack));
  if (logEvent) engine::Debug::Log("Start listening: " + std::string(eventName));
}

void VelEventManager::StopListening(std::string_view eventName, const VelCallback& callBack, bool logEvent) {
  auto event = Find(eventName);
  if (!event) return;
  // The event stays in the map even with no callbacks left, so EventExists remains true for the
  // name.
  event->RemoveAll(callBack);
  if (logEvent) engine::Debug::Log("Stop listening: " + std::string(eventName));
}

void VelEventManager::EmitEvent(std::string_view eventName, bool logEvent) {
  auto event = Find(eventName);
  if (!event) return;
  event->Invoke();
  if (logEvent) engine::Debug::Log("Emit event: " + std::string(eventName));
}

void VelEventManager::EmitEvent(std::string_view eventName, float delay, bool logEvent) {
  EmitDelayed(eventName, delay, nullptr, logEvent);
}

void VelEventManager::EmitEvent(std::string_view eventName, std::any sender, bool logEvent) {
  // The text must be made before sender is moved into the table on the next line.
  std::string text = logEvent ? SenderText(sender) : std::string();
  Put(State().sender, eventName, std::move(sender));
  auto event = Find(eventName);
  if (!event) return;
  event->Invoke();
  if (logEvent) engine::Debug::Log("Emit event: " + std::string(eventName) + ", sender: " + text);
}

void VelEventManager::EmitEvent(std::string_view eventName, float delay, std::any sender, bool logEvent) {
  std::string text = logEvent ? SenderText(sender) : std::string();
  // Stored now, not at the due time. If emits with senders 1 and 2 are both queued before the
  // first is due, both passes read 2.
  Put(State().sender, eventName, std::move(sender));
  EmitDelayed(eventName, delay, &text, logEvent);
}

void VelEventManager::EmitEvent(std::string_view eventName, const char* sender, bool logEvent) {
  // Copies the characters, so the table does not depend on the caller's buffer. Null stores an
  // empty value, which replaces any earlier sender.
  EmitEvent(eventName, sender ? std::any(std::string(sender)) : std::any(), logEvent);
}

void VelEventManager::EmitEvent(std::string_view eventName, float delay, const char* sender, bool logEvent) {
  EmitEvent(eventName, delay, sender ? std::any(std::string(sender)) : std::any(), logEvent);
}

void VelEventManager::EmitEventData(std::string_view eventName, std::any data) {
  SetData(eventName, std::move(data));
  // The bool selects the overload without a sender, so the sender table keeps its previous value.
  EmitEvent(eventName, false);
}

void VelEventManager::EmitEventData(std::string_view eventName, float delay, std::any data) {
  SetData(eventName, std::move(data));
  EmitEvent(eventName, delay, false);
}

void VelEventManager::SetData(std::string_view eventName, std::any data) {
  Put(State().storage, eventName, std::move(data));
}

std::any VelEventManager::GetData(std::string_view eventName) {
  const std::any* data = Stored(eventName);
  return data ? *data : std::any();
}

engine::SceneObject* VelEventManager::GetDataSceneObject(std::string_view eventName) {
  const std::any* data = Stored(eventName);
  // The pointer form of any_cast gives null on a type mismatch instead of throwing; the typed
  // getters below rely on this too.
  const auto* value = data ? std::any_cast<engine::Ref<engine::SceneObject>>(data) : nullptr;
  return value ? value->Get() : nullptr;
}

int VelEventManager::GetDataInt(std::string_view eventName) {
  const std::any* data = Stored(eventName);
  // The type must match exactly: a stored long or bool reads as 0.
  const int* value = data ? std::any_cast<int>(data) : nullptr;
  return value ? *value : 0;
}

float VelEventManager::GetDataFloat(std::string_view eventName) {
  const std::any* data = Stored(eventName);
  if (!data) return 0.0f;
  if (const auto* value = std::any_cast<float>(data)) return *value;
  if (const auto* value = std::any_cast<double>(data)) return static_cast<float>(*value);
  return 0.0f;
}

bool VelEventManager::GetDataBool(std::string_view eventName) {
  const std::any* data = Stored(eventName);
  const bool* value = data ? std::any_cast<bool>(data) : nullptr;
  return value ? *value : false;
}

std::string VelEventManager::GetDataString(std::string_view eventName) {
  const std::any* data = Stored(eventName);
  if (!data) return {};
  if (const auto* value = std::any_cast<std::string>(data)) return *value;
  if (const auto* value = std::any_cast<std::string_view>(data)) return std::string(*value);
  if (const auto* value = std::any_cast<const char*>(data)) return *value ? std::string(*value) : std::string();
  return {};
}

std::any VelEventManager::GetSender(std::string_view eventName) {
  auto& senders = State().sender;
  auto it = senders.find(eventName);
  return it == senders.end() ? std::any() : it->second;
}

void VelEventManager::DelayedInvoke(std::shared_ptr<Event> thisEvent, int delay) {
  auto& pending = State().pending;
  // A negative delay counts as 0. With the clock at 10.0, a delay of 250 is due at 10.25.
  const double due = detail::RealSeconds() + static_cast<double>(std::max(delay, 0)) / 1000.0;
  // upper_bound finds the place after entries with the same time: with 5.0, 5.2 and 5.2 queued,
  // another 5.2 goes last, which keeps call order.
  auto at = std::upper_bound(pending.begin(), pending.end(), due,
                             [](double time, const PendingInvoke& entry) { return time < entry.dueSeconds; });
  pending.insert(at, PendingInvoke{due, std::move(thisEvent)});
  detail::EnsurePolled();
}

void VelEventManager::Poll() {
  auto& pending = State().pending;
  const double now = detail::RealSeconds();
  // Invokes may queue new delayed emits; those wait at least until the next poll.
  std::vector<std::shared_ptr<Event>> due;
  // Due entries leave the queue before anything is invoked, because a callback may insert into
  // pending. The queue is sorted, so the loop can stop at the first entry not yet due.
  while (!pending.empty() && pending.front().dueSeconds <= now) {
    due.push_back(std::move(pending.front().event));
    pending.pop_front();
  }
  for (const auto& event : due) event->Invoke();
}

std::size_t VelEventManager::PendingDelayedCount() { return State().pending.size(); }

void VelEventManager::StopAllListeners() {
  auto& events = State().eventDictionary;
  // Queued invokes share these events, so dropping the map alone would leave their callbacks in
  // place. A name registered again later gets a new event, which the old queued invokes do not
  // reach.
  for (auto& [name, event] : events) event->Clear();
  events = {};
}

bool VelEventManager::IsListening() { return !State().eventDictionary.empty(); }

bool VelEventManager::EventExists(std::string_view eventName) {
  return State().eventDictionary.contains(eventName);
}

// Tries exact types in turn; an empty sender or a null const char* gives empty text.
std::string VelEventManager::SenderText(const std::any& sender) {
  if (!sender.has_value()) return {};
  if (const auto* v = std::any_cast<std::string>(&sender)) return *v;
  if (const auto* v = std::any_cast<std::string_view>(&sender)) return std::string(*v);
  if (const auto* v = std::any_cast<const char*>(&sender)) return *v ? *v : "";
  if (const auto* v = std::any_cast<bool>(&sender)) return *v ? "True" : "False";
  if (const auto* v = std::any_cast<int>(&sender)) return NumberText(*v);
  if (const auto* v = std::any_cast<long>(&sender)) return NumberText(*v);
  if (const auto* v = std::any_cast<long long>(&sender)) return NumberText(*v);
  if (const auto* v = std::any_cast<unsigned>(&sender)) return NumberText(*v);
  if (const auto* v = std::any_cast<float>(&sender)) return NumberText(*v);
  if (const auto* v = std::any_cast<double>(&sender)) return NumberText(*v);
  // Like an object without its own text form: its type's name.
  return detail::TypeName(sender.type());
}

}  // namespace Vel_Package
