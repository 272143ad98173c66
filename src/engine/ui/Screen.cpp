/*
 * Keeps one record of picture size and optional safe area, built on first use and shared by the
 * static accessors.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  std::optional<Rect> safeArea;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetSize(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

// Without a set area the rectangle is computed from the current size at each call; a set one stays
// put when the size changes.
Rect Screen::safeArea() {
  const ScreenState& state = State();
  return state.safeArea.value_or(Rect{0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height)});
}

void Screen::SetSafeArea(const Rect& area) { State().safeArea = area; }
void Screen::ClearSafeArea() { State().safeArea.reset(); }

}  // namespace engine
