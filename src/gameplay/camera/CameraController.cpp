/*
 * Eases the rig's sideways and height offsets towards their targets, then places it on the path at
 * the run clock and turns it to a point further along. Init runs the first placement step itself;
 * after that LateUpdate repeats it while the run is playing. The linked follower is refreshed
 * last, once the rig has its new pose.
 */
#include "gameplay/camera/CameraController.h"

#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/math/SmoothDamp.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/player/CharacterMainController.h"

namespace Ryzo::Scripts::Gameplay::Camera {

namespace {
// The spring starts from rest every frame and its smoothing time scales with the frame, so each frame
// keeps the same share of the gap (about 96.6% for a factor of 7).
float Follow(float current, float target, float smoothness, float frameSeconds) {
  float velocity = 0;
  return engine::SmoothDamp(current, target, velocity, frameSeconds * smoothness, frameSeconds);
}
}  // namespace

void CameraController::Init() {
  Main::HopController* hop = HopController();
  const float enlarge = hop ? hop->ConfigFields().xPositionEnlarge : 0.67f;
  _currentXPosition = _xPosition * enlarge;
  _currentYPosition = _yPosition;
  // Taken before the first step below, because UpdateTime eases the height with it.
  if (hop) _yPositionSmoothness = hop->ConfigFields().yPositionSmoothness[0];
  UpdateTime();
  _isInitialized = true;
}

void CameraController::UpdateTime() {
  Main::HopController* hop = HopController();
  if (!hop) return;
  const auto& config = hop->ConfigFields();
  const float dt = engine::Time::deltaTime();
  _currentXPosition = Follow(_currentXPosition, _xPosition, config.xPositionSmoothness, dt);
  _currentYPosition = Follow(_currentYPosition, _yPosition, _yPositionSmoothness, dt);

  if (const auto& path = hop->ArenaPathController()) {
    const float t = hop->TimePlaying();
    const auto p = path->GetPoint(t, _currentXPosition * config.xPositionEnlarge, _currentYPosition);
    // The point to face uses the target height, not the smoothed one. While the height catches up,
    // say 0 going to 1, the rig sits low and looks upwards, and the tilt fades as the gap closes.
    const auto q = path->GetPoint(t + config.lookAt, _currentXPosition * config.lookAtEnlarge, _yPosition);
    transform().SetPositionAndRotation(p.position, engine::LookRotation(q.position - p.position, p.Upward()));
  }
  // Must follow the move above, or the follower would copy the rig's previous pose.
  if (cameraTarget) cameraTarget->ForceUpdate();
}

void CameraController::LateUpdate() {
  if (!_isInitialized) return;
  Main::HopController* hop = HopController();
  if (!hop || hop->CurrentGameState() != Main::GameState::Playing) return;
  if (const auto& character = hop->CharacterMainController(); character && character->IsFinish()) return;
  UpdateTime();
}

}  // namespace Ryzo::Scripts::Gameplay::Camera
