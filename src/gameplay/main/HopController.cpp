/*
 * Carries one run from beat map to result. Init checks the map, builds the level data, lets the
 * components make their tiles and decorations, and then schedules highlights, colour changes and
 * volume fades by run time on the action controller. A coroutine holds back the first touch, whose
 * steering report switches Ready to Playing and starts music and character. From then on the clock
 * is derived from the audio player each frame. Finishing and failing both write the shared
 * progress record, save the best score, emit their event and set End.
 */
#include "gameplay/main/HopController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/decor/ArenaDecorController.h"
#include "gameplay/arena/decor/ArenaDecorGenerator.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/arena/tile/TileHop.h"
#include "audio/AudioManager.h"
#include "audio/AudioOffset.h"
#include "audio/SoundEffects.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "gameplay/map/EnvironmentController.h"
#include "gameplay/map/MapColorController.h"
#include "gameplay/map/MapWayColor.h"
#include "gameplay/player/CharacterMainController.h"
#include "gameplay/player/ProgressLink.h"
#include "gameplay/score/ScoreController.h"
#include "levels/BeatMapCheck.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/VelScriptableSingleton.h"
#include "toolkit/random/FuncMath.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Gameplay::Main {

namespace {
// Time the run waits in Ready before a touch can start it, so a finger left down from the menu (or a tap
// that opened the run) does not start it by accident.
constexpr float kStartGateSeconds = 0.5f;

// Holds an empty parent switched off while a level's tiles or decorations are made and hidden under
// it: hiding each one is then a flag rather than a walk of its whole tree. The parent has nothing else
// below it and no components of its own, so nothing else sees it off; made objects that stay shown
// wake up with the build as they would have.
class OffWhileFilled {
 public:
  // Leaves the parent alone when it is null, already inactive, or has children or components.
  // _object then stays empty and the destructor switches nothing on, so a parent that was off
  // before stays off.
  explicit OffWhileFilled(engine::Transform* parent) {
    if (!parent) return;
    engine::SceneObject& object = parent->gameObject();
    if (!object.activeInHierarchy() || object.childCount() > 0 || object.componentCount() > 0) return;
    object.SetActive(false);
    _object = &object;
  }
  ~OffWhileFilled() {
    if (engine::SceneObject* object = _object.Get()) object->SetActive(true);
  }
  OffWhileFilled(const OffWhileFilled&) = delete;
  OffWhileFilled& operator=(const OffWhileFilled&) = delete;

 private:
  engine::Ref<engine::SceneObject> _object;
};
}  // namespace

// The result is mutable even from a const controller; SetupHighlightRange relies on this to write
// tile indexes back into the ranges.
Levels::HopMusicData& HopController::MainData() const {
  PH_ASSERT(_mainData, "the level is built by Init; a test arena sets it with SetMainData");
  return *_mainData;
}

bool HopController::Init(std::shared_ptr<const Levels::OnsetRawData> onsetRawData) {
  PH_ASSERT(onsetRawData, "a run needs a beat map");
  // Checked before any member is touched, so a refused map leaves the controller as it was.
  const std::vector<std::string> problems = Levels::BeatMapCheck::Problems(*onsetRawData);
  if (!problems.empty()) {
    engine::Debug::LogError("Beat map refused, no run starts:");
    for (const std::string& problem : problems) engine::Debug::LogError("  " + problem);
    return false;
  }

  // Copied, so this run has its own set of fields; without a shared instance the current ones
  // stay.
  if (const auto* config = Vel_Package::VelScriptableSingleton<Levels::HopConfigFields>::Instance()) {
    _configFields = *config;
  }
  // onsetRawData is empty after this move, so the code below reads the map through _rawData.
  _rawData = std::move(onsetRawData);
  _mainData = std::make_unique<Levels::HopMusicData>(_rawData);
  _mainData->InitFromRawData();

  _beatDuration = _rawData->BeatDuration();
  _audioOffset = Scripts::Audio::AudioOffset::Seconds();
  _timePlaying = _seekTime;
  // Music time is run time plus the map's start time: seeking to 30 s with a start time of 1.5 s
  // puts the music at 31.5 s.
  if (audioPlayer) audioPlayer->SetTime(_seekTime + _rawData->AudioStartTime());
  if (const auto& songRange = _mainData->DataSongRange()) SetVolume(*songRange);

  InitComponents();

  // This and SetupTile walk the tiles made by InitComponents, so they must follow it. ShowSeekTime
  // comes last, so that the first tiles shown already have their effects and colours set.
  SetupHighlightRange();
  SetupTile();
  ShowSeekTime();

  _currentGameState = GameState::Ready;
  StartCoroutine(WaitForStartGate());
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnInitializedGameplay);
  return true;
}

