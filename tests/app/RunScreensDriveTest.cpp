// The run's screens through the game's own window, offscreen: a first start whose run falls, the revive
// offer counting down from 5, the revived run, and a pause over it that counts back in before the music
// goes on. About half a minute of real time: the run falls at its twentieth tile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ProcessRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RunScreensDriveTest : public ::testing::Test {
 protected:
  RunScreensDriveTest() {
    fs::create_directories(data);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~RunScreensDriveTest() override { fs::remove_all(dir); }

  std::vector<json> Trace() const {
    std::vector<json> lines;
    std::ifstream file(trace);
    for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
    return lines;
  }

  fs::path dir = fs::temp_directory_path() / ("run-screens-drive-" + std::to_string(::getpid()));
  fs::path data = dir / "data";
  fs::path trace = dir / "trace.jsonl";
};

TEST_F(RunScreensDriveTest, AFallOffersARevivePausingHoldsTheRevivedRunAndResumeCountsIn) {
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << "until screen.show FirstLoading 10\n"
                           "wait 0.5\n"
                           "press Accept\n"
                           "until revive.offer 60\n"
                           "wait 1.2\n"
                           "expect UIRevive\n"
                           "press reviveButton\n"
                           "until run.start 30\n"
                           "wait 2\n"
                           "key Escape\n"
                           "until pause 5\n"
                           "expect UIPause\n"
                           "wait 0.6\n"
                           "press resumeButton\n"
                           "until resume 5\n"
                           "expect UIGameplay\n"
                           "quit\n";
  const auto outcome = testing_process::RunPulsehop({"game", "--drive", script.string(), "--trace", trace.string(),
                                                     "--data-dir", data.string(), "--bot", "miss-at=6"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;

  std::vector<std::string> story;
  double paused = -1, resumed = -1;
  for (const json& line : Trace()) {
    const std::string event = line["event"];
    if (event == "revive.offer") story.push_back(event + " " + std::to_string(line["countdown"].get<int>()));
    if (event == "run.start" || event == "run.revive" || event == "endgame" || event == "pause" || event == "resume")
      story.push_back(event);
    if (event == "pause") paused = line["t"];
    if (event == "resume") resumed = line["t"];
  }
  EXPECT_EQ(story,
            (std::vector<std::string>{"run.start", "run.revive", "revive.offer 5", "run.start", "pause", "resume"}));
  // The press comes 0.6 s into the pause; three beats of any song's tempo follow it.
  EXPECT_GT(resumed - paused, 0.6 + 3 * 0.25);
}

}  // namespace
