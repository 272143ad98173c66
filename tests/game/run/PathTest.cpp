// The arena path: the run's straight line, lookups outside the points, lateral offsets, arcs and the
// swing of moving tiles.
#include <gtest/gtest.h>

#include <numbers>

#include "gameplay/arena/ArenaPath.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/FuncArenaPath.h"
#include "game/run/RunFixture.h"
#include "levels/OnsetRawData.h"

namespace runtest {
namespace {

using Ryzo::Scripts::Gameplay::Arena::ArenaPath;
using Ryzo::Scripts::Gameplay::Arena::ArenaPathController;
using Ryzo::Scripts::Gameplay::Arena::FuncArenaPath;
using Ryzo::Scripts::Levels::HopMusicData;

// Compares the axes one by one with an absolute tolerance, using EXPECT and not ASSERT, so a
// single call can report x, y and z together. A failure is reported at the lines in here, not at
// the caller's.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RunPathTest : public RunFixture {
 protected:
  // A level whose last tile is at lastTile seconds and lasts 100 beats of 0.5 s.
  ArenaPathController& Build(float startDistance, float lastTile) {
    // A copy is changed and written back, so the settings other than these two keep their values.
    auto config = hop.ConfigFields();
    config.startDistance = startDistance;
    config.runSpeed = 55;
    hop.SetConfigFields(config);
    auto data = std::make_unique<HopMusicData>(std::make_shared<Ryzo::Scripts::Levels::OnsetRawData>());
    data->SetDataTiles({{.timestamp = 0, .duration = lastTile}, {.timestamp = lastTile, .tileIndex = 1, .duration = 50}});
    hop.SetMainData(std::move(data));
    auto& path = AddChild<ArenaPathController>("Path");
    // Init takes no arguments, so the settings and the main data have to be on hop before it runs;
    // the points the tests expect follow from both.
    path.Init();
    return path;
  }
};

TEST_F(RunPathTest, StraightRunPathHasTwoPointsAndMapsTimeLinearly) {
  ArenaPathController& path = Build(0, 60);
  const auto& points = path.Path().ArenaPoints();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[0].timestamp, 0);
  ExpectNear(points[0].position, {0, 0, 0});
  // The path ends with the last tile, which starts at 60 s and lasts 50 s. The 110 in the next
  // checks is a distance instead: speed 55 for 2 s.
  EXPECT_FLOAT_EQ(points[1].timestamp, 110);
  EXPECT_FLOAT_EQ(path.GetPoint(2).forwardPosition, 110);
  ExpectNear(path.GetPoint(2).position, {0, 0, 110});
}

TEST_F(RunPathTest, StartDistanceRunsThePathBeforeTimeZero) {
  ArenaPathController& path = Build(110, 10);
  // The lead-in takes startDistance / runSpeed = 110 / 55 = 2 s, so the first point lies at -2.
  EXPECT_FLOAT_EQ(path.Path().ArenaPoints().front().timestamp, -2);
  ExpectNear(path.GetPoint(0).position, {0, 0, 110});  // z = runSpeed * t + startDistance
  // forwardPosition counts from time zero and not from the first point, so it is 0 here although z
  // is already 110.
  EXPECT_NEAR(path.GetPoint(0).forwardPosition, 0, 1e-3);
}

TEST_F(RunPathTest, TimesOutsideThePointsClampToTheEnds) {
  ArenaPathController& path = Build(0, 60);
  ExpectNear(path.GetPoint(-5).position, {0, 0, 0});
  ExpectNear(path.GetPoint(1000).position, path.Path().ArenaPoints().back().position);
}

TEST_F(RunPathTest, LateralOffsetIsInLaneUnitsAndHeightInWorldUnits) {
  ArenaPathController& path = Build(0, 60);
  const auto offset = path.GetPoint(2, 1, 3);
  // One lane unit is 14.5 world units across, so x = 1 * 14.5, while the height of 3 is taken
  // unscaled and z stays 55 * 2.
  ExpectNear(offset.position, {14.5f, 3, 110});
  EXPECT_FLOAT_EQ(offset.xPosition, 1);
  ExpectNear(offset.Upward(), {0, 1, 0});
}

