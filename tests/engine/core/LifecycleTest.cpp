// The order in which the engine calls components: creation, activation, the frame phases, mid-frame
// additions, destruction and pause.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;

// Each test drives the engine by hand and compares what the probes wrote. Take hands over the
// entries since the previous Take, so a bare Take() throws away the setup calls before the part
// under test.
class LifecycleTest : public ::testing::Test {
 protected:
  Journal journal;  // outlives the app, whose teardown still writes to it
  engine::Application app;
};

TEST_F(LifecycleTest, ComponentOnActiveObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
  SceneObject& object = SceneObject::Create("a");
  object.AddComponent<Probe>(journal, "a");
  EXPECT_THAT(journal.Take(), ElementsAre("a:Awake", "a:OnEnable"));

  // Start is not part of adding a component. It runs within the next frame, ahead of Update, and
  // the second step shows that it runs once.
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivationOnly) {
  SceneObject& object = SceneObject::Create("a");
  // The object must be off before the probe is added, because adding to an active object awakes
  // the component at once.
  object.SetActive(false);
  object.AddComponent<Probe>(journal, "a");
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), IsEmpty());

  object.SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Awake", "a:OnEnable"));
  object.SetActive(false);
  EXPECT_THAT(journal.Take(), ElementsAre("a:OnDisable"));
  // Awake is spent by now, so this activation gives OnEnable alone. Start is still pending, as no
  // frame has run while the object was active, and it comes with the next step.
  object.SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("a:OnEnable"));
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButWaitsForEnableToStart) {
  SceneObject& object = SceneObject::Create("a");
  object.SetActive(false);
  // Added while the object is off, so the disabling below lands before Awake. On an active object
  // OnEnable would already have run.
  Probe& probe = object.AddComponent<Probe>(journal, "a");
  probe.SetEnabled(false);
  object.SetActive(true);
  // Awake needs just an active object. OnEnable and Start also need the component to be enabled,
  // so they wait for SetEnabled(true).
  EXPECT_THAT(journal.Take(), ElementsAre("a:Awake"));
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), IsEmpty());

  probe.SetEnabled(true);
  EXPECT_THAT(journal.Take(), ElementsAre("a:OnEnable"));
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndRestoresOnlyActiveOnes) {
  SceneObject& parent = SceneObject::Create("p");
  SceneObject& child = SceneObject::Create("c", &parent.transform());
  SceneObject& hidden = SceneObject::Create("h", &parent.transform());
  // Switched off by its own flag before its probe is added, so the parent's return must neither
  // show it nor wake the probe.
  hidden.SetActive(false);
  parent.AddComponent<Probe>(journal, "p");
  child.AddComponent<Probe>(journal, "c");
  hidden.AddComponent<Probe>(journal, "h");
  journal.Take();

  parent.SetActive(false);
  // The child's own flag stays set while its effective state follows the parent. That flag is what
  // lets the parent's reactivation bring the child back.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_THAT(journal.Take(), ElementsAre("p:OnDisable", "c:OnDisable"));
  parent.SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("p:OnEnable", "c:OnEnable"));
  EXPECT_FALSE(hidden.activeInHierarchy());
}

TEST_F(LifecycleTest, TemplateAwakesOnlyOnceTheWholeTreeIsBuilt) {
  // Both values are assigned after AddComponent returns. Awake can see 7 and 3 only because
  // Instantiate holds it back until the builder has returned; an Awake run inside AddComponent
  // would miss them.
  const engine::Template<Probe> tile = [&]() -> Probe& {
    SceneObject& root = SceneObject::Create("tile");
    Probe& main = root.AddComponent<Probe>(journal, "root");
    main.value = 7;
    SceneObject& child = SceneObject::Create("glow", &root.transform());
    child.AddComponent<Probe>(journal, "child").value = 3;
    return main;
  };
  SceneObject& holder = SceneObject::Create("holder");
  // The tile is built without a position of its own, so a world x of 10 shows that it was placed
  // relative to the holder.
  holder.transform().SetPosition({10.0f, 0.0f, 0.0f});

  Probe& made = engine::Instantiate(tile, &holder.transform());
  EXPECT_EQ(made.valueSeenInAwake, 7);
  EXPECT_EQ(made.transform().Find("glow")->gameObject().GetComponent<Probe>()->valueSeenInAwake, 3);
  EXPECT_EQ(made.transform().parent(), &holder.transform());
  EXPECT_FLOAT_EQ(made.transform().position().x, 10.0f);
  // An object gets both of its calls before its child gets the first one.
  EXPECT_THAT(journal.Take(), ElementsAre("root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"));
}

