// The run music's clock before the start and after the end, the run clock read from it, and the start
// gate: Ready until the first steering report heard after 0.5 s with the music ready.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "audio/AudioOffset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "game/run/RunFixture.h"
#include "levels/OnsetRawData.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace runtest {
namespace {

using Ryzo::Scripts::Gameplay::Audio::AudioPlayer;
using Ryzo::Scripts::Gameplay::Audio::AudioState;
using Ryzo::Scripts::Gameplay::Main::GameState;

std::shared_ptr<const engine::AudioClip> Silence(double seconds) {
  return engine::AudioClip::FromSamples("silence", 48000, 1, std::vector<std::int16_t>(size_t(seconds * 48000), 0));
}

// The music on a null device that follows the application's simulated clock.
class MusicFixture : public RunFixture {
 protected:
  void Frames(int count, double frame = kFrame) {
    for (int i = 0; i < count; ++i) {
      app.Step(frame);
      system->Update();
    }
  }
  std::shared_ptr<engine::AudioSystem> system = engine::AudioSystem::Open(
      {.device = engine::AudioDeviceKind::Null, .clock = [] { return engine::Time::realtimeSinceStartupAsDouble(); }});
  AudioPlayer& player =
      AddChild<AudioPlayer>("Music", std::make_unique<engine::AudioSource>(system));
};

TEST_F(MusicFixture, BeforeItsClipThePlayerHasNoState) { EXPECT_EQ(player.AudioState(), AudioState::None); }

TEST_F(MusicFixture, LateStartCountsUpInGameTimeThenPlaysTheClipFromItsStart) {
  player.Initialize(Silence(3));
  player.SetTime(-1.5f);
  EXPECT_FLOAT_EQ(player.AudioTime(), -1.5f);
  player.PlayAudio();
  EXPECT_EQ(player.AudioState(), AudioState::Playing);
  Frames(45);  // 0.75 s
  EXPECT_NEAR(player.AudioTime(), -0.75f, 0.02f);
  EXPECT_FALSE(player.AudioSource().isPlaying());
  Frames(60);
  EXPECT_TRUE(player.AudioSource().isPlaying());
  EXPECT_NEAR(player.AudioTime(), 0.25f, 0.04f);
}

TEST_F(MusicFixture, PauseDuringTheCountUpFreezesTheClock) {
  player.Initialize(Silence(3));
  player.SetTime(-1.5f);
  player.PlayAudio();
  Frames(30);
  player.PauseAudio();
  const float frozen = player.AudioTime();
  Frames(120);
  EXPECT_FLOAT_EQ(player.AudioTime(), frozen);
  EXPECT_FALSE(player.AudioSource().isPlaying());
  EXPECT_EQ(player.AudioState(), AudioState::Paused);
}

TEST_F(MusicFixture, SeekPastTheEndStopsAtTheClipLength) {
  player.Initialize(Silence(2));
  player.SetTime(5);
  EXPECT_FLOAT_EQ(player.AudioTime(), 2);
  EXPECT_FLOAT_EQ(player.AudioSource().time(), 2);
}

TEST_F(MusicFixture, AfterTheClipEndsTheClockRunsOnUntilPaused) {
  player.Initialize(Silence(1));
  player.SetTime(0.5f);
  player.PlayAudio();
  Frames(60);  // past the end by about half a second
  EXPECT_FALSE(player.AudioSource().isPlaying());
  float before = player.AudioTime();
  Frames(30);
  EXPECT_NEAR(player.AudioTime() - before, 0.5f, 1e-3);
  EXPECT_GT(before, 1.0f);
  player.PauseAudio();
  before = player.AudioTime();
  Frames(30);
  EXPECT_FLOAT_EQ(player.AudioTime(), before);
}

// The run controller over the music, the steering input and the timeline.
class StartGateTest : public MusicFixture {
 protected:
  StartGateTest() {
    hop.audioPlayer = &player;
    hop.swipeConsoleController = &swipe;
    hop.actionController = &timeline;
    Vel_Package::VelEventManager::StartListening(Vel_Package::EventID::Gameplay_OnStartGameplay,
                                                 Vel_Package::VelCallback(hop, [this] { ++starts; }));
  }
  // Tempo 120, audio starting at 0.5 s, tiles every half second to 4 s, full volume from 0.5 s.
  static std::shared_ptr<const Ryzo::Scripts::Levels::OnsetRawData> BeatMap(const char* file = "small.txt") {
    std::ifstream in(std::string(PH_FIXTURES) + "/levels/" + file);
    std::stringstream text;
    text << in.rdbuf();
    auto data = Ryzo::Scripts::Levels::OnsetRawData::FromText(text.str());
    return data ? std::make_shared<const Ryzo::Scripts::Levels::OnsetRawData>(std::move(*data)) : nullptr;
  }
  void Ready() {
    player.Initialize(Silence(8));
    ASSERT_TRUE(hop.Init(BeatMap()));
  }
  Ryzo::Scripts::Gameplay::Console::SwipeConsoleController& swipe =
      AddChild<Ryzo::Scripts::Gameplay::Console::SwipeConsoleController>("Swipe", false);
  Ryzo::Scripts::Gameplay::Actions::HopActionController& timeline =
      AddChild<Ryzo::Scripts::Gameplay::Actions::HopActionController>("Timeline");
  int starts = 0;
};

TEST_F(StartGateTest, FreshRunWaitsInReadyWithTheClockAtZeroUntilATouch) {
  Ready();
  EXPECT_EQ(hop.CurrentGameState(), GameState::Ready);
  Frames(120);
  EXPECT_EQ(hop.CurrentGameState(), GameState::Ready);
  EXPECT_FLOAT_EQ(hop.TimePlaying(), 0);
  EXPECT_EQ(starts, 0);
}

TEST_F(StartGateTest, FingerDownAtOnceStartsPlayWhenTheHalfSecondHasPassed) {
  Ready();
  Frames(3);  // the input ignores its first frames
  engine::Input::state().FingerDown(0, {500, 10});
  Frames(17);  // a third of a second in Ready: reports come, but nobody hears them yet
  EXPECT_EQ(hop.CurrentGameState(), GameState::Ready);
  Frames(15);
  EXPECT_EQ(hop.CurrentGameState(), GameState::Playing);
  EXPECT_GE(hop.TimeDelayTouch(), 0.5f);
  EXPECT_LT(hop.TimeDelayTouch(), 0.5f + 3 * kFrame);
  Frames(60);  // later reports do not start it again; the clock follows the music
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(hop.TimePlaying(), 1.0f, 0.15f);
  // This frame's music, although the controller updates before the player: not a frame behind it.
  EXPECT_FLOAT_EQ(hop.TimePlaying(), player.AudioTime() - 0.5f);
}

// The player's audio offset, milliseconds: the run's clock is what the player hears, the music's
// position less the offset, from the first frame on.
class AudioOffsetTest : public StartGateTest, public ::testing::WithParamInterface<int> {
 protected:
  AudioOffsetTest() { Ryzo::Scripts::Audio::AudioOffset::SetMilliseconds(GetParam()); }
  ~AudioOffsetTest() override { engine::PlayerPrefs::Shared().DeleteKey(Ryzo::Scripts::Audio::AudioOffset::kKey); }
};

TEST_P(AudioOffsetTest, TheRunClockIsTheHeardPositionLessTheOffset) {
  Ready();
  const float offset = static_cast<float>(GetParam()) / 1000;
  Frames(1);
  EXPECT_FLOAT_EQ(hop.TimePlaying(), player.AudioTime() - 0.5f - offset) << "already while ready";
  Frames(2);
  engine::Input::state().FingerDown(0, {500, 10});
  Frames(60);
  ASSERT_EQ(hop.CurrentGameState(), GameState::Playing);
  EXPECT_FLOAT_EQ(hop.TimePlaying(), player.AudioTime() - 0.5f - offset);
}

INSTANTIATE_TEST_SUITE_P(Offsets, AudioOffsetTest, ::testing::Values(-300, -40, 0, 120, 300));

TEST_F(StartGateTest, BeatMapThatFailsTheCheckIsRefusedAndNoRunStarts) {
  player.Initialize(Silence(8));
  auto broken = BeatMap("broken/tempo-and-order.txt");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(hop.Init(broken));
  EXPECT_FALSE(hop.HasMainData());
  engine::Input::state().FingerDown(0, {500, 10});
  Frames(60);
  EXPECT_EQ(starts, 0);
}

TEST_F(StartGateTest, VolumeEnvelopeIsSilentRisesHoldsAndFalls) {
  Ready();  // song range: full volume 0.8 at 0.5 s after a 0.5 s fade-in, 3 s held, 1 s fade-out
  struct Sample {
    float t, volume;
  };
  for (Sample s : {Sample{-0.5f, 0}, {0.25f, 0.4f}, {0.5f, 0.8f}, {2, 0.8f}, {4, 0.4f}, {5, 0}}) {
    timeline.Step(s.t);
    EXPECT_NEAR(player.Volume(), s.volume, 1e-5) << "at " << s.t;
  }
}

}  // namespace
}  // namespace runtest
