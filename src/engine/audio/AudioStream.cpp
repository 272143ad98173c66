#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kPositionBits = 40;
constexpr std::uint64_t kPositionMask = (std::uint64_t{1} << kPositionBits) - 1;
constexpr std::uint32_t kSerialMask = (1u << (64 - kPositionBits)) - 1;
// A full ring frees a chunk in tens of milliseconds of playback; the decoder looks again this often.
constexpr auto kFullPoll = std::chrono::milliseconds(10);

}  // namespace

AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip)
    : clip_(std::move(clip)),
      channels_(clip_->channels()),
      capacity_(std::max<std::int64_t>(static_cast<std::int64_t>(kAheadSeconds * clip_->frequency()), 4 * kChunkFrames)),
      ring_(std::make_unique<std::int16_t[]>(static_cast<size_t>(capacity_ * channels_))) {
  worker_ = std::thread([this] { Work(); });
}

AudioStream::~AudioStream() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

std::uint32_t AudioStream::Seek(std::int64_t frame, bool loop) {
  std::uint32_t serial;
  {
    std::lock_guard lock(mutex_);
    serial = request_.serial + 1;
    if ((serial & kSerialMask) == 0) ++serial;  // the packed serial 0 is what nothing has begun reads as
    request_ = {serial, std::clamp<std::int64_t>(frame, 0, clip_->samples()), loop};
  }
  wake_.notify_all();
  return serial;
}

std::optional<std::int64_t> AudioStream::Begins(std::uint32_t serial) const {
  const std::uint64_t begun = begun_.load(std::memory_order_acquire);
  if ((begun >> kPositionBits) != (serial & kSerialMask)) return std::nullopt;
  return static_cast<std::int64_t>(begun & kPositionMask);
}

void AudioStream::Publish(std::uint32_t serial, std::int64_t position) {
  begun_.store((static_cast<std::uint64_t>(serial & kSerialMask) << kPositionBits) | static_cast<std::uint64_t>(position),
               std::memory_order_release);
}

bool AudioStream::WaitFor(std::uint32_t serial, std::int64_t frames, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  while (true) {
    if (const auto start = Begins(serial)) {
      if (tail_.load(std::memory_order_relaxed) < *start) Release(*start);
      if (Written() >= *start + frames) return true;
    } else if (request_.serial != serial) {
      return false;  // overtaken by a later seek
    }
    wake_.notify_all();  // the reader may have made room since the decoder last looked
    if (wake_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
  }
}

void AudioStream::Work() {
  std::unique_ptr<AudioDecoder> decoder = clip_->OpenDecoder();
  if (!decoder) Debug::LogWarning("Audio: cannot read " + clip_->name() + " again, it plays as silence");
  const std::int64_t length = clip_->samples();
  std::vector<std::int16_t> block(static_cast<size_t>(kChunkFrames * channels_));
  Request current;
  std::int64_t position = 0;
  bool broken = decoder == nullptr;  // from here on the stream writes silence rather than stall its reader
  bool atEnd = true;

  // Goes to `frame` in the file; a file that will not go there plays silence from it.
  auto seekFile = [&](std::int64_t frame) {
    position = frame;
    if (!broken && frame < length && !decoder->Seek(frame)) {
      Debug::LogWarning("Audio: " + clip_->name() + " cannot seek, it plays as silence from there");
      broken = true;
    }
  };
  auto room = [&] { return capacity_ - (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire)); };

  while (true) {
    bool fresh = false;
    std::int64_t frames = 0;
    {
      std::unique_lock lock(mutex_);
      while (true) {
        if (stop_) return;
        if (request_.serial != current.serial) {
          current = request_;
          fresh = true;
          break;
        }
        if (!atEnd) {
          frames = std::min({kChunkFrames, length - position, room()});
          if (frames == std::min(kChunkFrames, length - position)) break;
        }
        wake_.wait_for(lock, kFullPoll);
      }
    }
    if (fresh) {
      seekFile(current.frame);
      atEnd = position >= length && !current.loop;
      if (position >= length && current.loop) seekFile(0);
      Publish(current.serial, head_.load(std::memory_order_relaxed));
      // A reader waiting for this seek frees the ring's old audio once it sees where the new one begins;
      // with the ring full nothing else would wake it.
      Notify();
      continue;
    }

    const std::int64_t head = head_.load(std::memory_order_relaxed);
    std::int64_t got = 0;
    if (!broken) {
      got = std::max<std::int64_t>(0, decoder->Read(block.data(), frames));
      if (got < frames) {
        Debug::LogWarning("Audio: " + clip_->name() + " ended early, the rest plays as silence");
        broken = true;
      }
    }
    std::fill(block.begin() + got * channels_, block.begin() + frames * channels_, std::int16_t{0});
    // The chunk goes in up to two pieces: before and after the ring's end.
    const std::int64_t slot = head % capacity_;
    const std::int64_t first = std::min(frames, capacity_ - slot);
    std::copy_n(block.data(), first * channels_, ring_.get() + slot * channels_);
    std::copy_n(block.data() + first * channels_, (frames - first) * channels_, ring_.get());
    head_.store(head + frames, std::memory_order_release);
    position += frames;
    if (position >= length) {
      if (current.loop)
        seekFile(0);
      else
        atEnd = true;
    }
    Notify();
  }
}

void AudioStream::Notify() {
  {
    std::lock_guard lock(mutex_);  // orders this against a waiter between its check and its sleep
  }
  wake_.notify_all();
}

}  // namespace engine
