#pragma once
// The player's persistent state and the few values that travel between the screens and the run. Every
// persistent property reads the preferences store on each get and writes it on each set (nothing is
// cached, so every reader sees the last write); the in-memory ones live for the process. All of them are
// class-wide: code anywhere reads them without holding the instance.
#include <memory>
#include <string>
#include <string_view>

#include "manager/MapType.h"
#include "manager/PlayingStatus.h"
#include "toolkit/VelMonoSingleton.h"

namespace Ryzo::Scripts::Audio {
class SongInfo;
}

namespace Ryzo::Scripts::Manager {

class GamePref : public Vel_Package::VelMonoSingleton<GamePref> {
 public:
  static constexpr std::string_view kFirstPlayKey = "GamePref firstplay";
  static constexpr std::string_view kPlayerRendererIDKey = "GamePref playerrendererid";
  static constexpr std::string_view kCoinPlayerKey = "GamePref coinplayer";
  static constexpr std::string_view kPlayingSongIDKey = "GamePref playingsongid";
  static constexpr std::string_view kCurrentPlayingSongIDKey = "GamePref currentplayingsongid";
  static constexpr std::string_view kPlayCountForRateKey = "PlayCountForRate";
  static constexpr std::string_view kRateTheGameKey = "RateTheGame";

  // Persistent. Setters that announce emit after the write, with the new value as sender.
  // True until the start-up flow has opened the run scene once; true only for a stored 1.
  static bool FirstPlay();
  static void SetFirstPlay(bool value);  // "GamePref_OnFirstPlay" (bool)
  // The chosen character skin.
  static int PlayerRendererID();
  static void SetPlayerRendererID(int value);  // "GamePref_OnPlayerRendererIDChange" (int)
  // The coin balance; every change is a read-add-write through here.
  static int CoinPlayer();
  static void SetCoinPlayer(int value);  // "GamePref_OnCoinPlayerChange" (int)
  // AssetID of the song picked last (to be played or being played).
  static std::string PlayingSongID();
  static void SetPlayingSongID(std::string_view value);
  // AssetID of the last song confirmed playable; the loading screen falls back to it.
  static std::string CurrentPlayingSongID();
  static void SetCurrentPlayingSongID(std::string_view value);
  // Counters of the rating prompt.
  static int PlayCountForRate();
  static void SetPlayCountForRate(int value);
  static int RateTheGame();
  static void SetRateTheGame(int value);

  // In memory. The catalogue entry selected for preview or play; null until looked up.
  static const std::shared_ptr<Audio::SongInfo>& SongPlaying();
  static void SetSongPlaying(std::shared_ptr<Audio::SongInfo> song);
  // The progress record of the current run: one object for the process, valid for as long.
  static Manager::PlayingStatus& PlayingStatus();
  // The theme of the next run, a MapType value.
  static int PlayingMapID();
  static void SetPlayingMapID(int value);

  // Draws the next run's theme, each with probability one third, and emits "UIHome_OnMapChange".
  static void SetRandomMap();
  // Whether the rating prompt is due after this run: every fifth call until the player has rated.
  static bool CheckShowRate();
  // Authoring aid: sets the balance.
  static void SetCoin(int coinSet);

 protected:
  void LoadInAwake() override;
  void Start() override;

 private:
  // Looks SongPlaying up from PlayingSongID once the catalogue exists.
  static void SelectPlayingSong();
};

}  // namespace Ryzo::Scripts::Manager
