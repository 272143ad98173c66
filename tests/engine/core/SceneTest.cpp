// Scene loading: alone or on top, asynchronous progress, unloads and objects kept across loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

using engine::LoadSceneMode;
using engine::SceneManager;
using engine::SceneObject;
using ::testing::ElementsAre;

// Registers two small scenes by name, asks SceneManager to load or unload them, and steps frames
// to let the requests take effect. Requests are queued and carried out during Step, one after
// another, so tests step once for each plain load and use Follow for the asynchronous ones. The
// builders write to the same journal as their probes, which shows the order of teardown, building
// and callbacks. Later tests cover persistent objects, templates, refused requests and the change
// of active scene.
constexpr double kFrame = 1.0 / 60;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Menu Scene", "Gameplay Scene"}) {
      // `name` is captured as a pointer to a string literal, so it stays valid after the loop,
      // when the builder finally runs.
      SceneManager::RegisterScene(name, [this, name](engine::Scene& scene) {
        journal.lines.push_back(std::string("build ") + scene.name());
        SceneObject& root = SceneObject::Create(std::string(name) + " root");
        // Set after AddComponent returns, yet Awake has to see 1: callbacks of a scene being built
        // wait until the builder is through.
        root.AddComponent<Probe>(journal, name, false).value = 1;
        // Gives the scene a second object that is not a root, so the root counts of 1 below tell
        // roots from objects.
        SceneObject::Create("child", &root.transform());
      });
    }
  }
  // Steps until the operation is done and returns the progress seen after each frame.
  std::vector<float> Follow(const engine::AsyncOperation& operation) {
    std::vector<float> seen;
    // The cap of 20 frames keeps a stuck operation from hanging the test. An operation that is
    // already done gives an empty list.
    for (int i = 0; i < 20 && !operation.isDone(); ++i) {
      app.Step(kFrame);
      seen.push_back(operation.progress());
    }
    return seen;
  }

  // Outlives app, because probes still write their OnDisable and OnDestroy lines into it during
  // teardown.
  Journal journal;
  engine::Application app;
};

