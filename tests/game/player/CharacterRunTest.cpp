// The character through a run: hop heights on the clock, the catch-up after a long frame, placement and
// steering, the fall after a miss, a revived run's resume tile, and the end flight.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerFixture.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/player/MultiRange.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace playertest {
namespace {

using Vel_Package::EventID;
using Vel_Package::VelEventManager;

// Replaces the height table and the end curve with simple ones, so that expected heights can be
// worked out by hand, and counts events for the cases that need it.
class CharacterRunTest : public PlayerTest {
 protected:
  // Changes a copy of the config and hands it back before a case builds its level, so the run
  // already starts with these values. Hops of 0.25 s and 1 s are the two points of the height
  // table, and the end curve is a straight line, so half of the end flight gives half of its
  // height.
  CharacterRunTest() {
    auto config = hop.ConfigFields();
    config.upHeightRange = {.curve = {{0.25f, 2}, {1.0f, 6}}};
    config.endCurve = {.valueScale = 1, .curve = engine::AnimationCurve::Linear(0, 0, 1, 1)};
    hop.SetConfigFields(config);
  }
  // Reads the configured table in its two steps, duration to index and index to height, so the
  // expected values follow the config instead of being written out in each case.
  float HeightFor(float duration) const {
    const Player::MultiRange range(hop.ConfigFields().upHeightRange);
    return range.GetDistance(range.GetIndex(duration));
  }
  // Counts an event of the run controller.
  int Heard(std::string_view event) {
    // Shared between the fixture and the listener, so the number stays valid for the listener for
    // as long as it is registered.
    auto count = std::make_shared<int>(0);
    VelEventManager::StartListening(event, [count] { ++*count; });
    counters.push_back(count);
    // Returns an index into counters, which stays right when later calls make the vector grow.
    return static_cast<int>(counters.size()) - 1;
  }
  // Listeners are registered globally, so without this they would go on counting during the tests
  // that follow.
  ~CharacterRunTest() override { VelEventManager::StopAllListeners(); }
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(CharacterRunTest, HopHeightFollowsTheClockFromTileToTile) {
  Level({{0, 0}, {0.5f, 0}, {1.5f, 0}, {3, 0}});
  InitRun();
  StartPlaying();
  At(-0.3f);
  EXPECT_NEAR(character->YPosition(), 0, 1e-5f) << "before the first tile the character stands";
  // The first hop lasts from 0 to 0.5 s, so its middle is 0.25 and its height that of a 0.5 s hop.
  PlayTo(0.25f);
  EXPECT_NEAR(character->YPosition(), HeightFor(0.5f), 1e-4f) << "apex at half time";
  // The second hop lasts from 0.5 to 1.5 s; its middle is 1.0 and the longer duration makes it
  // higher.
  PlayTo(1.0f);
  EXPECT_NEAR(character->YPosition(), HeightFor(1.0f), 1e-4f);
  EXPECT_EQ(action->CurrentRunIndex(), 1);
  // Stops just short of the tile, because at 1.5 the next hop begins.
  PlayTo(1.5f - 1e-4f);
  EXPECT_NEAR(character->YPosition(), 0, 1e-2f) << "landing";
  // Guards the case itself: with equal heights the checks above could not tell one hop from the
  // other.
  EXPECT_GT(HeightFor(1.0f), HeightFor(0.5f));
}

TEST_F(CharacterRunTest, LongFrameCatchesUpOneTilePerFrameWithoutHeights) {
  Level({{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}, {1, 0}});
  InitRun();
  StartPlaying();
  At(0.05f);
  const float height = character->YPosition();
  // The clock jumps from 0.05 to 0.35, past the tiles at 0.1, 0.2 and 0.3, and then stands still.
  // Each further frame works off one of these tiles and leaves the height as it was.
  for (int expected = 1; expected <= 3; ++expected) {
    At(0.35f, 0.0001f);
    EXPECT_EQ(action->CurrentRunIndex(), expected);
    EXPECT_EQ(character->YPosition(), height) << "no height while catching up";
  }
  // Nothing is left to catch up: 0.35 lies between the tiles at 0.3 and 0.4, so the index stays at
  // 3 and the height is worked out again.
  At(0.35f, 0.0001f);
  EXPECT_EQ(action->CurrentRunIndex(), 3);
  EXPECT_NEAR(character->YPosition(), HeightFor(0.1f), 1e-3f) << "the hop 3 -> 4 is at its apex";
  // Every skipped tile was still judged by its own timeline action.
  EXPECT_EQ(score->OnsetIndex(), 3);
  // Three judged tiles at two points each; the start tile adds nothing.
  EXPECT_EQ(score->Score(), 6);
}

TEST_F(CharacterRunTest, AnimationChosenByHopDurationAndPlayedToSpanTheHop) {
  // The limits are inclusive: a hop of exactly 0.25 s is still short and one of exactly 0.5 s
  // still normal.
  action->timeAnimShortJump = 0.25f;
  action->timeAnimNormalJump = 0.5f;
  action->timeAnimLongJump = 1.0f;
  // Durations 0.25 (exactly short), 0.5 (exactly normal), 0.75, 0.125.
  Level({{0, 0}, {0.25f, 0}, {0.75f, 0}, {1.5f, 0}, {1.625f, 0}, {3, 0}});
  InitRun();
  EXPECT_EQ(animation->CurrentAnimationState(), Player::CharacterAnimationState::Idle);
  StartPlaying();
  using State = Player::CharacterAnimationState;
  // The speed is the animation's time divided by the hop's duration. The hop of 0.75 s is over the
  // normal limit and plays the long jump at 1 / 0.75, while the one of 0.125 s plays the short
  // jump at 0.25 / 0.125 = 2.
  const std::vector<std::tuple<float, State, float>> hops = {
      {0.1f, State::ShortJump, 1}, {0.5f, State::NormalJump, 1}, {1.0f, State::LongJump, 1 / 0.75f},
      {1.55f, State::ShortJump, 2}};
  for (const auto& [t, state, speed] : hops) {
    PlayTo(t);
    EXPECT_EQ(animation->CurrentAnimationState(), state) << t;
    EXPECT_NEAR(lookOne->GetFloat("Speed Multiplier"), speed, 1e-5f) << t;
  }
}

TEST_F(CharacterRunTest, ChosenLookIsTheOnlyOneShownAndAnimated) {
  // Given before InitRun, since the look is already chosen, shown and idling when that call
  // returns.
  Player::ProgressLink::PlayerRendererID = [] { return 2; };
  Level({{0, 0}, {1, 0}});
  InitRun();
  EXPECT_FALSE(lookOne->gameObject().activeSelf());
  EXPECT_TRUE(lookTwo->gameObject().activeSelf());
  EXPECT_EQ(animation->CharacterAnimator(), lookTwo);
  EXPECT_TRUE(lookTwo->GetBool("Idle"));
  EXPECT_FALSE(lookOne->GetBool("Idle"));
}

TEST_F(CharacterRunTest, PlacementOnThePathAndSteeringClampedToTheLane) {
  Level({{0, 0}, {1, 0}, {2, 0}});
  InitRun();
  StartPlaying();
  steering->OnPositionChanged(2.5f);
  // The character and the camera both receive the value after clamping, so 2.5 becomes 1 for each
  // of them.
  EXPECT_EQ(character->XPosition(), 1) << "clamped to manScaleX";
  EXPECT_EQ(camera->XPosition(), 1);
  steering->OnPositionChanged(-0.4f);
  At(0.5f);
  const glm::vec3 position = character->transform().position();
  // The steered offset applies in full within one frame, unlike the camera's smoothed one: -0.4 *
  // 14.5 = -5.8 sideways, and 0.5 s at 55 units a second is 27.5 along the path.
  EXPECT_NEAR(position.x, -0.4f * 14.5f, 1e-3f);
  EXPECT_NEAR(position.y, character->YPosition(), 1e-3f);
  EXPECT_NEAR(position.z, 0.5f * 55, 1e-3f);
  EXPECT_NEAR(character->transform().forward().z, 1, 1e-4f);
  EXPECT_NEAR(hop.IdlePath()->position().x, 0, 1e-4f) << "the idle path keeps the bare path point";
  EXPECT_NEAR(hop.IdlePath()->position().z, 0.5f * 55, 1e-3f);
}

TEST_F(CharacterRunTest, MissStopsTheRunTumblesTheBodyAndOffersReviveAfterOneAndAHalfBeats) {
  // A null device needs no sound hardware, and its clock is engine time, so the music moves with
  // the frames the test plays.
  auto system = engine::AudioSystem::Open({.device = engine::AudioDeviceKind::Null,
                                           .clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); }});
  auto& music = Child<Ryzo::Scripts::Gameplay::Audio::AudioPlayer>("Music", nullptr,
                                                                    std::make_unique<engine::AudioSource>(system));
  hop.audioPlayer = &music;
  int vibrations = 0;
  Player::ProgressLink::PlayVibration = [&vibrations] { ++vibrations; };
  const int revive = Heard(EventID::Gameplay_OnReviveGameplay);

