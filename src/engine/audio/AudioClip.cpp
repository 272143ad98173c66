#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

std::int16_t ToSample(float value) {
  return static_cast<std::int16_t>(std::lrint(std::clamp(value, -1.0f, 32767.0f / 32768.0f) * 32768.0f));
}

// Read as normalised floats and convert here: libsndfile's own float-to-short scaling is not the same for
// every codec. Beyond stereo only the front pair is kept.
void Convert(const float* in, sf_count_t frames, int sourceChannels, int channels, std::int16_t* out) {
  for (sf_count_t frame = 0; frame < frames; ++frame, in += sourceChannels)
    for (int c = 0; c < channels; ++c) *out++ = ToSample(in[c]);
}

// Streams without a known length or without seeking are decoded whole, up front.
AudioClipResult ReadAll(SNDFILE* file, const SF_INFO& info, std::string name) {
  const int channels = std::min(info.channels, 2);
  std::vector<std::int16_t> samples;
  constexpr sf_count_t kBlockFrames = 16384;
  std::vector<float> block(static_cast<size_t>(kBlockFrames) * info.channels);
  while (true) {
    const sf_count_t n = sf_readf_float(file, block.data(), kBlockFrames);
    if (n <= 0) break;
    const size_t at = samples.size();
    samples.resize(at + static_cast<size_t>(n) * channels);
    Convert(block.data(), n, info.channels, channels, samples.data() + at);
  }
  if (sf_error(file) != SF_ERR_NO_ERROR) return {nullptr, sf_strerror(file)};
  if (samples.empty()) return {nullptr, "audio stream holds no samples"};
  return {AudioClip::FromSamples(std::move(name), info.samplerate, channels, std::move(samples)), ""};
}

}  // namespace

struct AudioClip::Stream {
  std::vector<std::byte> bytes;
  MemoryFile memory;
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  SndFile file;
};

void AudioClip::FreeBuffer::operator()(std::int16_t* p) const { std::free(p); }

AudioClip::AudioClip(std::string name, int frequency, int channels, std::int64_t frames)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), frames_(frames) {
  PH_ASSERT(channels == 1 || channels == 2, "clips hold mono or stereo samples");
  PH_ASSERT(frequency > 0, "a clip needs a sample rate");
}

AudioClip::~AudioClip() {
  {
    std::lock_guard lock(mutex_);
    cancel_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                        std::vector<std::int16_t> samples) {
  PH_ASSERT(channels == 1 || channels == 2, "clips hold mono or stereo samples");
  PH_ASSERT(samples.size() % channels == 0, "interleaved samples come in whole frames");
  const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frequency, channels, frames));
  clip->owned_ = std::move(samples);
  clip->samples_ = clip->owned_.data();
  clip->decoded_.store(frames, std::memory_order_release);
  return clip;
}

AudioClipResult AudioClip::Start(std::unique_ptr<Stream> stream, std::string name, StreamOptions options) {
  const SF_INFO& info = stream->info;
  if (info.channels < 1 || info.samplerate < 1) return {nullptr, "audio stream has no channels or rate"};
  if (info.frames <= 0 || info.frames >= SF_COUNT_MAX || !info.seekable)
    return ReadAll(stream->file.get(), info, std::move(name));

  const int channels = std::min(info.channels, 2);
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), info.samplerate, channels, info.frames));
  // calloc: untouched pages cost nothing until the decoder reaches them, and undecoded audio reads as silence.
  auto* buffer = static_cast<std::int16_t*>(std::calloc(static_cast<size_t>(info.frames) * channels, sizeof(std::int16_t)));
  if (!buffer) return {nullptr, "no memory for " + clip->name_};
  clip->streamed_.reset(buffer);
  clip->samples_ = buffer;
  clip->chunks_ = (info.frames + kChunkFrames - 1) / kChunkFrames;
  clip->ready_ = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(clip->chunks_));
  clip->stream_ = std::move(stream);
  clip->worker_ = std::thread([raw = clip.get(), options] { raw->Work(options); });

  std::unique_lock lock(clip->mutex_);
  clip->wake_.wait(lock, [&] { return clip->readySignalled_ || clip->failed_; });
  if (clip->failed_) return {nullptr, "audio stream holds no samples"};
  return {std::move(clip), ""};
}