void HopController::InitComponents() {
  if (arenaPathController) arenaPathController->Init();
  {
    // Tiles and decorations are made and hidden in one build: each wakes up when it first comes into
    // view rather than all of them now, which keeps a long level's set-up short.
    engine::BuildScope build;
    // These three are declared after the build scope and so are destroyed before it: the parents
    // are switched on again while the build is still open.
    OffWhileFilled tiles(arenaTileGenerator ? arenaTileGenerator->TileShow() : nullptr);
    OffWhileFilled leftDecors(arenaDecorGenerator ? arenaDecorGenerator->DecorShowLeftSide() : nullptr);
    OffWhileFilled rightDecors(arenaDecorGenerator ? arenaDecorGenerator->DecorShowRightSide() : nullptr);
    if (arenaTileGenerator) arenaTileGenerator->Init();
    if (arenaDecorGenerator) arenaDecorGenerator->Init();
    if (arenaTileController) arenaTileController->Init();
    if (arenaDecorController) arenaDecorController->Init();
  }
  if (mapColorController) mapColorController->Init();
  InitPlayerComponents();

  if (!mapColorController) return;
  // Read only after the colour controller's Init, then passed to colours, tiles and decorations
  // alike so that all three start on the same id.
  const int color = mapColorController->CurrentColorID();
  mapColorController->InitStartColor(color);
  if (arenaTileController) arenaTileController->InitStartColor(color);
  if (arenaDecorController) arenaDecorController->InitStartColor(color);
}

void HopController::InitPlayerComponents() {
  if (characterMainController) characterMainController->Init();
  if (cameraController) cameraController->Init();
  if (scoreController) scoreController->Init();
}

void HopController::ShowSeekTime() {
  if (arenaTileController) arenaTileController->UpdateTiles();
  if (arenaDecorController) arenaDecorController->UpdateDecors();
}

engine::Routine HopController::WaitForStartGate() {
  // Both conditions must hold: the player has left the None state and Update has counted half a
  // second in Ready, about 30 frames at 60 per second. Without an audio player the gate stays
  // shut.
  co_await engine::WaitUntil{[this] {
    return audioPlayer && audioPlayer->AudioState() != Audio::AudioState::None &&
           _timeDelayTouch >= kStartGateSeconds;
  }};
  if (swipeConsoleController) {
    // The handler is kept by another component, so it holds a checked reference instead of a bare
    // pointer to this controller.
    engine::Ref<HopController> self(this);
    swipeConsoleController->OnPositionChanged = [self](float position) {
      if (self) self->OnFirstSteering(position);
    };
  }
}

void HopController::OnFirstSteering(float /*position*/) {
  // Heard once: the character installs its own steering in StartPlay; an arena without one stays put.
  if (swipeConsoleController) swipeConsoleController->OnPositionChanged = [](float) {};
  // Set before StartPlay, so listeners to the start event already see Playing.
  _currentGameState = GameState::Playing;
  StartPlay();
}

void HopController::StartPlay() {
  Player::ProgressLink::PlaySound(Scripts::Audio::SoundEffect::Tap);
  if (audioPlayer) audioPlayer->PlayAudio();
  StartCharacter();
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnStartGameplay);
}

void HopController::StartCharacter() {
  if (characterMainController) characterMainController->StartPlay();
}

// Schedules a fade in that ends at the range's timestamp and a fade out that begins at its end.
// With timestamp 10, startBeginLength 2, length 30 and endStopLength 3, the volume rises from 8 to
// 10 s and falls from 40 to 43 s. Without both the audio player and the action controller the
// volume is left untouched.
void HopController::SetVolume(const Levels::HopMusicData::SongRange& songRange) {
  if (!audioPlayer || !actionController) return;
  audioPlayer->SetVolume(0);
  engine::Ref<Audio::AudioPlayer> player = audioPlayer;
  const float scale = songRange.scaleVolume;
  // Runs long after this call, so it captures its own player reference and a copy of the scale. A
  // scale of 0.8 at tween value 0.5 gives volume 0.4.
  auto setVolume = [player, scale](float value) {
    if (player) player->SetVolume(scale * value);
  };
  actionController->AddHopTweenAction(songRange.timestamp - songRange.startBeginLength, songRange.startBeginLength,
                                      {0, 1}, setVolume);
  actionController->AddHopTweenAction(songRange.timestamp + songRange.length, songRange.endStopLength, {1, 0},
                                      setVolume);
}

