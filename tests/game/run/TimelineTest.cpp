// The run's timeline: order of equal times, what is due, look-ahead, tween values and deletion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/actions/HopActionController.h"
#include "game/run/RunFixture.h"

namespace runtest {
namespace {

using Ryzo::Scripts::Gameplay::Actions::HopActionController;
using Ryzo::Scripts::Gameplay::Actions::HopTweenAction;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests drive the timeline in two ways: through whole application frames after setting the run
// clock on hop, or by calling Step with a time directly. The callbacks leave their names in ran,
// so its order is the order they ran in.
class TimelineTest : public RunFixture {
 protected:
  HopActionController& timeline = AddChild<HopActionController>("Timeline");
  std::vector<std::string> ran;
  // The text is captured by value, because the callback runs long after the argument is gone.
  auto Note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
};

TEST_F(TimelineTest, EqualTimesRunInAddOrderInTheFrameTheClockReachesThem) {
  timeline.AddHopAction(2.0f, Note("colour pulse at 2"));
  timeline.AddHopAction(1.0f, Note("landing at 1"));
  timeline.AddHopAction(2.0f, Note("second at 2"));
  timeline.AddHopAction(1.0f, Note("vibration at 1"));

  // An action is due once the clock has reached its time, equality included: 0.99 runs nothing,
  // 1.0 runs both actions at 1.
  hop.SetTimePlaying(0.99f);
  app.Step(kFrame);
  EXPECT_THAT(ran, IsEmpty());

  hop.SetTimePlaying(1.0f);
  app.Step(kFrame);
  EXPECT_THAT(ran, ElementsAre("landing at 1", "vibration at 1"));

  hop.SetTimePlaying(5.0f);  // a long frame: everything due runs once, in time order
  app.Step(kFrame);
  app.Step(kFrame);
  EXPECT_THAT(ran, ElementsAre("landing at 1", "vibration at 1", "colour pulse at 2", "second at 2"));
  // Actions that ran leave the list, which is why the second frame at 5.0 adds nothing.
  EXPECT_THAT(timeline.HopActions(), IsEmpty());
}

TEST_F(TimelineTest, ActionAddedFromACallbackWithAPastTimeRunsByTheNextStep) {
  // The callback adds to the list while Step is working through it, so Step has to cope with the
  // list growing under it.
  timeline.AddHopAction(1.0f, [this] {
    ran.push_back("first");
    timeline.AddHopAction(0.5f, Note("added in the past"));
    timeline.AddHopAction(4.5f, Note("added for later"));
  });
  timeline.Step(1.0f);
  // The second step at the same time leaves open whether the late action runs within the first
  // step or only in the next.
  timeline.Step(1.0f);
  EXPECT_THAT(ran, ElementsAre("first", "added in the past"));
  ASSERT_EQ(timeline.HopActions().size(), 1u);
  EXPECT_EQ(timeline.HopActions().front()->Timestamp, 4.5f);
}

TEST_F(TimelineTest, DeletingARecordThatRanChangesNothingAndDeletingADueOneStopsIt) {
  auto early = timeline.AddHopAction(1.0f, Note("early"));
  auto doomed = timeline.AddHopAction(2.0f, Note("doomed"));
  timeline.AddHopAction(2.0f, Note("kept"));
  timeline.Step(1.0f);
  timeline.DeleteAction(early);  // already ran
  // The two actions at 2.0 are still waiting; deleting by the handle of one that already ran must
  // not take either of them.
  EXPECT_EQ(timeline.HopActions().size(), 2u);

  // A due action deletes a later one due in the same step: the deleted one never runs.
  timeline.AddHopAction(1.5f, [this, doomed] { timeline.DeleteAction(doomed); });
  // Time order puts the action at 1.5 ahead of both at 2.0, so the deletion happens inside this
  // step, before doomed gets its turn.
  timeline.Step(2.0f);
  EXPECT_THAT(ran, ElementsAre("early", "kept"));
}

TEST_F(TimelineTest, ActionWithoutCallbackIsRemovedWhenDue) {
  timeline.AddHopAction(0.0f, nullptr);
  timeline.Step(0.0f);
  EXPECT_THAT(timeline.HopActions(), IsEmpty());
}

struct TweenCase {
  // Used as the suffix of the test's name, so it must be unique and hold no spaces or punctuation.
  const char* name;
  float timestamp, duration, from, to;
  std::vector<float> clock;     // one frame step per entry
  std::vector<float> expected;  // every value the callback received
  bool finished;                // removed from the list afterwards
};

class TweenValues : public RunFixture, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(TweenValues, FeedOneValuePerFrameAndEndOnTheEndValue) {
  const TweenCase& c = GetParam();
  auto& timeline = AddChild<HopActionController>("Timeline");
  std::vector<float> values;
  timeline.AddHopTweenAction(c.timestamp, c.duration, {c.from, c.to}, [&](float v) { values.push_back(v); });
  for (float t : c.clock) timeline.Step(t);
  // Checked with ASSERT because the loop below indexes expected by the size of values.
  ASSERT_EQ(values.size(), c.expected.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], c.expected[i]) << "value " << i;
  EXPECT_EQ(timeline.HopTweenActions().empty(), c.finished);
}

// A value is from + (to - from) * progress, with progress = (clock - timestamp) / duration held at
// 1 after the end. The first case gets nothing at 1.9; at 3 progress is (3 - 2) / 4 = 0.25, giving
// 0.75; at 6 it is 1, giving 0. With a duration of zero there is nothing to divide by, and the end
// value goes out once.
INSTANTIATE_TEST_SUITE_P(
    Timeline, TweenValues,
    ::testing::Values(
        TweenCase{"FallingRangeAQuarterIn", 2, 4, 1, 0, {1.9f, 3, 6}, {0.75f, 0}, true},
        TweenCase{"NotStartedIsPassedOver", 2, 1, 0, 10, {0, 1.99f}, {}, false},
        TweenCase{"ZeroDurationSendsItsEndValueOnce", 1, 0, 3, 7, {0.5f, 1, 1.5f}, {7}, true},
        TweenCase{"RevivedRunStartsMidWay", 10, 2, 0, 1, {11.5f, 12.5f}, {0.75f, 1}, true},
        TweenCase{"SpanAlreadyOverSendsOnlyTheEnd", 10, 2, 0, 1, {30}, {1}, true},
        TweenCase{"LastValueIsExactlyTheEnd", 0, 1, 0, 0.3f, {0.5f, 0.999f, 1}, {0.15f, 0.2997f, 0.3f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimelineTest, CurveShapesTheProgressAndTheValueStaysInRange) {
  // A curve that overshoots to 2 half-way through and ends at 1.
  engine::AnimationCurve overshoot({{0, 0}, {0.5f, 2}, {1, 1}});
  std::vector<float> values;
  // At 0.5 the curve gives 2, which would be 10 + 2 * 10 = 30; the value is held at the range's
  // end, 20. At 1.0 the curve itself gives 20.
  timeline.AddHopTweenAction(0, 1, {10, 20}, [&](float v) { values.push_back(v); }, overshoot);
  timeline.Step(0.5f);
  timeline.Step(1.0f);
  EXPECT_THAT(values, ElementsAre(20.0f, 20.0f));
}

TEST_F(TimelineTest, RunsInEveryGameStateFromTheControllersClock) {
  using Ryzo::Scripts::Gameplay::Main::GameState;
  std::vector<float> values;
  timeline.AddHopTweenAction(0, 2, {0, 1}, [&](float v) { values.push_back(v); });
  // The clock moves 0.5 s per state along a 2 s tween, a quarter each time. At 1.5 s the tween is
  // still running, so the End state has a value to deliver too.
  for (GameState state : {GameState::Ready, GameState::Playing, GameState::End}) {
    hop.SetCurrentGameState(state);
    hop.SetTimePlaying(hop.TimePlaying() + 0.5f);
    app.Step(kFrame);
  }
  // ElementsAre compares floats exactly, which works here because quarters have exact binary
  // values.
  EXPECT_THAT(values, ElementsAre(0.25f, 0.5f, 0.75f));
}

}  // namespace
}  // namespace runtest