AudioClipResult AudioClip::Open(const std::filesystem::path& path, StreamOptions options) {
  auto stream = std::make_unique<Stream>();
  stream->file.reset(sf_open(path.c_str(), SFM_READ, &stream->info));
  if (!stream->file)
    return {nullptr, std::string("cannot decode ") + path.filename().string() + ": " + sf_strerror(nullptr)};
  return Start(std::move(stream), path.stem().string(), options);
}

AudioClipResult AudioClip::Open(std::vector<std::byte> bytes, std::string name, StreamOptions options) {
  auto stream = std::make_unique<Stream>();
  stream->bytes = std::move(bytes);
  stream->memory.bytes = stream->bytes;
  stream->file.reset(sf_open_virtual(&stream->io, SFM_READ, &stream->info, &stream->memory));
  if (!stream->file) return {nullptr, "cannot decode " + name + ": " + sf_strerror(nullptr)};
  return Start(std::move(stream), std::move(name), options);
}

AudioClipResult AudioClip::Load(const std::filesystem::path& path) {
  AudioClipResult result = Open(path);
  if (result) result.clip->WaitUntilDecoded(std::chrono::hours(1));
  return result;
}

AudioClipResult AudioClip::Decode(std::span<const std::byte> bytes, std::string name) {
  AudioClipResult result = Open(std::vector<std::byte>(bytes.begin(), bytes.end()), std::move(name));
  if (result) result.clip->WaitUntilDecoded(std::chrono::hours(1));
  return result;
}

bool AudioClip::IsDecoded(std::int64_t from, std::int64_t count) const {
  from = std::max<std::int64_t>(from, 0);
  const std::int64_t end = std::min(from + count, frames_);
  if (end <= from || isFullyDecoded()) return true;
  for (std::int64_t chunk = from / kChunkFrames; chunk <= (end - 1) / kChunkFrames; ++chunk)
    if (!ready_[chunk].load(std::memory_order_acquire)) return false;
  return true;
}

void AudioClip::RequestDecode(std::int64_t frame) const {
  if (isFullyDecoded()) return;
  wanted_.store(std::clamp<std::int64_t>(frame, 0, frames_ - 1), std::memory_order_relaxed);
}

void AudioClip::ResumeDecoding() const {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  wake_.notify_all();
}

bool AudioClip::WaitUntilDecoded(std::int64_t from, std::int64_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return wake_.wait_for(lock, timeout, [&] { return IsDecoded(from, count); });
}

std::vector<std::pair<std::int64_t, std::int64_t>> AudioClip::DecodedSpans() const {
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  if (isFullyDecoded()) {
    if (frames_ > 0) spans.emplace_back(0, frames_);
    return spans;
  }
  for (std::int64_t chunk = 0; chunk < chunks_; ++chunk) {
    if (!ready_[chunk].load(std::memory_order_acquire)) continue;
    const std::int64_t start = chunk * kChunkFrames;
    const std::int64_t end = std::min(start + kChunkFrames, frames_);
    if (!spans.empty() && spans.back().second == start)
      spans.back().second = end;
    else
      spans.emplace_back(start, end);
  }
  return spans;
}

