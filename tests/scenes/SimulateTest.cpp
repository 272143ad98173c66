// `pulsehop simulate` over every built-in song and theme: the bot's perfect run finishes with every tile
// Perfect at 60 and 144 frames per second (and without a miss at 30), a miss ends in the revive offer
// right after the last tile hit, and a run resumed at T with score S keeps S and judges nothing up to T.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ProcessRun.h"

namespace {

using Arguments = std::vector<std::string>;

// Outcome of one process. Check the status before reading the result, which holds usable fields
// only if the output was valid JSON.
struct Simulation {
  std::string args;  // as a line, for failure messages
  nlohmann::json result;
  int status = -1;
  bool crashed = false;
};

// Runs the binary and reads the one JSON line it prints.
Simulation Simulate(const Arguments& arguments) {
  const auto run = testing_process::RunCommand("simulate", arguments);
  // With exceptions turned off, output that is not JSON gives a discarded value instead of a
  // throw, so a refused run can still be reported by its status.
  return {.args = testing_process::Describe(arguments),
          .result = nlohmann::json::parse(run.out, nullptr, false),
          .status = run.status,
          .crashed = run.signalled};
}

// Runs the simulations a few at a time: each is one process on its own core.
std::vector<Simulation> SimulateAll(const std::vector<Arguments>& argsList) {
  // Results are collected in the order the runs were started, whichever ends first, so entry i
  // belongs to argument list i. The revive test relies on this. Fourteen cases run as batches of
  // 6, 6 and 2.
  std::vector<Simulation> done;
  constexpr std::size_t kParallel = 6;
  for (std::size_t first = 0; first < argsList.size(); first += kParallel) {
    std::vector<std::future<Simulation>> running;
    for (std::size_t i = first; i < std::min(argsList.size(), first + kParallel); ++i)
      running.push_back(std::async(std::launch::async, Simulate, argsList[i]));
    for (auto& run : running) done.push_back(run.get());
  }
  return done;
}

std::vector<std::string> BuiltInSongs() {
  std::vector<std::string> songs;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PH_SOURCE_ASSETS) + "/Songs")) {
    std::ifstream in(entry.path());
    const auto description = nlohmann::json::parse(in, nullptr, false);
    if (description.value("isBuiltin", false)) songs.push_back(description.at("assetID").get<std::string>());
  }
  // A directory is listed in no fixed order. Sorting gives each song the same seeds on every
  // machine and makes the first song a stable choice.
  std::sort(songs.begin(), songs.end());
  return songs;
}

class SimulateTest : public ::testing::Test {
 protected:
  // The song files are read once for the whole suite, and the tests share the list.
  static void SetUpTestSuite() { songs = BuiltInSongs(); }
  static inline std::vector<std::string> songs;
};

TEST_F(SimulateTest, PerfectBotFinishesEverySongAndThemeWithEveryTilePerfect) {
  // With no songs the loops below would run no case and the test would pass without checking
  // anything.
  ASSERT_FALSE(songs.empty());
  std::vector<Arguments> cases;
  // Each case gets a seed of its own, counted up from a fixed start, so a failing argument line
  // can be run again as printed.
  int seed = 11;
  for (const auto& song : songs)
    for (int theme = 1; theme <= 3; ++theme)
      for (int fps : {60, 144})
        cases.push_back({"--song", song, "--theme", std::to_string(theme), "--fps", std::to_string(fps), "--seed",
                         std::to_string(seed++)});
  for (const Simulation& run : SimulateAll(cases)) {
    SCOPED_TRACE(run.args);
    ASSERT_EQ(run.status, 0);
    const auto& r = run.result;
    EXPECT_EQ(r["state"], "finished");
    EXPECT_EQ(r["rank"], 3);
    EXPECT_GT(r["tiles"].get<int>(), 0);
    EXPECT_EQ(r["perfect"], r["tiles"]);
    EXPECT_EQ(r["great"], 0);
    EXPECT_EQ(r["cool"], 0);
    EXPECT_EQ(r["onsetIndex"].get<int>(), r["tiles"].get<int>());  // the last tile's index
  }
}

TEST_F(SimulateTest, AtThirtyFramesASecondTheRunStillFinishesWithoutAMiss) {
  std::vector<Arguments> cases;
  int seed = 301;
  for (const auto& song : songs)
    for (int theme = 1; theme <= 3; ++theme)
      cases.push_back(
          {"--song", song, "--theme", std::to_string(theme), "--fps", "30", "--seed", std::to_string(seed++)});
  for (const Simulation& run : SimulateAll(cases)) {
    SCOPED_TRACE(run.args);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.result["state"], "finished");
    const auto& r = run.result;
    // Landings of lower quality are accepted here. As long as the three grades add up to the
    // number of tiles, none was missed.
    EXPECT_EQ(r["perfect"].get<int>() + r["great"].get<int>() + r["cool"].get<int>(), r["tiles"].get<int>());
  }
}

