#include "toolkit/VelMonoSingleton.h"

#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace toolkit_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts its hooks; every test uses its own T, since the registered instance is per class.
template <int N>
class Manager : public Vel_Package::VelMonoSingleton<Manager<N>> {
 public:
  int inits = 0;
  int loads = 0;

 protected:
  void Init() override { ++inits; }
  void LoadInAwake() override { ++loads; }
};

using SingletonTest = EngineTest;

TEST_F(SingletonTest, CreatedFirstRunsBothHooksOnce) {
  auto& manager = engine::SceneObject::Create("Managers").AddComponent<Manager<1>>();
  EXPECT_EQ(Manager<1>::Instance(), &manager);
  Step();
  EXPECT_EQ(manager.inits, 1);
  EXPECT_EQ(manager.loads, 1);
  EXPECT_FALSE(manager.IsTemporaryInstance());
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(SingletonTest, SecondInstanceDestroysItsWholeObjectAtOnce) {
  auto& first = engine::SceneObject::Create("First").AddComponent<Manager<2>>();
  auto& secondObject = engine::SceneObject::Create("Second");
  auto& child = engine::SceneObject::Create("Child", &secondObject.transform());
  engine::Ref<engine::SceneObject> secondRef(secondObject), childRef(child);

  auto& second = secondObject.AddComponent<Manager<2>>();
  // Gone before AddComponent returns, not at the end of the frame.
  EXPECT_FALSE(secondRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(Manager<2>::Instance(), &first);
  EXPECT_THAT(log.Texts(),
              ElementsAre("Another instance of toolkit_test::Manager<2> is already exist! Destroying self..."));
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(first.inits, 1);
  Step();
}

TEST_F(SingletonTest, MissingInstanceIsMadeOnceAsATemporaryOne) {
  Manager<3>* made = Manager<3>::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsTemporaryInstance());
  EXPECT_EQ(made->gameObject().name(), "Temp Instance of toolkit_test::Manager<3>");
  // Its own Awake registered it, so both hooks ran there.
  EXPECT_EQ(made->inits, 1);
  EXPECT_EQ(made->loads, 1);

  EXPECT_EQ(Manager<3>::Instance(), made);
  Step();
  EXPECT_EQ(Manager<3>::Instance(), made);
  EXPECT_THAT(log.Texts(), ElementsAre("No instance of toolkit_test::Manager<3>, a temporary one is created."));
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
}

TEST_F(SingletonTest, LookupBeforeAwakeGivesInitButNeverLoadInAwake) {
  Manager<4>* found = nullptr;
  {
    // Inside a build, Awake waits until the whole tree exists; a lookup from there comes first.
    engine::BuildScope build;
    auto& manager = engine::SceneObject::Create("Managers").AddComponent<Manager<4>>();
    found = Manager<4>::Instance();
    EXPECT_EQ(found, &manager);
    EXPECT_EQ(manager.inits, 1);
  }
  Step();
  EXPECT_EQ(found->inits, 1);
  EXPECT_EQ(found->loads, 0);
  EXPECT_FALSE(found->IsTemporaryInstance());
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(SingletonTest, InactiveComponentsAreNotFound) {
  auto& hidden = engine::SceneObject::Create("Hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Manager<5>>();
  Manager<5>* made = Manager<5>::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsTemporaryInstance());
}

// Scene switches: a kept manager survives and the menu scene's own copy of it stands down; an unkept
// one goes with its scene and the next scene's copy takes over.
TEST_F(SingletonTest, SceneSwitchKeepsOnlyMarkedInstances) {
  engine::SceneManager::RegisterScene("Singleton Menu", [](engine::Scene&) {
    engine::SceneObject::Create("Kept").AddComponent<Manager<6>>().dontDestroyOnLoad = true;
    engine::SceneObject::Create("Unkept").AddComponent<Manager<7>>();
  });
  engine::SceneManager::LoadScene("Singleton Menu");
  Step();
  Step();
  Manager<6>* kept = Manager<6>::Instance();
  Manager<7>* unkept = Manager<7>::Instance();
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(unkept, nullptr);
  engine::Ref<Manager<7>> unkeptRef(unkept);

  engine::SceneManager::LoadScene("Singleton Menu");
  Step();
  Step();
  EXPECT_EQ(Manager<6>::Instance(), kept);
  EXPECT_EQ(kept->inits, 1);
  EXPECT_FALSE(unkeptRef);
  Manager<7>* next = Manager<7>::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->IsTemporaryInstance());
  EXPECT_EQ(next->loads, 1);
  EXPECT_THAT(log.Texts(),
              ElementsAre("Another instance of toolkit_test::Manager<6> is already exist! Destroying self..."));
}

}  // namespace toolkit_test
