/*
 * Gives access to the game's settings, some kept in the PlayerPrefs store and some, the song,
 * playing status and map, only in memory. The setters for first play, renderer and coins also emit
 * an event once the value is stored. LoadInAwake comes first: it applies the process defaults,
 * fills in missing keys, draws a map and tries to select the song. Start tries the song again,
 * because the catalogue may not have been built at that point.
 */
#include "manager/GamePref.h"

#include <any>

#include "audio/SongList.h"
#include "engine/storage/PlayerPrefs.h"
#include "manager/GameInitialize.h"
#include "manager/GamePrefConfigs.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/VelExtensions.h"

namespace Ryzo::Scripts::Manager {
namespace {

using Vel_Package::EventID;
using Vel_Package::VelEventManager;

engine::PlayerPrefs& Store() { return engine::PlayerPrefs::Shared(); }

// None of this reaches the store, so a new process starts without a song and with Map1 until
// SetRandomMap runs.
struct MemoryState {
  std::shared_ptr<Audio::SongInfo> songPlaying;
  Manager::PlayingStatus playingStatus;
  int playingMapID = static_cast<int>(MapType::Map1);
};

MemoryState& Memory() {
  // Built on first use, so it does not depend on the order in which other files' globals are set
  // up.
  static MemoryState state;
  return state;
}

}  // namespace

// Stored as a number: only 1 reads as true.
bool GamePref::FirstPlay() { return Store().GetInt(kFirstPlayKey) == 1; }
void GamePref::SetFirstPlay(bool value) {
  Store().SetInt(kFirstPlayKey, value ? 1 : 0);
  // Emitted after the write, so a listener that calls FirstPlay() sees the new value. It is sent
  // even when the value did not change, and the payload has to be taken out as a bool.
  VelEventManager::EmitEvent(EventID::GamePref_OnFirstPlay, std::any(value));
}

int GamePref::PlayerRendererID() { return Store().GetInt(kPlayerRendererIDKey); }
void GamePref::SetPlayerRendererID(int value) {
  Store().SetInt(kPlayerRendererIDKey, value);
  VelEventManager::EmitEvent(EventID::GamePref_OnPlayerRendererIDChange, std::any(value));
}

int GamePref::CoinPlayer() { return Store().GetInt(kCoinPlayerKey); }
void GamePref::SetCoinPlayer(int value) {
  Store().SetInt(kCoinPlayerKey, value);
  VelEventManager::EmitEvent(EventID::GamePref_OnCoinPlayerChange, std::any(value));
}

std::string GamePref::PlayingSongID() { return Store().GetString(kPlayingSongIDKey); }
void GamePref::SetPlayingSongID(std::string_view value) { Store().SetString(kPlayingSongIDKey, value); }

std::string GamePref::CurrentPlayingSongID() { return Store().GetString(kCurrentPlayingSongIDKey); }
void GamePref::SetCurrentPlayingSongID(std::string_view value) { Store().SetString(kCurrentPlayingSongIDKey, value); }

int GamePref::PlayCountForRate() { return Store().GetInt(kPlayCountForRateKey); }
void GamePref::SetPlayCountForRate(int value) { Store().SetInt(kPlayCountForRateKey, value); }

int GamePref::RateTheGame() { return Store().GetInt(kRateTheGameKey); }
void GamePref::SetRateTheGame(int value) { Store().SetInt(kRateTheGameKey, value); }

// The reference is to the shared slot itself and follows later SetSongPlaying calls; copy the
// pointer to hold on to one song.
const std::shared_ptr<Audio::SongInfo>& GamePref::SongPlaying() { return Memory().songPlaying; }
void GamePref::SetSongPlaying(std::shared_ptr<Audio::SongInfo> song) { Memory().songPlaying = std::move(song); }

// Callers get the live object, so what they change is seen by everyone at once, with no event.
Manager::PlayingStatus& GamePref::PlayingStatus() { return Memory().playingStatus; }

int GamePref::PlayingMapID() { return Memory().playingMapID; }
void GamePref::SetPlayingMapID(int value) { Memory().playingMapID = value; }

void GamePref::SetRandomMap() {
  const MapType map = Vel_Package::VelExtensions::GetRandomEnumValue<MapType>();
  SetPlayingMapID(static_cast<int>(map));
  // The payload is a MapType, although PlayingMapID returns an int: a listener casting it to int
  // would fail.
  VelEventManager::EmitEvent(EventID::UIHome_OnMapChange, std::any(map));
}

// Asking also counts, so call it once per play. From a stored 0, four calls return false and store
// 1 to 4; the fifth returns true and stores 0. Once RateTheGame is nonzero, counting stops.
bool GamePref::CheckShowRate() {
  if (RateTheGame() != 0) return false;
  const int count = PlayCountForRate() + 1;
  if (count >= 5) {
    SetPlayCountForRate(0);
    return true;
  }
  SetPlayCountForRate(count);
  return false;
}

void GamePref::SetCoin(int coinSet) { SetCoinPlayer(coinSet); }

void GamePref::LoadInAwake() {
  // Comes first so that the number format is set before the configs and the store are read.
  GameInitialize::Init();

  // First start: defaults go through the setters so the three announcing ones are heard.
  const GamePrefConfigs& configs = GamePrefConfigs::Get();
  // Tests for the key, not the value, so a stored 0 or false is kept and not replaced by the
  // default.
  if (!Store().HasKey(kFirstPlayKey)) SetFirstPlay(configs.FirstPlay());
  if (!Store().HasKey(kPlayerRendererIDKey)) SetPlayerRendererID(configs.PlayerRendererID());
  if (!Store().HasKey(kCoinPlayerKey)) SetCoinPlayer(configs.CoinPlayer());
  if (!Store().HasKey(kPlayingSongIDKey)) SetPlayingSongID(configs.PlayingSong());
  if (!Store().HasKey(kCurrentPlayingSongIDKey)) SetCurrentPlayingSongID(configs.PlayingSong());
  if (!Store().HasKey(kPlayCountForRateKey)) SetPlayCountForRate(0);
  if (!Store().HasKey(kRateTheGameKey)) SetRateTheGame(0);

  PlayingStatus().Reset();
  // Emits its event before the song is selected, so a listener may still find SongPlaying() empty.
  SetRandomMap();
  SelectPlayingSong();
}

// The catalogue may be created after GamePref in the start scene; by the first frame it exists.
void GamePref::Start() { SelectPlayingSong(); }

void GamePref::SelectPlayingSong() {
  // A song already chosen is kept, even if the stored ID has changed since. While none is set,
  // each call tries again.
  if (SongPlaying() || !Audio::SongList::IsBuilt()) return;
  SetSongPlaying(Audio::SongList::GetSongWithAssetID(PlayingSongID()));
}

}  // namespace Ryzo::Scripts::Manager
