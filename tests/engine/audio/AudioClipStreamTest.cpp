// Clips that stream in: playable at once, never read past what is decoded, seeks decoded first.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRate = 22050;
constexpr int kFrames = kRate * 12;
constexpr std::int64_t kChunk = AudioClip::kChunkFrames;

// A rising sweep, different on each channel, so a sample from the wrong place never matches.
fs::path WriteSweep(const fs::path& path, int format, int channels) {
  return audio_test::WriteSoundFile(path, format, kRate, channels, kFrames, [](int f, int c) {
    const double t = static_cast<double>(f) / kRate;
    return 0.4 * std::sin(2 * M_PI * (200 + 40 * t + 100 * c) * t);
  });
}

// The plain whole-file decode clips used to do: every frame read in order, converted the same way.
std::vector<std::int16_t> ReferenceDecode(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  std::vector<float> all(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t read = sf_readf_float(file, all.data(), info.frames);
  sf_close(file);
  all.resize(static_cast<size_t>(read) * info.channels);
  std::vector<std::int16_t> out;
  for (float v : all) out.push_back(static_cast<std::int16_t>(std::lrint(std::clamp(v, -1.0f, 32767.0f / 32768.0f) * 32768.0f)));
  return out;
}

using audio_test::ReadBytes;

// Frames [from, from + count) of the clip hold exactly the reference's samples.
void ExpectSame(const AudioClip& clip, const std::vector<std::int16_t>& reference, std::int64_t from, std::int64_t count) {
  const int channels = clip.channels();
  count = std::min(count, clip.samples() - from);
  for (std::int64_t i = from * channels; i < (from + count) * channels; ++i)
    ASSERT_EQ(clip.data()[i], reference[i]) << "frame " << i / channels;
}

class AudioClipStreamTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new fs::path(fs::temp_directory_path() / ("pulsehop-stream-" + std::to_string(::getpid())));
    fs::create_directories(*dir);
    ogg = WriteSweep(*dir / "sweep.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2);
    reference = new std::vector<std::int16_t>(ReferenceDecode(ogg));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir);
    delete dir;
    delete reference;
  }

  static AudioClipResult OpenHeld(bool fromMemory) {
    const StreamOptions held{.holdAfterReady = true};
    return fromMemory ? AudioClip::Open(ReadBytes(ogg), "sweep", held) : AudioClip::Open(ogg, held);
  }

  static inline fs::path* dir = nullptr;
  static inline fs::path ogg;
  static inline std::vector<std::int16_t>* reference = nullptr;
};

TEST_F(AudioClipStreamTest, PlayableBeforeTheDecodeEndsThenIdenticalToAWholeDecode) {
  for (bool fromMemory : {false, true}) {
    SCOPED_TRACE(fromMemory ? "memory" : "file");
    const AudioClipResult opened = OpenHeld(fromMemory);
    ASSERT_TRUE(opened) << opened.error;
    const AudioClip& clip = *opened.clip;
    // The header is read at once: the whole length, rate and channels.
    EXPECT_EQ(clip.samples(), kFrames);
    EXPECT_EQ(clip.frequency(), kRate);
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.data().size(), static_cast<size_t>(kFrames) * 2);
    // Only the first chunks are in, and they are right.
    const std::int64_t readyFrames = (static_cast<std::int64_t>(0.75 * kRate) / kChunk + 1) * kChunk;
    EXPECT_FALSE(clip.isFullyDecoded());
    EXPECT_EQ(clip.decodedFrames(), readyFrames);
    EXPECT_EQ(clip.DecodedSpans(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, readyFrames}}));
    EXPECT_TRUE(clip.IsDecoded(0, readyFrames));
    EXPECT_FALSE(clip.IsDecoded(readyFrames - 1, 2));
    ExpectSame(clip, *reference, 0, readyFrames);

    clip.ResumeDecoding();
    ASSERT_TRUE(clip.WaitUntilDecoded(30s));
    EXPECT_EQ(clip.decodedFrames(), kFrames);
    ExpectSame(clip, *reference, 0, kFrames);
  }
}

