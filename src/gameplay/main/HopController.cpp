#include "gameplay/main/HopController.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "levels/BeatMapCheck.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/VelScriptableSingleton.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Gameplay::Main {

namespace {
// Time the run waits in Ready before a touch can start it, so a finger left down from the menu (or a tap
// that opened the run) does not start it by accident.
constexpr float kStartGateSeconds = 0.5f;
}  // namespace

Levels::HopMusicData& HopController::MainData() const {
  PH_ASSERT(_mainData, "the level is built by Init; a test arena sets it with SetMainData");
  return *_mainData;
}

bool HopController::Init(std::shared_ptr<const Levels::OnsetRawData> onsetRawData) {
  PH_ASSERT(onsetRawData, "a run needs a beat map");
  const std::vector<std::string> problems = Levels::BeatMapCheck::Problems(*onsetRawData);
  if (!problems.empty()) {
    engine::Debug::LogError("Beat map refused, no run starts:");
    for (const std::string& problem : problems) engine::Debug::LogError("  " + problem);
    return false;
  }

  if (const auto* config = Vel_Package::VelScriptableSingleton<Levels::HopConfigFields>::Instance()) {
    _configFields = *config;
  }
  _rawData = std::move(onsetRawData);
  _mainData = std::make_unique<Levels::HopMusicData>(_rawData);
  _mainData->InitFromRawData();

  _beatDuration = _rawData->BeatDuration();
  _timePlaying = _seekTime;
  if (audioPlayer) audioPlayer->SetTime(_seekTime + _rawData->AudioStartTime());
  if (const auto& songRange = _mainData->DataSongRange()) SetVolume(*songRange);

  InitComponents();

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
}

void HopController::ShowSeekTime() {}

engine::Routine HopController::WaitForStartGate() {
  co_await engine::WaitUntil{[this] {
    return audioPlayer && audioPlayer->AudioState() != Audio::AudioState::None &&
           _timeDelayTouch >= kStartGateSeconds;
  }};
  if (swipeConsoleController) {
    engine::Ref<HopController> self(this);
    swipeConsoleController->OnPositionChanged = [self](float position) {
      if (self) self->OnFirstSteering(position);
    };
  }
}

void HopController::OnFirstSteering(float /*position*/) {
  // Heard once: the character installs its own steering in StartPlay; an arena without one stays put.
  if (swipeConsoleController) swipeConsoleController->OnPositionChanged = [](float) {};
  _currentGameState = GameState::Playing;
  StartPlay();
}

void HopController::StartPlay() {
  if (audioPlayer) audioPlayer->PlayAudio();
  StartCharacter();
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnStartGameplay);
}

void HopController::StartCharacter() {}

void HopController::SetVolume(const Levels::HopMusicData::SongRange& songRange) {
  if (!audioPlayer || !actionController) return;
  audioPlayer->SetVolume(0);
  engine::Ref<Audio::AudioPlayer> player = audioPlayer;
  const float scale = songRange.scaleVolume;
  auto setVolume = [player, scale](float value) {
    if (player) player->SetVolume(scale * value);
  };
  actionController->AddHopTweenAction(songRange.timestamp - songRange.startBeginLength, songRange.startBeginLength,
                                      {0, 1}, setVolume);
  actionController->AddHopTweenAction(songRange.timestamp + songRange.length, songRange.endStopLength, {1, 0},
                                      setVolume);
}

void HopController::SetupHighlightRange() {}

void HopController::SetupTile() {}

void HopController::GameFinish() {
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnEndGameplay);
  _currentGameState = GameState::End;
}

void HopController::GameRevive() {
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnReviveGameplay);
  _currentGameState = GameState::End;
}

void HopController::Update() {
  if (audioPlayer && _rawData) _timePlaying = audioPlayer->AudioTime() - _rawData->AudioStartTime();
  if (_currentGameState == GameState::Ready) _timeDelayTouch += engine::Time::deltaTime();
}

}  // namespace Ryzo::Scripts::Gameplay::Main
