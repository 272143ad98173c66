/*
 * Collects input events as they arrive and turns them into state that holds for a whole frame. The
 * event methods only queue; BeginFrame clears last frame's marks, applies keys and scroll, then
 * passes finger and mouse events one by one to Apply. When Apply returns false the event stays
 * queued for the next frame, which keeps a press and its release in separate frames. The getters
 * read the result and change nothing.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
double Now() { return Time::realtimeSinceStartupAsDouble(); }
}  // namespace

void InputState::FingerDown(std::int64_t fingerId, glm::vec2 position, When at) {
  queue_.push_back({.kind = Kind::FingerDown, .id = fingerId, .position = position, .time = at.value_or(Now())});
}
void InputState::FingerMove(std::int64_t fingerId, glm::vec2 position) { queue_.push_back({Kind::FingerMove, fingerId, position}); }
void InputState::FingerUp(std::int64_t fingerId, glm::vec2 position) { queue_.push_back({Kind::FingerUp, fingerId, position}); }
void InputState::FingerCancel(std::int64_t fingerId) { queue_.push_back({Kind::FingerCancel, fingerId, {}}); }
void InputState::MouseMove(glm::vec2 position) { queue_.push_back({Kind::MouseMove, 0, position}); }

void InputState::MouseButtonDown(int button, When at) {
  // Checked here because Apply uses the id as an index into the button arrays without a check of
  // its own.
  if (button < 0 || button >= kMouseButtons) {
    Debug::LogWarning("Mouse button out of range ignored.");
    return;
  }
  queue_.push_back({.kind = Kind::MouseDown, .id = button, .position = {}, .time = at.value_or(Now())});
}

void InputState::MouseButtonUp(int button) {
  if (button < 0 || button >= kMouseButtons) {
    Debug::LogWarning("Mouse button out of range ignored.");
    return;
  }
  queue_.push_back({.kind = Kind::MouseUp, .id = button, .position = {}});
}

void InputState::MouseScroll(glm::vec2 notches) { queuedScroll_ += notches; }
// Keys have their own queue and never wait: a press and release queued between two frames give
// GetKeyDown true and GetKey false in the same frame.
void InputState::KeyDown(int key, When at) { queuedKeys_.push_back({key, true, at.value_or(Now())}); }
void InputState::KeyUp(int key) { queuedKeys_.push_back({key, false, 0}); }

bool InputState::GetKey(int key) const { return std::ranges::find(keysHeld_, key) != keysHeld_.end(); }
bool InputState::GetKeyDown(int key) const { return std::ranges::find(keysDown_, key, &KeyEvent::key) != keysDown_.end(); }
double InputState::KeyPressTime(int key) const {
  // With repeats in one frame this finds the earliest queued press.
  const auto found = std::ranges::find(keysDown_, key, &KeyEvent::key);
  return found == keysDown_.end() ? 0.0 : found->time;
}

// The pointer goes into touches_, so adding or erasing a touch invalidates it.
Touch* InputState::FindTouch(std::int64_t fingerId) {
  auto it = std::ranges::find(touches_, fingerId, &Touch::fingerId);
  return it == touches_.end() ? nullptr : &*it;
}

void InputState::BeginFrame() {
  // Touches that ended last frame are gone; the rest start the frame standing still.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    // Going from the back, an erase shifts only touches already visited.
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled)
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Runs parallel to touches_: new touches are appended and none is erased until the next frame,
  // so index i means the same finger in both.
  frameStart_.clear();
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {0.0f, 0.0f};
    frameStart_.push_back(touch.position);
  }
  // Only the one-frame marks are reset; held_ and pressTime_ carry over.
  std::ranges::fill(down_, false);
  std::ranges::fill(up_, false);
  std::ranges::fill(canceled_, false);
  scroll_ = std::exchange(queuedScroll_, glm::vec2(0.0f));
  keysDown_.clear();
  for (const KeyEvent& event : queuedKeys_) {
    if (event.down) {
      keysDown_.push_back(event);
      // A repeat counts as a new press in keysDown_, but the key is listed as held just once.
      if (!GetKey(event.key)) keysHeld_.push_back(event.key);
    } else {
      std::erase(keysHeld_, event.key);
    }
  }
  queuedKeys_.clear();

  // Once an event of a finger or button waits, its later events wait too, so their order holds.
  std::deque<Event> waiting;
  // The flag keeps finger 1 and mouse button 1 apart, since both have id 1.
  std::vector<std::pair<bool, std::int64_t>> blocked;  // (is mouse, id)
  while (!queue_.empty()) {
    Event event = queue_.front();
    queue_.pop_front();
    const bool isMouse = event.kind == Kind::MouseDown || event.kind == Kind::MouseUp;
    const std::pair<bool, std::int64_t> key{isMouse, event.id};
    // Mouse moves carry id 0 and would otherwise be held up by a waiting finger 0.
    const bool isBlocked = event.kind != Kind::MouseMove && std::ranges::find(blocked, key) != blocked.end();
    // Down, up, down of one finger queued together: the first frame shows Began and keeps the
    // other two, the second shows Ended and keeps the last down, the third shows Began again.
    if (isBlocked || !Apply(event)) {
      waiting.push_back(event);
      if (!isBlocked) blocked.push_back(key);
    }
  }
  queue_ = std::move(waiting);

  for (std::size_t i = 0; i < touches_.size(); ++i) {
    // Touches beyond frameStart_ began this frame and keep a zero delta, even if they also moved.
    if (i < frameStart_.size()) touches_[i].deltaPosition = touches_[i].position - frameStart_[i];
  }
}

// True means the event is finished with, including one that has nothing to act on and is dropped.
bool InputState::Apply(const Event& event) {
  switch (event.kind) {
    case Kind::FingerDown: {
      if (Touch* touch = FindTouch(event.id)) {
        // The same finger lifting and landing between two frames: the new touch begins next frame.
        if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return false;
        // A second down without an up: the platform lost the up; carry on with the live touch.
        touch->position = event.position;
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        return true;
      }
      touches_.push_back(
          {.fingerId = event.id, .position = event.position, .phase = TouchPhase::Began, .pressTime = event.time});
      return true;
    }
    case Kind::FingerMove: {
      Touch* touch = FindTouch(event.id);
      if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return true;
      // Compared before the position is overwritten; a move to the same spot leaves the touch
      // Stationary, and Began is kept for its whole frame.
      if (touch->position != event.position && touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      touch->position = event.position;
      return true;
    }
    case Kind::FingerUp:
    case Kind::FingerCancel: {
      Touch* touch = FindTouch(event.id);
      if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return true;
      if (touch->phase == TouchPhase::Began) return false;
      // A cancel is queued with an empty position, so the touch keeps its last one.
      if (event.kind == Kind::FingerUp) touch->position = event.position;
      touch->phase = event.kind == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case Kind::MouseMove:
      mousePosition_ = event.position;
      return true;
    case Kind::MouseDown:
      if (held_[event.id]) return true;
      // Together with the matching test in MouseUp, this keeps down_ and up_ from both being set
      // for a button in one frame.
      if (up_[event.id]) return false;
      held_[event.id] = down_[event.id] = true;
      pressTime_[event.id] = event.time;
      return true;
    case Kind::MouseUp:
      if (!held_[event.id]) return true;
      if (down_[event.id]) return false;
      held_[event.id] = false;
      up_[event.id] = true;
      canceled_[event.id] = event.canceled;
      return true;
  }
  return true;
}

void InputState::CancelAll() {
  // What waits was meant for a screen the player no longer sees.
  queue_.clear();
  queuedKeys_.clear();
  queuedScroll_ = glm::vec2(0.0f);
  // The endings are queued, not applied. BeginFrame turns Began into Stationary and clears down_
  // before it reaches them, so even a press from the current frame ends in the next one without a
  // further wait.
  for (const Touch& touch : touches_)
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) FingerCancel(touch.fingerId);
  for (int button = 0; button < kMouseButtons; ++button)
    if (held_[button]) queue_.push_back({.kind = Kind::MouseUp, .id = button, .position = {}, .canceled = true});
  for (int key : keysHeld_) KeyUp(key);
}

// The mouse position and the press times survive this; frameStart_ has to be emptied along with
// touches_ to stay parallel.
void InputState::Clear() {
  queue_.clear();
  touches_.clear();
  frameStart_.clear();
  std::ranges::fill(held_, false);
  std::ranges::fill(down_, false);
  std::ranges::fill(up_, false);
  std::ranges::fill(canceled_, false);
  scroll_ = queuedScroll_ = glm::vec2(0.0f);
  keysHeld_.clear();
  keysDown_.clear();
  queuedKeys_.clear();
}

const Touch& InputState::GetTouch(int index) const {
  PH_ASSERT(index >= 0 && index < touchCount(), "touch index past touchCount()");
  // The reference is good only until touches_ next changes, in BeginFrame or Clear.
  return touches_[static_cast<std::size_t>(index)];
}

bool InputState::GetMouseButton(int button) const { return button >= 0 && button < kMouseButtons && held_[button]; }
bool InputState::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && down_[button];
}
bool InputState::GetMouseButtonUp(int button) const { return button >= 0 && button < kMouseButtons && up_[button]; }
double InputState::MouseButtonPressTime(int button) const {
  // Still reports the latest press after the button is released.
  return button >= 0 && button < kMouseButtons ? pressTime_[button] : 0.0;
}
bool InputState::IsMouseButtonCanceled(int button) const {
  return button >= 0 && button < kMouseButtons && up_[button] && canceled_[button];
}

}  // namespace engine
