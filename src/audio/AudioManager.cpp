/*
 * Keeps three switches in the preferences store and makes the sounds follow them. A setter writes
 * the store and emits an event; the listeners registered in LoadInAwake then read the store again
 * and adjust volumes. Named effects play as one-shots, while the song preview runs on one sound
 * whose volume is moved by two tweens, one towards 1 and one towards 0. Code that starts either
 * tween first kills the other, so that they don't pull the same volume in opposite directions.
 */
#include "audio/AudioManager.h"

#include <any>

#include "audio/SongInfo.h"
#include "audio/SoundEffects.h"
#include "engine/audio/Haptics.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Selectable.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace Ryzo::Scripts::Audio {
namespace {

using Vel_Package::EventID;
using Vel_Package::VelEventManager;

engine::PlayerPrefs& Store() { return engine::PlayerPrefs::Shared(); }

bool ReadSetting(std::string_view key) { return Store().GetInt(key) == 1; }
// The store is written before the event goes out, because the listeners here ignore the sender and
// read the setting back from the store.
void WriteSetting(std::string_view key, bool on, std::string_view eventName) {
  const int stored = on ? 1 : 0;
  Store().SetInt(key, stored);
  VelEventManager::EmitEvent(eventName, std::any(stored));
}

}  // namespace

bool AudioManager::BgSoundValue() { return ReadSetting(kBgSoundValueKey); }
void AudioManager::SetBgSoundValue(bool on) { WriteSetting(kBgSoundValueKey, on, EventID::Audio_OnBgSoundValueChange); }
bool AudioManager::UxSoundValue() { return ReadSetting(kUxSoundValueKey); }
void AudioManager::SetUxSoundValue(bool on) { WriteSetting(kUxSoundValueKey, on, EventID::Audio_OnUxSoundValueChange); }
bool AudioManager::VibrationValue() { return ReadSetting(kVibrationValueKey); }
void AudioManager::SetVibrationValue(bool on) {
  WriteSetting(kVibrationValueKey, on, EventID::Audio_OnVibrationValueChange);
}

// Missing settings are switched on before this object starts listening, so a first run doesn't set
// off its own handlers, such as the vibration pulse. The sources must exist before a volume can be
// applied to them, so each one is created and then given its group's current volume.
void AudioManager::LoadInAwake() {
  if (!Store().HasKey(kBgSoundValueKey)) SetBgSoundValue(true);
  if (!Store().HasKey(kUxSoundValueKey)) SetUxSoundValue(true);
  if (!Store().HasKey(kVibrationValueKey)) SetVibrationValue(true);

  for (Sound& sound : sounds) {
    engine::SceneObject& object = engine::SceneObject::Create("Audio_" + sound.clipName, &transform());
    sound.InitializeSource(object.AddComponent<SoundSource>());
    const bool on = sound.audioGroup == AudioGroupType::BgSound ? BgSoundValue() : UxSoundValue();
    sound.SetVolume(on ? 1.0f : 0.0f);
  }

  VelEventManager::StartListening(EventID::Audio_OnBgSoundValueChange, {this, &AudioManager::OnBGSoundValueChange});
  VelEventManager::StartListening(EventID::Audio_OnUxSoundValueChange, {this, &AudioManager::OnUXSoundValueChange});
  VelEventManager::StartListening(EventID::Audio_OnVibrationValueChange,
                                  {this, &AudioManager::OnVibrationValueChange});

  engine::Selectable::Clicked().AddListener(*this, [this] { PlaySound(SoundEffect::Button); });
  // The present balance is the baseline; without it, the first change would be compared with 0 and
  // even a purchase could sound like a gain.
  _coinsHeard = Manager::GamePref::CoinPlayer();
  VelEventManager::StartListening(EventID::GamePref_OnCoinPlayerChange, {this, &AudioManager::OnCoinPlayerChange});
}

