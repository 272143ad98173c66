/*
 * Drains SDL's queue into one reused vector, translating each event it knows and ignoring the
 * rest. Mouse positions arrive in window points and finger positions as fractions of the window,
 * both with y down; two helpers bring them to the same bottom-left pixel space. The focus state
 * and the quit flag outlast a single Poll, while the event list is rebuilt each time.
 */
#include "engine/platform/EventPump.h"

#include <SDL2/SDL.h>

#include "engine/platform/Window.h"

namespace engine {

glm::vec2 EventPump::FromWindowPoint(float x, float y) const {
  if (!_window) return {x, y};
  // Window points and framebuffer pixels differ on high-density screens. With an 800x600 window
  // and a 1600x1200 framebuffer, point (100, 50) becomes (200, 1100).
  const glm::vec2 points(_window->Size());
  const glm::vec2 pixels(_window->DrawableSize());
  // A window without area would make the scale divide by zero.
  if (points.x <= 0 || points.y <= 0) return {x, y};
  const glm::vec2 scale = pixels / points;
  return {x * scale.x, pixels.y - y * scale.y};
}

glm::vec2 EventPump::FromNormalized(float x, float y) const {
  // Without a window the result stays in 0..1, with only y flipped.
  const glm::vec2 pixels = _window ? glm::vec2(_window->DrawableSize()) : glm::vec2(1.0f);
  return {x * pixels.x, (1.0f - y) * pixels.y};
}

const std::vector<PlatformEvent>& EventPump::Poll() {
  _events.clear();
  auto focus = [this](bool focused) {
    // Minimise, focus loss and backgrounding often arrive together; report each change once.
    if (focused == _focused) return;
    _focused = focused;
    _events.push_back({.type = focused ? PlatformEventType::FocusGained : PlatformEventType::FocusLost});
  };
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Marks where this SDL event's output starts, so the loop after the switch stamps just those
    // entries; an event that added nothing stamps nothing.
    const std::size_t before = _events.size();
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        // Stays set for the pump's lifetime, so QuitRequested still answers true after the Quit
        // event is gone from the list.
        _quit = true;
        _events.push_back({.type = PlatformEventType::Quit});
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        focus(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        focus(true);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            focus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            focus(true);
            break;
          // The drawable size is preferred because the event's own numbers are window units, which
          // serve only when there is no window to ask.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            _events.push_back(
                {.type = PlatformEventType::Resized,
                 .size = _window ? _window->DrawableSize() : glm::ivec2{event.window.data1, event.window.data2}});
            break;
          default:
            break;
        }
        break;
      case SDL_DROPFILE:
        if (event.drop.file) {
          _events.push_back({.type = PlatformEventType::FileDropped, .path = event.drop.file});
          // SDL hands ownership of the dropped name to the receiver; path already holds its own
          // copy, so freeing it here is fine.
          SDL_free(event.drop.file);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Repeats are skipped so that holding F11 doesn't flip the mode over and over. The key is
        // still reported below like any other.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat && _window)
          _window->ToggleFullscreen();
        _events.push_back({.type = event.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp,
                           .key = event.key.keysym.sym,
                           .repeat = event.key.repeat != 0});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches already come as finger events; SDL's mouse copies of them would double every press.
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        _events.push_back(
            {.type = event.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::PointerDown : PlatformEventType::PointerUp,
             .button = event.button.button,
             .position = FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // SDL reports a flipped wheel with reversed signs; the factor restores the usual
        // direction.
        _events.push_back({.type = PlatformEventType::Wheel,
                           .position = glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) *
                                       (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f)});
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        _events.push_back(
            {.type = PlatformEventType::PointerMove,
             .position = FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const auto type = event.type == SDL_FINGERDOWN ? PlatformEventType::PointerDown
                          : event.type == SDL_FINGERUP ? PlatformEventType::PointerUp
                                                       : PlatformEventType::PointerMove;
        // Setting finger is what tells a touch from the mouse; button keeps its default 0.
        _events.push_back({.type = type,
                           .finger = static_cast<std::int64_t>(event.tfinger.fingerId),
                           .position = FromNormalized(event.tfinger.x, event.tfinger.y)});
        break;
      }
      default:
        break;
    }
    for (std::size_t i = before; i < _events.size(); ++i) _events[i].timestamp = event.common.timestamp;
  }
  return _events;
}

}  // namespace engine
