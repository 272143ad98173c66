// The character, camera-rig and score templates in a hand-made arena: the default look hops with its
// state machine, the lens frames the ball in the lower third of a portrait screen, the labels start
// hidden and pop up on a judgement.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/RenderView.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/player/CharacterActionController.h"
#include "gameplay/player/ProgressLink.h"
#include "levels/HopMusicData.h"
#include "levels/OnsetRawData.h"
#include "scenes/CameraRigTemplate.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/ScoreTemplate.h"

namespace {

namespace Gameplay = Ryzo::Scripts::Gameplay;
namespace Scenes = Ryzo::Scripts::Scenes;
using Gameplay::Arena::ArenaPath;
using Ryzo::Scripts::Levels::HopMusicData;

constexpr float kFrame = 1.0f / 60;

// Wires a path, two tiles of song data and the three templates to one HopController, without
// loading a scene. The constructor leaves Init() to each test, so a test can still attach things,
// such as the scene camera, before the controllers set themselves up.
class PlayerTemplatesTest : public ::testing::Test {
 protected:
  PlayerTemplatesTest() {
    // Lets app.Step() advance the tweens too, so the tests can play animations by stepping frames.
    engine::Application::SetTweenStep(engine::tween::TweenEngine::Main().StepFunction());
    // A static hook shared by the whole process; the destructor's Reset() keeps this choice of
    // look from reaching other tests.
    Gameplay::Player::ProgressLink::PlayerRendererID = [] { return Scenes::kDefaultLookID; };
    auto& path = engine::SceneObject::Create("Path", &root.transform()).AddComponent<Gameplay::Arena::ArenaPathController>();
    path.SetPath(std::make_unique<ArenaPath>(0.0f, 0.0f, 55.0f, std::vector<ArenaPath::Direction>{{.duration = 60}},
                                             2.0f, 2.0f));
    hop.arenaPathController = &path;
    auto data = std::make_unique<HopMusicData>(std::make_shared<Ryzo::Scripts::Levels::OnsetRawData>());
    // The first tile is at 0 s and the second at 0.25 s, so the first hop lasts 0.25 s. The hop
    // test below relies on that length.
    data->SetDataTiles({{.timestamp = 0, .duration = 0.25f}, {.timestamp = 0.25f, .tileIndex = 1, .duration = 1}});
    hop.SetMainData(std::move(data));
    hop.SetBeatDuration(0.5f);
    character = &engine::Instantiate(Scenes::CharacterTemplate(), &root.transform());
    rig = &engine::Instantiate(Scenes::CameraRigTemplate(), &root.transform());
    score = &engine::Instantiate(Scenes::ScoreTemplate(), &root.transform());
    hop.characterMainController = character;
    hop.cameraController = rig;
    hop.scoreController = score;
  }
  ~PlayerTemplatesTest() override {
    // The tween engine outlives the test. Tweens left running would go on into the next one, so
    // they are killed here, while app still exists.
    engine::tween::TweenEngine::Main().KillAll();
    Gameplay::Player::ProgressLink::Reset();
  }

