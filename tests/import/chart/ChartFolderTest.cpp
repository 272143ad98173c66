// Chart folders as people hand them over: names and delay from song.ini, the stems that exist, file names
// in any case, and the stems mixed into what the player hears.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "import/chart/ChartFolder.h"

namespace Ryzo::Scripts::Import {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pointwise;

namespace fs = std::filesystem;

// Writes an Ogg Vorbis file of `frames` frames, every sample of channel c at levels[c].
void WriteStem(const fs::path& path, int rate, std::vector<float> levels, int frames) {
  SF_INFO info{
      .samplerate = rate, .channels = static_cast<int>(levels.size()), .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples;
  for (int f = 0; f < frames; ++f) samples.insert(samples.end(), levels.begin(), levels.end());
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class ChartFolderTest : public ::testing::Test {
 protected:
  ChartFolderTest() { Reset(); }
  // An empty folder but for the fixture chart as notes.mid.
  void Reset() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(PH_FIXTURES) / "import/tempo.mid", folder / "notes.mid");
  }
  ~ChartFolderTest() override { fs::remove_all(folder); }

  const fs::path folder = fs::temp_directory_path() / ("pulsehop-chart-" + std::to_string(::getpid()));
};

TEST_F(ChartFolderTest, ReadsNamesStemsAndNotesOnTheAudiosClock) {
  WriteText(folder / "Song.INI", "[song]\nname = Tempo Test\nartist = Fixture Band\ndelay = 100\n");
  WriteStem(folder / "song.ogg", 8000, {0.1f}, 800);
  WriteStem(folder / "DRUMS.ogg", 8000, {0.1f}, 800);
  WriteStem(folder / "guitar.ogg", 8000, {0.1f}, 800);
  EXPECT_TRUE(IsChartFolder(folder));

  const auto result = ReadChartFolder(folder, Difficulty::Expert);
  ASSERT_TRUE(std::holds_alternative<ChartSong>(result)) << std::get<std::string>(result);
  const ChartSong& song = std::get<ChartSong>(result);
  EXPECT_EQ(song.title, "Tempo Test");
  EXPECT_EQ(song.artist, "Fixture Band");
  // song.ogg first, then the stems in their fixed order.
  EXPECT_THAT(song.stems, ElementsAre(folder / "song.ogg", folder / "guitar.ogg", folder / "DRUMS.ogg"));
  // Expert 0, chord at 0.5, 1.0, 2.0, held back 100 ms; 0.5 and 1.0 are far enough apart to stay.
  EXPECT_THAT(song.notes, Pointwise(DoubleNear(1e-9), {0.1, 0.6, 1.1, 2.1}));
  const auto easy = ReadChartFolder(folder, Difficulty::Easy);
  ASSERT_TRUE(std::holds_alternative<std::string>(easy));
  EXPECT_THAT(std::get<std::string>(easy), HasSubstr("no notes at this difficulty"));
}

TEST_F(ChartFolderTest, ANegativeDelayLosesNotesBeforeTheAudioAndTheFolderNamesAnUntitledSong) {
  WriteText(folder / "song.ini", "[song]\ndelay = -600\n");
  WriteStem(folder / "song.ogg", 8000, {0.1f}, 800);
  const auto result = ReadChartFolder(folder / "", Difficulty::Expert);
  ASSERT_TRUE(std::holds_alternative<ChartSong>(result)) << std::get<std::string>(result);
  const ChartSong& song = std::get<ChartSong>(result);
  EXPECT_EQ(song.title, folder.filename().string());
  EXPECT_THAT(song.notes, Pointwise(DoubleNear(1e-9), {0.4, 1.4}));
}

TEST_F(ChartFolderTest, SaysWhatIsMissingOrBroken) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* reason;
  } cases[] = {
      {"no song.ini", [](const fs::path&) {}, "no song.ini"},
      {"no notes.mid",
       [](const fs::path& f) {
         WriteText(f / "song.ini", "[song]\n");
         fs::remove(f / "notes.mid");
       },
       "no notes.mid"},
      {"no song.ogg", [](const fs::path& f) { WriteText(f / "song.ini", "[song]\n"); }, "no song.ogg"},
      {"broken notes.mid",
       [](const fs::path& f) {
         WriteText(f / "song.ini", "[song]\n");
         WriteText(f / "notes.mid", "MThd");
       },
       "notes.mid: MIDI header"},
  };
  for (const auto& c : cases) {
    Reset();
    c.spoil(folder);
    const auto result = ReadChartFolder(folder, Difficulty::Expert);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.what;
    EXPECT_THAT(std::get<std::string>(result), HasSubstr(c.reason)) << c.what;
  }
  EXPECT_FALSE(IsChartFolder(folder / "nowhere"));
}

TEST_F(ChartFolderTest, MixesStemsFromTheirStartAsLongAsTheLongest) {
  WriteStem(folder / "song.ogg", 8000, {0.2f, -0.2f}, 8000);
  WriteStem(folder / "guitar.ogg", 8000, {0.3f}, 16000);
  const auto result = MixStems({folder / "song.ogg", folder / "guitar.ogg"});
  ASSERT_TRUE(std::holds_alternative<MixedStems>(result)) << std::get<std::string>(result);
  const MixedStems& mix = std::get<MixedStems>(result);
  EXPECT_EQ(mix.rate, 8000);
  ASSERT_EQ(mix.channels, 2);
  // Vorbis is lossy and rings at the edges: compare the steady middle of each stretch.
  ASSERT_NEAR(static_cast<double>(mix.samples.size()), 2 * 16000, 2 * 64);
  const auto at = [&](int frame, int channel) { return mix.samples[static_cast<std::size_t>(frame * 2 + channel)]; };
  EXPECT_NEAR(at(4000, 0), 0.5, 0.02);  // both stems, the mono guitar on each side
  EXPECT_NEAR(at(4000, 1), 0.1, 0.02);
  EXPECT_NEAR(at(12000, 0), 0.3, 0.02);  // the guitar alone after the song stem ends
  EXPECT_NEAR(at(12000, 1), 0.3, 0.02);
}

TEST_F(ChartFolderTest, ALoudSumIsScaledDownAsAWholeAndMismatchedStemsAreRefused) {
  WriteStem(folder / "song.ogg", 8000, {0.8f}, 8000);
  WriteStem(folder / "guitar.ogg", 8000, {0.8f}, 4000);
  WriteStem(folder / "drums.ogg", 11025, {0.1f}, 4000);
  const auto loud = MixStems({folder / "song.ogg", folder / "guitar.ogg"});
  ASSERT_TRUE(std::holds_alternative<MixedStems>(loud));
  const auto& samples = std::get<MixedStems>(loud).samples;
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 1.0, 1e-6);
  // The balance stays: where both play the mix is twice the song alone.
  EXPECT_NEAR(samples[2000] / samples[6000], 2.0, 0.1);

  const struct {
    std::vector<fs::path> stems;
    const char* reason;
  } refused[] = {{{folder / "song.ogg", folder / "drums.ogg"}, "drums.ogg plays at 11025 Hz, the song at 8000 Hz"},
                 {{folder / "song.ogg", folder / "missing.ogg"}, "missing.ogg"},
                 {{}, "no stems"}};
  for (const auto& r : refused) {
    const auto result = MixStems(r.stems);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << r.reason;
    EXPECT_THAT(std::get<std::string>(result), HasSubstr(r.reason));
  }
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
