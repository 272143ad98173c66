/*
 * Checks that the component passes its lifecycle calls on to lists of listeners, in the engine's
 * order. Listeners write words into a list, which the tests clear between phases and compare after
 * each step.
 */
#include "toolkit/BlankBehaviour.h"

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/core/Template.h"

namespace toolkit_test {
namespace {

using ::testing::ElementsAre;
using Vel_Package::BlankBehaviour;

// Outlives the application, whose teardown still raises onDisable and onDestroy.
struct Heard {
  std::vector<std::string> heard;
};

// Base classes are destroyed in reverse order, so Heard must come first to still exist while
// EngineTest shuts down.
class BlankBehaviourTest : public Heard, public EngineTest {
 protected:
  // Built through a template, so the events are wired before the component wakes.
  BlankBehaviour& Build() {
    engine::Template<BlankBehaviour> make = [this]() -> BlankBehaviour& {
      auto& blank = engine::SceneObject::Create("Blank").AddComponent<BlankBehaviour>();
      // Makes a listener that appends its own word to the list.
      auto record = [this](const char* what) { return [this, what] { heard.push_back(what); }; };
      blank.events.onAwake.push_back(record("awake"));
      blank.events.onStart.push_back(record("start"));
      blank.events.onEnable.push_back(record("enable"));
      blank.events.onUpdate.push_back(record("update"));
      blank.events.onFixedUpdate.push_back(record("fixed"));
      blank.events.onDisable.push_back(record("disable"));
      blank.events.onDestroy.push_back(record("destroy"));
      return blank;
    };
    return engine::Instantiate(make);
  }
};

TEST_F(BlankBehaviourTest, RaisesEachLifecycleEvent) {
  BlankBehaviour& blank = Build();
  EXPECT_THAT(heard, ElementsAre("awake", "enable"));

  heard.clear();
  Step(0.02);  // one fixed step of 50 Hz
  EXPECT_THAT(heard, ElementsAre("start", "fixed", "update"));

  heard.clear();
  blank.gameObject().SetActive(false);
  // A step while inactive adds no update to the list, as the check below shows.
  Step();
  blank.gameObject().SetActive(true);
  EXPECT_THAT(heard, ElementsAre("disable", "enable"));

  heard.clear();
  // The reference turns false once the object is gone, which shows when the destruction really
  // happens.
  engine::Ref<engine::SceneObject> object(blank.gameObject());
  blank.Destroy();
  EXPECT_TRUE(object);  // not before the end of the frame
  Step(0.001);
  EXPECT_FALSE(object);
  EXPECT_EQ(heard.back(), "destroy");
  // Only the last two entries are compared, since the step may raise updates before the object
  // goes.
  EXPECT_THAT(std::vector<std::string>(heard.end() - 2, heard.end()), ElementsAre("disable", "destroy"));
}

TEST_F(BlankBehaviourTest, AListenerMayAddAnotherWhileRaised) {
  BlankBehaviour& blank = Build();
  heard.clear();
  // The first step only adds a listener. The second raises that one and adds another, so "late" is
  // heard once. If a new listener already ran in the raise that added it, the count would be
  // three.
  blank.events.onUpdate.push_back([&] { blank.events.onUpdate.push_back([&] { heard.push_back("late"); }); });
  Step(0.001);
  Step(0.001);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "late"), 1);
}

}  // namespace
}  // namespace toolkit_test
