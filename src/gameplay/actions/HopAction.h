#pragma once
#include <functional>

namespace Ryzo::Scripts::Gameplay::Actions {

// One instant action on the run clock.
struct HopAction {
  float Timestamp = 0;           // run-time seconds
  std::function<void()> Action;  // may be empty: the record is then only removed when due
};

}  // namespace Ryzo::Scripts::Gameplay::Actions
