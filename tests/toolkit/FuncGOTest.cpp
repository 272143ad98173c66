/*
 * Drives the coroutines and the event trigger helper of FuncGO frame by frame on the simulated
 * clock. Coroutines are started on a Host component, so their life is tied to that component and
 * its object. The callbacks only count or record, and each test reads the result between steps.
 */
#include "toolkit/FuncGO.h"

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"

namespace toolkit_test {
namespace {

using ::testing::ElementsAre;
using Vel_Package::FuncGO;

class Host : public engine::Component {};

class FuncGOTest : public EngineTest {
 protected:
  // The application lives in the base class and is therefore constructed before this initializer
  // creates an object.
  Host& host = engine::SceneObject::Create("Host").AddComponent<Host>();
  int runs = 0;
};

TEST_F(FuncGOTest, DelayCoroutineWaitsGameTime) {
  engine::Time::SetTimeScale(0.5f);
  host.StartCoroutine(FuncGO::DelayCoroutine([this] { ++runs; }, 1.0f));
  // 1 s of game time at half speed: 2 s of frames.
  for (int frame = 0; frame < 7; ++frame) Step(0.25);
  // Seven frames give 7 * 0.25 * 0.5 = 0.875 s of game time, short of the 1 s delay; two more
  // reach 1.125 s.
  EXPECT_EQ(runs, 0);
  Step(0.25);
  Step(0.25);
  EXPECT_EQ(runs, 1);
  // Another full second of game time, enough for a repeating delay to show itself.
  for (int frame = 0; frame < 8; ++frame) Step(0.25);
  EXPECT_EQ(runs, 1);
}

TEST_F(FuncGOTest, StoppingTheHostCancelsTheDelay) {
  host.StartCoroutine(FuncGO::DelayCoroutine([this] { ++runs; }, 0.5f));
  Step(0.25);
  host.StopAllCoroutines();
  for (int frame = 0; frame < 4; ++frame) Step(0.25);
  EXPECT_EQ(runs, 0);

  host.StartCoroutine(FuncGO::DelayCoroutine([this] { ++runs; }, 0.5f));
  // Deactivating the object has to cancel the coroutine just as an explicit stop does; the four
  // frames cover 1 s, twice the delay.
  host.gameObject().SetActive(false);
  for (int frame = 0; frame < 4; ++frame) Step(0.25);
  EXPECT_EQ(runs, 0);
}

TEST_F(FuncGOTest, WaitCoroutineRunsOnceInTheFirstFrameTheConditionHolds) {
  // Declared outside the loop because the condition and the action both read it by reference.
  int frame = 0, checks = 0;
  std::vector<int> ranAt;
  host.StartCoroutine(FuncGO::WaitCoroutine([&] { ++checks; return frame >= 3; }, [&] { ranAt.push_back(frame); }));
  for (frame = 1; frame <= 6; ++frame) Step();
  EXPECT_THAT(ranAt, ElementsAre(3));
  // Once per frame, stopping with the first true.
  EXPECT_LE(checks, 4);
}

TEST_F(FuncGOTest, AddEventTriggerAddsEntriesAndKeepsTheOldOnes) {
  std::vector<std::string> heard;
  auto& button = engine::SceneObject::Create("Button");
  FuncGO::AddEventTrigger(button.transform(), engine::EventTriggerType::PointerDown, [&] { heard.push_back("down"); });
  FuncGO::AddEventTrigger(button.transform(), engine::EventTriggerType::PointerUp, [&] { heard.push_back("up"); });
  FuncGO::AddEventTrigger(button.transform(), engine::EventTriggerType::PointerDown, [&] { heard.push_back("down 2"); });
  // All three calls share one EventTrigger, and the two PointerDown entries stay separate instead
  // of replacing each other.
  ASSERT_EQ(button.GetComponents<engine::EventTrigger>().size(), 1u);
  auto* trigger = button.GetComponent<engine::EventTrigger>();
  EXPECT_EQ(trigger->triggers.size(), 3u);

  trigger->OnPointerDown({.pointerId = 0, .position = {10, 20}});
  EXPECT_THAT(heard, ElementsAre("down", "down 2"));
  trigger->OnPointerUp({});
  EXPECT_THAT(heard, ElementsAre("down", "down 2", "up"));

  button.SetActive(false);
  // Even when called directly, the trigger ignores events while its object is inactive, so the
  // count stays at 3.
  trigger->OnPointerDown({});
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
}  // namespace toolkit_test
