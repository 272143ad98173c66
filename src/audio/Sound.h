#pragma once
// A named sound of the audio manager, played through an audio source of its own.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ryzo::Scripts::Audio {

enum class AudioGroupType { BgSound = 0, UxSound = 1 };

// The audio source of one sound, on the sound's own scene object.
class SoundSource : public engine::Component {
 public:
  SoundSource() : _source(std::make_unique<engine::AudioSource>()) {}
  engine::AudioSource& Source() const { return *_source; }

 private:
  std::unique_ptr<engine::AudioSource> _source;
};

struct Sound {
  AudioGroupType audioGroup = AudioGroupType::UxSound;  // which setting mutes it
  std::string clipName;                                 // also names its scene object
  std::shared_ptr<const engine::AudioClip> clip;        // the clip it starts with
  float volume = 1;                                     // start volume, 0 to 1
  float pitch = 1;                                      // playback rate
  bool loop = false;
  engine::Ref<SoundSource> _audioSource;  // made at start by the manager

  AudioGroupType AudioGroup() const { return audioGroup; }
  const std::string& ClipName() const { return clipName; }
  // The source's own values; before InitializeSource they read empty, 0 and false.
  std::shared_ptr<const engine::AudioClip> Clip() const;
  void SetClip(std::shared_ptr<const engine::AudioClip> value);
  float Volume() const;
  void SetVolume(float value);
  float Pitch() const;
  void SetPitch(float value);
  bool IsPlaying() const;

  // Keeps the source and gives it the sound's clip, pitch, volume and loop flag.
  void InitializeSource(SoundSource& source);
  // Starts unless playing.
  void Play();
  // Stops if playing.
  void Stop();
};

}  // namespace Ryzo::Scripts::Audio
