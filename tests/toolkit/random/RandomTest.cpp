/*
 * Checks the random helpers in two ways: exact results for fixed inputs, and shares over many
 * draws for the random ones. Random keeps its generator state between calls, so the tests that
 * draw numbers seed it first to make their runs repeatable. FrequencyArray is tested both through
 * ValueAt, where the draw is given, and through GetRandomValue, which draws for itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/math/PlatformRandom.h"
#include "toolkit/random/FrequencyArray.h"
#include "toolkit/random/FuncMath.h"
#include "toolkit/random/Random.h"

namespace Vel_Package {
namespace {

// Enough to keep the tolerances wide: for a share of 0.5 the standard error is 0.5 / sqrt(40000) =
// 0.0025, so a margin of 0.02 is eight times that.
constexpr int kDraws = 40000;

TEST(Random, IntegerRangesExcludeTheUpperBound) {
  Random::Seed(7);
  // The second bound is the one left out, also when it is the lower: (4, 1) gives 2 to 4. Equal
  // bounds give that value.
  const struct { int a, b, lo, hi; } cases[] = {{2, 3, 2, 2}, {5, 5, 5, 5}, {0, 4, 0, 3}, {-3, 2, -3, 1}, {4, 1, 2, 4}};
  for (const auto& c : cases) {
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[Random::Range(c.a, c.b)];
    EXPECT_EQ(seen.begin()->first, c.lo) << c.a << ".." << c.b;
    EXPECT_EQ(seen.rbegin()->first, c.hi) << c.a << ".." << c.b;
    // Lowest and highest alone would not reveal a gap; the count shows that every value between
    // them came up.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << c.a << ".." << c.b;
  }
}

TEST(Random, FloatRangesStayInside) {
  Random::Seed(8);
  engine::PlatformRandom::Seed(8);
  for (int i = 0; i < kDraws; ++i) {
    const float game = Random::Range(-2.0f, 3.0f);
    const float platform = engine::PlatformRandom::Range(-2.0f, 3.0f);
    // The two generators differ at the top: the game's excludes 3, the platform's may return it.
    ASSERT_TRUE(game >= -2.0f && game < 3.0f) << game;
    ASSERT_TRUE(platform >= -2.0f && platform <= 3.0f) << platform;
  }
  EXPECT_EQ(engine::PlatformRandom::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  const auto draws = [](std::uint64_t seed) {
    // Seeding inside the lambda starts each list from the beginning of its sequence, whatever was
    // drawn before.
    Random::Seed(seed);
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) values.push_back(Random::Range(0.0f, 1.0f));
    return values;
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));
}

TEST(Random, BooleanAndRandomWithoutValueAreFair) {
  Random::Seed(9);
  int trues = 0;
  std::map<int, int> without;
  for (int i = 0; i < kDraws; ++i) {
    trues += Random::Boolean() ? 1 : 0;
    // The range is 0, 1 and 2 without the 1, so 0 and 2 should share the draws equally.
    ++without[Random::RandomWithoutValue(0, 3, 1)];
  }
  EXPECT_NEAR(trues / double(kDraws), 0.5, 0.02);
  EXPECT_EQ(without.count(1), 0u);
  EXPECT_NEAR(without[0] / double(kDraws), 0.5, 0.02);
  EXPECT_NEAR(without[2] / double(kDraws), 0.5, 0.02);
}

TEST(FuncMath, IsBetweenIncludesBothEndsInEitherOrder) {
  const struct {
    float param, a, b;
    bool expected;
  } cases[] = {{1, 0, 2, true},     {0, 0, 2, true},      {2, 0, 2, true}, {1, 2, 0, true},
               {2.5f, 2, 0, false}, {-0.1f, 0, 2, false}, {3, 3, 3, true}};
  for (const auto& c : cases) EXPECT_EQ(FuncMath::IsBetween(c.param, c.a, c.b), c.expected) << c.param;
}

TEST(FuncMath, RoundsHalvesToEven) {
  // Rounding halves away from zero, as std::round does, would give 1, 3 and -1 for 0.5, 2.5 and
  // -0.5.
  const struct {
    float value;
    int expected;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {0.6f, 1}, {3.49f, 3}};
  for (const auto& c : cases) EXPECT_EQ(FuncMath::RoundToInt(c.value), c.expected) << c.value;
  // The fraction is clamped to 0 to 1, so 1.5 and -1 stop at the ends.
  EXPECT_EQ(FuncMath::Lerp(2, 4, 1.5f), 4.0f);
  EXPECT_EQ(FuncMath::Lerp(2, 4, -1), 2.0f);
}

TEST(FrequencyArray, BoundaryDrawsGoToTheEarlierEntry) {
  const int values[] = {0, 1, 2, 3};
  const float weights[] = {0, 0.5f, 0, 0};
  const FrequencyArray<int> table{std::span<const int>(values), std::span<const float>(weights)};
  // The running totals are 0, 0.5, 0.5, 0.5, and the first entry whose total reaches the draw
  // wins. Only a draw of exactly 0 gives entry 0; 0.5 still belongs to entry 1.
  const struct {
    float draw;
    int expected;
  } cases[] = {{0, 0}, {1e-6f, 1}, {0.25f, 1}, {0.5f, 1}};
  for (const auto& c : cases) EXPECT_EQ(table.ValueAt(c.draw), c.expected) << c.draw;

  // Running totals 1 and 4: a draw of 1 is still the first entry, anything just above it the
  // second.
  const float quarter[] = {1, 3};
  const FrequencyArray<int> two{std::span<const int>(values, 2), std::span<const float>(quarter)};
  EXPECT_EQ(two.ValueAt(1), 0);
  EXPECT_EQ(two.ValueAt(1.001f), 1);
}

TEST(FrequencyArray, DrawsFollowTheWeights) {
  Random::Seed(11);
  const int values[] = {10, 20};
  const float weights[] = {1, 3};
  FrequencyArray<int> table{std::span<const int>(values), std::span<const float>(weights)};
  int first = 0;
  for (int i = 0; i < kDraws; ++i) first += table.GetRandomValue() == 10 ? 1 : 0;
  EXPECT_NEAR(first / double(kDraws), 0.25, 0.015);

  const int kinds[] = {0, 1, 2, 3};
  const float crossing[] = {0, 0.5f, 0, 0};
  FrequencyArray<int> patterns{std::span<const int>(kinds), std::span<const float>(crossing)};
  // Entry 0 has no weight, yet ValueAt(0) would return it, so this also checks that such an entry
  // does not turn up in real draws.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(patterns.GetRandomValue(), 1);
}

TEST(FrequencyArray, EmptyTablesGiveTheEmptyValue) {
  FrequencyArray<int> empty;
  EXPECT_EQ(empty.GetRandomValue(), 0);
  FrequencyArray<int> lazy;
  // The entry is weight first, then value: 2 is the weight and 7 what is drawn.
  lazy.list = {{2, 7}};  // set without ApplyList: the first draw applies it
  EXPECT_EQ(lazy.GetRandomValue(), 7);
}

}  // namespace
}  // namespace Vel_Package
