// The bus inside a running application: delays on the real clock, owners that go away, scene objects
// as data.
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "toolkit/VelEventManager.h"

namespace toolkit_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Vel_Package::VelEventManager;

class Screen : public engine::Component {
 public:
  int heard = 0;
  void OnCoins() { ++heard; }
};

class BusEngineTest : public EngineTest {
 protected:
  // Listeners are static state and these callbacks capture the fixture, so they are cleared before
  // a test and again before the fixture goes away.
  void SetUp() override { VelEventManager::StopAllListeners(); }
  void TearDown() override { VelEventManager::StopAllListeners(); }
  std::vector<std::string> calls;
};

TEST_F(BusEngineTest, DelayedEmitWaitsRealTimeWhateverTheTimeScale) {
  Step();
  VelEventManager::StartListening("Delayed", [this] { calls.push_back("early"); });
  VelEventManager::EmitEvent("Delayed", 0.5f);
  // Added after the emit, still there when it lands: it runs too.
  VelEventManager::StartListening("Delayed", [this] { calls.push_back("late"); });

  // A zero time scale and then a pause stop game time, yet both 0.2 s steps must count towards the
  // delay.
  engine::Time::SetTimeScale(0.0f);
  Step(0.2);
  app.SetPaused(true);
  Step(0.2);
  app.SetPaused(false);
  EXPECT_THAT(calls, IsEmpty());
  // Brings the total to 0.45 s, just short of the 0.5 s delay; the 0.06 s step further down passes
  // it at 0.51 s.
  Step(0.05);
  EXPECT_THAT(calls, IsEmpty());
  Step(0.06);
  EXPECT_THAT(calls, ElementsAre("early", "late"));
  // A delayed emit lands once, so a further second adds nothing.
  Step(1.0);
  EXPECT_THAT(calls, ElementsAre("early", "late"));
}

TEST_F(BusEngineTest, DelayedEmitsLandInDueOrder) {
  VelEventManager::StartListening("A", [this] { calls.push_back("A"); });
  VelEventManager::StartListening("B", [this] { calls.push_back("B"); });
  VelEventManager::EmitEvent("A", 0.3f);
  VelEventManager::EmitEvent("B", 0.1f);
  VelEventManager::EmitEvent("A", 0.1f);
  // One long step passes every due time. B and the second A are both due at 0.1 s and run in the
  // order they were emitted; the A due at 0.3 s comes last although it was emitted first.
  Step(0.5);
  EXPECT_THAT(calls, ElementsAre("B", "A", "A"));
}

TEST_F(BusEngineTest, DelayedDataIsStoredAtOnce) {
  VelEventManager::StartListening("Score", [this] { calls.push_back(std::to_string(VelEventManager::GetDataInt("Score"))); });
  VelEventManager::EmitEventData("Score", 0.25f, 40);
  // The value is readable before the delay has passed; only the callback waits.
  EXPECT_EQ(VelEventManager::GetDataInt("Score"), 40);
  EXPECT_THAT(calls, IsEmpty());
  Step(0.3);
  EXPECT_THAT(calls, ElementsAre("40"));
}

TEST_F(BusEngineTest, CallbacksOfDestroyedComponentsAreSkipped) {
  auto& screen = engine::SceneObject::Create("Home").AddComponent<Screen>();
  auto& other = engine::SceneObject::Create("Shop").AddComponent<Screen>();
  VelEventManager::StartListening("Coins", {&screen, &Screen::OnCoins});
  // The lambda never touches the screen, but naming it as owner ties the callback to its lifetime.
  VelEventManager::StartListening("Coins", {screen, [this] { calls.push_back("lambda"); }});
  VelEventManager::StartListening("Coins", {&other, &Screen::OnCoins});
  VelEventManager::EmitEvent("Coins");
  EXPECT_EQ(screen.heard, 1);
  EXPECT_THAT(calls, ElementsAre("lambda"));

  engine::DestroyImmediate(screen.gameObject());
  // Both callbacks owned by the destroyed screen are skipped, while the one on the other screen
  // still runs. The destroyed component's own counter is not read again.
  VelEventManager::EmitEvent("Coins");
  EXPECT_THAT(calls, ElementsAre("lambda"));
  EXPECT_EQ(other.heard, 2);
  Step();
  VelEventManager::EmitEvent("Coins");
  EXPECT_EQ(other.heard, 3);

  // The same component and method, made again, stops it.
  VelEventManager::StopListening("Coins", {&other, &Screen::OnCoins});
  VelEventManager::EmitEvent("Coins");
  EXPECT_EQ(other.heard, 3);
}

TEST_F(BusEngineTest, SceneObjectDataReadsNullOnceDestroyed) {
  auto& tile = engine::SceneObject::Create("Tile");
  // Stored as a Ref, not a raw pointer, so that the getter can tell when the object is gone.
  VelEventManager::SetData("Picked", engine::Ref<engine::SceneObject>(tile));
  EXPECT_EQ(VelEventManager::GetDataSceneObject("Picked"), &tile);
  engine::DestroyImmediate(tile);
  EXPECT_EQ(VelEventManager::GetDataSceneObject("Picked"), nullptr);
  // A value of another type reads as null too, the same as a name that was never stored.
  VelEventManager::SetData("Picked", 3);
  EXPECT_EQ(VelEventManager::GetDataSceneObject("Picked"), nullptr);
  EXPECT_EQ(VelEventManager::GetDataSceneObject("Never stored"), nullptr);
}

}  // namespace
}  // namespace toolkit_test