void HopController::SetupHighlightRange() {
  auto& ranges = MainData().DataHighLightRanges();
  if (!ranges || !actionController) return;
  engine::Ref<HopController> self(this);
  // Called at both ends of a range. The environment is looked up at that moment, so an arena
  // without one still gets the flag that other components read.
  auto setHighlight = [self](bool active) {
    if (!self) return;
    self->_isHighlightActive = active;
    Map::MapColorController* map = self->mapColorController.Get();
    if (Map::EnvironmentController* environment = map ? map->EnvironmentController() : nullptr)
      environment->SetHighlightFX(active);
  };
  // The first tile of each index, found once: searching the whole list for every index of every range
  // was the slowest step of setting up a long level.
  std::vector<Arena::Tile::TileHop*> byIndex;
  if (arenaTileController) {
    for (const auto& ref : arenaTileController->TileHops()) {
      Arena::Tile::TileHop* tile = ref.Get();
      if (!tile || tile->Index() < 0) continue;
      const auto index = static_cast<std::size_t>(tile->Index());
      // Grows to fit the highest index seen, leaving null in the gaps: tiles with indexes 0, 1, 1,
      // 3 give four slots, the second tile of index 1 is ignored and slot 2 stays null.
      if (index >= byIndex.size()) byIndex.resize(index + 1, nullptr);
      if (!byIndex[index]) byIndex[index] = tile;
    }
  }
  for (auto& range : *ranges) {
    // The tile indexes are filled in here from the range's times, rounded to whole tiles, and stay
    // in the level data.
    range.fromTileIndex = Vel_Package::FuncMath::RoundToInt(MainData().GetIndexWithTimestamp(range.timestamp));
    range.toTileIndex =
        Vel_Package::FuncMath::RoundToInt(MainData().GetIndexWithTimestamp(range.timestamp + range.length));
    actionController->AddHopAction(range.timestamp, [setHighlight] { setHighlight(true); });
    actionController->AddHopAction(range.timestamp + range.length, [setHighlight] { setHighlight(false); });
    // Clamped to the tiles that exist: a range from 5 to 12 over ten slots marks 5 to 9. With no
    // tiles at all, last is -1 and the loop does not run.
    const int last = std::min(range.toTileIndex, static_cast<int>(byIndex.size()) - 1);
    for (int k = std::max(range.fromTileIndex, 0); k <= last; ++k)
      if (Arena::Tile::TileHop* tile = byIndex[static_cast<std::size_t>(k)])
        tile->SetTileFaceFX(Arena::Tile::TileFaceFX::Highlight);
  }
}

// Dereferences mapColorController unchecked, so the caller must have made sure it is set, as
// SetupTile does.
int HopController::NextColorID(int current) const {
  const auto& ways = mapColorController->MapWayColors();
  if (ways.empty()) return current;
  const int count = static_cast<int>(ways.size());
  if (mapColorController->ChangeColorSequentially()) {
    int position = -1;
    for (int i = 0; i < count; ++i) {
      if (ways[static_cast<std::size_t>(i)] && ways[static_cast<std::size_t>(i)]->ColorID() == current) {
        position = i;
        break;
      }
    }
    // Wraps at the end: for ids 1, 2, 3 and current 3, position 2 leads to (2 + 1) % 3 = 0, which
    // is id 1. An id not in the list leaves position at -1 and so starts from the first entry.
    const auto& next = ways[static_cast<std::size_t>((position + 1) % count)];
    return next ? next->ColorID() : current;
  }
  // Themes ship at least two different ids; give up rather than spin on a list that breaks that.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // A null entry or the current id costs another draw, so the number of random values used
    // varies from call to call.
    const auto& entry = ways[static_cast<std::size_t>(Vel_Package::Random::Range(0, count))];
    if (entry && entry->ColorID() != current) return entry->ColorID();
  }
  engine::Debug::LogError("Theme colour list has a single colour id; colours stay as they are.");
  return current;
}

