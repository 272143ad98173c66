/*
 * Turns JSON text into a StandInScenario or one line naming the first problem. ParseScenario
 * starts from a default scenario and lets Reader walk the document from Scenario down through
 * Format, List and Load to single words and numbers, overwriting only what the JSON names. Each
 * step passes its path along, so an error can say where it was found. Reader reports problems
 * through its error text rather than by throwing, and a scenario is handed out only if that text
 * is still empty at the end.
 */
#include "services/standin/StandInScenario.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <utility>

namespace Ryzo::Scripts::Services {
namespace {

using nlohmann::json;

// A view over one of the word tables below. Callers of Word spell out the type, as in
// Names<bool>(kFails), because T cannot be deduced from a plain array.
template <class T>
using Names = std::span<const std::pair<std::string_view, T>>;

constexpr std::pair<std::string_view, LoadOutcome::Kind> kLoadKinds[] = {
    {"fill", LoadOutcome::Kind::Fill}, {"no_fill", LoadOutcome::Kind::NoFill}, {"error", LoadOutcome::Kind::Error}};
constexpr std::pair<std::string_view, ShowOutcome> kShows[] = {{"watched", ShowOutcome::Watched},
                                                               {"closed_early", ShowOutcome::ClosedEarly},
                                                               {"display_failure", ShowOutcome::DisplayFailure}};
constexpr std::pair<std::string_view, RewardOrder> kOrders[] = {{"reward_first", RewardOrder::RewardFirst},
                                                                {"hidden_first", RewardOrder::HiddenFirst}};
// The bool is the value of the field it fills, so the good word is false here (infoRequestFails,
// formFails) but true in kAvailable (dependenciesAvailable).
constexpr std::pair<std::string_view, bool> kFails[] = {{"ok", false}, {"error", true}};
constexpr std::pair<std::string_view, bool> kAvailable[] = {{"available", true}, {"missing", false}};
constexpr std::pair<std::string_view, FetchOutcome> kFetches[] = {{"success", FetchOutcome::Success},
                                                                  {"failure", FetchOutcome::Failure},
                                                                  {"throttled", FetchOutcome::Throttled},
                                                                  {"pending", FetchOutcome::Pending},
                                                                  {"canceled", FetchOutcome::Canceled}};

// Reads the scenario, keeping the first problem with the path where it was found.
class Reader {
 public:
  std::string error;

  bool Ok() const { return error.empty(); }
  // Later problems are dropped, so callers may carry on after a failure without hiding its first
  // cause.
  void Fail(const std::string& path, const std::string& what) {
    if (Ok()) error = path + ": " + what;
  }

