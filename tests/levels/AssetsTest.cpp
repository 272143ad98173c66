// The shipped data assets and their loaders.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "levels/HopConfigFields.h"
#include "levels/TileSwitchParam.h"

namespace Ryzo::Scripts::Levels {
namespace {

// The build must define PH_SOURCE_ASSETS as a string literal naming the folder that holds the
// shipped JSON files.
const std::string kAssets = PH_SOURCE_ASSETS;

float Slowest(const std::vector<SwitchSpeed>& table) {
  float slowest = 1e9f;
  for (const auto& s : table) slowest = std::min(slowest, std::abs(s.speed) - s.noiseRange);
  return slowest;
}

// The farthest end of all intervals, taken by magnitude so that negative speeds count too: -2 with
// noise 0.5 gives 2.5. An empty table returns 0.
float Fastest(const std::vector<SwitchSpeed>& table) {
  float fastest = 0;
  for (const auto& s : table) fastest = std::max(fastest, std::abs(s.speed) + s.noiseRange);
  return fastest;
}

TEST(Assets, ShippedTileSwitchParamPlaysWell) {
  std::string error;
  const auto param = TileSwitchParam::Load(kAssets + "/TileSwitchParam.json", error);
  ASSERT_TRUE(param) << error;
  EXPECT_GT(param->tileGenerateRange, 0);
  EXPECT_LE(param->tileGenerateRange, 0.7f) << "edge tiles must stay within the steering reach";
  EXPECT_NEAR(param->minSwitchDistance, 0.15f, 0.05f);
  EXPECT_NEAR(param->tileNoiseXDistance, 0.1f, 0.05f);
  // With both ratios below 0.5 their sum stays below 1, the most that the loader accepts.
  EXPECT_LT(param->crossDirectionRatio.ratio, 0.5f);
  EXPECT_LT(param->straightDirectionRatio.ratio, 0.5f);
  EXPECT_GT(Slowest(param->speed), 0) << "no switch speed interval may reach 0";
  // Comparing the far end of the backbone intervals with the near end of the switch intervals
  // keeps the two ranges apart, so no draw of noise can make the drift as fast as a switch.
  EXPECT_LT(Fastest(param->backBone.speed), Slowest(param->speed)) << "the drift is slower than any switch";
  EXPECT_GE(param->crossDirectionRatio.range.min, 1);
  EXPECT_GE(param->straightDirectionRatio.range.min, 1);
}

TEST(Assets, ShippedHopConfigFieldsMatchTheRunDefaults) {
  std::string error;
  const auto fields = HopConfigFields::Load(kAssets + "/HopConfigFields.json", error);
  ASSERT_TRUE(fields) << error;
  const HopConfigFields defaults;
  EXPECT_EQ(fields->RunSpeed(), defaults.RunSpeed());
  EXPECT_EQ(fields->ViewRange(), 14.5f);
  EXPECT_EQ(fields->WorldSpaceTileSize(), 3.975f);
  EXPECT_EQ(fields->YPositionSmoothness()[0], 16);
  // The one tuned value: roadside pieces nearer than the default band, where the run's long lens sees them.
  EXPECT_EQ(fields->RangeX()[0], 16);
  EXPECT_EQ(fields->RangeX()[1], 24);
  EXPECT_EQ(defaults.RangeX()[1], 35);
  EXPECT_EQ(fields->ShowColorMapDuration(), 0.25f);
  EXPECT_FALSE(fields->IsImmortal());
  // On an empty curve front and back are undefined, and with a single key both name the same one,
  // so the test stops here below two keys.
  ASSERT_GE(fields->UpHeightRange().curve.size(), 2u);
  EXPECT_LT(fields->UpHeightRange().curve.front().distance, fields->UpHeightRange().curve.back().distance)
      << "longer hops go higher";
  EXPECT_NEAR(fields->EndCurve().curve.Evaluate(1), 1, 1e-6);
}

TEST(Assets, LoadersRefuseWhatTheyCannotUseAndSkipNotes) {
  // In the table that never moves, 0.1 with noise 0.2 runs from -0.1 to 0.3 and so contains 0, and
  // the entry beside it has weight 0, which leaves nothing to draw. Paths in messages count list
  // entries from 0, so speed[1] is the second one.
  const struct {
    const char* what;
    const char* json;
    const char* error;  // empty: loads
  } cases[] = {
      {"notes are skipped", R"({"_why": "x", "minSwitchDistance": 0.2, "_why_x": 3,
         "speed": [{"speed": 1, "noiseRange": 0.5, "randomRatio": 1, "_note": "fast"}]})",
       ""},
      {"wrong type", R"({"minSwitchDistance": "0.2"})", "minSwitchDistance: expected a number"},
      {"unknown field", R"({"minSwitchDistanse": 0.2})", "minSwitchDistanse: unknown field"},
      {"not an object", R"([1, 2])", "expected an object"},
      {"nested path", R"({"speed": [{"speed": 1, "noiseRange": 0, "randomRatio": 1}, {"speed": true}]})",
       "speed[1].speed: expected a number"},
      {"a speed table that never moves", R"({"speed": [{"speed": 0.1, "noiseRange": 0.2, "randomRatio": 1},
         {"speed": 1, "noiseRange": 0, "randomRatio": 0}]})",
       "speed: needs an entry with positive weight whose interval excludes 0"},
      {"range of two whole numbers", R"({"crossDirectionRatio": {"range": [1.5, 2]}})",
       "crossDirectionRatio.range: expected 2 whole numbers"},
      {"ratios above one", R"({"crossDirectionRatio": {"ratio": 0.6}, "straightDirectionRatio": {"ratio": 0.6}})",
       "crossDirectionRatio and straightDirectionRatio add up to more than 1"},
      {"curve key of the wrong type", R"({"straightDirectionRatio": {"rangeCurve": [{"time": 1}, {"value": "0"}]}})",
       "straightDirectionRatio.rangeCurve[1].value: expected a number"},
      {"beyond float", R"({"tileNoiseXDistance": 1e300})", "tileNoiseXDistance: number out of range"},
  };
  const auto base = nlohmann::json::parse(R"({"speed": [{"speed": 1, "noiseRange": 0.5, "randomRatio": 1}]})");
  for (const auto& c : cases) {
    auto json = nlohmann::json::parse(c.json);
    // Cases about other fields get a valid speed table, so that the error under test is the one
    // reported. The is_object check leaves the array case as it is, since indexing a JSON array
    // with a string key throws.
    if (json.is_object() && !json.contains("speed")) json["speed"] = base["speed"];
    std::string error;
    const auto param = TileSwitchParam::FromJson(json, error);
    EXPECT_EQ(param.has_value(), std::string(c.error).empty()) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  std::string error;
  EXPECT_FALSE(HopConfigFields::FromJson(nlohmann::json::parse(R"({"rangeX": [25]})"), error));
  EXPECT_EQ(error, "rangeX: expected 2 numbers");
  const auto partial = HopConfigFields::FromJson(nlohmann::json::parse(R"({"runSpeed": 40})"), error);
  ASSERT_TRUE(partial) << error;
  EXPECT_EQ(partial->RunSpeed(), 40);
  EXPECT_EQ(partial->ViewRange(), 14.5f) << "absent fields keep their defaults";
  EXPECT_FALSE(TileSwitchParam::Load("/no/such/asset.json", error));
  EXPECT_EQ(error, "/no/such/asset.json: cannot be read");
}

}  // namespace
}  // namespace Ryzo::Scripts::Levels
