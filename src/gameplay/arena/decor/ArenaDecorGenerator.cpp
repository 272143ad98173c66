/*
 * Walks the level's decoration marks, spawns a random template for each and hands the result to
 * the decor controller's list. Spawn places a decoration by the run settings and the path, so the
 * path should exist by then; the local add step then initialises and registers it. The extra
 * decorations of a mark stay on its side.
 */
#include "gameplay/arena/decor/ArenaDecorGenerator.h"

#include "engine/math/PlatformRandom.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/decor/ArenaDecorController.h"
#include "gameplay/arena/decor/DecorHop.h"
#include "gameplay/main/HopController.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Gameplay::Arena::Decor {

using engine::PlatformRandom;

namespace {
// The upper bound is exclusive, so the index stays inside the list, which must not be empty.
const engine::Template<DecorHop>& Pick(const std::vector<engine::Template<DecorHop>>& templates) {
  return templates[static_cast<std::size_t>(PlatformRandom::Range(0, static_cast<int>(templates.size())))];
}
}  // namespace

void ArenaDecorGenerator::Init() {
  Main::HopController* controller = HopController();
  // Without decorPrefabs nothing is spawned at all, even if decorAbovePrefabs has entries.
  if (!controller || !controller->HasMainData() || decorPrefabs.empty()) return;
  ArenaDecorController* decors = controller->ArenaDecorController().Get();
  const float beat = controller->BeatDuration();
  auto add = [decors](DecorHop& decor) {
    // Placed and hidden while still in the cache, as the tiles are; the controller's Init finds it done.
    decor.Init();
    if (decors) decors->DecorShows().emplace_back(decor);
  };
  for (const Levels::HopMusicData::Decor& d : controller->MainData().DataDecors()) {
    const bool right = d.side != 0;
    add(Spawn(d.timestamp, Pick(decorPrefabs), right));
    if (spawnMoreDecors) {
      // The bound is drawn anew for every test: none with 1/3, one with 4/9, two with 2/9.
      for (int j = 0; j < PlatformRandom::Range(0, 3);) {
        const auto& prefab = Pick(decorPrefabs);
        ++j;
        add(Spawn(d.timestamp + beat * static_cast<float>(j), prefab, right));
      }
    }
    if (spawnAboveDecors && !decorAbovePrefabs.empty()) {
      // With the exclusive upper bounds a is 2 and b is 1 or 2. At a beat of 0.5 seconds the extra
      // one comes 0.25 or 0.5 seconds after the mark.
      const int a = PlatformRandom::Range(2, 3);
      if (Vel_Package::Random::Boolean()) {
        const int b = PlatformRandom::Range(1, 3);
        const auto& prefab = Pick(decorAbovePrefabs);
        add(Spawn(d.timestamp + beat / static_cast<float>(a) * static_cast<float>(b), prefab, right));
      }
    }
  }
}

// The decoration comes back placed and timed, but neither initialised nor in the controller's
// list; Init does both for its own.
DecorHop& ArenaDecorGenerator::SpawnDecorInLeftSide(float timeSpawn, const engine::Template<DecorHop>& decorPrefab) {
  return Spawn(timeSpawn, decorPrefab, false);
}

DecorHop& ArenaDecorGenerator::SpawnDecorInRightSide(float timeSpawn, const engine::Template<DecorHop>& decorPrefab) {
  return Spawn(timeSpawn, decorPrefab, true);
}

DecorHop& ArenaDecorGenerator::Spawn(float timeSpawn, const engine::Template<DecorHop>& decorPrefab, bool rightSide) {
  Main::HopController* controller = HopController();
  const Levels::HopConfigFields& config = controller->ConfigFields();
  DecorHop& decor = engine::Instantiate(decorPrefab, (rightSide ? decorShowRightSide : decorShowLeftSide).Get());
  const float sign = rightSide ? 1.0f : -1.0f;
  // Both bounds are mirrored for the left: a range of 8 to 12 becomes -8 to -12.
  decor.SetXPosition(PlatformRandom::Range(sign * config.rangeX[0], sign * config.rangeX[1]));
  Arena::ArenaPathController* path = controller->ArenaPathController().Get();
  // Only z comes from the path, and it is 0 when there is no path yet.
  decor.SetZPosition(path && path->HasPath() ? path->GetPoint(timeSpawn).position.z : 0.0f);
  decor.SetTimestamp(timeSpawn);
  decor.SetStartDuration(config.startDecorDuration);
  decor.SetEndDuration(config.endDecorDuration);
  // Without random directions a decoration is turned when its side differs from the one its
  // template was made for: left-made on the right, or right-made on the left.
  if (randomDirection) {
    decor.SetRandomDirection();
  } else if (rightSide == isDecorLeftSide) {
    // Templates face the side they were made for; the other side gets them turned round.
    decor.TurnAround();
  }
  return decor;
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Decor
