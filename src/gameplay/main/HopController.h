#pragma once
// HopController: drives one run of one song. It sits on the arena's root object; every run component is
// a child of that root and reaches it through HopChild. Init builds the level from the beat map, starts
// the other components in a fixed order and enters Ready; the first steering report after the start gate
// begins Playing; GameFinish or GameRevive ends the run (End is final). The run clock TimePlaying is read
// from the music every frame, so everything that moves follows the audio, pauses included.
//
// Each controller serves exactly one run: a replay or a revive builds a new arena.
//
// Namespaces of the components it wires (one per folder under src/gameplay):
//   Actions::HopActionController, Arena::ArenaPathController, Arena::Tile::ArenaTileGenerator,
//   Arena::Tile::ArenaTileController, Arena::Decor::ArenaDecorGenerator, Arena::Decor::ArenaDecorController,
//   Map::MapColorController, Audio::AudioPlayer, Camera::CameraController, Console::SwipeConsoleController,
//   Score::ScoreController, Player::CharacterMainController (all under Ryzo::Scripts::Gameplay).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "gameplay/main/GameState.h"
#include "levels/HopConfigFields.h"
#include "levels/HopMusicData.h"
#include "levels/OnsetRawData.h"
#include "manager/MapType.h"
#include "manager/PlayingStatus.h"

namespace Ryzo::Scripts::Gameplay {
namespace Actions {
class HopActionController;
}
namespace Map {
class MapColorController;
}
namespace Audio {
class AudioPlayer;
}
namespace Camera {
class CameraController;
}
namespace Console {
class SwipeConsoleController;
}
namespace Score {
class ScoreController;
}
namespace Arena {
class ArenaPathController;
namespace Tile {
class ArenaTileGenerator;
class ArenaTileController;
}  // namespace Tile
namespace Decor {
class ArenaDecorGenerator;
class ArenaDecorController;
}  // namespace Decor
}  // namespace Arena
namespace Player {
class CharacterMainController;
}
}  // namespace Ryzo::Scripts::Gameplay

namespace Ryzo::Scripts::Gameplay::Main {

class HopController : public engine::Component {
 public:
  // Authored references, set by the arena template (empty in small test arenas).
  Manager::MapType mapType = Manager::MapType::Map1;
  engine::Ref<Actions::HopActionController> actionController;
  engine::Ref<Map::MapColorController> mapColorController;
  engine::Ref<Audio::AudioPlayer> audioPlayer;
  engine::Ref<Camera::CameraController> cameraController;
  engine::Ref<Console::SwipeConsoleController> swipeConsoleController;
  engine::Ref<Score::ScoreController> scoreController;
  engine::Ref<Arena::ArenaPathController> arenaPathController;
  engine::Ref<Arena::Tile::ArenaTileGenerator> arenaTileGenerator;
  engine::Ref<Arena::Tile::ArenaTileController> arenaTileController;
  engine::Ref<Arena::Decor::ArenaDecorGenerator> arenaDecorGenerator;
  engine::Ref<Arena::Decor::ArenaDecorController> arenaDecorController;
  engine::Ref<Player::CharacterMainController> characterMainController;
  engine::Ref<engine::Transform> idlePath;  // where the character waits while idle

  Manager::MapType MapType() const { return mapType; }
  const engine::Ref<Actions::HopActionController>& ActionController() const { return actionController; }
  const engine::Ref<Map::MapColorController>& MapColorController() const { return mapColorController; }
  const engine::Ref<Audio::AudioPlayer>& AudioPlayer() const { return audioPlayer; }
  const engine::Ref<Camera::CameraController>& CameraController() const { return cameraController; }
  const engine::Ref<Console::SwipeConsoleController>& SwipeConsoleController() const {
    return swipeConsoleController;
  }
  const engine::Ref<Score::ScoreController>& ScoreController() const { return scoreController; }
  const engine::Ref<Arena::ArenaPathController>& ArenaPathController() const { return arenaPathController; }
  const engine::Ref<Arena::Tile::ArenaTileGenerator>& ArenaTileGenerator() const { return arenaTileGenerator; }
  const engine::Ref<Arena::Tile::ArenaTileController>& ArenaTileController() const { return arenaTileController; }
  const engine::Ref<Arena::Decor::ArenaDecorGenerator>& ArenaDecorGenerator() const { return arenaDecorGenerator; }
  const engine::Ref<Arena::Decor::ArenaDecorController>& ArenaDecorController() const {
    return arenaDecorController;
  }
  const engine::Ref<Player::CharacterMainController>& CharacterMainController() const {
    return characterMainController;
  }
  const engine::Ref<engine::Transform>& IdlePath() const { return idlePath; }

