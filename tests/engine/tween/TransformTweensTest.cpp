/*
 * Checks tweens on scene objects as the application drives them: Play steps the Application, and
 * that in turn advances the shared main TweenEngine, which the tests never step themselves. The
 * cases cover moving and scaling, the end of tweens whose object or owner is destroyed, and shakes
 * that restore the transform exactly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"

namespace engine::tween {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class TransformTweensTest : public testing::Test {
 protected:
  void Play(double seconds) {
    // The slack absorbs the rounding of the summed frames, so Play(0.5) takes 30 steps and not
    // sometimes 31.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) app.Step(kFrame);
  }

  Application app;
  TweenEngine& tweens = TweenEngine::Main();
};

TEST_F(TransformTweensTest, TheFrameLoopStepsTheMainEngine) {
  SceneObject& box = SceneObject::Create("box");
  MoveLocal(box.transform(), {6.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  ScaleLocal(box.transform(), glm::vec3(3.0f), 1.0f).SetEase(Ease::Linear);
  Play(0.5);
  // Halfway, x has gone from 0 to 3 of 6, and the scale from 1 to 2 of 3.
  EXPECT_NEAR(box.transform().localPosition().x, 3.0f, 1e-3f);
  EXPECT_NEAR(box.transform().localScale().y, 2.0f, 1e-3f);
  // 1.1 s in total passes the end of the one-second tweens, so the position can be compared
  // exactly.
  Play(0.6);
  EXPECT_EQ(box.transform().localPosition(), glm::vec3(6.0f, 0.0f, 0.0f));
}

TEST_F(TransformTweensTest, TweensDieWithTheirObject) {
  SceneObject& box = SceneObject::Create("box");
  SceneObject& owner = SceneObject::Create("owner");
  int completes = 0;
  Tween move = MoveLocal(box.transform(), {6.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completes; });
  float value = 0.0f;
  Tween owned =
      tweens.FromTo<float>(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetOwner(owner).SetEase(Ease::Linear);
  // Owned through a handle, and paused meanwhile: it dies all the same.
  Tween paused = tweens.FromTo<float>(0.0f, 1.0f, 1.0f, [](float) {}).SetOwner(engine::Ref<SceneObject>(owner));
  paused.Pause();
  // An empty handle is an owner already gone.
  Tween orphan = tweens.FromTo<float>(0.0f, 1.0f, 1.0f, [](float) {}).SetOwner(engine::Ref<SceneObject>());
  Play(0.25);
  EXPECT_FALSE(orphan.IsActive());
  // Pausing alone does not end it, so its end further down must come from the destroyed owner.
  EXPECT_TRUE(paused.IsActive());
  Destroy(box);
  Destroy(owner);
  // One more frame of this linear tween adds 1/60, about 0.017, which the tolerance of 0.02 below
  // allows for.
  float frozen = value;
  Play(1.0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(owned.IsActive());
  EXPECT_FALSE(paused.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_NEAR(value, frozen, 0.02f);  // at most the frame in which the destroy was pending
}

TEST_F(TransformTweensTest, ShakesSettleExactlyWhereTheyStarted) {
  SceneObject& star = SceneObject::Create("star");
  Transform& t = star.transform();
  const glm::quat tilt = EulerDegrees(10.0f, 20.0f, 30.0f);
  t.SetLocalRotation(tilt);
  t.SetLocalScale(glm::vec3(2.0f));
  t.SetLocalPosition({1.0f, 2.0f, 3.0f});
  ShakeScale(t, {.durationSeconds = 0.2f, .strength = glm::vec3(0.25f)});
  ShakeLocalRotation(t, {.durationSeconds = 0.3f, .strength = glm::vec3(0.0f, 0.0f, 40.0f)});
  ShakeLocalPosition(t, {.durationSeconds = 0.4f, .strength = {1.0f, 1.0f, 0.0f}});
  Play(0.1);
  // At 0.1 s the shortest shake, 0.2 s, is still running. Values already at rest here would mean
  // that nothing had shaken.
  EXPECT_NE(t.localScale(), glm::vec3(2.0f));
  EXPECT_NE(t.localRotation(), tilt);
  // 0.5 s in total outlasts the longest shake of 0.4 s. The comparisons are exact, so the starting
  // values must come back without rounding drift.
  Play(0.4);
  EXPECT_EQ(t.localScale(), glm::vec3(2.0f));
  EXPECT_EQ(t.localRotation(), tilt);
  EXPECT_EQ(t.localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace engine::tween
