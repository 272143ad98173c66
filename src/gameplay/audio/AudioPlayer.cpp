/*
 * Drives one clock from three sources in turn: a count-up tween, the audio output and a per-frame
 * hook. PlayAudio starts the tween when the clock is below 0 and otherwise starts the output at
 * once; both ways end in EndTime, whose hook moves the clock only while the output is silent.
 * PauseAudio takes down the tween and the hook, so a later PlayAudio carries on from the stored
 * time.
 */
#include "gameplay/audio/AudioPlayer.h"

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"
#include "toolkit/BlankBehaviour.h"

namespace Ryzo::Scripts::Gameplay::Audio {

AudioPlayer::AudioPlayer() : audioSource(std::make_unique<engine::AudioSource>()) {}

AudioPlayer::AudioPlayer(std::unique_ptr<engine::AudioSource> source) : audioSource(std::move(source)) {}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::Initialize(std::shared_ptr<const engine::AudioClip> clip) {
  audioSource->SetClip(clip);
  // Without a clip the duration is 0, so SetTime can then set the clock to 0 at most.
  _duration = clip ? clip->length() : 0.0f;
  _volume = audioSource->volume();
  _pitch = audioSource->pitch();
  _audioState = Audio::AudioState::Paused;
}

void AudioPlayer::SetTime(float value) {
  // The output gets 0 for a negative start while the clock keeps the lead-in: -2 gives output 0
  // and clock -2.
  audioSource->SetTime(std::clamp(value, 0.0f, _duration));
  _audioTime = std::min(value, _duration);
}

void AudioPlayer::PlayAudio() {
  // A count-up left from an earlier call would otherwise go on and start the clip again.
  _delayAction.Kill(false);
  if (_audioTime < 0) {
    engine::Ref<AudioPlayer> self(this);
    // Dividing by the pitch makes the lead-in run at the song's pace: from -3 at pitch 1.5 it
    // takes 2 seconds.
    _delayAction = engine::tween::TweenEngine::Main()
                       .FromTo<float>(_audioTime, 0.0f, -_audioTime / _pitch,
                                      [self](float value) {
                                        if (self) self->_audioTime = value;
                                      })
                       .SetEase(engine::tween::Ease::Linear)
                       .SetOwner([self] { return static_cast<bool>(self); })
                       .OnComplete([self] {
                         if (!self) return;
                         self->_audioTime = 0;
                         self->audioSource->SetTime(0);
                         self->audioSource->Play();
                         // Not before this point: the output is silent during the count-up, so the
                         // hook would push the clock on top of the tween.
                         self->EndTime();
                       });
  } else {
    audioSource->SetTime(_audioTime);
    audioSource->Play();
    EndTime();
  }
  _audioState = Audio::AudioState::Playing;
}

void AudioPlayer::EndTime() {
  auto* hook = gameObject().GetComponent<Vel_Package::BlankBehaviour>();
  if (!hook) hook = &gameObject().AddComponent<Vel_Package::BlankBehaviour>();
  _endTimeAction = hook;
  engine::Ref<AudioPlayer> self(this);
  hook->events.onUpdate.push_back([self] {
    if (self && !self->audioSource->isPlaying()) self->_audioTime += engine::Time::deltaTime();
  });
}

void AudioPlayer::PauseAudio() {
  _delayAction.Kill(false);
  // At once: a hook left for the end of the frame would still move the clock one more step.
  if (engine::Component* hook = _endTimeAction.Get()) engine::DestroyImmediate(*hook);
  _endTimeAction.Reset();
  audioSource->Pause();
  _audioState = Audio::AudioState::Paused;
}

void AudioPlayer::SetVolume(float value) {
  audioSource->SetVolume(value);
  _volume = value;
}

void AudioPlayer::SetPitch(float value) {
  audioSource->SetPitch(value);
  _pitch = value;
}

float AudioPlayer::AudioTime() const {
  // The run controller sits above this object and reads the clock before this Update runs; without this it
  // would run one frame behind the music, stepping by the previous frame's length.
  if (audioSource->isPlaying()) _audioTime = audioSource->time();
  return _audioTime;
}

// Called for its side effect: the read stores the output's position each frame, so the clock has a
// recent value to go on from when the clip ends.
void AudioPlayer::Update() { AudioTime(); }

void AudioPlayer::OnDestroy() {
  _delayAction.Kill(false);
  audioSource->Stop();
}

}  // namespace Ryzo::Scripts::Gameplay::Audio
