// The rigid-body stand-in: a free fall on the fixed 50 Hz step from a starting velocity, forces, and
// kinematic bodies that physics leaves alone.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace {

TEST(Rigidbody, FallsUnderGravityFromItsStartingVelocityOnFixedSteps) {
  engine::Application app;
  auto& object = engine::SceneObject::Create("Body");
  object.transform().SetPosition({0, 10, 0});
  auto& body = object.AddComponent<engine::Rigidbody>();
  body.velocity = {0, -27.5f, 27.5f};
  // One second of frames at 60 Hz is fifty fixed steps, whatever the frame rate.
  for (int i = 0; i < 60; ++i) app.Step(1.0 / 60);
  const float g = engine::Rigidbody::gravity.y;
  EXPECT_NEAR(body.velocity.y, -27.5f + g, 0.25f);
  EXPECT_NEAR(body.velocity.z, 27.5f, 1e-4f);
  // Semi-implicit steps land within one step's worth of the exact parabola.
  EXPECT_NEAR(object.transform().position().y, 10 - 27.5f + 0.5f * g, 0.6f);
  EXPECT_NEAR(object.transform().position().z, 27.5f, 0.6f);
}

TEST(Rigidbody, ForcesAndKinematicBodies) {
  engine::Application app;
  auto& body = engine::SceneObject::Create("Body").AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  body.mass = 2;
  body.AddForce({4, 0, 0}, engine::ForceMode::Impulse);
  EXPECT_FLOAT_EQ(body.velocity.x, 2);
  body.AddForce({4, 0, 0});
  body.Step(0.5f);
  EXPECT_FLOAT_EQ(body.velocity.x, 3);
  body.isKinematic = true;
  const glm::vec3 before = body.transform().position();
  body.Step(0.5f);
  EXPECT_EQ(body.transform().position(), before);
}

}  // namespace
