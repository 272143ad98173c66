/*
 * Gives each Object a slot and a generation in a global registry, and takes them back when it is
 * retired. The constructor fills a slot, Retire empties it and raises its generation, and Resolve
 * compares generations through registryView to tell a live target from a dead one. Retired slots
 * are reused, so an index alone does not identify an object.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/detail/SmallObjectPool.h"

namespace engine {
namespace detail {
constinit RegistryView registryView{};
}  // namespace detail

namespace {

using detail::RegistrySlot;

struct Registry {
  // Starts with one unused slot, so the first object gets index 1 and index 0 can mean null.
  std::vector<RegistrySlot> slots = std::vector<RegistrySlot>(1);
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

// Never destroyed: objects owned by other statics may retire their ids while the process exits.
Registry& TheRegistry() {
  static Registry& registry = *new Registry;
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
    // Growth may move the slot array, so the view must be refreshed before the next Resolve.
    // Reusing a free slot leaves both address and count unchanged.
    detail::registryView = {registry.slots.data(), static_cast<std::uint32_t>(registry.slots.size())};
  }
  registry.slots[index].object = this;
  id_ = {index, registry.slots[index].generation};
  ++registry.live;
}

// Does nothing for an object already retired by an earlier destroy.
Object::~Object() { Retire(); }

void* Object::operator new(std::size_t size) { return detail::SmallObjectPool::Allocate(size); }
void Object::operator delete(void* block, std::size_t size) noexcept { detail::SmallObjectPool::Free(block, size); }

// Over-aligned kinds are rare; they take the ordinary heap.
void* Object::operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
void Object::operator delete(void* block, std::size_t /*size*/, std::align_val_t alignment) noexcept {
  ::operator delete(block, alignment);
}

void Object::Retire() {
  if (!alive_) return;
  alive_ = false;
  Registry& registry = TheRegistry();
  RegistrySlot& slot = registry.slots[id_.index];
  PH_ASSERT(slot.object == this, "registry slot taken by another object");
  slot.object = nullptr;
  // Makes old handles stale before the slot is reused: an id {5, 1} no longer matches once slot 5
  // holds generation 2, even with a new object in it.
  ++slot.generation;
  registry.freeSlots.push_back(id_.index);
  --registry.live;
}

namespace detail {

std::size_t LiveObjectCount() { return TheRegistry().live; }

}  // namespace detail
}  // namespace engine
