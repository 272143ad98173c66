// What the run camera shows over a whole run of each theme, as the arena templates build it: the first
// frame (still in Ready) already has the ball standing on its start tile in the lower part of the screen,
// the ball never leaves a portrait screen on any frame up to the end flight (long first hop and the
// outermost lanes included), and roadside scenery is in sight nearly all the time.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "gameplay/arena/decor/ArenaDecorController.h"
#include "gameplay/arena/decor/DecorHop.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/player/CharacterMainController.h"
#include "scenes/GameplaySceneRun.h"

namespace {

namespace Scenes = Ryzo::Scripts::Scenes;
using Ryzo::Scripts::Gameplay::Main::GameState;
using Ryzo::Scripts::Manager::MapType;

// Starts with a 3.2 s hop from the start tile to a tile on an outer lane.
constexpr const char* kSong = "Glass Horizon - Voltmere";
constexpr float kPortrait = 9.0f / 16.0f;
// A roadside piece counts as seen when a height of this many world units spans this share of the screen.
constexpr float kSceneryHeight = 8.0f;
constexpr float kNoticeable = 0.04f;

struct Extent {
  glm::vec2 min{1e9f};
  glm::vec2 max{-1e9f};
  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

class RunFramingTest : public ::testing::TestWithParam<MapType> {
 protected:
  RunFramingTest() { engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS}); }
  ~RunFramingTest() override { engine::Resources::SetRoots({}); }
};

TEST_P(RunFramingTest, FramesTheBallFromTheFirstFrameToTheEndWithSceneryInSight) {
  Scenes::GameplaySceneRun run({.songID = kSong, .theme = GetParam(), .seed = 3});
  std::string error;
  ASSERT_TRUE(run.Prepare(error)) << error;
  auto* hop = run.Controller();
  ASSERT_NE(hop, nullptr);
  const auto& character = hop->CharacterMainController();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr) << "the arena template brings its own drawing camera";
  ASSERT_EQ(hop->CurrentGameState(), GameState::Ready);

  const auto ball = [&] { return camera->WorldToViewportPoint(character->transform().position(), kPortrait); };
  const glm::vec3 first = ball();
  EXPECT_NEAR(first.x, 0.5f, 0.02f) << "centred on the start tile";
  EXPECT_GT(first.y, 0.15f);
  EXPECT_LT(first.y, 0.4f) << "in the lower part, the path ahead above it";
  EXPECT_GT(first.z, 0);

  // A roadside piece in view, near enough to notice.
  const auto sceneryInSight = [&] {
    for (const auto& decor : hop->ArenaDecorController()->DecorShows()) {
      if (!decor || !decor->gameObject().activeInHierarchy()) continue;
      const glm::vec3 base = decor->transform().position();
      const glm::vec3 at = camera->WorldToViewportPoint(base, kPortrait);
      const glm::vec3 top = camera->WorldToViewportPoint(base + glm::vec3(0, kSceneryHeight, 0), kPortrait);
      if (at.z > 0 && at.x > 0 && at.x < 1 && at.y < 1 && top.y > 0 && top.y - at.y > kNoticeable) return true;
    }
    return false;
  };

  Extent seen;
  bool played = false;
  int frames = 0, withScenery = 0;
  while (run.Step() && !character->IsEnd()) {
    ++frames;
    withScenery += sceneryInSight() ? 1 : 0;
    const glm::vec3 at = ball();
    ASSERT_GT(at.z, 0) << "behind the lens at run time " << hop->TimePlaying();
    seen.Add({at.x, at.y});
    if (hop->CurrentGameState() == GameState::Ready) {
      EXPECT_NEAR(at.x, first.x, 1e-4f) << "the view holds still until play starts";
      EXPECT_NEAR(at.y, first.y, 1e-4f);
    }
    played = played || hop->CurrentGameState() == GameState::Playing;
  }
  ASSERT_TRUE(played);
  ASSERT_TRUE(character->IsEnd()) << "the run reached its end";
  // The whole ball inside: its radius is about 0.04 of the width.
  EXPECT_GT(seen.min.x, 0.04f);
  EXPECT_LT(seen.max.x, 0.96f);
  EXPECT_GT(seen.min.y, 0.1f);
  EXPECT_LT(seen.max.y, 0.8f) << "the highest hop stays below the top of the screen";
  // Roadside pieces stand 25 to 35 units out, far outside a narrow portrait view close up: the lens
  // must still show one most of the time.
  EXPECT_GT(static_cast<float>(withScenery) / static_cast<float>(frames), 0.85f);
}

INSTANTIATE_TEST_SUITE_P(Themes, RunFramingTest, ::testing::Values(MapType::Map1, MapType::Map2, MapType::Map3),
                         [](const auto& info) { return "Map" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