TEST_F(LifecycleTest, TemplateUnderInactiveParentWaitsForActivation) {
  const engine::Template<Probe> make = [&]() -> Probe& {
    return SceneObject::Create("x").AddComponent<Probe>(journal, "x");
  };
  SceneObject& pool = SceneObject::Create("pool");
  // The pool is off before the instance is made, so ending the build is not enough to wake it; the
  // later activation does that.
  pool.SetActive(false);
  engine::Instantiate(make, &pool.transform());
  EXPECT_THAT(journal.Take(), IsEmpty());
  pool.SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("x:Awake", "x:OnEnable"));
}

// A level is built and hidden in one build; switching parts off and on under a hidden parent must
// still leave each part's own flag as set, and wake exactly the parts shown later.
TEST_F(LifecycleTest, PartsToggledUnderAHiddenParentKeepTheirFlagsUntilItIsShown) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& shown = SceneObject::Create("shown", &root.transform());
  SceneObject& hidden = SceneObject::Create("hidden", &root.transform());
  SceneObject& deep = SceneObject::Create("deep", &shown.transform());
  {
    // Holds back Awake until the scope closes. By then root is hidden, so the journal stays empty.
    engine::BuildScope build;
    for (auto [object, label] : {std::pair{&root, "r"}, {&shown, "s"}, {&hidden, "h"}, {&deep, "d"}})
      object->AddComponent<Probe>(journal, label);
    root.SetActive(false);
    shown.SetActive(false);
    shown.SetActive(true);
    hidden.SetActive(false);
    // Off and on again under two parents that were switched themselves: the last value set must
    // win, although the object is not visible at either moment.
    deep.SetActive(false);
    deep.SetActive(true);
  }
  EXPECT_THAT(journal.Take(), IsEmpty());
  EXPECT_FALSE(deep.activeInHierarchy());

  root.SetActive(true);
  // Parents wake before children, and h is absent because its own flag is still off.
  EXPECT_THAT(journal.Take(), ElementsAre("r:Awake", "r:OnEnable", "s:Awake", "s:OnEnable", "d:Awake", "d:OnEnable"));
  EXPECT_TRUE(deep.activeInHierarchy());
  EXPECT_FALSE(hidden.activeInHierarchy());
  hidden.SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("h:Awake", "h:OnEnable"));
}

// A disabled component never gets OnEnable, but a routine it started must still end when its object
// is switched off.
TEST_F(LifecycleTest, HidingStopsTheRoutinesOfADisabledComponent) {
  SceneObject& object = SceneObject::Create("a");
  Probe& probe = object.AddComponent<Probe>(journal, "a", false);
  probe.SetEnabled(false);
  int ticks = 0;
  // The counter comes in as a parameter so that the coroutine frame holds the reference itself. A
  // captured one would live in the lambda object, which the routine does not keep alive.
  auto count = [](int& ticks) -> engine::Routine {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  };
  probe.StartCoroutine(count(ticks));
  app.Step(kFrame);
  // StartCoroutine runs the body up to its first wait, which makes one tick, and the frame adds
  // the second.
  ASSERT_EQ(ticks, 2);
  object.SetActive(false);
  // Two more frames would bring the count to 4 if the routine were still running.
  app.Step(kFrame);
  app.Step(kFrame);
  EXPECT_EQ(ticks, 2);
}

