/*
 * Passes a sound's playback calls on to the audio source it refers to, once InitializeSource has
 * attached one. Until then, or when the source is gone, setters, Play and Stop do nothing.
 */
#include "audio/Sound.h"

namespace Ryzo::Scripts::Audio {

std::shared_ptr<const engine::AudioClip> Sound::Clip() const {
  return _audioSource ? _audioSource->Source().clip() : nullptr;
}
void Sound::SetClip(std::shared_ptr<const engine::AudioClip> value) {
  if (_audioSource) _audioSource->Source().SetClip(std::move(value));
}
float Sound::Volume() const { return _audioSource ? _audioSource->Source().volume() : 0; }
void Sound::SetVolume(float value) {
  if (_audioSource) _audioSource->Source().SetVolume(value);
}
float Sound::Pitch() const { return _audioSource ? _audioSource->Source().pitch() : 0; }
void Sound::SetPitch(float value) {
  if (_audioSource) _audioSource->Source().SetPitch(value);
}
bool Sound::IsPlaying() const { return _audioSource && _audioSource->Source().isPlaying(); }

// The public fields are only starting values: later setter calls change the source and are not
// written back, so running this again restores the fields' values.
void Sound::InitializeSource(SoundSource& source) {
  _audioSource = &source;
  engine::AudioSource& output = source.Source();
  output.SetClip(clip);
  output.SetPitch(pitch);
  output.SetVolume(volume);
  output.SetLoop(loop);
}

void Sound::Play() {
  if (_audioSource && !IsPlaying()) _audioSource->Source().Play();
}

void Sound::Stop() {
  if (_audioSource && IsPlaying()) _audioSource->Source().Stop();
}

}  // namespace Ryzo::Scripts::Audio
