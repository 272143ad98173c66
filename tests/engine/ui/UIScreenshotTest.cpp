// One UI screen drawn by the real GL ES device on an offscreen window and written to a PNG
// (pulsehop_ui_screen.png in the temporary folder) for a person to look at; a few pixels are checked.
// Skips when this machine cannot make a GL ES 3 context.
#include <cstdlib>
#include <filesystem>

#include "UIFixture.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

Window* TheWindow() {
  // Kept for the process: closing video unloads the driver, which the sanitizer then reports.
  static Window* window = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return Window::Create({.size = {540, 960}, .resizable = false, .vsync = false, .hidden = true}).release();
  }();
  return window;
}

class UIScreenshotTest : public UIFixture {
 protected:
  void SetUp() override {
    if (!TheWindow() || !(device = GlesDevice::Create())) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    if (!Text::DefaultFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    renderer = std::make_unique<Renderer>(*device);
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

  std::unique_ptr<GlesDevice> device;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(UIScreenshotTest, AHomeLikeScreen) {
  Screen::SetSize(540, 960);  // half the reference: everything at scale 0.5
  Sprite rounded = MakeSprite(ProceduralTexture::RoundedRect(128, 128, 28));
  rounded.border = {40, 40, 40, 40};
  const Sprite ring = MakeSprite(ProceduralTexture::Ring(128, 0.7f));

  UIImage& background = ImageAt("background", {0, 0}, {0, 0});
  background.rectTransform()->Stretch();
  background.sprite = MakeSprite(ProceduralTexture::VerticalGradient(4, 64, {0.10f, 0.05f, 0.25f, 1}, {0.35f, 0.10f, 0.45f, 1}));

  // Top bar: coins and a title.
  UIImage& bar = ImageAt("top bar", {0, 0}, {0, 160});
  bar.rectTransform()->SetAnchors({0, 1}, {1, 1});
  bar.rectTransform()->SetPivot({0.5f, 1});
  bar.rectTransform()->SetSizeDelta({0, 160});
  bar.rectTransform()->SetAnchoredPosition({0, 0});
  bar.color = {0, 0, 0, 0.35f};
  Label("pulsehop", {0, -10}, {700, 120}, 90, bar.rectTransform()).fontStyle = FontStyle::Bold;
  RectTransform& coins = *Label("1500", {0, 0}, {300, 100}, 56, bar.rectTransform(), TextAnchor::MiddleRight).rectTransform();
  coins.SetAnchors({1, 0.5f}, {1, 0.5f});
  coins.SetPivot({1, 0.5f});
  coins.SetAnchoredPosition({-40, 0});

  // A song list in a masked scroll view; rows half out of the window are cut at its edge.
  UIImage& window = ImageAt("list", {0, 80}, {900, 1000});
  window.color = {1, 1, 1, 0.08f};
  window.gameObject().AddComponent<Mask>();
  RectTransform& content = Element("content", {0, 0}, {0, 1400}, window.rectTransform());
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 1400});
  content.SetAnchoredPosition({0, 180});  // scrolled so the first row is half hidden
  window.gameObject().AddComponent<ScrollRect>().content = &content;
  const char* songs[] = {"Neon Skyline", "Midnight Runner - an extended title that overflows", "Pulse of the City",
                         "Velvet Drop", "Paper Planes"};
  for (int i = 0; i < 5; ++i) {
    UIImage& row = ImageAt(songs[i], {0, -140 - 260.0f * i}, {820, 220}, &content);
    row.rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    row.rectTransform()->SetAnchoredPosition({0, -140 - 260.0f * i});
    row.sprite = rounded;
    row.type = UIImage::Type::Sliced;
    row.color = i == 1 ? Color{1.0f, 0.55f, 0.2f, 1} : Color{0.25f, 0.2f, 0.5f, 1};
    row.gameObject().AddComponent<Button>();
    Label(songs[i], {40, 0}, {700, 200}, 48, row.rectTransform(), TextAnchor::MiddleLeft)
        .horizontalOverflow = HorizontalWrapMode::Overflow;
  }

  // Bottom: a progress bar, a countdown ring a third gone, a half-faded play button and a toggle.
  UIImage& track = ImageAt("progress track", {0, -560}, {800, 40});
  track.color = {1, 1, 1, 0.2f};
  UIImage& fill = ImageAt("progress fill", {0, 0}, {800, 40}, track.rectTransform());
  fill.type = UIImage::Type::Filled;
  fill.fillMethod = UIImage::FillMethod::Horizontal;
  fill.fillAmount = 0.62f;
  fill.color = {0.3f, 0.9f, 0.5f, 1};
  UIImage& timer = ImageAt("timer", {-300, -760}, {220, 220});
  timer.sprite = ring;
  timer.type = UIImage::Type::Filled;
  timer.fillOrigin = static_cast<int>(UIImage::Origin360::Top);
  timer.fillAmount = 2.0f / 3.0f;
  timer.color = {1, 0.85f, 0.2f, 1};
  Label("3", {0, 0}, {220, 220}, 90, timer.rectTransform());
  UIImage& play = ImageAt("play", {100, -760}, {360, 160});
  play.sprite = rounded;
  play.type = UIImage::Type::Sliced;
  play.color = {0.2f, 0.75f, 1.0f, 1};
  play.gameObject().AddComponent<Button>();
  play.gameObject().AddComponent<CanvasGroup>().alpha = 0.6f;
  Label("PLAY", {0, 0}, {360, 160}, 64, play.rectTransform()).fontStyle = FontStyle::Bold;
  UIImage& toggleBack = ImageAt("vibration", {390, -760}, {120, 120});
  toggleBack.sprite = rounded;
  UIImage& mark = ImageAt("vibration mark", {0, 0}, {70, 70}, toggleBack.rectTransform());
  mark.color = {0.2f, 0.7f, 0.3f, 1};
  Toggle& toggle = toggleBack.gameObject().AddComponent<Toggle>();
  toggle.graphic = &mark;
  toggle.SetIsOn(true);
  Frame();

  const glm::ivec2 size = TheWindow()->DrawableSize();
  renderer->BeginFrame(size);
  Canvas::DrawAll(*renderer);
  renderer->EndFrame();
  const engine::Image frame = device->ReadPixels();
  ASSERT_EQ(frame.Width(), size.x);
  const std::string path = (std::filesystem::temp_directory_path() / "pulsehop_ui_screen.png").string();
  EXPECT_TRUE(Screenshot::WritePng(frame, path));

  // Pixels counted from the top left of the picture; the screen is 540 x 960 here.
  const auto pixel = [&](glm::vec2 layout) {
    const glm::vec2 p = Screen(layout) * glm::vec2(size) / glm::vec2(540, 960);
    return frame.ColorAt(int(p.x), size.y - 1 - int(p.y));
  };
  const Color filled = pixel({-300, -560}), unfilled = pixel({300, -560});
  EXPECT_GT(filled.g, 0.7f);
  EXPECT_LT(unfilled.g, 0.5f);
  const Color outsideList = pixel({0, 80 + 520});  // just above the list window: the first row is cut off
  EXPECT_LT(outsideList.r, 0.5f);
}

}  // namespace
}  // namespace uitest
