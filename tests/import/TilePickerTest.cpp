// Where a level's tiles go among the onsets: the heaviest set the gap allows, not whatever taking the
// strongest first leaves behind.
#include <gtest/gtest.h>

#include "import/TilePicker.h"

namespace Ryzo::Scripts::Import {
namespace {

// Each onset is a time and a strength. In the first case the outer two weigh 2.0 together against
// 1.2 for the middle one and win; in the second they weigh 0.6 against 1.0 and lose.
TEST(TilePickerTest, TakesTheHeaviestSetOfOnsetsNoTwoCloserThanTheGap) {
  const struct {
    const char* what;
    std::vector<Onset> onsets;
    std::vector<double> tiles;
  } cases[] = {
      {"an onset a little stronger than its neighbours gives way to both",
       {{1.0, 1.0}, {1.1, 1.2}, {1.2, 1.0}},
       {1.0, 1.2}},
      {"a clear onset outweighs two faint ones", {{1.0, 0.3}, {1.1, 1.0}, {1.2, 0.3}}, {1.1}},
      {"exactly the gap apart is allowed", {{1.0, 1.0}, {1.2, 1.0}, {1.4, 1.0}}, {1.0, 1.2, 1.4}},
      {"a quiet passage's faint onsets are no notes, though nothing nearby is stronger",
       {{1.0, 1.0}, {1.5, 1.0}, {2.0, 1.0}, {2.5, 1.0}, {3.0, 1.0}, {3.5, 1.0}, {4.0, 1.0}, {4.5, 1.0}, {5.0, 1.0},
        {5.5, 1.0}, {9.0, 0.01}, {9.5, 0.01}},
       {1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5}},
      {"no onsets, no tiles", {}, {}},
  };
  for (const auto& c : cases) {
    SongAnalysis analysis{.seconds = 10, .bpm = 120, .onsets = c.onsets};
    const std::vector<double> tiles = PickTiles(analysis, {.minGap = 0.2});
    // Asserted so that the loop below cannot index past the expected tiles.
    ASSERT_EQ(tiles.size(), c.tiles.size()) << c.what;
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_DOUBLE_EQ(tiles[i], c.tiles[i]) << c.what;
  }
}

TEST(TilePickerTest, ADenseRunOfEqualOnsetsFillsTheGapExactly) {
  SongAnalysis analysis{.seconds = 10, .bpm = 120};
  // This makes 41 onsets from 1.0 to 3.0 s, where every fourth is one gap later. Sums of 0.05 are
  // not exact in binary, so a picker comparing without tolerance could reject a neighbour at 0.2
  // s, take the next one and end with fewer than 11.
  for (int i = 0; i <= 40; ++i) analysis.onsets.push_back({.time = 1.0 + 0.05 * i, .strength = 1.0});
  const std::vector<double> tiles = PickTiles(analysis, {.minGap = 0.2});
  EXPECT_EQ(tiles.size(), 11u);  // 1.0, 1.2, ..., 3.0
  for (std::size_t i = 1; i < tiles.size(); ++i) EXPECT_GE(tiles[i] - tiles[i - 1], 0.2 - 1e-9);
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
