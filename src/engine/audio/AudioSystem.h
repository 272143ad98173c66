#pragma once
// AudioSystem: the audio output of the process. It owns the mixer and drives it either from SDL's audio
// callback or, headless, from a null device that consumes exactly as much audio as the injected clock
// has advanced, so positions follow a simulated clock frame for frame.
//
// Sources hold the system by shared_ptr, so the device stays open while any source lives.
#include <SDL_audio.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/PlaybackClock.h"
#include "engine/core/PeriodicSchedule.h"

namespace engine {

enum class AudioDeviceKind { Sdl, Null };

struct AudioSystemDef {
  AudioDeviceKind device = AudioDeviceKind::Sdl;
  // Monotonic seconds. With the SDL device it is also read on the audio thread, so it must be a real,
  // thread-safe clock; the default is the steady clock. The null device follows it, simulated or not.
  std::function<double()> clock;
  int frequency = 48000;          // Hz asked of the device; SDL may choose another
  int bufferFrames = 512;         // per callback; SDL falls back to 1024
  double extraLatencySeconds = 0; // output latency beyond SDL's own buffering, when the platform knows it
  // Null device only: sees every mixed block (interleaved stereo), so tests can listen to the output.
  std::function<void(std::span<const float>)> onNullBlock;
};

class AudioSystem {
 public:
  // Opens the output. An SDL device that cannot be opened falls back to SDL's dummy driver (one log line)
  // and, failing that, to the null device on the steady clock; the game plays on either way.
  static std::shared_ptr<AudioSystem> Open(AudioSystemDef def = {});
  // The most recently opened system still alive; opens a null one when there is none.
  static std::shared_ptr<AudioSystem> Main();

  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Once per frame on the main thread, before the frame's updates: the null device renders up to now, the
  // SDL device's heard position is sampled for the frame (see HeardFrame), dropped clips are freed.
  void Update();
  // Holds the device's output (focus lost): nothing more is heard, so positions read from it stand still
  // where they were at the pause and go on from there when it resumes. The null device follows its clock
  // and ignores this.
  void SetOutputPaused(bool paused);
  // The device frame the listener hears (fractional): smooth, monotonic. Main thread. With the SDL device
  // it is the one sampled by the latest Update, so every reader of a frame sees the same position and it
  // steps by the real time between frames, wherever in the frame it is read; 0 before the first Update.
  // The null device answers for its clock's current reading.
  double HeardFrame();
  // The same moment unsmoothed: where the audio handed to the device so far puts the listener, the latest
  // callback's position run on at the nominal rate. The reference the clock's error is measured against.
  double HandedFrame();
  double Now() const { return clock_(); }

  AudioMixer& mixer() { return *mixer_; }
  int frequency() const { return frequency_; }
  int bufferFrames() const { return bufferFrames_; }
  bool IsNullDevice() const { return device_ == 0; }
  const std::string& driver() const { return driver_; }  // "null" for the null device

  explicit AudioSystem(AudioSystemDef def);

 private:
  static void Callback(void* user, Uint8* stream, int length);
  bool OpenSdl(const AudioSystemDef& def);
  void StartMixer(const AudioSystemDef& def);
  double PumpNull();  // returns the heard frame

  std::function<double()> clock_;
  std::unique_ptr<AudioMixer> mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool ownsSubsystem_ = false;
  std::string driver_ = "null";
  int frequency_ = 0;
  int bufferFrames_ = 0;
  std::mutex clockMutex_;
  PlaybackClock playbackClock_;
  double frameHeard_ = 0;   // SDL device: the heard frame sampled by the latest Update
  double frameHanded_ = 0;  // and the handed one
  bool outputPaused_ = false;
  // Audio thread, SDL's dummy driver only. That driver sleeps whole milliseconds between callbacks: 512
  // frames at 48 kHz (10.67 ms) come every 10 ms or so, the "device" takes audio 5% faster than real time,
  // and a run clock read from it runs fast. Held to their period the callbacks go at a sound card's pace;
  // after a late one the schedule restarts, as a sound card that underran would.
  std::optional<PeriodicSchedule<double>> cadence_;
  double nullStart_ = 0;  // null device: clock reading at device frame 0
  std::vector<float> scratch_;
  std::function<void(std::span<const float>)> onNullBlock_;
};

}  // namespace engine
