#include "import/SongAnalysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace Ryzo::Scripts::Import {
namespace {

constexpr double kAnalysisRate = 22050;  // frames per second: onsets and beats need no more
constexpr uint_t kOnsetWindow = 2048;    // samples at the analysis rate: long enough to tell notes from noise
constexpr uint_t kOnsetHop = 256;        // samples: 11.6 ms steps of the onset curve
constexpr std::size_t kFluxLag = 2;      // hops back a spectrum is compared with: onsets build up over more than one
constexpr float kCompression = 1.0f;     // log(1 + c * magnitude): quiet partials count, loud ones do not swamp them
constexpr uint_t kTempoWindow = 512;     // samples at half the analysis rate: beats need no more
constexpr uint_t kTempoHop = 128;        // samples: 11.6 ms steps
constexpr double kLoudnessStep = 0.5;    // seconds a loudness value covers
constexpr double kSilence = -90.0;       // decibels: the level of digital silence
constexpr double kMinSection = 8.0;      // seconds
constexpr double kSectionChange = 3.0;   // decibels of loudness change that start a section

struct FvecDeleter {
  void operator()(fvec_t* v) const { del_fvec(v); }
};
struct FftDeleter {
  void operator()(aubio_fft_t* f) const { del_aubio_fft(f); }
};
struct CvecDeleter {
  void operator()(cvec_t* v) const { del_cvec(v); }
};
struct TempoDeleter {
  void operator()(aubio_tempo_t* t) const { del_aubio_tempo(t); }
};
using Fvec = std::unique_ptr<fvec_t, FvecDeleter>;

// The samples at about the analysis rate: the mean of each run of `factor` samples.
std::vector<float> Decimate(std::span<const float> mono, int factor) {
  if (factor <= 1) return {mono.begin(), mono.end()};
  std::vector<float> out(mono.size() / static_cast<std::size_t>(factor));
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (int k = 0; k < factor; ++k) sum += mono[i * static_cast<std::size_t>(factor) + static_cast<std::size_t>(k)];
    out[i] = sum / static_cast<float>(factor);
  }
  return out;
}

// Feeds the samples through `step` one hop at a time (the tail padded with silence).
template <class Step>
void ForEachHop(std::span<const float> samples, uint_t hop, Step step) {
  Fvec input(new_fvec(hop));
  for (std::size_t at = 0; at < samples.size(); at += hop) {
    const std::size_t count = std::min<std::size_t>(hop, samples.size() - at);
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), count, input->data);
    std::fill(input->data + count, input->data + hop, 0.0f);
    step(input.get());
  }
}

// The onset curve: how far the log-compressed spectrum rose over the frame two hops back, each bin against
// the loudest of it and its neighbours there, so that a held note's vibrato or slide is not heard as new
// notes while a new note or chord is. Only magnitudes are needed: the FFT is taken without the phase
// vocoder, whose phases would cost more than the rest of the analysis.
std::vector<double> OnsetCurve(std::span<const float> samples) {
  std::unique_ptr<aubio_fft_t, FftDeleter> fft(new_aubio_fft(kOnsetWindow));
  char hann[] = "hanningz";
  const Fvec window(new_aubio_window(hann, kOnsetWindow));
  const Fvec frame(new_fvec(kOnsetWindow)), complex(new_fvec(kOnsetWindow));
  const std::unique_ptr<cvec_t, CvecDeleter> spectrum(new_cvec(kOnsetWindow));
  std::vector<float> recent(kOnsetWindow, 0.0f);  // the last window of samples, oldest first
  const std::size_t bins = kOnsetWindow / 2 + 1;
  // The last kFluxLag + 1 spectra, the newest at (hop count % size).
  std::vector<std::vector<float>> spectra(kFluxLag + 1, std::vector<float>(bins, 0.0f));
  std::vector<double> curve;
  curve.reserve(samples.size() / kOnsetHop + 1);
  ForEachHop(samples, kOnsetHop, [&](fvec_t* input) {
    std::shift_left(recent.begin(), recent.end(), kOnsetHop);
    std::copy_n(input->data, kOnsetHop, recent.end() - kOnsetHop);
    for (std::size_t i = 0; i < kOnsetWindow; ++i) frame->data[i] = recent[i] * window->data[i];
    aubio_fft_do_complex(fft.get(), frame.get(), complex.get());
    aubio_fft_get_norm(complex.get(), spectrum.get());
    const std::size_t hop = curve.size();
    std::vector<float>& now = spectra[hop % spectra.size()];
    for (std::size_t k = 0; k < bins; ++k) now[k] = std::log1p(kCompression * spectrum->norm[k]);
    double flux = 0;
    if (hop >= kFluxLag) {
      const std::vector<float>& before = spectra[(hop - kFluxLag) % spectra.size()];
      for (std::size_t k = 0; k < bins; ++k) {
        const float reference = std::max({before[k], before[k > 0 ? k - 1 : k], before[k + 1 < bins ? k + 1 : k]});
        flux += std::max(0.0f, now[k] - reference);
      }
    }
    curve.push_back(flux);
  });
  return curve;
}

