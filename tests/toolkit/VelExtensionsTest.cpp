#include "toolkit/VelExtensions.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace Vel_Package {
namespace {

// Listed out of order: the draw is over the values in ascending order all the same.
enum class Theme { Map1, Map2, Map3 };
constexpr std::array<Theme, 3> VelEnumValues(Theme) { return {Theme::Map3, Theme::Map1, Theme::Map2}; }

TEST(VelExtensionsTest, GetRandomEnumValueIsUniformAndFollowsTheSeed) {
  engine::PlatformRandom::Seed(20);
  std::map<Theme, int> counts;
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) {
    counts[VelExtensions::GetRandomEnumValue<Theme>()]++;
  }
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [theme, count] : counts) EXPECT_NEAR(count / double(kDraws), 1.0 / 3.0, 0.03);

  // Value k of the ascending list is drawn exactly when the source gives k.
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    engine::PlatformRandom::Seed(seed);
    const Theme drawn = VelExtensions::GetRandomEnumValue<Theme>();
    engine::PlatformRandom::Seed(seed);
    EXPECT_EQ(static_cast<int>(drawn), engine::PlatformRandom::Range(0, 3));
  }
}

TEST(VelExtensionsTest, TryParseIntTakesOnlyWholeNumbers) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"12x", 7}, {"-4", -4}, {"0", 0}, {" 15 ", 15}, {"+3", 3}, {"", 7}, {"   ", 7}, {"1.5", 7}, {"1e3", 7},
      {"2147483647", 2147483647}, {"2147483648", 7}, {"--1", 7}, {"+-1", 7}, {"0x10", 7}, {"- 1", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VelExtensions::TryParseInt(c.text, 7), c.expected);
  }
}

TEST(VelExtensionsTest, TryParseFloatUsesADecimalPoint) {
  struct Case {
    const char* text;
    float expected;
  };
  const Case cases[] = {
      {"2.25", 2.25f}, {"-0.5", -0.5f}, {"1e2", 100.0f}, {" 3 ", 3.0f}, {"+.5", 0.5f}, {"2,25", -1.0f},
      {"abc", -1.0f},  {"", -1.0f},     {"nan", -1.0f},  {"inf", -1.0f}, {"1e999", -1.0f}, {"1.5f", -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VelExtensions::TryParseFloat(c.text, -1.0f), c.expected);
  }
}

TEST(VelExtensionsTest, ShuffleListKeepsTheElementsAndReachesEveryOrder) {
  std::set<std::array<int, 3>> seen;
  for (int round = 0; round < 600; ++round) {
    std::array<int, 3> list = {1, 2, 3};
    VelExtensions::ShuffleList(list);
    std::array<int, 3> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::array<int, 3>{1, 2, 3}));
    seen.insert(list);
  }
  // All six orders of three show up; a biased swap (k over the whole list) would still reach them, but an
  // off-by-one that never swaps the last slot would not.
  EXPECT_EQ(seen.size(), 6u);

  std::vector<int> empty, one = {9};
  VelExtensions::ShuffleList(empty);
  VelExtensions::ShuffleList(one);
  EXPECT_EQ(one, std::vector<int>{9});
}

}  // namespace
}  // namespace Vel_Package
