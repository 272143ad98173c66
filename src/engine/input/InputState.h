#pragma once
// InputState: touches and mouse as the game sees them during a frame, fed by queued platform events.
// The window, tests and the autoplay bot inject events at any time; they take effect at the input phase
// of the next frame (BeginFrame). Every touch shows Began in one frame and Ended or Canceled in a later
// one, even when both events arrive between the same two frames: the later event waits a frame.
// Likewise a mouse press and release arriving together are seen in consecutive frames.
// When the window loses the player (focus loss, pause), CancelAll ends what is held: fingers show
// Canceled and buttons a canceled release in the next frame, so nothing is left down that never lifts.
#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <optional>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class InputState {
 public:
  static constexpr int kMouseButtons = 3;  // left, right, middle

  // Presses carry when they happened, in real-clock seconds (Time::realtimeSinceStartupAsDouble): the
  // platform's own time stamp when it has one, else the moment they are queued.
  using When = std::optional<double>;

  // Finger events, positions in pixels (origin bottom-left). A finger id is live from down to up/cancel.
  void FingerDown(std::int64_t fingerId, glm::vec2 position, When at = {});
  void FingerMove(std::int64_t fingerId, glm::vec2 position);
  void FingerUp(std::int64_t fingerId, glm::vec2 position);
  void FingerCancel(std::int64_t fingerId);
  // Mouse events; button 0 is the left button.
  void MouseMove(glm::vec2 position);
  void MouseButtonDown(int button, When at = {});
  void MouseButtonUp(int button);
  // The mouse wheel turned by notches (x right, y away from the player).
  void MouseScroll(glm::vec2 notches);
  // Keys by the platform's key code; a held key's repeats come as further downs.
  void KeyDown(int key, When at = {});
  void KeyUp(int key);

  // Applies the queued events; called once per frame by the Application.
  void BeginFrame();
  // Ends every held finger (Canceled), button (released, IsMouseButtonCanceled) and key at the next
  // frame and drops the events still queued: the player has left (application pause, focus loss).
  void CancelAll();
  // Drops every touch, button and queued event at once, without ending anything.
  void Clear();

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const;
  std::span<const Touch> touches() const { return touches_; }

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;  // pressed during this frame
  bool GetMouseButtonUp(int button) const;    // released during this frame
  bool IsMouseButtonCanceled(int button) const;  // released this frame by CancelAll, not by the player
  double MouseButtonPressTime(int button) const;  // real-clock seconds of its latest press, 0 before one
  glm::vec3 mousePosition() const { return {mousePosition_, 0.0f}; }
  glm::vec2 mouseScrollDelta() const { return scroll_; }  // notches turned during this frame
  bool GetKey(int key) const;
  bool GetKeyDown(int key) const;  // pressed (or repeated) during this frame
  double KeyPressTime(int key) const;  // real-clock seconds of its press this frame, 0 when not pressed

 private:
  enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, MouseMove, MouseDown, MouseUp };
  struct Event {
    Kind kind;
    std::int64_t id;  // finger id or mouse button
    glm::vec2 position;
    bool canceled = false;  // a mouse release made by CancelAll
    double time = 0;        // real-clock seconds
  };
  // False when the event must wait for the next frame.
  bool Apply(const Event& event);
  Touch* FindTouch(std::int64_t fingerId);

  std::deque<Event> queue_;
  std::vector<Touch> touches_;
  std::vector<glm::vec2> frameStart_;  // position of each touch at the start of the frame
  bool held_[kMouseButtons] = {};
  bool down_[kMouseButtons] = {};
  bool up_[kMouseButtons] = {};
  bool canceled_[kMouseButtons] = {};
  double pressTime_[kMouseButtons] = {};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 scroll_{0.0f};
  glm::vec2 queuedScroll_{0.0f};
  std::vector<int> keysHeld_;
  struct KeyEvent {
    int key;
    bool down;
    double time;  // real-clock seconds
  };
  std::vector<KeyEvent> keysDown_;   // this frame's presses
  std::vector<KeyEvent> queuedKeys_;  // in arrival order
};

}  // namespace engine
