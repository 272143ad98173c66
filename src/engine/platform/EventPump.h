#pragma once
// Turns SDL's event queue into the platform events of one frame. F11 toggles fullscreen here, so every
// screen gets it for free; focus and background changes come out as FocusLost / FocusGained (the
// application pauses music on them).
#include <cstdint>
#include <optional>
#include <string>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Window;

enum class PlatformEventType {
  Quit,         // window closed or the OS asked the app to end
  FocusLost,    // window lost input focus, was minimised, or the app went to the background
  FocusGained,  // the reverse
  Resized,      // framebuffer size changed; size holds the new pixels
  KeyDown,
  KeyUp,
  PointerDown,
  PointerMove,
  PointerUp,
  Wheel,  // the mouse wheel; position holds the notches (x right, y away from the player)
  FileDropped,  // a file or folder dropped onto the window; path holds it
};

struct PlatformEvent {
  PlatformEventType type;
  int key = 0;                // SDL keycode, for key events
  bool repeat = false;        // key events sent by holding a key
  std::optional<std::int64_t> finger;  // the platform's finger id; none for the mouse
  int button = 0;             // mouse button (1 left, 2 middle, 3 right); 0 for fingers
  glm::vec2 position{0.0f};   // framebuffer pixels, origin bottom left, y up
  glm::ivec2 size{0};         // Resized: framebuffer pixels
  std::string path;           // FileDropped: the file or folder, as the desktop names it
  std::uint32_t timestamp = 0;  // when it happened: milliseconds on SDL's clock (SDL_GetTicks)
};

class EventPump {
 public:
  // window may be null (no F11 handling, positions unscaled).
  explicit EventPump(Window* window) : _window(window) {}

  // Drains SDL's queue; the events are valid until the next call.
  const std::vector<PlatformEvent>& Poll();
  bool QuitRequested() const { return _quit; }

 private:
  glm::vec2 FromWindowPoint(float x, float y) const;
  glm::vec2 FromNormalized(float x, float y) const;

  Window* _window;
  std::vector<PlatformEvent> _events;
  bool _quit = false;
  bool _focused = true;
};

}  // namespace engine