// A routine started by a component still waiting for its build ends when the build leaves its object
// hidden; the component itself wakes only when shown, even inside a later build.
TEST_F(LifecycleTest, HiddenByItsBuildARoutineEndsAndTheComponentWakesWhenShown) {
  SceneObject& object = SceneObject::Create("a");
  int ticks = 0;
  auto count = [](int& ticks) -> engine::Routine {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  };
  {
    engine::BuildScope build;
    Probe& probe = object.AddComponent<Probe>(journal, "a", false);
    // The first pass runs at once, even inside the build, so the count is already 1 when the
    // object is hidden.
    probe.StartCoroutine(count(ticks));
    object.SetActive(false);
  }
  EXPECT_THAT(journal.Take(), IsEmpty());
  app.Step(kFrame);
  EXPECT_EQ(ticks, 1) << "the routine ended with the build that hid its object";
  {
    // An open build does not delay this component, whose own build is over. The journal is
    // therefore read before the scope closes.
    engine::BuildScope later;
    object.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a:Awake", "a:OnEnable"));
  }
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameWithoutLateUpdateFirst) {
  SceneObject& spawner = SceneObject::Create("spawner");
  // The false keeps Update and LateUpdate out of the journal, while onUpdate is still called.
  Probe& probe = spawner.AddComponent<Probe>(journal, "s", false);
  probe.onUpdate = [&](Probe& self) {
    // The first Step counts as frame 1, so the object is spawned once and not again in the second
    // step.
    if (engine::Time::frameCount() == 1) SceneObject::Create("late").AddComponent<Probe>(journal, "late");
    (void)self;
  };
  journal.Take();

  app.Step(kFrame);
  // The newcomer awakes inside the running Update but gets no LateUpdate in that frame, since it
  // has not had Start yet.
  EXPECT_THAT(journal.Take(), ElementsAre("s:Start", "late:Awake", "late:OnEnable"));
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("late:Start", "late:Update", "late:LateUpdate"));
}

TEST_F(LifecycleTest, FixedUpdateRunsBeforeUpdateAndFollowsStart) {
  SceneObject::Create("a").AddComponent<Probe>(journal, "a").logFixed = true;
  journal.Take();
  // A step of 0.02 s yields exactly one FixedUpdate here, and Start still comes ahead of it.
  app.Step(0.02);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, DeferredDestroyRunsAtEndOfFrameChildrenFirst) {
  SceneObject& parent = SceneObject::Create("p");
  SceneObject& child = SceneObject::Create("c", &parent.transform());
  parent.AddComponent<Probe>(journal, "p", false);
  child.AddComponent<Probe>(journal, "c", false);
  engine::Ref<SceneObject> parentRef(parent);
  engine::Ref<SceneObject> childRef(child);
  app.Step(kFrame);
  journal.Take();

  // Called between frames, so the object lives through the whole next step and goes at its end.
  engine::Destroy(parent);
  EXPECT_TRUE(parentRef);  // still usable until the frame ends
  app.Step(kFrame);
  // Disabling runs from the parent down, destruction from the child up, so a parent's OnDestroy
  // runs after its child's.
  EXPECT_THAT(journal.Take(), ElementsAre("p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheVictimsUpdate) {
  // Created before the victim so that its Update comes first. Both probes get Start before either
  // Update, which is why v:Start still appears.
  SceneObject& killer = SceneObject::Create("killer");
  SceneObject& victim = SceneObject::Create("victim");
  Probe& k = killer.AddComponent<Probe>(journal, "k");
  victim.AddComponent<Probe>(journal, "v");
  engine::Ref<SceneObject> victimRef(victim);
  k.onUpdate = [&](Probe&) {
    // The Ref turns false once its object is destroyed, so the check keeps a later call from
    // dereferencing it.
    if (victimRef) engine::DestroyImmediate(*victimRef);
  };
  journal.Take();
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(),
              ElementsAre("k:Start", "v:Start", "k:Update", "v:OnDisable", "v:OnDestroy", "k:LateUpdate"));
  EXPECT_FALSE(victimRef);
}

TEST_F(LifecycleTest, ComponentDestroyingItsOwnObjectInAwakeLeavesNoTrace) {
  SceneObject& object = SceneObject::Create("dup");
  engine::Ref<SceneObject> ref(object);
  // Setting onAwake after AddComponent works because the template delays Awake until the builder
  // returns.
  const engine::Template<Probe> make = [&]() -> Probe& {
    Probe& probe = SceneObject::Create("dup").AddComponent<Probe>(journal, "dup");
    probe.onAwake = [](Probe& self) { engine::DestroyImmediate(self.gameObject()); };
    return probe;
  };
  Probe& made = engine::Instantiate(make);
  // The destroyed probe can still be asked whether it is alive because its memory stays until the
  // next step. The reference must not be used after that.
  EXPECT_FALSE(made.IsAlive());
  // OnEnable is skipped after the destruction in Awake, and so is OnDisable, which would have
  // nothing to undo.
  EXPECT_THAT(journal.Take(), ElementsAre("dup:Awake", "dup:OnDestroy"));
  EXPECT_TRUE(ref);
  EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 0u);
  app.Step(kFrame);  // the memory goes here; ASan checks nothing touched it after
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject& object = SceneObject::Create("a");
  Probe& first = object.AddComponent<Probe>(journal, "first", false);
  object.AddComponent<Probe>(journal, "second", false);
  journal.Take();
  engine::Destroy(first);
  // Destroy is deferred, so the component is still counted, and it even gets its Start in the
  // coming frame.
  EXPECT_EQ(object.GetComponents<Probe>().size(), 2u);
  app.Step(kFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("first:Start", "second:Start", "first:OnDisable", "first:OnDestroy"));
  ASSERT_EQ(object.GetComponents<Probe>().size(), 1u);
}

