// The four layout stages on small hand-made levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/PlatformRandom.h"
#include "levels/BeatMapText.h"
#include "levels/HopMusicData.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Levels {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::Pointwise;
using Switch = HopMusicData::Switch;

// count onsets every `spacing` seconds from `spacing` on, at 120 BPM (beat 0.5 s), one switch at the
// first onset unless the test sets its own.
HopMusicData Level(int count, float spacing = 0.5f, float bpm = 120) {
  std::string values;
  for (int i = 1; i <= count; ++i) values += (i > 1 ? "," : "") + std::to_string(spacing * i) + ",0,0,0";
  test::BeatMapText map{.bpm = std::to_string(bpm),
                        .marks = {{"Tile", "timestamp,action,colorChange,dropBeat", values},
                                  {"Switch", "timestamp,type", std::to_string(spacing) + ",0"}}};
  return HopMusicData(std::make_shared<const OnsetRawData>(*OnsetRawData::FromText(map.Text())));
}

void SetX(HopMusicData& level, std::initializer_list<float> xs) {
  int i = 0;
  for (float x : xs) level.DataTiles()[static_cast<std::size_t>(i++)].xPosition = x;
}

std::vector<float> Xs(const HopMusicData& level) {
  std::vector<float> xs;
  for (const auto& tile : level.DataTiles()) xs.push_back(tile.xPosition);
  return xs;
}

auto Near(std::vector<float> expected) { return Pointwise(FloatNear(1e-5f), expected); }

TEST(Layout, MovesAndFlipsActOnTheTilesAfterTheOneNamed) {
  HopMusicData level = Level(4);
  SetX(level, {0, 0.2f, 0.5f, 0.1f, -0.3f});
  level.MoveXPosition(1, 0.25f);
  EXPECT_THAT(Xs(level), Near({0, 0.2f, 0.75f, 0.35f, -0.05f}));
  level.Flip(2);  // mirror about 0.75
  EXPECT_THAT(Xs(level), Near({0, 0.2f, 0.75f, 1.15f, 1.55f}));

  const struct {
    float before, x;
    int direction;
  } cases[] = {{0, 0.5f, 1}, {0.5f, 0, -1}, {0.3f, 0.305f, 0}, {0.3f, 0.295f, 0}, {-1, -0.98f, 1}};
  for (const auto& c : cases) {
    SetX(level, {0, c.before, c.x});
    EXPECT_EQ(level.TileDirection(2), c.direction) << c.before << " -> " << c.x;
  }
  EXPECT_EQ(level.TileDirection(0), 0);
}

TEST(Layout, FoldsAndPushesTilesBackIntoTheRange) {
  const struct {
    const char* what;
    std::initializer_list<float> before;
    std::vector<float> after;
  } cases[] = {
      // Just past the edge: onto the edge, later tiles shifted along.
      {"push", {0, 0.4f, 1.005f, 0.8f}, {0, 0.4f, 1, 0.795f}},
      {"push left", {0, -0.4f, -1.008f, -0.5f}, {0, -0.4f, -1, -0.492f}},
      // Far past: the rest of the path mirrored about the tile before.
      {"fold", {0, 0.4f, 1.3f, 1.5f}, {0, 0.4f, -0.5f, -0.7f}},
      // Mirrored still out: pushed onto the opposite edge; the tile after, now out, is folded next.
      {"fold and push", {0, 0.2f, 2.8f, 3.0f}, {0, 0.2f, -1, -0.8f}},
      // From the right half a step far to the left lands on the left edge.
      {"across", {0, 0.5f, -1.6f, -1.4f}, {0, 0.5f, -1, -0.8f}},
      // The next tile out again is folded in turn.
      {"twice", {0, 0.9f, 1.4f, 1.9f}, {0, 0.9f, 0.4f, -0.1f}},
      {"start tile clamped", {1.5f, 0.9f, 0.9f, 0.9f}, {1, 0.9f, 0.9f, 0.9f}},
  };
  for (const auto& c : cases) {
    HopMusicData level = Level(3);
    SetX(level, c.before);
    level.ClampXPosition(0, 1, {}, {}, {});
    EXPECT_THAT(Xs(level), Near(c.after)) << c.what;
  }
}

