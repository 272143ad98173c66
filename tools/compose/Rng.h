#pragma once
// Deterministic random source for the composer: the same recipe seed always gives the same song.
#include <cstdint>

namespace compose {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { Next(); }

  uint64_t Next() {
    // splitmix64: good enough spread for music choices and noise
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform integer in [0, n).
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Uniform() * n); }
  bool Chance(double p) { return Uniform() < p; }
  float Bipolar() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

 private:
  uint64_t state_;
};

// Cheap white noise for audio-rate use.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x1234567u) : s_(seed ? seed : 1u) {}
  float Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(static_cast<int32_t>(s_)) * (1.0f / 2147483648.0f);
  }

 private:
  uint32_t s_;
};

}  // namespace compose
