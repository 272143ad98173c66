#pragma once
// A small hand-made arena for the character, score and camera: a run controller with the default run
// settings, its timeline, a straight path along +z, a tile controller holding bare tiles, the score with
// its labels, the character with two looks, and a camera rig. Tests set the run clock and the game state
// by hand; the tween engine steps with the headless application.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/camera/CameraTargetFollower.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/player/CharacterActionController.h"
#include "gameplay/player/CharacterAnimationController.h"
#include "gameplay/player/CharacterMainController.h"
#include "gameplay/player/CharacterStateMachine.h"
#include "gameplay/player/ProgressLink.h"
#include "gameplay/score/ScoreController.h"
#include "levels/HopMusicData.h"
#include "levels/OnsetRawData.h"

namespace playertest {

namespace Main = Ryzo::Scripts::Gameplay::Main;
namespace Player = Ryzo::Scripts::Gameplay::Player;
namespace Score = Ryzo::Scripts::Gameplay::Score;
namespace Camera = Ryzo::Scripts::Gameplay::Camera;
namespace Tile = Ryzo::Scripts::Gameplay::Arena::Tile;
using Ryzo::Scripts::Gameplay::Arena::ArenaPath;
using Ryzo::Scripts::Gameplay::Arena::ArenaPathController;
using Ryzo::Scripts::Levels::HopMusicData;

constexpr float kFrame = 1.0f / 60;

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest();
  ~PlayerTest() override {
    engine::tween::TweenEngine::Main().KillAll();
    Player::ProgressLink::Reset();
  }
  // Stands in for the managers: look 1, no vibration, nothing stored.
  static void QuietProgress();

  template <class T, class... Args>
  T& Child(const char* name, engine::Transform* parent = nullptr, Args&&... args) {
    return engine::SceneObject::Create(name, parent ? parent : &root.transform())
        .AddComponent<T>(std::forward<Args>(args)...);
  }

  struct TileSpec {
    float timestamp = 0;  // seconds
    float xPosition = 0;  // lane units
  };
  // The level's tiles (the first at time 0) and one bare tile object per tile in the tile controller.
  void Level(std::vector<TileSpec> tiles);
  // Init of the character, camera and score, as the run controller calls them, at run time seekTime.
  void InitRun(float seekTime = 0);
  // Playing, with the character steering.
  void StartPlaying();

  // Sets the run clock and runs one frame.
  void At(float t, float frame = kFrame) {
    hop.SetTimePlaying(t);
    app.Step(frame);
  }
  // Runs frames up to run time t (the hop index advances one tile per frame), ending on t exactly.
  void PlayTo(float t) {
    while (hop.TimePlaying() + kFrame < t) At(hop.TimePlaying() + kFrame);
    At(t);
  }
  // Runs frames with the run clock following.
  void Play(float seconds, float frame = kFrame) {
    for (float done = 0; done < seconds - 1e-5f; done += frame) At(hop.TimePlaying() + frame, frame);
  }

  engine::Application app;
  engine::SceneObject& root = engine::SceneObject::Create("Arena");
  Main::HopController& hop = root.AddComponent<Main::HopController>();
  Ryzo::Scripts::Gameplay::Actions::HopActionController* timeline = nullptr;
  ArenaPathController* path = nullptr;
  Tile::ArenaTileController* tiles = nullptr;
  Score::ScoreController* score = nullptr;
  Player::CharacterMainController* character = nullptr;
  Player::CharacterActionController* action = nullptr;
  Player::CharacterAnimationController* animation = nullptr;
  engine::Animator* lookOne = nullptr;
  engine::Animator* lookTwo = nullptr;
  engine::Transform* body = nullptr;
  engine::ParticleSystem* ballFly = nullptr;
  Ryzo::Scripts::Gameplay::Console::SwipeConsoleController* steering = nullptr;
  Camera::CameraController* camera = nullptr;
  engine::Transform* lens = nullptr;
  engine::Transform* sceneCamera = nullptr;
};

}  // namespace playertest
