// The ball's shadow keeps to the ground under a hop, pales as the ball rises and is gone once the ball
// has fallen below the road.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

TEST(GroundShadowTest, KeepsToTheGroundPalesWithHeightAndGoesWithAFall) {
  Application app;
  SceneObject& hopper = SceneObject::Create("Hopper");
  SceneObject& body = SceneObject::Create("Body", &hopper.transform());
  SceneObject& object = SceneObject::Create("Shadow", &hopper.transform());
  auto& sprite = object.AddComponent<SpriteRenderer>();
  auto& ball = body.AddComponent<SpriteRenderer>();
  ball.sortingOrder = 10;
  auto& shadow = object.AddComponent<GroundShadow>();
  shadow.casterSprites = {&ball};
  float height = 0;
  shadow.height = [&height] { return height; };
  shadow.caster = &body.transform();

  const struct {
    float above;     // world units the hopper stands above the ground
    float bodyDrop;  // how far its body has dropped below it
    float minAlpha;
    float maxAlpha;
    int ballOrder;  // the ball draws over the road, or under it once below it
  } cases[] = {
      {0, 0, 0.49f, 0.51f, 10},  // on the ground: full strength
      {3, 0, 0.2f, 0.4f, 10},    // mid-hop: paler
      {20, 0, 0.1f, 0.2f, 10},   // far up: at its palest, never gone
      {0, 5, 0.0f, 0.0f, -20},   // fallen off the road
      {0, 0, 0.49f, 0.51f, 10},  // back on it
  };
  hopper.transform().SetPosition({4, 10, 7});
  for (const auto& c : cases) {
    height = c.above;
    body.transform().SetLocalPosition({0, -c.bodyDrop, 0});
    shadow.LateUpdate();
    EXPECT_NEAR(object.transform().position().y, 10 - c.above, 0.05f) << "above " << c.above;
    EXPECT_GE(sprite.color.a, c.minAlpha) << "above " << c.above << " drop " << c.bodyDrop;
    EXPECT_LE(sprite.color.a, c.maxAlpha) << "above " << c.above << " drop " << c.bodyDrop;
    EXPECT_EQ(ball.sortingOrder, c.ballOrder) << "above " << c.above << " drop " << c.bodyDrop;
  }
}

}  // namespace
}  // namespace engine
