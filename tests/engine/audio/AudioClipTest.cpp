/*
 * Checks decoding by writing a computed sine to temporary files, reading them back from disk or
 * from memory and comparing the samples with the same formula. WriteTone and ExpectTone both rely
 * on Tone, so no stored reference audio is needed. The fixture gives each test a directory and
 * removes it afterwards. Further cases feed in missing or damaged input and follow a background
 * load by polling it until it is done.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestClips.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// One encoding to try. `format` joins libsndfile's container and sample type, and `lossy` picks
// the tolerance for the comparison.
struct Format {
  const char* extension;
  int format;
  bool lossy;
};

// Two entries share the "wav" extension and differ in sample type, so the test's trace prints the
// format number as well. Both write the same file name, the later one replacing the earlier.
constexpr Format kFormats[] = {
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, true},
    {"wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},  // float data must come out scaled, not clipped
};

// A 440 Hz sine at half scale; the right channel (if any) is inverted.
float Tone(int frame, int rate, int channel) {
  const float s = 0.5f * std::sin(2 * 3.14159265f * 440 * frame / rate);
  // Inverting the right channel exposes swapped channels, and a pair mixed down to one would
  // cancel to silence.
  return channel == 0 ? s : -s;
}

fs::path WriteTone(const fs::path& path, int format, int rate, int channels, int frames) {
  return audio_test::WriteSoundFile(path, format, rate, channels, frames,
                                    [rate](int f, int c) { return Tone(f, rate, c); });
}

using audio_test::ReadBytes;

class AudioClipTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pulsehop-clip-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Compares a clip with the tone it was written from. The ASSERT in the loop stops at the first
  // wrong sample, but leaves only this helper and not the calling test.
  static void ExpectTone(const AudioClip& clip, int rate, int channels, int frames, bool lossy) {
    EXPECT_EQ(clip.frequency(), rate);
    EXPECT_EQ(clip.channels(), channels);
    EXPECT_EQ(clip.samples(), frames);
    EXPECT_NEAR(clip.length(), static_cast<float>(frames) / rate, 1e-6);
    // Lossy codecs blur the edges; compare the middle.
    const double tolerance = lossy ? 0.05 : 2.0 / 32768;
    // For 11025 frames this checks every 97th from 2756 up to 8267. At 22050 Hz a 440 Hz period is
    // about 50 frames, so the stride lands on changing points of the wave.
    for (int f = frames / 4; f < frames * 3 / 4; f += 97)
      for (int c = 0; c < channels; ++c)
        ASSERT_NEAR(clip.data()[f * channels + c] / 32768.0, Tone(f, rate, c), tolerance) << "frame " << f;
  }

  fs::path dir;
};

TEST_F(AudioClipTest, DecodesEachFormatFromAFileAndFromMemory) {
  for (const Format& format : kFormats) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(testing::Message() << format.extension << " " << std::hex << format.format << " x" << channels);
      // Mono and stereo use different rates, so a rate that is assumed rather than read from the
      // file fails one of them.
      const int rate = channels == 1 ? 22050 : 44100;
      const int frames = rate / 2;
      const fs::path path = WriteTone(dir / ("tone." + std::string(format.extension)), format.format, rate,
                                      channels, frames);
      const AudioClipResult fromFile = AudioClip::Load(path);
      ASSERT_TRUE(fromFile) << fromFile.error;
      // A file gives the clip its name without directory or extension, while a name passed with
      // bytes is kept as it is, slash included.
      EXPECT_EQ(fromFile.clip->name(), "tone");
      ExpectTone(*fromFile.clip, rate, channels, frames, format.lossy);

      const AudioClipResult fromMemory = AudioClip::Decode(ReadBytes(path), "Music/tone");
      ASSERT_TRUE(fromMemory) << fromMemory.error;
      EXPECT_EQ(fromMemory.clip->name(), "Music/tone");
      ExpectTone(*fromMemory.clip, rate, channels, frames, format.lossy);
    }
  }
}

TEST_F(AudioClipTest, KeepsTheFrontPairOfAWiderFile) {
  const fs::path path = WriteTone(dir / "six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 6, 4800);
  const AudioClipResult result = AudioClip::Load(path);
  ASSERT_TRUE(result) << result.error;
  // Six channels go in and two must come out, packed as pairs. If the samples kept their old
  // spacing of six, the comparison would drift off after the first frame.
  ExpectTone(*result.clip, 48000, 2, 4800, false);
}

TEST_F(AudioClipTest, BadInputIsAnErrorNotACrash) {
  // The text starts with the Ogg page marker, so a look at the first four bytes is not enough to
  // refuse it.
  std::ofstream(dir / "garbage.ogg") << "OggS but not really an ogg stream";
  // The temporary stream creates the file and closes it at once, leaving it with no bytes.
  std::ofstream(dir / "empty.wav");
  const std::vector<std::byte> noise(1000, std::byte{0x5a});
  struct Case {
    const char* what;
    AudioClipResult result;
  } cases[] = {
      {"missing file", AudioClip::Load(dir / "missing.ogg")},
      {"garbage file", AudioClip::Load(dir / "garbage.ogg")},
      {"empty file", AudioClip::Load(dir / "empty.wav")},
      {"noise in memory", AudioClip::Decode(noise, "noise")},
      {"no bytes", AudioClip::Decode({}, "nothing")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.result);
    EXPECT_FALSE(c.result.error.empty());
  }
}

TEST_F(AudioClipTest, OpensOffTheMainThread) {
  const int frames = 44100 * 3;
  const fs::path path = WriteTone(dir / "song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, frames);
  for (bool fromMemory : {false, true}) {
    SCOPED_TRACE(fromMemory ? "memory" : "file");
    auto load = fromMemory ? AudioClipLoad::Start(ReadBytes(path), "song") : AudioClipLoad::Start(path);
    float last = 0;
    // The deadline turns a load that never finishes into a failed assertion instead of a hanging
    // test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!load->isDone() && std::chrono::steady_clock::now() < deadline) {
      const float progress = load->progress();
      EXPECT_GE(progress, last) << "progress never runs backwards";
      last = progress;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    ASSERT_TRUE(load->result()) << load->result().error;
    ExpectTone(*load->result().clip, 44100, 2, frames, true);
  }
  auto failing = AudioClipLoad::Start(dir / "missing.ogg");
  while (!failing->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // A failed load also becomes done; the failure shows only in its result.
  EXPECT_FALSE(failing->result());
  // A handle dropped mid-decode cancels and joins without touching freed memory.
  AudioClipLoad::Start(path).reset();
}

}  // namespace
}  // namespace engine
