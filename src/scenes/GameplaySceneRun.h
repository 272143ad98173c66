#pragma once
// A whole run, headless: the start objects (preferences, catalogue), the song's full version loaded as
// the loading screen would, "Gameplay Scene" loaded on top, and the autoplay bot on the play area. It
// steps the simulated clock with the null audio device until the run ends. `pulsehop simulate`, the
// integration tests and the run benchmark drive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "gameplay/bot/AutoplayBot.h"
#include "manager/MapType.h"

namespace engine {
class AudioSystem;
}
namespace Ryzo::Scripts::Gameplay::Main {
class HopController;
}
namespace Ryzo::Scripts::Gameplay::Bot {
class RunRecorder;
}

namespace Ryzo::Scripts::Scenes {

struct RunSetup {
  std::string songID;                       // AssetID of a song on this device
  Gameplay::Bot::BotMode bot;
  std::optional<Manager::MapType> theme;    // none: drawn as the game draws it
  std::uint64_t seed = 1;                   // layout, colours, decorations and the bot's errors
  double fps = 60;                          // frames per second of the simulated clock
  float seek = 0;                           // run seconds: start as a revived run would
  int score = 0;                            // the score such a run starts with
  std::optional<int> mapColor;              // the colour set a revive keeps; none: drawn afresh
};

struct RunResult {
  std::string song;
  int theme = 0;
  std::string state;  // "finished" or "revive"
  int score = 0;
  float rank = 0;
  int perfect = 0;
  int great = 0;
  int cool = 0;
  int tiles = 0;  // tiles this run judges: those after its start time
  float timePlaying = 0;
  long frames = 0;  // frames stepped from the built arena to the end of the run
  int onsetIndex = -1;
};

class GameplaySceneRun {
 public:
  // The built-in resources (the assets folders) must be set before.
  explicit GameplaySceneRun(RunSetup setup);
  ~GameplaySceneRun();
  GameplaySceneRun(const GameplaySceneRun&) = delete;
  GameplaySceneRun& operator=(const GameplaySceneRun&) = delete;

  // Loads the song and the scene and builds the arena; false with a message when that cannot be done.
  bool Prepare(std::string& error);
  // One frame; false once the run has ended.
  bool Step();
  bool Ended() const;
  // Steps until the run ends; false with a message when it does not end in time.
  bool Play(std::string& error);
  RunResult Result() const;

  Gameplay::Main::HopController* Controller() const;
  engine::Application& App() { return _app; }

 private:
  bool StepUntil(const std::function<bool()>& done, int maxFrames);

  RunSetup _setup;
  engine::Application _app;
  std::shared_ptr<engine::AudioSystem> _audio;
  engine::Application::HookId _audioHook = 0;
  engine::Ref<Gameplay::Main::HopController> _controller;
  engine::Ref<Gameplay::Bot::RunRecorder> _recorder;
  long _frames = 0;
};

}  // namespace Ryzo::Scripts::Scenes
