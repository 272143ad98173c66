#pragma once
// Destroying objects and finding them across the loaded scenes.
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// Destroys at the end of the current frame (the next frame, when called between frames). The object
// stays usable until then.
void Destroy(SceneObject& object);
void Destroy(Component& component);
// Destroys once delaySeconds of scaled game time have passed, at the end of that frame.
void Destroy(SceneObject& object, float delaySeconds);
void Destroy(Component& component, float delaySeconds);
// Destroys at once: OnDisable, then OnDestroy children first; every Ref to the tree reads empty on
// return. The memory is released at the end of the frame, so pointers up the stack stay valid.
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);

namespace detail {
// Visits every object of the loaded scenes, then of the persistent scene, in hierarchy order; stops when
// visit returns false.
void ForEachObject(const std::function<bool(SceneObject&)>& visit);
}  // namespace detail

// The first T in the loaded scenes on an object active in the hierarchy (any object with includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  detail::ForEachObject([&](SceneObject& object) {
    if (!includeInactive && !object.activeInHierarchy()) return true;
    found = object.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  detail::ForEachObject([&](SceneObject& object) {
    if (!includeInactive && !object.activeInHierarchy()) return true;
    for (T* match : object.GetComponents<T>()) found.push_back(match);
    return true;
  });
  return found;
}

// The first active object of that name in the loaded scenes, or null.
SceneObject* FindObjectByName(std::string_view name);

}  // namespace engine
