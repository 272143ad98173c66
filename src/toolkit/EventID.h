#pragma once
// Every event name the game sends over VelEventManager. A name ending in "_ID:" is a prefix: the emitter
// appends an item's identifier, and a listener for one item listens under the joined name.
#include <string_view>

namespace Vel_Package {

class EventID {
 public:
  // Sender: the new value, bool.
  static constexpr std::string_view GamePref_OnFirstPlay = "GamePref_OnFirstPlay";
  // Sender: the new id, int.
  static constexpr std::string_view GamePref_OnPlayerRendererIDChange = "GamePref_OnPlayerRendererIDChange";
  // Sender: the new balance, int.
  static constexpr std::string_view GamePref_OnCoinPlayerChange = "GamePref_OnCoinPlayerChange";
  // Prefix; + song asset id. Sender: the new value, bool.
  static constexpr std::string_view SongInfo_OnSetUnlockFullSong = "SongInfo_OnSetUnlockFullSong_ID:";
  // Prefix; + song asset id, sent without sender. The bare name follows with the song name (text).
  static constexpr std::string_view UIHome_OnPreviewSongStart = "UIHome_OnPreviewSongStart_ID:";
  static constexpr std::string_view UIHome_OnPreviewSongStop = "UIHome_OnPreviewSongStop";
  // Sender: the new map, MapType.
  static constexpr std::string_view UIHome_OnMapChange = "UIHome_OnMapChange";
  static constexpr std::string_view UIHome_OnCoinNotEnough = "UIHome_OnCoinNotEnough";
  static constexpr std::string_view Gameplay_OnInitializedGameplay = "Gameplay_OnInitializedGameplay";
  static constexpr std::string_view Gameplay_OnStartGameplay = "Gameplay_OnStartGameplay";
  // Sender: the total score, int.
  static constexpr std::string_view Gameplay_OnUpdateScoreGameplay = "Gameplay_OnUpdateScoreGameplay";
  static constexpr std::string_view Gameplay_OnReviveGameplay = "Gameplay_OnReviveGameplay";
  static constexpr std::string_view Gameplay_OnEndGameplay = "Gameplay_OnEndGameplay";
  static constexpr std::string_view UIEndgame_OnCoinNotEnough = "UIEndgame_OnCoinNotEnough";
  // Prefix; + the achievement type number in decimal.
  static constexpr std::string_view Achieve_OnAchievementComplete = "Achieve_OnAchievementComplete_ID:";
  static constexpr std::string_view Achieve_OnAchievementUpdate = "Achieve_OnAchievementUpdate";
  // Sender: the new value, int.
  static constexpr std::string_view Audio_OnBgSoundValueChange = "Audio_OnBgSoundValueChange";
  static constexpr std::string_view Audio_OnUxSoundValueChange = "Audio_OnUxSoundValueChange";
  static constexpr std::string_view Audio_OnVibrationValueChange = "Audio_OnVibrationValueChange";
};

}  // namespace Vel_Package
