/*
 * Fills one queue of inactive copies per authored pool at start, then serves spawns from the front
 * of a queue and takes returned objects at its back. The static entry points go through the
 * singleton and do nothing, or give null, when there is none. Spawning and returning share the
 * same dictionary, so a tag works only after Start has registered it.
 */
#include "toolkit/VelPooler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace Vel_Package {
namespace {

constexpr const char* kUnknownTag = "Tag not exist in pool.";

}  // namespace

void VelPooler::Start() {
  for (const Pool& pool : pools) {
    if (poolDictionary.contains(pool.tag)) {
      engine::Debug::LogError("Duplicate pool tag \"" + pool.tag + "\"; the pools after it are not filled.");
      return;
    }
    std::deque<engine::Ref<engine::SceneObject>> queue;
    // A pool without a prefab, or with size 0, still gets an entry with an empty queue, so its tag
    // is known and AddToPool can feed it.
    MakeCopies(pool, queue);
    poolDictionary.emplace(pool.tag, std::move(queue));
  }
}

void VelPooler::MakeCopies(const Pool& pool, std::deque<engine::Ref<engine::SceneObject>>& queue) {
  if (!pool.prefab) return;
  for (int i = 0; i < pool.size; ++i) {
    engine::SceneObject& copy = engine::Instantiate(pool.prefab, &transform());
    if (!copy.IsAlive()) continue;
    copy.SetActive(false);
    queue.emplace_back(copy);
  }
}

engine::SceneObject* VelPooler::TakeActivated(std::string_view tagValue) {
  auto entry = poolDictionary.find(std::string(tagValue));
  if (entry == poolDictionary.end()) {
    engine::Debug::LogWarning(kUnknownTag);
    return nullptr;
  }
  auto& queue = entry->second;
  // Copies destroyed while waiting (with their scene, say) cannot be handed out.
  std::erase_if(queue, [](const engine::Ref<engine::SceneObject>& object) { return !object; });
  // The queue grows only once no live copy waits: with size 5 and nothing returned, the sixth
  // spawn makes 5 more, hands out one and leaves 4 waiting.
  if (queue.empty()) {
    auto pool = std::find_if(pools.begin(), pools.end(), [&](const Pool& p) { return p.tag == tagValue; });
    if (pool != pools.end()) MakeCopies(*pool, queue);
  }
  if (queue.empty()) {
    engine::Debug::LogWarning("Pool \"" + std::string(tagValue) + "\" is empty and cannot grow.");
    return nullptr;
  }
  engine::SceneObject* object = queue.front().Get();
  queue.pop_front();
  object->SetActive(true);
  return object;
}

engine::SceneObject* VelPooler::SpawnFromPool(std::string_view tagValue, const glm::vec3& position,
                                              const glm::quat& rotation) {
  VelPooler* pooler = Instance();
  engine::SceneObject* object = pooler ? pooler->TakeActivated(tagValue) : nullptr;
  if (object) object->transform().SetPositionAndRotation(position, rotation);
  return object;
}

engine::SceneObject* VelPooler::SpawnFromPool(std::string_view tagValue, engine::Transform& parent) {
  VelPooler* pooler = Instance();
  engine::SceneObject* object = pooler ? pooler->TakeActivated(tagValue) : nullptr;
  if (!object) return nullptr;
  object->transform().SetParent(&parent);
  // Set after the parent, so the copy ends on the parent's place wherever it stood before.
  object->transform().SetPositionAndRotation(parent.position(), parent.rotation());
  return object;
}

// Callers must give an object back only once: the queue is not searched for it, and a second entry
// would hand it out twice.
void VelPooler::AddToPool(std::string_view tagValue, engine::SceneObject& objToAdd) {
  VelPooler* pooler = Instance();
  if (!pooler) return;
  auto entry = pooler->poolDictionary.find(std::string(tagValue));
  if (entry == pooler->poolDictionary.end()) {
    engine::Debug::LogWarning(kUnknownTag);
    return;
  }
  objToAdd.SetActive(false);
  entry->second.emplace_back(objToAdd);
}

}  // namespace Vel_Package