  GameState CurrentGameState() const { return _currentGameState; }
  void SetCurrentGameState(GameState state) { _currentGameState = state; }
  // Run-time seconds; 0 is the beat map's AudioStartTime.
  float TimePlaying() const { return _timePlaying; }
  void SetTimePlaying(float seconds) { _timePlaying = seconds; }
  // Run time this run begins at: 0 fresh, the failure time for a revived run.
  float SeekTime() const { return _seekTime; }
  void SetSeekTime(float seconds) { _seekTime = seconds; }
  float BeatDuration() const { return _beatDuration; }
  void SetBeatDuration(float seconds) { _beatDuration = seconds; }
  bool IsHighlightActive() const { return _isHighlightActive; }
  void SetIsHighlightActive(bool active) { _isHighlightActive = active; }
  const Levels::HopConfigFields& ConfigFields() const { return _configFields; }
  void SetConfigFields(const Levels::HopConfigFields& fields) { _configFields = fields; }
  const std::shared_ptr<const Levels::OnsetRawData>& RawData() const { return _rawData; }
  void SetRawData(std::shared_ptr<const Levels::OnsetRawData> rawData) { _rawData = std::move(rawData); }
  // The level of this run; asserts once Init (or a test) has set it.
  Levels::HopMusicData& MainData() const;
  bool HasMainData() const { return _mainData != nullptr; }
  void SetMainData(std::unique_ptr<Levels::HopMusicData> data) { _mainData = std::move(data); }

  // Builds and starts the run. A beat map that fails the level check is refused: its problems are
  // logged, nothing is built and the result is false.
  bool Init(std::shared_ptr<const Levels::OnsetRawData> onsetRawData);
  // Music on, character steering; "Gameplay_OnStartGameplay".
  void StartPlay();
  // The song is completed (the character's end flight is over).
  void GameFinish();
  // The character failed; the revive offer follows.
  void GameRevive();

  // Steps of Init.
  void SetupHighlightRange();
  void SetupTile();
  void SetVolume(const Levels::HopMusicData::SongRange& songRange);

  // Seconds spent in Ready.
  float TimeDelayTouch() const { return _timeDelayTouch; }

 protected:
  void Update() override;

 private:
  // Installed on the steering input once the start gate opens; the character replaces it at play start.
  void OnFirstSteering(float position);
  engine::Routine WaitForStartGate();
  // Init steps that call into the other run components, in their fixed order.
  void InitComponents();
  // Shows everything visible at SeekTime before the first frame.
  void ShowSeekTime();
  void StartCharacter();
  // Init of the character, camera and score, in that order.
  void InitPlayerComponents();
  // The colour set after current: the next in the theme's list, or a random different one.
  int NextColorID(int current) const;
  // Where the run stands now, for the end and revive screens and the next arena.
  void WriteRunProgress(Manager::PlayingStatus& status) const;
  // One pulse at a colour change, honouring the vibration setting.
  static void PlayVibration();

  GameState _currentGameState = GameState::Ready;
  float _timePlaying = 0;
  float _seekTime = 0;
  float _beatDuration = 0;
  float _audioOffset = 0;  // seconds, the player's audio offset as it stood when the run began
  bool _isHighlightActive = false;
  float _timeDelayTouch = 0;
  Levels::HopConfigFields _configFields;
  std::shared_ptr<const Levels::OnsetRawData> _rawData;
  std::unique_ptr<Levels::HopMusicData> _mainData;
};

}  // namespace Ryzo::Scripts::Gameplay::Main
