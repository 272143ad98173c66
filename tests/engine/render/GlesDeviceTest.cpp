// Draws through the real GL ES device on an offscreen window (Mesa through EGL, no display needed) and
// reads the pixels back. Skips when this machine cannot make a GL ES 3 context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {

class GlesDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A developer's own display wins; otherwise draw offscreen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!window)
      window = Window::Create({.size = {540, 960}, .resizable = false, .vsync = false, .hidden = true}).release();
    if (window) device = GlesDevice::Create().release();
  }
  static void TearDownTestSuite() {
    delete device;
    device = nullptr;
    // The window stays open until the process ends: closing video unloads Mesa's driver, and the
    // sanitizer then reports the driver's own bookkeeping as leaked.
  }
  void SetUp() override {
    if (!device) GTEST_SKIP() << "no OpenGL ES 3.0 context here (try SDL_VIDEODRIVER=offscreen with Mesa)";
    renderer = std::make_unique<Renderer>(*device);
  }

  static glm::mat4 Rect(float x, float y, float w, float h) {
    return glm::scale(glm::translate(glm::mat4(1.0f), {x, y, 0}), {w, h, 1});
  }
  // Pixel (x, y) counted from the top left, as in the read-back picture.
  static Color Pixel(const Image& image, int x, int y) { return image.ColorAt(x, y); }
  static void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 2.0f / 255.0f) << what;
    EXPECT_NEAR(actual.g, expected.g, 2.0f / 255.0f) << what;
    EXPECT_NEAR(actual.b, expected.b, 2.0f / 255.0f) << what;
  }

  static Window* window;
  static GlesDevice* device;
  std::unique_ptr<Renderer> renderer;
};

Window* GlesDeviceTest::window = nullptr;
GlesDevice* GlesDeviceTest::device = nullptr;

TEST_F(GlesDeviceTest, DrawsAColouredQuadAndReadsItBack) {
  renderer->BeginFrame({64, 64});
  RenderView screen = RenderView::Screen(64, 64);
  screen.clearColor = Color{0, 0, 1, 1};
  const ViewId ui = renderer->AddView(screen);
  renderer->DrawQuad(ui, {.transform = Rect(16, 48, 16, 16), .color = {1, 0, 0, 1}});  // upper left
  renderer->EndFrame();
  const Image frame = device->ReadPixels();
  ASSERT_EQ(frame.Width(), 64);
  ExpectColor(Pixel(frame, 16, 16), {1, 0, 0, 1}, "quad in the upper left");
  ExpectColor(Pixel(frame, 48, 48), {0, 0, 1, 1}, "cleared background");
  ExpectColor(Pixel(frame, 16, 48), {0, 0, 1, 1}, "below the quad");
}

TEST_F(GlesDeviceTest, BlendsTexturesAndLetterboxes) {
  const TextureId gradient = renderer->CreateTexture(
      ProceduralTexture::HorizontalGradient(2, 1, {0, 0, 0, 1}, {1, 1, 1, 1}), {.filter = TextureFilter::Nearest});
  // 9:16 content centred in an 80x64 frame: 36 pixels wide, bars of 22 either side.
  renderer->BeginFrame({80, 64}, {22, 0, 36, 64});
  renderer->SetBorderColor({0, 0, 0, 1});
  RenderView screen = RenderView::Screen(36, 64);
  screen.clearColor = Color{0.5f, 0.5f, 0.5f, 1};
  const ViewId ui = renderer->AddView(screen);
  renderer->DrawQuad(ui, {.transform = Rect(18, 56, 36, 8), .texture = gradient});       // top band
  renderer->DrawQuad(ui, {.transform = Rect(18, 40, 36, 8), .color = {1, 1, 1, 0.5f}});  // half white
  renderer->DrawQuad(ui, {.transform = Rect(18, 24, 36, 8), .color = {0.25f, 0, 0, 1}, .blend = BlendMode::Additive});
  renderer->EndFrame();
  const Image frame = device->ReadPixels();
  ExpectColor(Pixel(frame, 5, 32), {0, 0, 0, 1}, "letterbox bar");
  ExpectColor(Pixel(frame, 75, 32), {0, 0, 0, 1}, "letterbox bar");
  ExpectColor(Pixel(frame, 40, 60), {0.5f, 0.5f, 0.5f, 1}, "content background");
  ExpectColor(Pixel(frame, 24, 4), {0.25f, 0.25f, 0.25f, 1}, "left texel of the gradient");
  ExpectColor(Pixel(frame, 56, 4), {0.75f, 0.75f, 0.75f, 1}, "right texel of the gradient");
  ExpectColor(Pixel(frame, 40, 20), {0.75f, 0.75f, 0.75f, 1}, "half white over grey");
  ExpectColor(Pixel(frame, 40, 36), {0.75f, 0.5f, 0.5f, 1}, "additive red over grey");
  renderer->DestroyTexture(gradient);
}

