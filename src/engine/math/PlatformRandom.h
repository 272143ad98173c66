#pragma once
// The platform's general-purpose random source, and the small generator behind every random source of
// the game. Runs are reproducible only when seeded: the default seed is time-based.
#include <cstdint>

namespace engine {

// xoshiro256** seeded through splitmix64: fast, small state, good enough for gameplay draws, and the
// same sequence on every compiler (unlike the standard distributions).
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t Next();
  // Uniform in [0, 1), 24 bits so every value is an exact float.
  float NextUnit();
  // Uniform over 0 .. bound - 1; bound must be positive.
  std::uint64_t NextBelow(std::uint64_t bound);
  // Uniform over a .. b - 1; a when a equals b; for b below a, uniform over b + 1 .. a.
  int RangeInt(int a, int b);
  // a + (b - a) * u with u uniform in [0, 1).
  float RangeFloat(float a, float b) { return a + (b - a) * NextUnit(); }

  // A seed from the clock, different on every call.
  static std::uint64_t TimeSeed();

 private:
  std::uint64_t _state[4] = {};
};

class PlatformRandom {
 public:
  // Uniform over a .. b - 1 (b excluded; a when a equals b).
  static int Range(int a, int b);
  // Uniform over a .. b.
  static float Range(float a, float b);
  // Fixes the sequence, for `--seed N` and tests.
  static void Seed(std::uint64_t seed);

 private:
  static RandomGenerator& Generator();
};

}  // namespace engine
