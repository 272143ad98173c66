/*
 * Turns a fraction of elapsed time into eased progress, and maps easings to their names and back.
 * EvaluateEase clamps the fraction, then picks a formula by enum value; the power and bounce
 * families go through small helpers, the others are written out in the switch. The name lookups
 * and AllEases rely on one constant table instead, so a new easing needs both a table row and a
 * switch case. Nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // the classic 10% overshoot of Back
// InOutBack halves the overshoot of each side, so it needs a larger constant: 2.5949 overshoots by
// about 20%, which halved is the 10% of Back again.
constexpr float kBackInOut = kBack * 1.525f;

// The table's size is written by hand: with too few rows the spare ones would be Linear with an
// empty name, and AllEases would list them too.
struct Entry {
  Ease ease;
  std::string_view name;
};

// One family per line.
// clang-format off
constexpr std::array<Entry, 31> kEntries{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
}};
// clang-format on

constexpr std::array<Ease, kEntries.size()> kAll = [] {
  std::array<Ease, kEntries.size()> all{};
  // Copied from the table, so AllEases is in declaration order only while the rows follow the
  // enum.
  for (size_t i = 0; i < kEntries.size(); ++i) all[i] = kEntries[i].ease;
  return all;
}();

// Four parabolas of equal steepness that meet at height 1. As n is d squared, the first reaches 1
// at t = 1/2.75; each later one is shifted to its own lowest point and raised to its floor. For t
// = 0.5 the second applies: 0.5 - 0.5455 = -0.0455, which gives 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In/Out/InOut of a power curve: In(t) = t^n. Multiplied out: std::pow costs more than the whole step.
float Power(float t, int n) {
  // Starts from t itself, so n must be at least 1; n = 3 multiplies twice.
  float result = t;
  for (int i = 1; i < n; ++i) result *= t;
  return result;
}
float PowerIn(float t, int n) { return Power(t, n); }
// The In curve mirrored about the middle: t = 0.75 with n = 2 gives 1 - 0.0625 = 0.9375.
float PowerOut(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float PowerInOut(float t, int n) {
  // The factors make both halves meet at 0.5. With n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and
  // t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
  return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // The Circ curves depend on this too: outside 0..1 their square roots would get negative
  // arguments.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return PowerIn(t, 2);
    case Ease::OutQuad:
      return PowerOut(t, 2);
    case Ease::InOutQuad:
      return PowerInOut(t, 2);
    case Ease::InCubic:
      return PowerIn(t, 3);
    case Ease::OutCubic:
      return PowerOut(t, 3);
    case Ease::InOutCubic:
      return PowerInOut(t, 3);
    case Ease::InQuart:
      return PowerIn(t, 4);
    case Ease::OutQuart:
      return PowerOut(t, 4);
    case Ease::InOutQuart:
      return PowerInOut(t, 4);
    case Ease::InQuint:
      return PowerIn(t, 5);
    case Ease::OutQuint:
      return PowerOut(t, 5);
    case Ease::InOutQuint:
      return PowerInOut(t, 5);
    // Expo is pinned at the ends: the pure exponential misses 0 and 1 by about 0.001.
    case Ease::InExpo:
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f || t >= 1.0f) return t;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic:
      // Without this the start would be off by about 0.0005. The sine swings once per 0.3 of t.
      if (t <= 0.0f || t >= 1.0f) return t;
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      if (t <= 0.0f || t >= 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      if (t <= 0.0f || t >= 1.0f) return t;
      // Both halves share this sine; at t = 0.5 it is -1, so either formula gives 0.5 there.
      float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                      : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
    }
    case Ease::InBack:
      // Below zero until t is about 0.63, with the lowest point near -0.1 at t = 0.42.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // u runs from -1 to 0, which mirrors InBack.
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) return (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f;
      float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half is a whole bounce at half size: t = 0.25 gives (1 - OutBounce(0.5)) / 2 = 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

std::string_view EaseName(Ease ease) {
  for (const Entry& e : kEntries)
    if (e.ease == ease) return e.name;
  // A value without a row gets the name of the curve EvaluateEase falls back to.
  return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const Entry& e : kEntries)
    if (e.name == name) return e.ease;
  return std::nullopt;
}

std::span<const Ease> AllEases() { return kAll; }

}  // namespace engine::tween
