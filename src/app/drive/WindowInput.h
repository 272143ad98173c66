#pragma once
// WindowInput: a person's mouse and keyboard, as SDL events pushed into the window's queue. The window's
// event pump takes them in the next frame exactly as it takes real ones, so nothing downstream can tell
// them apart. Points are in the 540x960 reference frame of the picture, from its top left, y down,
// placed through the letterboxed picture of the window's last frame.
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace app {
class GameWindow;
}

namespace app::drive {

class WindowInput {
 public:
  explicit WindowInput(const GameWindow& window) : _window(window) {}

  void PointerDown(glm::vec2 point);
  // The pointer moved while the left button is held.
  void PointerDrag(glm::vec2 point);
  void PointerUp(glm::vec2 point);
  // A press and release of the key with that SDL name ("Escape", "F11"); false for an unknown name.
  bool Key(const std::string& name);
  // What the desktop sends when a file or folder is dropped onto the window.
  void Drop(const std::string& path);
  // What the window's close button sends.
  void Close();

 private:
  void Button(unsigned type, glm::vec2 point);
  void Motion(glm::vec2 point, std::uint32_t buttons);
  glm::ivec2 WindowPoint(glm::vec2 point) const;

  const GameWindow& _window;
  glm::ivec2 _last{0};
};

}  // namespace app::drive