TEST(Layout, CrossingPatternGoesEdgeMiddleOppositeEdgeAndMirrorsTheRest) {
  HopMusicData level = Level(10);
  SetX(level, {0, 0.3f, 0.3f, 0.3f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
  const int crossing[] = {2};
  level.ClampXPosition(0, 1, crossing, {}, {});
  // Tile 2 to its own edge (+1), 3 to the middle, 4 to -1; the rest, which rose 0.2 after tile 4, is
  // mirrored to fall 0.2 from there, then folded back inside.
  EXPECT_THAT(Xs(level), Near({0, 0.3f, 1, 0, -1, -0.8f, -0.8f, -0.8f, -0.8f, -0.8f, -0.8f}));

  HopMusicData left = Level(6);
  SetX(left, {0, -0.2f, -0.2f, -0.2f, -0.2f, -0.4f, -0.4f});
  left.ClampXPosition(0, 1, crossing, {}, {});
  EXPECT_THAT(Xs(left), Near({0, -0.2f, -1, 0, 1, 0.8f, 0.8f}));
}

TEST(Layout, MiddlePatternsAndFreeTimeSkipPatterns) {
  HopMusicData level = Level(8);
  SetX(level, {0, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.6f, 0.6f, 0.6f});
  const int side[] = {1}, mid[] = {6};
  level.ClampXPosition(0, 1, {}, side, mid);
  EXPECT_THAT(Xs(level), Near({0, 0, 0, 0, 0, 0.9f, 0, 0, 0.6f}));

  // A pattern on a tile of the free time is not placed.
  HopMusicData early = Level(6);
  SetX(early, {0, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f});
  const int crossing[] = {2};
  early.ClampXPosition(1.0f, 1, crossing, {}, {});  // tile 2 is at 1.0 s: not after the free time
  EXPECT_THAT(Xs(early), Near({0, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}));
}

TEST(Layout, ATileOfTheFreeTimeSteppedOutOfRangeIsBroughtBack) {
  // A switch just after the free time can land on a tile inside it; that tile must still be reachable.
  HopMusicData level = Level(4);
  SetX(level, {0, 0, 1.5f, 1.5f, 1.5f});
  level.ClampXPosition(1.2f, 1, {}, {}, {});  // tile 2 (1.0 s) lies in the free time
  EXPECT_THAT(Xs(level), Near({0, 0, -1, -1, -1}));
  for (float x : Xs(level)) EXPECT_LE(std::abs(x), 1.0f);
}

TEST(Layout, SwitchStepsByItsSpeedPlusTheDriftNeverLessThanTheLeast) {
  const struct {
    const char* what;
    float previousDuration, beat, drift, speed;
    float step;
  } cases[] = {
      {"speed and drift agree", 0.5f, 0.5f, 0.4f, 2, 1.2f},
      {"drift turns it around", 0.5f, 0.5f, -3, 2, 0.15f},
      {"drift over one beat at most", 2, 0.5f, 0.4f, 1, 2.2f},
      {"tiny step grows to the least", 0.5f, 0.5f, 0, 0.1f, 0.15f},
      {"to the left", 0.5f, 0.5f, 0.4f, -2, -0.8f},
      {"left, drift turns it", 0.5f, 0.5f, 3, -2, -0.15f},
  };
  for (const auto& c : cases) {
    // Tiles 0 and 1 are one beat apart; tile 2 comes previousDuration after tile 1.
    HopMusicData level = Level(4, c.beat, 60 / c.beat);
    auto& tiles = level.DataTiles();
    tiles[1].duration = c.previousDuration;
    tiles[1].xPosition = 0.1f;
    level.ApplySwitchStraight(2, 4, c.drift, c.speed, 0.15f);
    EXPECT_NEAR(tiles[2].xPosition, 0.1f + c.step, 1e-5f) << c.what;
    EXPECT_EQ(tiles[3].xPosition, tiles[2].xPosition) << c.what;
    EXPECT_EQ(tiles[4].xPosition, 0.0f) << c.what << ": the next segment is not touched";
  }
}

TEST(Layout, NoisySwitchZigzagsAgainstItsDirection) {
  HopMusicData level = Level(7);
  level.ApplySwitchStraightNoise(2, 7, 0, 1, 0.15f, 0.1f);
  // Step 0.5 s x 1 = 0.5 from tile 1; then base - 0.1, base, base - 0.1, ...
  EXPECT_THAT(Xs(level), Near({0, 0, 0.5f, 0.4f, 0.5f, 0.4f, 0.5f, 0}));
  HopMusicData left = Level(5);
  left.ApplySwitchStraightNoise(1, 5, 0, -1, 0.15f, 0.1f);
  EXPECT_THAT(Xs(left), Near({0, -0.5f, -0.4f, -0.5f, -0.4f, 0}));
}

TEST(Layout, ApplySwitchPlacesSegmentsAfterTheFreeTimeOnly) {
  HopMusicData level = Level(12);
  level.SetDataSwitches({{.timestamp = 1.0f, .type = 0, .tileIndex = 2, .speed = 1},
                         {.timestamp = 2.0f, .type = 1, .tileIndex = 4, .speed = -1},
                         {.timestamp = 3.0f, .type = 7, .tileIndex = 6, .speed = 1},
                         {.timestamp = 4.0f, .type = 0, .tileIndex = 8, .speed = 0.5f}});
  // No drift: a table of one zero interval.
  const SwitchSpeed still[] = {{.speed = 0, .noiseRange = 0, .randomRatio = 1}};
  level.ApplySwitch(1.5f, still, 0.15f, 0.1f);
  // Switch 0 lies in the free time; switch 1 steps -0.5 from tile 3; type 7 places nothing (tiles 6, 7
  // keep 0); switch 3 steps from tile 7 (0) by 0.25.
  EXPECT_THAT(Xs(level), Near({0, 0, 0, 0, -0.5f, -0.5f, 0, 0, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}));
}

TEST(Layout, ASeekOfTenKeepsTheFirstElevenSecondsStraight) {
  Vel_Package::Random::Seed(3);
  HopMusicData level = Level(60);  // onsets every 0.5 s up to 30 s
  std::vector<Switch> switches;
  for (int tile = 4; tile < 60; tile += 4)
    switches.push_back(
        {.timestamp = 0.5f * static_cast<float>(tile), .type = tile % 8 == 0 ? 2 : 0, .tileIndex = tile});
  level.SetDataSwitches(switches);
  const SwitchSpeed speeds[] = {{.speed = 1, .noiseRange = 0.2f, .randomRatio = 1}};
  level.RandomCrossSwitch(speeds, 0.5f);
  level.ApplySwitch(11, speeds, 0.15f, 0.1f);
  const auto& tiles = level.DataTiles();
  // The first segment starts at the first switch after 11 s (tile 24 at 12 s).
  for (int i = 0; i < 24; ++i) EXPECT_EQ(tiles[static_cast<std::size_t>(i)].xPosition, 0.0f) << i;
  EXPECT_NE(tiles[24].xPosition, 0.0f);
  level.ClampXPosition(11, 1);
  for (const auto& tile : tiles) {
    if (tile.timestamp <= 11) {
      EXPECT_EQ(tile.xPosition, 0.0f) << tile.tileIndex;
    }
    EXPECT_LE(std::abs(tile.xPosition), 1.0f) << tile.tileIndex;
  }
}

TEST(Layout, SwitchSpeedsKeepOrReverseTheDirection) {
  const SwitchSpeed speeds[] = {{.speed = 1, .noiseRange = 0.5f, .randomRatio = 1}};
  for (float same : {0.0f, 1.0f}) {
    Vel_Package::Random::Seed(21);
    HopMusicData level = Level(20);
    std::vector<Switch> switches;
    for (int i = 1; i <= 20; ++i) switches.push_back({.timestamp = 0.5f * i, .type = i % 3, .tileIndex = i});
    level.SetDataSwitches(switches);
    level.RandomCrossSwitch(speeds, same);
    const auto& result = level.DataSwitches();
    for (std::size_t i = 0; i < result.size(); ++i) {
      EXPECT_GE(std::abs(result[i].speed), 0.5f) << i;
      EXPECT_LE(std::abs(result[i].speed), 1.5f) << i;
      if (i > 0) {
        EXPECT_EQ(result[i].speed > 0, same == 1.0f ? result[i - 1].speed > 0 : result[i - 1].speed < 0) << i;
      }
    }
  }
}

TEST(Layout, SwitchReplacementAbsorbsFollowingSwitchesOfLongOneBeatGroups) {
  const auto run = [](int groupSize, int firstType, float spacing, SwitchReplace cross, SwitchReplace straight) {
    HopMusicData level = Level(groupSize + 2, spacing, 60 / spacing);
    std::vector<Switch> switches;
    for (int i = 0; i < groupSize; ++i)
      switches.push_back({.timestamp = spacing * (i + 2), .type = i == 0 ? firstType : 0, .tileIndex = i + 2});
    level.SetDataSwitches(switches);
    level.SetDataSwitchGroups({{0, groupSize - 1}});
    level.UpdateSwitches(cross, straight);
    std::vector<int> kept;
    for (const auto& s : level.DataSwitches()) kept.push_back(s.tileIndex * 10 + s.type);
    return kept;
  };
  const SwitchReplace never{.ratio = 0, .range = {1, 1}, .rangeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1)};
  const SwitchReplace crossOne{.ratio = 1, .range = {1, 1}, .rangeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1)};
  const SwitchReplace straightTwo{.ratio = 1, .range = {2, 2}, .rangeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1)};
  // Tile index * 10 + type of the switches left.
  EXPECT_THAT(run(4, 0, 0.5f, crossOne, never), ElementsAre(20, 40));
  EXPECT_THAT(run(5, 0, 0.5f, never, straightTwo), ElementsAre(21, 51));
  EXPECT_THAT(run(4, 0, 0.5f, never, never), ElementsAre(20, 30, 40, 50));
  // Untouched: a group of three, a group led by type 1 or 2, a group whose tile before is not one beat.
  EXPECT_THAT(run(3, 0, 0.5f, crossOne, never), ElementsAre(20, 30, 40));
  EXPECT_THAT(run(4, 1, 0.5f, crossOne, never), ElementsAre(21, 30, 40, 50));
  EXPECT_THAT(run(4, 2, 0.5f, crossOne, never), ElementsAre(22, 30, 40, 50));
  HopMusicData offBeat = Level(6, 0.5f, 80);  // beat 0.75 s, tiles 0.5 s apart
  offBeat.SetDataSwitches({{.timestamp = 1, .tileIndex = 2},
                           {.timestamp = 1.5f, .tileIndex = 3},
                           {.timestamp = 2, .tileIndex = 4},
                           {.timestamp = 2.5f, .tileIndex = 5}});
  offBeat.SetDataSwitchGroups({{0, 3}});
  offBeat.UpdateSwitches(crossOne, never);
  EXPECT_EQ(offBeat.DataSwitches().size(), 4u);
}

