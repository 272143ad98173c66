// The SDL path, on SDL's dummy driver: a real callback thread at real-time pace, no sound card needed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestClips.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Collects warnings and info lines while alive.
struct LogCapture {
  LogCapture() {
    previous = Debug::SetSink([this](LogLevel, std::string_view text) { lines.emplace_back(text); });
  }
  ~LogCapture() { Debug::SetSink(std::move(previous)); }
  std::vector<std::string> lines;
  Debug::Sink previous;
};

// A ten-second clip playing on the dummy driver from the start of the test.
class SdlPlayingTest : public testing::Test {
 protected:
  static std::shared_ptr<AudioSystem> OpenDummy() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return AudioSystem::Open();
  }
  void SetUp() override {
    ASSERT_EQ(system->driver(), "dummy");
    source.SetClip(audio_test::ConstantClip(10.0, 44100));
    source.Play();
  }
  // Frames of the given length, each sampling the position as the application's frame does.
  void RunFor(int milliseconds, int frameMilliseconds = 5) {
    for (int i = 0; i < milliseconds / frameMilliseconds; ++i) {
      system->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(frameMilliseconds));
    }
    system->Update();
  }
  std::shared_ptr<AudioSystem> system = OpenDummy();
  AudioSource source{system};
};

TEST_F(SdlPlayingTest, PositionRunsSmoothlyOnTheCallbackThread) {
  ASSERT_TRUE(system->bufferFrames() == 512 || system->bufferFrames() == 1024);
  const auto start = std::chrono::steady_clock::now();
  float previous = 0;
  std::vector<float> distinct;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
    system->Update();  // a frame every millisecond
    const float time = source.time();
    ASSERT_GE(time, previous) << "the run clock went backwards";
    if (time != previous) distinct.push_back(time);
    previous = time;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(previous, 0.15) << "the device should have played most of the wait";
  EXPECT_LE(previous, elapsed) << "nothing can be heard before it was played";
  // Read every millisecond, a clock stepping per callback would change ~40 times; a smooth one far more.
  EXPECT_GT(distinct.size(), 100u);
}

TEST_F(SdlPlayingTest, EveryReadInAFrameSeesThePositionSampledAtItsStart) {
  using Steady = std::chrono::steady_clock;
  auto frame = [&] {
    const auto start = Steady::now();
    system->Update();
    return start;
  };
  RunFor(400, 10);  // the first audio reaches the listener and the filter settles
  auto previousStart = frame();
  float previous = source.time();
  double clockSeconds = 0;
  double realSeconds = 0;
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(6));
    ASSERT_EQ(source.time(), previous) << "a later read in the same frame moved";
    std::this_thread::sleep_for(std::chrono::milliseconds(6));
    const auto start = frame();
    const float time = source.time();
    clockSeconds += time - previous;
    realSeconds += std::chrono::duration<double>(start - previousStart).count();
    previous = time;
    previousStart = start;
  }
  EXPECT_NEAR(clockSeconds, realSeconds, 0.02 * realSeconds) << "the position steps with the time between frames";
}

TEST_F(SdlPlayingTest, APausedOutputHoldsThePositionAndGoesOnFromItWhenResumed) {
  RunFor(300);
  system->SetOutputPaused(true);
  system->Update();
  const float paused = source.time();
  ASSERT_GT(paused, 0.1f);
  RunFor(200);
  EXPECT_EQ(source.time(), paused) << "the position ran on while nothing was heard";
  system->SetOutputPaused(false);
  const auto resumed = std::chrono::steady_clock::now();
  system->Update();
  EXPECT_EQ(source.time(), paused) << "resuming jumped ahead of where the pause left it";
  RunFor(200);
  // Against the time that really passed: on a busy machine the loop's sleeps run long.
  system->Update();
  const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - resumed).count();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), paused + since, 0.03) << "it goes on from the pause at the real pace";
}

TEST(SdlAudio, TheDummyDriverTakesAudioAtRealTimePace) {
  // Its own cadence rounds the period down to whole milliseconds; a run clock read from it would run fast.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto system = AudioSystem::Open();
  ASSERT_EQ(system->driver(), "dummy");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  const std::int64_t from = system->mixer().FramesRendered();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = static_cast<double>(system->mixer().FramesRendered() - from) / system->frequency() / elapsed;
  // Unheld the driver takes 4-6% too much; a loaded machine delays the audio thread now and then, which
  // loses time (as a sound card's underrun would), so the margin is wider than the cadence's own error.
  EXPECT_NEAR(rate, 1.0, 0.03) << "stream seconds taken per real second";
}

TEST(SdlAudio, FallsBackToTheDummyDriverWithOneLogLine) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  auto system = AudioSystem::Open();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(system->driver(), "dummy");
  EXPECT_FALSE(system->IsNullDevice());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "Audio: no output device, playing on SDL's dummy driver");
}

TEST(Haptics, WithoutARumbleDeviceAPulseIsALoggedNoOp) {
  LogCapture log;
  const int before = Haptics::PulseCount();
  if (Haptics::Vibrate()) GTEST_SKIP() << "this machine has a rumble device";
  EXPECT_FALSE(Haptics::Vibrate());
  EXPECT_EQ(Haptics::PulseCount(), before + 2) << "pulses are counted even where nothing rumbles";
  EXPECT_EQ(log.lines, std::vector<std::string>{"Haptics: no rumble device, vibration does nothing"});
  Haptics::Shutdown();
}

}  // namespace
}  // namespace engine
