// The four human-charted songs of the muldjord package: their notes become tiles within 5 ms of the chart,
// and levels made from them are played through to the end, every tile Perfect, by the perfect bot at 30,
// 60 and 144 frames per second (the whole run on the simulated clock, in a child process each).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/PerfectSimulations.h"
#include "import/chart/ChartFolder.h"
#include "import/chart/ChartNotes.h"
#include "import/chart/MidiFile.h"
#include "levels/BeatMapCheck.h"
#include "levels/HopMusicData.h"

namespace Ryzo::Scripts::Import {
namespace {

namespace fs = std::filesystem;

const fs::path kCharts = "/usr/share/games/fretsonfire/data/songs/muldjord";

std::vector<fs::path> ReferenceCharts() {
  std::vector<fs::path> folders;
  if (!fs::is_directory(kCharts)) return folders;
  for (const auto& entry : fs::directory_iterator(kCharts))
    if (IsChartFolder(entry.path())) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  return folders;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// A beat map of the chart's notes: the tempo the notes' usual spacing suggests, a switch and a decoration
// every eight tiles (switches cycling through their three kinds, decorations through both sides), and the
// whole song as the song range.
std::string BeatMapText(const ChartSong& song) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < song.notes.size(); ++i) gaps.push_back(song.notes[i] - song.notes[i - 1]);
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
  double beat = gaps[gaps.size() / 2];
  while (beat < 0.4) beat *= 2;
  while (beat >= 0.8) beat /= 2;
  std::string tiles, switches, decor;
  int count = 0;
  for (double t : song.notes) {
    if (t < 0.5) continue;  // the start tile stands at 0
    tiles += (tiles.empty() ? "" : ",") + Number(t) + ",0,0,0";
    if (count % 8 == 0) {
      switches += (switches.empty() ? "" : ",") + Number(t) + "," + std::to_string(count / 8 % 3);
      decor += (decor.empty() ? "" : ",") + Number(t) + "," + std::to_string(count / 8 % 2);
    }
    ++count;
  }
  const double last = song.notes.back();
  return Number(60 / beat) + "|0|" + Number(last + 2) + "|" + song.title + "|" + song.artist +
         "|Tile#timestamp,action,colorChange,dropBeat#" + tiles + "&Switch#timestamp,type#" + switches +
         "&Decor#timestamp,side#" + decor +
         "&Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0.5,1,0.5," + Number(last) + ",2";
}

class ReferenceChartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (folders.empty()) GTEST_SKIP() << "the muldjord charts are not installed (scripts/install-deps.sh)";
  }
  void TearDown() override { fs::remove_all(assets); }

  const std::vector<fs::path> folders = ReferenceCharts();
  const fs::path assets = fs::temp_directory_path() / ("pulsehop-charts-" + std::to_string(::getpid()));
};

TEST_F(ReferenceChartsTest, EveryDifficultyReadsAndItsTilesLieOnChartNotes) {
  ASSERT_EQ(folders.size(), 4u);
  for (const auto& folder : folders) {
    const auto midi = MidiFile::Read(folder / "notes.mid");
    ASSERT_TRUE(std::holds_alternative<MidiFile>(midi)) << folder;
    const MidiFile& file = std::get<MidiFile>(midi);
    const MidiFile::Track& guitar = *std::get<const MidiFile::Track*>(GuitarTrack(file));
    for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::Expert}) {
      const auto read = ReadChartFolder(folder, difficulty);
      ASSERT_TRUE(std::holds_alternative<ChartSong>(read)) << folder << ": " << std::get<std::string>(read);
      const ChartSong& song = std::get<ChartSong>(read);
      EXPECT_EQ(song.stems.size(), 2u) << folder;  // song.ogg and guitar.ogg
      EXPECT_GT(song.notes.size(), 200u) << folder;
      for (std::size_t i = 1; i < song.notes.size(); ++i)
        ASSERT_GE(song.notes[i] - song.notes[i - 1], TileGap(difficulty) - 1e-9) << folder << " note " << i;

      // Through the beat-map text into a level, then against the chart's raw note-ons.
      const std::string text = BeatMapText(song);
      ASSERT_THAT(Levels::BeatMapCheck::Problems(text), ::testing::IsEmpty()) << folder;
      const Levels::HopMusicData level(
          std::make_shared<const Levels::OnsetRawData>(*Levels::OnsetRawData::FromText(text)));
      const auto chart = FretNoteTimes(file, guitar, difficulty);
      int near = 0, tiles = 0;
      for (const auto& tile : level.DataTiles()) {
        if (tile.tileIndex == 0) continue;  // the start tile
        ++tiles;
        const auto after = std::lower_bound(chart.begin(), chart.end(), tile.timestamp - 0.005);
        if (after != chart.end() && std::abs(*after - tile.timestamp) <= 0.005) ++near;
      }
      EXPECT_GE(near, 0.99 * tiles) << folder << ": " << near << " of " << tiles << " tiles on a chart note";
    }
  }
}

TEST_F(ReferenceChartsTest, ThePerfectBotFinishesEveryChartAllPerfectAtEveryFrameRate) {
  fs::remove_all(assets);
  fs::create_directories(assets / "Songs");
  fs::create_directories(assets / "Music");
  // The run's clock follows the simulated frames, not the sound: a silent track as long as the longest
  // song stands in for the music, which spares each run decoding minutes of Vorbis.
  std::vector<ChartSong> songs;
  double longest = 0;
  for (const auto& folder : folders) {
    auto read = ReadChartFolder(folder, Difficulty::Expert);
    ASSERT_TRUE(std::holds_alternative<ChartSong>(read)) << folder;
    songs.push_back(std::get<ChartSong>(std::move(read)));
    longest = std::max(longest, songs.back().notes.back() + 5);
  }
  const fs::path silence = assets / "silence.wav";
  SF_INFO info{.samplerate = 8000, .channels = 1, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16};
  SNDFILE* file = sf_open(silence.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  const std::vector<short> zeros(static_cast<std::size_t>(longest * info.samplerate), 0);
  sf_writef_short(file, zeros.data(), static_cast<sf_count_t>(zeros.size()));
  sf_close(file);

  std::vector<std::vector<std::string>> runs;
  int seed = 3;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const ChartSong& song = songs[i];
    const std::string id = "Chart " + folders[i].filename().string();
    std::ofstream(assets / "Music" / (id + ".txt")) << BeatMapText(song);
    fs::create_symlink(silence, assets / "Music" / (id + ".wav"));
    std::ofstream(assets / "Songs" / (id + ".json"))
        << nlohmann::json{{"assetID", id},         {"songName", song.title}, {"author", song.artist},
                          {"musicKind", "More"},   {"isSpecialSong", false}, {"isBuiltin", true},
                          {"urlPathFullSong", ""}, {"urlPathDemo", ""}}
               .dump();
    for (int fps : {30, 60, 144})
      runs.push_back(
          {"--song", id, "--fps", std::to_string(fps), "--seed", std::to_string(seed++), "--assets", assets.string()});
  }
  testing_process::ExpectPerfectSimulations(runs);
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