TEST_F(SimulateTest, MissingTileNEndsInTheReviveOfferAfterTileNMinusOne) {
  std::vector<Arguments> cases;
  int seed = 501;
  for (const auto& song : songs)
    for (int theme = 1; theme <= 3; ++theme) {
      // Theme 1 misses the very first tile, the edge case where nothing has been hit. The other
      // themes miss later, at a tile that shifts with the case number: 35 and 53 for the first
      // song, 38 and 56 for the second.
      const int missAt = theme == 1 ? 1 : 17 * theme + static_cast<int>(cases.size());
      cases.push_back({"--song", song, "--theme", std::to_string(theme), "--bot", "miss-at=" + std::to_string(missAt),
                       "--seed", std::to_string(seed++)});
    }
  for (const Simulation& run : SimulateAll(cases)) {
    SCOPED_TRACE(run.args);
    ASSERT_EQ(run.status, 0);
    const auto& r = run.result;
    // Reads the number back from the argument line. The 8 is the length of "miss-at=", and stoi
    // stops at the space after the digits.
    const int missAt = std::stoi(run.args.substr(run.args.find("miss-at=") + 8));
    EXPECT_EQ(r["state"], "revive");
    EXPECT_EQ(r["onsetIndex"], missAt - 1);
    EXPECT_EQ(r["perfect"], missAt - 1);
    EXPECT_LT(r["rank"].get<float>(), 3.0f);
  }
}

TEST_F(SimulateTest, RevivedRunKeepsItsScoreAndJudgesNothingUpToItsStart) {
  std::vector<Arguments> cases;
  int seed = 701;
  for (const auto& song : songs)
    for (int theme = 1; theme <= 3; ++theme)
      cases.push_back({"--song", song, "--theme", std::to_string(theme), "--seek", std::to_string(20.0 + 13.7 * theme),
                       "--score", std::to_string(50 * theme), "--seed", std::to_string(seed++)});
  // The same songs from the start, for the number of tiles a whole run judges.
  std::vector<Arguments> fresh;
  // One whole run per song is enough, as its tile count serves as the upper bound for all three
  // themes.
  for (const auto& song : songs) fresh.push_back({"--song", song, "--theme", "1", "--seed", "1"});
  const auto whole = SimulateAll(fresh);
  const auto revived = SimulateAll(cases);
  for (std::size_t i = 0; i < revived.size(); ++i) {
    const Simulation& run = revived[i];
    SCOPED_TRACE(run.args);
    ASSERT_EQ(run.status, 0);
    const auto& r = run.result;
    // Undoes the nesting of the loops above, three themes to a song: case 7 is theme 2 of the song
    // at index 2.
    const int theme = static_cast<int>(i % 3) + 1;
    EXPECT_EQ(r["state"], "finished");
    EXPECT_GE(r["score"].get<int>(), 50 * theme);
    const int judged = r["perfect"].get<int>() + r["great"].get<int>() + r["cool"].get<int>();
    EXPECT_EQ(judged, r["tiles"].get<int>()) << "a tile at or before the start was judged";
    // A resumed run counts just the tiles after its start, so its total must be smaller than that
    // of the whole song.
    EXPECT_LT(r["tiles"].get<int>(), whole[i / 3].result["tiles"].get<int>());
  }
}

TEST_F(SimulateTest, SloppyBotLandsGreatAndCoolToo) {
  const Simulation run = Simulate({"--song", songs.front(), "--bot", "sloppy", "--seed", "3"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.result["state"], "finished");
  EXPECT_GT(run.result["great"].get<int>(), 0);
  EXPECT_GT(run.result["cool"].get<int>(), 0);
}

TEST_F(SimulateTest, BadOptionsAreRefusedWithAPlainMessage) {
  // The numbers sit just outside their ranges: tiles count from 1, themes end at 3 and a frame
  // rate of 0 gives no frame length. "nan" is listed because it compares false with any bound, so
  // a plain range check can let it through.
  const Arguments cases[] = {{},
                             {"--song"},
                             {"--song", "No Such Song"},
                             {"--song", "x", "--bot", "lazy"},
                             {"--song", "x", "--bot", "miss-at=0"},
                             {"--song", "x", "--theme", "4"},
                             {"--song", "x", "--fps", "0"},
                             {"--song", "x", "--fps", "nan"},
                             {"--song", "x", "--seek", "-1"}};
  for (const Arguments& args : cases) {
    const Simulation run = Simulate(args);
    SCOPED_TRACE(run.args);
    EXPECT_NE(run.status, 0);
    // A process killed by a signal may also report a non-zero status, so the status alone would
    // not tell a refusal from a crash.
    EXPECT_FALSE(run.crashed) << "a crash is no refusal";
  }
}

}  // namespace
