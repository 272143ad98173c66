#pragma once
// Creates the decorations of the level's "Decor" marks on their side of the path, and optionally more on
// the following beats and half a beat later. Third of the run components the controller starts.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Arena::Decor {

class DecorHop;

class ArenaDecorGenerator : public Main::HopChild {
 public:
  engine::Ref<engine::Transform> decorShowLeftSide;
  engine::Ref<engine::Transform> decorShowRightSide;
  bool isDecorLeftSide = true;  // the templates are made to stand on the left
  bool randomDirection = true;  // mirror at random instead of by side
  std::vector<engine::Template<DecorHop>> decorPrefabs;
  bool spawnMoreDecors = false;   // up to two more on the next beats
  bool spawnAboveDecors = false;  // sometimes one more half a beat or a beat later
  std::vector<engine::Template<DecorHop>> decorAbovePrefabs;

  engine::Transform* DecorShowLeftSide() const { return decorShowLeftSide.Get(); }
  engine::Transform* DecorShowRightSide() const { return decorShowRightSide.Get(); }
  bool IsDecorLeftSide() const { return isDecorLeftSide; }
  bool RandomDirection() const { return randomDirection; }
  const std::vector<engine::Template<DecorHop>>& DecorPrefabs() const { return decorPrefabs; }
  bool SpawnMoreDecors() const { return spawnMoreDecors; }
  bool SpawnAboveDecors() const { return spawnAboveDecors; }
  const std::vector<engine::Template<DecorHop>>& DecorAbovePrefabs() const { return decorAbovePrefabs; }

  void Init();
  DecorHop& SpawnDecorInLeftSide(float timeSpawn, const engine::Template<DecorHop>& decorPrefab);
  DecorHop& SpawnDecorInRightSide(float timeSpawn, const engine::Template<DecorHop>& decorPrefab);

 private:
  DecorHop& Spawn(float timeSpawn, const engine::Template<DecorHop>& decorPrefab, bool rightSide);
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Decor
