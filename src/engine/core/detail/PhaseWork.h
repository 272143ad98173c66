#pragma once
// Which per-frame phases a component type has work in, read from its type when it is added: a type that
// keeps Component's own empty FixedUpdate, Update or LateUpdate is left out of that phase's list, so a
// phase costs what overrides it rather than every component of the scene. Engine-internal.
#include <cstdint>
#include <type_traits>

namespace engine {
class Component;
}

namespace engine::detail {

enum PhaseBit : std::uint8_t { kFixedUpdateWork = 1, kUpdateWork = 2, kLateUpdateWork = 4 };
inline constexpr std::uint8_t kAllPhaseWork = kFixedUpdateWork | kUpdateWork | kLateUpdateWork;

// Derives from T only to name its protected members; never instantiated as an object.
template <class T>
struct PhaseProbe : T {
  // A member whose lookup ends at Component's declaration is Component's empty body. One this probe
  // cannot see (declared private further down) counts as work.
  static consteval std::uint8_t Work() {
    std::uint8_t work = 0;
    if constexpr (requires { &PhaseProbe::FixedUpdate; }) {
      if (!std::is_same_v<decltype(&PhaseProbe::FixedUpdate), void (Component::*)()>) work |= kFixedUpdateWork;
    } else {
      work |= kFixedUpdateWork;
    }
    if constexpr (requires { &PhaseProbe::Update; }) {
      if (!std::is_same_v<decltype(&PhaseProbe::Update), void (Component::*)()>) work |= kUpdateWork;
    } else {
      work |= kUpdateWork;
    }
    if constexpr (requires { &PhaseProbe::LateUpdate; }) {
      if (!std::is_same_v<decltype(&PhaseProbe::LateUpdate), void (Component::*)()>) work |= kLateUpdateWork;
    } else {
      work |= kLateUpdateWork;
    }
    return work;
  }
};

template <class T>
constexpr std::uint8_t PhaseWorkOf() {
  if constexpr (std::is_final_v<T>)
    return kAllPhaseWork;
  else
    return PhaseProbe<T>::Work();
}

}  // namespace engine::detail
