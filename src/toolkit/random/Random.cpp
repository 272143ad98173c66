/*
 * Passes the draws on to one generator, which is built and time-seeded inside the first call that
 * needs it. Seeding and drawing share it, so a new seed governs the draws that follow.
 */
#include "toolkit/random/Random.h"

#include "engine/core/Assert.h"
#include "engine/math/PlatformRandom.h"

namespace Vel_Package {
namespace {

engine::RandomGenerator& Generator() {
  static engine::RandomGenerator generator(engine::RandomGenerator::TimeSeed());
  return generator;
}

}  // namespace

int Random::Range(int a, int b) { return Generator().RangeInt(a, b); }

float Random::Range(float a, float b) { return Generator().RangeFloat(a, b); }

bool Random::Boolean() { return Range(0, 2) == 1; }

int Random::RandomWithoutValue(int min, int max, int value) {
  // Widened before subtracting, because max - min can overflow an int.
  const long long width = static_cast<long long>(max) - min;
  PH_ASSERT(!(min == value && width >= -1 && width <= 1), "the range holds only the excluded value");
  int drawn = Range(min, max);
  while (drawn == value) drawn = Range(min, max);
  return drawn;
}

void Random::Seed(std::uint64_t seed) { Generator().Seed(seed); }

}  // namespace Vel_Package
