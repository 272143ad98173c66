// Short and long spacings side by side that average out to one beat, played through by the perfect bot:
// once they were taken as a steady stretch, crossing patterns lay on the short spacings, jumps the bot
// landed off centre or fell on at 30 frames per second.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ProcessRun.h"

namespace {

namespace fs = std::filesystem;

class MixedSpacingRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(assets);
    fs::create_directories(assets / "Music");
    fs::create_directories(assets / "Songs");
    // At 120 BPM: a few beats, then twelve times 0.166, 1.334, 0.166 and 0.5 s, then a few beats.
    std::vector<float> spacings(4, 0.5f);
    for (int i = 0; i < 12; ++i) spacings.insert(spacings.end(), {0.166f, 1.334f, 0.166f, 0.5f});
    spacings.insert(spacings.end(), 4, 0.5f);
    std::string tiles, switches;
    float t = 1;
    for (std::size_t i = 0; i < spacings.size(); ++i) {
      t += spacings[i];
      tiles += (i ? "," : "") + std::to_string(t) + ",0,0,0";
      if (i % 8 == 0) switches += (i ? "," : "") + std::to_string(t) + "," + std::to_string(i / 8 % 2);
    }
    std::ofstream(assets / "Music" / "Mixed Spacings.txt")
        << "120|0|" << t + 2 << "|Mixed Spacings|Test|Tile#timestamp,action,colorChange,dropBeat#" << tiles
        << "&Switch#timestamp,type#" << switches << "&Decor#timestamp,side#1,0,2,1"
        << "&Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0.5,1,0.5," << t << ",2";
    std::ofstream(assets / "Songs" / "Mixed Spacings.json") << nlohmann::json{
        {"assetID", "Mixed Spacings"},
        {"songName", "Mixed Spacings"},
        {"author", "Test"},
        {"musicKind", "More"},
        {"isSpecialSong", false},
        {"isBuiltin", true},
        {"urlPathFullSong", ""},
        {"urlPathDemo", ""}}.dump();
    // Silence as long as the run.
    SF_INFO info{.samplerate = 8000, .channels = 1, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
    SNDFILE* file = sf_open((assets / "Music" / "Mixed Spacings.ogg").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const std::vector<float> silence(static_cast<std::size_t>((t + 4) * 8000), 0.0f);
    sf_writef_float(file, silence.data(), static_cast<sf_count_t>(silence.size()));
    sf_close(file);
  }
  void TearDown() override { fs::remove_all(assets); }

  const fs::path assets = fs::temp_directory_path() / ("pulsehop-mixed-" + std::to_string(::getpid()));
};

TEST_F(MixedSpacingRunTest, ThePerfectBotLandsEveryTileInTheCentreAtThirtyFramesPerSecond) {
  for (int seed = 1; seed <= 6; ++seed) {
    const auto run = testing_process::RunCommand("simulate", {"--song", "Mixed Spacings", "--fps", "30", "--seed",
                                                              std::to_string(seed), "--assets", assets.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["state"], "finished") << "seed " << seed << ": " << run.out;
    EXPECT_EQ(result["perfect"], result["tiles"]) << "seed " << seed << ": " << run.out;
  }
}

}  // namespace
