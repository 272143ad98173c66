// Songs that stream: the header at once, the samples decoded as they play, exactly those of a whole decode.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestClips.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using audio_test::ReadBytes;

constexpr int kStreamRate = 22050;
constexpr int kStreamFrames = kStreamRate * 12;  // long enough to stream
constexpr int kStreamBlock = 512;

// A rising sweep, different on each channel, so a sample from the wrong place never matches.
fs::path WriteSweep(const fs::path& path, int format, int channels, int frames = kStreamFrames) {
  return audio_test::WriteSoundFile(path, format, kStreamRate, channels, frames, [](int f, int c) {
    const double t = static_cast<double>(f) / kStreamRate;
    // The phase is (200 + 40t)t cycles, so the left channel's pitch is 200 + 80t Hz, rising from
    // 200 Hz to 1160 Hz over twelve seconds. The right channel stays 100 Hz above it.
    return 0.4 * std::sin(2 * M_PI * (200 + 40 * t + 100 * c) * t);
  });
}

class AudioClipStreamTest : public testing::Test {
 protected:
  // Encoding and decoding the song once for the suite keeps the tests quick. They share `ogg` and
  // `whole`, so no test may change either; files a test adds to the directory need names of their
  // own.
  static void SetUpTestSuite() {
    // The process id keeps test processes running side by side out of each other's directories.
    dir = new fs::path(fs::temp_directory_path() / ("pulsehop-stream-" + std::to_string(::getpid())));
    fs::create_directories(*dir);
    ogg = WriteSweep(*dir / "sweep.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2);
    whole = new std::shared_ptr<const AudioClip>(AudioClip::Load(ogg).clip);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir);
    delete dir;
    delete whole;
  }

  // The left channel of the whole decode at a frame, as the mixer outputs it at unit gain.
  static float Reference(std::int64_t frame, int channel = 0) {
    // Samples are interleaved 16-bit pairs: frame 10 of the right channel is at index 21. Dividing
    // by 32768 maps them to the mixer's range, -1 up to just below 1.
    return (*whole)->data()[frame * 2 + channel] / 32768.0f;
  }

  static inline fs::path* dir = nullptr;
  static inline fs::path ogg;
  static inline std::shared_ptr<const AudioClip>* whole = nullptr;
};

TEST_F(AudioClipStreamTest, LongFilesStreamAndShortOnesAreDecodedWhenOpened) {
  const fs::path shortOne = WriteSweep(*dir / "short.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kStreamRate * 3);
  struct Case {
    const char* what;
    AudioClipResult opened;
    bool streamed;
    std::int64_t frames;
  } cases[] = {
      {"a song from a file", AudioClip::Open(ogg), true, kStreamFrames},
      {"a song from memory", AudioClip::Open(ReadBytes(ogg), "sweep"), true, kStreamFrames},
      {"a sound from a file", AudioClip::Open(shortOne), false, kStreamRate * 3},
      {"a song decoded whole on request", AudioClip::Load(ogg), false, kStreamFrames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.opened) << c.opened.error;
    const AudioClip& clip = *c.opened.clip;
    EXPECT_EQ(clip.isStreamed(), c.streamed);
    EXPECT_EQ(clip.samples(), c.frames);
    EXPECT_EQ(clip.frequency(), kStreamRate);
    EXPECT_EQ(clip.channels(), 2);
    // A streamed clip reports its length from the header but holds no samples, while a decoded
    // stereo clip holds two for each frame.
    EXPECT_EQ(clip.data().size(), c.streamed ? 0u : static_cast<size_t>(c.frames) * 2);
  }
}

TEST_F(AudioClipStreamTest, SongsPastTheLimitAreRefusedByTheirHeader) {
  // A rate of 100 Hz keeps a 31-minute file small; the limit is in time, not in frames.
  constexpr int kSlowRate = 100;
  auto write = [](const fs::path& path, double minutes) {
    // The frame count is minutes × 60 × 100, so the 31-minute file has 186000 frames, fewer than
    // the twelve-second sweep. A limit counted in frames would let it through.
    return audio_test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kSlowRate, 1,
                                      static_cast<int>(minutes * 60 * kSlowRate), [](int, int) { return 0.1; });
  };
  const fs::path tooLong = write(*dir / "marathon.wav", kMaxSongSeconds / 60 + 1);
  const fs::path fits = write(*dir / "long set.wav", kMaxSongSeconds / 60 - 1);
  for (bool fromMemory : {false, true}) {
    SCOPED_TRACE(fromMemory ? "memory" : "file");
    const AudioClipResult refused =
        fromMemory ? AudioClip::Open(ReadBytes(tooLong), "marathon.wav") : AudioClip::Open(tooLong);
    ASSERT_FALSE(refused);
    // The file's own name and the name passed with the bytes are the same here, so one message
    // serves both ways of opening.
    EXPECT_EQ(refused.error, "marathon.wav lasts 31 minutes: songs longer than 30 minutes are refused");
    const AudioClipResult opened = fromMemory ? AudioClip::Open(ReadBytes(fits), "long set") : AudioClip::Open(fits);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_TRUE(opened.clip->isStreamed());
  }
}

