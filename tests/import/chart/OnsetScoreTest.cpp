// The chart score: one-to-one matching inside the window, and `pulsehop chartscore` scoring a folder's
// stock onsets, our tiles at each spacing and a beat map side by side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/ProcessRun.h"
#include "import/chart/OnsetScore.h"

namespace Ryzo::Scripts::Import {
namespace {

namespace fs = std::filesystem;

TEST(OnsetScore, MatchesEachReferenceToOneOnsetInsideTheWindow) {
  const struct {
    const char* what;
    std::vector<double> onsets, references;
    int matched;
    double fMeasure;
  } cases[] = {
      {"all on time", {1, 2, 3}, {1.01, 1.99, 3.05}, 3, 1.0},
      {"just outside the window", {1}, {1.0501}, 0, 0.0},
      {"two onsets near one note count once", {1.0, 1.02, 2.0}, {1.01, 2.0}, 2, 0.8},
      // The first onset could take either note; taking the earlier leaves the later for the second.
      {"a shared neighbour goes to the earlier", {1.00, 1.06}, {1.04, 1.10}, 2, 1.0},
      {"nothing detected", {}, {1, 2}, 0, 0.0},
      {"nothing charted", {1, 2}, {}, 0, 0.0},
  };
  for (const auto& c : cases) {
    const OnsetScore score = ScoreOnsets(c.onsets, c.references);
    EXPECT_EQ(score.matched, c.matched) << c.what;
    EXPECT_NEAR(score.fMeasure, c.fMeasure, 1e-12) << c.what;
    EXPECT_EQ(score.onsets, static_cast<int>(c.onsets.size())) << c.what;
  }
  const OnsetScore half = ScoreOnsets(std::vector{1.0, 5.0}, std::vector{1.0, 2.0, 3.0, 4.0});
  EXPECT_DOUBLE_EQ(half.precision, 0.5);
  EXPECT_DOUBLE_EQ(half.recall, 0.25);
}

// A chart folder of the fixture chart (Hard notes at 0.5 and 1.25 s) whose song is a click on each note.
class ChartScoreCommandTest : public ::testing::Test {
 protected:
  ChartScoreCommandTest() {
    fs::remove_all(root);
    fs::create_directories(folder);
    fs::create_directories(maps);
    fs::copy_file(fs::path(PH_FIXTURES) / "import/tempo.mid", folder / "notes.mid");
    std::ofstream(folder / "song.ini") << "[song]\nname = Clicks\n";
    constexpr int kRate = 22050;
    std::vector<float> samples(2 * kRate, 0.0f);
    for (double t : {0.5, 1.25})
      for (int i = 0; i < 200; ++i)
        samples[static_cast<std::size_t>(t * kRate) + i] = (i % 2 ? 0.8f : -0.8f) * (1 - i / 200.0f);
    SF_INFO info{.samplerate = kRate, .channels = 1, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
    SNDFILE* file = sf_open((folder / "song.ogg").c_str(), SFM_WRITE, &info);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
  }
  ~ChartScoreCommandTest() override { fs::remove_all(root); }

  const fs::path root = fs::temp_directory_path() / ("pulsehop-chartscore-" + std::to_string(::getpid()));
  const fs::path folder = root / "clicks";
  const fs::path maps = root / "maps";
};

TEST_F(ChartScoreCommandTest, ScoresStockOnsetsOurTilesAndABeatMapAgainstTheHardNotes) {
  // One tile on the first note, one 80 ms after the second; the audio starts 0.1 s before run time 0.
  std::ofstream(maps / "clicks.txt")
      << "120|0.1|2|Clicks|Me|Tile#timestamp,action,colorChange,dropBeat#0.4,0,0,0,1.23,0,0,0";
  const auto run = testing_process::RunCommand("chartscore", {folder.string(), "--maps", maps.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = nlohmann::json::parse(run.out);
  const auto& song = out["songs"][0];
  EXPECT_EQ(song["song"], "Clicks");
  EXPECT_EQ(song["notes"], 2);
  EXPECT_EQ(song["map"]["matched"], 1);
  EXPECT_DOUBLE_EQ(song["map"]["f"].get<double>(), 0.5);
  // aubio finds clicks and nothing else (its peak picker needs a little history, so not always both).
  EXPECT_GE(song["stock"]["matched"].get<int>(), 1) << run.out;
  EXPECT_DOUBLE_EQ(song["stock"]["precision"].get<double>(), 1.0) << run.out;
  EXPECT_DOUBLE_EQ(out["mean"]["map"].get<double>(), 0.5);
  for (const char* ours : {"dense", "hard", "expert"}) EXPECT_EQ(song[ours]["references"], 2) << ours;
  EXPECT_DOUBLE_EQ(out["margin"].get<double>(),
                   out["mean"]["dense"].get<double>() - out["mean"]["stock"].get<double>());

  const auto table = testing_process::RunCommand("chartscore", {folder.string()});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_THAT(table.out, ::testing::HasSubstr("Clicks"));
  EXPECT_THAT(table.out, ::testing::HasSubstr("mean"));
  EXPECT_THAT(table.out, ::testing::HasSubstr("ours at 0.15 s against stock"));
}

TEST_F(ChartScoreCommandTest, RefusesMissingFoldersAndBrokenMaps) {
  EXPECT_EQ(testing_process::RunCommand("chartscore", {}).status, 2);
  const auto missing = testing_process::RunCommand("chartscore", {(root / "nowhere").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.err, ::testing::HasSubstr("no song.ini"));
  std::ofstream(maps / "clicks.txt") << "not a beat map";
  const auto broken = testing_process::RunCommand("chartscore", {folder.string(), "--maps", maps.string()});
  EXPECT_EQ(broken.status, 1);
  EXPECT_THAT(broken.err, ::testing::HasSubstr("is not a beat map"));
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
