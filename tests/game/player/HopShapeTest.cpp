// The hop's arc and the hop-height table: exact heights of the flat-topped arc, joins of the straight
// parts, degenerate throws, fractional point lookups and the shipped table's shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/player/MultiRange.h"
#include "gameplay/player/ShotMultiplier.h"
#include "levels/HopConfigFields.h"

namespace playertest {
namespace {

using Ryzo::Scripts::Gameplay::Player::MultiRange;
using Ryzo::Scripts::Gameplay::Player::ShotMultiplier;
using Ryzo::Scripts::Levels::HopConfigFields;
using engine::AnimationCurve;
namespace Levels = Ryzo::Scripts::Levels;

// The curved parts rise and fall with the exponent 1 + kPow, about 2.33, as the expected height in
// the first case spells out.
constexpr float kPow = 1.33333f;

TEST(ShotMultiplier, SymmetricHopIsFlatToppedAndZeroAtBothTiles) {
  const float h = 4.5f;
  // The expected height does not contain the duration: positions are asked for as a share of the
  // hop from 0 to 1, so short and long hops have the same shape.
  for (float total : {0.2f, 0.5f, 1.7f}) {
    const ShotMultiplier shot(total, 0, h, h, 0, kPow);
    for (float u : {0.0f, 0.05f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.95f, 1.0f}) {
      const float expected = h * (1 - std::pow(std::abs(2 * u - 1), 1 + kPow));
      EXPECT_NEAR(shot.GetYPosition(u), expected, 1e-4f) << "T " << total << " u " << u;
      EXPECT_NEAR(shot.GetYPosition(u), shot.GetYPosition(1 - u), 1e-4f) << "apex off centre, u " << u;
    }
    EXPECT_NEAR(shot.GetYPosition(0.5f), h, 1e-5f);
    EXPECT_NEAR(shot.GetYPosition(0), 0, 1e-5f);
    EXPECT_NEAR(shot.GetYPosition(1), 0, 1e-5f);
  }
  // Flatter at the top than a parabola of the same height.
  const ShotMultiplier shot(0.5f, 0, h, h, 0, kPow);
  // A quarter into the hop, 0.5 to the power 2.33 is about 0.198, so the arc is at 0.80 of its
  // height, where a parabola has 0.75.
  EXPECT_GT(shot.GetYPosition(0.25f), h * 0.75f);
}

// The four lengths are in the constructor's order: straight rise, curved rise, curved fall,
// straight fall. The hop ends at the rises minus the falls, for example 6 - 2 = 4 in the first row
// and 2 + 3 - 3 - 2 = 0 in the second.
struct ThrowCase {
  std::string name;
  float upFree, up, fall, fallFree;
  std::vector<std::pair<float, float>> heights;  // amount, expected height
};

TEST(ShotMultiplier, ThrowShapes) {
  const std::vector<ThrowCase> cases = {
      // The apex lies where the rise time ends; the fall ends below the start by the difference.
      {"high rise, short fall", 0, 6, 2, 0, {{0, 0}, {1, 4}}},
      {"straight parts cover their distances", 2, 3, 3, 2, {{0, 0}, {1, 0}}},
      {"rise only ends at its top", 1, 3, 0, 0, {{0, 0}, {1, 4}}},
      {"fall only drops from the start", 0, 0, 3, 1, {{0, 0}, {1, -4}}},
      {"no height at all", 0, 0, 0, 0, {{0, 0}, {0.3f, 0}, {1, 0}}},
  };
  for (const ThrowCase& c : cases) {
    const ShotMultiplier shot(0.8f, c.upFree, c.up, c.fall, c.fallFree, kPow);
    for (const auto& [amount, expected] : c.heights)
      EXPECT_NEAR(shot.GetYPosition(amount), expected, 1e-4f) << c.name << " at " << amount;
    // DownAmount is the share of the hop at which the fall begins. Only a throw that both rises
    // and falls has its top there.
    if (c.up != 0 && c.fall != 0) {
      EXPECT_NEAR(shot.GetYPosition(shot.DownAmount()), c.upFree + c.up, 1e-4f) << c.name << ": apex";
    }
    if (c.upFree != 0) {
      // The straight rise meets the curve without a step.
      const float join = shot.UpAmount();
      // The two points are 1e-4 of the hop apart and the throw is moving, so the tolerance is
      // wider than for an exact height; a real step would still exceed it.
      EXPECT_NEAR(shot.GetYPosition(join - 1e-4f), shot.GetYPosition(join), 2e-2f) << c.name;
      EXPECT_NEAR(shot.GetYPosition(join), c.upFree, 1e-4f) << c.name;
    }
    // The row that only falls also has a straight fall, but it is left out here because it has no
    // rise.
    if (c.fallFree != 0 && c.up != 0) {
      const float join = shot.DownFreeAmount();
      EXPECT_NEAR(shot.GetYPosition(join + 1e-4f), shot.GetYPosition(join), 2e-2f) << c.name;
    }
  }
}

TEST(ShotMultiplier, ZeroLengthHopIsFlatInsteadOfNaN) {
  const ShotMultiplier shot(0, 0, 3, 3, 0, kPow);
  // Dividing by a duration of 0 could give NaN, which equals nothing, so this comparison would
  // fail on it too.
  EXPECT_EQ(shot.GetYPosition(0.5f), 0);
}

// Three points of duration and height. The distance scale of 2 doubles what is read, so the
// heights come out as 2, 6 and 12.
Levels::MultiRange Table(AnimationCurve switchCurve = AnimationCurve::Linear(0, 0, 1, 1)) {
  return {.switchCurve = std::move(switchCurve),
          .timeScale = 1,
          .distanceScale = 2,
          .curve = {{0.2f, 1}, {0.4f, 3}, {1.0f, 6}}};
}

TEST(MultiRangeTable, GetIndexIsFractionalBetweenPointsAndClampedOutside) {
  const Levels::MultiRange table = Table();
  const MultiRange range(table);
  // 0.3 is halfway between the points at 0.2 and 0.4, giving 0.5, and 0.7 is halfway between 0.4
  // and 1.0, giving 1.5. Times outside the table stay at the first or last index.
  const std::vector<std::pair<float, float>> cases = {
      {0.1f, 0}, {0.2f, 0}, {0.3f, 0.5f}, {0.4f, 1}, {0.7f, 1.5f}, {1.0f, 2}, {5.0f, 2}, {-1.0f, 0}};
  for (const auto& [time, index] : cases) EXPECT_NEAR(range.GetIndex(time), index, 1e-5f) << "time " << time;

  Levels::MultiRange slow = table;
  slow.timeScale = 2;
  // The time scale stretches the table: 0.6 / 2 = 0.3, which is again halfway between the first
  // two points.
  EXPECT_NEAR(MultiRange(slow).GetIndex(0.6f), 0.5f, 1e-5f);

  Levels::MultiRange single = table;
  // A single point has no neighbour to blend with, so any time gives index 0 and the height is 4 *
  // 2 = 8.
  single.curve = {{0.5f, 4}};
  EXPECT_EQ(MultiRange(single).GetIndex(0.7f), 0);
  EXPECT_EQ(MultiRange(single).GetDistance(0), 8);
}

TEST(MultiRangeTable, GetDistanceBlendsThroughTheSwitchCurveAndScales) {
  const Levels::MultiRange linear = Table();
  // Blended first, then scaled: index 1.5 lies between 3 and 6, which is 4.5 and doubled 9.
  const std::vector<std::pair<float, float>> cases = {{0, 2}, {0.5f, 4}, {1, 6}, {1.5f, 9}, {2, 12}};
  for (const auto& [index, distance] : cases)
    EXPECT_NEAR(MultiRange(linear).GetDistance(index), distance, 1e-4f) << "index " << index;

  // A flat switch curve holds each point's height up to the next point...
  const Levels::MultiRange held = Table(AnimationCurve({{0, 0}, {1, 0}}));
  EXPECT_NEAR(MultiRange(held).GetDistance(1.99f), 6, 1e-4f);
  // ...but the last index (within 0.001) reads the last point without asking the curve.
  EXPECT_NEAR(MultiRange(held).GetDistance(1.9995f), 12, 1e-4f);

  // An eased switch curve shapes the blend.
  const Levels::MultiRange eased = Table(AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}));
  // With flat tangents at both ends the curve gives 3 * 0.25² - 2 * 0.25³ = 0.15625 at 0.25, less
  // than a straight line would. Between heights 1 and 3 that makes 1.3125, doubled 2.625.
  EXPECT_NEAR(MultiRange(eased).GetDistance(0.25f), (1 + 2 * 0.15625f) * 2, 1e-4f);
}

TEST(MultiRangeTable, ShippedHopHeightsRiseWithHopDurationAndEndCurveRunsZeroToOne) {
  std::string error;
  const auto config = HopConfigFields::Load(std::string(PH_SOURCE_ASSETS) + "/HopConfigFields.json", error);
  ASSERT_TRUE(config) << error;
  const MultiRange range(config->upHeightRange);
  float previous = 0;
  // The range is wide enough to include durations where the table may be clamped, so the height
  // may stay level from one step to the next but must not drop.
  for (float duration = 0.05f; duration <= 3.0f; duration += 0.05f) {
    const float height = range.GetDistance(range.GetIndex(duration));
    EXPECT_GT(height, 0) << duration;
    EXPECT_GE(height, previous - 1e-4f) << "a longer hop must not be lower, at " << duration;
    previous = height;
  }
  const auto& end = config->endCurve;
  // The end flight scales its height by this curve, so it has to start from nothing and finish at
  // the full end height.
  EXPECT_NEAR(end.Evaluate(0), 0, 1e-5f);
  EXPECT_NEAR(end.Evaluate(1), 1, 1e-5f);
}

}  // namespace
}  // namespace playertest