// Peaks of the onset curve: local maxima over about 25 ms, scored by their rise over the local median.
std::vector<Onset> PickOnsets(const std::vector<double>& curve, double rate) {
  const double frame = kOnsetHop / rate;
  const auto peakReach = static_cast<std::ptrdiff_t>(std::lround(0.025 / frame));
  const auto medianReach = static_cast<std::ptrdiff_t>(std::lround(0.35 / frame));
  const auto n = static_cast<std::ptrdiff_t>(curve.size());
  std::vector<Onset> onsets;
  std::vector<double> window;
  for (std::ptrdiff_t k = 0; k < n; ++k) {
    const double value = curve[static_cast<std::size_t>(k)];
    if (value <= 0) continue;
    bool peak = true;
    for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, k - peakReach); peak && j <= std::min(n - 1, k + peakReach); ++j)
      peak = j == k || curve[static_cast<std::size_t>(j)] < value || (j > k && curve[static_cast<std::size_t>(j)] <= value);
    if (!peak) continue;
    const auto from = std::max<std::ptrdiff_t>(0, k - medianReach);
    const auto to = std::min(n, k + medianReach + 1);
    window.assign(curve.begin() + from, curve.begin() + to);
    std::nth_element(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2), window.end());
    const double rise = value - window[window.size() / 2];
    if (rise <= 0) continue;
    onsets.push_back({.time = static_cast<double>(k) * frame, .strength = rise});
  }
  return onsets;
}

std::vector<double> RawBeats(std::span<const float> samples, double rate) {
  std::unique_ptr<aubio_tempo_t, TempoDeleter> tempo(
      new_aubio_tempo("default", kTempoWindow, kTempoHop, static_cast<uint_t>(rate)));
  Fvec output(new_fvec(1));
  std::vector<double> beats;
  ForEachHop(samples, kTempoHop, [&](fvec_t* input) {
    aubio_tempo_do(tempo.get(), input, output.get());
    if (output->data[0] != 0) beats.push_back(aubio_tempo_get_last_s(tempo.get()));
  });
  return beats;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// A beat every period over the whole song: the tracker's beats where it found them, the gaps between
// and before and after them filled at its tempo.
std::vector<double> FillBeats(const std::vector<double>& raw, double seconds, double& bpm) {
  std::vector<double> intervals;
  for (std::size_t i = 1; i < raw.size(); ++i) intervals.push_back(raw[i] - raw[i - 1]);
  double period = Median(intervals);
  if (!(period > 0.25 && period < 2.0)) period = 0.5;  // no steady beat heard: 120 beats a minute
  // Keep the tempo in the range a player feels as the beat.
  while (period < 0.4) period *= 2;
  while (period > 1.0) period /= 2;
  bpm = 60.0 / period;
  std::vector<double> kept;
  for (double t : raw)
    if (kept.empty() || t - kept.back() > 0.6 * period) kept.push_back(t);
  if (kept.empty()) kept.push_back(0.0);
  std::vector<double> beats;
  for (double t = kept.front(); t > 0; t -= period) beats.insert(beats.begin(), t);
  if (!beats.empty()) beats.pop_back();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    beats.push_back(kept[i]);
    const double next = i + 1 < kept.size() ? kept[i + 1] : seconds;
    const double gap = next - kept[i];
    const auto steps = static_cast<int>(std::lround(gap / period));
    if (steps >= 2 || i + 1 == kept.size()) {
      const int fill = i + 1 == kept.size() ? static_cast<int>(gap / period) : steps - 1;
      const double step = i + 1 == kept.size() ? period : gap / steps;
      for (int k = 1; k <= fill; ++k) beats.push_back(kept[i] + k * step);
    }
  }
  std::erase_if(beats, [seconds](double t) { return t < 0 || t >= seconds; });
  return beats;
}

