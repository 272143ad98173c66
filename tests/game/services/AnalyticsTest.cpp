// Analytics events in analytics.jsonl, the revenue event of every impression, and the remote value that
// becomes RateType, over every fetch outcome.
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "ServicesFixture.h"

namespace servicestest {
namespace {

// Reads back what the services wrote into the test's own folder, so each test sees the same file
// that a later start would find.
class AnalyticsTest : public ServicesTest {
 protected:
  // Parses the file line by line, as each event is a JSON object on its own line. A missing file
  // gives an empty vector, and a line that is not valid JSON throws, which fails the test.
  // ordered_json keeps the keys as written, so the tests can check their order too.
  std::vector<nlohmann::ordered_json> Lines() const {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }
};

TEST_F(AnalyticsTest, RewardedImpressionLogsAdImpressionWithItsSixParametersInOrder) {
  Start(R"({"rewarded": {"load": [{"fill": 0.5, "revenue": 0.0125, "network": "Acme Ads"}]}})");
  ASSERT_TRUE(RunUntil([&] { return services().adsManager.isAvailableVideo(); }));
  ASSERT_TRUE(services().adsBridge.ShowRewardAds({}, {}));
  Run(6.0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "ad_impression");
  const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
      "ad_platform": "pulsehop stand-in mediation", "ad_source": "Acme Ads", "ad_unit_name": "5e1f0c2a9b7d4e38",
      "ad_format": "REWARDED", "value": 0.0125, "currency": "USD"})");
  EXPECT_EQ(lines[0]["parameters"], expected);  // ordered_json compares the order too
  EXPECT_TRUE(lines[0]["parameters"]["value"].is_number_float());
  EXPECT_TRUE(
      std::regex_match(lines[0]["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_EQ(lines[0].begin().key(), "time");
}

TEST_F(AnalyticsTest, NamedEventsAreAppendedWithoutParameters) {
  // Written before Start so that a file from an earlier run already exists: three lines at the
  // end, with this one still first, prove that events are appended and the file is not truncated.
  folder.Write("analytics.jsonl", "{\"time\":\"2026-01-01T00:00:00.000Z\",\"name\":\"earlier\",\"parameters\":{}}\n");
  Start();
  services().pelboBridge.LogEvent("Song_Happy_Song_0037_0120");
  services().pelboBridge.LogEvent("Song_Other_0001_0090");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "earlier");
  EXPECT_EQ(lines[1]["name"], "Song_Happy_Song_0037_0120");
  EXPECT_EQ(lines[1]["parameters"], nlohmann::ordered_json::object());
  EXPECT_EQ(lines[2]["name"], "Song_Other_0001_0090");
  // No frame has been stepped since Start, so the two logged names are all the trace holds.
  // "earlier" is missing from it because that line was put straight into the file.
  EXPECT_EQ(trace, (std::vector<std::string>{"analytics Song_Happy_Song_0037_0120", "analytics Song_Other_0001_0090"}));
}

TEST_F(AnalyticsTest, FetchOutcomesDecideRateTypeAndTheirLogLines) {
  struct Case {
    const char* name;
    const char* scenario;
    const char* remoteFile;  // null: none
    // Messages that must appear, in no checked order; further messages do not fail the case.
    std::vector<std::string> lines;
    int rateType;
  };
  // 1 means the remote value was taken, 0 that a successful fetch found no value, and 7 that the
  // value set before the start was left alone.
  const Case cases[] = {
      {"success", "{}", R"({"game_rate_dialog": 1})", {"Fetching data...", "Fetch completed successfully!"}, 1},
      {"success, value as text", "{}", R"({"game_rate_dialog": "1"})", {"Fetch completed successfully!"}, 1},
      {"success without the value", "{}", nullptr, {"Fetch completed successfully!"}, 0},
      {"failure",
       R"({"analytics": {"fetch": "failure"}})",
       R"({"game_rate_dialog": 1})",
       {"Fetch encountered an error.", "Fetch failed for unknown reason"},
       7},
      {"canceled",
       R"({"analytics": {"fetch": "canceled"}})",
       R"({"game_rate_dialog": 1})",
       {"Fetch canceled.", "Fetch failed for unknown reason"},
       7},
      {"pending",
       R"({"analytics": {"fetch": "pending"}})",
       R"({"game_rate_dialog": 1})",
       {"Fetch completed successfully!", "Latest Fetch call still pending."},
       7},
      {"broken remote file",
       "{}",
       "{\"game_rate_dialog\": ",
       {"Fetch encountered an error.", "Fetch failed for unknown reason"},
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch();
    // Relaunch keeps the folder, so without this the case with no remote file would read the one
    // left by the case before it and get 1 instead of 0.
    std::filesystem::remove(folder / "remote-config.json");
    if (c.remoteFile) folder.Write("remote-config.json", c.remoteFile);
    // Set again for each case, so a result left by the previous one cannot pass for this one's. No
    // remote file here holds 7.
    AnalyticsManager::SetRateType(7);
    // Several cases expect the same messages; an uncleared log would let an earlier case satisfy
    // this one.
    log.Clear();
    Start(c.scenario);
    Run(0.5);
    EXPECT_EQ(AnalyticsManager::RateType(), c.rateType);
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLog(line)) << line;
  }
}

TEST_F(AnalyticsTest, ThrottledFetchSaysUntilWhen) {
  Start(R"({"analytics": {"fetch": "throttled"}})");
  Run(0.5);
  EXPECT_TRUE(HasLog("Fetch encountered an error."));
  // The time in the message varies, so HasLog, which compares whole texts, cannot find it and a
  // pattern is matched instead. The local copy gives begin and end the same vector.
  const auto texts = log.Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
    return std::regex_match(text, std::regex(R"(Fetch throttled until \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"));
  }));
}

TEST_F(AnalyticsTest, MissingDependenciesAreAnErrorAndNothingIsFetched) {
  // The file offers 1, so the 0 expected below shows that it was not applied.
  folder.Write("remote-config.json", R"({"game_rate_dialog": 1})");
  Start(R"({"analytics": {"dependencies": "missing"}})");
  Run(0.5);
  EXPECT_TRUE(HasLog("Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_FALSE(HasLog("Fetching data..."));
  EXPECT_EQ(AnalyticsManager::RateType(), 0);
}

}  // namespace
}  // namespace servicestest
