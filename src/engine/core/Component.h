#pragma once
// Component: behaviour attached to a SceneObject, which owns it. The engine calls it as follows.
//
//   Awake        once, when the component exists on an object that is active in the hierarchy: at once
//                when added to such an object, or at the object's first activation. Inside a build (a
//                template being instantiated, a scene being built) it waits until the whole tree is built,
//                so fields set by the builder are in place. Runs even while the component is disabled.
//   OnEnable     after Awake, each time the component becomes enabled and its object active.
//   Start        once, before the component's first FixedUpdate or Update; a component added or enabled
//                mid-frame is started at the next start pass (the next frame's, if Update has already run).
//                Until then it gets no FixedUpdate, Update or LateUpdate.
//   FixedUpdate  zero or more times per frame, once per fixed step of Time::fixedDeltaTime (50 Hz).
//   Update       once per frame, for every started component that is enabled on an active object.
//   (routines waiting for the next frame, for seconds or for a condition resume here, then the tweens step)
//   LateUpdate   once per frame after every Update, routine and tween of that frame.
//   (drawing, then routines waiting for the end of the frame)
//   OnDisable    when the component is disabled, its object deactivated, or before it is destroyed.
//   OnDestroy    when it is destroyed, if it was ever awake. Destroy() waits for the end of the frame;
//                DestroyImmediate() runs at once. A destroyed object's children get theirs first.
//   OnApplicationPause(paused)   when the application is paused or resumed.
//
// Within a phase, objects are called in hierarchy order (scenes in load order, then the persistent
// scene; roots in order, parents before children, components in the order they were added).
// Deactivating or destroying the object ends the component's routines; disabling it does not.
// Callbacks run on the main thread only. An exception escaping a callback is logged and the frame goes on.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/detail/PhaseWork.h"

namespace engine {

class SceneObject;
class Transform;
namespace detail {
struct Lifecycle;
struct RoutineScheduler;
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and awake.
  bool isActiveAndEnabled() const { return enabledCalled_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Runs the routine at once up to its first wait. Fails (logged, empty result) when the object is
  // inactive or being destroyed.
  Coroutine StartCoroutine(Routine routine);
  // Ends one routine of this component; its frames are freed at once (or as soon as it yields, when it
  // stops itself).
  void StopCoroutine(Coroutine routine);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend struct detail::Lifecycle;
  friend struct detail::RoutineScheduler;
  friend class SceneObject;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  // The build it was added in (0: none). Its Awake waits while that build is open; once the build
  // ends the component is no longer pending without being touched again.
  std::uint32_t buildSerial_ = 0;
  bool destroying_ = false;
  // The phases its type overrides (detail::PhaseBit); set when it is added.
  std::uint8_t phaseWork_ = detail::kAllPhaseWork;
  int routineCount_ = 0;
};

}  // namespace engine

// The template members above are defined with SceneObject.
#include "engine/core/SceneObject.h"
