// The small component pieces: GetOrAddComponent, DontDestroy, MainThread as a routine host.
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/core/SceneManager.h"
#include "toolkit/DontDestroy.h"
#include "toolkit/FuncGO.h"
#include "toolkit/MainThread.h"
#include "toolkit/VelExtensions.h"

namespace toolkit_test {
namespace {

using Vel_Package::VelExtensions;

// Has no state of its own, so the tests can tell two instances apart only by address.
class Marker : public engine::Component {};

using ComponentHelpersTest = EngineTest;

TEST_F(ComponentHelpersTest, GetOrAddComponentAddsOnlyWhenMissing) {
  auto& object = engine::SceneObject::Create("Target");
  Marker& added = VelExtensions::GetOrAddComponent<Marker>(&object);
  // Equal addresses show that the second call hands back the existing component; the count below
  // rules out a second one attached unnoticed.
  EXPECT_EQ(&VelExtensions::GetOrAddComponent<Marker>(&object), &added);
  EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);

  try {
    VelExtensions::GetOrAddComponent<Marker>(nullptr);
    FAIL() << "a null target must be refused";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Target gameobject must not be null.");
  }
}

TEST_F(ComponentHelpersTest, DontDestroyAndMainThreadOutliveSceneSwitches) {
  int ticks = 0;
  // Declared out here because the scene builder fills them by reference when the scene loads. A
  // Ref tests false once its object is destroyed, which is how survival is checked after the
  // switch.
  engine::Ref<engine::SceneObject> kept, dropped;
  engine::SceneManager::RegisterScene("Helpers Start", [&](engine::Scene&) {
    auto& music = engine::SceneObject::Create("Music");
    music.AddComponent<Vel_Package::DontDestroy>();
    kept = music;
    dropped = engine::SceneObject::Create("Scenery");
    auto& host = engine::SceneObject::Create("Main Thread").AddComponent<Vel_Package::MainThread>();
    host.dontDestroyOnLoad = true;
  });
  engine::SceneManager::RegisterScene("Helpers Other", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Helpers Start");
  Step();
  Step();
  ASSERT_TRUE(kept);
  Vel_Package::MainThread* host = Vel_Package::MainThread::Instance();
  ASSERT_NE(host, nullptr);
  // Started before the switch, so the tick can only arrive if both the host and its running
  // coroutine survive the scene change.
  host->StartCoroutine(Vel_Package::FuncGO::DelayCoroutine([&] { ++ticks; }, 0.1f));

  engine::SceneManager::LoadScene("Helpers Other");
  // Twelve frames of 1/60 s make 0.2 s, twice the 0.1 s delay, which leaves room to notice a
  // second tick.
  for (int frame = 0; frame < 12; ++frame) Step();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(Vel_Package::MainThread::Instance(), host);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace toolkit_test
