#pragma once
// PointerId: who a pointer is: a finger by the platform's full 64-bit id, or a mouse button. The two
// kinds never compare equal, whatever number the platform gives a finger.
#include <compare>
#include <cstdint>

namespace engine {

struct PointerId {
  using Finger = std::int64_t;

  // A finger; implicit, so finger ids read as pointer ids.
  constexpr PointerId(Finger finger = 0) : finger(finger) {}  // NOLINT(google-explicit-constructor)
  // The mouse: button 0 is the left button.
  static constexpr PointerId Mouse(int button = 0) {
    PointerId id;
    id.mouseButton = button;
    return id;
  }

  constexpr bool IsMouse() const { return mouseButton >= 0; }

  Finger finger = 0;     // meaningful for a finger only
  int mouseButton = -1;  // -1 for a finger
  auto operator<=>(const PointerId&) const = default;
};

}  // namespace engine
