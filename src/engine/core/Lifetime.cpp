/*
 * Queues destroys, runs them in one pass, and walks the object trees for the find functions.
 * Destroy stores an id, directly or with a due time, and ProcessDestroys later resolves it and
 * hands the target to DestroyNow; DestroyImmediate skips the queue. The searches share one
 * depth-first walk whose visitor returns false to stop it.
 */
#include "engine/core/Lifetime.h"

#include "engine/core/Scene.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

void Destroy(SceneObject& object) {
  // The id is queued, not a pointer: if the object is destroyed by another route before the pass,
  // or was queued twice, the id resolves to null and the entry is skipped.
  if (object.IsAlive()) detail::CurrentRuntime().deferredDestroys.push_back(object.Id());
}

void Destroy(Component& component) {
  if (component.IsAlive()) detail::CurrentRuntime().deferredDestroys.push_back(component.Id());
}

namespace {
template <class T>
void DestroyLater(T& target, float delaySeconds) {
  if (delaySeconds <= 0.0f) return Destroy(target);
  detail::Runtime& runtime = detail::CurrentRuntime();
  // The due time is absolute game time: a delay of 2.5 asked for at time 10 is due at 12.5 and
  // runs in the first pass that sees that time or later.
  if (target.IsAlive()) runtime.timedDestroys.push_back({target.Id(), runtime.time + delaySeconds});
}
}  // namespace

void Destroy(SceneObject& object, float delaySeconds) { DestroyLater(object, delaySeconds); }
void Destroy(Component& component, float delaySeconds) { DestroyLater(component, delaySeconds); }

void DestroyImmediate(SceneObject& object) { detail::Lifecycle::DestroyNow(object); }
void DestroyImmediate(Component& component) { detail::Lifecycle::DestroyNow(component); }

namespace detail {

namespace {
bool Visit(SceneObject& object, const std::function<bool(SceneObject&)>& visit) {
  if (!visit(object)) return false;
  for (int i = 0; i < object.childCount(); ++i)
    if (!Visit(object.GetChild(i), visit)) return false;
  return true;
}

bool VisitScene(Scene& scene, const std::function<bool(SceneObject&)>& visit) {
  for (int i = 0; i < scene.rootCount(); ++i)
    if (!Visit(scene.GetRoot(i), visit)) return false;
  return true;
}
}  // namespace

void ForEachObject(const std::function<bool(SceneObject&)>& visit) {
  Runtime& runtime = CurrentRuntime();
  for (auto& scene : runtime.scenes)
    if (!VisitScene(*scene, visit)) return;
  VisitScene(*runtime.persistent, visit);
}

void Lifecycle::ProcessDestroys(Runtime& runtime) {
  // Expired timers join the deferred queue before it is drained, so they are destroyed in this
  // pass, not the next.
  std::erase_if(runtime.timedDestroys, [&](const TimedDestroy& entry) {
    if (entry.due > runtime.time) return false;
    runtime.deferredDestroys.push_back(entry.object);
    return true;
  });
  // Destroys asked for by OnDestroy callbacks run in the same pass.
  while (!runtime.deferredDestroys.empty()) {
    // The batch is moved out first because a callback run by DestroyNow may call Destroy, and a
    // push_back into the vector being walked would invalidate the loop. Such new entries form the
    // next batch of the while loop.
    std::vector<ObjectId> due = std::move(runtime.deferredDestroys);
    runtime.deferredDestroys.clear();
    for (ObjectId id : due) {
      Object* target = Resolve(id);
      if (auto* object = dynamic_cast<SceneObject*>(target)) DestroyNow(*object);
      else if (auto* component = dynamic_cast<Component*>(target)) DestroyNow(*component);
    }
  }
}

}  // namespace detail

SceneObject* FindObjectByName(std::string_view name) {
  SceneObject* found = nullptr;
  detail::ForEachObject([&](SceneObject& object) {
    if (object.activeInHierarchy() && object.name() == name) found = &object;
    return found == nullptr;
  });
  return found;
}

}  // namespace engine
