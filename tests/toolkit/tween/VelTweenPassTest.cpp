// How a pass is shaped: its easing in reverse, delays and events by direction, loop styles, stopping,
// and switching the target on and off.
#include "TweenComponentFixture.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/tween/VelTweenScale.h"

namespace toolkit_test {
namespace {

using namespace Vel_Package;
using engine::tween::Ease;
using engine::tween::EvaluateEase;

// Plays one alpha or scale tween at a time through stepped time, then reads the value, activity
// flag and event counts it leaves. A test sets the fields first, starts a pass and lets Run
// advance the clock, because a pass is shaped by the fields set before it starts. The expected
// numbers rest on a one second linear pass from 0 to 1, so 0.25 s in means alpha 0.25 going
// forward and 0.75 in reverse. Tests that loop over cases make a fresh component for each, so no
// state carries over from the pass before.
class VelTweenPassTest : public TweenComponentTest {
 protected:
  VelTweenPassTest() : tween(Make<VelTweenAlpha>()), group(*tween.canvasGroup) { tween.to = 1.0f; }

  // Must stay declared above `group`: members are initialised in declaration order, and `group`
  // binds to this tween's canvas group.
  VelTweenAlpha& tween;
  engine::CanvasGroup& group;
};

TEST_F(VelTweenPassTest, ReverseEasingFollowsSameStyleInReverse) {
  // A reverse pass takes alpha from 1 down to 0, so the expected value is 1 minus the eased
  // progress. OutBack rushes at its start while InBack first pulls back, so the two cases land far
  // apart and cannot be mistaken for each other.
  struct Case {
    bool sameStyleInReverse;
    float expected;  // alpha a quarter into the reverse pass
  } cases[] = {
      {true, 1.0f - EvaluateEase(Ease::OutBack, 0.25f)},
      {false, 1.0f - EvaluateEase(Ease::InBack, 0.25f)},
  };
  for (const Case& c : cases) {
    VelTweenAlpha& t = Make<VelTweenAlpha>();
    t.to = 1.0f;
    t.easeForward = Ease::OutBack;  // the default, as the easing a default reverse must use
    t.sameStyleInReverse = c.sameStyleInReverse;
    t.PlayReverse();
    Run(0.25);
    EXPECT_NEAR(t.canvasGroup->alpha, c.expected, 1e-3f) << "sameStyleInReverse " << c.sameStyleInReverse;
  }
}

TEST_F(VelTweenPassTest, DelayAppliesOnlyInItsDirections) {
  struct Case {
    DelayWhen when;
    bool delaysForward, delaysReverse;
  } cases[] = {
      {DelayWhen::None, false, false},
      {DelayWhen::Forward, true, false},
      {DelayWhen::Reverse, false, true},
      {DelayWhen::Both, true, true},
  };
  for (const Case& c : cases) {
    for (bool forward : {true, false}) {
      VelTweenAlpha& t = Make<VelTweenAlpha>();
      t.to = 1.0f;
      t.delayWhen = c.when;
      t.delay = 0.5f;
      t.Play(forward);
      Run(0.25);
      // Distance travelled from the pass's own starting end, so both directions share one
      // expectation. At 0.25 s a delayed pass is still inside its 0.5 s wait and has moved 0,
      // which in reverse means alpha already stands at 1 while waiting.
      const float moved = forward ? t.canvasGroup->alpha : 1.0f - t.canvasGroup->alpha;
      const bool delayed = forward ? c.delaysForward : c.delaysReverse;
      EXPECT_NEAR(moved, delayed ? 0.0f : 0.25f, 1e-3f)
          << "delayWhen " << static_cast<int>(c.when) << (forward ? " forward" : " reverse");
    }
  }
}

TEST_F(VelTweenPassTest, EventsAreRaisedOnlyInTheirDirections) {
  struct Case {
    EventWhen when;
    int forwardEvents, reverseEvents;
  } cases[] = {
      {EventWhen::None, 0, 0},
      {EventWhen::Forward, 1, 0},
      {EventWhen::Reverse, 0, 1},
      {EventWhen::Both, 1, 1},
  };
  for (const Case& c : cases) {
    for (bool forward : {true, false}) {
      VelTweenAlpha& t = Make<VelTweenAlpha>();
      t.startEventWhen = c.when;
      t.finishedEventWhen = c.when;
      int started = 0, finished = 0;
      t.AddListenerToStart([&] { ++started; });
      t.AddListenerToEnd([&] { ++finished; });
      t.Play(forward);
      EXPECT_FALSE(t.Animating()) << "the engine starts a pass at its next step";
      Run(0.5);
      const int expected = forward ? c.forwardEvents : c.reverseEvents;
      EXPECT_EQ(started, expected);
      EXPECT_EQ(finished, 0);
      EXPECT_TRUE(t.Animating()) << "Animating follows the start step whatever the events";
      // Brings the total to 1.1 s, just past the end of the one second pass.
      Run(0.6);
      EXPECT_EQ(finished, expected) << "eventWhen " << static_cast<int>(c.when) << (forward ? " fwd" : " rev");
      EXPECT_FALSE(t.Animating());
    }
  }
}

TEST_F(VelTweenPassTest, LoopWithCountRunsTwoPassesPerCountThenCompletesOnce) {
  tween.styleForward = Style::LoopWithCount;
  tween.loopCount = 2;
  tween.finishedEventWhen = EventWhen::Forward;
  int finished = 0;
  tween.AddListenerToEnd([&] { ++finished; });
  tween.PlayForward();
  // Two counts of two passes at 1 s each make 4 s.
  EXPECT_FLOAT_EQ(tween.MainTween().Duration(true), 4.0f);
  // A quarter into each pass: there, back, there, back.
  for (float expected : {0.25f, 0.75f, 0.25f, 0.75f}) {
    Run(0.25);
    EXPECT_NEAR(group.alpha, expected, 1e-3f);
    EXPECT_EQ(finished, 0);
    // Completes the pass, so the next quarter is measured from a turning point: the second pass
    // falls from 1 and reads 0.75. The finish count is checked before this step, as the last one
    // ends the whole tween.
    Run(0.75);
  }
  EXPECT_FLOAT_EQ(group.alpha, 0.0f) << "Yoyo ends where it began after an even number of passes";
  EXPECT_EQ(finished, 1);
}

TEST_F(VelTweenPassTest, EndlessLoopNeverCompletesAndStopOnlyEndsIt) {
  tween.styleForward = Style::Loop;
  tween.finishedEventWhen = EventWhen::Both;
  int finished = 0;
  tween.AddListenerToEnd([&] { ++finished; });
  tween.PlayForward();
  // Ten whole passes are an even number, so the eleventh runs forward again and is a quarter done.
  Run(10.25);
  EXPECT_NEAR(group.alpha, 0.25f, 1e-3f) << "ten passes yoyo back to the start";
  EXPECT_TRUE(tween.Animating());

  // An endless loop has no end to jump to, so even a completing stop raises no finish event,
  // although the events are on for both directions.
  tween.Stop(true);
  Run(0.5);
  EXPECT_FALSE(tween.MainTween().IsActive());
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(tween.Animating()) << "a kill leaves Animating as it was";
}

TEST_F(VelTweenPassTest, StopCompletingJumpsToTheEndStopNotCompletingStays) {
  tween.finishedEventWhen = EventWhen::Forward;
  int finished = 0;
  tween.AddListenerToEnd([&] { ++finished; });
  tween.PlayForward();
  Run(0.5);
  tween.Stop(false);
  // Time goes on after the stop to prove that nothing still writes alpha.
  Run(0.5);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
  EXPECT_EQ(finished, 0);

  tween.PlayForward();  // idle again: starts from `from`
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  Run(0.25);
  tween.Stop(true);
  // Read without a step in between: a completing stop writes the end value and raises the event
  // before it returns.
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tween.Animating());
}

TEST_F(VelTweenPassTest, InactiveOrUnknownStyleBuildsNothing) {
  tween.isActive = false;
  // 0.7 is neither end of the tween, so a jump to either would show. An inactive tween must not
  // write even its starting value.
  group.alpha = 0.7f;
  tween.PlayForward();
  EXPECT_FLOAT_EQ(group.alpha, 0.7f);
  EXPECT_FALSE(tween.MainTween().IsActive());

  tween.isActive = true;
  tween.styleForward = static_cast<Style>(7);
  tween.PlayForward();
  EXPECT_FLOAT_EQ(group.alpha, 0.0f) << "the idle jump to `from` still happens";
  Run(0.5);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(tween.MainTween().IsActive());
}

TEST_F(VelTweenPassTest, TargetSwitchedOnBeforeForwardAndOffAfterReverse) {
  auto& scale = Make<VelTweenScale>();
  scale.enableBeforeForward = true;
  scale.disableAfterReverse = true;
  engine::SceneObject& target = scale.mainTarget->gameObject();
  target.SetActive(false);

  scale.PlayForward();
  EXPECT_TRUE(target.activeSelf());
  Run(1.0);
  scale.PlayReverse();
  // 0.9 s and then 0.2 s straddle the end of the one second reverse pass.
  Run(0.9);
  EXPECT_TRUE(target.activeSelf()) << "switched off only once the reverse pass completes";
  Run(0.2);
  EXPECT_FALSE(target.activeSelf());
}

TEST_F(VelTweenPassTest, AutoPlayRunsInItsDirectionWhenEnabled) {
  auto& auto_ = Make<VelTweenAlpha>();
  auto_.to = 1.0f;
  auto_.isAutoPlay = true;
  auto_.direction = Direction::Reverse;
  auto_.SetEnabled(false);
  // The fields were set after the component was made, so it is switched off and on to go through
  // enabling with them in place. The reverse pass puts alpha at `to` at once, before any step.
  auto_.SetEnabled(true);
  EXPECT_FLOAT_EQ(auto_.canvasGroup->alpha, 1.0f);
  Run(0.5);
  EXPECT_NEAR(auto_.canvasGroup->alpha, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace toolkit_test