  // Taken while the controller still exists. The check below relies on the reference turning false
  // once it is gone, which a plain pointer could not show.
  const engine::Ref<Ryzo::Scripts::Gameplay::Console::SwipeConsoleController> steeringRef(steering);
  Level({{0, 0}, {0.5f, 0}, {1, 0.5f}, {1.5f, 0}, {2, 0}});
  InitRun();
  StartPlaying();
  PlayTo(1.0f);  // the landing on tile 2 is 0.5 lanes off
  ASSERT_TRUE(character->IsEnd());
  EXPECT_FALSE(character->CheckImpact());
  // Two frames of tolerance, since the miss is noticed in a frame and not at the exact time of the
  // tile.
  EXPECT_NEAR(character->TimeEnd(), 1.0f, 2 * kFrame);
  EXPECT_EQ(vibrations, 1);
  EXPECT_EQ(music.AudioState(), Ryzo::Scripts::Gameplay::Audio::AudioState::Paused);
  EXPECT_EQ(score->OnsetIndex(), 1) << "the missed tile is not hit";
  const glm::vec3 fallStart = body->position();
  auto* rigidbody = body->gameObject().GetComponent<engine::Rigidbody>();
  ASSERT_NE(rigidbody, nullptr);
  EXPECT_EQ(rigidbody->velocity, glm::vec3(0, -27.5f, 27.5f));

