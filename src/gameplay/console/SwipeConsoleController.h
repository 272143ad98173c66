#pragma once
// The steering input: horizontal travel of the steering finger moves a clamped target (relative control,
// the character never jumps to the finger), smoothed every frame and reported through OnPositionChanged.
// A new finger takes over from the steering one without a jump. Reports start with the first finger and
// then come every frame, moving or not.
//
// Positions are lane units of the character; the target stays within +-0.7.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <glm/vec2.hpp>

#include "gameplay/console/MultipleTouchBehaviour.h"

namespace Ryzo::Scripts::Gameplay::Console {

class SwipeConsoleController : public MultipleTouchBehaviour {
 public:
  static constexpr float ConsoleLimit = 0.7f;  // lane units either side of the centre line

  explicit SwipeConsoleController(bool useEventTrigger = true) : MultipleTouchBehaviour(useEventTrigger) {}

  // Target lane units per unit of normalised finger travel (the screen width is 2 units).
  float scaleSpeed = 1.5f;
  // Smoothing time in frames: each frame keeps 1 - 2 / moveXSmoothness of the gap, roughly.
  float moveXSmoothness = 1.75f;
  std::function<void(float)> OnPositionChanged = [](float) {};

  float ScaleSpeed() const { return scaleSpeed; }
  float MoveXSmoothness() const { return moveXSmoothness; }
  bool IsDragging() const { return _isDragging; }
  void SetIsDragging(bool dragging) { _isDragging = dragging; }
  // The unclamped sum of every steering delta; informational.
  float CurrentPosition() const { return _currentPosition; }
  void SetCurrentPosition(float position) { _currentPosition = position; }
  // The clamped target, NaN until the first finger goes down.
  float ConsolePosition() const { return _consolePosition; }
  // The smoothed position last reported.
  float XPosition() const { return _xPosition; }
  bool IsSteering(const MultipleTouchController::Touch& touch) const { return _currentTouch.get() == &touch; }

  // 2 * (x / width - 0.5) over the picture's width now: -1 at the left edge, 1 at the right, so a drag
  // across a given share of the screen steers the same in any window size.
  float ScreenToBallPositionX(glm::vec2 screenPosition) const;
  void StateChanged(float deltaDistance);
  // One smoothing step of frameSeconds; reports the result.
  void SmoothStep(float frameSeconds);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Attach(MultipleTouchController::Touch& touch);

  bool _isDragging = false;
  float _currentPosition = 0;
  std::shared_ptr<MultipleTouchController::Touch> _currentTouch;
  float _xPosition = 0;
  float _consolePosition = std::numeric_limits<float>::quiet_NaN();
  float _sensitivity = 1.5f;  // scaleSpeed as taken at Start
};

}  // namespace Ryzo::Scripts::Gameplay::Console
