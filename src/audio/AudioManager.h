#pragma once
// The player's three audio settings (music, sound effects, vibration), the named sounds, the home-screen
// song preview on the sound "bgsound" with short fades, and the vibration pulse. The run's music is not
// played here.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/Sound.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/VelMonoSingleton.h"

namespace Ryzo::Scripts::Audio {

class SongInfo;

class AudioManager : public Vel_Package::VelMonoSingleton<AudioManager> {
 public:
  static constexpr std::string_view kBgSoundValueKey = "Audio bgsoundvalue";
  static constexpr std::string_view kUxSoundValueKey = "Audio uxsoundvalue";
  static constexpr std::string_view kVibrationValueKey = "Audio vibrationvalue";
  static constexpr float kFadeSeconds = 0.25f;

  std::string bgSoundName = "bgsound";  // the sound that plays previews
  std::vector<Sound> sounds;            // authored

  // Settings over the preferences store: true only for a stored 1; setters store 1 or 0, then emit their
  // event with that int as sender.
  static bool BgSoundValue();
  static void SetBgSoundValue(bool on);  // "Audio_OnBgSoundValueChange"
  static bool UxSoundValue();
  static void SetUxSoundValue(bool on);  // "Audio_OnUxSoundValueChange"
  static bool VibrationValue();
  static void SetVibrationValue(bool on);  // "Audio_OnVibrationValueChange"

  // Previews a song: its full clip for a featured song, its demo otherwise (loaded by the caller).
  // Nothing plays while music is off. Emits "UIHome_OnPreviewSongStop" first, and the two start events
  // once it plays.
  void PlayBGMSong(std::shared_ptr<SongInfo> songInfo, bool usingTween);
  // Stops the preview (with a fade-out when usingTween) and emits "UIHome_OnPreviewSongStop"; nothing
  // happens while music is off.
  void StopBGMSong(bool usingTween);
  bool IsPlayingBGMSong() const;
  // The preview plays and it is the song of that name.
  bool IsPlayingBGMSong(std::string_view songName) const;
  // One vibration pulse, when vibration is on.
  static void PlayVibration();
  // Plays the sound of that name once, over any earlier play of it still sounding, unless its group's
  // setting is off at this moment. A name without a sound, or a sound without a clip, plays nothing.
  void PlaySound(std::string_view clipName);
  // Each play PlaySound started, by sound name: what the game asked the speakers for.
  static engine::UIEvent<std::string_view>& SoundPlayed();

  void OnBGSoundValueChange();
  void OnUXSoundValueChange();
  void OnVibrationValueChange();

  // The first sound of that name, or null; valid until sounds changes.
  Sound* FindSound(std::string_view clipName);
  const Sound* FindSound(std::string_view clipName) const;
  const std::shared_ptr<SongInfo>& CurrentSongInfo() const { return _currentSongInfo; }

 protected:
  void LoadInAwake() override;

 private:
  Sound* BgSound() { return FindSound(bgSoundName); }
  // Sets every sound of the group but the preview to the setting's volume.
  void ApplyGroupVolume(AudioGroupType group, bool on);
  // The coin sound on every rise of the balance (payouts, bonuses, collected achievements and rewards).
  void OnCoinPlayerChange();

  std::shared_ptr<SongInfo> _currentSongInfo;
  engine::tween::Tween _tweenPlayBgSong;
  engine::tween::Tween _tweenStopBgSong;
  int _coinsHeard = 0;  // the balance at the last coin change
};

}  // namespace Ryzo::Scripts::Audio
