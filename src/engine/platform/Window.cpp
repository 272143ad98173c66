#include "engine/platform/Window.h"

#include <EGL/egl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  // The audio side may have started SDL already; only the video part is ours.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Debug::LogError(std::string("No video: ") + SDL_GetError());
    return nullptr;
  }
  // Ask SDL for ES through EGL instead of a desktop GL context that merely offers ES.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Quads are drawn in sorted order, never depth-tested: a depth buffer would be memory never read.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  std::unique_ptr<Window> window(new Window());
  window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.size.x, options.size.y, flags);
  if (!window->_window) {
    Debug::LogError(std::string("Window could not be created: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  window->_context = SDL_GL_CreateContext(window->_window);
  if (!window->_context) {
    Debug::LogError(std::string("No OpenGL ES 3.0 context: ") + SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(window->_window, window->_context);
  if (options.vsync) {
    // Adaptive vsync tears a late frame instead of halving the rate; plain vsync otherwise.
    window->_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return window;
}

Window::~Window() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) {
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

glm::ivec2 Window::Size() const {
  glm::ivec2 size{0};
  SDL_GetWindowSize(_window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::DrawableSize() const {
  // The surface GL really draws into. SDL's figure is the size it last asked for: a fullscreen switch
  // that no window manager carried out (or that one refused) leaves it wrong, and the picture then
  // lands in a strip of the window.
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  EGLint width = 0, height = 0;
  if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE && eglQuerySurface(display, surface, EGL_WIDTH, &width) &&
      eglQuerySurface(display, surface, EGL_HEIGHT, &height) && width > 0 && height > 0)
    return {width, height};
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
  return size;
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Debug::LogWarning(std::string("Fullscreen switch failed: ") + SDL_GetError());
}

std::uint32_t Window::Id() const { return SDL_GetWindowID(_window); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(_window); }

std::optional<glm::ivec2> ParseWindowSize(std::string_view text) {
  const auto cross = text.find_first_of("xX");
  if (cross == std::string_view::npos) return std::nullopt;
  auto parse = [](std::string_view part) -> std::optional<int> {
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size() || value <= 0 || value > 16384) return std::nullopt;
    return value;
  };
  auto width = parse(text.substr(0, cross));
  auto height = parse(text.substr(cross + 1));
  if (!width || !height) return std::nullopt;
  return glm::ivec2{*width, *height};
}

glm::ivec4 FitAspect(glm::ivec2 framebuffer, float aspect) {
  if (framebuffer.x <= 0 || framebuffer.y <= 0 || aspect <= 0.0f) return {0, 0, 0, 0};
  int width = framebuffer.x;
  int height = static_cast<int>(std::lround(static_cast<float>(width) / aspect));
  if (height > framebuffer.y) {
    height = framebuffer.y;
    width = std::min(framebuffer.x, static_cast<int>(std::lround(static_cast<float>(height) * aspect)));
  }
  return {(framebuffer.x - width) / 2, (framebuffer.y - height) / 2, width, height};
}

}  // namespace engine