// A light shape's soft edge stays light when the picture is magnified: filtered between an opaque
// white texel and a clear one it fades out, never through grey (straight alpha would pull in the
// clear texel's black). Tinted, the fade keeps the tint.
TEST_F(GlesDeviceTest, MagnifiedEdgesFadeWithoutADarkFringe) {
  Image picture(2, 1);
  picture.Set(0, 0, Color::White());
  picture.Set(1, 0, Color::Clear());
  const TextureId edge = renderer->CreateTexture(picture, {.filter = TextureFilter::Linear});
  for (const Color tint : {Color::White(), Color{1.0f, 0.8f, 0.2f, 1.0f}}) {
    renderer->BeginFrame({64, 8});
    RenderView screen = RenderView::Screen(64, 8);
    screen.clearColor = tint;
    const ViewId ui = renderer->AddView(screen);
    renderer->DrawQuad(ui, {.transform = Rect(32, 4, 64, 8), .color = tint, .texture = edge});
    renderer->EndFrame();
    const Image frame = device->ReadPixels();
    for (int x = 0; x < 64; x += 4) ExpectColor(Pixel(frame, x, 4), tint, "across the fade");
  }
  renderer->DestroyTexture(edge);
}

// A picture drawn far smaller than its size shows the mean of what it covers at every level, not the
// texels one sample happens to hit: a one-texel black and white checker drawn 4x4 is an even grey (of
// an odd size, so the levels' edges are exercised), also after the picture changes.
TEST_F(GlesDeviceTest, MinifiedPicturesAverageTheirTexels) {
  auto checker = [](Color light) {
    Image picture(65, 63);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) picture.Set(x, y, (x + y) % 2 ? light : Color{0, 0, 0, 1});
    return picture;
  };
  const TextureId texture = renderer->CreateTexture(checker(Color::White()), {.filter = TextureFilter::Linear,
                                                                              .mipmaps = true});
  for (const Color light : {Color::White(), Color{1, 0, 0, 1}}) {
    if (light.g == 0) device->UpdateTexture(texture, checker(light));
    renderer->BeginFrame({16, 16});
    const ViewId ui = renderer->AddView(RenderView::Screen(16, 16));
    renderer->DrawQuad(ui, {.transform = Rect(8, 8, 4, 4), .texture = texture});
    renderer->EndFrame();
    const Image frame = device->ReadPixels();
    const Color seen = Pixel(frame, 8, 8);
    EXPECT_NEAR(seen.r, light.r / 2, 0.06f);
    EXPECT_NEAR(seen.g, light.g / 2, 0.06f);
  }
  renderer->DestroyTexture(texture);
}

// A slanted edge of a plain quad is smoothed by multisampling: pixels along it take shades between the
// quad's colour and the background instead of stair steps of either.
TEST_F(GlesDeviceTest, SlantedEdgesAreAntiAliasedWhenMultisampled) {
  auto multisampled = GlesDevice::Create(4);
  ASSERT_NE(multisampled, nullptr);
  if (multisampled->Samples() < 2) GTEST_SKIP() << "this context offers no multisampling";
  renderer = std::make_unique<Renderer>(*multisampled);
  renderer->BeginFrame({64, 64});
  RenderView screen = RenderView::Screen(64, 64);
  screen.clearColor = Color::Black();
  const ViewId ui = renderer->AddView(screen);
  renderer->DrawQuad(ui, {.transform = glm::rotate(Rect(32, 32, 30, 30), 0.4f, {0, 0, 1}), .color = Color::White()});
  renderer->EndFrame();
  const Image frame = multisampled->ReadPixels();
  renderer.reset();
  int between = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) between += Pixel(frame, x, y).r > 0.1f && Pixel(frame, x, y).r < 0.9f;
  EXPECT_GT(between, 40) << "samples " << multisampled->Samples();
}

TEST_F(GlesDeviceTest, PerspectiveKeepsLeftAndRight) {
  renderer->BeginFrame({64, 64});
  RenderView world = RenderView::Perspective({0, 0, 0}, glm::quat(1, 0, 0, 0), 60, 1.0f, 0.3f, 100);
  world.clearColor = Color{0, 0, 0, 1};
  const ViewId view = renderer->AddView(world);
  renderer->DrawQuad(view, {.transform = glm::translate(glm::mat4(1.0f), {2, 0, 10}), .color = {0, 1, 0, 1}});
  renderer->EndFrame();
  const Image frame = device->ReadPixels();
  ExpectColor(Pixel(frame, 44, 32), {0, 1, 0, 1}, "+x draws right of centre");
  ExpectColor(Pixel(frame, 20, 32), {0, 0, 0, 1}, "nothing on the left");
}

