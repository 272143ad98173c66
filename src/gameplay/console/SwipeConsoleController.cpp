#include "gameplay/console/SwipeConsoleController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Screen.h"

namespace Ryzo::Scripts::Gameplay::Console {

float SwipeConsoleController::ScreenToBallPositionX(glm::vec2 screenPosition) const {
  return 2.0f * (screenPosition.x / static_cast<float>(engine::Screen::width()) - 0.5f);
}

void SwipeConsoleController::StateChanged(float deltaDistance) {
  _consolePosition = std::clamp(_consolePosition + deltaDistance, -ConsoleLimit, ConsoleLimit);
}

void SwipeConsoleController::Start() {
  _sensitivity = scaleSpeed;
  engine::Ref<SwipeConsoleController> self(this);
  Controller().registerNewTouch = [self](MultipleTouchController::Touch& touch) {
    if (self) self->Attach(touch);
  };
}

void SwipeConsoleController::Attach(MultipleTouchController::Touch& touch) {
  // The touch outlives none of its callbacks' calls: the controller holds it by shared_ptr while calling.
  MultipleTouchController::Touch* record = &touch;
  auto lastX = std::make_shared<float>(0.0f);
  engine::Ref<SwipeConsoleController> self(this);
  touch.onTouchStart = [self, record, lastX](glm::vec2 position) {
    if (!self) return;
    SwipeConsoleController& swipe = *self;
    if (swipe._currentTouch && swipe._currentTouch.get() != record && swipe._currentTouch->onTouchEnd) {
      // The old finger hands over its last delta; it stays registered but no longer steers.
      auto previous = swipe._currentTouch;
      previous->onTouchEnd(previous->lastPosition);
    }
    for (const auto& live : swipe.Controller().Touches())
      if (live.get() == record) swipe._currentTouch = live;
    *lastX = swipe.ScreenToBallPositionX(position);
    swipe._isDragging = true;
    if (std::isnan(swipe._consolePosition)) swipe._consolePosition = 0;
  };
  touch.onDragging = [self, record, lastX](glm::vec2 position) {
    if (!self || self->_currentTouch.get() != record) return;
    float a = self->ScreenToBallPositionX(position);
    float delta = (a - *lastX) * self->_sensitivity;
    self->_currentPosition += delta;
    self->StateChanged(delta);
    *lastX = a;
  };
  touch.onTouchEnd = [self, record, lastX](glm::vec2 position) {
    if (!self || self->_currentTouch.get() != record) return;
    float delta = (self->ScreenToBallPositionX(position) - *lastX) * self->_sensitivity;
    self->_currentPosition += delta;
    self->StateChanged(delta);
    self->_currentTouch.reset();
    self->_isDragging = false;
  };
}

void SwipeConsoleController::SmoothStep(float frameSeconds) {
  if (std::isnan(_consolePosition)) return;
  // A critically damped spring step from rest; the smoothing time scales with the frame, so each frame
  // closes the same fraction of the gap whatever the frame rate.
  const float smoothTime = moveXSmoothness * frameSeconds;
  const float omega = 2.0f / std::max(smoothTime, 0.0001f);
  const float x = omega * frameSeconds;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float target = _consolePosition;
  float next = target + (_xPosition - target) * (1.0f + x) * e;
  if ((target - _xPosition > 0) == (next > target)) next = target;
  _xPosition = next;
  OnPositionChanged(_xPosition);
}

void SwipeConsoleController::Update() { SmoothStep(engine::Time::deltaTime()); }

}  // namespace Ryzo::Scripts::Gameplay::Console
