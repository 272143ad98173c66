/*
 * Checks that a curve asset read from JSON multiplies its curve by the scale, fills in defaults
 * for absent members and refuses members of the wrong type.
 */
#include "toolkit/AnimationCurveObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Vel_Package {
namespace {

TEST(AnimationCurveObjectTest, ScalesTheCurveValue) {
  auto asset = AnimationCurveObject::FromJson(nlohmann::json::parse(R"({
    "valueScale": 12,
    "curve": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1, "inTangent": 0}]
  })"));
  ASSERT_TRUE(asset);
  // The same keys at scale 1 serve as the yardstick, with times before, between and after the
  // keys.
  const AnimationCurveObject plain{.valueScale = 1.0f, .curve = asset->curve};
  for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(t);
    EXPECT_FLOAT_EQ(asset->Evaluate(t), 12.0f * plain.Evaluate(t));
  }
  EXPECT_FLOAT_EQ(asset->Evaluate(1.0f), 12.0f);
  // Past the last key the curve holds its end value of 1, so the result stays 12.
  EXPECT_FLOAT_EQ(asset->Evaluate(5.0f), 12.0f);
}

TEST(AnimationCurveObjectTest, MissingMembersKeepDefaultsAndBadOnesRefuse) {
  auto empty = AnimationCurveObject::FromJson(nlohmann::json::object());
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->valueScale, 1.0f);
  EXPECT_EQ(empty->Evaluate(0.5f), 0.0f);

  // Each text is valid JSON with a wrong type at a different depth, from the root down to a key's
  // time. The result is empty in each case, not a partly filled asset.
  for (const char* bad : {R"([1])", R"({"valueScale": "big"})", R"({"curve": 3})", R"({"curve": [1]})",
                          R"({"curve": [{"time": "x"}]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(AnimationCurveObject::FromJson(nlohmann::json::parse(bad)));
  }
}

}  // namespace
}  // namespace Vel_Package
