#pragma once
// What the stand-in platforms do, as a scenario: per advert format the outcomes of its loads and shows,
// the consent package's failures and the analytics fetch. Lists are used in order and their last entry
// repeats once they run out. The default: every load fills after 1 s, every advert is watched.
//
// JSON (every key optional):
//   { "rewarded": { "load": ["fill", {"fill": 2.5, "revenue": 0.02, "network": "Acme"}, "no_fill",
//                            {"error": 0.5}],
//                   "show": ["watched", "closed_early", "display_failure"],
//                   "rewardOrder": "reward_first" | "hidden_first",
//                   "seconds": 5 },
//     "appOpen":  { the same keys; rewardOrder is not used },
//     "consent":  { "info": "ok" | "error", "form": "ok" | "error" },
//     "analytics": { "dependencies": "available" | "missing",
//                    "fetch": "success" | "failure" | "throttled" | "pending" | "canceled" } }
// A load outcome as a bare word comes after 1 s; as an object, after the seconds given.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ryzo::Scripts::Services {

struct LoadOutcome {
  enum class Kind { Fill, NoFill, Error };
  Kind kind = Kind::Fill;
  float afterSeconds = 1.0f;  // unscaled seconds from the load request to its callback
  double revenue = 0.01;      // USD paid when the fill is shown
  std::string network = "StandIn Network";
};

enum class ShowOutcome { Watched, ClosedEarly, DisplayFailure };
enum class RewardOrder { RewardFirst, HiddenFirst };

struct FormatScenario {
  std::vector<LoadOutcome> loads{LoadOutcome{}};
  std::vector<ShowOutcome> shows{ShowOutcome::Watched};
  RewardOrder rewardOrder = RewardOrder::RewardFirst;
  float advertSeconds = 5.0f;  // how long an advert runs before it is over
};

struct ConsentScenario {
  bool infoRequestFails = false;
  bool formFails = false;
};

enum class FetchOutcome { Success, Failure, Throttled, Pending, Canceled };

struct AnalyticsScenario {
  bool dependenciesAvailable = true;
  FetchOutcome fetch = FetchOutcome::Success;
};

struct StandInScenario {
  FormatScenario rewarded;
  FormatScenario appOpen{.advertSeconds = 3.0f};
  ConsentScenario consent;
  AnalyticsScenario analytics;
};

// A scenario, or one readable line saying what is wrong with it.
struct ScenarioLoad {
  std::optional<StandInScenario> scenario;
  std::string error;
};

ScenarioLoad ParseScenario(std::string_view jsonText);
ScenarioLoad LoadScenarioFile(const std::filesystem::path& file);

}  // namespace Ryzo::Scripts::Services