// Renders a voice of `clip` from `from` on a mixer at the clip's rate, waiting for the stream as the
// null device does, and returns the left channel.
std::vector<float> PlayLeft(const std::shared_ptr<const AudioClip>& clip, double from, int blocks, bool loop = false) {
  // With the mixer at the clip's rate and the voice at its default gain and pitch, each output
  // frame is one clip frame. That is what lets callers compare samples for exact equality.
  AudioMixer mixer(kStreamRate);
  mixer.SetWaitsForStreams(true);
  const VoiceId voice = *mixer.CreateVoice();
  mixer.SetClip(voice, clip);
  mixer.SetLoop(voice, loop);
  mixer.Start(voice, VoiceRun::Playing, from);
  std::vector<float> block(kStreamBlock * 2), left;
  for (int i = 0; i < blocks; ++i) {
    mixer.Render(block);
    for (int f = 0; f < kStreamBlock; ++f) left.push_back(block[2 * f]);
  }
  // Waiting for the decoder must leave no block held back, otherwise the returned samples would
  // contain gaps and every later index would be off.
  EXPECT_EQ(mixer.Underruns(), 0);
  // Destroying the voice does not release it at once: one more Render has to pass before
  // CollectRetired can free what the voice held.
  mixer.DestroyVoice(voice);
  mixer.Render(block);
  mixer.CollectRetired();
  return left;
}

TEST_F(AudioClipStreamTest, APlayedStreamIsTheWholeDecodeFromWhereverItStarts) {
  // One clip serves all the cases below, and each PlayLeft call plays it on a new mixer, so a run
  // must not depend on where the previous one stopped.
  const auto streamed = AudioClip::Open(ogg).clip;
  ASSERT_TRUE(streamed && streamed->isStreamed());
  struct Case {
    const char* what;
    std::int64_t from;
  } cases[] = {
      {"the start", 0},
      {"mid-stream", kStreamRate * 7 + 123},
      {"a decoder chunk's edge", 40 * AudioStream::kChunkFrames},
      {"just before the file's last seconds", kStreamFrames - 2 * kStreamRate - 10},
      {"just inside them", kStreamFrames - 2 * kStreamRate + 10},
  };
  // Several rings' worth, so the ring wraps while it plays.
  const int blocks = static_cast<int>(3 * AudioStream::kAheadSeconds * kStreamRate / kStreamBlock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> left = PlayLeft(streamed, static_cast<double>(c.from), blocks);
    for (std::int64_t f = 0; f < static_cast<std::int64_t>(left.size()); ++f) {
      const std::int64_t frame = c.from + f;
      // Past the last frame the voice must give exact silence, which the cases starting near the
      // end reach.
      ASSERT_EQ(left[f], frame < kStreamFrames ? Reference(frame) : 0.0f) << "frame " << frame;
    }
  }
}

TEST_F(AudioClipStreamTest, ALoopingStreamGoesOnFromTheStart) {
  const auto streamed = AudioClip::Open(ReadBytes(ogg), "sweep").clip;
  // Twenty blocks are 10240 frames, so the wrap comes 3000 frames in, inside the sixth block:
  // output 2999 is the song's last frame and output 3000 is its frame 0.
  const std::int64_t from = kStreamFrames - 3000;
  const std::vector<float> left = PlayLeft(streamed, static_cast<double>(from), 20, true);
  for (std::int64_t f = 0; f < static_cast<std::int64_t>(left.size()); ++f)
    ASSERT_EQ(left[f], Reference((from + f) % kStreamFrames)) << "frame " << f;
}

TEST_F(AudioClipStreamTest, TheAudioThreadHoldsRatherThanWaitsAndCountsUnderruns) {
  AudioMixer mixer(kStreamRate);  // as on the audio thread: it never waits for the decoder
  const VoiceId voice = *mixer.CreateVoice();
  mixer.SetClip(voice, AudioClip::Open(ogg).clip);
  const std::uint32_t epoch = mixer.Start(voice, VoiceRun::Playing, 0);
  // Rendered flat out, far faster than real time, the mix outruns the decoder now and then.
  std::vector<float> block(kStreamBlock * 2);
  // `held` counts all silent blocks, `leading` just those before the first audio. Their difference
  // is the number of gaps within the playing song, which is what the mixer should count as
  // underruns.
  int held = 0, leading = 0;
  bool begun = false;
  // This is 258 blocks, or 132096 of the song's 264600 frames. The song cannot end within the
  // loop, so a silent block can only be one that was held.
  for (int i = 0; i < kStreamFrames / kStreamBlock / 2; ++i) {
    mixer.Render(block);
    const bool silent = std::all_of(block.begin(), block.end(), [](float s) { return s == 0.0f; });
    held += silent;
    leading += silent && !begun;
    begun = begun || !silent;
    // Yielding gives the decoder's thread a chance to catch up before the next block.
    if (silent) std::this_thread::yield();
  }
  const auto rendered = static_cast<double>(mixer.FramesRendered());
  // A held block does not move the clock: it stands exactly at the audio that was mixed.
  EXPECT_EQ(*mixer.HeardFrame(voice, epoch, rendered), rendered - held * kStreamBlock);
  EXPECT_EQ(mixer.Underruns(), held - leading) << "the blocks before the first audio are the start, not underruns";
  mixer.DestroyVoice(voice);
  mixer.Render(block);
  mixer.CollectRetired();
}