void AudioManager::PlaySound(std::string_view clipName) {
  Sound* sound = FindSound(clipName);
  // Returning here also keeps SoundPlayed silent, so its listeners hear only of plays that were
  // passed to a source.
  if (!sound || !sound->_audioSource || !sound->Clip()) return;
  if (!(sound->audioGroup == AudioGroupType::BgSound ? BgSoundValue() : UxSoundValue())) return;
  // A one-shot, so that landings a few tiles apart ring out over each other instead of restarting.
  sound->_audioSource->Source().PlayOneShot(sound->Clip());
  SoundPlayed().Invoke(clipName);
}

engine::UIEvent<std::string_view>& AudioManager::SoundPlayed() {
  static engine::UIEvent<std::string_view> played;
  return played;
}

// The baseline follows the balance down as well as up: 100 to 150 plays the sound, 150 to 120
// doesn't, and 120 to 130 plays it again although 130 is below the earlier peak.
void AudioManager::OnCoinPlayerChange() {
  const int coins = Manager::GamePref::CoinPlayer();
  if (coins > _coinsHeard) PlaySound(SoundEffect::Coin);
  _coinsHeard = coins;
}

Sound* AudioManager::FindSound(std::string_view clipName) {
  for (Sound& sound : sounds)
    if (sound.clipName == clipName) return &sound;
  return nullptr;
}

const Sound* AudioManager::FindSound(std::string_view clipName) const {
  // The cast only shares the search with the other overload, which changes nothing; the result is
  // const again for the caller.
  return const_cast<AudioManager*>(this)->FindSound(clipName);
}

// The song and its clip are taken over even while music is off, so CurrentSongInfo names the
// latest request whether or not it sounds. A null song clears the clip and emits no start events.
void AudioManager::PlayBGMSong(std::shared_ptr<SongInfo> songInfo, bool usingTween) {
  VelEventManager::EmitEvent(EventID::UIHome_OnPreviewSongStop);
  _currentSongInfo = std::move(songInfo);
  Sound* bg = BgSound();
  if (!bg) return;
  const SongInfo* song = _currentSongInfo.get();
  bg->SetClip(!song ? nullptr : song->IsSpecialSong() ? song->ClipFullSong() : song->ClipDemo());
  if (!BgSoundValue()) return;

  // A fade-out still running would stop the new preview when it completes.
  _tweenStopBgSong.Kill();
  if (usingTween) {
    _tweenPlayBgSong.Kill();
    // The fade begins at whatever volume the sound has now, so a preview started during a fade-out
    // rises from there. The lambdas look the sound up by name on each call instead of keeping a
    // pointer, which a change to sounds could leave dangling.
    _tweenPlayBgSong = engine::tween::TweenEngine::Main()
                           .To<float>([this] { return BgSound() ? BgSound()->Volume() : 0.0f; },
                                      [this](float v) {
                                        if (Sound* s = BgSound()) s->SetVolume(v);
                                      },
                                      1.0f, kFadeSeconds)
                           .SetEase(engine::tween::Ease::Linear)
                           .OnStart([this] {
                             if (Sound* s = BgSound()) s->Play();
                           })
                           .SetOwner(*this);
  } else {
    _tweenPlayBgSong.Kill();
    bg->SetVolume(1);
    bg->Play();
  }
  if (song) {
    // The first event has the asset ID appended to its name, so a listener can wait for one
    // particular song; the second has the plain name and carries the song name as its sender.
    VelEventManager::EmitEvent(std::string(EventID::UIHome_OnPreviewSongStart) + song->AssetID());
    VelEventManager::EmitEvent(EventID::UIHome_OnPreviewSongStart, std::any(song->SongName()));
  }
}

