/*
 * Turns 64-bit words from a four-word state into floats and ranged integers, with one shared
 * generator behind the static calls. Seed() expands a single number into the whole state, Next()
 * advances it, and the range functions shape its output. Integer ranges go through NextBelow(),
 * which may draw more than once.
 */
#include "engine/math/PlatformRandom.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

__extension__ typedef unsigned __int128 Wide;

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
  // The four SplitMix inputs differ and the mixing is one-to-one, so at most one word is zero; an
  // all-zero state would make Next() return 0 for ever.
  for (auto& word : _state) word = SplitMix(seed);
}

std::uint64_t RandomGenerator::Next() {
  const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
  const std::uint64_t t = _state[1] << 17;
  _state[2] ^= _state[0];
  _state[3] ^= _state[1];
  _state[1] ^= _state[2];
  _state[0] ^= _state[3];
  _state[2] ^= t;
  _state[3] = Rotl(_state[3], 45);
  return result;
}

float RandomGenerator::NextUnit() { return static_cast<float>(Next() >> 40) * 0x1.0p-24f; }

std::uint64_t RandomGenerator::NextBelow(std::uint64_t bound) {
  // Lemire's multiply-shift with rejection: no modulo bias.
  Wide product = static_cast<Wide>(Next()) * bound;
  auto low = static_cast<std::uint64_t>(product);
  if (low < bound) {
    // Unsigned wrap-around makes this 2^64 mod bound: for bound 10 it is 6, so products whose low
    // half is 0 to 5 are drawn again.
    const std::uint64_t threshold = -bound % bound;
    while (low < threshold) {
      product = static_cast<Wide>(Next()) * bound;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

int RandomGenerator::RangeInt(int a, int b) {
  if (a == b) return a;
  // For (5, 2), lo is 3 and span is 3, giving 3, 4 or 5. The differences are taken in 64 bits
  // because b - a can overflow an int.
  const auto lo = static_cast<std::int64_t>(a < b ? a : b + 1);
  const auto span = static_cast<std::uint64_t>(a < b ? std::int64_t{b} - a : std::int64_t{a} - b);
  return static_cast<int>(lo + static_cast<std::int64_t>(NextBelow(span)));
}

std::uint64_t RandomGenerator::TimeSeed() {
  static std::atomic<std::uint64_t> counter{0};
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(ticks) ^ (++counter * 0xD1B54A32D192ED03ull);
}

int PlatformRandom::Range(int a, int b) { return Generator().RangeInt(a, b); }

float PlatformRandom::Range(float a, float b) {
  // The inclusive float range of the platform: u over [0, 1] in 2^24 + 1 equal steps.
  const auto u = static_cast<float>(Generator().NextBelow((1ull << 24) + 1)) * 0x1.0p-24f;
  return a + (b - a) * u;
}

void PlatformRandom::Seed(std::uint64_t seed) { Generator().Seed(seed); }

RandomGenerator& PlatformRandom::Generator() {
  // Seeded from the clock on first use; all static draws share it, so each one shifts the sequence
  // for those after it.
  static RandomGenerator generator(RandomGenerator::TimeSeed());
  return generator;
}

}  // namespace engine
