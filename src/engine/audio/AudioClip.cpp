/*
 * Opens encoded audio through libsndfile and turns it into clips that either hold all their
 * samples or keep only a source to decode from later. The four public openers each build a Source
 * and pass it to Start, which opens a decoder, checks the header against the length limit and
 * picks one of the two forms. A streamed clip hands out a new decoder on each OpenDecoder call, so
 * readers do not share a position. AudioClipLoad runs the same opening on a thread and publishes
 * the result through an atomic flag.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Assert.h"

namespace engine {
namespace {

// An in-memory file for sf_open_virtual.
struct MemoryFile {
  // A view only: the owner of the bytes must outlive the decoder reading them.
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
  // The end itself is a valid position. A refused seek leaves the position where it was.
  if (target < 0 || target > size) return -1;
  file->position = target;
  return target;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->bytes.size());
  // Near the end the read comes up short: at position 90 of 100 bytes a request for 20 gives 10,
  // and the next one gives 0.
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

std::int16_t ToSample(float value) {
  // The upper bound lies one step below 1.0 because 32768 does not fit an int16: 1.0 gives 32767,
  // 0.5 gives 16384 and -1.0 gives -32768.
  return static_cast<std::int16_t>(std::lrint(std::clamp(value, -1.0f, 32767.0f / 32768.0f) * 32768.0f));
}

std::string TooLong(const std::string& file, double seconds) {
  char line[256];
  std::snprintf(line, sizeof line, "%s lasts %.0f minutes: songs longer than %.0f minutes are refused", file.c_str(),
                seconds / 60, kMaxSongSeconds / 60);
  return line;
}

// libsndfile over a file on disk or a file in memory.
class SndDecoder final : public AudioDecoder {
 public:
  static std::unique_ptr<SndDecoder> OpenPath(const std::filesystem::path& path) {
    auto decoder = std::unique_ptr<SndDecoder>(new SndDecoder);
    decoder->file_.reset(sf_open(path.c_str(), SFM_READ, &decoder->info_));
    return decoder->file_ ? std::move(decoder) : nullptr;
  }
  static std::unique_ptr<SndDecoder> OpenMemory(std::span<const std::byte> bytes) {
    auto decoder = std::unique_ptr<SndDecoder>(new SndDecoder);
    decoder->memory_.bytes = bytes;
    // libsndfile keeps the pointers to io_ and memory_, so the decoder must stay at one address.
    // It lives on the heap, and returning the unique_ptr does not move it.
    decoder->file_.reset(sf_open_virtual(&decoder->io_, SFM_READ, &decoder->info_, &decoder->memory_));
    return decoder->file_ ? std::move(decoder) : nullptr;
  }

  const SF_INFO& info() const { return info_; }
  SNDFILE* file() const { return file_.get(); }

  // Read as normalised floats and convert here: libsndfile's own float-to-short scaling is not the same
  // for every codec.
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    // The caller's buffer needs room for frames times this count, while block_ holds all the
    // file's channels. A six-channel file advances six floats per frame and writes the first two.
    const int channels = std::min(info_.channels, 2);
    std::int64_t done = 0;
    while (done < frames) {
      // Blocks bound the scratch buffer: 40000 frames are read as 16384, 16384 and 7232.
      const std::int64_t want = std::min(frames - done, kBlockFrames);
      block_.resize(static_cast<size_t>(want * info_.channels));
      const sf_count_t n = sf_readf_float(file_.get(), block_.data(), want);
      if (n <= 0) break;
      for (const float* in = block_.data(); in < block_.data() + n * info_.channels; in += info_.channels)
        for (int c = 0; c < channels; ++c) *out++ = ToSample(in[c]);
      done += n;
      if (n < want) break;
    }
    return done;
  }

  bool Seek(std::int64_t frame) override {
    // Seeks near the end of a Vorbis stream land on the asked frame but decode the wrong samples, so
    // there the decoder seeks to the start of that zone and reads forward.
    constexpr double kUntrustedTailSeconds = 2.0;
    const auto trusted = std::max<std::int64_t>(
        0, info_.frames - static_cast<std::int64_t>(kUntrustedTailSeconds * info_.samplerate));
    // At 48000 Hz a file of 480000 frames is trusted up to 384000, so a seek to 432000 goes to
    // 384000 and decodes 48000 frames forward. Files under two seconds start from 0.
    std::int64_t from = std::min(frame, trusted);
    if (sf_seek(file_.get(), from, SEEK_SET) != from) {
      // When the direct seek is refused, decoding from the start still reaches the exact frame,
      // only more slowly.
      from = 0;
      if (sf_seek(file_.get(), 0, SEEK_SET) != 0) return false;
    }
    block_.resize(static_cast<size_t>(kBlockFrames * info_.channels));
    while (from < frame) {
      const sf_count_t n = sf_readf_float(file_.get(), block_.data(), std::min(kBlockFrames, frame - from));
      // The stream ended or failed before the asked frame.
      if (n <= 0) return false;
      from += n;
    }
    return true;
  }

 private:
  static constexpr std::int64_t kBlockFrames = 16384;
  SndDecoder() = default;
  std::vector<float> block_;
  MemoryFile memory_;
  SF_VIRTUAL_IO io_{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info_{};
  // Declared last so that it is destroyed first: sf_close runs while io_ and memory_ still exist.
  SndFile file_;
};

// Every frame to the end, converted to the clip's channels; refuses a stream that runs past the limit.
AudioClipResult ReadAll(SndDecoder& decoder, std::vector<std::int16_t>& samples, const std::string& file) {
  const SF_INFO& info = decoder.info();
  const int channels = std::min(info.channels, 2);
  // Counted on decoded frames, since the header may give no usable length.
  const auto limit = static_cast<std::int64_t>(kMaxSongSeconds * info.samplerate);
  constexpr std::int64_t kStepFrames = 16384;
  std::int64_t frames = 0;
  while (true) {
    // Grows one step ahead of the data and is trimmed after the loop: 20000 frames take two steps,
    // 32768 frames of room, then shrink to 20000.
    samples.resize(static_cast<size_t>((frames + kStepFrames) * channels));
    const std::int64_t n = decoder.Read(samples.data() + frames * channels, kStepFrames);
    frames += std::max<std::int64_t>(n, 0);
    if (frames > limit) return {nullptr, TooLong(file, static_cast<double>(frames) / info.samplerate)};
    if (n < kStepFrames) break;
  }
  samples.resize(static_cast<size_t>(frames * channels));
  samples.shrink_to_fit();
  // Read stops the same way at the end and on an error, so only this check tells a broken stream
  // from a finished one.
  if (sf_error(decoder.file()) != SF_ERR_NO_ERROR) return {nullptr, file + ": " + sf_strerror(decoder.file())};
  if (samples.empty()) return {nullptr, file + ": the audio stream holds no samples"};
  return {};
}

}  // namespace

// Where a clip's encoded file is: a path, or bytes it keeps.
struct AudioClip::Source {
  // Used only when inMemory is false; bytes is used only when it is true.
  std::filesystem::path path;
  std::vector<std::byte> bytes;
  bool inMemory = false;

  // An in-memory decoder views this object's bytes, so the Source, and the clip that holds it,
  // must outlive the decoder.
  std::unique_ptr<SndDecoder> Open() const {
    return inMemory ? SndDecoder::OpenMemory(bytes) : SndDecoder::OpenPath(path);
  }
};

// Sets the header fields only; the caller then fills in either samples_ or source_.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::int64_t frames)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), frames_(frames) {
  PH_ASSERT(channels == 1 || channels == 2, "clips hold mono or stereo samples");
  PH_ASSERT(frequency > 0, "a clip needs a sample rate");
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                        std::vector<std::int16_t> samples) {
  PH_ASSERT(channels == 1 || channels == 2, "clips hold mono or stereo samples");
  PH_ASSERT(samples.size() % channels == 0, "interleaved samples come in whole frames");
  // 88200 stereo samples make 44100 frames, one second at 44100 Hz.
  const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frequency, channels, frames));
  clip->samples_ = std::move(samples);
  return clip;
}

AudioClipResult AudioClip::Start(std::shared_ptr<const Source> source, std::string name, bool decodeWhole) {
  // Taken before name is moved into the clip, as later error lines still need it.
  const std::string file = source->inMemory ? name : source->path.filename().string();
  auto decoder = source->Open();
  // With no open file to ask, a null handle gives libsndfile's error for the failed open.
  if (!decoder) return {nullptr, "cannot decode " + file + ": " + sf_strerror(nullptr)};
  const SF_INFO& info = decoder->info();
  // Must come before the length checks, which divide by the rate.
  if (info.channels < 1 || info.samplerate < 1) return {nullptr, file + ": the audio stream has no channels or rate"};
  // libsndfile reports SF_COUNT_MAX when it cannot tell the length.
  const bool knownLength = info.frames > 0 && info.frames < SF_COUNT_MAX;
  if (knownLength && static_cast<double>(info.frames) > kMaxSongSeconds * info.samplerate)
    return {nullptr, TooLong(file, static_cast<double>(info.frames) / info.samplerate)};

  const int channels = std::min(info.channels, 2);
  // Streaming needs a length for the clip and a file that can seek; without either the clip is
  // decoded whole. At 44100 Hz the threshold is 441000 frames, so 12 seconds (529200) stream and 8
  // seconds do not.
  const bool streams = knownLength && info.seekable && !decodeWhole &&
                       static_cast<double>(info.frames) > kDecodeWholeSeconds * info.samplerate;
  if (!streams) {
    std::vector<std::int16_t> samples;
    // Success is an empty error here: ReadAll fills samples and returns no clip, so testing the
    // result as a bool would read as failure.
    if (AudioClipResult failed = ReadAll(*decoder, samples, file); !failed.error.empty()) return failed;
    return {FromSamples(std::move(name), info.samplerate, channels, std::move(samples)), ""};
  }
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), info.samplerate, channels, info.frames));
  clip->streamed_ = true;
  clip->source_ = std::move(source);
  return {std::move(clip), ""};
}

std::size_t AudioClip::memoryBytes() const {
  // A clip streamed from a path keeps no bytes and counts 0.
  return samples_.size() * sizeof(std::int16_t) + (source_ ? source_->bytes.size() : 0);
}

std::unique_ptr<AudioDecoder> AudioClip::OpenDecoder() const {
  // Decoded clips keep no source; their samples are read through data().
  if (!source_) return nullptr;
  return source_->Open();
}

AudioClipResult AudioClip::Open(const std::filesystem::path& path) {
  auto source = std::make_shared<Source>();
  source->path = path;
  return Start(std::move(source), path.stem().string(), false);
}

AudioClipResult AudioClip::Open(std::vector<std::byte> bytes, std::string name) {
  auto source = std::make_shared<Source>();
  source->bytes = std::move(bytes);
  source->inMemory = true;
  return Start(std::move(source), std::move(name), false);
}

AudioClipResult AudioClip::Load(const std::filesystem::path& path) {
  auto source = std::make_shared<Source>();
  source->path = path;
  return Start(std::move(source), path.stem().string(), true);
}

AudioClipResult AudioClip::Decode(std::span<const std::byte> bytes, std::string name) {
  auto source = std::make_shared<Source>();
  // Source owns its bytes, so the span is copied; the copy goes once the samples are decoded.
  source->bytes.assign(bytes.begin(), bytes.end());
  source->inMemory = true;
  return Start(std::move(source), std::move(name), true);
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Launch(std::function<AudioClipResult()> work) {
  auto load = std::make_shared<AudioClipLoad>();
  // A raw pointer on purpose: if the thread held a shared_ptr it could drop the last reference
  // itself, and the destructor would then join its own thread.
  AudioClipLoad* self = load.get();
  // The thread only touches the handle, which joins it before it goes.
  load->thread_ = std::thread([self, work = std::move(work)] {
    self->result_ = work();
    // Stored after the result: the release pairs with the acquire in isDone, so whoever sees true
    // also sees the finished result_.
    self->done_.store(true, std::memory_order_release);
  });
  return load;
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Start(std::filesystem::path path) {
  return Launch([path = std::move(path)] { return AudioClip::Open(path); });
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Start(std::vector<std::byte> bytes, std::string name) {
  // Mutable so that the bytes can be moved out instead of copied; the work therefore runs only
  // once.
  return Launch([bytes = std::move(bytes), name = std::move(name)]() mutable {
    return AudioClip::Open(std::move(bytes), std::move(name));
  });
}

AudioClipLoad::~AudioClipLoad() {
  // Blocks until the open has finished, as it cannot be cancelled. A handle that was never
  // launched has no thread to join.
  if (thread_.joinable()) thread_.join();
}

const AudioClipResult& AudioClipLoad::result() const {
  // Before that the thread may still be writing result_.
  PH_ASSERT(isDone(), "a decode's result is read only once it is done");
  return result_;
}

}  // namespace engine
