/*
 * Turns play, pause, seek and gain calls into settings of a mixer voice, and turns the device
 * frame being heard back into a clip position. Each change of run state or position goes through
 * Restart, which opens a new mixer epoch; Refresh then asks the mixer how far that epoch has been
 * heard and turns a heard end into a stop. Because of this, even const queries can change the run
 * state. One-shots have voices of their own that follow the source's gain and pitch.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::AudioSource() : AudioSource(AudioSystem::Main()) {}

AudioSource::AudioSource(std::shared_ptr<AudioSystem> system) : system_(std::move(system)) {
  PH_ASSERT(system_ != nullptr, "a source needs an audio system");
  voice_ = system_->mixer().CreateVoice();
  if (!voice_) Debug::LogWarning("Audio: every voice is taken, this source stays silent");
}

AudioSource::~AudioSource() {
  if (voice_) system_->mixer().DestroyVoice(*voice_);
  for (const OneShot& shot : oneShots_) system_->mixer().DestroyVoice(shot.voice);
}

// Resets floor_ with the position, so a seek may go back although Refresh never does within an
// epoch. Keeping the new epoch number stops positions of the previous start from answering later
// queries.
void AudioSource::Restart(VoiceRun run, double fromFrame) const {
  run_ = run;
  position_ = fromFrame;
  floor_ = fromFrame;
  if (voice_) epoch_ = system_->mixer().Start(*voice_, run, fromFrame);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  clip_ = std::move(clip);
  if (voice_) system_->mixer().SetClip(*voice_, clip_);
  Restart(VoiceRun::Stopped, 0);
}

void AudioSource::ApplyGain() {
  const float gain = mute_ ? 0.0f : volume_;
  AudioMixer& mixer = system_->mixer();
  if (voice_) mixer.SetGain(*voice_, gain);
  // With volume 0.5 and a scale of 0.8 a one-shot plays at 0.4; volume_ survives a mute untouched.
  for (const OneShot& shot : oneShots_) mixer.SetGain(shot.voice, gain * shot.volumeScale);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
  // Written as a negation so that NaN is refused too.
  if (!(pitch >= 0)) {
    Debug::LogWarning("Audio: a negative pitch is not supported");
    return;
  }
  pitch_ = pitch;
  AudioMixer& mixer = system_->mixer();
  if (voice_) mixer.SetPitch(*voice_, pitch);
  for (const OneShot& shot : oneShots_) mixer.SetPitch(shot.voice, pitch);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  // The unwrapped position of a loop means nothing to a clip that ends: carry the wrapped one over.
  const bool playing = isPlaying();
  // Must run before loop_ changes, as Wrap depends on it: in a 48000-frame loop, unwrapped frame
  // 100000 carries over as 4000.
  const double here = Wrap(Refresh());
  loop_ = loop;
  if (voice_) system_->mixer().SetLoop(*voice_, loop);
  if (playing) Restart(VoiceRun::Playing, here);
}

double AudioSource::Wrap(double frame) const {
  if (!clip_ || clip_->samples() == 0) return 0;
  const auto length = static_cast<double>(clip_->samples());
  return loop_ ? std::fmod(frame, length) : std::min(frame, length);
}

double AudioSource::Refresh() const {
  if (run_ != VoiceRun::Playing || !voice_ || !clip_) return position_;
  const double heardDevice = system_->HeardFrame();
  // Until the epoch has reached the audio thread there is no answer, and the position holds at its
  // start.
  const double heard = system_->mixer().HeardFrame(*voice_, epoch_, heardDevice).value_or(position_);
  floor_ = std::max(floor_, heard);
  if (!loop_ && floor_ >= static_cast<double>(clip_->samples())) {
    Restart(VoiceRun::Stopped, 0);
    return 0;
  }
  return floor_;
}

float AudioSource::time() const {
  if (!clip_) return 0;
  return static_cast<float>(Wrap(Refresh()) / clip_->frequency());
}

std::int64_t AudioSource::timeSamples() const { return static_cast<std::int64_t>(Wrap(Refresh())); }

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  SetTimeSamples(static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * clip_->frequency())));
}

void AudioSource::SetTimeSamples(std::int64_t frames) {
  if (!clip_) return;
  const auto frame = static_cast<double>(std::clamp<std::int64_t>(frames, 0, clip_->samples()));
  // Notices an end already heard, so that seeking then leaves the source stopped instead of
  // playing it again.
  Refresh();
  // Stopped too: a streamed clip starts decoding there, ready for Play.
  Restart(run_, frame);
}

float AudioSource::handedTime() const {
  // Playing implies a clip, since Play refuses to start without one and SetClip stops, so clip_
  // can be read below.
  if (!isPlaying() || !voice_) return time();
  const double handed = system_->mixer().HeardFrame(*voice_, epoch_, system_->HandedFrame()).value_or(position_);
  return static_cast<float>(Wrap(handed) / clip_->frequency());
}

bool AudioSource::isPlaying() const {
  Refresh();
  return run_ == VoiceRun::Playing;
}

void AudioSource::Play() {
  if (!clip_) {
    Debug::LogWarning("Audio: Play on a source without a clip");
    return;
  }
  // The check also rewinds a clip that has been heard out, so position_ is then 0 and it plays
  // from the beginning.
  if (isPlaying()) return;
  Restart(VoiceRun::Playing, position_);
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Stores the frame heard, not the later one already mixed, so resuming skips nothing.
  Restart(VoiceRun::Paused, Wrap(Refresh()));
}

void AudioSource::UnPause() {
  Refresh();
  if (run_ == VoiceRun::Paused) Restart(VoiceRun::Playing, position_);
}

void AudioSource::Stop() {
  Restart(VoiceRun::Stopped, 0);
  for (const OneShot& shot : oneShots_) system_->mixer().DestroyVoice(shot.voice);
  oneShots_.clear();
}

void AudioSource::PruneOneShots() {
  AudioMixer& mixer = system_->mixer();
  const double heardDevice = system_->HeardFrame();
  std::erase_if(oneShots_, [&](const OneShot& shot) {
    const auto heard = mixer.HeardFrame(shot.voice, shot.epoch, heardDevice);
    // No answer means the shot has not reached the audio thread yet, so it is kept.
    if (!heard || *heard < static_cast<double>(shot.length)) return false;
    mixer.DestroyVoice(shot.voice);
    return true;
  });
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("Audio: PlayOneShot without a clip");
    return;
  }
  // Frees the slots of finished shots before asking for a new one.
  PruneOneShots();
  AudioMixer& mixer = system_->mixer();
  const auto voice = mixer.CreateVoice();
  if (!voice) {
    Debug::LogWarning("Audio: every voice is taken, a one-shot is dropped");
    return;
  }
  const float scale = std::max(0.0f, volumeScale);
  // Read before the clip is moved away below.
  const std::int64_t length = clip->samples();
  mixer.SetClip(*voice, std::move(clip));
  mixer.SetGain(*voice, (mute_ ? 0.0f : volume_) * scale);
  mixer.SetPitch(*voice, pitch_);
  // Started last, once clip, gain and pitch are set, as a new voice is stopped until then.
  oneShots_.push_back({*voice, mixer.Start(*voice, VoiceRun::Playing, 0), length, scale});
}

}  // namespace engine