  // The clock stands with the music; the revive offer follows 0.75 s of game time later.
  const float frozen = hop.TimePlaying();
  // The game time of 0.75 s runs out somewhere between 42 and 48 frames. After the first 42 the
  // offer must not have come and the state is still Playing; six more frames bring the event once
  // and set the state to End.
  for (int i = 0; i < 42; ++i) At(frozen);
  EXPECT_FALSE(steeringRef) << "the player can no longer steer";
  EXPECT_EQ(*counters[revive], 0);
  EXPECT_EQ(hop.CurrentGameState(), Main::GameState::Playing);
  for (int i = 0; i < 6; ++i) At(frozen);
  EXPECT_EQ(*counters[revive], 1);
  EXPECT_EQ(hop.CurrentGameState(), Main::GameState::End);
  EXPECT_LT(body->position().y, fallStart.y - 5) << "the body falls";
  EXPECT_GT(body->position().z, fallStart.z + 5) << "and tumbles forward";
  EXPECT_EQ(score->Score(), 2) << "only tile 1 scored: the start tile at the seek time is never judged";
}

TEST_F(CharacterRunTest, RevivedRunDoesNotJudgeTheTileItResumesOn) {
  // Tile 2 is 0.9 lanes off the character's line, so judging it would end the run at once.
  Level({{0, 0}, {0.5f, 0}, {1, 0.9f}, {1.5f, 0}, {2, 0}});
  InitRun(1.0f);
  StartPlaying();
  // Plays to 1.4 s, still before tile 3, so neither a miss nor a score may have been noted.
  Play(0.4f);
  EXPECT_FALSE(character->IsEnd()) << "tile 2 lies at the resume time and was judged before";
  EXPECT_EQ(score->Score(), 0);
  // Now at 1.55 s, just past tile 3. The index is 3 and not 1, as tiles keep their number in the
  // level after a resume.
  Play(0.15f);
  EXPECT_EQ(score->OnsetIndex(), 3);
  EXPECT_EQ(score->Score(), 2);
}

TEST_F(CharacterRunTest, EndFlightRacesNineBeatsAheadOverThreeBeatsAndFinishesTheRun) {
  const int finished = Heard(EventID::Gameplay_OnEndGameplay);
  Level({{0, 0}, {0.5f, 0}, {1, 0}});
  InitRun();
  StartPlaying();
  PlayTo(1.0f);
  ASSERT_TRUE(character->IsEnd());
  // The flight is measured from the clock as it stands here, which can be slightly past the last
  // tile.
  const float from = hop.TimePlaying();
  // Half of the flight: three beats are 1.5 s, in which the run covers nine beats, or 4.5 s of
  // path. After 0.75 s that makes 2.25 s of path and height 6 of 12.
  Play(0.75f);
  EXPECT_NEAR(character->TimeEnd(), from + 2.25f, 0.1f) << "three times the run speed";
  EXPECT_NEAR(character->YPosition(), 6, 0.3f) << "half of endHeight with a linear curve";
  EXPECT_NEAR(character->transform().position().z, character->TimeEnd() * 55, 1e-2f);
  EXPECT_FALSE(character->IsFinish());
  // Up to 1.45 s the flight must still be going; the next 0.1 s carries it past its end at 1.5 s.
  Play(0.7f);
  EXPECT_FALSE(character->IsFinish());
  EXPECT_EQ(*counters[finished], 0);
  Play(0.1f);
  EXPECT_TRUE(character->IsFinish());
  EXPECT_EQ(*counters[finished], 1);
  // At three times the speed, 1.55 s would give 4.65 s of path. The narrow tolerance around 4.5
  // shows that the flight is held at its end point.
  EXPECT_NEAR(character->TimeEnd(), from + 4.5f, 1e-3f);
  EXPECT_NEAR(character->YPosition(), 12, 1e-3f);
  EXPECT_EQ(hop.CurrentGameState(), Main::GameState::End);
}

}  // namespace
}  // namespace playertest
