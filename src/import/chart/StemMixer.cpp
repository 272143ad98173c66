// MixStems (declared in ChartFolder.h): the stems of a chart folder summed into the track the player hears.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "import/chart/ChartFolder.h"

namespace Ryzo::Scripts::Import {
namespace {

struct CloseSndFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// Adds `frames` frames of `in` (interleaved, `inChannels`) into the mix from frame `at`, growing it as needed.
void AddInto(MixedStems& mix, std::size_t at, const float* in, std::size_t frames, int inChannels) {
  const auto channels = static_cast<std::size_t>(mix.channels);
  if (mix.samples.size() < (at + frames) * channels) mix.samples.resize((at + frames) * channels, 0.0f);
  float* out = mix.samples.data() + at * channels;
  for (std::size_t f = 0; f < frames; ++f, in += inChannels, out += channels) {
    if (channels == 1) {
      out[0] += inChannels == 1 ? in[0] : 0.5f * (in[0] + in[1]);
    } else {
      out[0] += in[0];
      out[1] += inChannels == 1 ? in[0] : in[1];
    }
  }
}

// Decodes one stem into the mix block by block, so no stem is ever held whole beside it.
std::optional<std::string> AddStem(MixedStems& mix, const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  SF_INFO info{};
  std::unique_ptr<SNDFILE, CloseSndFile> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return name + ": " + sf_strerror(nullptr);
  if (info.channels < 1 || info.samplerate < 1) return name + ": no audio channels";
  if (mix.rate == 0) {
    mix.rate = info.samplerate;
    mix.channels = std::min(info.channels, 2);
  } else if (info.samplerate != mix.rate) {
    return name + " plays at " + std::to_string(info.samplerate) + " Hz, the song at " + std::to_string(mix.rate) +
           " Hz";
  }
  // The header's length, where it gives one, spares the mix its regrowth.
  if (info.frames > 0)
    mix.samples.reserve(std::max(mix.samples.size(), static_cast<std::size_t>(info.frames) * mix.channels));
  constexpr sf_count_t kBlockFrames = 16384;
  std::vector<float> block(static_cast<std::size_t>(kBlockFrames * info.channels));
  std::size_t at = 0;
  while (true) {
    const sf_count_t frames = sf_readf_float(file.get(), block.data(), kBlockFrames);
    if (frames <= 0) break;
    AddInto(mix, at, block.data(), static_cast<std::size_t>(frames), info.channels);
    at += static_cast<std::size_t>(frames);
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) return name + ": " + sf_strerror(file.get());
  return std::nullopt;
}

}  // namespace

std::variant<MixedStems, std::string> MixStems(const std::vector<std::filesystem::path>& stems) {
  if (stems.empty()) return std::string("no stems to mix");
  MixedStems mix;
  for (const auto& path : stems)
    if (auto error = AddStem(mix, path)) return *error;
  float peak = 0;
  for (float s : mix.samples) peak = std::max(peak, std::abs(s));
  if (peak > 1.0f)
    for (float& s : mix.samples) s /= peak;
  return mix;
}

}  // namespace Ryzo::Scripts::Import
