// The kill notice: raised once for a tween that ends without completing, never for one that completes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/TweenFixture.h"

namespace engine::tween {
namespace {

using KillNoticeTest = TweenFixture;

// Each case starts a 0.5 s tween, plays 0.1 s of it, ends it in its own way and then runs one more
// second. That last run would expose a tween still playing or a notice raised late or twice.
TEST_F(KillNoticeTest, RaisedOnceExactlyWhenTheTweenEndsWithoutCompleting) {
  struct Case {
    const char* name;
    bool endless;
    // The flag is passed by reference because the tween's owner check reads the same variable; a
    // case that clears it makes the owner vanish, noticed during the next Run.
    std::function<void(Tween&, bool& ownerAlive)> end;
    int notices;
  };
  const Case cases[] = {
      {"killed", false, [](Tween& t, bool&) { t.Kill(); }, 1},
      {"killed twice", false, [](Tween& t, bool&) { t.Kill(), t.Kill(); }, 1},
      {"killed completing", false, [](Tween& t, bool&) { t.Kill(true); }, 0},
      {"completed at once", false, [](Tween& t, bool&) { t.Complete(); }, 0},
      {"ran to its end", false, [this](Tween&, bool&) { Run(1.0); }, 0},
      {"engine killed all", false, [this](Tween&, bool&) { engine.KillAll(); }, 1},
      {"owner gone", false, [this](Tween&, bool& alive) { alive = false, Run(0.1); }, 1},
      {"owner gone while paused", false, [this](Tween& t, bool& alive) { t.Pause(), alive = false, Run(0.1); }, 1},
      {"endless, killed completing", true, [](Tween& t, bool&) { t.Kill(true); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ownerAlive = true;
    int notices = 0;
    Tween t = Float(1.0f, 0.5f).SetOwner([&ownerAlive] { return ownerAlive; }).OnKill([&] { ++notices; });
    // An endless tween has no end to jump to, so Kill(true) cannot complete it and counts as a
    // plain kill: one notice, where the finite tween gives none.
    if (c.endless) t.SetLoops(-1);
    Run(0.1);
    c.end(t, ownerAlive);
    Run(1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(notices, c.notices);
  }
}

TEST_F(KillNoticeTest, ASequenceKilledNotifiesItselfAndItsUnfinishedParts) {
  int sequenceNotices = 0, firstNotices = 0, secondNotices = 0;
  Sequence s = engine.CreateSequence();
  s.Append(Float(1.0f, 0.2f).OnKill([&] { ++firstNotices; }))
      .Append(Float(2.0f, 1.0f).OnKill([&] { ++secondNotices; }))
      .OnKill([&] { ++sequenceNotices; });
  Run(0.5);  // the first part is done, the second halfway
  s.Kill();
  EXPECT_EQ(sequenceNotices, 1);
  // The first part completed at 0.2 s, so killing the sequence later must not notify it as well.
  EXPECT_EQ(firstNotices, 0);
  EXPECT_EQ(secondNotices, 1);
}

TEST_F(KillNoticeTest, ACompletedYoyoSequenceRaisesNoNoticeForItsPartsBackAtTheirStart) {
  int notices = 0;
  Sequence s = engine.CreateSequence();
  // Two passes of 0.25 s, the second backwards, leave the part at its start with value 0. It must
  // not be mistaken for unfinished. Both handlers share the counter, so zero clears the part and
  // the sequence together.
  s.Append(Float(1.0f, 0.25f).OnKill([&] { ++notices; })).SetLoops(2, LoopType::Yoyo).OnKill([&] { ++notices; });
  Run(1.0);
  EXPECT_TRUE(s.IsComplete());
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(notices, 0);
}

TEST_F(KillNoticeTest, APartWhoseOwnerIsGoneIsNotifiedWhileItsSequenceRunsOn) {
  bool ownerAlive = true;
  int notices = 0;
  float other = 0.0f;
  Sequence s = engine.CreateSequence();
  s.Append(Float(1.0f, 1.0f).SetOwner([&] { return ownerAlive; }).OnKill([&] {
     ++notices;
   })).Join(engine.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f));
  Run(0.25);
  ownerAlive = false;
  // The joined tween needs 0.75 s more and gets a full second, so the sequence can complete
  // although its other part was dropped.
  Run(1.0);
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(s.IsComplete());
  EXPECT_EQ(other, 1.0f);
  EXPECT_LT(value, 0.5f);  // it stopped where its owner left it
}

TEST_F(KillNoticeTest, TheNoticeMayStartANewTween) {
  Tween first = Float(10.0f, 1.0f);
  // The handler adds a tween to the engine while another is being killed. The new one lasts 0.5 s,
  // so the second Run brings value from partway towards 10 to -1; had it been lost, value would
  // have stayed where the kill left it.
  first.OnKill([this] { Float(-1.0f, 0.5f); });
  Run(0.5);
  first.Kill();
  Run(0.5);
  EXPECT_NEAR(value, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::tween
