#pragma once
// Object templates: a Template<T> builds a fresh object tree and returns its main component (or the root
// object itself, for Template<SceneObject>). Instantiate runs it inside a build, so Awake and OnEnable
// of the whole tree run once the tree is complete and in place.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

template <class T>
using Template = std::function<T&()>;

// While one is alive, new components wait with Awake/OnEnable until the outermost build ends.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

namespace detail {
// Makes scene the home of new root objects until restored; returns the previous home (null: active scene).
Scene* SwapBuildTarget(Scene* scene);

template <class T>
SceneObject& RootOf(T& built) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return built;
  } else {
    return built.gameObject();
  }
}
}  // namespace detail

// A new copy of the template under parent (its local values kept), or a root of the active scene. The
// result may already be destroyed if its own Awake destroyed it (test IsAlive).
template <class T>
T& Instantiate(const Template<T>& build, Transform* parent = nullptr) {
  BuildScope scope;
  T& built = build();
  if (parent) detail::RootOf(built).transform().SetParent(parent, false);
  return built;
}

// A new copy of the template as a root of the given loaded scene (rather than the active one).
template <class T>
T& Instantiate(const Template<T>& build, Scene& scene) {
  BuildScope scope;
  Scene* previous = detail::SwapBuildTarget(&scene);
  T& built = build();
  detail::SwapBuildTarget(previous);
  return built;
}

// As above, placed at a world position and rotation.
template <class T>
T& Instantiate(const Template<T>& build, const glm::vec3& position, const glm::quat& rotation,
               Transform* parent = nullptr) {
  BuildScope scope;
  T& built = build();
  Transform& transform = detail::RootOf(built).transform();
  if (parent) transform.SetParent(parent, false);
  transform.SetPositionAndRotation(position, rotation);
  return built;
}

}  // namespace engine
