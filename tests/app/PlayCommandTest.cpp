// The `pulsehop play` command as a process: refused options, and screenshots of runs rendered offscreen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/ProcessRun.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSong = "Rainy Tram - Lo Juniper";

using testing_process::Describe;
using testing_process::Outcome;

Outcome RunPlay(const std::vector<std::string>& arguments) {
  // The developer's display wins; otherwise draw without one. Audio is never needed: screenshots run on
  // the simulated clock with the null device.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // play keeps progress in the data folder; run by hand, outside CTest's setting, that is not the home's.
  setenv("XDG_DATA_HOME", (fs::temp_directory_path() / "pulsehop-play-test-data").c_str(), 0);
  return testing_process::RunCommand("play", arguments);
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

Picture Load(const fs::path& path) {
  Picture picture;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  if (data) picture.rgb.assign(data, data + picture.width * picture.height * 3);
  stbi_image_free(data);
  return picture;
}

class PlayCommandTest : public ::testing::Test {
 protected:
  fs::path Shot(const std::string& name) { return dir / name; }
  // Renders one frame; skips the test on a machine that cannot open a GL ES window at all.
  Outcome Screenshot(const std::vector<std::string>& arguments) {
    Outcome run = RunPlay(arguments);
    if (run.status != 0 && run.err.find("no window") != std::string::npos) skipped = true;
    return run;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir = fs::temp_directory_path() / ("play-shots-" + std::to_string(::getpid()));
  bool skipped = false;
};

TEST_F(PlayCommandTest, RefusesBadOptionsWithAPlainMessage) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{}, 2, "needs --song"},
      {{"--song", "X", "--theme", "4"}, 2, "--theme is 1, 2 or 3"},
      {{"--song", "X", "--screenshot", "a.png"}, 2, "needs --at"},
      {{"--song", "X", "--at", "3"}, 2, "goes with --screenshot"},
      {{"--song", "X", "--screenshot", "a.png", "--at", "-1"}, 2, "at least 0"},
      {{"--song", "X", "--window", "0x960"}, 2, "WIDTHxHEIGHT"},
      {{"--song", "X", "--bot", "wild"}, 2, "--bot is"},
      {{"--song", "X", "--audio-offset", "301"}, 2, "--audio-offset is a whole number of milliseconds from -300 to 300"},
      {{"--song", "X", "--audio-offset", "12.5"}, 2, "--audio-offset is a whole number"},
      {{"--song", "No Such Song", "--screenshot", "a.png", "--at", "1"}, 1, "no song \"No Such Song\" in the catalogue"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunPlay(c.arguments);
    EXPECT_EQ(run.status, c.status) << Describe(c.arguments);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << Describe(c.arguments) << " said: " << run.err;
  }
}

TEST_F(PlayCommandTest, ScreenshotsShowEachThemeInItsOwnColours) {
  fs::create_directories(dir);
  std::set<std::tuple<int, int, int>> means;
  for (int theme = 1; theme <= 3; ++theme) {
    const fs::path file = Shot("theme" + std::to_string(theme) + ".png");
    const Outcome run = Screenshot(
        {"--song", kSong, "--theme", std::to_string(theme), "--seed", "3", "--screenshot", file.string(), "--at", "6"});
    if (skipped) GTEST_SKIP() << "no OpenGL ES window here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("run time 6."), std::string::npos) << run.out;
    const Picture picture = Load(file);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    // A drawn scene, not a cleared screen: many different colours.
    std::set<int> colours;
    long sum[3] = {0, 0, 0};
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
      colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
      for (int k = 0; k < 3; ++k) sum[k] += picture.rgb[i + k];
    }
    EXPECT_GT(colours.size(), 500u) << "theme " << theme;
    const long pixels = picture.width * picture.height;
    means.insert({int(sum[0] / pixels / 16), int(sum[1] / pixels / 16), int(sum[2] / pixels / 16)});
  }
  EXPECT_EQ(means.size(), 3u) << "three themes, three looks";
}

TEST_F(PlayCommandTest, ALandscapeWindowIsLetterboxedAndTheShotHoldsOnlyThePicture) {
  fs::create_directories(dir);
  const fs::path file = Shot("wide.png");
  const Outcome run = Screenshot({"--song", kSong, "--theme", "2", "--seed", "3", "--window", "800x600", "--screenshot",
                                  file.string(), "--at", "3"});
  if (skipped) GTEST_SKIP() << "no OpenGL ES window here: " << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture picture = Load(file);
  // 9:16 inside 800 x 600: 338 x 600, without the bars.
  EXPECT_EQ(picture.width, 338);
  EXPECT_EQ(picture.height, 600);
}

TEST_F(PlayCommandTest, AMissedTileEndsTheRunWithTheReviveOffer) {
  fs::create_directories(dir);
  const fs::path file = Shot("fall.png");
  const Outcome run =
      Screenshot({"--song", kSong, "--seed", "3", "--bot", "miss-at=5", "--screenshot", file.string(), "--at", "500"});
  if (skipped) GTEST_SKIP() << "no OpenGL ES window here: " << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  // The fall stops the run clock long before the asked time; the shot shows the fall, not a hang.
  EXPECT_NE(run.out.find(std::string(kSong) + ": "), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(file));
  EXPECT_NE(run.out.find(": revive, "), std::string::npos) << run.out;
}

}  // namespace
