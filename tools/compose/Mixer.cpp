#include "Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace compose {
namespace {

constexpr double kTargetLoudnessDb = -15.0;
constexpr float kCeiling = 0.7f;  // about -3.1 dBFS, leaving room for the codec's overshoot

// Kick-triggered gain dips so the kick speaks through pads and bass.
void Sidechain(const Score& score, float depth, float recovery, std::initializer_list<Bus*> buses) {
  if (depth <= 0.0f) return;
  const size_t frames = buses.begin()[0]->Frames();
  std::vector<float> gain(frames, 1.0f);
  const float fall = std::exp(-1.0f / (recovery * kSampleRate));
  size_t next = 0;
  std::vector<size_t> kicks;
  for (const DrumHit& hit : score.drums) {
    if (hit.drum == Drum::Kick) kicks.push_back(static_cast<size_t>(hit.time * kSampleRate));
  }
  float duck = 0.0f;
  for (size_t n = 0; n < frames; ++n) {
    while (next < kicks.size() && kicks[next] <= n) {
      duck = depth;
      ++next;
    }
    gain[n] = 1.0f - duck;
    duck *= fall;
  }
  for (Bus* bus : buses) {
    for (size_t n = 0; n < frames; ++n) {
      bus->l[n] *= gain[n];
      bus->r[n] *= gain[n];
    }
  }
}

// Ping-pong echo on the lead, in place.
void Echo(Bus& bus, double delaySeconds, float feedback, float mix) {
  const size_t d = static_cast<size_t>(delaySeconds * kSampleRate);
  std::vector<float> bl(d, 0.0f), br(d, 0.0f);
  size_t pos = 0;
  for (size_t n = 0; n < bus.Frames(); ++n) {
    const float outL = bl[pos], outR = br[pos];
    bl[pos] = bus.r[n] * 0.5f + outR * feedback;  // crossing over makes it bounce between sides
    br[pos] = bus.l[n] * 0.5f + outL * feedback;
    bus.l[n] += mix * outL;
    bus.r[n] += mix * outR;
    pos = pos + 1 == d ? 0 : pos + 1;
  }
}

// A small Schroeder room: parallel damped combs into serial all-passes, per channel.
class Reverb {
 public:
  explicit Reverb(int spread) {
    constexpr std::array<int, 4> combs{1557, 1617, 1491, 1422};
    constexpr std::array<int, 2> allpasses{556, 441};
    for (int c : combs) comb_.push_back({std::vector<float>(static_cast<size_t>(c + spread), 0.0f), 0, 0.0f});
    for (int a : allpasses) allpass_.push_back({std::vector<float>(static_cast<size_t>(a + spread), 0.0f), 0, 0.0f});
  }
  float Step(float x) {
    float out = 0.0f;
    for (Line& c : comb_) {
      const float y = c.buffer[c.pos];
      c.store = y * 0.8f + c.store * 0.2f;  // damping: highs die sooner
      c.buffer[c.pos] = x + c.store * 0.82f;
      c.pos = c.pos + 1 == c.buffer.size() ? 0 : c.pos + 1;
      out += y;
    }
    for (Line& a : allpass_) {
      const float b = a.buffer[a.pos];
      a.buffer[a.pos] = out + b * 0.5f;
      out = b - out;
      a.pos = a.pos + 1 == a.buffer.size() ? 0 : a.pos + 1;
    }
    return out * 0.25f;
  }

 private:
  struct Line {
    std::vector<float> buffer;
    size_t pos;
    float store;
  };
  std::vector<Line> comb_, allpass_;
};

// Look-ahead peak limiter: the gain is at most ceiling/|x| at every sample, reached smoothly.
void Limit(Bus& bus, float ceiling) {
  const size_t frames = bus.Frames();
  const size_t look = static_cast<size_t>(0.003 * kSampleRate);
  std::vector<float> need(frames);
  for (size_t n = 0; n < frames; ++n) {
    const float peak = std::max(std::fabs(bus.l[n]), std::fabs(bus.r[n]));
    need[n] = peak > ceiling ? ceiling / peak : 1.0f;
  }
  // minimum over [n, n + look], then averaged over [n - look, n]: never above need[n]
  std::vector<float> ahead(frames);
  std::deque<size_t> window;
  for (size_t i = 0; i < frames + look; ++i) {
    if (i < frames) {
      while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
      window.push_back(i);
    }
    if (i >= look) {
      const size_t n = i - look;
      while (window.front() < n) window.pop_front();
      ahead[n] = need[window.front()];
    }
  }
  double sum = 0.0;
  const float release = 1.0f - std::exp(-1.0f / (0.08f * kSampleRate));
  float gain = 1.0f;
  for (size_t n = 0; n < frames; ++n) {
    sum += ahead[n];
    if (n > look) sum -= ahead[n - look - 1];
    const size_t count = std::min(n + 1, look + 1);
    const float smooth = std::min(static_cast<float>(sum / count), ahead[n]);
    gain = std::min(smooth, gain + (1.0f - gain) * release);
    bus.l[n] *= gain;
    bus.r[n] *= gain;
  }
}

}  // namespace