TEST(Layout, ReplacementCountsFollowTheRangeAndCurve) {
  engine::PlatformRandom::Seed(5);
  SwitchReplace even{.ratio = 1, .range = {1, 3}, .rangeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1)};
  SwitchReplace low{.ratio = 1, .range = {1, 3}, .rangeCurve = engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 3, 3}})};
  int counts[2][4] = {};
  for (int i = 0; i < 30000; ++i) {
    ++counts[0][even.New()];
    ++counts[1][low.New()];
  }
  for (int n = 1; n <= 3; ++n) EXPECT_NEAR(counts[0][n] / 30000.0, 1 / 3.0, 0.015) << n;
  EXPECT_EQ(counts[0][0], 0);
  EXPECT_GT(counts[1][1], counts[1][3]);  // an ease-in curve favours the low end
}

TEST(Layout, GroupingFindsSteadyStretches) {
  using Group = FuncMusicData::ValueGroup;
  const auto pairs = [](const std::vector<Group>& groups) {
    std::vector<std::pair<int, int>> out;
    for (const auto& g : groups) out.emplace_back(g.fromIndex, g.toIndex);
    return out;
  };
  const float steps[] = {0, 0.5f, 1.0f, 1.5f, 2.2f, 2.9f};
  EXPECT_THAT(pairs(FuncMusicData::Grouping(steps)), ElementsAre(std::pair{0, 3}, std::pair{4, 5}));
  const float jitter[] = {0, 0.5f, 1.05f, 1.5f, 1.75f, 2.0f, 2.25f, 4.0f};
  const auto groups = FuncMusicData::Grouping(jitter);
  // Tile 3 goes with the quarter beats: its closer neighbour is 0.25 s away.
  EXPECT_THAT(pairs(groups), ElementsAre(std::pair{0, 2}, std::pair{3, 6}, std::pair{7, 7}));
  // Only groups of two or more whose mean spacing is about one beat are kept.
  EXPECT_THAT(pairs(FuncMusicData::GroupFilter(groups, jitter, 0.5f, 2)), ElementsAre(std::pair{0, 2}));
  EXPECT_THAT(pairs(FuncMusicData::GroupFilter(groups, jitter, 0.25f, 2)), ElementsAre(std::pair{3, 6}));
  EXPECT_THAT(pairs(FuncMusicData::GroupFilter(groups, jitter, 0.5f, 5)), ElementsAre());
  // An even mean is not enough: the group is cut at every spacing off the beat, keeping its steady runs.
  const float mixed[] = {0, 0.166f, 1.5f, 2.0f, 2.5f, 2.666f, 3.0f};  // mean spacing 0.5 s
  EXPECT_THAT(pairs(FuncMusicData::GroupFilter(std::vector<Group>{{0, 6}}, mixed, 0.5f, 2)),
              ElementsAre(std::pair{2, 4}));
}

