#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Assert.h"

namespace engine {
namespace {

// An in-memory file for sf_open_virtual.
struct MemoryFile {
  std::span<const std::byte> bytes;
  sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->bytes.size());
  sf_count_t target = offset;
  if (whence == SEEK_CUR) target += file->position;
  if (whence == SEEK_END) target += size;
  if (target < 0 || target > size) return -1;
  file->position = target;
  return target;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->bytes.size());
  const sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, count);
  if (n > 0) std::memcpy(destination, file->bytes.data() + file->position, static_cast<size_t>(n));
  file->position += n;
  return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

struct Closer {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, Closer>;

using Progress = AudioClipLoad::Progress;

std::int16_t ToSample(float value) {
  return static_cast<std::int16_t>(std::lrint(std::clamp(value, -1.0f, 32767.0f / 32768.0f) * 32768.0f));
}

// Reads the whole stream in blocks so progress can be reported and a cancel noticed between them.
AudioClipResult ReadAll(SndFile file, const SF_INFO& info, std::string name, const Progress& progress,
                        const std::atomic<bool>* cancel) {
  if (info.channels < 1 || info.samplerate < 1) return {nullptr, "audio stream has no channels or rate"};
  // Read as normalised floats and convert here: libsndfile's own float-to-short scaling is not the same
  // for every codec.
  const int sourceChannels = info.channels;
  const int channels = std::min(sourceChannels, 2);  // beyond stereo only the front pair is kept
  const bool knownLength = info.frames > 0 && info.frames < SF_COUNT_MAX;

  std::vector<std::int16_t> samples;
  if (knownLength) samples.reserve(static_cast<size_t>(info.frames) * channels);
  constexpr sf_count_t kBlockFrames = 16384;
  std::vector<float> block(static_cast<size_t>(kBlockFrames) * sourceChannels);
  sf_count_t framesRead = 0;
  while (true) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return {nullptr, "decode cancelled"};
    const sf_count_t n = sf_readf_float(file.get(), block.data(), kBlockFrames);
    if (n <= 0) break;
    for (sf_count_t frame = 0; frame < n; ++frame) {
      const float* in = block.data() + frame * sourceChannels;
      for (int c = 0; c < channels; ++c) samples.push_back(ToSample(in[c]));
    }
    framesRead += n;
    if (progress && knownLength) progress(std::min(1.0f, static_cast<float>(framesRead) / info.frames));
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) return {nullptr, sf_strerror(file.get())};
  if (framesRead == 0) return {nullptr, "audio stream holds no samples"};
  if (progress) progress(1.0f);
  return {AudioClip::FromSamples(std::move(name), info.samplerate, channels, std::move(samples)), ""};
}

AudioClipResult LoadPath(const std::filesystem::path& path, const Progress& progress,
                         const std::atomic<bool>* cancel) {
  SF_INFO info{};
  SndFile file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return {nullptr, std::string("cannot decode ") + path.filename().string() + ": " + sf_strerror(nullptr)};
  return ReadAll(std::move(file), info, path.stem().string(), progress, cancel);
}

AudioClipResult DecodeBytes(std::span<const std::byte> bytes, std::string name, const Progress& progress,
                            const std::atomic<bool>* cancel) {
  MemoryFile memory{bytes};
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  SndFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
  if (!file) return {nullptr, "cannot decode " + name + ": " + sf_strerror(nullptr)};
  return ReadAll(std::move(file), info, std::move(name), progress, cancel);
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), data_(std::move(samples)) {
  PH_ASSERT(channels == 1 || channels == 2, "clips hold mono or stereo samples");
  PH_ASSERT(frequency > 0, "a clip needs a sample rate");
  PH_ASSERT(data_.size() % channels == 0, "interleaved samples come in whole frames");
  frames_ = static_cast<std::int64_t>(data_.size()) / channels;
}

AudioClipResult AudioClip::Load(const std::filesystem::path& path) { return LoadPath(path, {}, nullptr); }

AudioClipResult AudioClip::Decode(std::span<const std::byte> bytes, std::string name) {
  return DecodeBytes(bytes, std::move(name), {}, nullptr);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                        std::vector<std::int16_t> samples) {
  return std::make_shared<const AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Launch(Work work) {
  auto load = std::make_shared<AudioClipLoad>();
  AudioClipLoad* self = load.get();
  // The thread only touches the handle, which joins it before it goes.
  load->thread_ = std::thread([self, work = std::move(work)] {
    self->result_ = work([self](float p) { self->progress_.store(p, std::memory_order_relaxed); }, &self->cancel_);
    self->done_.store(true, std::memory_order_release);
  });
  return load;
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Start(std::filesystem::path path) {
  return Launch([path = std::move(path)](const Progress& progress, const std::atomic<bool>* cancel) {
    return LoadPath(path, progress, cancel);
  });
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Start(std::vector<std::byte> bytes, std::string name) {
  return Launch([bytes = std::move(bytes), name = std::move(name)](const Progress& progress,
                                                                   const std::atomic<bool>* cancel) {
    return DecodeBytes(bytes, name, progress, cancel);
  });
}

AudioClipLoad::~AudioClipLoad() {
  cancel_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

const AudioClipResult& AudioClipLoad::result() const {
  PH_ASSERT(isDone(), "a decode's result is read only once it is done");
  return result_;
}

}  // namespace engine