TEST(ArenaPathSegments, QuarterArcEndsFacingRight) {
  const ArenaPath::Direction arc{.duration = 1, .speed = 10, .arcSpeed = 90};
  const ArenaPath::Point end = arc.GetPoint({}, 1);
  // 10 units of travel over a quarter turn, pi / 2 radians, give a radius of 10 / (pi / 2) = 20 /
  // pi, about 6.37. From the origin facing +z, the arc ends one radius ahead and one to the right.
  const float r = 20 / std::numbers::pi_v<float>;
  ExpectNear(end.position, {r, 0, r});
  ExpectNear(end.rotation * glm::vec3(0, 0, 1), {1, 0, 0});
  EXPECT_FLOAT_EQ(end.forwardPosition, 10);
}

TEST(ArenaPathSegments, ClimbRisesAndRollTurnsTheOffsetAxis) {
  const ArenaPath::Direction climb{.duration = 2, .speed = 10, .upAngle = 30};
  // Speed is measured along the slope: 2 s at 10 is 20 units, so 20 * sin 30 = 10 up and 20 * cos
  // 30 = 10 * sqrt(3) ahead.
  ExpectNear(climb.GetPoint({}, 2).position, {0, 10, 10 * std::sqrt(3.0f)});
  const ArenaPath::Direction rolled{.duration = 1, .speed = 1, .zAngle = 90};
  ExpectNear(rolled.GetPoint({}, 1).rotation * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(ArenaPathSegments, SmoothedJoinStaysContinuousAndKeepsCallersSpeeds) {
  std::vector<ArenaPath::Direction> directions{{.duration = 4}, {.duration = 4, .arcSpeed = 45}};
  // The first direction lasts 4 s, so the join is at 4 s and the checks at 3 and 5 s stand on
  // either side of it.
  ArenaPath path(0, 0, 10, directions, 2, 2);
  EXPECT_FLOAT_EQ(directions[0].speed, 1);  // the caller's copy is untouched
  const auto& points = path.ArenaPoints();
  for (std::size_t i = 1; i < points.size(); ++i) {
    // Times must rise strictly, so that no two points share one. ASSERT stops at the first bad
    // index, which the message prints.
    ASSERT_GT(points[i].timestamp, points[i - 1].timestamp) << i;
    // No jumps: neighbouring points are never further apart than the travel between them allows.
    ASSERT_LE(glm::length(points[i].position - points[i - 1].position),
              10 * (points[i].timestamp - points[i - 1].timestamp) + 1e-3f) << i;
  }
  EXPECT_NEAR(path.GetPointAtTime(3).position.x, 0, 1e-3);  // before the smoothed stretch: straight
  EXPECT_GT(path.GetPointAtTime(5).position.x, 0);          // past the join it bends right
}

struct SwingCase {
  // The table below fills these by position, in the order of GetXPosition's arguments with the
  // result last; reordering them would change the cases without a compile error.
  float t, originT, originX, speed, clampX, expected;
};

TEST(FuncArenaPathSwing, TriangleWaveBouncesBetweenTheEdges) {
  // x leaves originX at originT and turns back at +clampX and -clampX. In the last case 0.5 + 0.6
  // * 0.5 = 0.8 passes the edge at 0.6 by 0.2 and folds back to 0.4. Times before the origin run
  // the wave backwards: 1 s before it, x is -1.
  const SwingCase cases[] = {
      {0.5f, 0, 0, 1, 1, 0.5f}, {1, 0, 0, 1, 1, 1},     {2, 0, 0, 1, 1, 0},       {3, 0, 0, 1, 1, -1},
      {4, 0, 0, 1, 1, 0},       {10, 10, 0.3f, 1, 1, 0.3f}, {9, 10, 0, 1, 1, -1},  {1, 0, 0, 0.6f, 0.6f, 0.6f},
      {2, 0, 0, 0.6f, 0.6f, 0}, {0.5f, 0, 0.5f, 0.6f, 0.6f, 0.4f},
  };
  for (const SwingCase& c : cases) {
    EXPECT_NEAR(FuncArenaPath::GetXPosition(c.t, c.originT, c.originX, c.speed, c.clampX), c.expected, 1e-5)
        << "t " << c.t << " origin " << c.originT << "," << c.originX << " clamp " << c.clampX;
  }
}

}  // namespace
}  // namespace runtest
