#include "toolkit/VelExtensions.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>

#include <gtest/gtest.h>

namespace Vel_Package {
namespace {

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
