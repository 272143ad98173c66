#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestClips.h"

namespace engine {
namespace {

using audio_test::ConstantClip;

constexpr double kFrame = 1.0 / 64;  // a frame rate whose steps add up exactly, so ends fall on a frame
constexpr double kSample = 1.0 / 44100;  // one sample of the test clips

// A source on the null device, its clock stepped by hand as a headless frame loop would.
class NullSourceTest : public testing::Test {
 protected:
  void Step(double seconds = kFrame) {
    now += seconds;
    system->Update();
  }
  // Steps frames until `done` holds or `limit` seconds have passed.
  template <typename Done>
  void StepUntil(Done done, double limit) {
    for (double t = 0; t < limit && !done(); t += kFrame) Step();
  }

  double now = 100.0;  // the simulated clock need not start at 0
  float peak = 0;      // loudest output sample since the last reset
  std::shared_ptr<AudioSystem> system = AudioSystem::Open({
      .device = AudioDeviceKind::Null,
      .clock = [this] { return now; },
      .onNullBlock =
          [this](std::span<const float> block) {
            for (float s : block) peak = std::max(peak, std::abs(s));
          },
  });
  AudioSource source{system};
};

TEST_F(NullSourceTest, PositionAdvancesExactlyWithTheInjectedClock) {
  source.SetClip(ConstantClip(5.0, 44100));
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  for (int frame = 1; frame <= 128; ++frame) {
    Step();
    ASSERT_NEAR(source.time(), frame * kFrame, kSample) << "frame " << frame;
    ASSERT_TRUE(source.isPlaying());
  }
  Step(0.25);  // an uneven step
  EXPECT_NEAR(source.time(), 2.25, kSample);  // 128 frames of 1/64 s, then 0.25 s
  EXPECT_NEAR(source.timeSamples(), 2.25 * 44100, 1);
}

TEST_F(NullSourceTest, PitchScalesTheRateOfThePosition) {
  source.SetClip(ConstantClip(5.0, 44100));
  source.SetPitch(2.0f);
  source.Play();
  Step(0.5);
  EXPECT_NEAR(source.time(), 1.0, kSample);
  source.SetPitch(0.5f);
  Step(0.5);
  EXPECT_NEAR(source.time(), 1.25, kSample);
}

TEST_F(NullSourceTest, PauseFreezesAndResumesWhereItStood) {
  source.SetClip(ConstantClip(5.0, 44100));
  source.Play();
  Step(0.5);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  Step(1.0);
  EXPECT_NEAR(source.time(), 0.5, kSample) << "paused position must not run on";
  source.UnPause();
  EXPECT_NEAR(source.time(), 0.5, kSample);
  Step(0.25);
  EXPECT_NEAR(source.time(), 0.75, kSample);
  source.Pause();
  source.Play();  // Play after a pause resumes too
  Step(0.25);
  EXPECT_NEAR(source.time(), 1.0, kSample);
}

TEST_F(NullSourceTest, SeekingInEveryState) {
  struct Case {
    const char* what;
    void (*prepare)(AudioSource&);
    float seek;      // seconds
    float expected;  // time after the seek, then 0.5 s of play
  } cases[] = {
      {"while playing, forward", [](AudioSource& s) { s.Play(); }, 3.0f, 3.5f},
      {"while playing, backward", [](AudioSource& s) { s.Play(); }, 0.1f, 0.6f},
      {"while paused", [](AudioSource& s) { s.Play(), s.Pause(); }, 2.0f, 2.5f},
      {"before playing", [](AudioSource&) {}, 1.5f, 2.0f},
      {"below zero clamps to the start", [](AudioSource& s) { s.Play(); }, -2.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    source.SetClip(ConstantClip(5.0, 44100));
    c.prepare(source);
    Step(1.0);
    source.SetTime(c.seek);
    EXPECT_NEAR(source.time(), std::max(0.0f, c.seek), kSample) << "a seek reads back at once";
    if (!source.isPlaying()) source.Play();
    Step(0.5);
    EXPECT_NEAR(source.time(), c.expected, kSample);
  }
}

TEST_F(NullSourceTest, PositionHoldsBeforePlayAndStopRewinds) {
  source.SetClip(ConstantClip(5.0, 44100));
  source.SetTime(1.0f);
  Step(2.0);
  EXPECT_NEAR(source.time(), 1.0, kSample) << "a positioned source waits for Play";
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.Play();  // a second Play while playing changes nothing
  Step(0.5);
  EXPECT_NEAR(source.time(), 1.5, kSample);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  source.Play();
  Step(0.25);
  EXPECT_NEAR(source.time(), 0.25, kSample);
}

// A caller that reads the position while isPlaying() and runs on with frame time afterwards must not
// see its clock jump back or stall at the end of the clip.
TEST_F(NullSourceTest, EndIsReportedWhenItIsHeard) {
  source.SetClip(ConstantClip(1.0, 44100));
  source.Play();
  double clock = 0;  // what such a caller would show
  double previous = -1;
  for (int frame = 1; frame <= 96; ++frame) {
    Step();
    if (source.isPlaying()) {
      clock = source.time();
    } else {
      clock += kFrame;
    }
    ASSERT_GT(clock, previous) << "frame " << frame;
    ASSERT_NEAR(clock, frame * kFrame, kFrame + kSample) << "frame " << frame;
    ASSERT_EQ(source.isPlaying(), frame * kFrame < 1.0 - 1e-9) << "frame " << frame;
    previous = clock;
  }
  EXPECT_FLOAT_EQ(source.time(), 0.0f) << "a finished source is rewound";
}

TEST_F(NullSourceTest, SeekPastTheEndFinishesAtOnce) {
  source.SetClip(ConstantClip(1.0, 44100));
  source.SetTime(7.0f);
  EXPECT_FLOAT_EQ(source.time(), 1.0f);
  source.Play();
  Step();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(NullSourceTest, LoopWrapsThePositionAndEndsAfterLoopIsCleared) {
  source.SetClip(ConstantClip(1.0, 44100));
  source.SetLoop(true);
  source.Play();
  Step(2.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5, kSample);
  source.SetLoop(false);  // the current pass plays out
  Step(0.25);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.75, kSample);
  Step(0.3);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(NullSourceTest, MuteAndVolumeReachTheOutput) {
  source.SetClip(ConstantClip(5.0, 48000, 1, 16384));  // level 0.5
  source.SetVolume(0.5f);
  source.Play();
  Step(0.1);
  peak = 0;
  Step(0.1);
  EXPECT_FLOAT_EQ(peak, 0.25f);
  source.SetMute(true);
  Step(0.1);
  peak = 0;
  Step(0.1);
  EXPECT_EQ(peak, 0.0f);
  EXPECT_TRUE(source.isPlaying()) << "a muted source keeps its clock";
  EXPECT_NEAR(source.time(), 0.4, kSample);
}

TEST_F(NullSourceTest, OneShotsPlayBesideTheClipAndEndWithStop) {
  source.SetClip(ConstantClip(5.0));
  source.PlayOneShot(ConstantClip(2.0, 48000, 1, 8192), 0.5f);  // 0.25 * 0.5
  Step(0.1);
  peak = 0;
  Step(0.1);
  EXPECT_FLOAT_EQ(peak, 0.125f);
  EXPECT_FALSE(source.isPlaying()) << "a one-shot is not the source's clip";
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  source.Stop();
  Step(0.1);
  peak = 0;
  Step(0.1);
  EXPECT_EQ(peak, 0.0f);
}

TEST_F(NullSourceTest, PlayWithoutAClipDoesNothing) {
  source.Play();
  Step();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  source.SetPitch(-1.0f);
  EXPECT_FLOAT_EQ(source.pitch(), 1.0f) << "a refused pitch leaves the old one";
}

}  // namespace
}  // namespace engine