TEST_F(SceneTest, SingleLoadReplacesEveryLoadedSceneAndBecomesActive) {
  SceneObject::Create("leftover").AddComponent<Probe>(journal, "leftover", false);
  SceneManager::LoadScene("Menu Scene");
  EXPECT_EQ(SceneManager::GetSceneByName("Menu Scene"), nullptr);  // not before the end of the frame
  journal.Take();
  app.Step(kFrame);
  // The leftover object still gets its Start in this frame. It is then torn down before the new
  // scene is built, so the two never overlap.
  EXPECT_THAT(journal.Take(), ElementsAre("leftover:Start", "leftover:OnDisable", "leftover:OnDestroy",
                                          "build Menu Scene", "Menu Scene:Awake", "Menu Scene:OnEnable"));
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu Scene");
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
  EXPECT_EQ(engine::FindObjectOfType<Probe>()->valueSeenInAwake, 1);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndBuildsIntoItsOwn) {
  SceneManager::LoadScene("Menu Scene");
  app.Step(kFrame);
  auto operation = SceneManager::LoadSceneAsync("Gameplay Scene", LoadSceneMode::Additive);
  ASSERT_TRUE(operation);
  // Compared exactly, frame by frame: the load is done in the third Step.
  EXPECT_THAT(Follow(*operation), ElementsAre(0.45f, 0.9f, 1.0f));
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu Scene");
  engine::Scene* gameplay = SceneManager::GetSceneByName("Gameplay Scene");
  ASSERT_NE(gameplay, nullptr);
  EXPECT_EQ(gameplay->GetRoot(0).name(), "Gameplay Scene root");
  // The menu still has its single root, so the builder's objects went into the gameplay scene
  // although it was not the active one.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST_F(SceneTest, AsyncUnloadReportsProgressThenDestroysTheScene) {
  SceneManager::LoadScene("Menu Scene");
  SceneManager::LoadScene("Gameplay Scene", LoadSceneMode::Additive);
  // Two loads are queued and take turns, so it takes two Steps to have both scenes in place.
  app.Step(kFrame);
  app.Step(kFrame);
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  // A Ref instead of a pointer, so the test can ask after the unload whether the root is gone.
  engine::Ref<SceneObject> root(SceneManager::GetSceneByName("Gameplay Scene")->GetRoot(0));
  journal.Take();

  auto operation = SceneManager::UnloadSceneAsync("Gameplay Scene");
  ASSERT_TRUE(operation);
  int completions = 0;
  // Runs once, when the operation already reads as done and the scene can no longer be found by
  // name.
  operation->OnCompleted([&](engine::AsyncOperation& done) {
    ++completions;
    EXPECT_TRUE(done.isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Gameplay Scene"), nullptr);
  });
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Gameplay Scene"), operation);  // asked twice, one operation
  EXPECT_THAT(Follow(*operation), ElementsAre(0.5f, 1.0f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(root);
  // The scene was built at the end of the last Step, so its probe starts in the first frame of the
  // unload, before being destroyed.
  EXPECT_THAT(journal.Take(),
              ElementsAre("Gameplay Scene:Start", "Gameplay Scene:OnDisable", "Gameplay Scene:OnDestroy"));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, OperationsRunOneAfterAnotherInOrder) {
  SceneManager::LoadScene("Menu Scene");
  auto load = SceneManager::LoadSceneAsync("Gameplay Scene", LoadSceneMode::Additive);
  app.Step(kFrame);
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);  // waits for the menu load
  // The same three values as for a load on its own: time spent in the queue adds no progress.
  EXPECT_THAT(Follow(*load), ElementsAre(0.45f, 0.9f, 1.0f));
}

TEST_F(SceneTest, DontDestroyOnLoadKeepsTheWholeTreeAcrossSingleLoads) {
  SceneManager::LoadScene("Menu Scene");
  app.Step(kFrame);
  // Created in the active menu scene, so without the next calls it would go with that scene.
  SceneObject& host = SceneObject::Create("MainThread");
  SceneObject& part = SceneObject::Create("part", &host.transform());
  Probe& kept = part.AddComponent<Probe>(journal, "kept", false);
  engine::DontDestroyOnLoad(part);  // a child asks: its root goes along
  EXPECT_EQ(&host.scene(), &SceneManager::PersistentScene());
  int ticks = 0;
  kept.StartCoroutine([](int& ticks) -> engine::Routine {
    while (true) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  }(ticks));

  SceneManager::LoadScene("Gameplay Scene");
  app.Step(kFrame);
  EXPECT_TRUE(kept.IsAlive());
  EXPECT_EQ(SceneManager::GetSceneByName("Menu Scene"), nullptr);
  app.Step(kFrame);
  // One tick at the start and one in each of the two Steps, so the routine did not miss a frame
  // during the load.
  EXPECT_EQ(ticks, 3);
  // The kept probe and the one on the gameplay root; the menu's probe went with its scene.
  EXPECT_EQ(engine::FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(SceneTest, TemplateBuiltIntoAnAdditiveSceneLeavesWithIt) {
  SceneManager::LoadScene("Menu Scene");
  SceneManager::LoadScene("Gameplay Scene", LoadSceneMode::Additive);
  app.Step(kFrame);
  app.Step(kFrame);
  engine::Scene& gameplay = *SceneManager::GetSceneByName("Gameplay Scene");
  const engine::Template<SceneObject> arena = []() -> SceneObject& { return SceneObject::Create("arena"); };
  // Objects the template creates go into the scene passed here instead of the active one, and this
  // lasts just for the call, as the "after" object shows.
  engine::Ref<SceneObject> made(engine::Instantiate(arena, gameplay));
  EXPECT_EQ(&made->scene(), &gameplay);
  EXPECT_EQ(SceneObject::Create("after").scene().name(), "Menu Scene");  // the active scene again

  Follow(*SceneManager::UnloadSceneAsync(gameplay));
  EXPECT_FALSE(made);
}

TEST_F(SceneTest, UnknownOrLastScenesAreRefusedWithAMessage) {
  std::vector<std::string> lines;
  // The sink holds a reference to `lines`, so the previous one has to be put back before the test
  // returns. EXPECT is used in between because a failed ASSERT would return early and skip that.
  auto previous = engine::Debug::SetSink([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Gameplay Scene"), nullptr);
  // No load was requested in this test, so the active scene is the one the application starts
  // with, and the last one left.
  EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr);
  engine::Debug::SetSink(std::move(previous));
  EXPECT_THAT(lines, ElementsAre("Scene 'Nowhere' is not registered.",
                                 "Scene 'Gameplay Scene' is not loaded; nothing to unload.",
                                 "The last loaded scene cannot be unloaded."));
}

TEST_F(SceneTest, UnloadingTheActiveScenePassesTheRoleOn) {
  SceneManager::LoadScene("Menu Scene");
  SceneManager::LoadScene("Gameplay Scene", LoadSceneMode::Additive);
  app.Step(kFrame);
  app.Step(kFrame);
  // The menu scene is the active one, having been loaded first and alone; with it gone the
  // remaining scene takes over.
  auto operation = SceneManager::UnloadSceneAsync("Menu Scene");
  Follow(*operation);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay Scene");
  EXPECT_THAT(SceneManager::GetActiveScene().GetRootGameObjects(), ::testing::SizeIs(1));
}

}  // namespace
}  // namespace enginetest
