// The menu through the game binary, offscreen, as a player walks it: the second start opens on the home
// screen, a row's tap starts its preview, a tab and a swipe land on the same page, Play goes through the
// loading screen into its run, claims pay once and the settings survive a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/AudioOffset.h"
#include "common/ProcessRun.h"
#include "engine/storage/PlayerPrefs.h"
#include "manager/GamePref.h"
#include "services/standin/StandInConsent.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_process::Outcome;

// The constructor prepares a data folder that looks like a later start, and each test plays a
// script through Game and checks the trace, the stored preferences or both. The data folder is
// shared by all starts of one test, which is how the restart tests see what was kept. Game does
// not clear the trace, so a test that wants the lines of its second start alone removes the file
// in between. The preferences are read from the database only after a run has ended.
class MenuDriveTest : public ::testing::Test {
 protected:
  MenuDriveTest() {
    fs::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // What an earlier start leaves: the consent form answered and the first run played, so this start
    // is a later one and opens on the menu.
    fs::create_directories(dir / "data");
    // Local to the constructor, so the database is closed again before a test starts the game on
    // it.
    engine::PlayerPrefs store(dir / "data" / "prefs.sqlite");
    store.SetInt(Ryzo::Scripts::Services::StandInConsent::kAnswerKey, 1);
    store.SetInt(Ryzo::Scripts::Manager::GamePref::kFirstPlayKey, 0);
  }
  ~MenuDriveTest() override { fs::remove_all(dir); }

  Outcome Game(const std::string& script, const std::vector<std::string>& options = {}) {
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    std::vector<std::string> arguments = {"game", "--data-dir", dir / "data", "--drive", file, "--trace",
                                          dir / "trace.jsonl"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    Outcome run = testing_process::RunPulsehop(arguments);
    if (run.err.find("no window") != std::string::npos) skipped = true;
    return run;
  }
  // The trace's events of one kind, in order; the trace file grows over the starts of a test.
  std::vector<json> Trace(const std::string& event) const {
    std::vector<json> kept;
    std::ifstream file(dir / "trace.jsonl");
    for (std::string line; std::getline(file, line);)
      if (json entry = json::parse(line); entry["event"] == event) kept.push_back(entry);
    return kept;
  }
  static constexpr const char* kHome = "until screen.show UIHome 20\nwait 1.5\n";

  fs::path dir = fs::temp_directory_path() / ("menu-drive-" + std::to_string(::getpid()));
  bool skipped = false;
};

// A macro and not a helper function, because GTEST_SKIP returns from the function it is written in
// and has to leave the test itself.
#define SKIP_WITHOUT_WINDOW() \
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine"

TEST_F(MenuDriveTest, ALaterStartOpensOnTheHomeScreenAndARowTapPreviewsItsSong) {
  const Outcome run = Game(std::string(kHome) + "expect UIHome\npress Glass Horizon/selectSongButton\n" +
                           "until preview.start 5\nwait 0.6\nquit\n");
  SKIP_WITHOUT_WINDOW();
  ASSERT_EQ(run.status, 0) << run.err;
  for (const json& show : Trace("screen.show")) EXPECT_NE(show["name"], "UILoading") << "no run on a later start";
  const std::vector<json> presses = Trace("press");
  // Fatal, since the time of this one press is the start for measuring the delay.
  ASSERT_EQ(presses.size(), 1u);
  std::vector<json> started;
  // Filtered by song because the home screen may preview another one first; the check on
  // preview.stop below relies on that earlier preview.
  for (const json& start : Trace("preview.start"))
    if (start["song"] == "Glass Horizon - Voltmere") started.push_back(start);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_GE(started[0]["t"].get<double>() - presses[0]["t"].get<double>(), 0.3) << "the preview waits for its delay";
  EXPECT_FALSE(Trace("preview.stop").empty()) << "the song before stopped first";
  const std::vector<json> selected = Trace("select");
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(selected.back()["song"], "Glass Horizon - Voltmere");
}

TEST_F(MenuDriveTest, ATabAndTwoSwipesLandOnTheSamePage) {
  // Each drag goes 380 units to the left in 0.3 seconds and turns one page forward. The tabs jump
  // straight to a page: EDM is page 2 and All is page 0.
  const Outcome run = Game(std::string(kHome) +
                           "press Tab EDM\nwait 1\npress Tab All\nwait 1\n"
                           "drag 460 700 80 700 0.3\nwait 1\ndrag 460 700 80 700 0.3\nwait 1\nquit\n");
  SKIP_WITHOUT_WINDOW();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<int> pages;
  // Repeated selections on one page are folded together, so 2, 2, 0, 1, 1, 2 would read 2, 0, 1,
  // 2. Only changes of page count, not how many songs were selected on the way.
  for (const json& select : Trace("select"))
    if (pages.empty() || pages.back() != select["page"].get<int>()) pages.push_back(select["page"]);
  EXPECT_EQ(pages, (std::vector<int>{2, 0, 1, 2})) << "the tab, back, then two swipes";
}

TEST_F(MenuDriveTest, PlayGoesThroughTheLoadingScreenIntoItsRun) {
  const Outcome run = Game(std::string(kHome) + "press playButton\nuntil run.init 20\nquit\n");
  SKIP_WITHOUT_WINDOW();
  ASSERT_EQ(run.status, 0) << run.err;
  int loading = 0;
  // The comparison adds 1 for each match, so this counts how often the loading screen was shown.
  for (const json& show : Trace("screen.show")) loading += show["name"] == "UILoading";
  EXPECT_EQ(loading, 1);
  EXPECT_EQ(Trace("run.init").size(), 1u);
}

TEST_F(MenuDriveTest, ARewardPaysOnceAndItsCoinsSurviveARestart) {
  // The second press follows after 0.2 seconds and the third after another 0.6, so both a hasty
  // double press and a later one are tried against the single payment.
  const Outcome run = Game(std::string(kHome) +
                           "press rewardButton\nuntil screen.show UIReward 5\nwait 1.5\n"
                           "press Reward 2\nwait 0.2\npress Reward 2\nwait 0.6\npress Reward 2\nwait 1\nquit\n");
  SKIP_WITHOUT_WINDOW();
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<json> paid = Trace("reward");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["id"], 2);
  EXPECT_EQ(paid[0]["coins"], 200);
  const std::vector<json> coins = Trace("coins");
  ASSERT_FALSE(coins.empty());
  // The coins event carries the new total, which is 200 because this player starts with none.
  EXPECT_EQ(coins.back()["value"], 200);

