// The scenario file of the stand-in platforms: what it says, and one readable line when it is wrong.
#include <gtest/gtest.h>

#include "engine/storage/TestFolder.h"
#include "services/standin/StandInScenario.h"

namespace servicestest {
namespace {

using namespace Ryzo::Scripts::Services;

// Load entries come in two shapes: a bare word, or an object whose outcome key carries the delay
// in seconds. The bare "no_fill" gets the default delay of 1 second, {"fill": 2.5} gets 2.5, and
// {"error": 0} gets 0, so a zero is kept as a real delay rather than read as "not given".
TEST(ServicesScenario, ReadsEveryOutcome) {
  const ScenarioLoad load = ParseScenario(R"({
    "rewarded": {"load": ["no_fill", {"fill": 2.5, "revenue": 0.02, "network": "Acme"}, {"error": 0}],
                 "show": ["closed_early", "display_failure", "watched"],
                 "rewardOrder": "hidden_first", "seconds": 3},
    "appOpen": {"load": ["fill"], "show": ["watched"]},
    "consent": {"info": "error", "form": "ok"},
    "analytics": {"dependencies": "missing", "fetch": "throttled"}})");
  // Asserted rather than expected because the next line dereferences the scenario; on failure the
  // parser's own message is printed.
  ASSERT_TRUE(load.scenario) << load.error;
  const StandInScenario& s = *load.scenario;
  ASSERT_EQ(s.rewarded.loads.size(), 3u);
  EXPECT_EQ(s.rewarded.loads[0].kind, LoadOutcome::Kind::NoFill);
  EXPECT_EQ(s.rewarded.loads[0].afterSeconds, 1.0f);
  EXPECT_EQ(s.rewarded.loads[1].kind, LoadOutcome::Kind::Fill);
  EXPECT_EQ(s.rewarded.loads[1].afterSeconds, 2.5f);
  // 0.02 has no exact binary form, so this equality holds only while revenue is kept as a double.
  // The delays compared here (0, 1, 2.5) are exact even as floats.
  EXPECT_EQ(s.rewarded.loads[1].revenue, 0.02);
  EXPECT_EQ(s.rewarded.loads[1].network, "Acme");
  EXPECT_EQ(s.rewarded.loads[2].kind, LoadOutcome::Kind::Error);
  EXPECT_EQ(s.rewarded.loads[2].afterSeconds, 0.0f);
  EXPECT_EQ(s.rewarded.shows,
            (std::vector{ShowOutcome::ClosedEarly, ShowOutcome::DisplayFailure, ShowOutcome::Watched}));
  EXPECT_EQ(s.rewarded.rewardOrder, RewardOrder::HiddenFirst);
  EXPECT_EQ(s.rewarded.advertSeconds, 3.0f);
  EXPECT_EQ(s.appOpen.advertSeconds, 3.0f);  // its default
  EXPECT_TRUE(s.consent.infoRequestFails);
  EXPECT_FALSE(s.consent.formFails);
  EXPECT_FALSE(s.analytics.dependenciesAvailable);
  EXPECT_EQ(s.analytics.fetch, FetchOutcome::Throttled);
}

// A list left out gets one default outcome, whereas a list written out but empty is refused (see
// the "show": [] case below).
TEST(ServicesScenario, EmptyObjectIsTheDefault) {
  const ScenarioLoad load = ParseScenario("{}");
  ASSERT_TRUE(load.scenario) << load.error;
  ASSERT_EQ(load.scenario->rewarded.loads.size(), 1u);
  EXPECT_EQ(load.scenario->rewarded.loads[0].kind, LoadOutcome::Kind::Fill);
  EXPECT_EQ(load.scenario->rewarded.loads[0].afterSeconds, 1.0f);
  EXPECT_EQ(load.scenario->rewarded.shows, std::vector{ShowOutcome::Watched});
  EXPECT_EQ(load.scenario->rewarded.rewardOrder, RewardOrder::RewardFirst);
}

// Messages are compared whole, so any change to the parser's wording, or to the order in which it
// lists the allowed words, has to be made here too.
TEST(ServicesScenario, MistakesAreOneLineNamingWhere) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The path in each message is built from keys joined by dots and list positions in brackets,
  // counted from 0: appOpen.load[0].fill is the fill key of the first entry. A mistake in the
  // outermost value has no key to name and is reported as "scenario".
  const Case cases[] = {
      {R"({"rewarded": {"load": ["fil"]}})",
       "services scenario: rewarded.load[0]: unknown outcome \"fil\" (expected fill, no_fill, error)"},
      {R"({"rewarded": {"load": [{"fill": 1, "error": 2}]}})",
       "services scenario: rewarded.load[0]: expected exactly one of fill, no_fill, error"},
      {R"({"appOpen": {"load": [{"fill": -1}]}})",
       "services scenario: appOpen.load[0].fill: expected seconds (a number from 0)"},
      {R"({"rewarded": {"show": []}})", "services scenario: rewarded.show: expected a list of at least one outcome"},
      {R"({"rewarded": {"show": ["skipped"]}})",
       "services scenario: rewarded.show[0]: unknown outcome \"skipped\" (expected watched, closed_early, "
       "display_failure)"},
      {R"({"rewarded": {"rewardOrder": "later"}})",
       "services scenario: rewarded.rewardOrder: unknown outcome \"later\" (expected reward_first, hidden_first)"},
      {R"({"reward": {}})",
       "services scenario: scenario: unknown key \"reward\" (expected rewarded, appOpen, consent, analytics)"},
      {R"({"consent": {"form": "broken"}})",
       "services scenario: consent.form: unknown outcome \"broken\" (expected ok, error)"},
      {R"({"analytics": {"fetch": 3}})", "services scenario: analytics.fetch: expected a word"},
      {"[1, 2]", "services scenario: scenario: expected an object"},
  };
  for (const Case& c : cases) {
    // All cases fail on the same lines, so the trace adds the JSON that was being parsed.
    SCOPED_TRACE(c.json);
    const ScenarioLoad load = ParseScenario(c.json);
    EXPECT_FALSE(load.scenario);
    EXPECT_EQ(load.error, c.error);
  }
  // For text that is not JSON only the start of the message is fixed. The rest is free to vary,
  // but it must hold no line break, so that the report stays on one line.
  const ScenarioLoad broken = ParseScenario("{\"rewarded\": ");
  EXPECT_FALSE(broken.scenario);
  EXPECT_TRUE(broken.error.starts_with("services scenario: not JSON: ")) << broken.error;
  EXPECT_EQ(broken.error.find('\n'), std::string::npos);
}

TEST(ServicesScenario, FileErrorsNameTheFile) {
  testing_storage::TestFolder folder;
  const auto good = folder.Write("good.json", R"({"rewarded": {"show": ["closed_early"]}})");
  const ScenarioLoad load = LoadScenarioFile(good);
  ASSERT_TRUE(load.scenario) << load.error;
  EXPECT_EQ(load.scenario->rewarded.shows, std::vector{ShowOutcome::ClosedEarly});

  // When a file is loaded, its path stands between "services scenario" and the colon;
  // ParseScenario, which has no file, puts the colon straight after the prefix.
  const auto bad = folder.Write("bad.json", R"({"rewarded": {"seconds": "five"}})");
  EXPECT_EQ(LoadScenarioFile(bad).error,
            "services scenario " + bad.string() + ": rewarded.seconds: expected seconds (a number from 0)");
  // This path is never written to, so loading it must come back as an error in the result.
  const auto missing = folder / "missing.json";
  EXPECT_EQ(LoadScenarioFile(missing).error, "services scenario " + missing.string() + ": cannot be read");
}

}  // namespace
}  // namespace servicestest
