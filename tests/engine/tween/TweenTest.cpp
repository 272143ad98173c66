/*
 * Pins down the tween engine's behaviour on an engine stepped by hand: timing, callbacks, loops,
 * ending, ownership and pooling. Most cases build a tween with Float, which animates the fixture's
 * `value`, advance it with Run and compare `value` with a result worked out by hand. The fixture
 * makes Linear the default ease, so half the time means half the way unless a test sets another
 * ease. Lambdas capture locals by reference, so a tween must not be stepped after its test's
 * locals are gone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/tween/TweenFixture.h"

namespace engine::tween {
namespace {

using TweenTest = TweenFixture;

TEST_F(TweenTest, RunsFromTheGetterValueToTheEndWithEachCallbackOnce) {
  int starts = 0, updates = 0, completes = 0;
  value = 2.0f;
  Tween t = Float(12.0f, 1.0f).OnStart([&] { ++starts; }).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  Run(0.5);
  // Halfway from 2 to 12: 2 + 10 * 0.5 = 7.
  EXPECT_NEAR(value, 7.0f, 1e-4f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsComplete());
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
  Run(0.6);
  EXPECT_EQ(value, 12.0f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  // One second holds 60 frames. This is a lower bound because rounding may move the end into one
  // more frame.
  EXPECT_GE(updates, 60);
  EXPECT_FALSE(t.IsActive());
  // A finished tween is no longer active but still reports completion, which sets it apart from a
  // killed one.
  EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, LastValueIsExactlyTheEndValue) {
  // 0.7 + (0.1 - 0.7) * 1 is 0.100000024 in single precision; 100.1 to 0.3 misses by more.
  const float pairs[][2] = {{0.7f, 0.1f}, {100.1f, 0.3f}};
  for (const auto& pair : pairs) {
    value = pair[0];
    Float(pair[1], 0.3f);
    // Steps of 0.07 do not divide 0.3: the fourth ends at 0.28 and the fifth at 0.35, so the last
    // write comes from an overshooting frame.
    Run(1.0, 0.07);
    EXPECT_EQ(value, pair[1]);
  }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAfterOnStart) {
  Tween t = Float(10.0f, 1.0f).SetDelay(0.5f);
  Run(0.25);
  value = 6.0f;  // something else moved it during the delay
  // The first 0.25 s uses up the delay and 0.5 s plays: 6 + (10 - 6) * 0.5 = 8. A start value read
  // at creation would give 5.
  Run(0.25 + 0.5);
  EXPECT_NEAR(value, 8.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t.Duration(), 1.0f);

  // A pop from half size: the start callback places the value the tween then starts from.
  value = 0.0f;
  Float(1.0f, 1.0f).OnStart([this] { value = 0.5f; });
  Run(0.5);
  // From the placed 0.5, half the way to 1 is 0.75. Had the start been read before the callback,
  // it would be 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, EveryValueTypeBlends) {
  int i = 0;
  glm::vec2 v2(0.0f);
  glm::vec3 v3(0.0f);
  Color c = Color::Black();
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  engine.To<int>([&] { return i; }, [&](int v) { i = v; }, 3, 1.0f);
  engine.To<glm::vec2>([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, {2.0f, -4.0f}, 1.0f);
  engine.To<glm::vec3>([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, {2.0f, 4.0f, 6.0f}, 1.0f);
  engine.FromTo<Color>(Color::Black(), Color::White().WithAlpha(0.0f), 1.0f, [&](Color v) { c = v; });
  // 270 degrees about z the long way is 90 the short way: the tween turns back by 45 at half time.
  engine.To<glm::quat>([&] { return q; }, [&](glm::quat v) { q = v; },
                       glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 0, 1)), 1.0f);
  Run(0.5);
  EXPECT_EQ(i, 2);  // 1.5 rounds to the even neighbour
  EXPECT_NEAR(v2.y, -2.0f, 1e-4f);
  EXPECT_NEAR(v3.z, 3.0f, 1e-4f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-2f);
  // The angle alone does not tell the direction; the negative axis shows that the turn went
  // backwards.
  EXPECT_NEAR(glm::axis(q).z, -1.0f, 1e-4f);
  Run(0.5);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(c, Color::White().WithAlpha(0.0f));
}

TEST_F(TweenTest, EulerRotationTurnsTheShortWayUnlessAskedNotTo) {
  // From 350 to 10 the short way is +20, so Fast passes 360 and ends at 370, not wrapped back to
  // 10. FastBeyond360 takes the numbers as they are: -340 in all, 180 at half time.
  struct Case {
    RotateMode mode;
    float expectedMidZ;
    float expectedEndZ;
  } cases[] = {{RotateMode::Fast, 360.0f, 370.0f}, {RotateMode::FastBeyond360, 180.0f, 10.0f}};
  for (const Case& c : cases) {
    glm::vec3 euler(0.0f, 0.0f, 350.0f);
    engine.RotateEuler([&] { return euler; }, [&](glm::vec3 v) { euler = v; }, {0.0f, 0.0f, 10.0f}, 1.0f, c.mode);
    Run(0.5);
    EXPECT_NEAR(euler.z, c.expectedMidZ, 1e-3f);
    Run(0.5);
    EXPECT_NEAR(euler.z, c.expectedEndZ, 1e-3f);
  }
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  // A quarter into the second loop, Restart is at 10 * 0.25 = 2.5, Yoyo on its way back at 10 -
  // 2.5 = 7.5, and Incremental, which adds the first loop's distance, at 10 + 2.5 = 12.5.
  struct Case {
    LoopType type;
    float at1_25;  // a quarter into the second loop
    float atEnd;
  } cases[] = {{LoopType::Restart, 2.5f, 10.0f}, {LoopType::Yoyo, 7.5f, 0.0f}, {LoopType::Incremental, 12.5f, 20.0f}};
  for (const Case& c : cases) {
    value = 0.0f;
    int completes = 0;
    Tween t = Float(10.0f, 1.0f).SetLoops(2, c.type).OnComplete([&] { ++completes; });
    // With true the length covers both loops, with false a single one; Elapsed(false) below
    // likewise counts within the current loop.
    EXPECT_FLOAT_EQ(t.Duration(true), 2.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
    Run(1.25);
    EXPECT_NEAR(value, c.at1_25, 1e-3f) << static_cast<int>(c.type);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_NEAR(t.Elapsed(false), 0.25f, 1e-3f);
    Run(1.0);
    EXPECT_EQ(value, c.atEnd) << static_cast<int>(c.type);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
  Float(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Run(1.25);
  // A quarter into the way back the ease is sampled at 1 - 0.25 = 0.75, giving 0.5625. Easing the
  // return afresh would give 1 - 0.0625 = 0.9375.
  EXPECT_NEAR(value, EvaluateEase(Ease::InQuad, 0.75f), 1e-4f);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCanOnlyBeEnded) {
  int completes = 0;
  Tween t = Float(10.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completes; });
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  Run(10.25);
  // Ten whole loops are over and the eleventh is a quarter through.
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  // An endless tween has no final value to jump to, so Complete leaves it running. Kill(true) does
  // end it, but without a jump and without OnComplete.
  t.Complete();
  EXPECT_TRUE(t.IsActive());
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillAndComplete) {
  enum class Action { Kill, KillCompleting, Complete };
  // Played for 1.0 s, the tween has spent 0.5 s on the delay and is halfway, at 5. Completing
  // jumps to 10, and even inside the delay it still fires OnStart first. A plain kill inside the
  // delay leaves the value and both counters untouched.
  struct Case {
    Action action;
    double at;  // seconds played first; 0.2 is still inside the 0.5 s delay
    float expected;
    int starts;
    int completes;
  } cases[] = {
      {Action::Kill, 1.0, 5.0f, 1, 0},      {Action::KillCompleting, 1.0, 10.0f, 1, 1},
      {Action::Complete, 1.0, 10.0f, 1, 1}, {Action::KillCompleting, 0.2, 10.0f, 1, 1},
      {Action::Kill, 0.2, 0.0f, 0, 0},
  };
  for (const Case& c : cases) {
    value = 0.0f;
    int starts = 0, completes = 0;
    Tween t = Float(10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    Run(c.at);
    if (c.action == Action::Kill) t.Kill();
    if (c.action == Action::KillCompleting) t.Kill(true);
    if (c.action == Action::Complete) t.Complete();
    EXPECT_FALSE(t.IsActive());
    // More time after the end would expose a tween that still writes or calls back.
    Run(1.0);
    EXPECT_NEAR(value, c.expected, 1e-3f) << static_cast<int>(c.action) << " at " << c.at;
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(t.IsComplete(), c.completes == 1);
    t.Kill(true);  // a second end changes nothing
    EXPECT_EQ(completes, c.completes);
  }
}

TEST_F(TweenTest, CompleteFromItsOwnUpdateFinishesOnce) {
  int completes = 0;
  // The handle is declared first because the callback captures it by reference and needs it
  // assigned by the time a step runs.
  Tween t;
  t = Float(10.0f, 1.0f).OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completes; });
  Run(0.1);
  // Completing from within the update must stick: the rest of that step may not put an in-between
  // value back or complete a second time.
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KilledFromItsOwnUpdateWritesNothingMore) {
  int writes = 0;
  Tween t;
  t = engine.To<float>([&] { return value; }, [&](float v) { value = v, ++writes; }, 10.0f, 1.0f).OnUpdate([&] {
    t.Kill();
  });
  Run(0.5);
  // The value is written before OnUpdate fires, so the first frame's write counts and the kill
  // stops the rest.
  EXPECT_EQ(writes, 1);
}

TEST_F(TweenTest, BoundTweenDiesWithItsOwner) {
  bool ownerAlive = true;
  int completes = 0;
  // Here the owner is a predicate, and the tween lives as long as it returns true.
  Tween t = Float(10.0f, 1.0f).SetOwner([&] { return ownerAlive; }).OnComplete([&] { ++completes; });
  Run(0.5);
  float before = value;
  ownerAlive = false;
  Run(1.0);
  // The comparison is exact, so the owner has to be checked before the value is written, not
  // after.
  EXPECT_EQ(value, before);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsComplete());
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStands) {
  float scaled = 0.0f, unscaled = 0.0f;
  engine.FromTo<float>(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
  engine.FromTo<float>(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetUpdate(true);
  for (int i = 0; i < 30; ++i) engine.Step(0.0f, 1.0f / 60.0f);  // the game is paused
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RelativeAndFrom) {
  // The value starts at 5 and the argument is 3. A relative end is 5 + 3 = 8. From swaps the ends:
  // the value jumps to 3, or to 8 if relative, and travels back to 5.
  struct Case {
    bool relative;
    bool from;
    float jumpsTo;  // value right after building the tween
    float end;
  } cases[] = {
      {false, false, 5.0f, 3.0f}, {true, false, 5.0f, 8.0f}, {false, true, 3.0f, 5.0f}, {true, true, 8.0f, 5.0f}};
  for (const Case& c : cases) {
    value = 5.0f;
    Tween t = Float(3.0f, 1.0f);
    if (c.from)
      t.From(c.relative);
    else
      t.SetRelative(c.relative);
    // No step has run yet, so From must write its starting value at the call itself.
    EXPECT_EQ(value, c.jumpsTo) << c.relative << c.from;
    Run(1.0);
    EXPECT_EQ(value, c.end) << c.relative << c.from;
  }
}

TEST_F(TweenTest, CurveEasing) {
  Float(10.0f, 1.0f).SetEase(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
  Run(0.25);
  // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10. Linear easing
  // would give 2.5.
  EXPECT_NEAR(value, 1.5625f, 1e-3f);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheEndAtOnce) {
  int completes = 0;
  Float(4.0f, 0.0f).OnComplete([&] { ++completes; });
  // A step in which no time passes is enough to finish it.
  engine.Step(0.0f, 0.0f);
  EXPECT_EQ(value, 4.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
  std::vector<double> calls;
  engine.DelayedCall(0.5f, [&] { calls.push_back(clock); });
  // The minus sign marks which of the two calls has fired.
  engine.DelayedCall(0.5f, [&] { calls.push_back(-clock); }).SetUpdate(true);
  for (int i = 0; i < 60; ++i) {
    clock += 0.05;
    engine.Step(0.0f, 0.05f);  // game time stands: only the unscaled call comes due
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0], -0.5, 1e-6);
  // Now game time moves as well, and the scaled call gets its full half second.
  Run(0.5, 0.05);
  ASSERT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, PausedTweensHoldTheirValue) {
  Tween t = Float(10.0f, 1.0f);
  Run(0.25);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // The paused second adds nothing: 0.25 s before it and 0.25 s after it make 5.
  Run(1.0);
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  t.Play();
  Run(0.25);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
}

// A chain of beat-long tweens, each started when the last completes, must stay on the beat however the
// frames fall: every tween starts with the time its predecessor did not use.
TEST_F(TweenTest, ChainOfBeatLongTweensEndsOnTheBeat) {
  constexpr float kBeat = 0.5f;
  constexpr int kBeats = 16;
  int finished = 0;
  std::vector<double> phaseAtStart;
  // A std::function, so that the lambda can call itself by name to start the following beat.
  std::function<void()> next = [&] {
    float from = static_cast<float>(finished);
    Tween t = engine.FromTo<float>(from, from + 1.0f, kBeat, [&](float v) { value = v; });
    t.OnComplete([&] {
      if (++finished < kBeats) next();
    });
  };
  next();
  // Frames of 0.0173 s do not divide a beat, so beats end inside frames. Dropping the unused rest
  // each time would add up over the 16 beats.
  Run(kBeats * kBeat - 0.004, 0.0173);
  EXPECT_EQ(finished, kBeats - 1);
  // The last beat's value sits where the clock says, not a frame's worth behind.
  EXPECT_NEAR(value, kBeats - 0.004f / kBeat, 1e-3f);
  Run(0.004, 0.0173);
  EXPECT_EQ(finished, kBeats);
  EXPECT_EQ(value, static_cast<float>(kBeats));
}

TEST_F(TweenTest, CallbacksMayStartAndEndTweensDuringAStep) {
  int spawned = 0;
  // Five seconds long, so within this test it can end only by being killed.
  Tween victim = engine.FromTo<float>(0.0f, 1.0f, 5.0f, [](float) {});
  Float(1.0f, 0.1f).OnUpdate([&] {
    victim.Kill();
    // Enough new tweens to grow the pool while it is being walked.
    for (int i = 0; i < 64; ++i) engine.FromTo<float>(0.0f, 1.0f, 0.05f, [&](float) {}).OnComplete([&] { ++spawned; });
  });
  Run(0.5);
  EXPECT_FALSE(victim.IsActive());
  // The 0.1 s tween updates in six frames and starts 64 tweens in each. They last 0.05 s, so they
  // too are over before the half second ends.
  EXPECT_EQ(spawned, 64 * 6);
  EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
  Tween old = Float(1.0f, 0.1f);
  Run(0.2);
  // The slot must be free before the next tween is made, or there would be no reuse to test.
  ASSERT_TRUE(old.IsComplete());
  float other = 0.0f;
  Tween fresh = engine.FromTo<float>(0.0f, 1.0f, 1.0f, [&](float v) { other = v; });
  // The old handle may point at a slot that now holds the new tween, so the kill has to notice
  // that its own tween is gone.
  old.Kill();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTest, CapacityGrowsWithAWarning) {
  engine.SetCapacity(2, 0);
  // The first two fit the capacity and the third forces the growth, which must be logged once.
  for (int i = 0; i < 3; ++i) Float(1.0f, 1.0f);
  EXPECT_EQ(engine.ActiveCount(), 3);
  EXPECT_GE(engine.Capacity(), 3);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "Tween capacity reached: the pool has grown.");
}

}  // namespace
}  // namespace engine::tween
