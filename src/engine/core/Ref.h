#pragma once
// Ref<T>: a non-owning handle to a scene object, transform or component. It reads empty once its target
// is destroyed, so long-lived tables (event bus, tweens, timers) can keep one and skip dead owners.
// Keep Refs in fields; a raw pointer from Get() is valid for the current call only.
#include <concepts>
#include <cstddef>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target && target->IsAlive() ? target->Id() : ObjectId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::derived_from<U, T>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The target, or null once it is destroyed.
  T* Get() const {
    Object* object = detail::Resolve(id_);
    return object ? static_cast<T*>(object) : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* target = Get();
    PH_ASSERT(target, "Ref used after its target was destroyed; test it first");
    return target;
  }
  T& operator*() const { return *operator->(); }

  void Reset() { id_ = {}; }
  ObjectId Id() const { return id_; }

  // Two Refs are equal when they were taken from the same object (dead or alive).
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  ObjectId id_;
};

// A Ref to the same object seen as U, or empty when it is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace engine
