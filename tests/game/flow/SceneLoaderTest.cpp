/*
 * Drives the scene loader's coroutines frame by frame and checks that there is one gameplay scene
 * at the end however often it is asked for, that progress and callbacks arrive as promised, and
 * that the menu takes the place of the other scenes. The fixture registers small scenes under the
 * loader's names and starts the coroutines on a host object that survives scene changes. Frames
 * moves the engine on, and Count then reads the result from the scene manager.
 */
#include "manager/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "toolkit/EngineFixture.h"

namespace {

using Ryzo::Scripts::Manager::SceneLoader;

// Has no behaviour of its own; it is here because a coroutine is started on a component.
class Host : public engine::Component {};

class SceneLoaderTest : public toolkit_test::EngineTest {
 protected:
  SceneLoaderTest() {
    for (std::string_view name : {SceneLoader::MenuScene, SceneLoader::GameplaySceneMap})
      if (!engine::SceneManager::IsRegistered(name))
        engine::SceneManager::RegisterScene(std::string(name), [name](engine::Scene&) {
          engine::SceneObject::Create(std::string(name) + " root");
        });
    host = &engine::SceneObject::Create("Host").AddComponent<Host>();
    // Without this, loading the menu would take the host away together with the old scenes, and
    // with it the coroutine that has yet to report the end.
    engine::DontDestroyOnLoad(host->gameObject());
  }

  // Counts instead of answering yes or no, so that a scene loaded twice shows up as 2.
  int Count(std::string_view name) const {
    int count = 0;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
      if (engine::SceneManager::GetSceneAt(i).name() == name) ++count;
    return count;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  Host* host = nullptr;
};

TEST_F(SceneLoaderTest, GameplayReportsItsProgressThenOneFullBarThenFinishes) {
  std::vector<float> progress;
  int started = 0, finished = 0;
  host->StartCoroutine(SceneLoader::LoadGameplay([&] { ++started; }, [&](float p) { progress.push_back(p); },
                                                 [&] { ++finished; }));
  Frames(10);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Count(SceneLoader::GameplaySceneMap), 1);
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  // Leaves out the last entry, which must be 1. Since the earlier ones must be below 1, the full
  // bar is reported exactly once.
  for (std::size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LT(progress[i], 1.0f);
}

TEST_F(SceneLoaderTest, ASecondRunSceneIsNeverLoaded) {
  int finished = 0;
  host->StartCoroutine(SceneLoader::LoadGameplay({}, {}, [&] { ++finished; }));
  host->StartCoroutine(SceneLoader::LoadGameplay({}, {}, [&] { ++finished; }));  // the same frame: in flight
  Frames(10);
  host->StartCoroutine(SceneLoader::LoadGameplay({}, {}, [&] { ++finished; }));  // already loaded
  Frames(10);
  EXPECT_EQ(Count(SceneLoader::GameplaySceneMap), 1);
  // Three loads were asked for and one finish callback came: a refused load ends without calling
  // it.
  EXPECT_EQ(finished, 1);
}

TEST_F(SceneLoaderTest, AReplayUnloadsAndLoadsAgainWithOneRunSceneAtTheEnd) {
  host->StartCoroutine(SceneLoader::LoadGameplay());
  Frames(10);
  bool unloaded = false, loaded = false;
  // Both coroutines start in the same frame, the unload first. The load must not be refused
  // because the old scene was there a moment ago; it has to go through once that scene is gone.
  host->StartCoroutine(SceneLoader::UnloadGameplay({}, {}, [&] { unloaded = true; }));
  host->StartCoroutine(SceneLoader::LoadGameplay({}, {}, [&] { loaded = true; }));
  Frames(15);
  EXPECT_TRUE(unloaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Count(SceneLoader::GameplaySceneMap), 1);
}

TEST_F(SceneLoaderTest, UnloadingWithNoRunSceneFinishesAtOnce) {
  bool finished = false;
  host->StartCoroutine(SceneLoader::UnloadGameplay({}, {}, [&] { finished = true; }));
  // No frame is stepped in between: a started coroutine runs at once up to its first wait, and
  // with nothing to unload it gets to the callback without waiting.
  EXPECT_TRUE(finished);
}

TEST_F(SceneLoaderTest, TheMenuReplacesEveryLoadedScene) {
  host->StartCoroutine(SceneLoader::LoadGameplay());
  Frames(10);
  bool finished = false;
  host->StartCoroutine(SceneLoader::LoadMenu({}, {}, [&] { finished = true; }));
  Frames(10);
  EXPECT_TRUE(finished);
  EXPECT_EQ(Count(SceneLoader::MenuScene), 1);
  EXPECT_EQ(Count(SceneLoader::GameplaySceneMap), 0);
  EXPECT_TRUE(host->IsAlive());
}

}  // namespace
