#pragma once
// Object pool keyed by tag. Copies wait inactive under the pooler's own object; spawning hands out the
// oldest one, and a pool that runs dry grows by its size. The pool does not track what it handed out:
// callers give objects back with AddToPool.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "toolkit/Pool.h"
#include "toolkit/VelMonoSingleton.h"

namespace Vel_Package {

class VelPooler : public VelMonoSingleton<VelPooler> {
 public:
  // Set when authoring; tags must be unique.
  std::vector<Pool> pools;
  // Tag -> inactive copies, oldest first.
  std::unordered_map<std::string, std::deque<engine::Ref<engine::SceneObject>>> poolDictionary;

  // The oldest copy of tag, activated and placed in the world; null with a warning for an unknown tag.
  static engine::SceneObject* SpawnFromPool(std::string_view tagValue, const glm::vec3& position,
                                            const glm::quat& rotation);
  // As above, made a child of parent at parent's world position and rotation.
  static engine::SceneObject* SpawnFromPool(std::string_view tagValue, engine::Transform& parent);
  // Deactivates objToAdd and queues it behind the copies already waiting; it keeps its parent.
  static void AddToPool(std::string_view tagValue, engine::SceneObject& objToAdd);

 protected:
  void Start() override;

 private:
  engine::SceneObject* TakeActivated(std::string_view tagValue);
  void MakeCopies(const Pool& pool, std::deque<engine::Ref<engine::SceneObject>>& queue);
};

}  // namespace Vel_Package
