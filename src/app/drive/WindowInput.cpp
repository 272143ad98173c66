/*
 * Turns points of the reference frame into window pixels and wraps each gesture in SDL events
 * pushed onto the queue. A press is a motion followed by a button down, a drag is a motion with
 * the left button held, and a release is a button up. Motions and buttons both leave their
 * position in _last, from which the next motion takes its relative step.
 */
#include "app/drive/WindowInput.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "app/GameWindow.h"
#include "app/drive/DriveScript.h"

namespace app::drive {

// Dividing by the reference size gives a share of the picture, so (270, 480) becomes (0.5, 0.5)
// before the window places it. SDL mouse events carry whole pixels, hence the rounding.
glm::ivec2 WindowInput::WindowPoint(glm::vec2 point) const {
  const glm::vec2 at = _window.WindowPointOf(point / DriveScript::kReferenceSize);
  return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
}

void WindowInput::Button(unsigned type, glm::vec2 point) {
  const glm::ivec2 at = WindowPoint(point);
  SDL_Event event{};
  event.type = type;
  event.button.timestamp = SDL_GetTicks();
  event.button.windowID = _window.WindowId();
  event.button.which = 0;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = at.x;
  event.button.y = at.y;
  SDL_PushEvent(&event);
  _last = at;
}

void WindowInput::Drop(const std::string& path) {
  SDL_Event event{};
  event.type = SDL_DROPFILE;
  event.drop.timestamp = SDL_GetTicks();
  event.drop.windowID = _window.WindowId();
  // The receiver frees it, as it does the desktop's.
  event.drop.file = SDL_strdup(path.c_str());
  SDL_PushEvent(&event);
}

void WindowInput::Motion(glm::vec2 point, std::uint32_t buttons) {
  const glm::ivec2 at = WindowPoint(point);
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.timestamp = SDL_GetTicks();
  event.motion.windowID = _window.WindowId();
  event.motion.state = buttons;
  event.motion.x = at.x;
  event.motion.y = at.y;
  // Counted from the last pointer event pushed here: (100, 200) to (130, 190) gives 30 and -10.
  // The first motion counts from (0, 0).
  event.motion.xrel = at.x - _last.x;
  event.motion.yrel = at.y - _last.y;
  SDL_PushEvent(&event);
  _last = at;
}

void WindowInput::PointerDown(glm::vec2 point) {
  // The pointer comes to the spot first, as a hand's mouse would.
  Motion(point, 0);
  Button(SDL_MOUSEBUTTONDOWN, point);
}

void WindowInput::PointerDrag(glm::vec2 point) { Motion(point, SDL_BUTTON_LMASK); }

void WindowInput::PointerUp(glm::vec2 point) { Button(SDL_MOUSEBUTTONUP, point); }

// An unknown name returns before anything is queued; otherwise the down and the up go in together.
bool WindowInput::Key(const std::string& name) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) return false;
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = _window.WindowId();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
  }
  return true;
}

void WindowInput::Close() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  event.quit.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}

}  // namespace app::drive
