#pragma once
// AudioClip: one decoded sound, immutable once made, shared between the main thread and the mixer.
// Samples are int16 interleaved, one or two channels, so a three-minute stereo song stays near 32 MB.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AudioClip;

// A decode result: a clip, or the reason there is none.
struct AudioClipResult {
  std::shared_ptr<const AudioClip> clip;
  std::string error;  // empty on success

  explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
 public:
  // Decodes Ogg Vorbis, FLAC, WAV, MP3 (whatever libsndfile reads). The name is the file's stem.
  static AudioClipResult Load(const std::filesystem::path& path);
  // Decodes a file held in memory (an archive entry); the bytes are not kept.
  static AudioClipResult Decode(std::span<const std::byte> bytes, std::string name);
  // A clip from samples already decoded or synthesised: interleaved, `channels` 1 or 2, frequency in Hz.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                      std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }  // Hz
  int channels() const { return channels_; }    // 1 or 2
  // Length in sample frames (one frame holds every channel's sample).
  std::int64_t samples() const { return frames_; }
  // Length in seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
  std::span<const std::int16_t> data() const { return data_; }

  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

 private:
  std::string name_;
  int frequency_;
  int channels_;
  std::int64_t frames_;
  std::vector<std::int16_t> data_;
};

// A decode running on its own thread. The main thread polls progress() and isDone() once per frame;
// result() is valid once isDone() is true. Destroying the handle cancels and joins the decode.
class AudioClipLoad {
 public:
  static std::shared_ptr<AudioClipLoad> Start(std::filesystem::path path);
  static std::shared_ptr<AudioClipLoad> Start(std::vector<std::byte> bytes, std::string name);
  ~AudioClipLoad();
  AudioClipLoad(const AudioClipLoad&) = delete;
  AudioClipLoad& operator=(const AudioClipLoad&) = delete;

  float progress() const { return progress_.load(std::memory_order_relaxed); }  // 0 to 1
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  const AudioClipResult& result() const;

  AudioClipLoad() = default;

  using Progress = std::function<void(float)>;

 private:
  using Work = std::function<AudioClipResult(const Progress&, const std::atomic<bool>* cancel)>;
  static std::shared_ptr<AudioClipLoad> Launch(Work work);

  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  AudioClipResult result_;
  std::thread thread_;
};

}  // namespace engine
