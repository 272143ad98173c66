/*
 * Measures level, loudness, stereo width, spectrum, onsets and tempo of stereo audio, and parses
 * beat map text into tables of numbers. The level and loudness functions read both channels, while
 * the spectrum and the aubio analysers work on the mono mix. Many loops index the right channel by
 * the left one's size, so both must have the same length. Library objects are made and freed
 * within each call, so no state passes from one measurement to the next.
 */
#include "SongAnalysis.h"

#include <aubio/aubio.h>
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace songs {
namespace {

// Keeps empty pieces: "a,,b" gives three, a trailing separator adds an empty last one, and empty
// text gives one empty piece. The result therefore always has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

double Number(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // Text that does not start with a number counts as 0, and anything after a leading number is
  // ignored, so "12ab" reads as 12.
  return end == s.c_str() ? 0.0 : v;
}

std::vector<float> Mono(const Audio& audio) {
  std::vector<float> mono(audio.left.size());
  // Halving the sum keeps the mix within the range of its channels. Parts in opposite phase cancel
  // out.
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (audio.left[i] + audio.right[i]);
  return mono;
}

}  // namespace

double PeakDb(const Audio& audio) {
  // Starting above zero keeps the logarithm finite, so silence reads as -180 dB.
  float peak = 1e-9f;
  for (const auto* ch : {&audio.left, &audio.right}) {
    for (float x : *ch) peak = std::max(peak, std::fabs(x));
  }
  return 20.0 * std::log10(peak);
}

double DcOffset(const Audio& audio) {
  double worst = 0.0;
  for (const auto* ch : {&audio.left, &audio.right}) {
    double sum = 0.0;
    for (float x : *ch) sum += x;
    // Each channel is judged alone, so opposite offsets cannot cancel out. The lower bound of 1
    // avoids dividing by zero on an empty channel.
    worst = std::max(worst, std::fabs(sum / std::max<size_t>(1, ch->size())));
  }
  return worst;
}

// Gated loudness from plain mean square power, without frequency weighting, over blocks of 0.4 s
// that overlap by half. At 44100 Hz a block is 17640 samples and the step 8820. A range with no
// block above the floor gives -100.
double LoudnessDb(const Audio& audio, double from, double to) {
  const size_t block = static_cast<size_t>(0.4 * audio.sampleRate);
  const size_t begin = static_cast<size_t>(std::max(0.0, from) * audio.sampleRate);
  // Capping `to` before the conversion keeps a huge or infinite end within what size_t can hold;
  // the range then stops at the end of the track.
  const size_t end = std::min(audio.left.size(), static_cast<size_t>(std::min(to, 1e6) * audio.sampleRate));
  std::vector<double> blocks;
  for (size_t s = begin; s + block <= end; s += block / 2) {
    double sum = 0.0;
    for (size_t i = s; i < s + block; ++i) sum += 0.5 * (audio.left[i] * audio.left[i] + audio.right[i] * audio.right[i]);
    // Drops near-silent blocks: a mean square of 1e-5 is -50 dB.
    if (sum / block > 1e-5) blocks.push_back(sum / block);
  }
  if (blocks.empty()) return -100.0;
  double mean = 0.0;
  for (double b : blocks) mean += b / blocks.size();
  double gated = 0.0;
  int count = 0;
  for (double b : blocks) {
    // Leaves out blocks more than 10 dB under the mean, so quiet passages do not pull the result
    // down. The loudest block is never below the mean, so `count` is at least 1.
    if (b > 0.1 * mean) {
      gated += b;
      ++count;
    }
  }
  return 10.0 * std::log10(gated / count);
}

// Runs libebur128 in `mode` over the whole track.
template <class Read>
static double R128(const Audio& audio, int mode, Read read) {
  ebur128_state* state = ebur128_init(2, static_cast<unsigned long>(audio.sampleRate), mode);
  // libebur128 takes interleaved frames: left, right, left, right.
  std::vector<float> frames(2 * audio.left.size());
  for (size_t i = 0; i < audio.left.size(); ++i) {
    frames[2 * i] = audio.left[i];
    frames[2 * i + 1] = audio.right[i];
  }
  ebur128_add_frames_float(state, frames.data(), audio.left.size());
  // The value must be read before the state is destroyed, and `read` may ask only for what `mode`
  // makes the library compute.
  const double value = read(state);
  ebur128_destroy(&state);
  return value;
}

double IntegratedLufs(const Audio& audio) {
  return R128(audio, EBUR128_MODE_I, [](ebur128_state* state) {
    double lufs = 0.0;
    ebur128_loudness_global(state, &lufs);
    return lufs;
  });
}

double TruePeakDb(const Audio& audio) {
  return R128(audio, EBUR128_MODE_TRUE_PEAK, [](ebur128_state* state) {
    // The library returns a linear peak that includes estimates between samples, so it can exceed
    // the sample peak. The floor makes silence -180 dB.
    double peak = 1e-9;
    for (unsigned channel = 0; channel < 2; ++channel) {
      double p = 0.0;
      ebur128_true_peak(state, channel, &p);
      peak = std::max(peak, p);
    }
    return 20.0 * std::log10(peak);
  });
}

double SideUnderMidDb(const Audio& audio) {
  // The tiny starting values keep the ratio defined. Sound in one channel only gives equal mid and
  // side, so 0 dB; identical channels give a very low figure.
  double mid = 1e-12, side = 1e-12;
  for (size_t i = 0; i < audio.left.size(); ++i) {
    const double m = 0.5 * (audio.left[i] + audio.right[i]), s = 0.5 * (audio.left[i] - audio.right[i]);
    mid += m * m;
    side += s * s;
  }
  return 10.0 * std::log10(side / mid);
}

Spectrum AverageSpectrum(const Audio& audio) {
  constexpr uint_t kSize = 4096;
  const std::vector<float> mono = Mono(audio);
  aubio_fft_t* fft = new_aubio_fft(kSize);
  fvec_t* in = new_fvec(kSize);
  cvec_t* out = new_cvec(kSize);
  Spectrum spectrum;
  spectrum.binHz = static_cast<double>(audio.sampleRate) / kSize;
  // A real signal of 4096 samples has 2049 distinct bins, from 0 Hz to half the sample rate.
  spectrum.power.assign(kSize / 2 + 1, 0.0);
  // Frames do not overlap, and a tail shorter than one frame is dropped. Power is summed over the
  // frames and not divided by their number, so a longer track reads higher.
  for (size_t start = 0; start + kSize <= mono.size(); start += kSize) {
    for (uint_t i = 0; i < kSize; ++i) {
      // The Hann window fades each frame in and out, which limits leakage from its cut edges into
      // other bins.
      const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / kSize);
      in->data[i] = static_cast<float>(mono[start + i] * hann);
    }
    aubio_fft_do(fft, in, out);
    for (size_t k = 0; k < spectrum.power.size(); ++k) spectrum.power[k] += static_cast<double>(out->norm[k]) * out->norm[k];
  }
  del_cvec(out);
  del_fvec(in);
  del_aubio_fft(fft);
  return spectrum;
}

