#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "Rng.h"
#include "Synth.h"
#include "Writer.h"

namespace compose {
namespace {

constexpr double kRate = kSampleRate;

// A raised-cosine attack over `attack` seconds, then an exponential decay with time constant `tau`.
double Strike(double t, double attack, double tau) {
  if (t < 0) return 0;
  const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  return rise * std::exp(-std::max(0.0, t - attack) / tau);
}

// Six square waves at unrelated frequencies, as a drum machine's cymbal makes them: a dense metallic
// spectrum with no fundamental. Filtered to the top octaves it shimmers without a pitch, where a struck
// bar's partials would ring a note that clashes with half the songs.
class Metal {
 public:
  float Next() {
    static constexpr double kHz[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0;
    for (size_t i = 0; i < std::size(kHz); ++i) {
      phase_[i] = std::fmod(phase_[i] + kHz[i] / kRate, 1.0);
      sum += phase_[i] < 0.5 ? 1.0 : -1.0;
    }
    return static_cast<float>(sum / std::size(kHz));
  }

 private:
  double phase_[6] = {0.0, 0.13, 0.29, 0.41, 0.57, 0.83};
};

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
    out[i] = static_cast<float>(body.Sweep(n, 1400, 2.5).band * Strike(t, 0.001, 0.014) +
                                0.4 * air.Sweep(n, 5200, 1.2).band * Strike(t, 0.0005, 0.004));
  }
  return out;
}

// A short, soft pop whose pitch falls all the way through it: body without a note.
std::vector<float> Land() {
  auto out = Silence(0.2);
  Noise noise(23);
  Svf contact;
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double hz = 110.0 + 390.0 * std::exp(-t / 0.018);
    phase += 2 * kPi * hz / kRate;
    out[i] = static_cast<float>(std::sin(phase) * Strike(t, 0.002, 0.03) +
                                0.6 * contact.Sweep(noise.Next(), 2500, 0.9).low * Strike(t, 0.0008, 0.006));
  }
  return out;
}

// Two quick metallic chings, the second brighter, high above any melody.
std::vector<float> Coin() {
  auto out = Silence(0.4);
  Metal metal;
  Noise noise(37);
  Svf first, second, sheen;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const float m = metal.Next();
    const double ring = first.Sweep(m, 6200, 4.0).band * Strike(t, 0.001, 0.06) +
                        second.Sweep(m, 8300, 4.0).band * Strike(t - 0.075, 0.001, 0.09);
    const double hiss =
        sheen.Sweep(noise.Next(), 9000, 1.5).band * (Strike(t, 0.001, 0.01) + Strike(t - 0.075, 0.001, 0.012));
    out[i] = static_cast<float>(ring + 0.4 * hiss);
  }
  return out;
}

// A bright noise sweep rising through the treble, sprinkled with metallic sparks.
std::vector<float> Star() {
  auto out = Silence(0.5);
  Noise noise(41);
  Metal metal;
  Rng rng(41);
  Svf sweep, spark;
  std::vector<double> sparks;
  for (int s = 0; s < 6; ++s) sparks.push_back(0.03 + 0.055 * s + 0.02 * rng.Uniform());
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double cutoff = 2000 * std::pow(4.5, std::min(1.0, t / 0.3));
    const double swell =
        (0.5 - 0.5 * std::cos(kPi * std::min(1.0, t / 0.06))) * std::exp(-std::max(0.0, t - 0.06) / 0.12);
    double glitter = 0;
    for (double at : sparks) glitter += Strike(t - at, 0.001, 0.025);
    out[i] = static_cast<float>(0.6 * sweep.Sweep(noise.Next(), cutoff, 5.0).band * swell +
                                spark.Sweep(metal.Next(), 7500, 3.0).band * glitter);
  }
  return out;
}

// A rising whoosh that blooms open and settles: the ball coming back.
std::vector<float> Revive() {
  auto out = Silence(0.9);
  Noise noise(53);
  Metal metal;
  Svf sweep, air, bloom;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double rise = std::min(1.0, t / 0.6);
    const double cutoff = 250 * std::pow(24.0, rise * rise);
    const double swell = std::sin(kPi * std::min(1.0, t / 0.78)) * (t < 0.78 ? 1.0 : 0.0);
    const float n = noise.Next();
    const double body = sweep.Sweep(n, cutoff, 1.6).band * swell;
    const double breath = 0.25 * air.Sweep(n, 9000, 0.8).High(n) * swell * rise;
    const double sparkle = bloom.Sweep(metal.Next(), 7000, 3.0).band * Strike(t - 0.55, 0.004, 0.12);
    out[i] = static_cast<float>(body + breath + 0.8 * sparkle);
  }
  return out;
}

// A falling whoosh: the ball dropping off the way, into the silence the paused song leaves.
std::vector<float> Fall() {
  auto out = Silence(0.5);
  Noise noise(59);
  Svf sweep;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double cutoff = 3000 * std::pow(180.0 / 3000.0, std::min(1.0, t / 0.45));
    out[i] = static_cast<float>(sweep.Sweep(noise.Next(), cutoff, 2.2).band * Strike(t, 0.012, 0.16));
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
    out[i] = static_cast<float>(click.Sweep(noise.Next(), 3600, 1.8).band * Strike(t, 0.0005, 0.005));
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
  // Over a clip this short the high-pass leaves some offset behind: take out the exact mean.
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
      {"tap", Tap, -20, 0.03},       {"land", Land, -22, 0.06},     {"coin", Coin, -17, 0.12},
      {"star", Star, -16, 0.15},     {"revive", Revive, -16, 0.15}, {"fall", Fall, -17, 0.15},
      {"button", Button, -21, 0.02},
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
