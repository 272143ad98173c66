// The gameplay scene end to end: the arena of the run's theme built inside the scene, the progress
// record a run leaves behind for the end and revive screens, and a revive that continues from it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/storage/Resources.h"
#include "gameplay/main/GameplayController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/map/MapColorController.h"
#include "gameplay/score/ScoreController.h"
#include "manager/GamePref.h"
#include "scenes/GameplayScene.h"
#include "scenes/GameplaySceneRun.h"
#include "scenes/ArenaTemplate.h"
#include "scenes/TestingScript.h"

namespace {

namespace Scenes = Ryzo::Scripts::Scenes;
using Ryzo::Scripts::Gameplay::Bot::BotMode;
using Ryzo::Scripts::Gameplay::Bot::BotPlay;
using Ryzo::Scripts::Gameplay::Main::GameState;
using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::Manager::MapType;

constexpr const char* kSong = "Rainy Tram - Lo Juniper";

// Resource roots are shared by the whole process, so they are set before a test body loads
// anything and emptied again afterwards. Each test then builds its own run or application on top
// of them.
class GameplaySceneTest : public ::testing::Test {
 protected:
  GameplaySceneTest() { engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS}); }
  ~GameplaySceneTest() override { engine::Resources::SetRoots({}); }
};

TEST_F(GameplaySceneTest, ArenaOfTheRunsThemeIsBuiltInsideTheGameplayScene) {
  for (MapType theme : {MapType::Map1, MapType::Map2, MapType::Map3}) {
    // Each pass builds a new run, so one theme's arena cannot stand in for the next one's. The
    // fixed seed keeps the three builds repeatable.
    Scenes::GameplaySceneRun run({.songID = kSong, .theme = theme, .seed = 3});
    std::string error;
    ASSERT_TRUE(run.Prepare(error)) << error;
    auto* controller = run.Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->MapType(), theme);
    EXPECT_EQ(controller->CurrentGameState(), GameState::Ready);
    EXPECT_EQ(&controller->gameObject().scene(), engine::SceneManager::GetSceneByName(Scenes::kGameplayScene))
        << "the arena must go with the gameplay scene";
    // Unloading the scene takes the whole arena with it.
    engine::SceneManager::UnloadSceneAsync(Scenes::kGameplayScene);
    // The unload is asynchronous, so frames have to pass before the controller can be expected to
    // be gone. Asking straight after the call would test nothing but timing.
    for (int i = 0; i < 5; ++i) run.App().Step(1.0 / 60);
    EXPECT_EQ(run.Controller(), nullptr);
  }
}

TEST_F(GameplaySceneTest, FailedRunLeavesWhereItStoppedAndTheReviveContinuesFromThere) {
  int savedScore = 0;
  float savedTime = 0;
  int savedColour = 0;
  {
    // The inner block ends the failed run before the revived one is built, so two gameplay scenes
    // never stand side by side.
    Scenes::GameplaySceneRun run({.songID = kSong, .bot = {.play = BotPlay::MissAt, .missAt = 30}, .seed = 8});
    std::string error;
    ASSERT_TRUE(run.Prepare(error)) << error;
    ASSERT_TRUE(run.Play(error)) << error;
    const auto& status = GamePref::PlayingStatus();
    // The bot misses tile 30, so the last tile it landed on is 29, and that is the index the
    // record keeps.
    EXPECT_EQ(status.OnsetIndex, 29);
    EXPECT_FALSE(status.ResetMapColor);
    EXPECT_EQ(status.CurrentMapColor, run.Controller()->MapColorController()->CurrentColorID());
    EXPECT_EQ(status.Score, run.Controller()->ScoreController()->Score());
    // Rank is the share of the song played, scaled to three: a run that stops halfway through has
    // a rank of 1.5. A failed run must therefore lie strictly between 0 and 3.
    EXPECT_NEAR(status.Rank, 3 * status.CurrentTime / run.Controller()->MainData().DataSongRange()->length, 1e-4);
    EXPECT_GT(status.Rank, 0);
    EXPECT_LT(status.Rank, 3);
    // These are copied out because the status is a reference to a shared record, which the next
    // run changes.
    savedScore = status.Score;
    savedTime = status.CurrentTime;
    savedColour = status.CurrentMapColor;
  }
  // The revive: the scene is loaded again with the record as the failed run left it.
  Scenes::GameplaySceneRun revived(
      {.songID = kSong, .seed = 9, .seek = savedTime, .score = savedScore, .mapColor = savedColour});
  // Bound by reference before the second run plays, so the checks after Play read what that run
  // wrote and need no new lookup.
  auto& status = GamePref::PlayingStatus();
  std::string error;
  ASSERT_TRUE(revived.Prepare(error)) << error;
  // Time, score and colour are checked between Prepare and Play, while no tile has yet been judged
  // that could change them.
  EXPECT_FLOAT_EQ(revived.Controller()->SeekTime(), savedTime);
  EXPECT_EQ(revived.Controller()->ScoreController()->Score(), savedScore);
  EXPECT_EQ(revived.Controller()->MapColorController()->CurrentColorID(), savedColour);
  ASSERT_TRUE(revived.Play(error)) << error;
  EXPECT_EQ(revived.Result().state, "finished");
  EXPECT_EQ(status.Rank, 3);
  // The flag is false after a failure, where a revive carries the colour on, and true after a
  // finish.
  EXPECT_TRUE(status.ResetMapColor);
  EXPECT_GT(status.Score, savedScore);
}

TEST_F(GameplaySceneTest, TestingScriptStartsARunOfABuiltInSongWithoutMenus) {
  engine::Application app;
  auto& object = engine::SceneObject::Create("Testing");
  auto& script = object.AddComponent<Scenes::TestingScript>();
  // The script takes its song and arena from its fields, so the prefab is assigned before the
  // first step, which is when the run gets built.
  script.hopControllerPrefab = Scenes::ArenaTemplate(MapType::Map2);
  app.Step(1.0 / 60);
  ASSERT_NE(script.Controller(), nullptr);
  EXPECT_EQ(script.Controller()->CurrentGameState(), GameState::Ready);
  EXPECT_FLOAT_EQ(script.Controller()->SeekTime(), 0);
  EXPECT_EQ(script.Controller()->transform().parent(), &object.transform());

  // A song path that leads nowhere must leave the controller null after the same single step that
  // was enough for the good script above.
  auto& missing = engine::SceneObject::Create("Testing Missing").AddComponent<Scenes::TestingScript>();
  missing.pathData = "Music/No Such Song";
  missing.hopControllerPrefab = Scenes::ArenaTemplate(MapType::Map1);
  app.Step(1.0 / 60);
  EXPECT_EQ(missing.Controller(), nullptr);
}

}  // namespace
