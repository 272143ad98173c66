#include "Master.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "Dsp.h"

namespace compose {
namespace {

// The K-weighting's two stages at the composer's rate: a head-shaped shelf and a low cut.
std::vector<float> WeightedPower(const Bus& bus) {
  std::vector<float> power(bus.Frames(), 0.0f);
  for (const std::vector<float>* side : {&bus.l, &bus.r}) {
    Biquad shelf = Biquad::Shelf(true, 1681.974, 3.99984, 0.70718), cut = Biquad::HighPass2(38.1355, 0.50033);
    for (size_t n = 0; n < power.size(); ++n) {
      const double y = cut.Step(shelf.Step((*side)[n]));
      power[n] += static_cast<float>(y * y);
    }
  }
  return power;
}

// BS.1770's gating over per-frame weighted power, each frame scaled by gain[n]^2 (or 1 without a gain):
// 400 ms blocks every 100 ms, summed from 100 ms pieces.
double GatedLufs(const std::vector<float>& power, const std::vector<float>* gain) {
  const size_t piece = kSampleRate / 10, block = 4 * piece;
  std::vector<double> pieces;
  for (size_t start = 0; start + piece <= power.size(); start += piece) {
    double sum = 0.0;
    for (size_t n = start; n < start + piece; ++n) {
      const float g = gain ? (*gain)[n] : 1.0f;
      sum += power[n] * g * g;
    }
    pieces.push_back(sum);
  }
  std::vector<double> blocks;
  for (size_t i = 0; i + 4 <= pieces.size(); ++i) {
    const double z = (pieces[i] + pieces[i + 1] + pieces[i + 2] + pieces[i + 3]) / static_cast<double>(block);
    if (-0.691 + 10.0 * std::log10(z + 1e-30) > -70.0) blocks.push_back(z);
  }
  if (blocks.empty()) return -70.0;
  double mean = 0.0;
  for (double z : blocks) mean += z / static_cast<double>(blocks.size());
  const double relative = mean * 0.1;  // 10 LU under the absolutely gated loudness
  double gated = 0.0;
  size_t count = 0;
  for (double z : blocks) {
    if (z > relative) {
      gated += z;
      ++count;
    }
  }
  return -0.691 + 10.0 * std::log10(gated / static_cast<double>(count));
}

// Windowed-sinc taps for the three in-between points of four-times oversampling, over x[n-3] .. x[n+4].
using Taps = std::array<std::array<float, 8>, 3>;
Taps InterpolationTaps() {
  Taps taps{};
  for (size_t phase = 0; phase < 3; ++phase) {
    const double f = 0.25 * static_cast<double>(phase + 1);
    double sum = 0.0;
    for (int k = -3; k <= 4; ++k) {
      const double u = f - k;
      const double window = 0.5 + 0.5 * std::cos(M_PI * u / 4.5);
      const double v = std::sin(M_PI * u) / (M_PI * u) * window;
      taps[phase][static_cast<size_t>(k + 3)] = static_cast<float>(v);
      sum += v;
    }
    for (float& t : taps[phase]) t = static_cast<float>(t / sum);
  }
  return taps;
}

// Gain per frame keeping peaks[n] * gain[n] * scale under the ceiling: a look-ahead minimum, averaged so it
// never steps, then released slowly.
std::vector<float> LimiterGain(const std::vector<float>& peaks, float scale, float ceiling) {
  const size_t frames = peaks.size();
  const size_t look = static_cast<size_t>(0.003 * kSampleRate);
  std::vector<float> need(frames);
  for (size_t n = 0; n < frames; ++n) {
    const float peak = peaks[n] * scale;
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
  std::vector<float> gain(frames);
  double sum = 0.0;
  const float release = 1.0f - std::exp(-1.0f / (0.08f * kSampleRate));
  float g = 1.0f;
  for (size_t n = 0; n < frames; ++n) {
    sum += ahead[n];
    if (n > look) sum -= ahead[n - look - 1];
    const size_t count = std::min(n + 1, look + 1);
    const float smooth = std::min(static_cast<float>(sum / static_cast<double>(count)), ahead[n]);
    g = std::min(smooth, g + (1.0f - g) * release);
    gain[n] = g * scale;
  }
  return gain;
}

// The larger of each frame's two channels at four times the rate, so peaks between samples count.
std::vector<float> TruePeaks(const Bus& bus) {
  static const Taps taps = InterpolationTaps();
  const size_t frames = bus.Frames();
  std::vector<float> peaks(frames, 0.0f);
  if (frames < 8) return peaks;
  std::vector<float> between(frames);
  for (const std::vector<float>* side : {&bus.l, &bus.r}) {
    const float* x = side->data();
    for (size_t n = 0; n < frames; ++n) peaks[n] = std::max(peaks[n], std::fabs(x[n]));
    // one in-between point at a time over the whole track: plain loops the compiler vectorises
    for (const auto& phase : taps) {
      std::fill(between.begin(), between.end(), 0.0f);
      for (size_t k = 0; k < 8; ++k) {
        const float tap = phase[k];
        const float* in = x + k;
        for (size_t n = 3; n + 4 < frames; ++n) between[n] += tap * in[n - 3];
      }
      for (size_t n = 0; n < frames; ++n) peaks[n] = std::max(peaks[n], std::fabs(between[n]));
    }
  }
  return peaks;
}

}  // namespace

double TruePeakDb(const Bus& bus) {
  static const Taps taps = InterpolationTaps();
  float sumOfTaps = 0.0f;  // how far an in-between point can exceed the samples around it
  for (const auto& phase : taps) {
    float sum = 0.0f;
    for (float t : phase) sum += std::fabs(t);
    sumOfTaps = std::max(sumOfTaps, sum);
  }
  float peak = 1e-9f;
  for (const std::vector<float>* side : {&bus.l, &bus.r}) {
    for (float x : *side) peak = std::max(peak, std::fabs(x));
  }
  // only the stretches loud enough to hold a higher peak between their samples are interpolated
  const float worth = peak / sumOfTaps;
  std::vector<unsigned char> worthIt(bus.Frames());
  for (const std::vector<float>* side : {&bus.l, &bus.r}) {
    const std::vector<float>& x = *side;
    std::fill(worthIt.begin(), worthIt.end(), 0);
    for (size_t n = 0; n < x.size(); ++n) {
      if (std::fabs(x[n]) < worth) continue;
      // every in-between point whose taps reach this sample
      for (size_t m = n > 4 ? n - 4 : 0; m <= n + 3 && m < x.size(); ++m) worthIt[m] = 1;
    }
    for (size_t n = 3; n + 4 < x.size(); ++n) {
      if (!worthIt[n]) continue;
      for (const auto& phase : taps) {
        float v = 0.0f;
        for (size_t k = 0; k < 8; ++k) v += phase[k] * x[n - 3 + k];
        peak = std::max(peak, std::fabs(v));
      }
    }
  }
  return 20.0 * std::log10(peak);
}

MasterReport Master(Bus& mix, double ceilingDbtp) {
  // Loudness and peaks are measured once on the unscaled mix: the limiter's gain moves slowly enough that
  // both follow it frame by frame.
  const std::vector<float> power = WeightedPower(mix);
  const std::vector<float> peaks = TruePeaks(mix);
  const float ceiling = static_cast<float>(std::pow(10.0, ceilingDbtp / 20.0));
  double gainDb = kTargetLufs - GatedLufs(power, nullptr);
  std::vector<float> gain;
  double lufs = 0.0;
  for (int pass = 0; pass < 6; ++pass) {
    gain = LimiterGain(peaks, static_cast<float>(std::pow(10.0, gainDb / 20.0)), ceiling);
    lufs = GatedLufs(power, &gain);
    if (std::fabs(kTargetLufs - lufs) < 0.05) break;
    gainDb += kTargetLufs - lufs;
  }
  for (size_t n = 0; n < mix.Frames(); ++n) {
    mix.l[n] *= gain[n];
    mix.r[n] *= gain[n];
  }
  return {.lufs = lufs};
}

}  // namespace compose
