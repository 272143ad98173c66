#pragma once
// UI drawn by the real GL ES device on an offscreen 540 x 960 window and read back, for screenshots a
// person looks at and pixels a test checks. Skips when this machine cannot make a GL ES 3 context or
// has no DejaVu Sans.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "UIFixture.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Text.h"

namespace uitest {

inline Window* TheWindow() {
  // Kept for the process: closing video unloads the driver, which the sanitizer then reports.
  static Window* window = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return Window::Create({.size = {540, 960}, .resizable = false, .vsync = false, .hidden = true}).release();
  }();
  return window;
}

class ScreenshotFixture : public UIFixture {
 protected:
  void SetUp() override {
    if (!TheWindow() || !(device = GlesDevice::Create())) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    if (!Text::DefaultFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    renderer = std::make_unique<Renderer>(*device);
    Screen::SetSize(540, 960);  // half the reference: everything at scale 0.5
  }
  void TearDown() override {
    renderer.reset();
    device.reset();
  }
  Sprite MakeSprite(const engine::Image& picture) {
    return {.texture = renderer->CreateTexture(picture), .size = {float(picture.Width()), float(picture.Height())}};
  }
  Text& Label(const std::string& content, glm::vec2 position, glm::vec2 size, float fontSize, Transform* parent,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& text = Element("label " + content, position, size, parent).gameObject().AddComponent<Text>();
    text.SetText(content);
    text.fontSize = fontSize;
    text.alignment = alignment;
    return text;
  }
  // Draws every canvas, reads the picture back and writes it to name in the temporary folder.
  void Shoot(const std::string& name) {
    const glm::ivec2 size = TheWindow()->DrawableSize();
    renderer->BeginFrame(size);
    Canvas::DrawAll(*renderer);
    renderer->EndFrame();
    frame = device->ReadPixels();
    ASSERT_EQ(frame.Width(), size.x);
    EXPECT_TRUE(Screenshot::WritePng(frame, (std::filesystem::temp_directory_path() / name).string()));
  }
  // The picture's pixel (counted from the top left) under a point in layout units from the canvas centre.
  glm::ivec2 PixelAt(glm::vec2 layout) const {
    const glm::vec2 p = Screen(layout) * glm::vec2(frame.Width(), frame.Height()) / glm::vec2(540, 960);
    return {int(p.x), frame.Height() - 1 - int(p.y)};
  }
  Color ColorAt(glm::ivec2 pixel) const { return frame.ColorAt(pixel.x, pixel.y); }
  Color ColorAt(glm::vec2 layout) const { return ColorAt(PixelAt(layout)); }

  std::unique_ptr<GlesDevice> device;
  std::unique_ptr<Renderer> renderer;
  engine::Image frame;
};

}  // namespace uitest
