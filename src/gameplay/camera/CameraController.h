#pragma once
// CameraController: rides the camera rig along the path at the run clock, lagging behind the steering
// with heavy smoothing and facing a point a fixed time ahead. The lens offset (behind and above the
// character) is the rig's authored child layout. It follows only in Playing and stops in the frame the
// character's end flight completes.
#include "engine/core/Ref.h"
#include "gameplay/camera/CameraTargetFollower.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Camera {

class CameraController : public Main::HopChild {
 public:
  engine::Ref<CameraTargetFollower> cameraTarget;

  const engine::Ref<CameraTargetFollower>& CameraTarget() const { return cameraTarget; }
  // Steering position to follow, lane units; the character writes it on every steering report.
  float XPosition() const { return _xPosition; }
  void SetXPosition(float lanes) { _xPosition = lanes; }
  // Target height offset, world units.
  float YPosition() const { return _yPosition; }
  void SetYPosition(float height) { _yPosition = height; }
  // The smoothed values.
  float CurrentXPosition() const { return _currentXPosition; }
  void SetCurrentXPosition(float lanes) { _currentXPosition = lanes; }
  float CurrentYPosition() const { return _currentYPosition; }
  void SetCurrentYPosition(float height) { _currentYPosition = height; }

  // After the character in the arena set-up; places the rig once.
  void Init();
  // One placement step with this frame's time.
  void UpdateTime();

 protected:
  void LateUpdate() override;

 private:
  float _xPosition = 0;
  float _yPosition = 0;
  float _currentXPosition = 0;
  float _currentYPosition = 0;
  float _yPositionSmoothness = 16;
  bool _isInitialized = false;
};

}  // namespace Ryzo::Scripts::Gameplay::Camera
