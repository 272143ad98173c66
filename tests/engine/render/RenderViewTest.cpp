// The world frame is x right, y up, z forward; glm is right-handed, so these pin down that nothing got
// mirrored on the way to the screen.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderView.h"

namespace engine {
namespace {

RenderView StraightAhead() {
  return RenderView::Perspective({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f, 9.0f / 16.0f, 0.3f, 1000.0f);
}

TEST(RenderViewTest, PerspectiveKeepsRightUpAndForward) {
  const RenderView view = StraightAhead();
  struct Case {
    glm::vec3 point;
    int expectX;  // -1 left of centre, 0 centre, 1 right
    int expectY;  // -1 below, 0 centre, 1 above
  } cases[] = {
      {{0, 0, 10}, 0, 0}, {{2, 0, 10}, 1, 0},   {{-2, 0, 10}, -1, 0},
      {{0, 2, 10}, 0, 1}, {{0, -2, 10}, 0, -1}, {{1, 1, 10}, 1, 1},
  };
  for (const Case& c : cases) {
    const glm::vec3 p = view.WorldToViewport(c.point);
    auto side = [](float v) { return v > 0.5f + 1e-4f ? 1 : v < 0.5f - 1e-4f ? -1 : 0; };
    EXPECT_EQ(side(p.x), c.expectX) << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_EQ(side(p.y), c.expectY) << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_NEAR(p.z, c.point.z, 1e-4f);
  }
}

TEST(RenderViewTest, FartherAlongTheFloorIsSmallerAndNearerTheHorizon) {
  const RenderView view = StraightAhead();
  float previousY = -1.0f;
  float previousWidth = 2.0f;
  for (float z : {5.0f, 10.0f, 20.0f, 80.0f}) {
    const glm::vec3 left = view.WorldToViewport({-1, -2, z});
    const glm::vec3 right = view.WorldToViewport({1, -2, z});
    EXPECT_GT(left.y, previousY) << "a floor point farther ahead must sit higher on screen, z " << z;
    EXPECT_LT(left.y, 0.5f) << "the floor stays below the horizon";
    EXPECT_LT(right.x - left.x, previousWidth) << "a tile farther ahead must look smaller, z " << z;
    previousY = left.y;
    previousWidth = right.x - left.x;
  }
}

TEST(RenderViewTest, BehindTheCameraHasNegativeDepth) { EXPECT_LT(StraightAhead().ViewDepth({0, 0, -3}), 0.0f); }

TEST(RenderViewTest, RotationTurnsTheLens) {
  // A quarter turn about +y turns forward (+z) towards +x, as a player turning right.
  const glm::quat right = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const RenderView turned = RenderView::Perspective({0, 0, 0}, right, 60.0f, 1.0f, 0.3f, 100.0f);
  const glm::vec3 ahead = turned.WorldToViewport({10, 0, 0});
  EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  // With the camera facing +x, world +z lies to its left.
  EXPECT_LT(turned.WorldToViewport({10, 0, 2}).x, 0.5f);

  // Tilted down, as the run camera above the path: a point straight below the line of sight shows low.
  const glm::quat down = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  const RenderView tilted = RenderView::Perspective({0, 5, 0}, down, 60.0f, 1.0f, 0.3f, 100.0f);
  const glm::vec3 lookedAt = glm::vec3(0, 5, 0) + down * glm::vec3(0, 0, 10);
  EXPECT_LT(lookedAt.y, 5.0f) << "a positive pitch about +x looks down";
  EXPECT_NEAR(tilted.WorldToViewport(lookedAt).y, 0.5f, 1e-4f);
}

TEST(RenderViewTest, OrthographicAndScreenViews) {
  const RenderView ortho = RenderView::Orthographic({0, 0, -10}, glm::quat(1, 0, 0, 0), 5.0f, 0.5f, 0.1f, 100.0f);
  EXPECT_NEAR(ortho.WorldToViewport({0, 5, 0}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(ortho.WorldToViewport({2.5f, 0, 0}).x, 1.0f, 1e-5f);
  // Orthographic: distance does not change the size.
  EXPECT_NEAR(ortho.WorldToViewport({1, 0, 50}).x, ortho.WorldToViewport({1, 0, 1}).x, 1e-5f);

  const RenderView screen = RenderView::Screen(1080, 1920);
  EXPECT_EQ(screen.sort, SortMode::Submission);
  const glm::vec3 corner = screen.WorldToViewport({1080, 1920, 0});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  const glm::vec3 origin = screen.WorldToViewport({0, 0, 0});
  EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
  EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
