#pragma once
// AudioClip: one sound, shared between the main thread and the mixer. Samples are int16 interleaved, one
// or two channels.
//
// A short clip (a sound effect) is decoded whole when it is opened. A longer one is streamed: the clip
// keeps only its header (length, rate, channels) and its encoded file, and every voice that plays it
// decodes its own stretch through an AudioStream, so a song costs its encoded size however long it is.
// Nothing about a clip changes once it is opened.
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

// Longer audio files are refused when opened, before any decoding: a rhythm game's song, with room to
// spare, and a bound on what one import or one run can cost.
inline constexpr double kMaxSongSeconds = 30 * 60;

// A decode result: a clip, or the reason there is none.
struct AudioClipResult {
  std::shared_ptr<const AudioClip> clip;
  std::string error;  // empty on success

  explicit operator bool() const { return clip != nullptr; }
};

// An open decoder over a clip's encoded file: what an AudioStream reads from.
class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;
  // Reads up to `frames` frames as the clip's interleaved samples (beyond stereo only the front pair is
  // kept); fewer at the end or on an error.
  virtual std::int64_t Read(std::int16_t* out, std::int64_t frames) = 0;
  // Goes to `frame` exactly; false when the file cannot seek there.
  virtual bool Seek(std::int64_t frame) = 0;
};

class AudioClip {
 public:
  // Clips up to this long are decoded when opened; longer ones stream.
  static constexpr double kDecodeWholeSeconds = 10;

  // Opens Ogg Vorbis, FLAC, WAV, MP3 (whatever libsndfile reads). The name is the file's stem. Files
  // longer than kMaxSongSeconds are refused with a line saying which and why.
  static AudioClipResult Open(const std::filesystem::path& path);
  // The same from a file held in memory (an archive entry); a streamed clip keeps the bytes.
  static AudioClipResult Open(std::vector<std::byte> bytes, std::string name);
  // Opens and decodes whole, whatever the length (tools, tests).
  static AudioClipResult Load(const std::filesystem::path& path);
  static AudioClipResult Decode(std::span<const std::byte> bytes, std::string name);
  // A clip from samples already decoded or synthesised: interleaved, `channels` 1 or 2, frequency in Hz.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                      std::vector<std::int16_t> samples);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }  // Hz
  int channels() const { return channels_; }    // 1 or 2
  // Length in sample frames (one frame holds every channel's sample).
  std::int64_t samples() const { return frames_; }
  // Length in seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
  // A streamed clip holds no samples: voices read it through an AudioStream.
  bool isStreamed() const { return streamed_; }
  // The decoded samples; empty for a streamed clip.
  std::span<const std::int16_t> data() const { return samples_; }
  // What the clip holds in memory: its samples, or a streamed clip's encoded file.
  std::size_t memoryBytes() const;
  // A fresh decoder at the start of the file; null when the file can no longer be read.
  std::unique_ptr<AudioDecoder> OpenDecoder() const;

 private:
  struct Source;
  AudioClip(std::string name, int frequency, int channels, std::int64_t frames);
  static AudioClipResult Start(std::shared_ptr<const Source> source, std::string name, bool decodeWhole);

  std::string name_;
  int frequency_;
  int channels_;
  std::int64_t frames_;
  bool streamed_ = false;
  std::vector<std::int16_t> samples_;
  std::shared_ptr<const Source> source_;  // streamed clips: the encoded file
};

// A clip opened on its own thread. The main thread polls progress() and isDone() once per frame;
// result() is valid once isDone() is true. Destroying the handle joins the open.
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
