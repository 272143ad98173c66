#pragma once
// Signal building blocks shared by the instruments, the drums and the mix: cheap oscillators, filters and
// envelope maths, all per sample at the composer's rate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Synth.h"

namespace compose {

constexpr float kPi = 3.14159265358979f;
constexpr float kDt = 1.0f / kSampleRate;

// Sine of a phase in cycles; a corrected parabola is plenty for synth tones and far cheaper than std::sin.
inline float FastSin(float phase) {
  float p = phase - std::floor(phase + 0.5f);
  float x = p * 2.0f * kPi;
  float y = (4.0f / kPi) * x - (4.0f / (kPi * kPi)) * x * std::fabs(x);
  return 0.225f * (y * std::fabs(y) - y) + y;
}

// exp() for envelopes: 2^x split into integer and fraction, the fraction by a polynomial (about 1e-5 error).
inline float FastExp(float x) {
  x = std::max(x, -80.0f);
  const float y = x * 1.44269504f;
  const float fi = std::floor(y);
  const float f = y - fi;
  const float p = 1.0f + f * (0.69314718f + f * (0.24022650f + f * (0.05550411f + f * (0.00961813f + f * 0.00133336f))));
  int32_t bits;
  std::memcpy(&bits, &p, sizeof bits);
  bits += static_cast<int32_t>(fi) << 23;
  float out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

// Soft saturation; a Pade form that meets +-1 at +-3 with zero slope.
inline float FastTanh(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Band-limited step correction for saw and pulse waves.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

struct Saw {
  float phase = 0.0f;
  float Next(float freq) {
    const float dt = freq * kDt;
    float v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    return v;
  }
};

// Band-limited pulse of a variable width (0.5: square).
struct Pulse {
  float phase = 0.0f;
  float Next(float freq, float width) {
    const float dt = freq * kDt;
    float v = phase < width ? 1.0f : -1.0f;
    v += PolyBlep(phase, dt);
    float shifted = phase - width;
    if (shifted < 0.0f) shifted += 1.0f;
    v -= PolyBlep(shifted, dt);
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    return v;
  }
};

// Zero-delay state-variable filter; coefficients are refreshed by the caller at control rate.
struct Svf {
  float g = 0, k = 1.4f, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
  float low = 0, band = 0;
  void Set(float cutoff, float q) {
    cutoff = std::clamp(cutoff, 20.0f, 18000.0f);
    g = std::tan(kPi * cutoff * kDt);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void Step(float v0) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
  }
  float High(float v0) const { return v0 - k * band - low; }
  // One step at a cutoff that may move every sample.
  Svf& Sweep(float v0, float cutoff, float q) {
    Set(cutoff, q);
    Step(v0);
    return *this;
  }
};

// One-pole high-pass.
struct HighPass {
  float a = 0, x1 = 0, y1 = 0;
  explicit HighPass(float cutoff) { a = 1.0f / (1.0f + 2.0f * kPi * cutoff * kDt); }
  float Step(float x) {
    y1 = a * (y1 + x - x1);
    x1 = x;
    return y1;
  }
};

// One-pole low-pass.
struct LowPass {
  float a = 0, y = 0;
  explicit LowPass(float cutoff) { a = 1.0f - std::exp(-2.0f * kPi * cutoff * kDt); }
  float Step(float x) { return y += a * (x - y); }
};

// Direct-form biquad, in double: the master's shelves and the loudness weighting run whole songs through it.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  double Step(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
  // Cookbook shelves and high-pass, at the composer's rate.
  static Biquad Shelf(bool high, double hz, double gainDb, double q = 0.7071);
  static Biquad HighPass2(double hz, double q);
  static Biquad LowPass2(double hz, double q);
  static Biquad Peak(double hz, double gainDb, double q);
};

inline float MidiFreq(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// Attack, then full level until `hold`, then an exponential release.
inline float Gate(float t, float attack, float hold, float release) {
  if (t < attack) return t / attack;
  if (t < hold) return 1.0f;
  return FastExp(-(t - hold) / release);
}

// Attack, decay to a sustain level, held until `hold`, then released from wherever it got to.
inline float Adsr(float t, float attack, float decay, float sustain, float hold, float release) {
  auto level = [&](float at) {
    if (at < attack) return at / attack;
    return sustain + (1.0f - sustain) * FastExp(-(at - attack) / decay);
  };
  if (t < hold) return level(t);
  return level(hold) * FastExp(-(t - hold) / release);
}

}  // namespace compose
