/*
 * Checks how background rectangles grow with the shape of the screen. Each case feeds a screen
 * size through the static hook, builds a small tree, steps once and compares the sizes with the
 * expected stretch.
 */
#include "toolkit/BackgroundSizeController.h"

#include "EngineFixture.h"
#include "engine/core/Lifetime.h"

namespace toolkit_test {
namespace {

using Vel_Package::BackgroundSizeController;
using Vel_Package::RectSize;

class BackgroundSizeControllerTest : public EngineTest {
 protected:
  // The hook is static and holds a lambda that refers to a test's locals, so it is cleared before
  // the next test could call it.
  void TearDown() override { BackgroundSizeController::uiCameraPixelSize = nullptr; }
};

TEST_F(BackgroundSizeControllerTest, StretchesOnlyScreensWiderThanNineBySixteen) {
  struct Case {
    const char* name;
    glm::vec2 screen;
    // The screen's width over height divided by 9/16, and never below 1. For 1536 x 2048 that is
    // 0.75 / 0.5625, about 1.333, so the sky grows from 1080 x 1920 to 1440 x 2560.
    float stretch;
  };
  const Case cases[] = {
      {"narrower phone", {1080, 2400}, 1.0f},
      {"exactly 9:16", {1080, 1920}, 1.0f},
      {"tablet 3:4", {1536, 2048}, 0.75f / 0.5625f},
      {"square", {1000, 1000}, 1.0f / 0.5625f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackgroundSizeController::uiCameraPixelSize = [&] { return c.screen; };
    auto& root = engine::SceneObject::Create("Backgrounds");
    auto& sky = engine::SceneObject::Create("Sky", &root.transform()).AddComponent<RectSize>();
    auto& hills = engine::SceneObject::Create("Hills", &root.transform()).AddComponent<RectSize>();
    sky.sizeDelta = {1080, 1920};
    hills.sizeDelta = {1200, 600};
    auto& controller = root.AddComponent<BackgroundSizeController>();
    // The rectangles are assigned before the first step, which is when the controller resizes
    // them.
    controller.rectBacks = {sky, hills};
    Step();
    EXPECT_EQ(controller.widthScreen, c.screen.x);
    EXPECT_EQ(controller.heightScreen, c.screen.y);
    EXPECT_NEAR(sky.sizeDelta.x, 1080 * c.stretch, 1e-2);
    EXPECT_NEAR(sky.sizeDelta.y, 1920 * c.stretch, 1e-2);
    EXPECT_NEAR(hills.sizeDelta.x, 1200 * c.stretch, 1e-2);

    // Runs once: a later change of the screen is not followed.
    BackgroundSizeController::uiCameraPixelSize = [] { return glm::vec2(4000, 1000); };
    Step();
    EXPECT_NEAR(sky.sizeDelta.x, 1080 * c.stretch, 1e-2);
    // Removed at once, so no controller from this case is left to run in the next.
    engine::DestroyImmediate(root);
  }
}

}  // namespace
}  // namespace toolkit_test
