#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Rng.h"
#include "Synth.h"
#include "Writer.h"

namespace compose {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSampleRate;

// Topology-preserving state-variable filter (Zavalishin): stable under per-sample cutoff sweeps.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Step(float x, double cutoffHz, double q) {
    const double g = std::tan(kPi * std::min(cutoffHz, 0.45 * kRate) / kRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
  }

 private:
  double ic1_ = 0, ic2_ = 0;
};

// A raised-cosine attack over `attack` seconds, then an exponential decay with time constant `tau`.
double Strike(double t, double attack, double tau) {
  if (t < 0) return 0;
  const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  return rise * std::exp(-std::max(0.0, t - attack) / tau);
}

// Partials at ratios no scale shares (a struck bar's), so the ear hears a metallic glint, not a note.
constexpr double kBarRatios[] = {1.0, 2.756, 5.404, 8.933};

double Glint(double t, double baseHz, double tau) {
  double sum = 0;
  for (size_t i = 0; i < std::size(kBarRatios); ++i) {
    const double partialTau = tau / (1.0 + 0.6 * static_cast<double>(i));
    sum += std::sin(2 * kPi * baseHz * kBarRatios[i] * t) * Strike(t, 0.0015, partialTau) / (1.0 + i);
  }
  return sum;
}

std::vector<float> Silence(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }
double TimeOf(size_t i) { return static_cast<double>(i) / kRate; }

// A soft, dry tick: the finger meeting the glass.
std::vector<float> Tap() {
  auto out = Silence(0.12);
  Noise noise(11);
  Svf body, air;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const float n = noise.Next();
    out[i] = static_cast<float>(body.Step(n, 1400, 2.5).band * Strike(t, 0.001, 0.014) +
                                0.4 * air.Step(n, 5200, 1.2).band * Strike(t, 0.0005, 0.004));
  }
  return out;
}

// A dull, short thud whose pitch falls away at once: body without a note.
std::vector<float> Land() {
  auto out = Silence(0.2);
  Noise noise(23);
  Svf contact;
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double hz = 55.0 + 120.0 * std::exp(-t / 0.022);
    phase += 2 * kPi * hz / kRate;
    out[i] = static_cast<float>(std::sin(phase) * Strike(t, 0.002, 0.045) +
                                0.5 * contact.Step(noise.Next(), 900, 0.9).low * Strike(t, 0.0008, 0.009));
  }
  return out;
}

// Two quick metallic glints, the second brighter.
std::vector<float> Coin() {
  auto out = Silence(0.4);
  Noise noise(37);
  Svf sheen;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double ring = Glint(t, 2310, 0.09) + 0.9 * Glint(t - 0.075, 3170, 0.11);
    const double hiss = sheen.Step(noise.Next(), 8000, 1.5).band * (Strike(t, 0.001, 0.01) + Strike(t - 0.075, 0.001, 0.012));
    out[i] = static_cast<float>(ring + 0.5 * hiss);
  }
  return out;
}

// A bright noise sweep rising through the treble, sprinkled with glints.
std::vector<float> Star() {
  auto out = Silence(0.5);
  Noise noise(41);
  Rng rng(41);
  Svf sweep;
  struct Spark {
    double at, hz;
  };
  std::vector<Spark> sparks;
  for (int s = 0; s < 6; ++s) sparks.push_back({0.03 + 0.055 * s + 0.02 * rng.Uniform(), 2600 + 2400 * rng.Uniform()});
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double cutoff = 2000 * std::pow(4.5, std::min(1.0, t / 0.3));
    const double swell = (0.5 - 0.5 * std::cos(kPi * std::min(1.0, t / 0.06))) * std::exp(-std::max(0.0, t - 0.06) / 0.12);
    double sum = 0.6 * sweep.Step(noise.Next(), cutoff, 5.0).band * swell;
    for (const Spark& spark : sparks) sum += 0.35 * Glint(t - spark.at, spark.hz, 0.05);
    out[i] = static_cast<float>(sum);
  }
  return out;
}

// A rising whoosh that blooms open and settles: the ball coming back.
std::vector<float> Revive() {
  auto out = Silence(0.9);
  Noise noise(53);
  Svf sweep, air;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double rise = std::min(1.0, t / 0.6);
    const double cutoff = 250 * std::pow(24.0, rise * rise);
    const double swell = std::sin(kPi * std::min(1.0, t / 0.78)) * (t < 0.78 ? 1.0 : 0.0);
    const float n = noise.Next();
    const double body = sweep.Step(n, cutoff, 1.6).band * swell;
    const double breath = 0.25 * air.Step(n, 9000, 0.8).high * swell * rise;
    out[i] = static_cast<float>(body + breath + 0.5 * Glint(t - 0.55, 2870, 0.12));
  }
  return out;
}

// The crispest, shortest tick: a press that answers at once.
std::vector<float> Button() {
  auto out = Silence(0.06);
  Noise noise(67);
  Svf click;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    out[i] = static_cast<float>(click.Step(noise.Next(), 3600, 1.8).band * Strike(t, 0.0005, 0.005));
  }
  return out;
}

// Removes DC, fades the last `fadeSeconds` to exact silence, starts on silence and scales to `peakDb`.
void Finish(std::vector<float>& samples, double peakDb, double fadeSeconds) {
  double x1 = 0, y1 = 0;
  for (float& s : samples) {
    const double y = s - x1 + 0.995 * y1;
    x1 = s;
    y1 = y;
    s = static_cast<float>(y);
  }
  // The high-pass leaves a small offset of its own; what is left is the clip's true mean.
  double mean = 0;
  for (float s : samples) mean += s;
  mean /= static_cast<double>(samples.size());
  for (float& s : samples) s = static_cast<float>(s - mean);
  const size_t fade = std::min(samples.size(), static_cast<size_t>(fadeSeconds * kRate));
  for (size_t i = 0; i < fade; ++i) {
    const double left = static_cast<double>(fade - 1 - i) / static_cast<double>(fade);
    samples[samples.size() - fade + i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * left));
  }
  const size_t in = std::min(samples.size(), static_cast<size_t>(0.0005 * kRate));
  for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : samples) s *= gain;
}

}  // namespace

std::vector<Effect> RenderEffects() {
  struct Plan {
    std::string_view name;
    std::vector<float> (*render)();
    double peakDb;       // dBFS: the frequent ones quietest
    double fadeSeconds;  // the tail's fade to silence
  };
  static constexpr Plan kPlans[] = {
      {"tap", Tap, -20, 0.03},     {"land", Land, -22, 0.06},     {"coin", Coin, -17, 0.12},
      {"star", Star, -16, 0.15},   {"revive", Revive, -16, 0.15}, {"button", Button, -21, 0.02},
  };
  std::vector<Effect> effects;
  for (const Plan& plan : kPlans) {
    Effect effect{plan.name, plan.render()};
    Finish(effect.samples, plan.peakDb, plan.fadeSeconds);
    effects.push_back(std::move(effect));
  }
  return effects;
}

bool WriteEffects(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const Effect& effect : RenderEffects()) {
    const Bytes wav = EncodeMonoWav(effect.samples, error);
    if (wav.empty()) return false;
    if (!WriteFileAtomic(dir / (std::string(effect.name) + ".wav"), wav.data(), wav.size(), error)) return false;
  }
  return true;
}

}  // namespace compose
