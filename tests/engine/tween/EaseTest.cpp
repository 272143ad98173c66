/*
 * Pins the easing curves to known numbers and checks the lookup between curves and their names.
 * Single points catch a wrong formula, a sweep over the whole list checks both end points, and the
 * name test covers exact matching in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"

namespace engine::tween {
namespace {

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      // Fractions outside 0..1 are clamped, not extrapolated.
      {Ease::OutBack, 1.5f, 1.0f},
      {Ease::InQuad, -1.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

// The tolerance is tight enough to demand exact ends: the bare InExpo formula gives 2^-10, about
// 0.001, at zero and would fail.
TEST(Ease, EveryCurveRunsFromZeroToOne) {
  for (Ease ease : AllEases()) {
    EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f) << EaseName(ease);
    EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f) << EaseName(ease);
  }
}

TEST(Ease, NamesRoundTripAndUnknownNamesFindNothing) {
  // Linear plus ten families with In, Out and InOut forms. A new curve changes this count.
  EXPECT_EQ(AllEases().size(), 31u);
  for (Ease ease : AllEases()) EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
  EXPECT_EQ(EaseFromName("InOutSine"), Ease::InOutSine);
  EXPECT_EQ(EaseName(Ease::OutBack), "OutBack");
  // Matching is exact: an empty name, wrong case, a trailing space, an unknown name and an added
  // prefix must each find nothing.
  for (const char* bad : {"", "inoutsine", "InOutSine ", "Flash", "EaseOutBack"})
    EXPECT_FALSE(EaseFromName(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace engine::tween
