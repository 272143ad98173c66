/*
 * Renders synthetic clips through the mixer block by block, on the test's own thread, and compares
 * the samples with computed levels. Changes to a voice reach the output at the next Render, and a
 * clip the voice has dropped is freed by CollectRetired only after such a Render. Start returns an
 * epoch, with which HeardFrame turns a device frame into the clip frame heard at that moment. The
 * tests therefore depend on the exact order of setting, rendering and collecting.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioTestClips.h"

namespace engine {
namespace {

using audio_test::ConstantClip;
using audio_test::RampClip;
using audio_test::RampLevel;

constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::vector<float> RenderBlock(AudioMixer& mixer, int frames = kBlock) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, -99.0f);  // Render must overwrite, not add
  mixer.Render(out);
  return out;
}

// Makes a voice at clip frame 0 that will sound in the next block. The clip, gain, pitch and loop
// are set before Start, so the first block already has them all, and the level test expects the
// full gain from its very first sample.
VoiceId PlayingVoice(AudioMixer& mixer, std::shared_ptr<const AudioClip> clip, float gain = 1, float pitch = 1,
                     bool loop = false) {
  const VoiceId voice = *mixer.CreateVoice();
  mixer.SetClip(voice, std::move(clip));
  mixer.SetGain(voice, gain);
  mixer.SetPitch(voice, pitch);
  mixer.SetLoop(voice, loop);
  mixer.Start(voice, VoiceRun::Playing, 0);
  return voice;
}

TEST(AudioMixer, OutputLevelFollowsVolumeChannelsAndSums) {
  struct Case {
    const char* what;
    int channels;
    std::vector<float> gains;  // one voice each, same clip
    // The clip's level of 0.5 times the sum of the gains: for two voices, 0.5 × (0.5 + 0.75) =
    // 0.625.
    float expected;
  } cases[] = {
      {"full volume", 1, {1.0f}, 0.5f},
      {"half volume", 1, {0.5f}, 0.25f},
      {"silent", 1, {0.0f}, 0.0f},
      {"stereo clip", 2, {0.5f}, 0.25f},
      {"two voices add", 1, {0.5f, 0.75f}, 0.625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioMixer mixer(kRate);
    const auto clip = ConstantClip(1.0, kRate, c.channels);  // level 0.5
    for (float gain : c.gains) PlayingVoice(mixer, clip, gain);
    // The second block shows that the level holds once the voice is running.
    for (int block = 0; block < 2; ++block) {
      const auto out = RenderBlock(mixer);
      for (float sample : out) ASSERT_FLOAT_EQ(sample, c.expected);
    }
  }
}

TEST(AudioMixer, StereoClipKeepsItsChannelsApart) {
  AudioMixer mixer(kRate);
  PlayingVoice(mixer, RampClip(2000, kRate, 2));
  const auto out = RenderBlock(mixer);
  for (int frame = 0; frame < kBlock; ++frame) {
    EXPECT_FLOAT_EQ(out[2 * frame], RampLevel(frame));
    // The right channel carries the negated ramp, so swapped or doubled channels show in the sign.
    EXPECT_FLOAT_EQ(out[2 * frame + 1], -RampLevel(frame));
  }
}

TEST(AudioMixer, VolumeChangeRampsOverOneBlockWithoutAStep) {
  AudioMixer mixer(kRate);
  const VoiceId voice = PlayingVoice(mixer, ConstantClip(1.0), 1.0f);
  // This block is played at full gain, so the change that follows has an old volume to ramp down
  // from.
  RenderBlock(mixer);
  mixer.SetGain(voice, 0.0f);
  const auto ramp = RenderBlock(mixer);
  EXPECT_LT(ramp.front(), 0.5f);
  EXPECT_GT(ramp.front(), 0.49f);  // starts where the old volume left off
  EXPECT_FLOAT_EQ(ramp.back(), 0.0f);
  // Steps of two stay on the left channel, whose level may never rise on the way down.
  for (size_t i = 2; i < ramp.size(); i += 2) EXPECT_LE(ramp[i], ramp[i - 2]);
  for (float sample : RenderBlock(mixer)) EXPECT_EQ(sample, 0.0f);
}

TEST(AudioMixer, ResamplesByClipRateAndPitchWithLinearInterpolation) {
  struct Case {
    int clipRate;
    float pitch;
    // The step is clipRate / 48000 × pitch: 44100 Hz at pitch 1 gives 0.91875, and 24000 Hz at
    // pitch 3 gives 1.5.
    double step;  // clip frames per output frame
  } cases[] = {{kRate, 1.0f, 1.0}, {kRate, 2.0f, 2.0}, {kRate, 0.5f, 0.5}, {24000, 1.0f, 0.5}, {44100, 1.0f, 0.91875},
               {24000, 3.0f, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
    AudioMixer mixer(kRate);
    PlayingVoice(mixer, RampClip(4000, c.clipRate), 1.0f, c.pitch);
    const auto out = RenderBlock(mixer);
    // Between two frames of a straight ramp, linear interpolation lands on the ramp itself, so the
    // level at a fractional position is the exact answer. The fastest case reaches frame 2 × 511 =
    // 1022, well inside the 4000-frame clip.
    for (int frame = 0; frame < kBlock; ++frame) ASSERT_NEAR(out[2 * frame], RampLevel(frame * c.step), 1e-5);
  }
}

TEST(AudioMixer, LoopWrapsAndAnEndedClipFallsSilent) {
  constexpr int kFrames = 100;
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    AudioMixer mixer(kRate);
    PlayingVoice(mixer, RampClip(kFrames), 1.0f, 1.0f, loop);
    // 250 frames pass the end of the 100-frame clip twice when looping: output 230 must equal clip
    // frame 30. Without the loop, silence starts at output 100, in the middle of the block.
    const auto out = RenderBlock(mixer, 250);
    for (int frame = 0; frame < 250; ++frame) {
      const float expected = loop || frame < kFrames ? RampLevel(frame % kFrames) : 0.0f;
      ASSERT_FLOAT_EQ(out[2 * frame], expected) << "frame " << frame;
    }
  }
}

TEST(AudioMixer, HeardFrameFollowsTheBlocksOfItsEpoch) {
  AudioMixer mixer(kRate);
  const VoiceId voice = *mixer.CreateVoice();
  mixer.SetClip(voice, RampClip(48000));
  // Playback starts at clip frame 1000, so clip positions and device frames cannot be mistaken for
  // each other.
  const std::uint32_t epoch = mixer.Start(voice, VoiceRun::Playing, 1000);
  EXPECT_FALSE(mixer.HeardFrame(voice, epoch, 0).has_value()) << "not mixed yet";
  RenderBlock(mixer);  // device frames 0..511 at pitch 1
  mixer.SetPitch(voice, 2.0f);
  RenderBlock(mixer);  // 512..1023 at pitch 2
  struct Case {
    double deviceFrame;
    // Each block keeps its own pitch: device frame 256 is 1000 + 256 = 1256, and 768 is 1512 + 2 ×
    // 256 = 2024. A device frame from before the start gives the starting position.
    double clipFrame;
  } cases[] = {{-100, 1000}, {0, 1000}, {256, 1256}, {512, 1512}, {768, 2024}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(*mixer.HeardFrame(voice, epoch, c.deviceFrame), c.clipFrame);

  // Starting again gives a new epoch, and no position is known for it until a block has been mixed
  // under it.
  const std::uint32_t paused = mixer.Start(voice, VoiceRun::Paused, 1500);
  EXPECT_FALSE(mixer.HeardFrame(voice, paused, 1024).has_value()) << "the pause has not reached the mixer";
  for (float sample : RenderBlock(mixer)) EXPECT_EQ(sample, 0.0f);
  EXPECT_DOUBLE_EQ(*mixer.HeardFrame(voice, paused, 1400), 1500) << "paused voices stand still";
}

TEST(AudioMixer, EndedClipReportsItsLength) {
  AudioMixer mixer(kRate);
  const VoiceId voice = *mixer.CreateVoice();
  mixer.SetClip(voice, RampClip(300));
  const std::uint32_t epoch = mixer.Start(voice, VoiceRun::Playing, 0);
  // The clip ends at frame 300 of this 512-frame block; the next block is mixed wholly after the
  // end. The position must stay at 300 in both, neither growing nor returning to 0.
  RenderBlock(mixer);
  RenderBlock(mixer);
  EXPECT_DOUBLE_EQ(*mixer.HeardFrame(voice, epoch, 900), 300);
  EXPECT_DOUBLE_EQ(*mixer.HeardFrame(voice, epoch, 5000), 300) << "an ended voice does not run on";
}

TEST(AudioMixer, LimiterPassesQuietSumsAndBoundsLoudOnes) {
  struct Case {
    std::int16_t level;  // of each voice
    int voices;
    // Where both bounds are the same value, the sample must match it exactly, which shows that the
    // limiter left it alone.
    float low, high;  // bounds of the output sample
  } cases[] = {
      {29000, 1, 29000 / 32768.0f, 29000 / 32768.0f},  // under the knee: untouched
      {15565, 2, AudioMixer::kLimiterKnee, 0.949f},    // sum 0.95: bent a little
      {29000, 4, AudioMixer::kLimiterKnee, 1.0f},      // sum 3.5: held at full scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.voices << " voices");
    AudioMixer mixer(kRate);
    for (int i = 0; i < c.voices; ++i) PlayingVoice(mixer, ConstantClip(1.0, kRate, 1, c.level));
    // The clips have a constant level, so the first sample stands for the whole block.
    const float sample = RenderBlock(mixer)[0];
    EXPECT_GE(sample, c.low);
    EXPECT_LE(sample, c.high);
  }
}

TEST(AudioMixer, DroppedClipOutlivesTheBlockThatMayStillReadIt) {
  AudioMixer mixer(kRate);
  const VoiceId voice = PlayingVoice(mixer, ConstantClip(1.0));
  std::weak_ptr<const AudioClip> old;
  {
    // The inner scope ends the test's own ownership, so only the mixer keeps this clip alive
    // afterwards.
    auto clip = ConstantClip(1.0);
    old = clip;
    mixer.SetClip(voice, std::move(clip));
  }
  RenderBlock(mixer);  // the audio thread now reads `old`
  mixer.SetClip(voice, ConstantClip(1.0));
  // No block has been rendered since the clip was replaced, so this collection must leave the old
  // one in place. The one after the next Render may free it.
  mixer.CollectRetired();
  EXPECT_FALSE(old.expired()) << "freed while a block may still be mixing from it";
  RenderBlock(mixer);
  mixer.CollectRetired();
  EXPECT_TRUE(old.expired());
}

TEST(AudioMixer, VoicesRunOutAndSlotsAreReused) {
  AudioMixer mixer(kRate);
  std::vector<VoiceId> voices;
  // Taking every slot first means that the next successful CreateVoice can only get the slot freed
  // below.
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) voices.push_back(*mixer.CreateVoice());
  EXPECT_FALSE(mixer.CreateVoice().has_value());
  mixer.DestroyVoice(voices[7]);
  const auto reused = mixer.CreateVoice();
  ASSERT_TRUE(reused.has_value());
  // The old and the new id share an index, so the index alone cannot tell a stale id from a live
  // one.
  EXPECT_EQ(reused->index, voices[7].index);
  mixer.SetGain(voices[7], 1.0f);  // the stale id must not reach the new voice
  mixer.SetClip(*reused, ConstantClip(1.0));
  mixer.SetGain(*reused, 0.0f);
  mixer.Start(*reused, VoiceRun::Playing, 0);
  // Only this second stale write could be heard, since the gain of 0 set above replaces whatever
  // the first one did. If it reached the new voice, the constant clip would sound instead of
  // silence.
  mixer.SetGain(voices[7], 1.0f);
  EXPECT_EQ(RenderBlock(mixer)[0], 0.0f);
}

}  // namespace
}  // namespace engine
