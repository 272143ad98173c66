// The game as a process, offscreen and driven by script: the first start's way into its first run, a later
// start onto the home screen, a song of the content server downloaded through the loading screen into its
// run, and a download that cannot happen taking the player home with nothing half written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ProcessRun.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"
#include "game/audio/SongServer.h"
#include "manager/GamePref.h"
#include "services/standin/StandInConsent.h"
#include "ui/loading/UILoading.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_process::Outcome;
using Ryzo::Scripts::UI::Loading::UILoading;

// Each test gives the game a data folder of its own, plays a script through the program and then
// reads the trace and the files left in that folder. The folder lives as long as the test, so a
// second start sees what the first one stored, whereas the trace is cleared before each start and
// describes the latest one only. A test that wants the home screen calls Returning before Game,
// since an untouched folder makes the game behave as on its first start.
constexpr const char* kDownloadSong = "Lemon Daydream - Mira Vale";

class GameFlowTest : public ::testing::Test {
 protected:
  GameFlowTest() {
    fs::create_directories(data);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~GameFlowTest() override { fs::remove_all(dir); }

  Outcome Game(const std::string& script, std::vector<std::string> options = {}) {
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    // Without this, lines of an earlier start could still be found: the first test expects no
    // run.init in its second start, after a first start that did go into a run.
    fs::remove(trace);
    std::vector<std::string> arguments = {"game", "--drive", file, "--trace", trace, "--data-dir", data};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return testing_process::RunPulsehop(arguments);
  }
  std::vector<json> Trace() const {
    std::vector<json> lines;
    std::ifstream file(trace);
    for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // Returns the first matching line or null, and an empty name matches whatever the line is
  // called. The pointer leads into lines, so the vector has to be a variable that outlives it, not
  // a temporary such as Trace() passed directly.
  static const json* First(const std::vector<json>& lines, const std::string& event, const std::string& name = "") {
    for (const json& line : lines)
      if (line["event"] == event && (name.empty() || line.value("name", "") == name)) return &line;
    return nullptr;
  }
  // A player who has been here before: the consent form answered, the first run behind them.
  void Returning() {
    // The store is local to this function and so is closed before the game opens the same
    // database.
    engine::PlayerPrefs store(data / "prefs.sqlite");
    store.SetInt(Ryzo::Scripts::Manager::GamePref::kFirstPlayKey, 0);
    store.SetInt(Ryzo::Scripts::Services::StandInConsent::kAnswerKey, 1);
  }
  // The loading screen's (fill, status) lines, in order.
  std::vector<std::pair<float, std::string>> Loading() const {
    std::vector<std::pair<float, std::string>> steps;
    for (const json& line : Trace())
      if (line["event"] == "loading") steps.emplace_back(line["fill"].get<float>(), line["status"].get<std::string>());
    return steps;
  }
  // Picks the song's row on the home screen, lets the glide settle and plays it.
  static std::string PlaySong(const std::string& name) {
    // The part before the slash names the row, which picks one button among the rows that each
    // have one of the same name.
    return "until screen.show UIHome 10\n"
           "wait 2\n"  // the screen fades in and its rows slide in
           "press Song " + name + "/selectSongButton\n"
           "wait 1\n"
           "press Song " + name + "/playButton\n";
  }

  fs::path dir = fs::temp_directory_path() / ("game-flow-" + std::to_string(::getpid()));
  fs::path data = dir / "data";
  fs::path trace = dir / "trace.jsonl";
};

TEST_F(GameFlowTest, TheFirstStartGoesThroughConsentIntoItsRunAndTheNextOpensOnTheHomeScreen) {
  // Returning is not called here, so the consent form appears and has to be accepted. The bot is
  // there to play the run, as the script sends no taps.
  const Outcome first = Game(
      "until screen.show FirstLoading 10\n"
      "wait 0.5\n"
      "press Accept\n"
      "until run.start 40\n"
      "quit\n",
      {"--bot", "perfect"});
  ASSERT_EQ(first.status, 0) << first.err;
  const auto lines = Trace();
  ASSERT_NE(First(lines, "screen.show", "UILoading"), nullptr) << "the first run is loaded by the loading screen";
  EXPECT_EQ(First(lines, "screen.show", "UIHome"), nullptr) << "the first start goes straight into its run";
  ASSERT_NE(First(lines, "run.start"), nullptr);

  // Runs on the same data folder, where the first start has left the answered consent and the
  // played first run.
  const Outcome second = Game("until screen.show UIHome 10\nexpect UIHome\nquit\n");
  ASSERT_EQ(second.status, 0) << second.err;
  const auto again = Trace();
  EXPECT_NE(First(again, "screen.show", "UIHome"), nullptr);
  EXPECT_EQ(First(again, "run.init"), nullptr);
}

TEST_F(GameFlowTest, ASongOfTheContentServerDownloadsThroughTheLoadingBarIntoItsRun) {
  Returning();
  audiotest::SongServer server;
  // Serves each file under its bare file name. The server is a local of the test, so it stays up
  // for the whole of the run below.
  for (const auto& entry : fs::directory_iterator(fs::path(PH_BUILD_ASSETS) / ".." / "content"))
    server.Put(entry.path().filename(), testing_storage::ReadFile(entry.path()));
  const Outcome run = Game(PlaySong("Lemon Daydream") + "until screen.show UIGameplay 30\nquit\n",
                           {"--content-url", server.Base()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto steps = Loading();
  // A level counts as reached once some line is at or above it, so the exact value need not
  // appear: 0.46 would do for 0.45. The small margin absorbs float rounding.
  auto reached = [&](float fill) {
    for (const auto& [value, status] : steps)
      if (value >= fill - 1e-4f) return true;
    return false;
  };
  for (float fill : {0.45f, 0.55f, 0.75f, 1.0f}) EXPECT_TRUE(reached(fill)) << fill;
  bool loadingMap = false;
  for (const auto& [value, status] : steps) loadingMap |= status == UILoading::kLoadingMap;
  EXPECT_TRUE(loadingMap);
  // The script finds the row by title alone, while the stored song is named by title and artist.
  EXPECT_TRUE(fs::exists(data / "Music Game" / kDownloadSong));
}

TEST_F(GameFlowTest, AFeaturedSongsAdvertLeavesItsRevenueInTheAnalyticsFile) {
  Returning();
  const Outcome run = Game(PlaySong("Neon Tidal") + "until ad.result 20\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream analytics(data / "analytics.jsonl");
  std::vector<json> impressions;
  for (std::string line; std::getline(analytics, line);)
    if (json event = json::parse(line); event["name"] == "ad_impression") impressions.push_back(event);
  // Exactly one: an advert reported twice would count its revenue twice. It is fatal because the
  // next line reads the first entry.
  ASSERT_EQ(impressions.size(), 1u);
  const json& parameters = impressions[0]["parameters"];
  for (const char* key : {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"})
    EXPECT_TRUE(parameters.contains(key)) << key;
  // Together with the key checks above, the count of six means that no other parameter is present.
  EXPECT_EQ(parameters.size(), 6u);
}

TEST_F(GameFlowTest, ADownloadThatCannotHappenTakesThePlayerHomeWithNothingHalfWritten) {
  Returning();
  // The address points back at this machine, at a port where no content server is expected, so the
  // download fails without depending on an outside network.
  const Outcome run =
      Game(PlaySong("Lemon Daydream") + "until screen.hide UILoading 20\nexpect UIHome\nquit\n",
           {"--content-url", "http://127.0.0.1:9/"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Either message is accepted, since a refused connection may be reported as a server error or as
  // no internet.
  bool told = false;
  for (const auto& [fill, status] : Loading())
    told |= status == UILoading::kServerError || status == UILoading::kNoInternet;
  EXPECT_TRUE(told) << "the loading screen says why";
  // Looks for a part of the name rather than the full one, so a leftover under a temporary or
  // incomplete name is found as well. The iterator throws if "Music Game" does not exist, so the
  // folder itself must be there.
  for (const auto& entry : fs::directory_iterator(data / "Music Game"))
    EXPECT_EQ(entry.path().filename().string().find("Lemon"), std::string::npos) << entry.path();
}

}  // namespace
