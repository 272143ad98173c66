/*
 * Builds one straight path from the level's tiles and run settings, and turns run times and
 * sideways or upward offsets into world placements on it. Init or SetPath must supply the path
 * before a point is asked for.
 */
#include "gameplay/arena/ArenaPathController.h"

#include "engine/core/Assert.h"
#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Arena {

void ArenaPathController::Init() {
  Main::HopController* controller = HopController();
  PH_ASSERT(controller, "the path controller lives under an arena root");
  const Levels::HopConfigFields& config = controller->ConfigFields();
  _viewRange = config.viewRange;
  const float s = config.startDistance;
  const float v = config.runSpeed;
  // The path starts as many seconds before run time 0 as startDistance takes at runSpeed, so the
  // distance travelled is 0 at time 0. With s = 20 and v = 10 it starts at -2 seconds and -20
  // units.
  _path = std::make_unique<ArenaPath>(-s / v, -s, v, GenerateDirections(s / v), 2.0f, 2.0f);
}

std::vector<ArenaPath::Direction> ArenaPathController::GenerateDirections(float freeTime) {
  const auto& tiles = HopController()->MainData().DataTiles();
  PH_ASSERT(!tiles.empty(), "a level always holds its start tile");
  const auto& last = tiles.back();
  return {ArenaPath::Direction{.duration = last.timestamp + freeTime + last.duration}};
}

const ArenaPath& ArenaPathController::Path() const {
  PH_ASSERT(_path, "the path is built by Init");
  return *_path;
}

ArenaPath::Point ArenaPathController::GetPoint(float timestamp) const { return Path().GetPointAtTime(timestamp); }

ArenaPath::HopPosition ArenaPathController::GetPoint(float timestamp, float xPosition, float yPosition) const {
  return GetPoint(GetPoint(timestamp), xPosition, yPosition);
}

ArenaPath::HopPosition ArenaPathController::GetPoint(const ArenaPath::Point& point, float xPosition,
                                                     float yPosition) const {
  // The offset follows the path's own right and up axes, so it turns and tilts with the path. With
  // a view range of 14.5, an xPosition of 0.5 lies 7.25 units to the right.
  return {.xPosition = xPosition,
          .position = point.position + point.rotation * glm::vec3(_viewRange * xPosition, yPosition, 0.0f),
          .rotation = point.rotation};
}

}  // namespace Ryzo::Scripts::Gameplay::Arena
