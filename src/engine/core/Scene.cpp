/*
 * Offers read access to a scene's root objects, by checked index or as a separate list of
 * non-owning pointers that stays unchanged when roots are later added.
 */
#include "engine/core/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::~Scene() = default;

SceneObject& Scene::GetRoot(int index) const {
  PH_ASSERT(index >= 0 && index < rootCount(), "root index past rootCount()");
  return *roots_[static_cast<std::size_t>(index)];
}

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.push_back(root.get());
  return roots;
}

}  // namespace engine
