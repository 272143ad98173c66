/*
 * Checks how sequences lay tweens, pauses and callbacks on one timeline and play them: order,
 * loops, nesting, killing, completing, pausing and refusal of unsuitable tweens. Tests build a
 * sequence, advance the fixture's clock with Run and compare either the animated value or a log of
 * stamped events. The stamps come from that clock, so a test that steps the engine directly sees
 * order but no passing time. A sequence has to be fully built before it first runs, because its
 * timeline is fixed from then on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/tween/TweenFixture.h"

namespace engine::tween {
namespace {

class SequenceTest : public TweenFixture {
 protected:
  // A linear tween of its own float that records the clock when it starts and ends.
  Tween Track(float& target, float to, float duration, const char* name) {
    // The target is captured by reference and the name as a bare pointer, so both must outlive the
    // tween; the callers pass locals of the test and string literals.
    return engine.FromTo<float>(0.0f, to, duration, [&target](float v) { target = v; })
        .OnStart([this, name] { events.push_back(std::string(name) + " start " + Stamp()); })
        .OnComplete([this, name] { events.push_back(std::string(name) + " end " + Stamp()); });
  }
  // Hundredths of a second, rounded so that the error summed up over many 0.05 s steps does not
  // change the text: 0.75 s gives "75".
  std::string Stamp() const { return std::to_string(static_cast<int>(std::lround(clock * 100.0))); }

  std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItemsOnTheTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence s = engine.CreateSequence();
  s.PrependInterval(0.5f);
  s.Append(Track(a, 1.0f, 1.0f, "a"));
  s.Join(Track(b, 1.0f, 0.5f, "b"));
  s.Append(Track(c, 1.0f, 1.0f, "c"));
  s.Insert(0.25f, Track(d, 1.0f, 0.5f, "d"));
  // Shifts everything placed so far by 0.25 s. Before it, a runs 0.5 to 1.5, b 0.5 to 1.0, c 1.5
  // to 2.5 and d 0.25 to 0.75. After it, d starts at 0.5, a and b at 0.75 and c at 1.75, ending at
  // 2.75; the closing interval makes 3.25.
  s.PrependInterval(0.25f);
  s.AppendInterval(0.5f);
  s.AppendCallback([this] { events.push_back("callback " + Stamp()); });
  s.OnComplete([this] { events.push_back("sequence end " + Stamp()); });
  EXPECT_FLOAT_EQ(s.Duration(), 3.25f);
  // Steps of 0.05 s land exactly on every boundary, so each event shows the step it fell in.
  Run(4.0, 0.05);
  std::vector<std::string> expected = {
      "d start 50", "a start 75",  "b start 75", "d end 100",    "b end 125",
      "a end 175",  "c start 175", "c end 275",  "callback 325", "sequence end 325",
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, LaterTweensReadTheirStartWhenTheyBegin) {
  Sequence s = engine.CreateSequence();
  // Both tweens are built while value is 0. Had the second read its start then, it would run from
  // 0 to 0 and the check at 1.5 s would see 0.
  s.Append(Float(10.0f, 1.0f)).Append(Float(0.0f, 1.0f));
  Run(1.5);
  EXPECT_NEAR(value, 5.0f, 1e-3f);  // halfway back from 10, not from the 0 it held when built
  Run(0.6);
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(s.IsActive());
}

// A text that scrolls out and back: wait, move, wait, endlessly, played back and forth.
TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwardsPausesIncluded) {
  value = 0.0f;
  Sequence s = engine.CreateSequence();
  s.AppendInterval(0.5f).Append(Float(-40.0f, 1.0f).SetRelative()).AppendInterval(0.5f).SetLoops(-1, LoopType::Yoyo);
  struct Sample {
    double at;
    float expected;
  } samples[] = {{0.25, 0.0f},   {1.0, -20.0f}, {1.75, -40.0f}, {2.25, -40.0f},
                 {2.75, -30.0f}, {3.5, 0.0f},   {4.25, 0.0f},   {5.0, -20.0f}};
  // Runs just the time missing up to each sample, so the samples must be in rising order. A pass
  // lasts 2 s: at 2.75 the second one is 0.75 s in and heading back, which is 1.25 on the
  // timeline, three quarters through the move, so -30.
  for (const Sample& sample : samples) {
    Run(sample.at - clock, 0.05);
    EXPECT_NEAR(value, sample.expected, 1e-3f) << "at " << sample.at;
  }
}

TEST_F(SequenceTest, LoopsRestartRewindOrContinue) {
  struct Case {
    LoopType type;
    float atLoop2Quarter;  // 0.25 s into the second pass of a 1 s timeline
    float atEnd;
    int callbacks;  // forward passes over the callback at 0.5 s
  } cases[] = {
      {LoopType::Restart, 2.5f, 10.0f, 3}, {LoopType::Incremental, 12.5f, 30.0f, 3}, {LoopType::Yoyo, 7.5f, 10.0f, 2}};
  // At 1.25 s the second pass is a quarter done: Restart is at 2.5, Incremental adds the first
  // pass's 10 to give 12.5, and Yoyo is coming back at 7.5. Yoyo's callback count is 2 because its
  // middle pass runs backwards.
  for (const Case& c : cases) {
    value = 0.0f;
    int callbacks = 0;
    Sequence s = engine.CreateSequence();
    s.Append(Float(10.0f, 1.0f).SetRelative()).InsertCallback(0.5f, [&] { ++callbacks; }).SetLoops(3, c.type);
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Run(1.25, 0.05);
    EXPECT_NEAR(value, c.atLoop2Quarter, 1e-3f) << static_cast<int>(c.type);
    Run(2.0, 0.05);
    EXPECT_NEAR(value, c.atEnd, 1e-3f) << static_cast<int>(c.type);
    EXPECT_EQ(callbacks, c.callbacks) << static_cast<int>(c.type);
    EXPECT_TRUE(s.IsComplete());
  }
}

TEST_F(SequenceTest, OneLongStepStillPassesEveryItemInOrder) {
  float a = 0, b = 0;
  Sequence s = engine.CreateSequence();
  s.Append(Track(a, 1.0f, 0.5f, "a")).AppendCallback([this] { events.push_back("callback"); });
  s.Append(Track(b, 2.0f, 0.5f, "b"));
  // Steps the engine directly instead of through Run, so the clock stays at 0 and every stamp
  // reads 0. What counts is that a single step longer than the whole timeline still goes through
  // each item in turn.
  engine.Step(5.0f, 5.0f);
  std::vector<std::string> expected = {"a start 0", "a end 0", "callback", "b start 0", "b end 0"};
  ASSERT_EQ(clock, 0.0);
  EXPECT_EQ(events, expected);
  EXPECT_EQ(b, 2.0f);
}

TEST_F(SequenceTest, HugeStepOverAnEndlessShortSequenceLandsInTheRightPlace) {
  for (LoopType type : {LoopType::Yoyo, LoopType::Incremental}) {
    value = 0.0f;
    Sequence s = engine.CreateSequence();
    s.Append(Float(1.0f, 0.01f).SetRelative()).SetLoops(-1, type);
    engine.Step(1000.005f, 1000.005f);  // a hundred thousand passes and a half
    // 1000.005 / 0.01 is 100000.5 passes. The pass in progress follows an even number of complete
    // ones, so Yoyo is going forward and stands at 0.5, while Incremental has added 1 for each
    // finished pass. The tolerance grows with the value, to about 10 for Incremental, to allow for
    // float rounding.
    float expected = type == LoopType::Yoyo ? 0.5f : 100000.5f;
    EXPECT_NEAR(value, expected, 0.01f + expected * 1e-4f) << static_cast<int>(type);
    // The sequence is endless and would go on writing value during the next type's turn.
    s.Kill();
  }
}

TEST_F(SequenceTest, KillAndCompleteReachTheNestedTweens) {
  for (bool complete : {false, true}) {
    float a = 0, b = 0;
    events.clear();
    // Both turns share the fixture, so the clock restarts to keep the stamps the same in each.
    clock = 0.0;
    Sequence s = engine.CreateSequence();
    Tween first = Track(a, 1.0f, 1.0f, "a");
    s.Append(first).AppendCallback([this] { events.push_back("callback"); }).Append(Track(b, 1.0f, 1.0f, "b"));
    Run(0.5, 0.05);
    if (complete)
      s.Complete();
    else
      s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
    Run(3.0);
    if (complete) {
      EXPECT_EQ(a, 1.0f);
      EXPECT_EQ(b, 1.0f);
      // Complete plays the rest within the call, with the clock standing at 0.5 s, so the
      // remaining events all read 50. The first stamp is 5 because a starts in the first 0.05 s
      // step.
      std::vector<std::string> expected = {"a start 5", "a end 50", "callback", "b start 50", "b end 50"};
      EXPECT_EQ(events, expected);
    } else {
      EXPECT_NEAR(a, 0.5f, 1e-3f);
      EXPECT_EQ(b, 0.0f);
    }
  }
}

TEST_F(SequenceTest, CompletedFromInsideANestedCallbackFinishesOnce) {
  float a = 0, b = 0;
  int completes = 0;
  Sequence s = engine.CreateSequence();
  // Complete is called from a part's update while the sequence is itself being advanced, and may
  // set off that update again. The rest must still finish and the completion callback run once.
  s.Append(Track(a, 1.0f, 1.0f, "a").OnUpdate([&] { s.Complete(); })).Append(Track(b, 1.0f, 1.0f, "b"));
  s.OnComplete([&] { ++completes; });
  Run(0.1);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweenWithAGoneOwnerIsSkippedWhileTheRestPlays) {
  bool ownerAlive = true;
  float a = 0, b = 0;
  Sequence s = engine.CreateSequence();
  s.Append(Track(a, 1.0f, 1.0f, "a").SetOwner([&] { return ownerAlive; })).Join(Track(b, 1.0f, 1.0f, "b"));
  Run(0.5);
  ownerAlive = false;
  Run(1.0);
  // a holds the value it had when its owner went, while b plays to the end and lets the sequence
  // complete.
  EXPECT_NEAR(a, 0.5f, 0.02f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, RefusesTweensItCannotTakeAndKeepsItsShape) {
  Tween running = Float(1.0f, 1.0f);
  Run(0.1);
  Sequence other = engine.CreateSequence();
  Tween taken = engine.FromTo<float>(0.0f, 1.0f, 1.0f, [](float) {});
  other.Append(taken);

  Sequence s = engine.CreateSequence();
  s.Append(engine.FromTo<float>(0.0f, 1.0f, 1.0f, [](float) {}));
  // Three refusals, one log line each: a tween already running, one that belongs to another
  // sequence, and the sequence itself. The duration stays at 1 s, and the chain goes on after a
  // refusal.
  s.Append(running).Append(taken).Append(s);
  EXPECT_EQ(s.Duration(), 1.0f);
  EXPECT_EQ(log.size(), 3u);

  Run(0.1);  // now s runs and its timeline is fixed
  s.AppendInterval(1.0f);
  EXPECT_EQ(s.Duration(), 1.0f);
  EXPECT_EQ(log.size(), 4u);
  // Being refused must leave the tween playing on its own; it is about 0.2 s into its 1 s.
  EXPECT_TRUE(running.IsActive());
}

// How a group of configurable tweens plays: each member is built on its own (already waiting in the
// engine), then all are nested at the start so they run side by side, and the group is delayed as a whole.
TEST_F(SequenceTest, GroupOfWaitingTweensRunsSideBySideAfterTheGroupDelay) {
  float a = 0, b = 0;
  Tween memberA = Track(a, 1.0f, 0.5f, "a");
  Tween memberB = Track(b, 1.0f, 0.5f, "b").SetDelay(0.25f);
  Sequence group = engine.CreateSequence();
  group.Insert(0.0f, memberA).Insert(0.0f, memberB);
  // A member's own delay counts towards the group's length: 0.25 + 0.5 = 0.75. The group's delay
  // then moves both members, so b starts at 0.5 + 0.25 = 0.75 and ends at 1.25.
  EXPECT_FLOAT_EQ(group.Duration(), 0.75f);
  group.SetDelay(0.5f).OnComplete([this] { events.push_back("group end " + Stamp()); });
  Run(2.0, 0.05);
  std::vector<std::string> expected = {"a start 50", "b start 75", "a end 100", "b end 125", "group end 125"};
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, EndlessTweenInsideMakesTheSequenceEndless) {
  Sequence s = engine.CreateSequence();
  s.Append(Float(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo));
  EXPECT_EQ(s.Duration(), std::numeric_limits<float>::infinity());
  Run(10.5);
  // Ten passes are over and the eleventh runs forward, so half a second into it value is 0.5.
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  // With no end to reach, Complete leaves the sequence running. Kill(true) does stop it, but where
  // it stands and without marking it complete.
  s.Complete();
  EXPECT_TRUE(s.IsActive());
  s.Kill(true);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(s.IsComplete());
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, PausedSequenceHoldsWhereItIs) {
  Sequence s = engine.CreateSequence();
  s.Append(Float(10.0f, 1.0f));
  Run(0.5);
  s.Pause();
  Run(1.0);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  s.Play();
  // Time spent paused is not made up: the half second left before the pause is exactly what is
  // needed now.
  Run(0.5);
  EXPECT_EQ(value, 10.0f);
}

}  // namespace
}  // namespace engine::tween