// A small run-like scene, saved for a person to look at: build/screenshots/render-scene.png.
TEST_F(GlesDeviceTest, RendersATestSceneToPng) {
  auto font = Font::Load(Font::DefaultPath(true));
  ASSERT_NE(font, nullptr);
  const TextureId sky = renderer->CreateTexture(
      ProceduralTexture::VerticalGradient(4, 256, ColorFromHex(0x1b0f3aff), ColorFromHex(0xe0588cff)));
  const TextureId tile = renderer->CreateTexture(ProceduralTexture::RoundedRect(128, 128, 28), {.mipmaps = true});
  const TextureId ball = renderer->CreateTexture(ProceduralTexture::SoftCircle(128, 0.85f), {.mipmaps = true});
  const TextureId glow = renderer->CreateTexture(ProceduralTexture::Glow(128, 2.5f));
  const TextureId floor = renderer->CreateTexture(ProceduralTexture::Noise(128, 128, 8, 3, 4),
                                                  {.wrap = TextureWrap::Repeat, .mipmaps = true});

  const glm::ivec2 size = window->DrawableSize();
  renderer->BeginFrame(size);
  RenderView background = RenderView::Screen(1, 1);
  background.depth = -1;
  const ViewId back = renderer->AddView(background);
  renderer->DrawQuad(back, {.transform = Rect(0.5f, 0.5f, 1, 1), .texture = sky, .blend = BlendMode::Opaque});

  // Camera above and behind the ball, looking down the path.
  const glm::quat pitch = glm::angleAxis(glm::radians(22.0f), glm::vec3(1, 0, 0));
  const RenderView camera = RenderView::Perspective({0, 9, -14}, pitch, 60, 9.0f / 16.0f, 0.3f, 500);
  const ViewId world = renderer->AddView(camera);
  const glm::mat4 flat = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
  renderer->DrawQuad(world, {.transform = glm::translate(glm::mat4(1.0f), {0, -0.6f, 60}) * flat *
                                          glm::scale(glm::mat4(1.0f), {40, 160, 1}),
                             .uv = UvRect{{0, 0}, {4, 16}}.Offset({0, 0.3f}),
                             .color = ColorFromHex(0x3a2a6acc),
                             .texture = floor,
                             .sortingOrder = -1});
  const float lanes[] = {0, -3, 2, 4, -1, -4, 1, 3, -2, 0, 2, -3};
  for (int i = 0; i < 12; ++i) {
    const glm::vec3 at{lanes[i], -0.5f, float(i) * 7.0f};
    renderer->DrawQuad(
        world, {.transform = glm::translate(glm::mat4(1.0f), at) * flat * glm::scale(glm::mat4(1.0f), {3, 3, 1}),
                .color = i == 0 ? ColorFromHex(0x7a3fc0ff) : ColorFromHex(0xf7c8ffee),
                .texture = tile});
    renderer->DrawQuad(world, {.transform = glm::translate(glm::mat4(1.0f), at + glm::vec3(0, 0.05f, 0)) * flat *
                                            glm::scale(glm::mat4(1.0f), {5, 5, 1}),
                               .color = ColorFromHex(0xff88dd66),
                               .texture = glow,
                               .blend = BlendMode::Additive});
  }
  renderer->DrawQuad(
      world, {.transform = glm::translate(glm::mat4(1.0f), {0, 1.2f, 0}) * glm::scale(glm::mat4(1.0f), {1.6f, 1.6f, 1}),
              .texture = ball,
              .sortingOrder = 1});

  RenderView screen = RenderView::Screen(1080, 1920);
  screen.depth = 1;
  const ViewId ui = renderer->AddView(screen);
  renderer->DrawQuad(ui, {.transform = Rect(540, 1780, 600, 130), .color = {0, 0, 0, 0.35f}, .texture = tile});
  renderer->DrawText(ui, *font, "1200", glm::translate(glm::mat4(1.0f), {540, 1780, 0}),
                     {.size = 96, .align = TextAlign::Center, .verticalAlign = TextVerticalAlign::Middle});
  renderer->DrawText(ui, *font, "Perfect!", glm::translate(glm::mat4(1.0f), {540, 1200, 0}),
                     {.size = 120, .align = TextAlign::Center, .verticalAlign = TextVerticalAlign::Middle},
                     ColorFromHex(0xfff27aff));
  renderer->EndFrame();
  EXPECT_LE(renderer->LastFrameStats().drawCalls, 40);

  const Image frame = device->ReadPixels();
  ASSERT_EQ(frame.Width(), size.x);
  // The ball shows white where the camera maths says it is.
  const glm::vec3 ballOnScreen = camera.WorldToViewport({0, 1.2f, 0});
  ExpectColor(Pixel(frame, int(ballOnScreen.x * float(size.x)), int((1.0f - ballOnScreen.y) * float(size.y))),
              {1, 1, 1, 1}, "ball");
  const auto directory = std::filesystem::path(PH_BUILD_ASSETS).parent_path() / "screenshots";
  std::filesystem::create_directories(directory);
  EXPECT_TRUE(Screenshot::WritePng(frame, (directory / "render-scene.png").string()));
  renderer->ReleaseFont(*font);
}

}  // namespace
}  // namespace engine
