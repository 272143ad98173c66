#pragma once
// AudioSource: plays one clip through the mixer (main thread only).
//
// Its position is meant to be read as a clock: while playing, time() is the position the listener hears
// now (corrected for output latency), moves smoothly between device callbacks and never goes backwards
// within one play; after Play or a seek it holds at the start until that audio reaches the listener.
// isPlaying() stays true until the clip's end has been heard, so a caller that switches to frame time
// once it turns false continues from the true end. A natural end and Stop() rewind the position to 0;
// Pause() keeps it, and UnPause() or Play() resume exactly there.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource {
 public:
  AudioSource();  // on AudioSystem::Main()
  explicit AudioSource(std::shared_ptr<AudioSystem> system);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Stops the source and rewinds it; an empty clip silences it.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // linear, clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);    // playback rate; negative values are refused
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Position in seconds (see the class comment). Setting it seeks, clamped to 0..length.
  float time() const;
  void SetTime(float seconds);
  // Position in sample frames of the clip.
  std::int64_t timeSamples() const;
  void SetTimeSamples(std::int64_t frames);
  bool isPlaying() const;
  // While playing, the position the audio handed to the device puts at the listener now, unsmoothed:
  // what time() is measured against. Otherwise time().
  float handedTime() const;

  // Plays from the current position (resumes when paused; does nothing while already playing).
  void Play();
  void Pause();
  void UnPause();
  void Stop();  // also ends this source's one-shots
  // Fire and forget: plays `clip` once at volume() * volumeScale beside the main clip; position and
  // isPlaying() ignore it.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

 private:
  // Brings the state up to what the listener hears: detects a heard end. Returns the unwrapped frame.
  double Refresh() const;
  double Wrap(double frame) const;
  void Restart(VoiceRun run, double fromFrame) const;
  void ApplyGain();
  void PruneOneShots();

  struct OneShot {
    VoiceId voice;
    std::uint32_t epoch;
    std::int64_t length;  // clip frames
    float volumeScale;
  };

  std::shared_ptr<AudioSystem> system_;
  std::optional<VoiceId> voice_;
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  // Position state; mutable because reading the position is what notices that the clip has ended.
  mutable VoiceRun run_ = VoiceRun::Stopped;
  mutable double position_ = 0;  // clip frames: where the current epoch starts, or where it stands still
  mutable double floor_ = 0;     // the furthest unwrapped frame reported in this epoch
  mutable std::uint32_t epoch_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
