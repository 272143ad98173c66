#pragma once
// The game's own random source: one process-wide generator, time-seeded on first use, so every run of a
// song draws a new layout. Seed() fixes it for `--seed N` and tests.
#include <cstdint>

namespace Vel_Package {

class Random {
 public:
  // Uniform over a .. b - 1 (b excluded; a when a equals b).
  static int Range(int a, int b);
  // a + (b - a) * u with u uniform in [0, 1).
  static float Range(float a, float b);
  // True with probability one half.
  static bool Boolean();
  // Range(min, max) drawn until it differs from value; the range must hold another value.
  static int RandomWithoutValue(int min, int max, int value);
  static void Seed(std::uint64_t seed);
};

}  // namespace Vel_Package
