#pragma once
// GameplayController: the gameplay scene's one manager. Before its first frame it builds the arena of
// the selected song in the theme of this run (PlayingMapID) under its own transform, so the arena
// belongs to the gameplay scene and goes with it, and starts the run. A revived run is built the same
// way; the progress record tells it where to start and with what score.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "gameplay/main/HopController.h"
#include "manager/MapType.h"
#include "toolkit/VelMonoSingleton.h"

namespace Ryzo::Scripts::Audio {
class SongInfo;
}

namespace Ryzo::Scripts::Gameplay::Main {

// One arena template and the theme it is made for. A template is a builder, so the theme it would
// build is recorded beside it rather than read from a built copy.
struct BallControllerPrefab {
  Manager::MapType mapType = Manager::MapType::Map1;
  engine::Template<HopController> prefab;
};

// What a run is built from: the song's full version and where the run starts.
struct ArenaRequest {
  std::shared_ptr<const engine::AudioClip> clip;
  std::shared_ptr<const Levels::OnsetRawData> rawData;
  float seekTime = 0;  // run seconds
  int score = 0;       // the score the run starts with
  int oldScore = 0;    // the song's best before this run
};

class GameplayController : public Vel_Package::VelMonoSingleton<GameplayController> {
 public:
  std::vector<BallControllerPrefab> ballControllerPrefabs;

  // The run's controller; empty before the first arena and after a build that failed.
  const engine::Ref<HopController>& Controller() const { return controller; }
  const BallControllerPrefab* ControllerPrefabSelected() const { return _controllerPrefabSelected; }

  // Builds the arena for the song in the theme PlayingMapID, starting where PlayingStatus says.
  void RegenerateArena(const std::shared_ptr<Scripts::Audio::SongInfo>& song);
  // Builds an arena from a given template and start. Null (logged) when the beat map is refused.
  static HopController* BuildArena(const engine::Template<HopController>& prefab, const ArenaRequest& request,
                                   engine::Transform* parent);

 protected:
  void Start() override;

 private:
  // The saved score and the song's best go to the run's score keeper before its Init.
  static void ApplyScore(HopController& built, const ArenaRequest& request);

  engine::Ref<HopController> controller;
  const BallControllerPrefab* _controllerPrefabSelected = nullptr;
};

}  // namespace Ryzo::Scripts::Gameplay::Main
