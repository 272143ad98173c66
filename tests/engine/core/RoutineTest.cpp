// Routines: every kind of wait, nesting, and the ways a routine ends with its owner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

using engine::NextFrame;
using engine::Routine;
using engine::SceneObject;
using ::testing::ElementsAre;

// Starts routines on Probe components and steps the application by hand to see in which frame, and
// at which point of it, they resume. A routine runs inside StartCoroutine up to its first wait,
// and later parts run during Step, so the expected counts include that first run. Results come
// back through the journal, counters or flags passed in by reference, and FrameGuard shows when a
// routine's frame is really freed. Timing comes first, then nesting, then the ways an owner can
// end its routines.
constexpr double kFrame = 1.0 / 60;

// Sets its flag when the routine frame holding it is freed.
struct FrameGuard {
  // Shared with the test, so the flag can still be read after the frame that held the guard is
  // gone.
  std::shared_ptr<bool> freed;
  ~FrameGuard() { *freed = true; }
};

class RoutineTest : public ::testing::Test {
 protected:
  Probe& MakeProbe(const char* label = "owner") {
    // Passing false drops this probe's Update and LateUpdate lines, and the other callbacks land
    // in quiet, so journal holds just what the test writes.
    return SceneObject::Create(label).AddComponent<Probe>(quiet, label, false);
  }
  // Frames until `done` turns true, at most limit.
  int FramesUntil(const bool& done, double dt = kFrame, int limit = 1000) {
    int frames = 0;
    // `done` is a reference and is read again after each Step. A flag that is already set gives 0,
    // and one that never turns true gives limit.
    while (!done && frames < limit) {
      app.Step(dt);
      ++frames;
    }
    return frames;
  }

  // Both journals come before app so that they outlive it; probes may write to them during its
  // teardown.
  Journal journal;
  Journal quiet;  // for owners whose own callbacks do not matter to the test
  engine::Application app;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesAfterUpdateBeforeLateUpdate) {
  Probe& owner = SceneObject::Create("o").AddComponent<Probe>(journal, "o");
  auto routine = [](Journal& journal) -> Routine {
    journal.lines.push_back("first");
    co_await NextFrame{};
    journal.lines.push_back("second");
  };
  // Drops the Awake and OnEnable lines written by AddComponent.
  journal.Take();
  owner.StartCoroutine(routine(journal));
  EXPECT_THAT(journal.Take(), ElementsAre("first"));
  app.Step(kFrame);
  // Start appears here because the component has not seen a frame yet, although its routine has
  // already run to the first wait.
  EXPECT_THAT(journal.Take(), ElementsAre("o:Start", "o:Update", "second", "o:LateUpdate"));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
  Probe& owner = SceneObject::Create("o").AddComponent<Probe>(journal, "o");
  owner.onUpdate = [&](Probe& self) {
    // The count reads 1 during the first Step, so the routine is started in that frame.
    if (engine::Time::frameCount() != 1) return;
    // The journal is a parameter, not a capture: parameters are kept in the coroutine frame, while
    // captures live in the lambda object, a temporary that is gone before the routine resumes.
    self.StartCoroutine([](Journal& journal) -> Routine {
      co_await engine::WaitForEndOfFrame{};
      journal.lines.push_back("end of frame");
    }(journal));
  };
  journal.Take();
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("o:Start", "o:Update", "o:LateUpdate", "end of frame"));
}

// One wait and the number of Steps it should take. dt is the unscaled frame time; timeScale should
// matter just when realtime is false.
struct TimedCase {
  const char* name;
  float timeScale;
  bool realtime;
  float seconds;
  double dt;
  int expectedFrames;
};

class TimedWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWaitTest, ResumesInTheFirstFrameThatReachesTheTime) {
  const TimedCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  bool done = false;
  auto routine = [](bool& done, bool realtime, float seconds) -> Routine {
    if (realtime) co_await engine::WaitForSecondsRealtime{seconds};
    else co_await engine::WaitForSeconds{seconds};
    done = true;
  };
  MakeProbe().StartCoroutine(routine(done, c.realtime, c.seconds));
  // The limit of 200 doubles as the expected value for a wait that never finishes, as in
  // FrozenGameTime.
  EXPECT_EQ(FramesUntil(done, c.dt, 200), c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, TimedWaitTest,
    ::testing::Values(TimedCase{"GameTime", 1.0f, false, 0.5f, 0.1, 5}, TimedCase{"Zero", 1.0f, false, 0.0f, 0.1, 1},
                      TimedCase{"HalfSpeed", 0.5f, false, 0.5f, 0.1, 10},
                      TimedCase{"FrozenGameTime", 0.0f, false, 0.1f, 0.1, 200},
                      TimedCase{"RealtimeIgnoresFrozenScale", 0.0f, true, 0.5f, 0.1, 5},
                      TimedCase{"RealtimeIgnoresFastScale", 4.0f, true, 0.35f, 0.1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitUntilAndWhileCheckOncePerFrameAndPassAtOnceWhenAlreadyMet) {
  int counter = 0;
  // A separate object does the counting in its Update, which comes before routines resume, so a
  // condition sees the current frame's value.
  MakeProbe().onUpdate = [&](Probe&) { ++counter; };
  auto routine = [](Journal& journal, int& counter) -> Routine {
    co_await engine::WaitUntil{[] { return true; }};
    journal.lines.push_back("met at once");
    // Becomes true in frame 3. The next wait then finds 3 < 5 and suspends until frame 5, so a
    // condition checked late would write a different number.
    co_await engine::WaitUntil{[&] { return counter >= 3; }};
    journal.lines.push_back("until " + std::to_string(counter));
    co_await engine::WaitWhile{[&] { return counter < 5; }};
    journal.lines.push_back("while " + std::to_string(counter));
  };
  Probe& host = MakeProbe("host");
  journal.Take();
  host.StartCoroutine(routine(journal, counter));
  EXPECT_THAT(journal.Take(), ElementsAre("met at once"));
  for (int i = 0; i < 6; ++i) app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("until 3", "while 5"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItAndResumesWhenItEnds) {
  // Has two waits and so needs two Steps. The second Step must write both end lines, since going
  // back to the outer routine costs no extra frame.
  auto inner = [](Journal& journal) -> Routine {
    journal.lines.push_back("inner start");
    co_await NextFrame{};
    co_await NextFrame{};
    journal.lines.push_back("inner end");
  };
  auto outer = [&inner](Journal& journal) -> Routine {
    journal.lines.push_back("outer start");
    co_await inner(journal);
    journal.lines.push_back("outer end");
  };
  MakeProbe().StartCoroutine(outer(journal));
  EXPECT_THAT(journal.Take(), ElementsAre("outer start", "inner start"));
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre());
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("inner end", "outer end"));
}

// Destroy and DestroyImmediate differ in target as well as timing here: the first is given the
// owner's object, the second just the component.
enum class Ending { StopOne, StopAll, Deactivate, Destroy, DestroyImmediate, ParentDeactivated };

struct EndingCase {
  const char* name;
  Ending ending;
};

class RoutineEndingTest : public RoutineTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(RoutineEndingTest, EndsTheRoutineAndFreesItsNestedFrames) {
  SceneObject& parent = SceneObject::Create("parent");
  Probe& owner = SceneObject::Create("owner", &parent.transform()).AddComponent<Probe>(journal, "owner", false);
  auto freedOuter = std::make_shared<bool>(false);
  auto freedInner = std::make_shared<bool>(false);
  int ticks = 0;
  // Loops forever, so it can end only from outside.
  auto inner = [](std::shared_ptr<bool> freed, int& ticks) -> Routine {
    FrameGuard guard{freed};
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  };
  // Each level has its own guard, because ending the outer routine must also free the inner one it
  // is waiting for.
  auto outer = [&](std::shared_ptr<bool> freed) -> Routine {
    FrameGuard guard{freed};
    co_await inner(freedInner, ticks);
  };
  engine::Coroutine started = owner.StartCoroutine(outer(freedOuter));
  app.Step(kFrame);
  // One tick came from StartCoroutine and one from the Step.
  ASSERT_EQ(ticks, 2);
  ASSERT_TRUE(started.IsRunning());

  switch (GetParam().ending) {
    case Ending::StopOne: owner.StopCoroutine(started); break;
    case Ending::StopAll: owner.StopAllCoroutines(); break;
    case Ending::Deactivate: owner.gameObject().SetActive(false); break;
    case Ending::Destroy: engine::Destroy(owner.gameObject()); break;
    case Ending::DestroyImmediate: engine::DestroyImmediate(owner); break;
    case Ending::ParentDeactivated: parent.SetActive(false); break;
  }
  // Gives a deferred Destroy its frame to take effect. The tick count is read after this Step, so
  // a last tick within it is allowed but none later.
  app.Step(kFrame);
  const int ticksAfter = ticks;
  app.Step(kFrame);
  EXPECT_TRUE(*freedOuter);
  EXPECT_TRUE(*freedInner);
  EXPECT_FALSE(started.IsRunning());
  EXPECT_EQ(ticks, ticksAfter);
}

INSTANTIATE_TEST_SUITE_P(Endings, RoutineEndingTest,
                         ::testing::Values(EndingCase{"StopOne", Ending::StopOne}, EndingCase{"StopAll", Ending::StopAll},
                                           EndingCase{"Deactivate", Ending::Deactivate},
                                           EndingCase{"Destroy", Ending::Destroy},
                                           EndingCase{"DestroyImmediate", Ending::DestroyImmediate},
                                           EndingCase{"ParentDeactivated", Ending::ParentDeactivated}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
  Probe& owner = MakeProbe();
  int ticks = 0;
  owner.StartCoroutine([](int& ticks) -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  }(ticks));
  // Switching off the component is not the same as deactivating its object, which does end
  // routines. The count is one tick at the start and one in the Step.
  owner.SetEnabled(false);
  app.Step(kFrame);
  EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  Probe& owner = MakeProbe();
  owner.gameObject().SetActive(false);
  bool ran = false;
  auto routine = [](bool& ran) -> Routine {
    ran = true;
    co_return;
  };
  // Calling the lambda only creates the routine; its body waits for StartCoroutine, which refuses
  // here and returns an empty handle, so `ran` stays false.
  engine::Coroutine started = owner.StartCoroutine(routine(ran));
  EXPECT_FALSE(started);
  EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerEndsSafely) {
  Probe& owner = MakeProbe();
  bool after = false;
  owner.StartCoroutine([](Probe& self, bool& after) -> Routine {
    co_await NextFrame{};
    engine::DestroyImmediate(self.gameObject());
    after = true;  // the frame is still intact here; it ends at the next wait
    co_await NextFrame{};
    ADD_FAILURE() << "resumed after its owner was destroyed";
  }(owner, after));
  app.Step(kFrame);
  // The first Step destroys the owner and reaches the second wait; this one would resume the
  // routine if it were still queued.
  app.Step(kFrame);
  EXPECT_TRUE(after);
}

TEST_F(RoutineTest, RoutinesAreFreedWithTheApplication) {
  auto freed = std::make_shared<bool>(false);
  {
    engine::Application local;
    Probe& owner = SceneObject::Create("o").AddComponent<Probe>(journal, "o", false);
    owner.StartCoroutine([](std::shared_ptr<bool> freed) -> Routine {
      FrameGuard guard{freed};
      // Far longer than the test, and no Step is made, so only the destructor of local can free
      // this frame.
      co_await engine::WaitForSeconds{100.0f};
    }(freed));
  }
  EXPECT_TRUE(*freed);
}

}  // namespace
}  // namespace enginetest