  // The order of these members matters: app is built first and destroyed last, and root must exist
  // before hop is added to it.
  engine::Application app;
  engine::SceneObject& root = engine::SceneObject::Create("Arena");
  Gameplay::Main::HopController& hop = root.AddComponent<Gameplay::Main::HopController>();
  Gameplay::Player::CharacterMainController* character = nullptr;
  Gameplay::Camera::CameraController* rig = nullptr;
  Gameplay::Score::ScoreController* score = nullptr;
};

TEST_F(PlayerTemplatesTest, DefaultLookShowsAndItsStateMachinePlaysEachHop) {
  ASSERT_EQ(character->CharacterRenderers().size(), 2u);
  character->Init();
  engine::Animator* shown = nullptr;
  for (const auto& look : character->CharacterRenderers()) {
    // Exactly the look whose ID the hook returns may be active, and its animator is kept for the
    // checks below.
    EXPECT_EQ(look.CharacterObject()->activeSelf(), look.CharacterID() == Scenes::kDefaultLookID);
    if (look.CharacterID() == Scenes::kDefaultLookID) shown = look.CharacterObject()->GetComponent<engine::Animator>();
  }
  ASSERT_NE(shown, nullptr);
  app.Step(kFrame);
  EXPECT_EQ(shown->CurrentStateName(), "Idle");

  hop.SetCurrentGameState(Gameplay::Main::GameState::Playing);
  // 0.05 s lies inside the first hop, which runs from 0 to 0.25 s.
  hop.SetTimePlaying(0.05f);
  app.Step(kFrame);
  app.Step(kFrame);
  EXPECT_EQ(shown->CurrentStateName(), "Jump Short 1");
  const float natural = character->ActionController()->TimeAnimShortJump();
  // The clip is sped up or slowed down to last as long as the hop: a clip of 0.5 s would play at
  // speed 2 to fit into 0.25 s.
  EXPECT_NEAR(shown->CurrentSpeed(), natural / 0.25f, 1e-5f) << "the clip spans the hop";
}

TEST_F(PlayerTemplatesTest, LensFramesTheBallInTheLowerThirdOfAPortraitScreen) {
  engine::Transform& sceneCamera = engine::SceneObject::Create("Main Camera").transform();
  // Attached before rig->Init(). No frame is stepped in this test, so Init() alone has to put the
  // camera in its place.
  rig->CameraTarget()->cameraTargetFollower = &sceneCamera;
  character->Init();
  rig->Init();
  const auto view = engine::RenderView::Perspective(sceneCamera.position(), sceneCamera.rotation(),
                                                    Scenes::kRunCameraFieldOfView, 9.0f / 16.0f, 0.3f, 500.0f);
  // Viewport coordinates run from 0 to 1 with y measured from the bottom, so a y between 0.2 and
  // 1/3 is the lower third without its lowest edge. A positive z lies in front of the camera.
  const glm::vec3 ball = view.WorldToViewport(character->transform().position());
  EXPECT_NEAR(ball.x, 0.5f, 1e-3f);
  EXPECT_GT(ball.y, 0.2f);
  EXPECT_LT(ball.y, 1.0f / 3);
  EXPECT_GT(ball.z, 0) << "in front of the lens";
  // The path ahead rises towards the horizon above the ball.
  const glm::vec3 ahead = view.WorldToViewport(character->transform().position() + glm::vec3(0, 0, 100));
  EXPECT_GT(ahead.y, ball.y);
  EXPECT_LT(ahead.y, 1);
}

TEST_F(PlayerTemplatesTest, LabelsStartHiddenAndPopUpOnAJudgement) {
  score->Init();
  // Hidden in two ways: the group is scaled to 0 and each label is inactive. A judgement has to
  // undo both for its label to be seen.
  EXPECT_EQ(score->GroupText()->transform().localScale().x, 0);
  for (const auto* label : {&score->StatusPerfectText(), &score->StatusGreatText(), &score->StatusCoolText()})
    EXPECT_FALSE((*label)->gameObject().activeSelf());
  EXPECT_EQ(score->StatusGreatText()->text(), "Great");
  EXPECT_EQ(score->StatusCoolText()->text(), "Cool");
  score->SetStatus(Gameplay::Score::ScoreStatus::Great);
  // Twenty frames are a third of a second, by which time the pop must have settled at full scale,
  // to within 0.0001.
  for (int i = 0; i < 20; ++i) app.Step(kFrame);
  EXPECT_TRUE(score->StatusGreatText()->gameObject().activeSelf());
  EXPECT_NEAR(score->GroupText()->transform().localScale().x, 1, 1e-4f);
  EXPECT_TRUE(score->FXGreatStatus()->isPlaying());
}

}  // namespace
