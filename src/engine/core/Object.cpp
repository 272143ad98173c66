#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Main thread only, like the rest of the scene model.
struct Registry {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty so a null id never resolves
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& registry = TheRegistry();
  std::uint32_t index;
  if (!registry.freeSlots.empty()) {
    index = registry.freeSlots.back();
    registry.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(registry.slots.size());
    registry.slots.emplace_back();
  }
  registry.slots[index].object = this;
  id_ = {index, registry.slots[index].generation};
  ++registry.live;
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (!alive_) return;
  alive_ = false;
  Registry& registry = TheRegistry();
  Slot& slot = registry.slots[id_.index];
  PH_ASSERT(slot.object == this, "registry slot taken by another object");
  slot.object = nullptr;
  ++slot.generation;
  registry.freeSlots.push_back(id_.index);
  --registry.live;
}

namespace detail {

Object* Resolve(ObjectId id) {
  const Registry& registry = TheRegistry();
  if (id.index == 0 || id.index >= registry.slots.size()) return nullptr;
  const Slot& slot = registry.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t LiveObjectCount() { return TheRegistry().live; }

}  // namespace detail
}  // namespace engine
