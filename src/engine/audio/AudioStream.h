#pragma once
// AudioStream: one voice's playback of a streamed clip. A decoder thread fills a ring of samples ahead of
// the reader (the mixer, on the audio thread), so a song costs the ring, not its decoded length.
//
// Threads: the main thread asks for seeks; the decoder thread writes the ring; one reader reads it. The
// reader side is lock-free and never waits (except WaitFor, which only a reader on the main thread may
// call). Each seek has a serial; once the decoder has gone there it publishes where in the ring that
// serial's audio begins, and writes on from there. The reader adopts a serial by releasing everything
// before its start, which is what lets the decoder overwrite the stale audio.
// Ring positions count frames written since the stream began; they never wrap, only the slots do.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

class AudioClip;

class AudioStream {
 public:
  static constexpr double kAheadSeconds = 2;   // the ring: decoded audio kept ahead of the reader
  static constexpr std::int64_t kChunkFrames = 4096;  // one decoder step

  // Starts the decoder thread; it decodes nothing until the first Seek.
  explicit AudioStream(std::shared_ptr<const AudioClip> clip);
  ~AudioStream();  // stops and joins the decoder
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  const AudioClip& clip() const { return *clip_; }
  std::int64_t capacity() const { return capacity_; }

  // --- main thread ---
  // Decode from clip frame `frame` next (after the end, from the start again when `loop`). Returns the
  // serial that Begins answers for.
  std::uint32_t Seek(std::int64_t frame, bool loop);

  // --- reader ---
  // Where `serial`'s audio begins in the ring, once the decoder has gone there; none before, or when a
  // later seek has overtaken it.
  std::optional<std::int64_t> Begins(std::uint32_t serial) const;
  // Ring positions below this hold decoded audio.
  std::int64_t Written() const { return head_.load(std::memory_order_acquire); }
  // The reader needs nothing before `position` any more.
  void Release(std::int64_t position) { tail_.store(position, std::memory_order_release); }
  // The interleaved samples of the frame at a ring position in [released, Written()).
  const std::int16_t* Frame(std::int64_t position) const { return ring_.get() + (position % capacity_) * channels_; }
  // Blocks until `serial` begins and `frames` of its audio are written, adopting it on the way (Release at
  // its start); false on timeout. For a reader on the main thread (the null device), never the audio thread.
  bool WaitFor(std::uint32_t serial, std::int64_t frames, std::chrono::milliseconds timeout);

 private:
  struct Request {
    std::uint32_t serial = 0;  // 0: nothing asked yet
    std::int64_t frame = 0;
    bool loop = false;
  };
  void Work();
  // Wakes whoever waits on the stream (a reader for audio, the decoder for room or a request).
  void Notify();
  void Publish(std::uint32_t serial, std::int64_t position);

  std::shared_ptr<const AudioClip> clip_;  // keeps the encoded file
  int channels_;
  std::int64_t capacity_;
  std::unique_ptr<std::int16_t[]> ring_;
  std::atomic<std::int64_t> head_{0};
  std::atomic<std::int64_t> tail_{0};
  // The serial's low bits over the ring position where it begins.
  std::atomic<std::uint64_t> begun_{0};
  std::mutex mutex_;
  std::condition_variable wake_;  // the decoder: a seek, a stop; WaitFor: more audio
  Request request_;               // guarded by mutex_
  bool stop_ = false;             // guarded by mutex_
  std::thread worker_;
};

}  // namespace engine