// Tiles at the given spacings (seconds) after the start tile, at 120 BPM, one switch at the first onset.
HopMusicData LevelWithSpacings(const std::vector<float>& spacings) {
  std::string values;
  float t = 0;
  for (float spacing : spacings) {
    t += spacing;
    values += (values.empty() ? "" : ",") + std::to_string(t) + ",0,0,0";
  }
  test::BeatMapText map{.marks = {{"Tile", "timestamp,action,colorChange,dropBeat", values},
                                  {"Switch", "timestamp,type", std::to_string(spacings.front()) + ",0"}}};
  return HopMusicData(std::make_shared<const OnsetRawData>(*OnsetRawData::FromText(map.Text())));
}

std::vector<float> Repeated(std::initializer_list<float> spacings, int times) {
  std::vector<float> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), spacings);
  return out;
}

TEST(Layout, CrossingPatternsLieOnlyOnOneBeatSpacings) {
  // Short and long spacings side by side average out to about one beat (0.54 s against 0.5 s), and every
  // tile's closer neighbour is 0.166 s away, so grouping takes them all as one even run.
  const struct {
    const char* what;
    std::vector<float> spacings;
    bool crossings;
  } cases[] = {
      {"mixed spacings", Repeated({0.166f, 1.334f, 0.166f, 0.5f}, 8), false},
      {"steady beats", Repeated({0.5f}, 30), true},
      {"steady beats after a mixed stretch",
       [] {
         auto spacings = Repeated({0.166f, 1.334f, 0.166f, 0.5f}, 3);
         const auto steady = Repeated({0.5f}, 20);
         spacings.insert(spacings.end(), steady.begin(), steady.end());
         return spacings;
       }(),
       true},
  };
  for (const auto& c : cases) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
      Vel_Package::Random::Seed(seed);
      HopMusicData level = LevelWithSpacings(c.spacings);
      level.ClampXPosition(0, 1);  // on a straight path only the patterns move tiles
      const auto& tiles = level.DataTiles();
      float fastest = 0;  // layout units per second
      for (std::size_t k = 1; k < tiles.size(); ++k)
        fastest = std::max(fastest, std::abs(tiles[k].xPosition - tiles[k - 1].xPosition) /
                                        (tiles[k].timestamp - tiles[k - 1].timestamp));
      // A pattern steps one layout unit per spacing of about one beat (0.85 beat at the shortest).
      EXPECT_LE(fastest, 1 / (0.85f * 0.5f) + 1e-3f) << c.what << ", seed " << seed;
      EXPECT_EQ(fastest > 0, c.crossings) << c.what << ", seed " << seed;
    }
  }
}