double Spectrum::BandDb(double fromHz, double toHz) const {
  double sum = 1e-20;
  for (size_t k = 0; k < power.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    // The upper edge is excluded, so bands that touch never count a bin twice.
    if (f >= fromHz && f < toHz) sum += power[k];
  }
  return 10.0 * std::log10(sum);
}

std::vector<double> Spectrum::ThirdOctaveShape() const {
  std::vector<double> bands;
  // Centres rise by a third of an octave and each band reaches a sixth to either side, so
  // neighbours meet: the band at 50 Hz spans about 44.5 to 56.1 Hz.
  for (double centre = 50.0; centre <= 16000.0; centre *= std::pow(2.0, 1.0 / 3.0))
    bands.push_back(BandDb(centre * std::pow(2.0, -1.0 / 6.0), centre * std::pow(2.0, 1.0 / 6.0)));
  double mean = 0.0;
  for (double b : bands) mean += b / static_cast<double>(bands.size());
  // Taking off the mean leaves only the tonal balance, so track length and overall level drop out
  // of comparisons.
  for (double& b : bands) b -= mean;
  return bands;
}

// Root mean square difference over the bands both shapes have; extra bands in the longer one are
// ignored, and an empty shape gives 0.
double ShapeDistanceDb(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// Feeds the mono mix to `step` one hop at a time, as aubio's analysers expect it.
template <class Step>
static void ForEachHop(const Audio& audio, uint_t hop, Step step) {
  const std::vector<float> mono = Mono(audio);
  fvec_t* in = new_fvec(hop);
  for (size_t start = 0; start + hop <= mono.size(); start += hop) {
    // One buffer is refilled for every hop, so `step` must use it before returning. Samples that
    // do not fill a last hop are skipped.
    std::copy(mono.begin() + static_cast<long>(start), mono.begin() + static_cast<long>(start + hop), in->data);
    step(in);
  }
  del_fvec(in);
}

std::vector<double> AubioOnsets(const Audio& audio) {
  constexpr uint_t kWindow = 1024, kHop = 256;
  aubio_onset_t* onset = new_aubio_onset("complex", kWindow, kHop, static_cast<uint_t>(audio.sampleRate));
  fvec_t* out = new_fvec(1);
  std::vector<double> times;
  ForEachHop(audio, kHop, [&](fvec_t* in) {
    aubio_onset_do(onset, in, out);
    // aubio sets the output to nonzero when it detects an onset in this hop; the time in seconds
    // is then asked for separately.
    if (out->data[0] != 0) times.push_back(aubio_onset_get_last_s(onset));
  });
  del_fvec(out);
  del_aubio_onset(onset);
  return times;
}

double AubioTempo(const Audio& audio) {
  // aubio's own defaults for beat tracking; it reads about 1 to 2 % fast on these songs at this hop
  constexpr uint_t kWindow = 1024, kHop = 512;
  aubio_tempo_t* tempo = new_aubio_tempo("default", kWindow, kHop, static_cast<uint_t>(audio.sampleRate));
  fvec_t* out = new_fvec(2);
  std::vector<double> estimates;
  ForEachHop(audio, kHop, [&](fvec_t* in) {
    aubio_tempo_do(tempo, in, out);
    // Takes an estimate only on a detected beat, and leaves out zeros, which mean there is no
    // tempo yet.
    if (out->data[0] != 0 && aubio_tempo_get_bpm(tempo) > 0) estimates.push_back(aubio_tempo_get_bpm(tempo));
  });
  del_fvec(out);
  del_aubio_tempo(tempo);
  if (estimates.empty()) return 0.0;
  // the median over every beat: the estimate aubio holds for most of the song
  std::nth_element(estimates.begin(), estimates.begin() + static_cast<long>(estimates.size() / 2), estimates.end());
  // An even number of estimates gives the upper of the two middle ones: 118, 120, 121 and 240 give
  // 121, and the doubled reading has no pull.
  return estimates[estimates.size() / 2];
}

std::vector<double> Table::Column(const std::string& name) const {
  const auto it = std::find(columns.begin(), columns.end(), name);
  std::vector<double> out;
  // A missing column yields one zero per row, so the result is as long as the table either way.
  // Rows must be as wide as the header, which ReadBeatMap ensures.
  for (const auto& row : rows) out.push_back(it == columns.end() ? 0.0 : Number(row[static_cast<size_t>(it - columns.begin())]));
  return out;
}

// The pointer leads into this object's own map, so it must not outlive the object; an unknown name
// gives null.
const Table* BeatMapText::Mark(const std::string& name) const {
  const auto it = marks.find(name);
  return it == marks.end() ? nullptr : &it->second;
}

// Six fields are split by '|', and the sixth holds marks split by '&', each a name, column names
// and values split by '#'. A mark "tiles#time,x#1,0,2,1" becomes the rows {1, 0} and {2, 1}. Too
// few fields give no map, while a mark with too few parts is skipped.
std::optional<BeatMapText> ReadBeatMap(const std::string& text) {
  const auto pieces = Split(text, '|');
  if (pieces.size() < 6) return std::nullopt;
  BeatMapText map;
  map.bpm = Number(pieces[0]);
  map.audioStartTime = Number(pieces[1]);
  map.runDuration = Number(pieces[2]);
  map.songName = pieces[3];
  map.authorName = pieces[4];
  for (const std::string& markText : Split(pieces[5], '&')) {
    const auto parts = Split(markText, '#');
    if (parts.size() < 3) continue;
    Table table;
    table.columns = Split(parts[1], ',');
    const auto values = Split(parts[2], ',');
    const size_t n = table.columns.size();
    // `n` is at least 1 because Split never returns nothing, so the loop always advances. Values
    // that do not fill a last row are dropped.
    for (size_t start = 0; start + n <= values.size(); start += n)
      table.rows.emplace_back(values.begin() + static_cast<long>(start), values.begin() + static_cast<long>(start + n));
    // When a name comes twice, the first table is kept.
    map.marks.try_emplace(parts[0], std::move(table));
  }
  return map;
}

// Turns a time into a position along the tiles, with tile 0 placed at time 0. For tiles at 1 and 3
// s, t = 2 lies halfway between tiles 1 and 2 and gives 1.5. The times must ascend.
double FractionalTileIndex(const std::vector<double>& tileTimes, double t) {
  std::vector<double> times{0.0};
  times.insert(times.end(), tileTimes.begin(), tileTimes.end());
  if (t <= times.front()) return 0.0;
  // Times past the end hold at the last tile. With both ends handled, the search below stops
  // inside the list, at a gap longer than zero.
  if (t >= times.back()) return static_cast<double>(times.size() - 1);
  size_t k = 1;
  while (t > times[k]) ++k;
  return static_cast<double>(k - 1) + (t - times[k - 1]) / (times[k] - times[k - 1]);
}

}  // namespace songs