void AudioClip::Publish(std::int64_t chunk) const {
  const std::int64_t start = chunk * kChunkFrames;
  ready_[chunk].store(true, std::memory_order_release);
  decoded_.fetch_add(std::min(kChunkFrames, frames_ - start), std::memory_order_acq_rel);
  // Taking the lock orders this against a waiter between its check and its sleep.
  { std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

// The worker: decodes the chunk the decoder stands at, jumping first to a requested frame.
void AudioClip::Work(StreamOptions options) const {
  SNDFILE* file = stream_->file.get();
  const int sourceChannels = stream_->info.channels;
  std::vector<float> block(static_cast<size_t>(kChunkFrames) * sourceChannels);
  std::vector<bool> seekFailed(static_cast<size_t>(chunks_));
  std::vector<std::int64_t> goodPoints{0};  // frames a seek has landed on exactly
  constexpr double kUntrustedTailSeconds = 2.0;
  const auto trustedSeekChunk = std::max<std::int64_t>(
      0, (frames_ - static_cast<std::int64_t>(kUntrustedTailSeconds * frequency_)) / kChunkFrames);
  const auto readyChunks = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(std::ceil(options.readySeconds * frequency_ / kChunkFrames)), 1, chunks_);

  auto firstPending = [&](std::int64_t from) -> std::int64_t {
    for (std::int64_t i = 0; i < chunks_; ++i) {
      const std::int64_t chunk = (from + i) % chunks_;
      if (!ready_[chunk].load(std::memory_order_relaxed)) return chunk;
    }
    return -1;
  };
  auto signalReady = [&](bool ok) {
    {
      std::lock_guard lock(mutex_);
      if (readySignalled_ || failed_) return;
      if (ok) {
        readySignalled_ = true;
        held_ = options.holdAfterReady;
      } else {
        failed_ = true;
      }
    }
    wake_.notify_all();
  };
  // The stream ended early or failed: what is left stays silent rather than stalling playback forever.
  auto giveUp = [&] {
    for (std::int64_t chunk = 0; chunk < chunks_; ++chunk)
      if (!ready_[chunk].load(std::memory_order_relaxed)) Publish(chunk);
    signalReady(true);
  };

  std::int64_t at = 0;  // the chunk the decoder stands at
  std::int64_t done = 0;
  while (!cancel_.load(std::memory_order_relaxed)) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return !held_ || cancel_.load(std::memory_order_relaxed); });
    }
    if (cancel_.load(std::memory_order_relaxed)) break;
    std::int64_t target = -1;
    const std::int64_t wanted = wanted_.exchange(-1, std::memory_order_relaxed);
    if (wanted >= 0) target = firstPending(wanted / kChunkFrames);
    if (target < 0) target = firstPending(at % chunks_);
    if (target < 0) break;
    // Seeks near the end of a Vorbis stream land on the asked frame but decode the wrong samples, so
    // there the decoder seeks to the start of that zone, or to the last exact point, and walks forward.
    auto lastGood = [&](std::int64_t chunk) {
      return *std::prev(std::upper_bound(goodPoints.begin(), goodPoints.end(), chunk * kChunkFrames)) / kChunkFrames;
    };
    std::int64_t from = std::min(target, trustedSeekChunk);
    if (seekFailed[target]) from = lastGood(target);
    if (at < from || at > target) {
      const std::int64_t frame = from * kChunkFrames;
      if (sf_seek(file, frame, SEEK_SET) == frame) {
        at = from;
        goodPoints.insert(std::upper_bound(goodPoints.begin(), goodPoints.end(), frame), frame);
      } else {
        seekFailed[target] = true;
        const std::int64_t good = lastGood(target) * kChunkFrames;
        if (sf_seek(file, good, SEEK_SET) != good) {
          giveUp();
          break;
        }
        at = good / kChunkFrames;
      }
    }
    const std::int64_t start = at * kChunkFrames;
    const std::int64_t want = std::min(kChunkFrames, frames_ - start);
    const sf_count_t got = sf_readf_float(file, block.data(), want);
    const bool pending = !ready_[at].load(std::memory_order_relaxed);
    if (pending && got > 0)
      Convert(block.data(), got, sourceChannels, channels_, samples_ + start * channels_);
    if (got < want) {
      if (done == 0 && got <= 0) {
        signalReady(false);
        break;
      }
      giveUp();
      break;
    }
    if (pending) {
      Publish(at);
      if (++done == readyChunks) signalReady(true);
    }
    ++at;
  }
  // A cancel before readiness still has to release Open.
  signalReady(decoded_.load(std::memory_order_relaxed) > 0);
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Launch(std::function<AudioClipResult()> work) {
  auto load = std::make_shared<AudioClipLoad>();
  AudioClipLoad* self = load.get();
  // The thread only touches the handle, which joins it before it goes.
  load->thread_ = std::thread([self, work = std::move(work)] {
    self->result_ = work();
    self->done_.store(true, std::memory_order_release);
  });
  return load;
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Start(std::filesystem::path path) {
  return Launch([path = std::move(path)] { return AudioClip::Open(path); });
}

std::shared_ptr<AudioClipLoad> AudioClipLoad::Start(std::vector<std::byte> bytes, std::string name) {
  return Launch([bytes = std::move(bytes), name = std::move(name)]() mutable {
    return AudioClip::Open(std::move(bytes), std::move(name));
  });
}

AudioClipLoad::~AudioClipLoad() {
  if (thread_.joinable()) thread_.join();
}

const AudioClipResult& AudioClipLoad::result() const {
  PH_ASSERT(isDone(), "a decode's result is read only once it is done");
  return result_;
}

}  // namespace engine