// With usingTween the sound itself stops only when the fade completes, but the stop event is
// emitted at once, so IsPlayingBGMSong can still be true when listeners hear of it.
void AudioManager::StopBGMSong(bool usingTween) {
  Sound* bg = BgSound();
  if (!bg || !BgSoundValue()) return;
  // A fade-in still running would bring the stopped preview back up.
  _tweenPlayBgSong.Kill();
  if (usingTween) {
    _tweenStopBgSong.Kill();
    _tweenStopBgSong = engine::tween::TweenEngine::Main()
                           .To<float>([this] { return BgSound() ? BgSound()->Volume() : 0.0f; },
                                      [this](float v) {
                                        if (Sound* s = BgSound()) s->SetVolume(v);
                                      },
                                      0.0f, kFadeSeconds)
                           .SetEase(engine::tween::Ease::Linear)
                           .OnComplete([this] {
                             if (Sound* s = BgSound()) s->Stop();
                           })
                           .SetOwner(*this);
  } else {
    _tweenStopBgSong.Kill();
    bg->SetVolume(0);
    bg->Stop();
  }
  VelEventManager::EmitEvent(EventID::UIHome_OnPreviewSongStop);
}

// Asks whether the source is running, not whether it can be heard: a preview silenced by the music
// setting still counts as playing.
bool AudioManager::IsPlayingBGMSong() const {
  const Sound* bg = FindSound(bgSoundName);
  return bg && bg->IsPlaying();
}

bool AudioManager::IsPlayingBGMSong(std::string_view songName) const {
  return IsPlayingBGMSong() && _currentSongInfo && _currentSongInfo->SongName() == songName;
}

void AudioManager::PlayVibration() {
  if (VibrationValue()) engine::Haptics::Vibrate();
}

// The group's other sounds switch at once, and the preview is faded separately. If it isn't
// playing there is nothing to fade, so its volume is set directly and no playback starts.
void AudioManager::OnBGSoundValueChange() {
  const bool on = BgSoundValue();
  ApplyGroupVolume(AudioGroupType::BgSound, on);
  Sound* bg = BgSound();
  if (!bg) return;
  if (!bg->IsPlaying()) {
    bg->SetVolume(on ? 1.0f : 0.0f);
    return;
  }
  auto& tweens = engine::tween::TweenEngine::Main();
  auto volume = [this] { return BgSound() ? BgSound()->Volume() : 0.0f; };
  auto setVolume = [this](float v) {
    if (Sound* s = BgSound()) s->SetVolume(v);
  };
  if (on) {
    _tweenPlayBgSong.Kill();
    _tweenStopBgSong.Kill();
    _tweenPlayBgSong = tweens.To<float>(volume, setVolume, 1.0f, kFadeSeconds)
                           .OnStart([this] {
                             // Stopping first makes the silent preview begin again from its start,
                             // and volume 0 keeps that restart from being heard at full level.
                             if (Sound* s = BgSound()) {
                               s->Stop();
                               s->SetVolume(0);
                               s->Play();
                             }
                           })
                           .SetOwner(*this);
  } else {
    // The preview goes on silently, so switching music back on restarts it in place.
    _tweenStopBgSong.Kill();
    _tweenPlayBgSong.Kill();
    _tweenStopBgSong = tweens.To<float>(volume, setVolume, 0.0f, kFadeSeconds).SetOwner(*this);
  }
}

void AudioManager::OnUXSoundValueChange() { ApplyGroupVolume(AudioGroupType::UxSound, UxSoundValue()); }

// Switching vibration on answers with one pulse, so the player feels the setting take effect.
void AudioManager::OnVibrationValueChange() {
  if (VibrationValue()) PlayVibration();
}

// The preview is left out because its volume belongs to the fades; setting it here would make it
// jump before the fade begins.
void AudioManager::ApplyGroupVolume(AudioGroupType group, bool on) {
  for (Sound& sound : sounds)
    if (sound.audioGroup == group && sound.clipName != bgSoundName) sound.SetVolume(on ? 1.0f : 0.0f);
}

}  // namespace Ryzo::Scripts::Audio
