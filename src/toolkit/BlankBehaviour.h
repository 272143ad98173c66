#pragma once
// Turns the engine's lifecycle callbacks into event lists, so an object can be given behaviour without a
// class of its own (the run music advances its clock from onUpdate once its clip has ended).
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Vel_Package {

class BlankBehaviour : public engine::Component {
 public:
  using EventList = std::vector<std::function<void()>>;
  struct Events {
    EventList onAwake;
    EventList onStart;
    EventList onEnable;
    EventList onUpdate;
    EventList onFixedUpdate;
    EventList onDisable;
    EventList onDestroy;
  };

  // Fill before the component wakes (inside the template that builds the object) to hear onAwake.
  Events events;

  // Destroys the whole object at the end of the frame.
  void Destroy();

 protected:
  void Awake() override { Raise(events.onAwake); }
  void Start() override { Raise(events.onStart); }
  void OnEnable() override { Raise(events.onEnable); }
  void Update() override { Raise(events.onUpdate); }
  void FixedUpdate() override { Raise(events.onFixedUpdate); }
  void OnDisable() override { Raise(events.onDisable); }
  void OnDestroy() override { Raise(events.onDestroy); }

 private:
  static void Raise(const EventList& list);
};

}  // namespace Vel_Package