TEST_F(AudioClipStreamTest, DroppingTheVoiceFreesTheStreamAndTheSong) {
  std::weak_ptr<const AudioClip> watch;
  {
    AudioMixer mixer(kStreamRate);
    const VoiceId voice = *mixer.CreateVoice();
    auto clip = AudioClip::Open(ReadBytes(ogg), "sweep").clip;
    watch = clip;
    // The clip is moved in, so from here the test holds only the weak pointer and `watch` shows
    // when the last owner inside the mixer lets go.
    mixer.SetClip(voice, std::move(clip));
    mixer.Start(voice, VoiceRun::Playing, 0);
    std::vector<float> block(kStreamBlock * 2);
    mixer.Render(block);
    mixer.DestroyVoice(voice);
    EXPECT_FALSE(watch.expired()) << "the audio thread may still be reading it";
    // This block is rendered after the voice was destroyed, so nothing reads the clip any more and
    // the next collection may free it.
    mixer.Render(block);
    mixer.CollectRetired();
    EXPECT_TRUE(watch.expired()) << "the stream and its decoder went with the voice";
  }
}

// A source on the null device: seeks, pauses and the end behave as with the song decoded whole.
TEST_F(AudioClipStreamTest, ASourceKeepsTheSameClockAndSoundAsWithTheWholeSong) {
  // One playback with a hand-driven clock and a record of its output. The order of the members
  // matters: they are destroyed from the last up, so the source and the system handle go before
  // the buffer and clock that the system's callbacks use.
  struct Side {
    double now = 50.0;
    std::vector<float> heard;
    std::shared_ptr<AudioSystem> system;
    std::unique_ptr<AudioSource> source;
  };
  Side sides[2];
  for (int i = 0; i < 2; ++i) {
    Side& side = sides[i];
    // The callbacks keep a reference to this element of `sides`, so the sides live in a fixed
    // array that never moves them.
    side.system = AudioSystem::Open({.device = AudioDeviceKind::Null,
                                     .clock = [&side] { return side.now; },
                                     .frequency = kStreamRate,
                                     .onNullBlock = [&side](std::span<const float> b) {
                                       side.heard.insert(side.heard.end(), b.begin(), b.end());
                                     }});
    side.source = std::make_unique<AudioSource>(side.system);
    // Side 0 plays the decoded song as the reference and side 1 the streamed one.
    side.source->SetClip(i == 0 ? *whole : AudioClip::Open(ogg).clip);
  }
  auto both = [&](auto action) {
    for (Side& side : sides) action(*side.source);
  };
  // Advances both sides by the same sixtieths of a second and compares them after each. A failed
  // ASSERT leaves only this lambda, so the test still goes on to its later steps.
  auto step = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      for (Side& side : sides) {
        side.now += 1.0 / 60;
        side.system->Update();
      }
      ASSERT_EQ(sides[0].source->time(), sides[1].source->time()) << "frame " << f;
      ASSERT_EQ(sides[0].source->isPlaying(), sides[1].source->isPlaying()) << "frame " << f;
    }
  };
  both([](AudioSource& s) { s.SetTime(3.0f); });  // a revived run picks up mid-song
  both([](AudioSource& s) { s.Play(); });
  step(30);
  both([](AudioSource& s) { s.Pause(); });
  step(10);
  both([](AudioSource& s) { s.UnPause(); });
  step(20);
  both([](AudioSource& s) { s.SetTime(9.5f); });  // while playing
  step(20);
  // From 11 s, ninety frames of 1/60 s reach 12.5 s, half a second past the end of the
  // twelve-second song. Both sides must then have stopped and gone back to time 0.
  both([](AudioSource& s) { s.SetTime(11.0f); });
  step(90);  // past the end
  EXPECT_FALSE(sides[1].source->isPlaying());
  EXPECT_EQ(sides[1].source->time(), 0.0f);
  // The sizes are checked first, so a missing block is reported as such and not as a difference in
  // sound.
  ASSERT_EQ(sides[0].heard.size(), sides[1].heard.size());
  EXPECT_TRUE(sides[0].heard == sides[1].heard) << "the streamed song sounds exactly as the decoded one";
  for (Side& side : sides) side.source.reset();
}

}  // namespace
}  // namespace engine
