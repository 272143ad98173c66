/*
 * Builds the arena by hand: the constructor creates the scene objects and fills in the references
 * between controllers that a loaded scene would otherwise supply. A test then calls Level to give
 * the run its tiles and song data, and optionally InitRun and StartPlaying, before it moves the
 * clock. The run controller hop is the hub through which the parts find one another, so each part
 * is assigned to it. Saved progress is replaced by harmless functions before any part is created.
 */
#include "game/player/PlayerFixture.h"

namespace playertest {

void PlayerTest::QuietProgress() {
  Player::ProgressLink::PlayerRendererID = [] { return 1; };
  Player::ProgressLink::PlayVibration = [] {};
  Player::ProgressLink::AddPerfectLandings = [](int) {};
  Player::ProgressLink::SetBestScore = [](int) {};
}

PlayerTest::PlayerTest() {
  // Hands the tween engine's step to the application, so that stepping a frame also moves the
  // tweens, such as the label pop.
  engine::Application::SetTweenStep(engine::tween::TweenEngine::Main().StepFunction());
  QuietProgress();

  timeline = &Child<Ryzo::Scripts::Gameplay::Actions::HopActionController>("Timeline");
  hop.actionController = timeline;
  path = &Child<ArenaPathController>("Path");
  path->SetPath(std::make_unique<ArenaPath>(0.0f, 0.0f, hop.ConfigFields().runSpeed,
                                            std::vector<ArenaPath::Direction>{{.duration = 200}}, 2.0f, 2.0f));
  hop.arenaPathController = path;
  hop.idlePath = &engine::SceneObject::Create("Idle Path", &root.transform()).transform();
  tiles = &Child<Tile::ArenaTileController>("Tiles");
  hop.arenaTileController = tiles;

  score = &Child<Score::ScoreController>("Score");
  auto& group = engine::SceneObject::Create("Labels", &score->transform());
  score->groupText = &group;
  // The labels start at zero scale, the same state to which a finished judgement shrinks them.
  group.transform().SetLocalScale(glm::vec3(0.0f));
  score->statusPerfectText = &Child<engine::Text>("Perfect", &group.transform());
  score->statusGreatText = &Child<engine::Text>("Great", &group.transform());
  score->statusCoolText = &Child<engine::Text>("Cool", &group.transform());
  score->fxPerfectStatus = &Child<engine::ParticleSystem>("Perfect FX", &score->transform());
  score->fxGreatStatus = &Child<engine::ParticleSystem>("Great FX", &score->transform());
  hop.scoreController = score;

  character = &Child<Player::CharacterMainController>("Character");
  action = &character->gameObject().AddComponent<Player::CharacterActionController>();
  animation = &character->gameObject().AddComponent<Player::CharacterAnimationController>();
  // The three character components refer to one another, so they are linked only after all of them
  // exist.
  character->actionController = action;
  action->characterMainController = character;
  action->animationController = animation;
  animation->characterMainController = character;
  body = &engine::SceneObject::Create("Body", &character->transform()).transform();
  action->body = body;
  lookOne = &Child<engine::Animator>("Look 1", body);
  lookTwo = &Child<engine::Animator>("Look 2", body);
  lookOne->SetController(Player::CharacterStateMachine(0.5f, 0.5f, 0.5f));
  lookTwo->SetController(Player::CharacterStateMachine(0.5f, 0.5f, 0.5f));
  // The keys are renderer ids. QuietProgress answers 1, which picks the first look unless a test
  // changes the link.
  character->characterRenderers = {{1, &lookOne->gameObject()}, {2, &lookTwo->gameObject()}};
  ballFly = &Child<engine::ParticleSystem>("Ball Fly", &character->transform());
  character->ballFlyFX = ballFly;
  hop.characterMainController = character;

  // The null parent selects the arena root; it is spelled out only so that false can follow as the
  // component's constructor argument.
  steering = &Child<Ryzo::Scripts::Gameplay::Console::SwipeConsoleController>("Steering", nullptr, false);
  hop.swipeConsoleController = steering;

  camera = &Child<Camera::CameraController>("Camera Rig");
  auto& follower = Child<Camera::CameraTargetFollower>("Lens", &camera->transform());
  lens = &follower.transform();
  lens->SetLocalPosition({0, 9, -16});
  sceneCamera = &engine::SceneObject::Create("Main Camera").transform();
  follower.cameraTargetFollower = sceneCamera;
  camera->cameraTarget = &follower;
  hop.cameraController = camera;
}

// Writes every tile twice, as a data record and as a scene object with the same index, time,
// duration and position, and the two must agree. The list must not be empty, since its last entry
// sets the song length, and times should rise or durations turn negative.
void PlayerTest::Level(std::vector<TileSpec> specs) {
  std::vector<HopMusicData::Tile> records;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    // A tile lasts until the next one begins and the last gets half a second: times 0, 1, 2, 3
    // give durations 1, 1, 1, 0.5.
    const float next = i + 1 < specs.size() ? specs[i + 1].timestamp : specs[i].timestamp + 0.5f;
    records.push_back({.timestamp = specs[i].timestamp,
                       .tileIndex = static_cast<int>(i),
                       .duration = next - specs[i].timestamp,
                       .xPosition = specs[i].xPosition});
    auto& tile = Child<Tile::TileHop>("Tile");
    tile.SetIndex(static_cast<int>(i));
    tile.SetTimestamp(specs[i].timestamp);
    tile.SetDuration(next - specs[i].timestamp);
    tile.SetXPosition(specs[i].xPosition);
    tiles->TileHops().emplace_back(tile);
  }
  auto data = std::make_unique<HopMusicData>(std::make_shared<Ryzo::Scripts::Levels::OnsetRawData>());
  data->SetDataTiles(std::move(records));
  // The song ends at the last tile's timestamp, without that tile's own half second.
  data->SetDataSongRange(HopMusicData::SongRange{.timestamp = 0, .scaleVolume = 1, .length = specs.back().timestamp});
  hop.SetMainData(std::move(data));
  hop.SetBeatDuration(0.5f);
}

void PlayerTest::InitRun(float seekTime) {
  // Seek time and clock are set before the Init calls, so these already see the time at which the
  // run starts.
  hop.SetSeekTime(seekTime);
  hop.SetTimePlaying(seekTime);
  character->Init();
  camera->Init();
  score->Init();
}

void PlayerTest::StartPlaying() {
  // The state changes first, so the character starts in a run that is already playing.
  hop.SetCurrentGameState(Main::GameState::Playing);
  character->StartPlay();
}

}  // namespace playertest