TEST_F(AudioClipStreamTest, EveryFormatStreamsToTheSameSamplesAsAWholeDecode) {
  struct Case {
    const char* name;
    int format;
    int channels;
  } cases[] = {
      {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
      {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
      {"wide.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4},  // only the front pair is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = WriteSweep(*dir / c.name, c.format, c.channels);
    const std::vector<std::int16_t> whole = ReferenceDecode(path);
    const AudioClipResult clip = AudioClip::Load(path);
    ASSERT_TRUE(clip) << clip.error;
    ASSERT_EQ(clip.clip->channels(), std::min(c.channels, 2));
    for (std::int64_t f = 0; f < kFrames; f += 1013)
      for (int ch = 0; ch < clip.clip->channels(); ++ch)
        ASSERT_EQ(clip.clip->data()[f * clip.clip->channels() + ch], whole[f * c.channels + ch]) << "frame " << f;
  }
}

TEST_F(AudioClipStreamTest, ASeekIntoUndecodedAudioIsDecodedFirstAndExactly) {
  struct Case {
    const char* what;
    std::int64_t frame;
  } cases[] = {
      {"mid-stream", kRate * 7 + 123},
      {"the last chunk", kFrames - 100},
      {"a chunk boundary", 40 * kChunk},
      {"just before the stream's last seconds", kFrames - 2 * kRate - 10},
      {"just inside them", kFrames - 2 * kRate + 10},
  };
  for (bool fromMemory : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (fromMemory ? " from memory" : " from a file"));
      const AudioClipResult opened = OpenHeld(fromMemory);
      ASSERT_TRUE(opened) << opened.error;
      const AudioClip& clip = *opened.clip;
      ASSERT_FALSE(clip.IsDecoded(c.frame, 1));
      clip.RequestDecode(c.frame);
      clip.ResumeDecoding();
      ASSERT_TRUE(clip.WaitUntilDecoded(c.frame, kRate / 2, 5s));
      ExpectSame(clip, *reference, c.frame, kRate / 2);
      ASSERT_TRUE(clip.WaitUntilDecoded(30s));
      ExpectSame(clip, *reference, 0, kFrames);
    }
  }
}

TEST_F(AudioClipStreamTest, DroppingAClipCancelsItsDecoder) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "running");
    AudioClipResult opened = held ? OpenHeld(true) : AudioClip::Open(ReadBytes(ogg), "sweep");
    ASSERT_TRUE(opened) << opened.error;
    // The worker holds no reference: the last one going joins it, the bytes and samples go with it.
    std::weak_ptr<const AudioClip> watch = opened.clip;
    opened.clip.reset();
    EXPECT_TRUE(watch.expired());
  }
}

TEST_F(AudioClipStreamTest, TheMixerHoldsAVoiceAtTheDecodedEdge) {
  const AudioClipResult opened = OpenHeld(false);
  ASSERT_TRUE(opened) << opened.error;
  const std::int64_t edge = opened.clip->decodedFrames();
  AudioMixer mixer(kRate);  // clip rate: one clip frame per device frame
  const VoiceId voice = *mixer.CreateVoice();
  mixer.SetClip(voice, opened.clip);
  const std::uint32_t epoch = mixer.Start(voice, VoiceRun::Playing, 0);

  constexpr int kBlock = 512;
  std::vector<float> block(kBlock * 2);
  std::vector<float> heard;
  for (int i = 0; i < 2 * edge / kBlock; ++i) {
    mixer.Render(block);
    heard.insert(heard.end(), block.begin(), block.end());
  }
  const auto rendered = static_cast<double>(mixer.FramesRendered());
  const double position = *mixer.HeardFrame(voice, epoch, rendered);
  EXPECT_LE(position, static_cast<double>(edge)) << "the clock ran into undecoded audio";
  EXPECT_GT(position, static_cast<double>(edge - 2 * kBlock)) << "it plays up to the edge";
  // What played is the clip, and after the edge only silence.
  for (std::int64_t f = 0; f < static_cast<std::int64_t>(position); f += 37)
    ASSERT_NEAR(heard[2 * f], (*reference)[2 * f] / 32768.0f, 1e-4) << "frame " << f;
  for (auto f = static_cast<std::int64_t>(position) + 1; f < static_cast<std::int64_t>(rendered); ++f)
    ASSERT_EQ(heard[2 * f], 0.0f) << "frame " << f;

  // Once the decoder goes on, so does the voice, from where it stopped.
  opened.clip->ResumeDecoding();
  ASSERT_TRUE(opened.clip->WaitUntilDecoded(edge, kRate, 5s));
  for (int i = 0; i < 8; ++i) mixer.Render(block);
  EXPECT_GT(*mixer.HeardFrame(voice, epoch, static_cast<double>(mixer.FramesRendered())), position + 7 * kBlock);
  mixer.DestroyVoice(voice);
  mixer.Render(block);
  mixer.CollectRetired();
}

TEST_F(AudioClipStreamTest, ASourceSeekingIntoUndecodedAudioHoldsItsClockUntilTheAudioIsThere) {
  double now = 10.0;
  auto system = AudioSystem::Open({.device = AudioDeviceKind::Null, .clock = [&now] { return now; }});
  AudioSource source(system);
  const AudioClipResult opened = OpenHeld(false);
  ASSERT_TRUE(opened) << opened.error;
  source.SetClip(opened.clip);
  source.SetTime(6.0f);  // a revived run picks up mid-song
  source.Play();
  for (int frame = 0; frame < 30; ++frame) {
    now += 1.0 / 60;
    system->Update();
  }
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 6.0f) << "no audio there yet, so the clock waits";

  opened.clip->ResumeDecoding();
  ASSERT_TRUE(opened.clip->WaitUntilDecoded(6 * kRate, kRate, 5s));
  for (int frame = 0; frame < 30; ++frame) {
    now += 1.0 / 60;
    system->Update();
  }
  EXPECT_GT(source.time(), 6.25f);
  EXPECT_LT(source.time(), 6.6f);
}

}  // namespace
}  // namespace engine
