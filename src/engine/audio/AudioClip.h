#pragma once
// AudioClip: one sound, shared between the main thread, the mixer and (while it streams) its decoder.
// Samples are int16 interleaved, one or two channels, so a three-minute stereo song stays near 32 MB.
//
// A streamed clip knows its length, rate and channels from the file header at once and owns a buffer of
// that size; a worker thread fills it in chunks of kChunkFrames. Each chunk is published with a release
// store once its samples are written, so a reader that sees it decoded (acquire) sees its samples. Chunks
// are filled from the start, or from a requested frame first (a seek), then the rest. Samples of a chunk
// never change once it is decoded. Dropping the clip cancels and joins its worker.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class AudioClip;

// A decode result: a clip, or the reason there is none.
struct AudioClipResult {
  std::shared_ptr<const AudioClip> clip;
  std::string error;  // empty on success

  explicit operator bool() const { return clip != nullptr; }
};

struct StreamOptions {
  double readySeconds = 0.75;   // decoded before Open returns (the whole clip if shorter)
  bool holdAfterReady = false;  // the worker waits for ResumeDecoding() once ready (tests, stalls on purpose)
};

class AudioClip {
 public:
  static constexpr std::int64_t kChunkFrames = 4096;

  // Opens Ogg Vorbis, FLAC, WAV, MP3 (whatever libsndfile reads) and returns once the first
  // readySeconds are decoded; the rest streams in. The name is the file's stem.
  static AudioClipResult Open(const std::filesystem::path& path, StreamOptions options = {});
  // The same from a file held in memory (an archive entry); the clip keeps the bytes while it decodes.
  static AudioClipResult Open(std::vector<std::byte> bytes, std::string name, StreamOptions options = {});
  // Opens and waits for the whole decode.
  static AudioClipResult Load(const std::filesystem::path& path);
  static AudioClipResult Decode(std::span<const std::byte> bytes, std::string name);
  // A clip from samples already decoded or synthesised: interleaved, `channels` 1 or 2, frequency in Hz.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                      std::vector<std::int16_t> samples);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }  // Hz
  int channels() const { return channels_; }    // 1 or 2
  // Length in sample frames (one frame holds every channel's sample).
  std::int64_t samples() const { return frames_; }
  // Length in seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
  // The whole buffer. Frames outside decoded chunks may still be written by the worker: read them only
  // after IsDecoded says so (or WaitUntilDecoded).
  std::span<const std::int16_t> data() const { return {samples_, static_cast<size_t>(frames_ * channels_)}; }

  // --- any thread ---
  // Frames decoded so far, in all spans together.
  std::int64_t decodedFrames() const { return decoded_.load(std::memory_order_acquire); }
  bool isFullyDecoded() const { return decodedFrames() == frames_; }
  // True when every frame of [from, from + count), clipped to the clip, is decoded. Lock-free.
  bool IsDecoded(std::int64_t from, std::int64_t count) const;
  // Asks the worker to decode from `frame` next (a seek, or a voice waiting there). Lock-free.
  void RequestDecode(std::int64_t frame) const;
  // Lets a worker opened with holdAfterReady go on.
  void ResumeDecoding() const;
  // Blocks until [from, from + count) is decoded or the timeout passes; true when decoded.
  bool WaitUntilDecoded(std::int64_t from, std::int64_t count, std::chrono::milliseconds timeout) const;
  bool WaitUntilDecoded(std::chrono::milliseconds timeout) const { return WaitUntilDecoded(0, frames_, timeout); }
  // Decoded spans in frames, [start, end), in order; a snapshot.
  std::vector<std::pair<std::int64_t, std::int64_t>> DecodedSpans() const;

 private:
  struct Stream;
  AudioClip(std::string name, int frequency, int channels, std::int64_t frames);
  static AudioClipResult Start(std::unique_ptr<Stream> stream, std::string name, StreamOptions options);
  void Publish(std::int64_t chunk) const;
  void Work(StreamOptions options) const;

  std::string name_;
  int frequency_;
  int channels_;
  std::int64_t frames_;
  std::vector<std::int16_t> owned_;
  std::int16_t* samples_ = nullptr;
  struct FreeBuffer {
    void operator()(std::int16_t* p) const;
  };
  std::unique_ptr<std::int16_t, FreeBuffer> streamed_;
  // One flag per chunk; the decoder writes a chunk's samples, then raises its flag.
  std::unique_ptr<std::atomic<bool>[]> ready_;
  std::int64_t chunks_ = 0;
  mutable std::atomic<std::int64_t> decoded_{0};
  mutable std::atomic<std::int64_t> wanted_{-1};
  mutable std::atomic<bool> cancel_{false};
  mutable std::mutex mutex_;  // with wake_: waits for chunks, the hold
  mutable std::condition_variable wake_;
  mutable bool held_ = false;
  mutable bool failed_ = false;  // the first chunk could not be read
  mutable bool readySignalled_ = false;
  std::unique_ptr<Stream> stream_;
  mutable std::thread worker_;
};

// A clip opened on its own thread. The main thread polls progress() and isDone() once per frame;
// result() is valid once isDone() is true. Destroying the handle cancels and joins the open.
class AudioClipLoad {
 public:
  static std::shared_ptr<AudioClipLoad> Start(std::filesystem::path path);
  static std::shared_ptr<AudioClipLoad> Start(std::vector<std::byte> bytes, std::string name);
  ~AudioClipLoad();
  AudioClipLoad(const AudioClipLoad&) = delete;
  AudioClipLoad& operator=(const AudioClipLoad&) = delete;

  float progress() const { return isDone() ? 1.0f : 0.0f; }  // 0 to 1
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  const AudioClipResult& result() const;

  AudioClipLoad() = default;

 private:
  static std::shared_ptr<AudioClipLoad> Launch(std::function<AudioClipResult()> work);

  std::atomic<bool> done_{false};
  AudioClipResult result_;
  std::thread thread_;
};

}  // namespace engine
