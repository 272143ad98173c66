// Canvas scaling to the screen and the safe area.
#include <cmath>

#include "UIFixture.h"

namespace uitest {
namespace {

struct ScaleCase {
  int width, height;
  float match;
  float scale;
};

class CanvasScaleTest : public UIFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesTheReferenceResolutionToTheScreen) {
  const ScaleCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  canvas->matchWidthOrHeight = c.match;
  canvas->UpdateLayout();
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  // The canvas covers the screen exactly, whatever the scale.
  const Rect world = canvasRect().WorldRect();
  EXPECT_NEAR(world.x, 0.0f, 1e-2f);
  EXPECT_NEAR(world.y, 0.0f, 1e-2f);
  EXPECT_NEAR(world.width, float(c.width), 1e-2f);
  EXPECT_NEAR(world.height, float(c.height), 1e-2f);
  EXPECT_NEAR(canvasRect().rect().width * c.scale, float(c.width), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 0.0f, 1.0f}, ScaleCase{540, 960, 0.0f, 0.5f},
                                           ScaleCase{540, 960, 1.0f, 0.5f},
                                           // A wider phone: matching the height keeps the vertical layout.
                                           ScaleCase{1440, 1920, 1.0f, 1.0f}, ScaleCase{1440, 1920, 0.0f, 1440.0f / 1080.0f},
                                           // Log-space blend: twice as wide, half as tall, halfway -> 1.
                                           ScaleCase{2160, 960, 0.5f, 1.0f},
                                           ScaleCase{1080, 2400, 0.5f, std::sqrt(2400.0f / 1920.0f)}));

TEST_F(UIFixture, ElementsAnchoredToCornersFollowAScreenChange) {
  RectTransform& topRight = Element("top right", {0, 0}, {100, 100});
  topRight.SetAnchors({1, 1}, {1, 1});
  topRight.SetPivot({1, 1});
  topRight.SetAnchoredPosition({0, 0});
  EXPECT_NEAR(topRight.WorldRect().xMax(), 1080.0f, 1e-2f);
  EXPECT_NEAR(topRight.WorldRect().yMax(), 1920.0f, 1e-2f);

  Screen::SetSize(540, 1200);  // taller than 9:16 at half the width; width matched: scale 0.5
  Frame();
  const Rect moved = topRight.WorldRect();
  EXPECT_NEAR(moved.xMax(), 540.0f, 1e-2f);
  EXPECT_NEAR(moved.yMax(), 1200.0f, 1e-2f);
  EXPECT_NEAR(moved.width, 50.0f, 1e-2f);
}

TEST_F(UIFixture, ConstantPixelSizeIgnoresTheReference) {
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas->constantScaleFactor = 2.0f;
  Screen::SetSize(800, 600);
  canvas->UpdateLayout();
  EXPECT_NEAR(canvasRect().rect().width, 400.0f, 1e-3f);
  EXPECT_NEAR(canvasRect().rect().height, 300.0f, 1e-3f);
}

TEST(ScreenTest, SafeAreaFollowsTheScreenUntilSet) {
  Screen::SetSize(1080, 2340);
  Screen::ClearSafeArea();
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
  Screen::SetSafeArea({0, 90, 1080, 2160});
  Screen::SetSize(2340, 1080);  // a turn does not drop a safe area the device reported
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 90, 1080, 2160}));
  Screen::ClearSafeArea();
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 2340, 1080}));
  Screen::SetSize(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace uitest