TEST_F(LifecycleTest, TimedDestroyWaitsForScaledTime) {
  SceneObject& object = SceneObject::Create("a");
  engine::Ref<SceneObject> ref(object);
  engine::Ref<Probe> part(SceneObject::Create("b").AddComponent<Probe>(journal, "b", false));
  engine::Destroy(object, 0.1f);
  engine::Destroy(*part, 0.05f);
  // Set after both Destroy calls, yet it stretches their delays: the wait is counted in game time
  // as it passes.
  engine::Time::SetTimeScale(0.5f);
  auto stepFrames = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) app.Step(0.02);  // 0.01 s of game time each
  };
  // Game time reaches 0.04 s, then 0.07 s and 0.12 s after the next two batches. The delays of
  // 0.05 s and 0.1 s fall between these checks, so rounding cannot decide the result.
  stepFrames(4);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(part);
  stepFrames(3);
  EXPECT_FALSE(part);
  EXPECT_TRUE(ref);
  stepFrames(5);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, GraftingOntoADyingObjectIsRefused) {
  SceneObject& object = SceneObject::Create("dying");
  Probe& probe = object.AddComponent<Probe>(journal, "d");
  probe.onDestroy = [](Probe& self) { SceneObject::Create("orphan", &self.transform()); };
  // The death test runs its statement in a child process, so here the object is still alive. The
  // callback must be cleared afterwards, or the teardown of the app would run into the same abort.
  EXPECT_DEATH(engine::DestroyImmediate(object), "being destroyed");
  probe.onDestroy = nullptr;
}

TEST_F(LifecycleTest, PauseReachesAwakeComponentsOnActiveObjectsOnce) {
  Probe& awake = SceneObject::Create("a").AddComponent<Probe>(journal, "a");
  SceneObject& off = SceneObject::Create("b");
  off.SetActive(false);
  Probe& sleeping = off.AddComponent<Probe>(journal, "b");
  journal.Take();

  app.SetPaused(true);
  // Repeating the current state is not passed on, so awake records one true.
  app.SetPaused(true);
  app.SetPaused(false);
  EXPECT_THAT(awake.pauses, ElementsAre(true, false));
  // This probe has never had Awake, because its object was off when it was added.
  EXPECT_THAT(sleeping.pauses, IsEmpty());
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> errors;
  // The sink refers to the local errors vector, so the previous one must be put back before this
  // test returns.
  auto previous = engine::Debug::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  });
  Probe& bad = SceneObject::Create("bad").AddComponent<Probe>(journal, "bad");
  // Created after the throwing probe, so its Update shows that the rest of the phase still runs.
  SceneObject::Create("good").AddComponent<Probe>(journal, "good");
  bad.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  journal.Take();
  app.Step(kFrame);
  engine::Debug::SetSink(std::move(previous));
  EXPECT_THAT(errors, ElementsAre("Exception in Update: boom"));
  // The exception costs the bad probe no more than the rest of that one call; its LateUpdate
  // follows in the same frame.
  EXPECT_THAT(journal.Take(), ElementsAre("bad:Start", "good:Start", "bad:Update", "good:Update", "bad:LateUpdate",
                                          "good:LateUpdate"));
}

}  // namespace
}  // namespace enginetest