  // The trace grows over starts, so the reward line of the first one would otherwise break the
  // check that this start pays nothing.
  fs::remove(dir / "trace.jsonl");
  const Outcome again = Game(std::string(kHome) + "press rewardButton\nuntil screen.show UIReward 5\nwait 1.5\n" +
                             "press Reward 2\nwait 1\nquit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(Trace("reward").empty()) << "collected on the start before";
  EXPECT_EQ(engine::PlayerPrefs(dir / "data" / "prefs.sqlite").GetInt(Ryzo::Scripts::Manager::GamePref::kCoinPlayerKey),
            200);
}

TEST_F(MenuDriveTest, TheSettingsSwitchesAreKeptInTheStoreAcrossStarts) {
  using Ryzo::Scripts::Audio::AudioManager;
  const fs::path store = dir / "data" / "prefs.sqlite";
  // Opens the store anew on each call and so reads what is on disk. A key that was never written
  // counts as 1, meaning switched on.
  auto stored = [&](std::string_view key) { return engine::PlayerPrefs(store).GetInt(key, 1); };
  // Every call is a full start of the game, so two calls also test that the switches survive a
  // restart.
  auto settings = [&](const std::string& steps) {
    return Game(std::string(kHome) + "press settingButton\nuntil screen.show UISetting 5\nwait 0.6\n" + steps +
                "quit\n");
  };
  // Read before the first start so that the checks can ask for the opposite, 1 - music, whatever
  // the value was.
  const int music = stored(AudioManager::kBgSoundValueKey);
  const int vibration = stored(AudioManager::kVibrationValueKey);
  const Outcome first = settings("press musicButton\nwait 0.6\npress vibrationButton\nwait 0.6\n");
  SKIP_WITHOUT_WINDOW();
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(stored(AudioManager::kBgSoundValueKey), 1 - music);
  EXPECT_EQ(stored(AudioManager::kVibrationValueKey), 1 - vibration);
  // Only the sound switch is pressed this time, so the other two must still have the values of the
  // first start.
  ASSERT_EQ(settings("press soundButton\nwait 0.6\n").status, 0);
  EXPECT_EQ(stored(AudioManager::kBgSoundValueKey), 1 - music) << "a later start keeps the switch";
  EXPECT_EQ(stored(AudioManager::kVibrationValueKey), 1 - vibration);
  // Sound goes from its default of 1 to 0 by the single press.
  EXPECT_EQ(stored(AudioManager::kUxSoundValueKey), 0);
}

// Tapping along with the calibration's clicks, each press 30 ms after its click: Save keeps the
// measured offset in place of the one the command line set; a later round that is cancelled leaves it.
TEST_F(MenuDriveTest, TheCalibrationMeasuresTapsThirtyMillisecondsLateAndOnlySaveKeepsIt) {
  // Builds the script of one calibration: 16 times it waits for a click and then taps late seconds
  // after it, so 0.03 asks for a press 30 ms behind.
  auto round = [](double late) {
    std::string steps = "press calibrateButton\nuntil screen.show UICalibration 5\n";
    for (int tap = 0; tap < 16; ++tap) steps += "until calibration.click 3\ntap 270 420 " + std::to_string(late) + "\n";
    return steps + "until calibration.result 3\nwait 0.6\n";
  };
  // The first round is saved and the second, with presses 100 ms late, is cancelled. The offset of
  // -20 from the command line differs from both, so the value found in the store at the end shows
  // which of the three was kept.
  const Outcome run = Game(std::string(kHome) + "press settingButton\nuntil screen.show UISetting 5\nwait 0.6\n" +
                               round(0.03) + "press saveButton\nuntil screen.show UISetting 5\nwait 0.6\n" +
                               round(0.1) + "press cancelButton\nuntil screen.show UISetting 5\nquit\n",
                           {"--audio-offset", "-20"});
  SKIP_WITHOUT_WINDOW();
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<json> results = Trace("calibration.result");
  const std::vector<json> taps = Trace("tap");
  ASSERT_EQ(results.size(), 2u);
  // Two rounds of 16 taps. The lambda below indexes up to 31, so the count has to be certain.
  ASSERT_EQ(taps.size(), 32u);
  // A busy machine may press late; the calibration must see the presses as they were.
  auto expected = [&](std::size_t first, double late) {
    // Rebuilds the expected result from the presses as they really happened: the asked delay in ms
    // plus the extra lateness the trace recorded. The first four taps of a round are left out, and
    // of the remaining twelve the median is the mean of the sorted values at 5 and 6. With 30 ms
    // asked and no extra lateness, that gives 30.
    std::vector<double> offsets;
    for (std::size_t i = first + 4; i < first + 16; ++i) offsets.push_back(late * 1000 + taps[i]["late_ms"].get<double>());
    std::ranges::sort(offsets);
    return (offsets[5] + offsets[6]) / 2;
  };
  const int measured = results[0]["offset_ms"];
  EXPECT_NEAR(measured, expected(0, 0.03), 3);
  // The second round's taps start at index 16.
  EXPECT_NEAR(results[1]["offset_ms"].get<int>(), expected(16, 0.1), 3);
  // The absolute figure is checked only when the median press came less than 1 ms later than
  // asked. On a slower machine the comparison with expected above has to do.
  if (expected(0, 0.03) < 31) {
    EXPECT_NEAR(measured, 30, 3) << "presses on time";
  }
  // The default of 99 would show up if nothing had been saved. The stored value must be the first
  // round's, untouched by the cancelled second one.
  EXPECT_EQ(engine::PlayerPrefs(dir / "data" / "prefs.sqlite").GetInt(Ryzo::Scripts::Audio::AudioOffset::kKey, 99),
            measured);
}

}  // namespace
