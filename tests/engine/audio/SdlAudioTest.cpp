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

TEST(SdlAudio, PositionRunsSmoothlyOnTheCallbackThread) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto system = AudioSystem::Open();
  ASSERT_EQ(system->driver(), "dummy");
  ASSERT_TRUE(system->bufferFrames() == 512 || system->bufferFrames() == 1024);
  AudioSource source(system);
  source.SetClip(audio_test::ConstantClip(10.0, 44100));
  source.Play();
  const auto start = std::chrono::steady_clock::now();
  float previous = 0;
  std::vector<float> distinct;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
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
