// Which cameras draw and in what order, which one is the main camera, and where a lens puts a point.
#include <gtest/gtest.h>

#include "DrawFixture.h"

namespace enginetest {
namespace {

using engine::Camera;

class CameraTest : public DrawFixture {
 protected:
  Camera& Add(const char* name, float depth) {
    Camera& made = engine::SceneObject::Create(name).AddComponent<Camera>();
    made.depth = depth;
    return made;
  }
};

TEST_F(CameraTest, EnabledCamerasDrawInDepthOrderAndTheTaggedOneIsMain) {
  Camera& ui = Add("UI", 10);
  Camera& low = Add("Low", -5);
  Camera& off = Add("Off", -10);
  off.SetEnabled(false);
  Camera& hidden = Add("Hidden", -20);
  hidden.gameObject().SetActive(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&low, &camera, &ui}));
  EXPECT_EQ(Camera::main(), &low) << "without a tag, the first to draw";
  ui.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &ui);
  ui.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &low);
}

TEST_F(CameraTest, LensesPlacePointsInTheViewport) {
  camera.transform().SetLocalPosition({0, 5, -10});
  camera.fieldOfView = 60;
  struct Case {
    glm::vec3 world;
    glm::vec3 expected;  // viewport x, y and the distance ahead
  };
  // tan(30 degrees) * 10 = 5.7735: the top edge at 10 units ahead; the width is 9/16 of the height.
  const Case perspective[] = {{{0, 5, 0}, {0.5f, 0.5f, 10}},
                              {{0, 5 + 5.7735f, 0}, {0.5f, 1.0f, 10}},
                              {{5.7735f * 9 / 16, 5, 0}, {1.0f, 0.5f, 10}}};
  for (const Case& c : perspective) {
    const glm::vec3 at = camera.WorldToViewportPoint(c.world, kAspect);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
  }
  camera.orthographic = true;
  camera.orthographicSize = 8;
  const glm::vec3 at = camera.WorldToViewportPoint({0, 5 + 4, 50}, kAspect);
  EXPECT_NEAR(at.y, 0.75f, 1e-4f) << "half way up the half height, whatever the distance";
}

}  // namespace
}  // namespace enginetest
