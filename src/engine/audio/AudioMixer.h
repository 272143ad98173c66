#pragma once
// AudioMixer: sums every playing voice into interleaved float stereo at the device rate, resampling each
// clip by linear interpolation (clip rate and pitch), with per-block gain ramps and a soft limiter.
//
// Threads: the main thread creates and controls voices; the audio thread calls Render. Each Render takes
// the mutex once, only to copy the changed voice settings in and publish where every voice stands at the
// start of its block (an anchor); mixing runs unlocked on the audio thread's own copies. A clip dropped
// by the main thread is kept alive until a later Render has re-read the voices, so the audio thread never
// reads freed samples and never frees them itself.
//
// A streamed clip is read through the voice's own AudioStream. A voice whose next block is not decoded
// yet holds for that block (silence, position unchanged) rather than wait, so the clock read from the
// position never runs ahead of the music; once it has played, such a block counts as an underrun. A
// mixer driven from the main thread (the null device) waits for the decoder instead, so a simulated
// clock hears the same music however busy the machine is.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class AudioClip;
class AudioStream;

struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live voice
  bool operator==(const VoiceId&) const = default;
};

enum class VoiceRun : std::uint8_t { Stopped, Playing, Paused };

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 256;
  static constexpr float kLimiterKnee = 0.9f;  // sums below this pass unchanged

  explicit AudioMixer(int frequency);  // device rate, Hz
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int frequency() const { return frequency_; }
  // Render waits for streams instead of holding: only for a mixer rendered on the main thread.
  void SetWaitsForStreams(bool waits) { waitsForStreams_ = waits; }

  // --- main thread ---
  // A silent, stopped voice; none when every slot is taken.
  std::optional<VoiceId> CreateVoice();
  void DestroyVoice(VoiceId voice);
  void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip);
  void SetGain(VoiceId voice, float gain);    // linear, 0 mutes
  void SetPitch(VoiceId voice, float pitch);  // playback rate, >= 0
  void SetLoop(VoiceId voice, bool loop);
  // Starts a new epoch: from clip frame `fromFrame` the voice plays, holds paused or stays stopped.
  // Returns the epoch number that HeardFrame answers for.
  std::uint32_t Start(VoiceId voice, VoiceRun run, double fromFrame);
  // The clip frame (not wrapped at loops) the voice was at when device frame `deviceFrame` was mixed, in
  // the given epoch; none before that epoch reached the audio thread. Frames before the epoch's first
  // block read as its start.
  std::optional<double> HeardFrame(VoiceId voice, std::uint32_t epoch, double deviceFrame) const;
  // Frees clips the audio thread has let go of; cheap, called once per frame.
  void CollectRetired();

  // --- audio thread ---
  // Overwrites `stereo` (frames * 2 floats) with the next block of the mix.
  void Render(std::span<float> stereo);
  // Device frames rendered so far; any thread.
  std::int64_t FramesRendered() const { return rendered_.load(std::memory_order_acquire); }
  // Blocks a playing stream held for want of decoded audio after it had begun; any thread.
  std::int64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

 private:
  struct Settings {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    VoiceRun run = VoiceRun::Stopped;
    std::uint32_t epoch = 0;
    double fromFrame = 0;
    // A streamed clip: the voice's stream and the seek that serves this epoch.
    std::shared_ptr<AudioStream> stream;
    std::uint32_t streamSerial = 0;
    std::int64_t streamFrom = 0;  // unwrapped clip frame the seek's first frame stands for
    bool streamLoop = false;
  };
  struct Anchor {
    std::int64_t deviceFrame = 0;
    double clipFrame = 0;  // unwrapped
    double step = 0;       // clip frames per device frame while this block plays
    std::uint32_t epoch = 0;
  };
  static constexpr int kAnchors = 16;  // a few blocks of output latency
  struct Slot {
    std::uint32_t generation = 0;
    bool alive = false;
    bool dirty = false;
    Settings settings;
    std::array<Anchor, kAnchors> anchors{};
    int anchorHead = 0;
    int anchorCount = 0;
  };
  // The audio thread's private copy of one voice.
  struct Voice {
    const AudioClip* clip = nullptr;
    std::uint32_t generation = 0;
    bool alive = false;
    float gain = 0;
    float rampFrom = 0;
    float pitch = 1;
    bool loop = false;
    VoiceRun run = VoiceRun::Stopped;
    std::uint32_t epoch = 0;
    double cursor = 0;     // read position: in the clip, wrapped; in a stream, frames since streamFrom
    double clipFrame = 0;  // position since the epoch began, unwrapped
    bool ended = false;
    bool held = false;  // this block waits for the decoder
    AudioStream* stream = nullptr;
    std::uint32_t streamSerial = 0;
    std::int64_t streamFrom = 0;
    std::int64_t ringStart = -1;  // where the serial's audio begins in the ring; -1 until adopted
    bool flowing = false;         // has played since the serial began
  };
  struct Retired {
    std::shared_ptr<const void> item;  // a clip or a stream
    std::uint64_t afterSync;
  };
  struct ClipFrames;
  struct StreamFrames;

  Slot* Find(VoiceId voice);
  const Slot* Find(VoiceId voice) const;
  void Retire(std::shared_ptr<const void> item);
  void SeekStream(Settings& settings);
  void SyncLocked(std::int64_t blockStart, int frames);
  bool StreamReady(Voice& voice, int frames);
  double Step(const Voice& voice) const;
  template <class Frames>
  void MixVoice(Voice& voice, const Frames& source, std::span<float> stereo, int frames);

  const int frequency_;
  mutable std::mutex mutex_;
  std::vector<Slot> slots_;  // kMaxVoices, guarded by mutex_
  int highWater_ = 0;        // slots in use are below this
  std::vector<Retired> retired_;
  std::uint64_t syncs_ = 0;
  std::vector<Voice> voices_;  // audio thread only
  std::atomic<std::int64_t> rendered_{0};
  std::atomic<std::int64_t> underruns_{0};
  bool waitsForStreams_ = false;
};

}  // namespace engine
