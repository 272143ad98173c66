#include "toolkit/detail/RealClock.h"

#include <chrono>

namespace Vel_Package::detail {

double RealSeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void EnsurePolled() {}

}  // namespace Vel_Package::detail
