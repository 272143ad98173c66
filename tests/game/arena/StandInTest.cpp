// The particle and skeletal-animation stand-ins, as far as the game relies on them.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/LogCapture.h"

namespace {

using engine::ParticleSystem;
using engine::SceneObject;

class StandInTest : public ::testing::Test {
 protected:
  // Advances the app in fixed steps of 0.02 s. The small tolerance keeps rounding in the running
  // sum from adding a step: 1.0 s takes 50 steps even if the fiftieth sum lands a hair under 1.0.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) app.Step(0.02);
  }
  engine::Application app;
  toolkit_test::LogCapture log;
};

TEST_F(StandInTest, PlayAndStopReachChildSystemsUnlessAskedNotTo) {
  SceneObject& parent = SceneObject::Create("Effect");
  ParticleSystem& root = parent.AddComponent<ParticleSystem>();
  SceneObject& child = SceneObject::Create("Sparks", &parent.transform());
  child.SetActive(false);  // inactive children are played too; they simulate once active
  ParticleSystem& sparks = child.AddComponent<ParticleSystem>();

  // Play(false) starts only the system it is called on; the calls without arguments below reach
  // the child as well.
  root.Play(false);
  EXPECT_TRUE(root.isPlaying());
  EXPECT_FALSE(sparks.isPlaying());
  root.Play();
  EXPECT_TRUE(sparks.isPlaying());
  root.Stop();
  EXPECT_FALSE(root.isPlaying());
  EXPECT_FALSE(sparks.isEmitting());
}

TEST_F(StandInTest, EmissionFollowsRateAndCapAndStoppedSystemsPlayOut) {
  SceneObject& object = SceneObject::Create("Rain");
  ParticleSystem& fx = object.AddComponent<ParticleSystem>();
  // At 20 particles a second, 1 s gives about 20 and 2 s would give 40, so the second count meets
  // the cap of 30. The 10 s lifetime outlasts the 3 s run, so no particle dies of age here.
  fx.emission.rateOverTime = {.constant = 20};
  fx.main.startLifetime = 10;
  fx.main.maxParticles = 30;
  fx.Play();
  Run(1.0);
  EXPECT_NEAR(fx.particleCount(), 20, 1);
  Run(1.0);
  EXPECT_EQ(fx.particleCount(), 30) << "capped";
  fx.Stop();
  Run(1.0);
  EXPECT_EQ(fx.particleCount(), 30) << "a stop lets live particles play out";
  // Unlike the plain Stop above, which left all 30, this call removes the live particles at once,
  // with no step in between.
  fx.Stop(true, true);
  EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(StandInTest, OneShotStopsEmittingAtTheEndOfItsDurationAndEndsWithItsParticles) {
  SceneObject& object = SceneObject::Create("Burst");
  ParticleSystem& fx = object.AddComponent<ParticleSystem>();
  fx.main.loop = false;
  fx.main.duration = 0.5f;
  fx.main.startLifetime = 0.5f;
  fx.emission.rateOverTime = {.constant = 40};
  fx.Play();
  Run(0.6);
  EXPECT_FALSE(fx.isEmitting());
  EXPECT_TRUE(fx.isPlaying());
  // Emission ends at 0.5 s after about 40 * 0.5 = 20 particles. By 0.6 s those born in the first
  // 0.1 s, about 4, have outlived their 0.5 s, which leaves 16.
  EXPECT_NEAR(fx.particleCount(), 16, 5);
  Run(0.6);
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(StandInTest, SkinShowsInTheSameFrameWithItsSetupAttachments) {
  SceneObject& object = SceneObject::Create("Boat");
  auto& prop = object.AddComponent<engine::SkeletonAnimation>();
  prop.skeleton.slots = {{.name = "hull", .setupAttachment = "hull"}, {.name = "flag", .setupAttachment = "flag"}};
  // Red names only the hull, so going from blue to red shows whether the flag falls back to its
  // set-up attachment instead of keeping flag_blue.
  prop.skeleton.skins = {{"red", {{"hull", "hull_red"}}}, {"blue", {{"hull", "hull_blue"}, {"flag", "flag_blue"}}}};
  prop.state.SetAnimation("sway", true);

  // No app step comes between ShowSkin and the checks: skin, attachments and animation must be in
  // place when the call returns.
  prop.ShowSkin("blue");
  EXPECT_EQ(prop.drawnSkin(), "blue");
  EXPECT_EQ(prop.skeleton.Attachment("flag"), "flag_blue");
  EXPECT_EQ(prop.skeleton.appliedAnimation(), "sway");
  prop.ShowSkin("red");
  EXPECT_EQ(prop.skeleton.Attachment("hull"), "hull_red");
  EXPECT_EQ(prop.skeleton.Attachment("flag"), "flag") << "back to the setup pose for slots the skin leaves alone";

  prop.ShowSkin("green");
  EXPECT_EQ(prop.drawnSkin(), "red") << "an unknown skin changes nothing";
  EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
