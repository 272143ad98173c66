#pragma once
// Screen: the size of the game's picture in pixels and the device's safe area (the part without notches
// and rounded corners). The window or a test sets them; UI canvases and screens read them. Until a safe
// area is set it is the whole screen, and it follows size changes.
#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static glm::vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Pixels; sizes below 1 are raised to 1 so layouts never divide by zero.
  static void SetSize(int width, int height);

  // Pixels from the bottom left.
  static Rect safeArea();
  static void SetSafeArea(const Rect& area);
  // Back to following the whole screen.
  static void ClearSafeArea();

  // The portrait size the game is authored for; also the size before anyone sets one.
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
};

}  // namespace engine
