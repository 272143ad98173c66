#pragma once
// Input: the running Application's touches and mouse, read the way game code expects
// (Input::touchCount(), Input::GetTouch(i)). Input::state() is where events are injected.
#include "engine/input/InputState.h"

namespace engine {

class Input {
 public:
  // The current Application's input; asserts that one is running.
  static InputState& state();

  static int touchCount() { return state().touchCount(); }
  static const Touch& GetTouch(int index) { return state().GetTouch(index); }
  static std::span<const Touch> touches() { return state().touches(); }
  static bool GetMouseButton(int button) { return state().GetMouseButton(button); }
  static bool GetMouseButtonDown(int button) { return state().GetMouseButtonDown(button); }
  static bool GetMouseButtonUp(int button) { return state().GetMouseButtonUp(button); }
  static glm::vec3 mousePosition() { return state().mousePosition(); }
  static glm::vec2 mouseScrollDelta() { return state().mouseScrollDelta(); }
  static bool GetKey(int key) { return state().GetKey(key); }
  static bool GetKeyDown(int key) { return state().GetKeyDown(key); }
};

}  // namespace engine
