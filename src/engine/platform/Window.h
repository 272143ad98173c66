#pragma once
// The game window: SDL2 with an OpenGL ES 3.0 context, high-DPI aware, vsync (adaptive where the driver
// has it). Also works under SDL_VIDEODRIVER=offscreen, where Mesa draws through EGL without a display.
// The framebuffer is a plain one: the device anti-aliases in a multisampled target of its own.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "pulsehop";
  glm::ivec2 size{540, 960};  // window points; portrait by default
  bool fullscreen = false;    // desktop-sized borderless fullscreen
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // for screenshots and tests
};

class Window {
 public:
  // Opens the window and makes its context current; nullptr (and a log line saying why) when SDL video or
  // a GL ES 3 context is unavailable.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Window size in points, and the framebuffer in pixels (larger on high-DPI screens).
  glm::ivec2 Size() const;
  glm::ivec2 DrawableSize() const;
  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  // True when vsync could be switched on (adaptive or plain).
  bool HasVsync() const { return _vsync; }
  std::uint32_t Id() const;
  void SwapBuffers();

  SDL_Window* Native() const { return _window; }

 private:
  Window() = default;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _vsync = false;
};

// Parses "WxH" (both positive, e.g. "540x960") as given to --window.
std::optional<glm::ivec2> ParseWindowSize(std::string_view text);

// The largest rectangle of the given aspect (width / height) centred in a framebuffer: x, y from the
// bottom left, width, height, pixels. The rest is letterbox border.
glm::ivec4 FitAspect(glm::ivec2 framebuffer, float aspect);

}  // namespace engine