TEST(Layout, CrossingPatternsAreSpacedAndFitInsideTheirGroup) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Vel_Package::Random::Seed(seed);
    HopMusicData level = Level(40);
    const FuncMusicData::ValueGroup groups[] = {{0, 2}, {3, 4}, {5, 30}, {31, 33}};
    const auto patterns = level.CalculateFlipClampedIndex(groups);
    EXPECT_TRUE(patterns.sideSetMid.empty());
    EXPECT_TRUE(patterns.midSetMid.empty());
    for (std::size_t i = 0; i < patterns.flipClamped.size(); ++i) {
      const int index = patterns.flipClamped[i];
      const auto* group = std::find_if(std::begin(groups), std::end(groups),
                                       [&](const auto& g) { return index >= g.fromIndex && index <= g.toIndex; });
      ASSERT_NE(group, std::end(groups));
      EXPECT_LE(index + 2, group->toIndex) << "seed " << seed << ": pattern at " << index << " leaves its group";
      EXPECT_NE(group->fromIndex, 3) << "a group of two gets no pattern";
      if (i > 0 && patterns.flipClamped[i - 1] >= 5 && index <= 30) {
        EXPECT_GE(index - patterns.flipClamped[i - 1], 6) << "seed " << seed;
        EXPECT_LE(index - patterns.flipClamped[i - 1], 8) << "seed " << seed;
      }
    }
    EXPECT_GE(patterns.flipClamped.size(), 3u) << "a 26-tile steady run gets a pattern every 6 to 8 tiles";
  }
}

TEST(Layout, CounterDrawsAndPatternKinds) {
  Vel_Package::Random::Seed(4);
  HopMusicData level = Level(4);
  int seen[6] = {};
  for (int i = 0; i < 3000; ++i) ++seen[level.GetFlipClampedCount()];
  EXPECT_EQ(seen[0] + seen[1] + seen[2], 0);
  EXPECT_NEAR(seen[3] / 3000.0, 0.25, 0.03);  // draws 3 .. 3.5
  EXPECT_NEAR(seen[4] / 3000.0, 0.5, 0.03);
  EXPECT_NEAR(seen[5] / 3000.0, 0.25, 0.03);
  EXPECT_EQ(level.GetRandomFlipClampedType(3), 1);
  EXPECT_EQ(level.GetRandomFlipClampedType(2), 0);  // the crossing pattern needs three tiles
  const int lengths[] = {0, 3, 4, 2, 0};
  for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(HopMusicData::FlipClampedTileLength(kind), lengths[kind]);
}

}  // namespace
}  // namespace Ryzo::Scripts::Levels