std::vector<double> Loudness(std::span<const float> samples, double rate) {
  const auto step = static_cast<std::size_t>(kLoudnessStep * rate);
  std::vector<double> levels;
  for (std::size_t at = 0; at + step / 2 < samples.size(); at += step) {
    const std::size_t to = std::min(samples.size(), at + step);
    double sum = 0;
    for (std::size_t i = at; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / static_cast<double>(to - at));
    levels.push_back(std::max(kSilence, 20.0 * std::log10(rms + 1e-12)));
  }
  return levels;
}

double MeanOf(const std::vector<double>& values, std::ptrdiff_t from, std::ptrdiff_t to) {
  from = std::max<std::ptrdiff_t>(0, from);
  to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(values.size()), to);
  if (to <= from) return kSilence;
  return std::accumulate(values.begin() + from, values.begin() + to, 0.0) / static_cast<double>(to - from);
}

// Section starts where the loudness of the next stretch differs most from that of the last one.
std::vector<SongSection> Sections(const std::vector<double>& levels, const std::vector<double>& beats, double seconds) {
  const auto reach = static_cast<std::ptrdiff_t>(kMinSection / kLoudnessStep);
  const auto n = static_cast<std::ptrdiff_t>(levels.size());
  std::vector<double> novelty(levels.size(), 0.0);
  for (std::ptrdiff_t i = reach; i + reach <= n; ++i)
    novelty[static_cast<std::size_t>(i)] = std::fabs(MeanOf(levels, i, i + reach) - MeanOf(levels, i - reach, i));
  std::vector<double> starts{0.0};
  for (std::ptrdiff_t i = reach; i + reach <= n; ++i) {
    const double value = novelty[static_cast<std::size_t>(i)];
    if (value < kSectionChange) continue;
    bool peak = true;
    for (std::ptrdiff_t j = i - reach; peak && j <= std::min(n - 1, i + reach); ++j)
      peak = j == i || novelty[static_cast<std::size_t>(j)] < value || (j > i && novelty[static_cast<std::size_t>(j)] <= value);
    if (!peak) continue;
    double t = static_cast<double>(i) * kLoudnessStep;
    // Sections begin on a bar: the nearest fourth beat.
    double best = t;
    for (std::size_t b = 0; b < beats.size(); b += 4)
      if (std::fabs(beats[b] - t) < std::fabs(best - t) || best == t) best = beats[b];
    if (std::fabs(best - t) < 2.0) t = best;
    if (t - starts.back() >= kMinSection && seconds - t >= kMinSection) starts.push_back(t);
  }
  std::vector<SongSection> sections;
  for (std::size_t s = 0; s < starts.size(); ++s) {
    const double end = s + 1 < starts.size() ? starts[s + 1] : seconds;
    const auto from = static_cast<std::ptrdiff_t>(starts[s] / kLoudnessStep);
    const auto to = static_cast<std::ptrdiff_t>(std::ceil(end / kLoudnessStep));
    sections.push_back({.start = starts[s], .end = end, .loudness = MeanOf(levels, from, to)});
  }
  return sections;
}

}  // namespace

std::vector<double> SongAnalysis::Grid(int division) const {
  std::vector<double> grid;
  for (std::size_t b = 0; b + 1 < beats.size(); ++b)
    for (int k = 0; k < division; ++k) grid.push_back(beats[b] + (beats[b + 1] - beats[b]) * k / division);
  if (!beats.empty()) grid.push_back(beats.back());
  return grid;
}

SongAnalysis AnalyseSong(std::span<const float> mono, int rate) {
  const int factor = std::max(1, static_cast<int>(std::lround(rate / kAnalysisRate)));
  const std::vector<float> samples = Decimate(mono, factor);
  const double analysisRate = static_cast<double>(rate) / factor;
  SongAnalysis analysis;
  analysis.seconds = rate > 0 ? static_cast<double>(mono.size()) / rate : 0.0;
  analysis.onsets = PickOnsets(OnsetCurve(samples), analysisRate);
  analysis.beats = FillBeats(RawBeats(Decimate(samples, 2), analysisRate / 2), analysis.seconds, analysis.bpm);
  const std::vector<double> levels = Loudness(samples, analysisRate);
  analysis.sections = Sections(levels, analysis.beats, analysis.seconds);
  const auto span = static_cast<std::ptrdiff_t>(4.0 / kLoudnessStep);
  analysis.peakLoudness = kSilence;
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(levels.size()); ++i)
    analysis.peakLoudness = std::max(analysis.peakLoudness, MeanOf(levels, i, i + span));
  return analysis;
}

}  // namespace Ryzo::Scripts::Import
