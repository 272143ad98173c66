#pragma once
// Base of everything a Ref<T> can point at (scene objects, transforms, components). Each object holds a
// generational id; the id is retired when the object is destroyed, so handles taken earlier read empty
// even while the memory waits for the end of the frame.
#include <cstddef>
#include <cstdint>
#include <new>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;       // slot in the registry; 0 is never used
  std::uint32_t generation = 0;  // bumped each time the slot is retired

  bool IsNull() const { return index == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

namespace detail {
struct ObjectAccess;
}

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects are many and small: a level makes hundreds of thousands of them at once, so they come from
  // the scene model's own pool rather than the general heap.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept;

  ObjectId Id() const { return id_; }
  // False once destroyed (the object may still be in memory until the end of the frame).
  bool IsAlive() const { return alive_; }

 private:
  friend struct detail::ObjectAccess;
  // Retires the id: every Ref to this object reads empty from now on. Idempotent.
  void Retire();

  ObjectId id_;
  bool alive_ = true;
};

namespace detail {
struct ObjectAccess {
  static void Retire(Object& object) { object.Retire(); }
};

// The id registry: slot i holds the live object with index i and the generation its ids carry. Main
// thread only, like the rest of the scene model.
struct RegistrySlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
struct RegistryView {
  const RegistrySlot* slots = nullptr;
  std::uint32_t count = 0;  // slot 0 is never used, so a null id never resolves
};
// Refreshed whenever the registry grows; read on every Ref access, so it is kept inline.
extern constinit RegistryView registryView;

// The live object behind an id, or null when it was destroyed.
inline Object* Resolve(ObjectId id) {
  if (id.index == 0 || id.index >= registryView.count) return nullptr;
  const RegistrySlot& slot = registryView.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}
// Live objects in the registry; for tests that look for leaks.
std::size_t LiveObjectCount();
}  // namespace detail

}  // namespace engine