  // Refuses keys other than the known ones, so a misspelt one is not silently ignored.
  bool CheckKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> known) {
    if (!object.is_object()) {
      Fail(path, "expected an object");
      return false;
    }
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) != known.end()) continue;
      std::string list;
      for (std::string_view name : known) list += (list.empty() ? "" : ", ") + std::string(name);
      Fail(path, "unknown key \"" + key + "\" (expected " + list + ")");
      return false;
    }
    return true;
  }

  // Looks the word up in a table and leaves out untouched if it is not there. The list of choices
  // grows during the search, so it is complete when nothing matched: "fil" in the first rewarded
  // load gives rewarded.load[0]: unknown outcome "fil" (expected fill, no_fill, error).
  template <class T>
  void Word(const json& value, const std::string& path, Names<T> names, T& out) {
    if (!value.is_string()) return Fail(path, "expected a word");
    const std::string word = value.get<std::string>();
    std::string list;
    for (const auto& [name, meaning] : names) {
      if (name == word) {
        out = meaning;
        return;
      }
      list += (list.empty() ? "" : ", ") + std::string(name);
    }
    Fail(path, "unknown outcome \"" + word + "\" (expected " + list + ")");
  }

  void Seconds(const json& value, const std::string& path, float& out) {
    // Zero is allowed; only negative numbers and other types are refused.
    if (!value.is_number() || value.get<double>() < 0) return Fail(path, "expected seconds (a number from 0)");
    out = value.get<float>();
  }

  // A bare word sets only the kind and keeps the default delay, revenue and network. In an object
  // the kind is itself a key and its value the delay: {"fill": 2.5, "revenue": 0.02} becomes Fill
  // after 2.5 s paying 0.02, with the default network.
  void Load(const json& value, const std::string& path, LoadOutcome& out) {
    if (value.is_string()) return Word(value, path, Names<LoadOutcome::Kind>(kLoadKinds), out.kind);
    if (!CheckKeys(value, path, {"fill", "no_fill", "error", "revenue", "network"})) return;
    int kinds = 0;
    for (const auto& [name, kind] : kLoadKinds) {
      if (!value.contains(name)) continue;
      ++kinds;
      out.kind = kind;
      Seconds(value[std::string(name)], path + "." + std::string(name), out.afterSeconds);
    }
    // Both {"revenue": 0.02}, with no kind, and {"fill": 1, "error": 2}, with two, are refused
    // here. Had a delay been bad above, Fail would keep that earlier message.
    if (kinds != 1) return Fail(path, "expected exactly one of fill, no_fill, error");
    if (value.contains("revenue")) {
      if (!value["revenue"].is_number()) return Fail(path + ".revenue", "expected a number (USD)");
      out.revenue = value["revenue"].get<double>();
    }
    if (value.contains("network")) {
      if (!value["network"].is_string()) return Fail(path + ".network", "expected a text");
      out.network = value["network"].get<std::string>();
    }
  }

  template <class T, class F>
  void List(const json& value, const std::string& path, std::vector<T>& out, F readItem) {
    // An empty list is refused because the last entry is the one that repeats, so there must be
    // one.
    if (!value.is_array() || value.empty()) return Fail(path, "expected a list of at least one outcome");
    // Replaces the default entry rather than adding to it, and gives each item a default-built T
    // to start from, which is where keys left out of a load object get their values.
    out.assign(value.size(), T{});
    for (std::size_t i = 0; i < value.size() && Ok(); ++i)
      readItem(value[i], path + "[" + std::to_string(i) + "]", out[i]);
  }

  // Keys left out keep what out already holds, which matters for appOpen: its adverts run 3 s by
  // default and not the 5 s of a plain FormatScenario.
  void Format(const json& value, const std::string& path, FormatScenario& out) {
    if (!CheckKeys(value, path, {"load", "show", "rewardOrder", "seconds"})) return;
    if (value.contains("load"))
      List(value["load"], path + ".load", out.loads,
           [this](const json& item, const std::string& at, LoadOutcome& load) { Load(item, at, load); });
    if (value.contains("show"))
      List(value["show"], path + ".show", out.shows,
           [this](const json& item, const std::string& at, ShowOutcome& show) {
             Word(item, at, Names<ShowOutcome>(kShows), show);
           });
    if (value.contains("rewardOrder"))
      Word(value["rewardOrder"], path + ".rewardOrder", Names<RewardOrder>(kOrders), out.rewardOrder);
    if (value.contains("seconds")) Seconds(value["seconds"], path + ".seconds", out.advertSeconds);
  }

  void Scenario(const json& root, StandInScenario& out) {
    if (!CheckKeys(root, "scenario", {"rewarded", "appOpen", "consent", "analytics"})) return;
    if (root.contains("rewarded")) Format(root["rewarded"], "rewarded", out.rewarded);
    if (root.contains("appOpen")) Format(root["appOpen"], "appOpen", out.appOpen);
    // CheckKeys guards the block, so a section that is no object or has an unknown key is not read
    // further.
    if (root.contains("consent") && CheckKeys(root["consent"], "consent", {"info", "form"})) {
      const json& consent = root["consent"];
      if (consent.contains("info"))
        Word(consent["info"], "consent.info", Names<bool>(kFails), out.consent.infoRequestFails);
      if (consent.contains("form")) Word(consent["form"], "consent.form", Names<bool>(kFails), out.consent.formFails);
    }
    if (root.contains("analytics") && CheckKeys(root["analytics"], "analytics", {"dependencies", "fetch"})) {
      const json& analytics = root["analytics"];
      if (analytics.contains("dependencies"))
        Word(analytics["dependencies"], "analytics.dependencies", Names<bool>(kAvailable),
             out.analytics.dependenciesAvailable);
      if (analytics.contains("fetch"))
        Word(analytics["fetch"], "analytics.fetch", Names<FetchOutcome>(kFetches), out.analytics.fetch);
    }
  }
};

}  // namespace

ScenarioLoad ParseScenario(std::string_view jsonText) {
  json root;
  try {
    root = json::parse(jsonText);
  } catch (const json::parse_error& error) {
    return {.error = std::string("services scenario: not JSON: ") + error.what()};
  }
  Reader reader;
  StandInScenario scenario;
  reader.Scenario(root, scenario);
  // The scenario may be half filled at this point, so it is dropped and only the message returned.
  if (!reader.Ok()) return {.error = "services scenario: " + reader.error};
  return {.scenario = std::move(scenario)};
}

ScenarioLoad LoadScenarioFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {.error = "services scenario " + file.string() + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  ScenarioLoad load = ParseScenario(text.str());
  // Each error of ParseScenario begins with "services scenario", and that prefix is swapped for
  // one with the file name: "services scenario: not JSON" becomes "services scenario a.json: not
  // JSON". The wording in both functions must stay in step, since the replacement goes by length
  // alone.
  if (!load.scenario)
    load.error.replace(0, std::string_view("services scenario").size(), "services scenario " + file.string());
  return load;
}

}  // namespace Ryzo::Scripts::Services
