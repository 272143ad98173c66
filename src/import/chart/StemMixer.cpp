// MixStems (declared in ChartFolder.h): the stems of a chart folder summed into the track the player hears.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "import/chart/ChartFolder.h"

namespace Ryzo::Scripts::Import {
namespace {

struct CloseSndFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

struct Stem {
  std::vector<float> samples;  // interleaved
  int rate = 0;
  int channels = 0;
};

std::variant<Stem, std::string> Decode(const std::filesystem::path& path) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, CloseSndFile> file(sf_open(path.c_str(), SFM_READ, &info));
  const std::string name = path.filename().string();
  if (!file) return name + ": " + sf_strerror(nullptr);
  if (info.channels < 1 || info.samplerate < 1) return name + ": no audio channels";
  Stem stem{.rate = info.samplerate, .channels = info.channels};
  constexpr sf_count_t kBlockFrames = 16384;
  std::vector<float> block(static_cast<std::size_t>(kBlockFrames * info.channels));
  while (true) {
    const sf_count_t frames = sf_readf_float(file.get(), block.data(), kBlockFrames);
    if (frames <= 0) break;
    stem.samples.insert(stem.samples.end(), block.begin(), block.begin() + frames * info.channels);
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) return name + ": " + sf_strerror(file.get());
  return stem;
}

// Adds `stem` into `mix` (frames of `channels`), growing the mix to the stem's length.
void AddInto(std::vector<float>& mix, int channels, const Stem& stem) {
  const std::size_t frames = stem.samples.size() / static_cast<std::size_t>(stem.channels);
  if (mix.size() < frames * channels) mix.resize(frames * channels, 0.0f);
  for (std::size_t f = 0; f < frames; ++f) {
    const float* in = &stem.samples[f * stem.channels];
    float* out = &mix[f * channels];
    if (channels == 1) {
      out[0] += stem.channels == 1 ? in[0] : 0.5f * (in[0] + in[1]);
    } else {
      out[0] += in[0];
      out[1] += stem.channels == 1 ? in[0] : in[1];
    }
  }
}

}  // namespace

std::variant<MixedStems, std::string> MixStems(const std::vector<std::filesystem::path>& stems) {
  if (stems.empty()) return std::string("no stems to mix");
  MixedStems mix;
  for (const auto& path : stems) {
    auto decoded = Decode(path);
    if (auto* error = std::get_if<std::string>(&decoded)) return *error;
    const Stem& stem = std::get<Stem>(decoded);
    if (mix.rate == 0) {
      mix.rate = stem.rate;
      mix.channels = std::min(stem.channels, 2);
    } else if (stem.rate != mix.rate) {
      return path.filename().string() + " plays at " + std::to_string(stem.rate) + " Hz, the song at " +
             std::to_string(mix.rate) + " Hz";
    }
    AddInto(mix.samples, mix.channels, stem);
  }
  float peak = 0;
  for (float s : mix.samples) peak = std::max(peak, std::abs(s));
  if (peak > 1.0f)
    for (float& s : mix.samples) s /= peak;
  return mix;
}

}  // namespace Ryzo::Scripts::Import
