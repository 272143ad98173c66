#pragma once
// Builds the run's path for the level and answers where the path is at a run time, and where a point
// offset sideways (lane units) and upwards (world units) from it lies.
#include <memory>
#include <vector>

#include "gameplay/arena/ArenaPath.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Arena {

class ArenaPathController : public Main::HopChild {
 public:
  // Builds the path from the level's tiles and the run settings; first of the run components.
  void Init();
  // One straight segment from freeTime seconds before run time 0 to the end of the last tile's span.
  std::vector<ArenaPath::Direction> GenerateDirections(float freeTime);

  const ArenaPath& Path() const;
  bool HasPath() const { return _path != nullptr; }
  // For small test arenas: a path built by hand.
  void SetPath(std::unique_ptr<ArenaPath> path) { _path = std::move(path); }

  ArenaPath::Point GetPoint(float timestamp) const;
  ArenaPath::HopPosition GetPoint(float timestamp, float xPosition, float yPosition) const;
  ArenaPath::HopPosition GetPoint(const ArenaPath::Point& point, float xPosition, float yPosition) const;

 private:
  std::unique_ptr<ArenaPath> _path;
  float _viewRange = 14.5f;  // world units per lane unit, from the run settings at Init
};

}  // namespace Ryzo::Scripts::Gameplay::Arena
