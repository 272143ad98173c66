#pragma once
// AudioPlayer: plays the run's song and is the one clock of the run. AudioTime is meaningful in three
// stretches the output alone cannot cover: before the clip starts (a negative start counted up in game
// time), while the clip plays (the output's heard position) and after the clip ends (frame time, so the
// end flight can run past the music).
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Ryzo::Scripts::Gameplay::Audio {

enum class AudioState { None = 0, Playing = 1, Paused = 2 };

class AudioPlayer : public engine::Component {
 public:
  AudioPlayer();
  // A player on a given output (tests, or a headless run on its own audio system).
  explicit AudioPlayer(std::unique_ptr<engine::AudioSource> source);
  ~AudioPlayer() override;

  engine::AudioSource& AudioSource() const { return *audioSource; }
  Audio::AudioState AudioState() const { return _audioState; }
  void SetAudioState(Audio::AudioState state) { _audioState = state; }
  // Seconds in the clip; below 0 before its start, past Duration after its end. While the clip plays it is
  // this frame's position, also when read before this component's own Update.
  float AudioTime() const;
  void SetAudioTime(float seconds) { _audioTime = seconds; }
  float Duration() const { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  float Volume() const { return _volume; }
  void SetVolumeValue(float volume) { _volume = volume; }
  float Pitch() const { return _pitch; }
  void SetPitchValue(float pitch) { _pitch = pitch; }

  // Hands over the song's clip; the player is then Paused at the clip's start.
  void Initialize(std::shared_ptr<const engine::AudioClip> clip);
  // Positions the song before play; a negative value is counted up to 0 when play starts.
  void SetTime(float value);
  void PlayAudio();
  // Stops where it is; the run clock stands still.
  void PauseAudio();
  void SetVolume(float value);
  void SetPitch(float value);
  // From now on, while the output does not play, AudioTime advances with frame time.
  void EndTime();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<engine::AudioSource> audioSource;
  Audio::AudioState _audioState = Audio::AudioState::None;
  mutable float _audioTime = 0;  // refreshed by reading it while the clip plays
  float _duration = 0;
  float _volume = 1;
  float _pitch = 1;
  engine::tween::Tween _delayAction;  // the count-up before a late start
  engine::Ref<engine::Component> _endTimeAction;
};

}  // namespace Ryzo::Scripts::Gameplay::Audio
