#pragma once
// A parameterless listener of the event bus. It carries an identity, so StopListening can find every
// registration of it again, and optionally an owner: once the owner is gone the bus skips the callback.
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vel_Package {

class VelCallback {
 public:
  // Unbound: runs as long as it stays registered. Copies share one identity; two separately made
  // callbacks never compare equal, even from the same lambda.
  template <std::invocable F>
    requires(!std::same_as<std::decay_t<F>, VelCallback>)
  VelCallback(F fn) : fn_(std::move(fn)), id_(NextId()) {}

  // Bound through a liveness test: skipped silently once isAlive() is false.
  VelCallback(std::function<bool()> isAlive, std::function<void()> fn)
      : fn_(std::move(fn)), isAlive_(std::move(isAlive)), id_(NextId()) {}

  // Bound to a component: skipped once it is destroyed (with its scene, for instance).
  template <std::invocable F>
  VelCallback(engine::Component& owner, F fn)
      : VelCallback([ref = engine::Ref<engine::Component>(owner)] { return static_cast<bool>(ref); },
                    std::function<void()>(std::move(fn))) {}

  // A method of a component, the usual listener: {this, &HomeTopBar::OnCoinChange}. Skipped once the
  // component is destroyed; equal to every other callback naming the same component and method.
  template <std::derived_from<engine::Component> C>
  VelCallback(C* owner, void (C::*method)())
      : VelCallback(owner, method, [ref = engine::Ref<C>(owner)] { return static_cast<bool>(ref); }) {}

  // A method of an object, bound to it with the given liveness test. Equal to every other callback naming
  // the same object and method, so a listener can stop with a freshly made one.
  template <class C>
  VelCallback(C* owner, void (C::*method)(), std::function<bool()> isAlive)
      : fn_([owner, method] { (owner->*method)(); }), isAlive_(std::move(isAlive)), owner_(owner) {
    static_assert(sizeof(method) <= sizeof(method_), "member pointer larger than expected");
    std::memcpy(method_.data(), &method, sizeof(method));
  }

  bool IsAlive() const { return !isAlive_ || isAlive_(); }
  void operator()() const { fn_(); }

  bool operator==(const VelCallback& other) const {
    return id_ == other.id_ && owner_ == other.owner_ && method_ == other.method_;
  }

 private:
  static std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
  }

  std::function<void()> fn_;
  std::function<bool()> isAlive_;  // empty: always alive
  std::uint64_t id_ = 0;           // 0 for the object-and-method form
  const void* owner_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
};

}  // namespace Vel_Package
