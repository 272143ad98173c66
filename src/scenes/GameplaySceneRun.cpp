#include "scenes/GameplaySceneRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "audio/FullSongLoader.h"
#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/PlatformRandom.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/bot/RunRecorder.h"
#include "gameplay/main/GameplayController.h"
#include "gameplay/main/HopController.h"
#include "manager/GamePref.h"
#include "scenes/GameplayScene.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Scenes {

namespace {
using Gameplay::Main::GameplayController;
using Gameplay::Main::HopController;
using Manager::GamePref;

// The song decodes on the loading worker, in real time however fast the simulated frames go.
constexpr auto kLoadTimeout = std::chrono::seconds(30);
}  // namespace

GameplaySceneRun::GameplaySceneRun(RunSetup setup) : _setup(std::move(setup)) {
  // The null device follows the simulated clock, so the music's position is exactly the frames stepped.
  _audio = engine::AudioSystem::Open(
      {.device = engine::AudioDeviceKind::Null, .clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); }});
  _audioHook = engine::Application::AddPollHook([audio = std::weak_ptr(_audio)] {
    if (auto live = audio.lock()) live->Update();
  });
}

GameplaySceneRun::~GameplaySceneRun() { engine::Application::RemovePollHook(_audioHook); }

bool GameplaySceneRun::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    _app.Step(1.0 / _setup.fps);
  }
  return done();
}

bool GameplaySceneRun::Prepare(std::string& error) {
  Vel_Package::Random::Seed(_setup.seed);
  // Another stream for the platform's source, so the two never draw in lockstep.
  engine::PlatformRandom::Seed(_setup.seed ^ 0x6A09E667F3BCC909ull);

  // The start scene's managers: the catalogue first, so the preferences find the selected song.
  auto& catalogueObject = engine::SceneObject::Create("SongList");
  catalogueObject.SetActive(false);
  catalogueObject.AddComponent<Audio::SongList>().GetListSongDescriptions();
  catalogueObject.SetActive(true);
  engine::SceneObject::Create("GamePref").AddComponent<GamePref>();

  const std::shared_ptr<Audio::SongInfo> song = Audio::SongList::GetSongWithAssetID(_setup.songID);
  if (!song) {
    error = "no song with id \"" + _setup.songID + "\"";
    return false;
  }
  GamePref::SetPlayingSongID(_setup.songID);
  GamePref::SetSongPlaying(song);
  if (_setup.theme) GamePref::SetPlayingMapID(static_cast<int>(*_setup.theme));
  Manager::PlayingStatus& status = GamePref::PlayingStatus();
  status.Reset();
  status.CurrentTime = _setup.seek;
  status.Score = _setup.score;
  if (_setup.mapColor) {
    status.ResetMapColor = false;
    status.CurrentMapColor = *_setup.mapColor;
  }

  // What the loading screen does: the full version from the resources or from its archive. A headless
  // run downloads nothing: its clock would count a slow server's pauses as stalls.
  if (!song->IsOnDevice() && !song->IsFullSongAvailable()) {
    error = "song \"" + _setup.songID + "\" is not on this device";
    return false;
  }
  std::optional<std::string> problem;
  Audio::FullSongLoader::Load(
      song, {.onDone = [&problem](bool playable, const std::string& message) { problem = playable ? "" : message; }});
  const auto deadline = std::chrono::steady_clock::now() + kLoadTimeout;
  while (!problem && std::chrono::steady_clock::now() < deadline) {
    _app.Step(1.0 / _setup.fps);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!problem || !problem->empty()) {
    error = "song \"" + _setup.songID + "\" could not be loaded" + (problem ? ": " + *problem : "");
    return false;
  }

  RegisterGameplayScene();
  engine::SceneManager::LoadScene(kGameplayScene, engine::LoadSceneMode::Additive);
  GameplayController* gameplay = nullptr;
  StepUntil(
      [&] {
        gameplay = engine::FindObjectOfType<GameplayController>();
        return gameplay && gameplay->Controller();
      },
      10);
  if (!gameplay || !gameplay->Controller()) {
    error = "the arena could not be built (see the log)";
    return false;
  }
  _controller = gameplay->Controller();

  // The bot's finger and the recorder belong to the gameplay scene, like everything of the run.
  auto& botObject = engine::SceneObject::Create("Autoplay Bot", &gameplay->transform());
  _recorder = &botObject.AddComponent<Gameplay::Bot::RunRecorder>(_controller);
  botObject.AddComponent<Gameplay::Bot::AutoplayBot>(_controller, _setup.bot, _setup.seed ^ 0xBB67AE8584CAA73Bull);
  return true;
}

bool GameplaySceneRun::Ended() const { return !_recorder || _recorder->End() != Gameplay::Bot::RunEnd::None; }

bool GameplaySceneRun::Step() {
  if (Ended()) return false;
  _app.Step(1.0 / _setup.fps);
  ++_frames;
  return !Ended();
}

bool GameplaySceneRun::Play(std::string& error) {
  HopController* controller = _controller.Get();
  if (!controller) {
    error = "no arena";
    return false;
  }
  // Past the last tile the end flight takes nine beats; a minute more is a run that hangs.
  const auto& tiles = controller->MainData().DataTiles();
  const float last = tiles.empty() ? 0.0f : tiles.back().timestamp;
  const double limit = (std::max(0.0f, last - _setup.seek) + 60.0) * _setup.fps;
  while (Step()) {
    if (_frames > limit) {
      error = "the run did not end";
      return false;
    }
  }
  return true;
}

HopController* GameplaySceneRun::Controller() const { return _controller.Get(); }

RunResult GameplaySceneRun::Result() const {
  RunResult result;
  result.song = _setup.songID;
  const Manager::PlayingStatus& status = GamePref::PlayingStatus();
  if (const HopController* controller = _controller.Get()) {
    result.theme = static_cast<int>(controller->MapType());
    for (const auto& tile : controller->MainData().DataTiles())
      if (tile.timestamp > controller->SeekTime()) ++result.tiles;
  }
  if (const auto* recorder = _recorder.Get()) {
    result.state = recorder->End() == Gameplay::Bot::RunEnd::Finished ? "finished"
                   : recorder->End() == Gameplay::Bot::RunEnd::Revive ? "revive"
                                                                      : "playing";
    result.perfect = recorder->Perfect();
    result.great = recorder->Great();
    result.cool = recorder->Cool();
  }
  result.score = status.Score;
  result.rank = status.Rank;
  result.timePlaying = status.CurrentTime;
  result.onsetIndex = status.OnsetIndex;
  result.frames = _frames;
  return result;
}

}  // namespace Ryzo::Scripts::Scenes
