// The frame clock: fixed steps against frame time, time scale, clamping and the phase hooks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using engine::Time;
using ::testing::ElementsAre;

// One row of the table: app.Step(dt) is called frames times at timeScale, and expectedSteps is the
// total of FixedUpdate calls over that run.
struct FixedCase {
  const char* name;
  double dt;
  int frames;
  float timeScale;
  int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, StepsFollowScaledTimeAtFiftyHertz) {
  const FixedCase& c = GetParam();
  Journal journal;
  engine::Application app;
  Time::SetTimeScale(c.timeScale);
  int steps = 0;
  float fixedDt = 0.0f;
  Probe& probe = SceneObject::Create("body").AddComponent<Probe>(journal, "body", false);
  // The lambda holds references to steps and fixedDt, so the frames must run while this test body
  // is alive. deltaTime() is read inside the callback because during a fixed step it reports the
  // fixed step of 0.02, whatever dt the frame had.
  probe.onFixedUpdate = [&](Probe&) {
    ++steps;
    fixedDt = Time::deltaTime();
  };
  for (int i = 0; i < c.frames; ++i) app.Step(c.dt);
  EXPECT_EQ(steps, c.expectedSteps);
  // A scale of 0 runs no fixed step, so fixedDt keeps its initial 0 and there is nothing to
  // compare.
  if (steps > 0) {
    EXPECT_FLOAT_EQ(fixedDt, 0.02f);
  }
}

// Expected steps are scaled time divided by 0.02: 4 frames of 0.05 make 0.2 s and 10 steps, and 10
// frames of 0.02 at half speed make 0.1 s and 5. The 2 s frame would give 100 steps unclamped; 16
// means it was cut to at least 0.32 s and less than 0.34 s.
INSTANTIATE_TEST_SUITE_P(Clock, FixedStepTest,
                         ::testing::Values(FixedCase{"SixtyHertzForOneSecond", 1.0 / 60, 60, 1.0f, 50},
                                           FixedCase{"ExactlyOneStepPerFrame", 0.02, 10, 1.0f, 10},
                                           FixedCase{"SlowFramesCatchUp", 0.05, 4, 1.0f, 10},
                                           FixedCase{"ThirtyHertz", 1.0 / 30, 3, 1.0f, 5},
                                           FixedCase{"HalfSpeed", 0.02, 10, 0.5f, 5},
                                           FixedCase{"Frozen", 0.02, 10, 0.0f, 0},
                                           FixedCase{"HugeFrameIsClamped", 2.0, 1, 1.0f, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTest, ScaleAffectsGameTimeButNotUnscaledOrRealTime) {
  engine::Application app;
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 4; ++i) app.Step(0.25);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::time(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
  // Real time here is the sum of the dt handed to Step, 4 * 0.25, not the wall clock, which has
  // hardly moved.
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
  EXPECT_EQ(Time::frameCount(), 4);
}

TEST(TimeTest, LongFrameIsClampedForGameTimeOnly) {
  engine::Application app;
  app.Step(1.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
}

TEST(TimeTest, BadSettingsAreRefusedAndValuesKept) {
  engine::Application app;
  Time::SetTimeScale(-1.0f);
  Time::SetFixedDeltaTime(0.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  Time::SetTargetFrameRate(60);
  EXPECT_EQ(Time::targetFrameRate(), 60);
}

// No Application is built here, so the static calls have no clock behind them.
TEST(TimeTest, WithoutApplicationEverythingReadsZero) {
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::frameCount(), 0);
  Time::SetTimeScale(2.0f);  // nothing to set; must not crash
}

TEST(TimeTest, HooksRunAtTheirPlaceInTheFrame) {
  Journal journal;
  engine::Application app;
  Probe& probe = SceneObject::Create("p").AddComponent<Probe>(journal, "p");
  (void)probe;
  float tweenDt = 0.0f;
  float tweenUnscaled = 0.0f;
  const auto poll = engine::Application::AddPollHook([&] { journal.lines.push_back("poll"); });
  engine::Application::SetTweenStep([&](float dt, float unscaled) {
    journal.lines.push_back("tween");
    tweenDt = dt;
    tweenUnscaled = unscaled;
  });
  engine::Application::SetDrawHook([&] { journal.lines.push_back("draw"); });
  Time::SetTimeScale(2.0f);
  // Empties the journal, so that lines written while the probe was created don't mix with those of
  // the frame.
  journal.Take();
  app.Step(0.01);
  // The hooks capture this test's locals by reference, so they are taken off before those go out
  // of scope; the second Step shows that they are gone.
  engine::Application::RemovePollHook(poll);
  engine::Application::SetTweenStep(nullptr);
  engine::Application::SetDrawHook(nullptr);
  EXPECT_THAT(journal.Take(), ElementsAre("poll", "p:Start", "p:Update", "tween", "p:LateUpdate", "draw"));
  // The tween step gets both times: 0.01 * 2 as game time and the bare 0.01.
  EXPECT_FLOAT_EQ(tweenDt, 0.02f);
  EXPECT_FLOAT_EQ(tweenUnscaled, 0.01f);
  app.Step(0.01);
  EXPECT_THAT(journal.Take(), ElementsAre("p:Update", "p:LateUpdate"));
}

}  // namespace
}  // namespace enginetest