void HopController::SetupTile() {
  if (!arenaTileController) return;
  using Arena::Tile::TileFaceFX;
  using Arena::Tile::TileHitGroundFX;
  std::vector<Arena::Tile::TileHop*> changes;
  for (const auto& ref : arenaTileController->TileHops()) {
    Arena::Tile::TileHop* tile = ref.Get();
    if (!tile) continue;
    // A tile that is also a colour change gets Drop here first and ChangeColor in the loop below.
    if (tile->IsTileDropBeat()) tile->SetTileHitGroundFX(TileHitGroundFX::Drop);
    // A revived run changes colour only after its resume point; the saved colour set covers the rest.
    if (tile->IsTileColorChange() && tile->Timestamp() > _seekTime) changes.push_back(tile);
  }
  if (changes.empty() || !mapColorController) return;

  int current = mapColorController->CurrentColorID();
  // Each change starts from the colour the previous one ended on, so the changes must be handled
  // in tile order. For example, a run resumed at 30 s in colour 3, with change tiles at 20, 30, 45
  // and 60 s and ids 1, 2, 3 taken in sequence, skips the first two, turns to 1 at 45 s and to 2
  // at 60 s.
  for (Arena::Tile::TileHop* tile : changes) {
    const int next = NextColorID(current);
    const float at = tile->Timestamp();
    tile->ChangeColorFirstSetup(next);
    tile->SetTileFaceFX(TileFaceFX::ChangeColor);
    tile->SetTileHitGroundFX(TileHitGroundFX::ChangeColor);
    if (actionController) actionController->AddHopAction(at, [] { PlayVibration(); });
    // Colours, decorations and tiles are told the same id and the same time, which keeps the whole
    // scene changing together.
    mapColorController->UpdateColor(current, next, at);
    if (arenaDecorController) arenaDecorController->UpdateColor(next, at);
    arenaTileController->UpdateColor(next, at);
    current = next;
  }
}

void HopController::PlayVibration() { Scripts::Audio::AudioManager::PlayVibration(); }

// Without a score controller only the time is written; the onset index and score keep what the
// record held.
void HopController::WriteRunProgress(Manager::PlayingStatus& status) const {
  status.CurrentTime = _timePlaying;
  if (Score::ScoreController* score = scoreController.Get()) {
    status.OnsetIndex = score->OnsetIndex();
    status.Score = score->Score();
  }
}

void HopController::GameFinish() {
  Manager::PlayingStatus& status = Manager::GamePref::PlayingStatus();
  WriteRunProgress(status);
  status.Rank = 3;
  status.ResetMapColor = true;
  if (scoreController) scoreController->SaveBestScore();
  // Emitted after the record and best score are stored, so listeners can read the result, but
  // before the state becomes End.
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnEndGameplay);
  _currentGameState = GameState::End;
}

void HopController::GameRevive() {
  Manager::PlayingStatus& status = Manager::GamePref::PlayingStatus();
  // Must come before the writes below, which would otherwise be wiped.
  status.Reset();
  WriteRunProgress(status);
  if (scoreController) status.Rank = scoreController->GetCurrentRank();
  status.ResetMapColor = false;
  // Together with ResetMapColor being false, this records the colour the run had reached, where a
  // finished run asks for a reset instead.
  if (mapColorController) status.CurrentMapColor = mapColorController->CurrentColorID();
  if (scoreController) scoreController->SaveBestScore();
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnReviveGameplay);
  _currentGameState = GameState::End;
}

// For example, music at 12 s with a start time of 1.5 s and an offset of 0.1 s gives a run time of
// 10.4 s. Without a player or a beat map the clock keeps its last value, which lets SetTimePlaying
// drive it.
void HopController::Update() {
  // The player hears the music _audioOffset late; judging and drawing follow what is heard.
  if (audioPlayer && _rawData) _timePlaying = audioPlayer->AudioTime() - _rawData->AudioStartTime() - _audioOffset;
  // Counts only in Ready; WaitForStartGate reads this to open the gate.
  if (_currentGameState == GameState::Ready) _timeDelayTouch += engine::Time::deltaTime();
}

}  // namespace Ryzo::Scripts::Gameplay::Main
