#pragma once
// The event bus: string event names, each with an ordered list of parameterless callbacks, plus two side
// tables where an emitter leaves a value ("data", "sender") that listeners fetch by the same name.
// The tables live for the whole process; scene switches do not clear them and the game never removes
// its listeners, so a callback whose owner is gone is skipped instead. Main thread only.
#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/VelCallback.h"

namespace engine {
class SceneObject;
}

namespace Vel_Package {

class VelEventManager {
 public:
  // The callbacks of one name, invoked once per registration in registration order. Invoking works on a
  // snapshot, so callbacks may (un)subscribe while it runs without disturbing the current pass.
  class Event {
   public:
    void Add(VelCallback callback);
    void RemoveAll(const VelCallback& callback);
    void Clear();
    void Invoke() const;
    std::size_t Count() const { return callbacks_ ? callbacks_->size() : 0; }

   private:
    std::shared_ptr<const std::vector<VelCallback>> callbacks_;
  };

  static void StartListening(std::string_view eventName, VelCallback callBack, bool logEvent = false);
  static void StopListening(std::string_view eventName, const VelCallback& callBack, bool logEvent = false);

  // Emits to the listeners of eventName now; an unregistered name does nothing.
  static void EmitEvent(std::string_view eventName, bool logEvent = false);
  // delay: seconds of real time; at most 0 emits now.
  static void EmitEvent(std::string_view eventName, float delay, bool logEvent = false);
  // Stores sender under eventName first, whether or not anyone listens.
  static void EmitEvent(std::string_view eventName, std::any sender, bool logEvent = false);
  static void EmitEvent(std::string_view eventName, float delay, std::any sender, bool logEvent = false);
  // A text sender; without these a literal would convert to the bool log switch.
  static void EmitEvent(std::string_view eventName, const char* sender, bool logEvent = false);
  static void EmitEvent(std::string_view eventName, float delay, const char* sender, bool logEvent = false);
  // A bare number would silently read as a delay or the log switch: pass delays as float and numeric
  // senders wrapped in std::any.
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, float>)
  static void EmitEvent(std::string_view, T, bool = false) = delete;
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
  static void EmitEvent(std::string_view, float, T, bool = false) = delete;

  static void EmitEventData(std::string_view eventName, std::any data);
  static void EmitEventData(std::string_view eventName, float delay, std::any data);
  static void SetData(std::string_view eventName, std::any data);

  // The stored data, or an empty value.
  static std::any GetData(std::string_view eventName);
  // The stored data when it has the asked type, else the type's empty value. Text accepts std::string,
  // std::string_view and const char*; float also accepts a stored double. A scene object is stored as
  // an engine::Ref<engine::SceneObject> and reads null once destroyed; the pointer is valid for the call.
  static engine::SceneObject* GetDataSceneObject(std::string_view eventName);
  static int GetDataInt(std::string_view eventName);
  static float GetDataFloat(std::string_view eventName);
  static bool GetDataBool(std::string_view eventName);
  static std::string GetDataString(std::string_view eventName);
  // The last sender given with eventName, or an empty value.
  static std::any GetSender(std::string_view eventName);

  // Invokes thisEvent on the main thread once delay milliseconds of real time have passed, with the
  // callbacks it holds then. Neither paused nor scaled by the game.
  static void DelayedInvoke(std::shared_ptr<Event> thisEvent, int delay);
  // Runs the delayed invokes that are due; called once per frame on the main thread.
  static void Poll();
  // Pending delayed invokes (for tests and diagnostics).
  static std::size_t PendingDelayedCount();

  // Drops every listener; pending delayed invokes then find no callbacks. Data and senders stay.
  static void StopAllListeners();
  // True when any name was ever listened to since the last StopAllListeners.
  static bool IsListening();
  static bool EventExists(std::string_view eventName);

  // The text form of a sender in the log lines.
  static std::string SenderText(const std::any& sender);
};

}  // namespace Vel_Package
