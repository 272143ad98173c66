/*
 * Keeps the list of live touches and routes each event to the callbacks of the touch with that id.
 * Registration lets the owner attach callbacks, then fires the start; drags and ends for unknown
 * ids do nothing. Callbacks may change the list while they run, so the methods hold a shared
 * pointer to the touch they are working on.
 */
#include "gameplay/console/MultipleTouchController.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace Ryzo::Scripts::Gameplay::Console {

std::shared_ptr<MultipleTouchController::Touch> MultipleTouchController::Find(engine::PointerId id) const {
  auto at = std::find_if(touches.begin(), touches.end(), [id](const auto& touch) { return touch->fingerID == id; });
  return at == touches.end() ? nullptr : *at;
}

void MultipleTouchController::RegisterNewTouch(engine::PointerId id, glm::vec2 screenPosition) {
  PH_ASSERT(registerNewTouch, "registerNewTouch must be set before the first finger arrives");
  // A repeated start for a live id ends the old touch first, so an id is never listed twice.
  if (Find(id)) TouchEnd(id, screenPosition);
  auto touch = std::make_shared<Touch>();
  touch->fingerID = id;
  touch->lastPosition = screenPosition;
  // Listed before its start callback runs, because that callback may look the touch up in
  // Touches(), as the swipe steering does.
  touches.push_back(touch);
  registerNewTouch(*touch);
  if (touch->onTouchStart) {
    touch->onTouchStart(screenPosition);
  } else {
    std::erase(touches, touch);
  }
}

void MultipleTouchController::Dragging(engine::PointerId id, glm::vec2 screenPosition) {
  std::shared_ptr<Touch> touch = Find(id);
  if (!touch) return;
  if (!touch->freezing && touch->onDragging) touch->onDragging(screenPosition);
  // Updated even while frozen, so ReleaseAllTouch ends the finger where it really was.
  touch->lastPosition = screenPosition;
}

void MultipleTouchController::TouchEnd(engine::PointerId id, glm::vec2 screenPosition) {
  std::shared_ptr<Touch> touch = Find(id);
  if (!touch) return;
  // Removed before the callback, so a callback that ends the same id again finds nothing and
  // cannot recurse.
  std::erase(touches, touch);
  if (touch->onTouchEnd) touch->onTouchEnd(screenPosition);
  touch->lastPosition = screenPosition;
}

void MultipleTouchController::TouchUpdate(engine::TouchPhase phase, engine::PointerId fingerID, glm::vec2 screenPosition) {
  switch (phase) {
    case engine::TouchPhase::Began: RegisterNewTouch(fingerID, screenPosition); break;
    case engine::TouchPhase::Moved: Dragging(fingerID, screenPosition); break;
    case engine::TouchPhase::Stationary: break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled: TouchEnd(fingerID, screenPosition); break;
  }
}

void MultipleTouchController::TouchUpdate(const engine::Touch& touch) {
  TouchUpdate(touch.phase, touch.fingerId, touch.position);
}

void MultipleTouchController::ReleaseAllTouch() {
  // Takes the front afresh each round instead of iterating, as end callbacks may alter the list.
  while (!touches.empty()) {
    std::shared_ptr<Touch> first = touches.front();
    TouchEnd(first->fingerID, first->lastPosition);
  }
}

}  // namespace Ryzo::Scripts::Gameplay::Console