double GatedLoudnessDb(const Bus& bus, size_t from, size_t to) {
  const size_t block = static_cast<size_t>(0.4 * kSampleRate);
  std::vector<double> blocks;
  for (size_t start = from; start + block <= to; start += block / 2) {
    double sum = 0.0;
    for (size_t n = start; n < start + block; ++n) sum += 0.5 * (bus.l[n] * bus.l[n] + bus.r[n] * bus.r[n]);
    const double ms = sum / block;
    if (ms > 1e-5) blocks.push_back(ms);  // -50 dBFS gate
  }
  if (blocks.empty()) return -100.0;
  double mean = 0.0;
  for (double b : blocks) mean += b;
  mean /= blocks.size();
  double gated = 0.0;
  int count = 0;
  for (double b : blocks) {
    if (b > mean * 0.1) {  // relative gate 10 dB under the mean
      gated += b;
      ++count;
    }
  }
  return 10.0 * std::log10(gated / count);
}

MasterReport MixAndMaster(const Score& score, Stems& stems, Bus& out) {
  const size_t frames = stems.drums.Frames();
  const float duck = score.style == Style::Edm ? 0.6f : score.style == Style::Pop ? 0.2f : 0.0f;
  Sidechain(score, duck, 0.09f, {&stems.chords, &stems.bass});
  Echo(stems.lead, 0.75 * score.beat, 0.32f, 0.28f);

  out.Resize(frames);
  Reverb roomL(0), roomR(23);
  struct Level {
    float drums, bass, chords, lead, wet;
  };
  const Level level = score.style == Style::Lofi ? Level{0.9f, 0.9f, 0.85f, 0.85f, 0.45f}
                      : score.style == Style::Rock ? Level{1.0f, 0.8f, 0.8f, 0.9f, 0.3f}
                                                   : Level{1.0f, 0.8f, 0.8f, 0.9f, 0.35f};
  for (size_t n = 0; n < frames; ++n) {
    const float sendL = 0.3f * stems.chords.l[n] + 0.35f * stems.lead.l[n] + 0.05f * stems.drums.l[n];
    const float sendR = 0.3f * stems.chords.r[n] + 0.35f * stems.lead.r[n] + 0.05f * stems.drums.r[n];
    const float wetL = roomL.Step(sendL), wetR = roomR.Step(sendR);
    out.l[n] = level.drums * stems.drums.l[n] + level.bass * stems.bass.l[n] + level.chords * stems.chords.l[n] +
               level.lead * stems.lead.l[n] + level.wet * wetL;
    out.r[n] = level.drums * stems.drums.r[n] + level.bass * stems.bass.r[n] + level.chords * stems.chords.r[n] +
               level.lead * stems.lead.r[n] + level.wet * wetR;
  }

  // DC and rumble out: one-pole high-pass at 25 Hz
  const float a = 1.0f / (1.0f + 2.0f * 3.14159265f * 25.0f / kSampleRate);
  for (std::vector<float>* ch : {&out.l, &out.r}) {
    float x1 = 0.0f, y1 = 0.0f;
    for (float& x : *ch) {
      y1 = a * (y1 + x - x1);
      x1 = x;
      x = y1;
    }
  }
  // fade the very start and the end of the tail so the track starts and stops at silence
  const size_t fadeIn = kSampleRate / 200, fadeOut = kSampleRate / 2;
  for (size_t n = 0; n < std::min(fadeIn, frames); ++n) {
    out.l[n] *= static_cast<float>(n) / fadeIn;
    out.r[n] *= static_cast<float>(n) / fadeIn;
  }
  for (size_t i = 0; i < std::min(fadeOut, frames); ++i) {
    const float g = static_cast<float>(i) / fadeOut;
    out.l[frames - 1 - i] *= g;
    out.r[frames - 1 - i] *= g;
  }

  // Match loudness before the limiter, then correct once for what the limiter took away.
  const Bus raw = out;
  double gainDb = kTargetLoudnessDb - GatedLoudnessDb(raw, 0, frames);
  for (int pass = 0; pass < 3; ++pass) {
    const float g = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (size_t n = 0; n < frames; ++n) {
      out.l[n] = raw.l[n] * g;
      out.r[n] = raw.r[n] * g;
    }
    Limit(out, kCeiling);
    const double error = kTargetLoudnessDb - GatedLoudnessDb(out, 0, frames);
    if (std::fabs(error) < 0.2) break;
    gainDb += error;
  }
  MasterReport report;
  float peak = 0.0f;
  for (size_t n = 0; n < frames; ++n) peak = std::max({peak, std::fabs(out.l[n]), std::fabs(out.r[n])});
  report.peakDb = 20.0 * std::log10(std::max(peak, 1e-9f));
  report.loudnessDb = GatedLoudnessDb(out, 0, frames);
  return report;
}

}  // namespace compose
