#pragma once
// Base of everything a Ref<T> can point at (scene objects, transforms, components). Each object holds a
// generational id; the id is retired when the object is destroyed, so handles taken earlier read empty
// even while the memory waits for the end of the frame.
#include <cstdint>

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
// The live object behind an id, or null when it was destroyed.
Object* Resolve(ObjectId id);
// Live objects in the registry; for tests that look for leaks.
std::size_t LiveObjectCount();
}  // namespace detail

}  // namespace engine
