/*
 * Averages interleaved audio to mono and feeds it hop by hop to an aubio detector, collecting the
 * time of each onset it reports. An empty result can mean unusable audio, no library or no
 * detector, not just a song without onsets.
 */
#include "import/chart/StockOnsets.h"

#include <memory>

#include "import/AubioLibrary.h"

namespace Ryzo::Scripts::Import {
namespace {

constexpr uint_t kWindow = 512;
constexpr uint_t kHop = 256;

// unique_ptr skips its deleter when it holds null, so Opened() is reached only after the library
// has made the object.
struct DeleteOnset {
  void operator()(aubio_onset_t* onset) const { AubioLibrary::Opened().del_aubio_onset(onset); }
};
struct DeleteVector {
  void operator()(fvec_t* vector) const { AubioLibrary::Opened().del_fvec(vector); }
};

}  // namespace

std::vector<double> StockOnsets(const MixedStems& audio) {
  std::vector<double> times;
  const AubioLibrary* library = AubioLibrary::Get();
  if (audio.rate <= 0 || audio.channels <= 0 || !library) return times;
  const AubioLibrary& aubio = *library;
  std::unique_ptr<aubio_onset_t, DeleteOnset> onset(
      aubio.new_aubio_onset("default", kWindow, kHop, static_cast<uint_t>(audio.rate)));
  if (!onset) return times;
  std::unique_ptr<fvec_t, DeleteVector> in(aubio.new_fvec(kHop)), out(aubio.new_fvec(2));
  const auto channels = static_cast<std::size_t>(audio.channels);
  const std::size_t frames = audio.samples.size() / channels;
  // As the tool reads its source: whole hops, the last one padded with silence.
  for (std::size_t start = 0; start < frames; start += kHop) {
    for (std::size_t i = 0; i < kHop; ++i) {
      float sum = 0;
      if (start + i < frames)
        for (std::size_t c = 0; c < channels; ++c) sum += audio.samples[(start + i) * channels + c];
      in->data[i] = sum / static_cast<float>(channels);
    }
    aubio.aubio_onset_do(onset.get(), in.get(), out.get());
    if (out->data[0] != 0) times.push_back(aubio.aubio_onset_get_last_s(onset.get()));
  }
  return times;
}

}  // namespace Ryzo::Scripts::Import
